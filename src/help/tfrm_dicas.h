// The tip window: a random tip at start and on request, a few more with "Próxima dica".
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// The tips of this run ("title%text"), filled with the built-in ones at start.
extern QStringList TipList;
// How many times "Próxima dica" showed a tip in this run; never goes back to 0 before the next run.
extern int NextTipCount;

class Tfrm_dicas : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_dicas(QWidget *parent = nullptr);

  // A tip drawn at random from TipList into the two labels.
  void ShowRandomTip();
  void ProximaDica();

  QLabel *lb_titulo = nullptr;
  QLabel *lb_dica = nullptr;
  QCheckBox *CheckBox1 = nullptr;
  QPushButton *Button1 = nullptr;
  QPushButton *Button2 = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
};

// Shows the tip window without waiting for it, building it on first use. Without `activate` it
// comes up in front of the main window but leaves the keys where they were: the tip shown at
// start must not swallow what the learner starts typing into the page.
void ShowTipWindow(bool activate = true);
// The tip window once it was built; null before.
Tfrm_dicas *TipWindow();
