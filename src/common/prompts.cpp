// Qt dialogs behind the Prompts interface.
#include "common/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
std::unique_ptr<Prompts> &current() {
  static std::unique_ptr<Prompts> prompts = std::make_unique<QtPrompts>();
  return prompts;
}
QPointer<QWidget> &parentWidget() {
  static QPointer<QWidget> parent;
  return parent;
}
} // namespace

Prompts &Prompts::instance() {
  return *current();
}

void Prompts::install(std::unique_ptr<Prompts> prompts) {
  current() = prompts ? std::move(prompts) : std::make_unique<QtPrompts>();
}

void Prompts::setDialogParent(QWidget *parent) {
  parentWidget() = parent;
}
QWidget *Prompts::dialogParent() {
  return parentWidget();
}

void QtPrompts::message(const QString &text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                  dialogParent());
  box.exec();
}

bool QtPrompts::question(const QString &caption, const QString &text) {
  return QMessageBox::question(dialogParent(), caption, text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

Prompts::Answer QtPrompts::questionWithCancel(const QString &caption, const QString &text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, dialogParent());
  // The captions are set here, so they read the same whether Qt's translations load or not.
  QPushButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton *no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  QPushButton *cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  // Escape and the close box both report the escape button.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes)
    return Answer::Yes;
  if (box.clickedButton() == no)
    return Answer::No;
  return Answer::Cancel;
}

QString QtPrompts::openFileName(const QString &caption, const QString &dir, const QString &filter) {
  return QFileDialog::getOpenFileName(dialogParent(), caption, dir, filter);
}

QString QtPrompts::saveFileName(const QString &caption, const QString &dir, const QString &filter) {
  // Qt's dialog asks before overwriting an existing file.
  return QFileDialog::getSaveFileName(dialogParent(), caption, dir, filter);
}

QString QtPrompts::existingDirectory(const QString &caption, const QString &dir) {
  return QFileDialog::getExistingDirectory(dialogParent(), caption, dir);
}

std::optional<QString> QtPrompts::inputText(const QString &caption, const QString &label,
                                            const QString &initial) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(dialogParent(), caption, label, QLineEdit::Normal, initial, &ok);
  if (!ok)
    return std::nullopt;
  return text;
}

std::optional<QFont> QtPrompts::font(const QFont &initial) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, dialogParent());
  if (!ok)
    return std::nullopt;
  return chosen;
}

std::optional<QColor> QtPrompts::colour(const QColor &initial) {
  const QColor chosen = QColorDialog::getColor(initial, dialogParent());
  if (!chosen.isValid())
    return std::nullopt;
  return chosen;
}
