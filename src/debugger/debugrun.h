// One debugging run as the learner drives it from the window: the page it started from, the
// session with gdb, the console lent for the program's input and output, the marks on the page
// and the two panes, kept in step at every stop.
#pragma once

#include "debugger/debugsession.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class TPageEditor;

class TDebugRun : public QObject {
  Q_OBJECT
public:
  static TDebugRun &instance();

  // A run exists (starting, paused or running).
  bool active() const;
  // The program stands on a line and waits for the next command.
  bool paused() const;
  // The editor of the page being debugged, or null.
  TPageEditor *editor() const { return m_editor; }
  TDebugSession *session() const { return m_session.get(); }

  // The commands.
  void start();
  void stepOver();
  void stepInto();
  void stepOut();
  void stepBack();
  void continueRun();
  void runToCursor();
  void stop();
  void toggleBreakpointAtCaret();
  // A breakpoint was put or taken away in a gutter: gdb learns it now, or at the next stop.
  void breakpointsChanged();
  // Shows the variables and the line of frame `level` (the "Chamadas" pane's click).
  void showFrame(int level, int line);
  // Reads ten times as many elements of variable `name`'s arrays and shows them.
  void showMore(const QString &name);

  // The state line's text now.
  QString stateText() const { return m_state; }
  // Ends a run without asking (the main window closes, a test resets).
  void end();

signals:
  // A run begins: its panes come up.
  void starting();
  // Every stop once the line, the panes and the commands show it.
  void refreshed();
  // The run is over and everything it lent is given back.
  void ended();

private:
  TDebugRun() = default;
  void onPaused(const TDebugLocation &where);
  void onFinished(int exitCode, const QString &text);
  void onMessage(const QString &text);
  void onRunning();
  void syncBreakpoints();
  void setState(const QString &text, bool failure = false);
  void clearMarks();

  std::unique_ptr<TDebugSession> m_session;
  QPointer<TPageEditor> m_editor;
  QString m_programName;
  QString m_state;
  QString m_note; // what the session said before its stop ("Não há mais passos para voltar")
  bool m_noteIsFailure = false;
  QHash<QString, QString> m_before;   // the values shown at this stop
  QHash<QString, QString> m_previous; // the values at the stop before it
  bool m_consoleLent = false;
  bool m_editorWasReadOnly = false;
  QTimer m_waiting; // a step that runs on: the program may be reading
};
