// The compile cycle of a page: command line, compiler run while an event loop waits, listing and
// outcome. The compiler runs as a child process, so the progress window paints and its Cancel
// really stops the compiler; while it runs, nothing else of the IDE can be used or closed.
#include "compiler/compiledriver.h"

#include "toolchain/buildstate.h"
#include "toolchain/commandline.h"
#include "toolchain/compileoutput.h"
#include "toolchain/compilerprocess.h"
#include "messages/errorline.h"
#include "toolchain/messagecatalogue.h"
#include "toolchain/messageitems.h"
#include "compiler/consolerun.h"
#include "compiler/programlaunch.h"
#include "compiler/tfrm_compilando.h"
#include "common/commands.h"
#include "common/messagemodel.h"
#include "common/toolwindows.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/filelist.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "platform/installation.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace {

bool g_compiling = false;
// Switches a compile for another way of running adds after the usual ones (the debugger's).
QStringList g_extraSwitches;
QPointer<Tfrm_compilando> g_window;

// Refuses to close any window (or the project window's frame) but the progress window while
// the compiler runs.
class TCloseBlocker : public QObject {
public:
  explicit TCloseBlocker(QWidget *allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }
  ~TCloseBlocker() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Close || watched == m_allowed)
      return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !(widget->isWindow() || qobject_cast<QMdiSubWindow *>(widget)))
      return false;
    event->ignore();
    return true;
  }

private:
  QPointer<QWidget> m_allowed;
};

// Everything the user could reach is off while the compiler runs, and on again afterwards.
class TCompileLock {
public:
  TCompileLock(Tfrm_compilando *window, bool hourglass) : m_hourglass(hourglass) {
    g_compiling = true;
    Shell().HabilitaTela(false);
    if (m_hourglass)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    m_editors = Pages().window();
    if (m_editors)
      m_editors->setEnabled(false);
    m_blocker = std::make_unique<TCloseBlocker>(window);
  }
  // The editors and closing come back first: the jump to the first error needs the editor.
  void releaseEditors() {
    m_blocker.reset();
    if (m_editors)
      m_editors->setEnabled(true);
  }
  ~TCompileLock() {
    releaseEditors();
    if (m_hourglass)
      QApplication::restoreOverrideCursor();
    Shell().HabilitaTela(true);
    g_compiling = false;
  }
  TCompileLock(const TCompileLock &) = delete;
  TCompileLock &operator=(const TCompileLock &) = delete;

private:
  bool m_hourglass;
  QPointer<QWidget> m_editors;
  std::unique_ptr<TCloseBlocker> m_blocker;
};

// The driver's own note, a record of its category: it leads nowhere and stays when the
// compiler's messages are cleared.
void AddNote(bool syntaxCheck) {
  TMessageRecord note;
  note.category = QLatin1String(MessageCategory::Build);
  note.text = syntaxCheck ? SyntaxCheckCancelledNote : CompileCancelledNote;
  Messages().publish(note);
}

void Finish(Tfrm_compilando *window, const TCompileListing &listing) {
  window->lb_cap_status->setText(QStringLiteral("Pronto:"));
  window->lb_erros->setText(QString::number(listing.diagnosticErrors()));
  window->lb_alertas->setText(QString::number(listing.warnings));
  window->lb_avisos->setText(QString::number(listing.hints));
  window->Button->setText(QStringLiteral("OK"));
}

TFileList *FileList() {
  QMdiArea *area = Shell().workspace();
  return area ? area->window()->findChild<TFileList *>() : nullptr;
}

// Runs one command with the project window open, refreshing its status panel afterwards.
void WithPages(const std::function<void()> &command) {
  if (!Pages().window() || g_compiling)
    return;
  command();
  Pages().refreshStatus();
}

// The walk of Compile all and Compile selected: every page in tab order becomes current in turn.
void CompileEach(const std::function<bool(int page)> &wanted, bool clearAfterClean) {
  if (!Pages().window() || g_compiling)
    return;
  const int remembered = Pages().currentIndex();
  const int count = static_cast<int>(Pages().pages().size());
  Pages().activate(0);
  for (int page = 1; page <= count && Pages().window(); ++page) {
    if (page <= static_cast<int>(Pages().pages().size()) && wanted(page)) {
      const TCompileResult result = CompilePage(false, true, false);
      if (clearAfterClean && result.compiled && result.messageText.isEmpty()) {
        Messages().clear();
      }
    }
    if (page < count && Pages().window())
      Pages().activate(page);
    QCoreApplication::processEvents();
  }
  if (Pages().window())
    Pages().activate(remembered);
}

// A second copy of a program that still runs is started only when the user wants it.
bool AskIfStillRunning() {
  const PageSlot *current = Pages().current();
  if (!current)
    return false;
  const PageSlot &slot = *current;
  if (ConsoleProgramRunning())
    return Prompts::instance().question(
        QStringLiteral("Executar"),
        QStringLiteral("O programa %1 ainda está em execução. Interromper e executar de novo?")
            .arg(ConsoleProgramName()));
  if (!ProgramStillRunning(slot.exePath))
    return true;
  return Prompts::instance().question(
      QStringLiteral("Executar"),
      QStringLiteral("O programa %1 ainda está em execução. Executar outra cópia?").arg(slot.name));
}

// Run starts nothing after a compile that listed anything; with only warnings or hints listed
// the learner would otherwise see no reason.
void SayWhyNotRun(const TCompileResult &result) {
  if (result.compiled && result.errors == 0 && !result.messageText.isEmpty())
    Shell().showStatusText(NotRunForWarningsText);
}

// The bytes of the file a message of the compile of compiledPath names, as the compiler read
// them: a name without folders lies beside the compiled file.
std::optional<QByteArray> CompiledSource(const QString &name, const QString &compiledPath) {
  if (name.isEmpty())
    return std::nullopt;
  const QString path =
      QFileInfo(name).isAbsolute() ? name : QFileInfo(compiledPath).absoluteDir().filePath(name);
  QFile file(path);
  // Sources are small; a huge file is not worth reading for a column.
  constexpr qint64 Largest = 16 * 1024 * 1024;
  if (!QFileInfo(path).isFile() || QFileInfo(path).size() > Largest ||
      !file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return file.readAll();
}

} // namespace

bool IsCompiling() {
  return g_compiling;
}

Tfrm_compilando *CompileWindow() {
  QWidget *owner = Prompts::dialogParent();
  if (!g_window || g_window->parentWidget() != owner)
    g_window = new Tfrm_compilando(owner);
  return g_window;
}

TCompileResult CompilePage(bool noWindow, bool closeWhenDone, bool syntaxCheck) {
  TCompileResult result;
  if (g_compiling || !Pages().current())
    return result;
  LimparErros();
  // What a run of the program before this compile did no longer holds.
  Messages().clearCategory(QLatin1String(MessageCategory::Run));
  // The save command may ask for a name; a page saved for the first time compiles its new file,
  // since the path is read only after it.
  if (Preferences.saveBeforeCompile)
    Commands().trigger(QLatin1String(Cmd::Salvar));

  // The path is read here, after any save, so a page saved just now compiles its new file.
  // The save may have been refused in a way that closed the page.
  if (!Pages().current())
    return result;
  const PageSlot &slot = *Pages().current();
  const QString sourcePath = slot.filePath;
  if (sourcePath == QLatin1String("-")) {
    Prompts::instance().message(
        syntaxCheck ? QStringLiteral("É necessário salvar o arquivo antes de verificar a sintaxe")
                    : QStringLiteral("É necessário salvar o arquivo antes de compilar"));
    return result;
  }
  const int page = Pages().currentIndex();
  const QString pageName = slot.name;
  CompileCancelled = false;

  Tfrm_compilando *window = CompileWindow();
  window->lb_projeto->setText(sourcePath);
  window->setWindowTitle(syntaxCheck ? QStringLiteral("Verificando sintaxe")
                                     : QStringLiteral("Compilando"));
  window->lb_cap_status->setText(syntaxCheck ? QStringLiteral("Verificando:")
                                             : QStringLiteral("Compilando:"));
  window->lb_erros->setText(QStringLiteral("0"));
  window->lb_alertas->setText(QStringLiteral("0"));
  window->lb_avisos->setText(QStringLiteral("0"));
  window->lb_status->setText(QFileInfo(sourcePath).fileName());
  window->lb_linhas->setText(QString::number(slot.editor ? slot.editor->lines() : 0));

  const bool showWindow = !noWindow && Preferences.showCompileWindow;
  TCompileLock lock(window, !showWindow);
  TCompileListing listing;
  if (showWindow) {
    window->showCentred();
    QCoreApplication::processEvents();
    window->repaint();
  }
  if (CompileCancelled) {
    Messages().clear();
    AddNote(syntaxCheck);
    CompileCancelled = false;
    Finish(window, listing);
    return result;
  }

  const TInstallation &installation = BuildInstallation();
  const TCompilerCommand built = BuildCompilerCommandLine(CompilerOptions, sourcePath, slot.kind,
                                                          syntaxCheck, installation.programDir);
  TCompilerCommand command = CompilerOptions.lineInfo ? WithLineInfo(built) : built;
  for (const QString &extra : std::as_const(g_extraSwitches)) {
    command.text += QStringLiteral("  ") + extra;
    command.arguments << extra;
  }
  const QString compilerDir = CompilerDir(installation.programDir, TCompilerProfile::native());
  TListingOptions options;
  options.showWarnings = CompilerOptions.showWarnings;
  options.showHints = CompilerOptions.showHints;
  options.pageName = pageName;
  options.catalogue = &CompilerCatalogue(installation.binDir);

  // A path the compiler is known to fail on is refused before it starts, with what to do.
  const QString refused =
      UncompilablePathBody(sourcePath, (!syntaxCheck && slot.kind != PageKindUnit) ||
                                           CompilerOptions.keepAssembler);
  if (!refused.isEmpty()) {
    listing.add(refused, TMessageKind::Error);
  } else {
    TCompilerProcess process;
    const QMetaObject::Connection cancel = QObject::connect(
        window, &Tfrm_compilando::cancelRequested, &process, &TCompilerProcess::cancel);
    QObject::connect(&process, &TCompilerProcess::started, window,
                     &Tfrm_compilando::compilerStarted);
    const TCompilerRun run = process.runCompileOf(command, sourcePath, compilerDir);
    QObject::disconnect(cancel);

    if (CompileCancelled || run.status == TCompilerRun::Status::Cancelled) {
      Messages().clearCategory(QLatin1String(MessageCategory::Compiler));
      AddNote(syntaxCheck);
      CompileCancelled = false;
      Finish(window, listing);
      return result;
    }
    listing = ListCompileRun(run, command.program, options);
  }
  lock.releaseEditors();

  if (!closeWhenDone)
    Messages().clearCategory(QLatin1String(MessageCategory::Compiler));
  // Earlier messages may stay above (notes, search results, the other pages' messages): the
  // jump goes to the first message of this compile.
  const int firstOfThisCompile = Messages().rowCount();
  // Rows an earlier compile of this file left stay, greyed: the code may be mended since.
  Messages().markStale([&sourcePath](const TMessageRecord &r) {
    return r.category == QLatin1String(MessageCategory::Compiler) && r.origin == sourcePath;
  });
  QList<TMessageRecord> records = CompilerMessageRecords(listing, sourcePath);
  PlaceInSource(records, [&sourcePath](const TMessageRecord &r) {
    return CompiledSource(r.file, sourcePath);
  });
  Messages().publish(records);
  result.compiled = true;
  result.messageText = listing.messageText;
  result.errors = listing.errors;

  if (!listing.items.isEmpty() && Preferences.alwaysShowMessages) {
    Preferences.messagesVisible = true;
    Shell().showToolWindow(QLatin1String(ToolWindowId::Messages));
    Commands().setChecked(QLatin1String(Cmd::ListaMensagens), true);
  }

  window->lb_status->setText(CompileStatusText(listing, CompilerOptions.showWarnings,
                                               CompilerOptions.showHints, syntaxCheck));
  if (listing.errors == 0) {
    Pages().setBuiltProgram(page, ExePathFor(CompilerOptions.outputDir, sourcePath, pageName,
                                             compilerDir));
  } else {
    if (Messages().rowCount() > firstOfThisCompile)
      Messages().activate(firstOfThisCompile);
    if (window->isVisible())
      window->raise();
  }
  if (closeWhenDone)
    window->hide();
  Finish(window, listing);
  QCoreApplication::processEvents();
  window->repaint();
  return result;
}

void Compilar() {
  WithPages([] { CompilePage(false, false, false); });
}

void VerificarSintaxe() {
  WithPages([] { CompilePage(false, false, true); });
}

void Executar() {
  WithPages([] {
    if (!AskIfStillRunning())
      return;
    const TCompileResult result = CompilePage(false, true, false);
    if (result.compiled && result.messageText.isEmpty() && Pages().current())
      LaunchProgram(Pages().current()->exePath);
    else
      SayWhyNotRun(result);
  });
}

QString CompileForRun(const QStringList &extraSwitches) {
  QString built;
  WithPages([&] {
    g_extraSwitches = extraSwitches;
    const TCompileResult result = CompilePage(false, true, false);
    g_extraSwitches.clear();
    if (result.compiled && result.messageText.isEmpty() && Pages().current())
      built = Pages().current()->exePath;
    else
      SayWhyNotRun(result);
  });
  return built;
}

void ExecutarComParametros() {
  WithPages([] {
    const std::optional<QString> answer =
        Prompts::instance().inputText(QStringLiteral("Executar com parametros"),
                                      QStringLiteral("Digite o parametro desejado"), QString());
    if (!answer || answer->isEmpty())
      return;
    if (!AskIfStillRunning())
      return;
    const TCompileResult result = CompilePage(true, false, false);
    if (result.compiled && result.messageText.isEmpty() && Pages().current())
      LaunchProgramWithParams(Pages().current()->exePath, *answer);
    else
      SayWhyNotRun(result);
  });
}

void CompilarTodos() {
  CompileEach([](int) { return true; }, false);
}

void CompilarSelecionadas() {
  TFileList *files = FileList();
  CompileEach(
      [files](int page) {
        QListWidgetItem *entry = files ? files->item(page - 1) : nullptr;
        return entry && entry->checkState() == Qt::Checked;
      },
      true);
}

void RegisterBuildCommands(const TInstallation &installation) {
  SetBuildInstallation(&installation);
  TCommands &commands = Commands();
  commands.onTriggered(QLatin1String(Cmd::Compilar), &Compilar);
  commands.onTriggered(QLatin1String(Cmd::VerificarSintaxe), &VerificarSintaxe);
  commands.onTriggered(QLatin1String(Cmd::Executar), &Executar);
  commands.onTriggered(QLatin1String(Cmd::ExecutarParametros), &ExecutarComParametros);
  commands.onTriggered(QLatin1String(Cmd::CompilarTodos), &CompilarTodos);
  commands.onTriggered(QLatin1String(Cmd::CompilarSelecionadas), &CompilarSelecionadas);
}

void ResetBuildState() {
  ErrorLine = -1;
  CompileCancelled = false;
}
