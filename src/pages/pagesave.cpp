// Opening through the dialog, saving and rewriting the program header. A write goes through a
// temporary file that replaces the old one only when it was written whole, so a failed save
// never leaves a cut-off file behind; where a new file would lose what the old one had (other
// hard links, its owner, a folder that takes no new file) the file is written in place, and its
// old bytes are put back when the new ones do not fit.
#include "pages/pagesave.h"

#include "common/commands.h"
#include "common/prompts.h"
#include "common/replacequestion.h"
#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/filelist.h"
#include "pages/pagefilerules.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/pagetextedit.h"
#include "pages/recentfiles.h"
#include "pages/tfrm_child.h"
#include "platform/safewrite.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString SaveFilter = FirstSaveFilter(); // a page of no known kind keeps the previous filter
bool Saving = false;                    // a save waits on its dialog or question

const char DiskStateProperty[] = "tarveloDiskState";
const char SaveChangesProperty[] = "tarveloSaveChanges";

QString DiskState(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists())
    return QString();
  return QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char(':') +
         QString::number(info.size());
}

bool ChangedOnDisk(const TPageEditor *editor, const QString &path) {
  const QString known = editor->property(DiskStateProperty).toString();
  return !known.isEmpty() && known != DiskState(path);
}

QString SaveError(const QString &path, const QString &reason) {
  return QStringLiteral("Não foi possível salvar o arquivo %1: %2.\nO arquivo no disco não foi "
                        "alterado.")
      .arg(path, reason);
}

// The reason alone, out of a SaveError() message about `path`, for the status panel.
QString ShortReason(const QString &message, const QString &path) {
  QString first = message.section(QLatin1Char('\n'), 0, 0);
  const QString lead = QStringLiteral("Não foi possível salvar o arquivo %1: ").arg(path);
  if (first.startsWith(lead))
    first = first.mid(lead.size());
  if (first.endsWith(QLatin1Char('.')))
    first.chop(1);
  return first;
}

QString SystemReason() {
  return PortugueseReason(QString::fromLocal8Bit(std::strerror(errno)));
}

// Writes over the existing file itself, keeping its inode: its other hard links, its owner, its
// mode. The old bytes are kept in memory, and put back when the new ones cannot be written
// whole, so a full disk still leaves the file as it was.
bool WriteInPlace(const QString &path, const QString &target, const QByteArray &bytes,
                  QString *error) {
  QFile file(target);
  if (!file.open(QIODevice::ReadWrite)) {
    *error = SaveError(path, PortugueseReason(file.errorString()));
    return false;
  }
  const QByteArray old = file.readAll();
  if (file.error() == QFileDevice::NoError && file.seek(0) && file.write(bytes) == bytes.size() &&
      file.resize(bytes.size()) && file.flush() && ::fsync(file.handle()) == 0)
    return true;
  QString reason = PortugueseReason(file.errorString());
  if (file.error() == QFileDevice::NoError)
    reason = SystemReason();
  file.unsetError();
  if (file.seek(0) && file.write(old) == old.size() && file.resize(old.size()) && file.flush()) {
    *error = SaveError(path, reason);
  } else {
    *error =
        QStringLiteral("Não foi possível salvar o arquivo %1: %2.\nO arquivo no disco pode ter "
                       "ficado incompleto; o texto continua nesta página.")
            .arg(path, reason);
  }
  return false;
}

// Writes bytes to path, replacing an existing file only once the new one is complete. A
// symbolic link stays a link: its target is written. A character device cannot be replaced, so
// it is written straight into; anything else that is not a regular file is refused.
// The replacement makes a new file, which is not always what the user has: a file with other
// hard links, a file owned by someone else, or a writable file in a folder that takes no new
// files is written in place instead.
bool WritePageFile(const QString &path, const QByteArray &bytes, QString *error) {
  QString target = path;
  const QFileInfo link(path);
  if (link.isSymLink()) {
    target = link.canonicalFilePath();
    if (target.isEmpty()) // a dangling link: its target is created
      target = link.symLinkTarget();
  }
  const QFileInfo info(target);
  if (info.isDir()) {
    *error = SaveError(path, QStringLiteral("o nome é de uma pasta"));
    return false;
  }
  struct stat st {};
  const bool exists = ::stat(QFile::encodeName(target).constData(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISCHR(st.st_mode)) {
      QFile device(target);
      if (device.open(QIODevice::WriteOnly) && device.write(bytes) == bytes.size() &&
          device.flush()) {
        device.close();
        if (device.error() == QFileDevice::NoError)
          return true;
      }
      *error = SaveError(path, PortugueseReason(device.errorString()));
      return false;
    }
    *error = SaveError(path, QStringLiteral("não é um arquivo comum"));
    return false;
  }
  if (exists) {
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (st.st_nlink > 1 || st.st_uid != ::geteuid() || ::access(folder.constData(), W_OK) != 0)
      return WriteInPlace(path, target, bytes, error);
  }
  QString reason;
  switch (WriteFileReplacing(target, bytes, &reason)) {
  case WriteOutcome::Written:
    return true;
  case WriteOutcome::NotCreated:
    // The folder takes no new file (read-only, or marked immutable), but the file itself may
    // still be written.
    if (exists)
      return WriteInPlace(path, target, bytes, error);
    break;
  case WriteOutcome::AttributesNotKept:
    // A group the new file cannot be given means the old file is kept and written in place.
    if (exists)
      return WriteInPlace(path, target, bytes, error);
    break;
  case WriteOutcome::Failed:
    break;
  }
  *error = SaveError(path, reason);
  return false;
}

TPageEditor *CurrentPageEditor() {
  if (!frm_Child || CurrentPage < 1 || CurrentPage > Pages().count())
    return nullptr;
  return PageTable[CurrentPage].editor;
}
} // namespace

void ResetSaveState() {
  SaveFilter = FirstSaveFilter();
  Saving = false;
}

void RememberDiskState(TPageEditor *editor, const QString &path) {
  if (editor)
    editor->setProperty(DiskStateProperty, DiskState(path));
}

void SetSaveChangesNote(TPageEditor *editor, const QString &changes) {
  if (editor)
    editor->setProperty(SaveChangesProperty, changes);
}

QString KnownDiskState(const TPageEditor *editor) {
  return editor ? editor->property(DiskStateProperty).toString() : QString();
}

void SetKnownDiskState(TPageEditor *editor, const QString &state) {
  if (editor)
    editor->setProperty(DiskStateProperty, state);
}

namespace {
void SetAutoSaveNote(TPageEditor *editor, const QString &note) {
  if (!StoreAutoSaveNote(editor, note))
    return;
  if (frm_Child && Pages().indexOf(editor) == CurrentPage - 1)
    frm_Child->AtualizaStatus();
}

// Writes the page of `editor` to `target` and records it there: name, path, state, the file's
// size and time, the recent files. A `quiet` save (the auto-save) shows nothing: what stops it
// comes back in `failure`, and a text its file's code page cannot hold is left for a save the
// user asks for, which says that the file becomes UTF-8.
bool WritePage(TPageEditor *editor, const QString &target, const QString &name, bool quiet,
               QString *failure) {
  // The page may have gone while a dialog was open.
  const int index = Pages().indexOf(editor);
  if (index < 0)
    return false;
  const int kind = PageTable[index + 1].kind;

  QString text = editor->pageText();
  // A file name that is no Pascal identifier ("olá mundo") would make a header the compiler
  // rejects; the user's own header stays then.
  if (Preferences.renameAfterSave && kind == PageKind::Program && IsPascalIdentifier(name))
    text = RenameProgramHeader(text, name);
  TextEncoding encoding = editor->sourceEncoding();
  bool mark = editor->byteOrderMark();
  // A character the page's old code page cannot hold would be lost; UTF-8 holds them all.
  const bool toUtf8 = !FitsEncoding(text, encoding);
  if (toUtf8) {
    if (quiet) {
      *failure = QStringLiteral("há caracteres que a codificação do arquivo não representa; "
                                "salve com Ctrl+S");
      return false;
    }
    // Asked before anything is written: the other accented letters of the file are rewritten
    // too, which is not what a file that was only partly Windows-1252 wants.
    if (!AskToReplace(
            QStringLiteral("Salvar em UTF-8"),
            QStringLiteral("O arquivo %1 está gravado em Windows-1252, que não representa alguns "
                           "caracteres desta página. Para salvá-lo, todo o arquivo será "
                           "convertido para UTF-8, inclusive as letras acentuadas que ele já "
                           "tinha. Deseja convertê-lo e salvar?")
                .arg(target)))
      return false;
    encoding = TextEncoding::Utf8;
    mark = false;
  }
  // The file's own bytes that a save would change although the user did not touch them (line
  // ends of several kinds, bytes that are no text): asked once, before the first write over it.
  const QString changes = editor->property(SaveChangesProperty).toString();
  const bool ownFile = target == PageTable[index + 1].filePath;
  if (ownFile && !changes.isEmpty()) {
    if (quiet) {
      *failure = changes + QStringLiteral("; salve com Ctrl+S");
      return false;
    }
    if (!AskToReplace(
            QStringLiteral("Salvar"),
            QStringLiteral("No arquivo %1, %2.\nDeseja salvar assim mesmo?").arg(target, changes)))
      return false;
  }
  QString error;
  const QByteArray bytes = PageFileBytes(text, encoding, mark, editor->trimTrailingBlanks(),
                                         PageTable[index + 1].lineBreak);
  if (!WritePageFile(target, bytes, &error)) {
    if (quiet)
      *failure = QStringLiteral("falha ao gravar: ") + ShortReason(error, target);
    else
      Prompts::instance().message(error);
    return false;
  }

  ReplacePageText(editor, text); // the header rewritten, once the file holds it
  editor->setSourceEncoding(encoding);
  editor->setByteOrderMark(mark);
  PageSlot &slot = PageTable[index + 1];
  slot.filePath = target;
  slot.state = QLatin1Char('F');
  if (slot.name != name)
    Pages().renamePage(index, name);
  RememberDiskState(editor, target);
  SetSaveChangesNote(editor, QString());
  StoreAutoSaveNote(editor, QString());
  GravaRecentes(target);
  Preferences.lastProject = target;
  if (frm_Child)
    frm_Child->AtualizaStatus();
  return true;
}
} // namespace


bool Salvar(TPageEditor *editor, bool saveAs) {
  // The auto-save may fire while a save waits for the user; one save at a time.
  if (Saving || !frm_Child)
    return false;
  const QScopedValueRollback<bool> saving(Saving, true);
  if (!editor)
    editor = CurrentPageEditor();
  if (Pages().indexOf(editor) < 0)
    return false;
  const BusyScreen busy;

  const PageSlot &slot = PageTable[Pages().indexOf(editor) + 1];
  const int kind = slot.kind;
  SaveFilter = SaveFilterFor(kind, SaveFilter);
  const QString oldPath = slot.filePath;
  QString name = slot.name;
  const bool neverSaved = oldPath == QLatin1String("-");
  const QFileInfo existing(oldPath);
  const bool hasFile = !neverSaved && existing.exists() && !existing.isDir();

  QString target;
  // A folder made with the file's name while the page was open: the page cannot go back there,
  // and the user is told so rather than that the file was removed.
  if (!saveAs && !neverSaved && existing.isDir()) {
    if (!Prompts::instance().question(
            QStringLiteral("Pasta no lugar do arquivo"),
            QStringLiteral("No lugar do arquivo %1 agora existe uma pasta com o mesmo nome, e a "
                           "página não pode ser salva ali. Deseja salvá-la com outro nome?")
                .arg(oldPath)))
      return false;
    saveAs = true;
  }
  if (!saveAs && hasFile) {
    // The file already holds an unmodified page. Writing it again would only rewrite line
    // ends and times, and fail before every compile of a read-only file.
    if (slot.state != QLatin1Char('T'))
      return true;
    target = oldPath;
    if (ChangedOnDisk(editor, target) &&
        !AskToReplace(
            QStringLiteral("Arquivo alterado"),
            QStringLiteral("O arquivo %1 foi alterado por outro programa depois de aberto ou "
                           "salvo aqui. Deseja substituí-lo pelo texto desta página?")
                .arg(target)))
      return false;
  } else if (!saveAs && !neverSaved) {
    // The file went away while the page was open: its own path is the one the user expects.
    if (!Prompts::instance().question(
            QStringLiteral("Arquivo removido"),
            QStringLiteral("O arquivo %1 foi removido do disco depois de aberto ou salvo aqui. "
                           "Deseja salvá-lo novamente nesse mesmo local?")
                .arg(oldPath)))
      return false;
    target = oldPath;
  } else {
    QString start;
    if (!neverSaved)
      start = existing.absoluteFilePath(); // its folder, its name offered
    else
      start = NextDialogFolder();
    const QString chosen = Prompts::instance().saveFileName(QStringLiteral("Salvar como"), start,
                                                            QtFilter(SaveFilter));
    if (chosen.isEmpty())
      return false;
    NoteDialogFile(chosen);
    target = SavePathFor(chosen, kind);
    if (QFileInfo(target).isDir()) {
      Prompts::instance().message(
          QStringLiteral("Não é possível salvar com o nome %1: já existe uma pasta com esse "
                         "nome. Escolha outro nome.")
              .arg(target));
      return false;
    }
    // Two pages of one file would overwrite each other's text with every save.
    const int other = PageTable.findByFile(target);
    if (other > 0 && PageTable[other].editor != editor) {
      Prompts::instance().message(
          QStringLiteral("O arquivo %1 está aberto em outra página (%2). Feche aquela página "
                         "antes de salvar esta com esse nome, ou escolha outro nome.")
              .arg(target, PageTable[other].name));
      return false;
    }
    // The dialog asked about the name it was given; the added extension makes another one.
    if (target != chosen && QFileInfo::exists(target) &&
        !AskToReplace(QStringLiteral("Salvar como"),
                      QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(target)))
      return false;
    name = PageNameFromPath(chosen);
  }
  QString failure;
  return WritePage(editor, target, name, false, &failure);
}

namespace {
// Saves the pages that `chosen` picks (by 0-based index), each made current while it is saved;
// a page closed meanwhile is skipped.
template <typename Chosen> void SaveEach(Chosen chosen) {
  QList<TPageEditor *> editors;
  for (int page = 1; page <= MaxPages && PageTable[page].editor; ++page) {
    if (chosen(page - 1))
      editors << PageTable[page].editor;
  }
  for (TPageEditor *editor : editors) {
    const int index = Pages().indexOf(editor);
    if (index < 0)
      continue;
    Pages().activate(index);
    Salvar(editor, false);
    QCoreApplication::processEvents();
  }
}
} // namespace

void SalvarTodos() {
  SaveEach([](int) { return true; });
}

void SalvarSelecionadas() {
  if (TFileList *list = TFileList::instance())
    SaveEach([list](int index) { return list->isChecked(index); });
}

void SaveCurrentPageForAutoSave() {
  TPageEditor *editor = CurrentPageEditor();
  // A save that waits for the user (its dialog or question) is left alone.
  if (!editor || Saving)
    return;
  const QScopedValueRollback<bool> saving(Saving, true);
  const PageSlot &slot = PageTable[CurrentPage];
  // An untouched page is never rewritten; a page never saved would need a name, and no dialog
  // may open by itself (it would take the user's keys): the recovery texts keep it.
  if (slot.state != QLatin1Char('T') || slot.filePath == QLatin1String("-"))
    return;
  const QString path = slot.filePath;
  QString note;
  if (QFileInfo(path).isDir())
    note = QStringLiteral("uma pasta tem agora o nome do arquivo");
  else if (!QFileInfo(path).isFile())
    note = QStringLiteral("arquivo removido do disco");
  else if (ChangedOnDisk(editor, path))
    note = QStringLiteral("arquivo alterado por outro programa");
  else {
    const BusyScreen busy;
    if (WritePage(editor, path, slot.name, true, &note))
      return;
  }
  SetAutoSaveNote(editor, note);
}

void RenomearProjeto(const QString &newName) {
  TPageEditor *editor = CurrentPageEditor();
  if (!editor || PageTable[CurrentPage].kind != PageKind::Program)
    return;
  ReplacePageText(editor, RenameProgramHeader(editor->pageText(), newName));
}

void RegisterSaveCommands() {
  TCommands &commands = Commands();
  commands.onTriggered(QLatin1String(Cmd::Salvar), [] { Salvar(CurrentPageEditor(), false); });
  commands.onTriggered(QLatin1String(Cmd::SalvarComo), [] { Salvar(CurrentPageEditor(), true); });
  commands.onTriggered(QLatin1String(Cmd::SalvarTodos), [] { SalvarTodos(); });
  commands.onTriggered(QLatin1String(Cmd::SalvarSelecionadas), [] { SalvarSelecionadas(); });
  commands.onTriggered(QLatin1String(Cmd::RenomearProjeto), [] {
    if (!CurrentPageEditor())
      return;
    const std::optional<QString> name = Prompts::instance().inputText(
        QStringLiteral("Renomear projeto"), QStringLiteral("Digite o novo nome"), QString());
    if (name && !name->isEmpty())
      RenomearProjeto(*name);
  });
}


QString NextDialogFolder() {
  return DialogStartFolder(LastDialogFolder, Preferences.sourceDir, QDir::homePath());
}

void NoteDialogFile(const QString &path) {
  if (!path.isEmpty())
    LastDialogFolder = QFileInfo(path).absolutePath();
}
