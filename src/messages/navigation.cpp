// Finding the page a message names and moving its caret. A name found nowhere moves nothing:
// the caret of some unrelated page must not land on a line of another file.
#include "messages/navigation.h"

#include "toolchain/buildstate.h"
#include "toolchain/commandline.h"
#include "toolchain/messageitems.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "platform/installation.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

namespace {

// The file named by a message of the compile of compiledPath: relative names are relative to
// the compiled file's folder, where the compiler found them.
TMessageFile FindBesideCompiled(const QString &fileName, const QString &compiledPath) {
  TMessageFile found;
  if (compiledPath.isEmpty() || fileName.isEmpty())
    return found;
  const QString candidate =
      QDir::cleanPath(QFileInfo(compiledPath).absoluteDir().absoluteFilePath(fileName));
  const std::span<const PageSlot> open = Pages().pages();
  for (size_t i = 0; i < open.size(); ++i) {
    const QString pagePath = open[i].filePath;
    if (pagePath != QLatin1String("-") &&
        QDir::cleanPath(QFileInfo(pagePath).absoluteFilePath()) == candidate) {
      found.where = TMessageFile::Where::OpenPage;
      found.page = static_cast<int>(i) + 1;
      found.path = pagePath;
      return found;
    }
  }
  if (QFileInfo(candidate).isFile()) {
    found.where = TMessageFile::Where::File;
    found.path = candidate;
  }
  return found;
}

// The search of messages without a compiled file: open pages by file name, then the folders.
TMessageFile FindInSearchFolders(const QString &fileName) {
  TMessageFileSearch where;
  for (const PageSlot &page : Pages().pages())
    where.openPagePaths << page.filePath;
  const QString currentPath = Pages().current() ? Pages().current()->filePath : QString();
  if (!currentPath.isEmpty() && currentPath != QLatin1String("-"))
    where.currentPageDir = QFileInfo(currentPath).path();
  const TInstallation &installation = BuildInstallation();
  where.programDir = installation.programDir;
  where.unitDirs = CompilerOptions.unitDirs;
  where.compilerDir = installation.binDir;
  return FindMessageFile(fileName, where);
}

} // namespace

TPageEditor *PosicionarCursor(const QString &fileName, int line, int column,
                              const QString &compiledPath) {
  if (!Pages().current())
    return nullptr;

  TMessageFile found = FindBesideCompiled(fileName, compiledPath);
  if (found.where == TMessageFile::Where::NotFound)
    found = FindInSearchFolders(fileName);
  switch (found.where) {
  case TMessageFile::Where::NotFound:
    return nullptr;
  case TMessageFile::Where::OpenPage:
    if (found.page - 1 != Pages().currentIndex())
      Pages().activate(found.page - 1);
    break;
  case TMessageFile::Where::File:
    CriarProjeto(found.path, 0);
    // A file that cannot be opened (not text, too big) has been refused with a message.
    if (!Pages().current() || Pages().current()->filePath != found.path)
      return nullptr;
    break;
  }

  TPageEditor *editor = Pages().currentEditor();
  if (!editor)
    return nullptr;
  Pages().focusTabs();
  const int lineIndex = qBound(0, line - 1, qMax(0, editor->lines() - 1));
  const int lineLength = editor->text(lineIndex).remove(QLatin1Char('\n')).size();
  editor->setCursorPosition(lineIndex, qBound(0, column - 1, lineLength));
  editor->ensureLineVisible(lineIndex);
  editor->setFocus();
  Pages().refreshStatus();
  return editor;
}
