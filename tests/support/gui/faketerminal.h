// A stand-in terminal emulator for running built programs: it runs what it is given with the
// test's input (so the wrapper's pause ends at once) and keeps what the window would have shown.
// $TERMINAL names it, and programs run in a terminal window instead of the console, while it
// lives.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class FakeTerminal {
public:
  explicit FakeTerminal(const QByteArray &input = QByteArray());
  ~FakeTerminal();
  FakeTerminal(const FakeTerminal &) = delete;
  FakeTerminal &operator=(const FakeTerminal &) = delete;

  // Everything the program and the wrapper wrote.
  QString screen() const;
  // Waits (events running) until the screen shows `text`; false after 20 s.
  bool waitForScreen(const QString &text) const;

private:
  QTemporaryDir m_dir;
};
