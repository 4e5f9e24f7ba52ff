// A Prompts that answers from a queue and remembers every question, for tests.
#pragma once

#include "common/prompts.h"

#include <QList>
#include <QQueue>
#include <QVariant>

struct AskedPrompt {
  QString kind; // "message", "question", "open", "save", "folder", "input", "font", "colour"
  QString caption;
  QString text;
};

class ScriptedPrompts : public Prompts {
public:
  // Answers are taken in order: bool for questions (and Yes/No of a question with Cancel, which
  // also takes Cancel()), QString for names and inputs (an invalid QVariant cancels), QFont,
  // QColor. With the queue empty, questions answer No and dialogs are cancelled.
  QQueue<QVariant> answers;
  QList<AskedPrompt> asked;

  QStringList messages() const;

  void message(const QString &text) override;
  bool question(const QString &caption, const QString &text) override;
  // Recorded with the kind "question", like the two-way question.
  Answer questionWithCancel(const QString &caption, const QString &text) override;
  QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
  QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
  QString existingDirectory(const QString &caption, const QString &dir) override;
  std::optional<QString> inputText(const QString &caption, const QString &label,
                                   const QString &initial) override;
  std::optional<QFont> font(const QFont &initial) override;
  std::optional<QColor> colour(const QColor &initial) override;

  // The answer that cancels a question with Cancel, as Escape does.
  static QVariant Cancel() { return QVariant::fromValue(Answer::Cancel); }

  // Installs a fresh instance as the process-wide Prompts and returns it (owned by Prompts).
  static ScriptedPrompts *installNew();

private:
  QVariant next();
};
