// Qt dialogs behind the Prompts interface.
#include "common/prompts.h"
#include "common/filenames.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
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

// Qt lists a file whose name holds a byte that is not UTF-8 under a name that does not exist, and
// its dialog leaves it out: below the list, the dialog names such files of the folder shown and
// says what to do, instead of letting the file seem lost. (A dialog of the desktop's own has no
// layout of ours to add to.)
void NoteUnusableNames(QFileDialog &dialog) {
  auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
  if (!grid)
    return;
  auto *note = new QLabel(&dialog);
  note->setObjectName(QStringLiteral("nomesNaoUtf8"));
  note->setWordWrap(true);
  note->setTextFormat(Qt::PlainText);
  grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
  const auto show = [note](const QString &folder) {
    const QStringList names = UnusableNamesIn(folder);
    note->setText(
        QStringLiteral("Não aparecem aqui e não podem ser abertos, porque o nome tem bytes que "
                       "não são UTF-8 (mostrados como %XX): %1. Renomeie-os, por exemplo no "
                       "gerenciador de arquivos.")
            .arg(names.join(QStringLiteral(", "))));
    note->setVisible(!names.isEmpty());
  };
  // The list's model moves to every folder shown, however the user got there (a double click,
  // a typed path, the history buttons); the dialog's own signal misses some of these ways.
  if (auto *model = dialog.findChild<QFileSystemModel *>())
    QObject::connect(model, &QFileSystemModel::rootPathChanged, note, show);
  else
    QObject::connect(&dialog, &QFileDialog::directoryEntered, note, show);
  show(dialog.directory().absolutePath());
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
  QFileDialog dialog(dialogParent(), caption, dir, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  NoteUnusableNames(dialog);
  if (dialog.exec() != QDialog::Accepted)
    return QString();
  return dialog.selectedFiles().value(0);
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
