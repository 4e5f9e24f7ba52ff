// The registry of tool windows and their panes.
#include "common/toolwindows.h"

TToolWindows &TToolWindows::instance() {
  static TToolWindows windows;
  return windows;
}

void TToolWindows::addWindow(TToolWindowSpec spec) {
  m_windows.push_back(std::move(spec));
}

void TToolWindows::addPane(TToolPane pane) {
  m_panes.push_back(std::move(pane));
}

const TToolWindowSpec *TToolWindows::window(const QString &id) const {
  for (const TToolWindowSpec &spec : m_windows) {
    if (spec.id == id)
      return &spec;
  }
  return nullptr;
}

std::vector<TToolPane *> TToolWindows::panes(const QString &window) {
  std::vector<TToolPane *> result;
  for (TToolPane &pane : m_panes) {
    if (pane.window == window)
      result.push_back(&pane);
  }
  return result;
}

QWidget *TToolWindows::paneWidget(const QString &title) const {
  for (const TToolPane &pane : m_panes) {
    if (pane.title == title)
      return pane.widget;
  }
  return nullptr;
}

void TToolWindows::clear() {
  m_windows.clear();
  m_panes.clear();
}
