// Opening through the dialog, saving and rewriting the program header. Every write goes through
// a temporary file that replaces the old one only when it was written whole, so a failed save
// never leaves a cut-off file behind.
#include "pages/pagesave.h"

#include "common/commands.h"
#include "common/prompts.h"
#include "editor/tpageeditor.h"
#include "common/shell.h"
#include "pages/filelist.h"
#include "pages/pagefilerules.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagetextedit.h"
#include "pages/recentfiles.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopedValueRollback>

#include <sys/stat.h>

namespace {
QString SaveFilter = FirstSaveFilter(); // a page of no known kind keeps the previous filter
bool Saving = false;                    // a save waits on its dialog or question

const char DiskStateProperty[] = "tarveloDiskState";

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

// Writes bytes to path, replacing an existing file only once the new one is complete. A
// symbolic link stays a link: its target is written. A character device cannot be replaced, so
// it is written straight into; anything else that is not a regular file is refused.
bool WritePageFile(const QString &path, const QByteArray &bytes, QString *error) {
  QString target = path;
  const QFileInfo link(path);
  if (link.isSymLink()) {
    target = link.canonicalFilePath();
    if (target.isEmpty()) // a dangling link: its target is created
      target = link.symLinkTarget();
  }
  const QFileInfo info(target);
  if (info.exists() && !info.isFile()) {
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISCHR(st.st_mode)) {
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
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = SaveError(path, PortugueseReason(file.errorString()));
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    *error = SaveError(path, PortugueseReason(file.errorString()));
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    *error = SaveError(path, PortugueseReason(file.errorString()));
    return false;
  }
  return true;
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

  const int kind = PageTable[Pages().indexOf(editor) + 1].kind;
  SaveFilter = SaveFilterFor(kind, SaveFilter);
  const QString oldPath = PageTable[Pages().indexOf(editor) + 1].filePath;
  QString name = PageTable[Pages().indexOf(editor) + 1].name;
  const QFileInfo existing(oldPath);
  const bool hasFile = oldPath != QLatin1String("-") && existing.exists() && !existing.isDir();

  QString target;
  if (saveAs || !hasFile) {
    QString folder;
    if (saveAs && hasFile)
      folder = FolderOf(existing.absoluteFilePath());
    else
      folder = Preferences.sourceDir.isEmpty() ? PagesProgramDir() : Preferences.sourceDir;
    const QString chosen = Prompts::instance().saveFileName(QStringLiteral("Salvar como"), folder,
                                                            QtFilter(SaveFilter));
    if (chosen.isEmpty())
      return false;
    target = SavePathFor(chosen, kind);
    // The dialog asked about the name it was given; the added extension makes another one.
    if (target != chosen && QFileInfo::exists(target) &&
        !Prompts::instance().question(
            QStringLiteral("Salvar como"),
            QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(target)))
      return false;
    name = PageNameFromPath(chosen);
  } else {
    target = oldPath;
    if (ChangedOnDisk(editor, target) &&
        !Prompts::instance().question(
            QStringLiteral("Arquivo alterado"),
            QStringLiteral("O arquivo %1 foi alterado por outro programa depois de aberto ou "
                           "salvo aqui. Deseja substituí-lo pelo texto desta página?")
                .arg(target)))
      return false;
  }
  // The page may have gone while the dialog was open.
  const int index = Pages().indexOf(editor);
  if (index < 0)
    return false;

  QString text = editor->pageText();
  // A file name that is no Pascal identifier ("olá mundo") would make a header the compiler
  // rejects; the user's own header stays then.
  if (Preferences.renameAfterSave && kind == 0 && IsPascalIdentifier(name))
    text = RenameProgramHeader(text, name);
  TextEncoding encoding = editor->sourceEncoding();
  bool mark = editor->byteOrderMark();
  // A character the page's old code page cannot hold would be lost; UTF-8 holds them all.
  const bool toUtf8 = !FitsEncoding(text, encoding);
  if (toUtf8) {
    encoding = TextEncoding::Utf8;
    mark = false;
  }
  QString error;
  if (!WritePageFile(target, PageFileBytes(text, encoding, mark, editor->trimTrailingBlanks()),
                     &error)) {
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
  GravaRecentes(target);
  Preferences.lastProject = target;
  if (toUtf8)
    Prompts::instance().message(
        QStringLiteral("O arquivo %1 foi salvo em UTF-8: ele contém caracteres que a codificação "
                       "anterior (Windows-1252) não representa.")
            .arg(target));
  if (frm_Child)
    frm_Child->AtualizaStatus();
  return true;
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
  if (TPageEditor *editor = CurrentPageEditor())
    Salvar(editor, false);
}

void RenomearProjeto(const QString &newName) {
  TPageEditor *editor = CurrentPageEditor();
  if (!editor || PageTable[CurrentPage].kind != 0)
    return;
  ReplacePageText(editor, RenameProgramHeader(editor->pageText(), newName));
}

void RegisterSaveCommands() {
  TCommands &commands = Commands();
  commands.onTriggered(QLatin1String(Cmd::Abrir), [] {
    const QString path = Prompts::instance().openFileName(
        QStringLiteral("Abrir"), Preferences.sourceDir, QtFilter(OpenDialogFilter()));
    if (path.isEmpty())
      return;
    const BusyScreen busy;
    CriarProjeto(path, 0);
  });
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
