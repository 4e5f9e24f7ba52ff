// One debugging run of a learner's program: gdb driven through its machine interface, paused,
// stepped (forwards and back), and asked for the frames and variables, every state said in
// Portuguese.
#pragma once

#include "debugger/miparser.h"
#include "debugger/valuereader.h"

#include <QObject>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

struct TDebugStart {
  QString program;       // the built program, compiled with DebugCompileSwitches()
  QString sourceFile;    // its main source file
  QString terminal;      // the pseudo-terminal the program reads and writes ("" : gdb's own)
  QString workingFolder; // "" : the source's folder
  QString gdb = QStringLiteral("gdb");
  bool recordHistory = true; // "Voltar uma linha" needs gdb's recording
};

struct TDebugLocation {
  QString file;     // full path as gdb names it
  int line = 0;     // 1-based
  QString function; // as the source spells it
  bool valid() const { return line > 0; }
};

struct TDebugFrame {
  int level = 0;
  QString function; // as the source spells it ("" for code without a name)
  QString file;
  int line = 0;
  QString arguments; // "n = 3, nome = 'Ana'"
};

// What the "Variáveis" pane shows for one frame: its own variables, those of the routines
// around it, then the program's globals.
struct TDebugScope {
  QList<TDebugValue> locals;
  struct Enclosing {
    QString routine;
    QList<TDebugValue> variables;
  };
  QList<Enclosing> enclosing;
  QList<TDebugValue> globals;
  QString function;
};

// The switches that make a program steppable with every variable readable: DWARF 2 (string
// fields of records read wrong in 3), sets described as sets, no optimisation.
QStringList DebugCompileSwitches();

class TDebugSession : public QObject {
  Q_OBJECT
public:
  enum class State { Idle, Starting, Paused, Running, Finished };

  explicit TDebugSession(QObject *parent = nullptr);
  ~TDebugSession() override;

  // Starts gdb and the program, paused at the main program's first statement. Answers with
  // paused() or failed(); false when gdb could not be started at all.
  bool start(const TDebugStart &start);

  void stepOver();
  void stepInto();
  void stepOut();
  void stepBack();
  void continueRun();
  void runToLine(int line);
  // Ends the program and gdb; finished() follows.
  void stop();

  // A breakpoint on `line` of the program's source; true when gdb placed it.
  bool setBreakpoint(int line, bool on);
  QSet<int> breakpoints() const;

  State state() const { return m_state; }
  TDebugLocation location() const { return m_location; }

  // Only while paused.
  QList<TDebugFrame> frames();
  // The variables seen from a frame of frames(); -1: the frame of the line shown.
  TDebugScope scope(int frameLevel = -1);
  // The runtime error the program stopped on (0: none): its number, as the runtime reports it.
  int runtimeError() const { return m_runtimeError; }
  // How many elements of the arrays in variable `name` are read (the rest is one "…" row);
  // the learner asks for more on demand. Kept for the whole session.
  void setElementLimit(const QString &name, int elements);
  int elementLimit(const QString &name) const;
  // Reads `size` bytes at `address`; the value reader's memory.
  std::optional<QByteArray> readMemory(quint64 address, qint64 size);

  // How long the commands of the last refresh took in gdb, for the benchmarks.
  int commandsSent() const { return m_commandsSent; }

signals:
  void paused(const TDebugLocation &where);
  void running();
  // The program ended (or was stopped); `text` says how, in Portuguese.
  void finished(int exitCode, const QString &text);
  // A state or failure the learner should read ("Não há mais passos para voltar").
  void message(const QString &text);
  void failed(const QString &text);

private:
  std::optional<TMiRecord> command(const QString &text, int timeoutMs = 10000);
  void exec(const QString &text);
  void recording(bool on);
  void onReadyRead();
  void handle(const TMiRecord &record);
  void onStopped(const TMiRecord &record);
  void onRuntimeError();
  void finish(int exitCode, const QString &text);
  void processPending();
  QString quoted(const QString &text) const;
  TMiValue scopeOf(int level, bool withGlobals, std::optional<TDebugTypes> *types);
  QList<TDebugValue> readVariables(const TMiValue &vars, const TDebugTypes &types,
                                   const QStringList &kinds);

  std::unique_ptr<QProcess> m_gdb;
  QTemporaryDir m_scriptDir;
  TDebugStart m_start;
  State m_state = State::Idle;
  TDebugLocation m_location;
  TSourceSpelling m_spelling;
  QHash<QString, QString> m_parents;   // routine (upper case) -> the routine it is nested in
  QHash<int, QString> m_breakpoints;   // line -> gdb's breakpoint number
  QHash<QString, int> m_elementLimits; // variable (upper case) -> elements read
  qint64 m_nextToken = 1;
  bool m_inCommand = false;
  QList<TMiRecord> m_pending;
  QByteArray m_partial;
  bool m_reverse = false;
  bool m_started = false;
  TDebugLocation m_before;
  int m_autoSteps = 0;
  int m_commandsSent = 0;
  QString m_lastRun; // the last command that ran the program forwards
  bool m_recording = false;
  QString m_errorBreakpoint;
  int m_level = 0; // the frame of the line shown: 0, or the program's frame under the runtime
  int m_runtimeError = 0;
  QTimer m_slowTimer;
  bool m_slowStep = false;     // a recorded step was interrupted for taking too long
  bool m_stepMarked = false;   // the step's start is known to end it unrecorded if it is slow
  bool m_stepEnding = false;   // such a step runs to the lines where it can end
  int m_runToLine = 0;         // the line "Executar até o cursor" runs to
  QString m_runToBreakpoint;   // its temporary breakpoint
  bool m_continueLive = false; // a run forwards replays to the history's end, then goes on live
};
