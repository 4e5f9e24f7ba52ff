// The start-up dialog that lists the texts a crashed session left and asks, per page, whether to
// recover or discard each one.
#pragma once

#include "pages/recoverystore.h"

#include <QDialog>
#include <QList>

#include <optional>

class QRadioButton;

class TRecoveryDialog : public QDialog {
  Q_OBJECT
public:
  // Every row starts on "Recuperar", so Enter recovers them all.
  explicit TRecoveryDialog(const QList<TRecoveredText> &texts, QWidget *parent = nullptr);

  // For each text, in the order given: true to recover it.
  QList<bool> choices() const;
  QRadioButton *recoverButton(int row) const { return m_recover.value(row); }
  QRadioButton *discardButton(int row) const { return m_discard.value(row); }

  // Shows the dialog over the main window; nullopt when it was closed without an answer (the
  // texts then wait for the next start).
  static std::optional<QList<bool>> ask(const QList<TRecoveredText> &texts);

private:
  QList<QRadioButton *> m_recover;
  QList<QRadioButton *> m_discard;
};

// One line about a text: its page name, and its file or that it was never saved.
QString RecoveredTextLabel(const TRecoveredText &text);
