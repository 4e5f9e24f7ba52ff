// What the debugger's tests share: a pseudo-terminal for the program, the corpus and its
// compiler, waiting for a stop, and where a variable's row is in a scope.
#pragma once

#include "debugger/debugsession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// A pseudo-terminal for the program, as the console will give one; both ends stay open until
// the test ends, so nothing the program wrote is lost when it exits.
class Terminal {
public:
  Terminal() {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
      m_name = QString::fromLocal8Bit(name);
      fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
  }
  ~Terminal() {
    if (m_master >= 0)
      ::close(m_master);
    if (m_slave >= 0)
      ::close(m_slave);
  }
  QString name() const { return m_name; }
  // Everything written so far, line ends as the program wrote them.
  QString drain() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(m_master, buffer, sizeof buffer);
      if (n <= 0)
        break;
      m_bytes.append(buffer, n);
    }
    return QString::fromUtf8(m_bytes).remove(QLatin1Char('\r'));
  }
  void type(const QByteArray &text) { (void)!::write(m_master, text.constData(), text.size()); }

private:
  int m_master = -1;
  int m_slave = -1;
  QString m_name;
  QByteArray m_bytes;
};

inline QString CorpusDir() {
  return QStringLiteral(TEST_DATA_DIR "/debugger/corpus");
}
inline QString ProgramsDir() {
  return QStringLiteral(TEST_DATA_DIR "/debugger/programs");
}

// Compiles `source` (copied into `folder`) for debugging; the program's path, or "" with the
// compiler's output as a test failure.
inline QString Compile(const QString &source, const QString &folder) {
  const QString copy = QDir(folder).filePath(QFileInfo(source).fileName());
  QFile::remove(copy);
  if (!QFile::copy(source, copy))
    return {};
  QProcess fpc;
  fpc.setWorkingDirectory(folder);
  fpc.setProcessChannelMode(QProcess::MergedChannels);
  fpc.start(QStringLiteral("fpc"), DebugCompileSwitches() << copy);
  fpc.waitForFinished(60000);
  if (fpc.exitCode() != 0) {
    qWarning("%s", fpc.readAll().constData());
    return {};
  }
  return QDir(folder).filePath(QFileInfo(source).completeBaseName());
}

// Waits for the session's next stop or end.
inline bool Settle(TDebugSession &session) {
  QSignalSpy paused(&session, &TDebugSession::paused);
  QSignalSpy finished(&session, &TDebugSession::finished);
  for (int i = 0; i < 300 && paused.isEmpty() && finished.isEmpty(); ++i)
    paused.wait(100);
  return !paused.isEmpty() || !finished.isEmpty();
}

// The lines of `source` that print a check line: where the test stops.
inline QList<int> CheckLines(const QString &source) {
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QList<int> lines;
  int number = 0;
  while (!file.atEnd()) {
    ++number;
    if (file.readLine().contains("('@|"))
      lines << number;
  }
  return lines;
}

// Both sides written the same way: case of names, blanks after commas, hexadecimal addresses.
inline QString Normal(QString value) {
  value = value.trimmed();
  static const QRegularExpression hex(QStringLiteral("^(?:0x|\\$)([0-9a-fA-F]+)$"));
  const QRegularExpressionMatch m = hex.match(value);
  if (m.hasMatch())
    return QString::number(m.captured(1).toULongLong(nullptr, 16), 16);
  bool isNumber = false;
  const double number = value.toDouble(&isNumber);
  if (isNumber) // the program prints reals with six decimals
    return QString::number(number, 'f', 5);
  value.remove(QStringLiteral(", "));
  value.remove(QLatin1Char(','));
  return value.startsWith(QLatin1Char('\'')) ? value : value.toLower();
}

struct Stop {
  int line = 0;
  TDebugScope scope;
};

inline const TDebugValue *FindIn(const TDebugScope &scope, const QString &path, QString *root) {
  const QString name = path.section(QRegularExpression(QStringLiteral("[.\\[^]")), 0, 0);
  QList<const QList<TDebugValue> *> layers{&scope.locals};
  for (const auto &outer : scope.enclosing)
    layers << &outer.variables;
  layers << &scope.globals;
  for (const QList<TDebugValue> *layer : layers)
    for (const TDebugValue &v : *layer)
      if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
        *root = v.name;
        return v.find(path);
      }
  return nullptr;
}

// The value the reader shows for the variable `name` seen from the current line.
inline QString ValueOf(TDebugSession &session, const QString &name) {
  const TDebugScope scope = session.scope();
  for (const QList<TDebugValue> *layer : {&scope.locals, &scope.globals})
    for (const TDebugValue &v : *layer)
      if (v.name == name)
        return v.value;
  return QStringLiteral("(ausente)");
}

// The corpus programs, in name order: those that read their input from a file of cases, or
// those that need none.
inline QStringList CorpusPrograms(bool withInput) {
  QStringList programs;
  const QDir dir(CorpusDir());
  for (const QFileInfo &file :
       dir.entryInfoList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
    if (QFileInfo::exists(dir.filePath(file.completeBaseName() + QStringLiteral(".in"))) ==
        withInput)
      programs << file.fileName();
  return programs;
}
