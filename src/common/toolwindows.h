// Tool windows as registrations: a feature declares a docked window (title, side, toggle
// command, whether it is shown) and the panes inside it (a widget it makes, shown as a tab when
// the window holds several). The main window docks whatever is registered.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

struct TToolWindowInfo {
  QString id; // the dock's object name
  QString title;
  Qt::DockWidgetArea side = Qt::LeftDockWidgetArea;
  Qt::DockWidgetAreas allowed = Qt::AllDockWidgetAreas;
  int size = 0; // width of a side window, height of a bottom one; 0 leaves Qt's choice
  QString toggleCommand; // a checkable command that shows and hides it
  // Whether the user wants it shown (a preference), and the change the user made to that.
  std::function<bool()> wanted;
  std::function<void(bool)> setWanted;
};

struct TToolPane {
  QString id;     // how other folders reach it (PaneId); may be empty
  QString window; // the id of the tool window it sits in
  QString title;  // its tab's caption where the window holds several panes
  std::function<QWidget *()> create;
  std::function<bool()> visibleWhen; // none: always
  bool disabledWhileBusy = false;    // follows the screen's enabled state
  // For list panes: empty the list; move to the next (+1) or previous (-1) item.
  std::function<void()> clear;
  std::function<void(int)> step;
  QPointer<QWidget> widget; // made when the window is docked
};

class TToolWindows {
public:
  static TToolWindows &instance();

  void addWindow(TToolWindowInfo window);
  void addPane(TToolPane pane);
  const std::vector<TToolWindowInfo> &windows() const { return m_windows; }
  const TToolWindowInfo *window(const QString &id) const;
  // The panes of one window, in the order they were added.
  std::vector<TToolPane *> panes(const QString &window);
  std::vector<TToolPane> &allPanes() { return m_panes; }
  // The widget of the pane with this title, once made.
  QWidget *paneWidget(const QString &title) const;
  // The widget of the pane with this id (PaneId), once made.
  QWidget *pane(const QString &id) const;
  void clear();

private:
  std::vector<TToolWindowInfo> m_windows;
  std::vector<TToolPane> m_panes;
};

inline TToolWindows &ToolWindows() {
  return TToolWindows::instance();
}

// The tool windows other folders name.
namespace ToolWindowId {
inline constexpr char BrowseInspector[] = "BrowseInspector";
inline constexpr char Messages[] = "Mensagens";
} // namespace ToolWindowId

// The panes other folders reach, named by what they are instead of by their captions.
namespace PaneId {
inline constexpr char Messages[] = "mensagens"; // the message list
inline constexpr char Console[] = "console";    // the programs' console
} // namespace PaneId
