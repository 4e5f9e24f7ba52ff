// The question before a Yes would replace what cannot be had back.
#include "common/replacequestion.h"

#include "common/prompts.h"

#include <QMessageBox>
#include <QPushButton>

QStringList &ReplaceQuestionsAsked() {
  static QStringList asked;
  return asked;
}

bool AskToReplace(const QString &caption, const QString &text) {
  Prompts &prompts = Prompts::instance();
  if (dynamic_cast<QtPrompts *>(&prompts)) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                    Prompts::dialogParent());
    // The captions are set here, so they read the same whether Qt's translations load or not.
    QPushButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }
  ReplaceQuestionsAsked() << caption;
  return prompts.question(caption, text);
}
