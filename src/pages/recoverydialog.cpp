// The recovery dialog: one row per text, "Recuperar" or "Descartar" each.
#include "pages/recoverydialog.h"

#include "common/prompts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

// An empty filePath marks a page never saved. The time is shown day first, to the second.
QString RecoveredTextLabel(const TRecoveredText &text) {
  const QString where =
      text.record.filePath.isEmpty() ? QStringLiteral("nunca salvo") : text.record.filePath;
  return QStringLiteral("%1 (%2), alterado em %3")
      .arg(text.record.name, where, text.written.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

// Rows follow the order of texts, so m_recover[i] and m_discard[i] belong to texts[i]; choices
// relies on this.
TRecoveryDialog::TRecoveryDialog(const QList<TRecoveredText> &texts, QWidget *parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Recuperar textos não salvos"));
  auto *layout = new QVBoxLayout(this);
  auto *intro = new QLabel(
      QStringLiteral("O Tarvelo foi encerrado sem salvar os textos abaixo. Os textos recuperados "
                     "abrem como páginas modificadas; salve-os para mantê-los."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  // A long list scrolls instead of growing the dialog past the screen.
  auto *area = new QScrollArea(this);
  area->setWidgetResizable(true);
  auto *rows = new QWidget(area);
  auto *grid = new QGridLayout(rows);
  for (int row = 0; row < texts.size(); ++row) {
    auto *label = new QLabel(RecoveredTextLabel(texts[row]), rows);
    // Plain text, so a name or path containing markup characters shows exactly as it is.
    label->setTextFormat(Qt::PlainText);
    auto *recover = new QRadioButton(QStringLiteral("Recuperar"), rows);
    auto *discard = new QRadioButton(QStringLiteral("Descartar"), rows);
    // One group per row, so the two buttons exclude only each other. Without groups, all the radio
    // buttons sharing the rows widget would exclude one another across rows.
    auto *group = new QButtonGroup(rows);
    group->addButton(recover);
    group->addButton(discard);
    recover->setChecked(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(recover, row, 1);
    grid->addWidget(discard, row, 2);
    m_recover << recover;
    m_discard << discard;
  }
  // The stretch goes in the row after the last one, so the rows stay packed at the top when the
  // area is taller than the list.
  grid->setRowStretch(static_cast<int>(texts.size()), 1);
  area->setWidget(rows);
  layout->addWidget(area);

  auto *buttons = new QDialogButtonBox(this);
  QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Decidir depois"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Height grows by 32 per row, up to ten rows. Example: 3 texts give 160+96=256. From ten texts
  // on it stays at 480 and the list scrolls.
  resize(640, 160 + 32 * static_cast<int>(std::min<qsizetype>(texts.size(), 10)));
}

// Only the Recuperar buttons are read, since each row's group makes Descartar their opposite.
QList<bool> TRecoveryDialog::choices() const {
  QList<bool> result;
  for (const QRadioButton *button : m_recover)
    result << button->isChecked();
  return result;
}

// Modal. Decidir depois, closing the window or Escape all give a result other than Accepted, and
// therefore nullopt.
std::optional<QList<bool>> TRecoveryDialog::ask(const QList<TRecoveredText> &texts) {
  TRecoveryDialog dialog(texts, Prompts::dialogParent());
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.choices();
}
