// What the message list says about a program run from the IDE that failed: records that lead
// to the lines the runtime named, made from the program's exit code and the end of its output.
#pragma once

#include "common/messagemodel.h"

#include <QList>
#include <QString>

#include <functional>

// The full path of the user's file a runtime frame names, or "" when the frame is not in one
// of the user's files. The runtime names files relative to the folder the compiler ran in (a
// private folder that is gone by now), so the name, without its leading "../" steps, is looked
// for below baseDir and each folder above it, up to the root.
QString RunFrameFile(const QString &frameFile, const QString &baseDir);

// The records for one run: none when the program ended normally or by its own exit code; for a
// runtime error, one per frame in the user's own files, the innermost first (the first says what
// happened: "[Execução] prova.pas(6): Valor fora do intervalo (erro 201)", the others where it
// was called from; a frame repeated by a recursion is listed once); one record without a line
// when no frame is in the user's files; for a program the system stopped for a memory fault
// (no report is possible then, as when a recursion without end exhausts the stack), one record
// that names the fault. userFile answers RunFrameFile's question for a frame's file name.
QList<TMessageRecord> RunErrorRecords(int exitCode, const QString &output,
                                      const std::function<QString(const QString &)> &userFile);
