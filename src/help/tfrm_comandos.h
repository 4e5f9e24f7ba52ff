// The compiler switch reference: the installed compiler's own summary of its command-line
// switches, so it always matches the compiler the program drives.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QProcess;

class Tfrm_comandos : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_comandos(QWidget *parent = nullptr);
  // Asks the compiler at compilerPath for its summary (once; later calls keep the text).
  void Preencher(const QString &compilerPath);
  bool filled() const { return m_filled; }

  QPlainTextEdit *Memo1 = nullptr;

signals:
  void filledIn();

private:
  QProcess *m_process = nullptr;
  bool m_filled = false;
};

// Opens the reference modally, building it and asking the compiler on first use.
void ShowCompilerSwitches();
Tfrm_comandos *CompilerSwitchesWindow();
// The compiler the program drives: programDir + "bin/" + the native compiler's name.
QString HostCompilerPath(const QString &programDir);
