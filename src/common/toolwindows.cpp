// The registry of tool windows and their panes.
#include "common/toolwindows.h"

TToolWindows &TToolWindows::instance() {
  // A function-local static gives one registry per process, built on first use.
  static TToolWindows windows;
  return windows;
}

void TToolWindows::addWindow(TToolWindowInfo window) {
  m_windows.push_back(std::move(window));
}

void TToolWindows::addPane(TToolPane pane) {
  m_panes.push_back(std::move(pane));
}

// The pointer points into m_windows. A later addWindow may reallocate the vector, and clear
// empties it; either leaves the pointer dangling.
const TToolWindowInfo *TToolWindows::window(const QString &id) const {
  for (const TToolWindowInfo &window : m_windows) {
    if (window.id == id)
      return &window;
  }
  return nullptr;
}

// The pointers point into m_panes, so they follow the same rule: addPane or clear invalidates
// them.
std::vector<TToolPane *> TToolWindows::panes(const QString &window) {
  std::vector<TToolPane *> result;
  for (TToolPane &pane : m_panes) {
    if (pane.window == window)
      result.push_back(&pane);
  }
  return result;
}

// The first pane with that title wins. Its widget reads null until made, and again once the widget
// is destroyed.
QWidget *TToolWindows::paneWidget(const QString &title) const {
  for (const TToolPane &pane : m_panes) {
    if (pane.title == title)
      return pane.widget;
  }
  return nullptr;
}

QWidget *TToolWindows::pane(const QString &id) const {
  for (const TToolPane &pane : m_panes) {
    // An empty id never matches, so pane("") gives null even when panes with empty ids exist.
    if (!pane.id.isEmpty() && pane.id == id)
      return pane.widget;
  }
  return nullptr;
}

void TToolWindows::clear() {
  m_windows.clear();
  m_panes.clear();
}
