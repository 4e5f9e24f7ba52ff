// Adding, removing, moving and activating pages, keeping the table, the tabs and the file list
// in step.
#include "pages/pagemanager.h"

#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/pages.h"
#include "pages/pagesettings.h"
#include "pages/tfrm_child.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

// A function-local static, built on the first call and kept until the program ends; the
// constructor is private, so this is the only instance.
TPageManager &TPageManager::instance() {
  static TPageManager manager;
  return manager;
}

QWidget *TPageManager::window() const {
  return frm_Child.data();
}

void TPageManager::focusTabs() {
  if (frm_Child)
    frm_Child->tabs()->setFocus();
}

void TPageManager::refreshStatus() {
  if (frm_Child)
    frm_Child->AtualizaStatus();
}

// The tab count stands for the page count; with no project window there are no pages.
int TPageManager::count() const {
  return frm_Child ? frm_Child->tabs()->count() : 0;
}

int TPageManager::addPage(const QString &name, const QString &filePath, qint16 kind,
                          const TTextFile &source) {
  TPageEditor *editor = nullptr;
  int index = 0;
  // With a project window open, a new editor becomes a new last tab. Otherwise a new window is
  // built, which already carries a first editor in tab 0, so index stays 0.
  if (frm_Child) {
    QTabWidget *tabs = frm_Child->tabs();
    editor = frm_Child->newPageEditor();
    {
      Tfrm_Child::ProgrammaticChange guard(frm_Child);
      index = tabs->addTab(editor, CaptionText(name));
    }
  } else {
    auto *child = new Tfrm_Child;
    frm_Child = child;
    followWindow(child);
    child->showInWorkspace();
    child->tabs()->setTabText(0, CaptionText(name));
    child->setWindowTitle(name);
    if (child->subWindow())
      child->subWindow()->setWindowTitle(name);
    editor = child->firstEditor();
    emit projectWindowOpened();
  }
  editor->loadPage(source);

  // The table is 1-based: page `index` lives in slot index + 1. The slot is filled before
  // pageAdded, because the file list reads the new slot's name and kind when it builds the entry.
  PageSlot &slot = PageTable[index + 1];
  slot.editor = editor;
  slot.filePath = filePath;
  slot.name = name;
  slot.kind = kind;
  slot.lineBreak = source.lineBreak;
  slot.state = QLatin1Char('F');
  ApplySettingsToEditor(editor);
  // pageAdded goes before activate, so the file-list entry already exists when currentPageChanged
  // makes the list look up item `index`.
  emit pageAdded(index);
  activate(index);
  editor->setFocus();
  if (frm_Child->subWindow())
    frm_Child->subWindow()->raise();
  return index;
}

void TPageManager::activate(int index) {
  if (!frm_Child || index < 0 || index >= frm_Child->tabs()->count())
    return;
  {
    Tfrm_Child::ProgrammaticChange guard(frm_Child);
    frm_Child->tabs()->setCurrentIndex(index);
  }
  // CurrentPage keeps the 1-based slot number, unlike the 0-based index used by the tabs.
  CurrentPage = index + 1;
  frm_Child->AtualizaStatus();
  emit currentPageChanged(index);
}

void TPageManager::followWindow(Tfrm_Child *child) {
  connect(child, &Tfrm_Child::pageChosen, this, &TPageManager::activate);
  connect(child, &Tfrm_Child::tabChosen, this, [this](int index) { followTab(index, true); });
  // The window's first showing only records tab 0 as current: it triggers no status refresh and no
  // signal.
  connect(child, &Tfrm_Child::firstShown, this, [this] { followTab(0, false); });
  connect(child, &Tfrm_Child::statusRefreshed, this, &TPageManager::statusRefreshed);
  connect(child, &Tfrm_Child::closed, this, &TPageManager::projectWindowClosed);
}

void TPageManager::followTab(int index, bool announce) {
  if (!frm_Child || index < 0 || index >= frm_Child->tabs()->count())
    return;
  CurrentPage = index + 1;
  const PageSlot &page = PageTable[CurrentPage];
  // The print title moves only to a page whose path is an existing file, so a page never saved
  // (path "-") leaves the previous title in place.
  if (!page.isFree() && QFileInfo(page.filePath).isFile())
    PrintTitle = page.filePath;
  if (!announce)
    return;
  frm_Child->AtualizaStatus();
  emit currentPageChanged(index);
}

std::span<const PageSlot> TPageManager::pages() const {
  // The table, not the tabs: while pages are being added or removed the two differ for a moment,
  // and only filled slots are pages.
  return {&PageTable[1], static_cast<size_t>(frm_Child ? PageTable.count() : 0)};
}

const PageSlot &TPageManager::page(int index) const {
  return PageTable[index + 1];
}

int TPageManager::currentIndex() const {
  const int n = count();
  // Example: CurrentPage 3 with only 2 tabs left gives -1, rather than a slot past the pages.
  if (n == 0 || CurrentPage < 1 || CurrentPage > n)
    return -1;
  return CurrentPage - 1;
}

const PageSlot *TPageManager::current() const {
  const int index = currentIndex();
  return index < 0 ? nullptr : &PageTable[index + 1];
}

TPageEditor *TPageManager::currentEditor() const {
  const PageSlot *slot = current();
  return slot ? slot->editor : nullptr;
}

const PageSlot *TPageManager::pageOf(const TPageEditor *editor) const {
  const int index = indexOf(editor);
  return index < 0 ? nullptr : &PageTable[index + 1];
}

TPageEditor *TPageManager::editorAt(int index) const {
  // The bound is the table's filled slots from pages(), not the tab count.
  return index >= 0 && index < static_cast<int>(pages().size()) ? PageTable[index + 1].editor
                                                                : nullptr;
}

QList<TPageEditor *> TPageManager::editors() const {
  QList<TPageEditor *> all;
  for (const PageSlot &page : pages())
    all << page.editor;
  return all;
}

void TPageManager::setBuiltProgram(int index, const QString &path) {
  // An index out of range is ignored.
  if (index >= 0 && index < count())
    PageTable[index + 1].exePath = path;
}

void TPageManager::renamePage(int index, const QString &name) {
  if (!frm_Child || index < 0 || index >= count())
    return;
  PageTable[index + 1].name = name;
  frm_Child->tabs()->setTabText(index, CaptionText(name));
  // The status panel is refreshed only when the renamed page is the tab bar's current one.
  if (index == frm_Child->tabs()->currentIndex())
    frm_Child->AtualizaStatus();
  emit pageRenamed(index);
}

int TPageManager::indexOf(const TPageEditor *editor) const {
  if (!editor)
    return -1;
  const std::span<const PageSlot> open = pages();
  for (size_t i = 0; i < open.size(); ++i) {
    if (open[i].editor == editor)
      return static_cast<int>(i);
  }
  return -1;
}

void TPageManager::removePage(int index, bool keepWindow) {
  Tfrm_Child *child = frm_Child;
  if (!child || index < 0 || index >= child->tabs()->count())
    return;
  QTabWidget *tabs = child->tabs();
  // Whether the removed tab was the last one is read before the removal. The new current tab is
  // `index`, where the following page now sits, or 0 after removing the last. Example: with three
  // pages, removing 1 puts the old page 2 at 1 and makes it current; removing 2 makes page 0
  // current.
  const bool wasLast = index == tabs->count() - 1;
  QWidget *editor = tabs->widget(index);
  {
    Tfrm_Child::ProgrammaticChange guard(child);
    tabs->removeTab(index);
    if (tabs->count() > 0)
      tabs->setCurrentIndex(wasLast ? 0 : index);
  }
  // deleteLater destroys the editor once control returns to the event loop, not during this call.
  if (editor)
    editor->deleteLater();
  // The window keeps painting while the pages behind the removed one move down.
  PageTable.release(wasLast ? 0 : index + 1, tabs->count(),
                    [] { QCoreApplication::processEvents(); });
  emit pageRemoved(index);
  // The events processed while the table is released can run other code, so frm_Child is checked
  // again before the window is used.
  if (!frm_Child)
    return;
  if (tabs->count() == 0) {
    if (!keepWindow)
      closeProjectWindow();
    return;
  }
  // The tab widget's current index, set above, becomes the current page and is announced.
  activate(tabs->currentIndex());
}

void TPageManager::removeFrom(int first, bool keepWindow) {
  Tfrm_Child *child = frm_Child;
  if (!child || first < 0 || first >= child->tabs()->count())
    return;
  QTabWidget *tabs = child->tabs();
  if (first == 0) {
    // Every page goes, and the project window with them: its tabs and editors are destroyed with
    // it in one pass, instead of one removal at a time, each of which lays the tabs out again.
    tabs->blockSignals(true);
    PageTable.clearAll();
    emit pagesRemovedFrom(0);
    if (!keepWindow)
      closeProjectWindow();
    return;
  }
  // A hidden tab bar does not lay its tabs out again after every removal.
  QTabBar *bar = tabs->tabBar();
  const bool barVisible = bar->isVisible();
  bar->hide();
  {
    Tfrm_Child::ProgrammaticChange guard(child);
    // With a page before the removed ones current, no removal changes the current page.
    tabs->setCurrentIndex(first - 1);
    for (int i = tabs->count() - 1; i >= first; --i) {
      QWidget *editor = tabs->widget(i);
      tabs->removeTab(i);
      if (editor)
        editor->deleteLater();
    }
  }
  // Slots from first + 1 up to the first free one, never past MaxPages, are emptied. Example: with
  // five pages and first 2, tabs 4, 3 and 2 are removed, then slots 3, 4 and 5 are cleared.
  for (int page = first + 1; page <= MaxPages && !PageTable[page].isFree(); ++page)
    PageTable[page] = PageSlot{};
  bar->setVisible(barVisible);
  emit pagesRemovedFrom(first);
  activate(tabs->currentIndex());
}

void TPageManager::movePage(int from, int to) {
  Tfrm_Child *child = frm_Child;
  if (!child || from == to || from < 0 || to < 0 || from >= count() || to >= count())
    return;
  {
    Tfrm_Child::ProgrammaticChange guard(child);
    child->tabs()->tabBar()->moveTab(from, to);
  }
  const PageSlot moved = PageTable[from + 1];
  const int step = from < to ? 1 : -1;
  // Shifts the slots between the two positions by one toward `from`, then puts the moved slot at
  // `to`. Example: A, B, C with from 0 and to 2: slot 1 takes B, slot 2 takes C and slot 3 takes
  // A, giving B, C, A.
  for (int i = from; i != to; i += step)
    PageTable[i + 1] = PageTable[i + 1 + step];
  PageTable[to + 1] = moved;
  emit pageMoved(from, to);
  // The tab bar's current index, which the move may have shifted, is made current again so that
  // CurrentPage matches it.
  activate(child->tabs()->currentIndex());
}

void TPageManager::closeProjectWindow() {
  if (frm_Child && frm_Child->subWindow())
    frm_Child->subWindow()->close();
}
