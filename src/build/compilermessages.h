// Which compiler output lines become messages, their Portuguese wording and the item format
// of the message list.
#pragma once

#include <QString>

enum class TMessageKind { None, Hint, Warning, Error };

// Whether a line of compiler output becomes a message, and of which kind; "Fatal" lines are
// errors. Lines the compiler prints about itself (config file reading, the closing counts,
// the Compiling/Linking/Assembling progress lines) are None.
TMessageKind ClassifyCompilerLine(const QString &line);

// The message body for one selected line: a tag, the position part and a Portuguese text when
// one of the known English phrases is in the line, the line unchanged otherwise.
// currentPageName is the name of the page being compiled, used by two of the phrases.
// The tag a compiler line's message body opens with: the last of "Hint:", "Warning:", "Error:",
// "Fatal:" found in it (case-insensitive) gives "[Aviso] ", "[Alerta] ", "[Erro] " or
// "[Fatal] "; "" when it has none.
QString CompilerMessageTag(const QString &line);

QString TranslateCompilerMessage(const QString &line, const QString &currentPageName);

// Items of the message list.
inline const QString MessageItemPrefix = QStringLiteral(">   ");
inline const QString SearchResultItemPrefix = QStringLiteral(">   [Procura] ");
inline const QString CompileCancelledNote = QStringLiteral("Compilação encerrada pelo usuário");
inline const QString SyntaxCheckCancelledNote =
    QStringLiteral("Verificação encerrada pelo usuário");

// ">   " followed by the body.
QString CompilerMessageItem(const QString &body);
// ">   [Procura] page(line): "text"".
QString SearchResultItem(const QString &pageName, int line, const QString &lineText);
