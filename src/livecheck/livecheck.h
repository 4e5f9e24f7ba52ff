// Checking a page's text while the user types: the compiler runs on a private copy of the text in
// a folder of its own, and its errors and warnings become marks placed in that text.
#pragma once

#include "toolchain/commandline.h"
#include "toolchain/compilermessages.h"
#include "toolchain/compilerprocess.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QTemporaryDir;
class TMessageCatalogue;

// One message placed in the checked text. Lines count from 1, byte offsets inside the line
// from 0 (the compiler counts columns in bytes, like the editor's positions).
struct TLiveMark {
  int line = 0;
  int start = 0;  // first byte underlined
  int length = 0; // bytes underlined; 0 when the line has nothing to underline
  TMessageKind kind = TMessageKind::Error;
  QString text; // Portuguese, "Erro: ..." or "Alerta: ..."

  bool operator==(const TLiveMark &) const = default;
};

// What one check takes from the page.
struct TLiveCheckPage {
  QByteArray text;  // UTF-8, as the editor holds it
  QString fileName; // the page's file name without folder; the private copy gets the same name
  QString pageDir;  // the page's folder, searched for its units and include files; "" if unsaved
  QString pageName;
  int kind = PageKindProgram;
};

// What one check takes from the installation and the settings.
struct TLiveCheckSetup {
  TCompilerOptions options;
  QString programDir;
  const TMessageCatalogue *catalogue = nullptr; // may be null
};

// The command that checks sourcePath (the private copy): the compile command of the options for
// a syntax check, with nothing assembled or linked, every output (units, objects, scripts) sent
// to outputDir, and the page's own folder searched for units and include files. Hints are left
// out, and so is a configured output folder.
TCompilerCommand LiveCheckCommand(const TCompilerOptions &options, const QString &sourcePath,
                                  const QString &pageDir, int pageKind, const QString &outputDir,
                                  const QString &programDir,
                                  const TCompilerProfile &profile = TCompilerProfile::native());

// The marks of one check's output: the error lines, and the warning lines when warnings is set,
// that name fileName; others (a unit's own errors, lines without a position) are not the page's.
// A "... expected" error the compiler reports at the first word of a line is about the end of
// the line of code before it (a missing ";" or ")"), so it is placed there.
QList<TLiveMark> LiveCheckMarks(const QString &output, const QByteArray &text,
                                const QString &fileName, const QString &pageName, bool warnings,
                                const TMessageCatalogue *catalogue);

// The private folders of checks are named after the program's process, "tarvelo-verifica-<pid>-
// ...". Removes those in tempDir whose process is gone (a session killed or crashed before it
// could remove them); a folder of a running session, or of another user, is left alone. Returns
// how many were removed.
int RemoveAbandonedCheckFolders(const QString &tempDir);

// Checks one page's texts one at a time, in a private folder that lives as long as the checker.
// A check asked for while one runs waits, the newest only, and starts when the running one ends.
// Every check reports its generation with its marks; the caller drops the stale ones.
class TLiveChecker : public QObject {
  Q_OBJECT
public:
  explicit TLiveChecker(QObject *parent = nullptr);
  ~TLiveChecker() override;

  // A compiler that runs longer than this is stopped and the check reported as failed, so a
  // compiler caught in a loop does not hold back every later check of the page.
  static constexpr int DefaultTimeLimitMs = 20000;
  void setTimeLimit(int ms) { m_timeLimit.setInterval(ms); }

  void check(quint64 generation, const TLiveCheckPage &page, const TLiveCheckSetup &setup);
  bool isRunning() const { return m_process.isRunning(); }
  bool hasWaiting() const { return m_waiting != nullptr; }
  // The private folder; empty until the first check made it.
  QString folder() const;

signals:
  // failed: the check could not run (no private folder, no compiler); marks is then empty.
  void checked(quint64 generation, const QList<TLiveMark> &marks, bool failed);

private:
  struct TRequest {
    quint64 generation = 0;
    TLiveCheckPage page;
    TLiveCheckSetup setup;
  };
  void start(std::unique_ptr<TRequest> request);
  void finished();

  // Declared before the process, so a running compiler is stopped before its folder goes.
  std::unique_ptr<QTemporaryDir> m_folder;
  TCompilerProcess m_process;
  QTimer m_timeLimit;
  std::unique_ptr<TRequest> m_running;
  std::unique_ptr<TRequest> m_waiting;
  QString m_copy; // the private copy of the page's text
};
