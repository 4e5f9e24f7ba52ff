// The progress window of a compile: what is compiled, the counts, the outcome and the button that
// cancels the compile (and then closes the window).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Set by the progress window's Cancel or Esc, cleared by every compile.
extern bool CompileCancelled;

class Tfrm_compilando : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_compilando(QWidget *parent = nullptr);

  QLabel *lb_projeto = nullptr;
  QLabel *lb_cap_status = nullptr;
  QLabel *lb_status = nullptr;
  QLabel *lb_linha = nullptr;
  QLabel *lb_linhas = nullptr;
  QLabel *lb_avisos = nullptr;
  QLabel *lb_alertas = nullptr;
  QLabel *lb_erros = nullptr;
  QPushButton *Button = nullptr;

  // Shows the window centred on its parent, with the button reading "Cancelar".
  void showCentred();
  // The button's action, also run by Esc: sets CompileCancelled unless the button reads "OK",
  // asks the running compiler to stop, and closes the window.
  void ButtonClick();

signals:
  void cancelRequested();
  // The compile it shows has started the compiler (its process id).
  void compilerStarted(qint64 pid);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
};
