// The one owner of the open pages: slot i of the page table, tab i-1 of the project window and
// entry i-1 of the file list are the same page, and only this object adds, removes, moves and
// activates pages. Everything else follows its signals.
#pragma once

#include "pages/pagetable.h"
#include "platform/textfile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <span>

class Tfrm_Child;
class TPageEditor;

class TPageManager : public QObject {
  Q_OBJECT
public:
  static TPageManager &instance();

  // Adds a page after the last one, creating the project window for the first, and makes it
  // current. Returns the new page's 0-based index.
  int addPage(const QString &name, const QString &filePath, qint16 kind, const TTextFile &source);
  // Removes page `index` (0-based): its tab, its slot and its file-list entry. The page that
  // followed becomes current; after the last one, the first. Closes the project window with the
  // last page unless `keepWindow` (the window is closing itself).
  void removePage(int index, bool keepWindow = false);
  // Removes the pages from `first` to the last one in one pass, in time linear in their number.
  // Removing every page closes the project window (unless `keepWindow`: it is closing itself),
  // which takes the tabs and editors with it.
  void removeFrom(int first, bool keepWindow = false);
  // Moves page `from` to position `to`, in the table, the tabs and the file list alike.
  void movePage(int from, int to);
  // Makes page `index` current without a screen refresh.
  void activate(int index);
  // Gives page `index` a new name; its tab and its file-list entry follow.
  void renamePage(int index, const QString &name);
  // 0-based index of the page shown by `editor`, -1 when no page has it.
  int indexOf(const TPageEditor *editor) const;
  int count() const;

  // Reading the pages. Indexes are 0-based, in tab order.
  // The open pages, in order; empty without a project window.
  std::span<const PageSlot> pages() const;
  const PageSlot &page(int index) const;
  // The current page's index, -1 when no page is open.
  int currentIndex() const;
  // The current page, nullptr when no page is open.
  const PageSlot *current() const;
  TPageEditor *currentEditor() const;
  // The page `editor` shows, nullptr when none.
  const PageSlot *pageOf(const TPageEditor *editor) const;
  // The editor of page `index`, nullptr when there is no such page; every page's editor, in order.
  TPageEditor *editorAt(int index) const;
  QList<TPageEditor *> editors() const;

  // Records the program last built from page `index`.
  void setBuiltProgram(int index, const QString &path);

  // The project window that shows the pages, nullptr while none is open: for placing a window
  // beside it and for turning it off while a compile runs.
  QWidget *window() const;
  // Gives the keyboard to the page tabs, as a jump to a line does before it reaches the editor.
  void focusTabs();
  // Refreshes the project window's status panel (line, column, insert mode, modified).
  void refreshStatus();

signals:
  void pageAdded(int index);
  void pageRemoved(int index);
  void pagesRemovedFrom(int first);
  void pageMoved(int from, int to);
  void pageRenamed(int index);
  void currentPageChanged(int index);
  void projectWindowOpened();
  void projectWindowClosed();
  // The project window's status panel was refreshed for the current page (typing, caret moves,
  // page changes): whatever watches the current page looks again.
  void statusRefreshed();

private:
  TPageManager() = default;
  void closeProjectWindow();
  // Follows the project window's own events: tab choices, its status refresh, its closing.
  void followWindow(Tfrm_Child *child);
  // The project window's tab bar made tab `index` current itself (a click, a key, its first
  // showing): the page behind it becomes current, and the print title follows a page whose file
  // exists. `announce` refreshes the status panel and signals the change.
  void followTab(int index, bool announce);
};

inline TPageManager &Pages() {
  return TPageManager::instance();
}
