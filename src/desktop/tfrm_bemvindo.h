// The welcome dialog of a data folder's first run: it offers to make the program open its three
// kinds of file, and "Sair" ends the program before anything is recorded.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class Tfrm_bemvindo : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_bemvindo(QWidget *parent = nullptr);

  QCheckBox *ch_projetos;
  QCheckBox *ch_units;
  QCheckBox *ch_pascal;
  QLabel *lb_status;
  QPushButton *bt_iniciar;
  QPushButton *Button1;

  // "Iniciar": replaces the associations an earlier installation left with those checked, thanks
  // the user and closes with OK; a failure is said and the dialog stays open.
  void IniciarClick();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void setStatus(const QString &text);
};

// Shows the dialog modally and returns its result. Tests put their own runner in place before
// the main window starts (it survives the resets of the start-up); an empty one restores exec().
using TWelcomeRunner = std::function<int(Tfrm_bemvindo &)>;
void SetWelcomeRunner(TWelcomeRunner runner);

// The first-run welcome: true when the user went on, false for "Sair".
bool ShowWelcome(QWidget *parent);
