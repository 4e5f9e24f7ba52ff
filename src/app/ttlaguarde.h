// The splash window shown while the program creates its windows.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

class TTlAguarde : public QWidget {
  Q_OBJECT
public:
  explicit TTlAguarde(QWidget *parent = nullptr);

  QProgressBar *bar() const { return m_bar; }
  QString caption() const { return windowTitle(); }

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  QProgressBar *m_bar = nullptr;
};

extern TTlAguarde *TlAguarde;

void ShowWaitWindow(const QString &caption, const QString &text, int steps);
void StepWaitWindow(int value);
// Steps the bar for a window that was (or was not) created; tells the user when it was not.
bool CheckModuleCreated(const QObject *window);
