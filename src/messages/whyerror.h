// "Por que este erro?": plain-Portuguese explanations of the compiler's messages that learners
// meet most, and of the runtime errors, for the message list's panel and tool tip. A compiler
// message is found by its number in the compiler's catalogue (refined by the pieces the
// compiler put into its text, such as the symbol it expected), never by the text shown.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TWhyError {
  int number = 0;
  // When not empty, the explanation is for the messages whose $1 (and $2) the compiler filled
  // with exactly this text; compared without regard to case.
  QString piece1;
  QString piece2;
  QString title;
  QString meaning;
  QStringList causes; // the most usual first
  QStringList wrong;  // a whole tiny program, one line per entry, that gets the message
  QStringList right;  // the same program put right
};

// Reads the explanations' data format (see the data file's head). problems receives a line
// for each thing that could not be read; those entries are left out.
QList<TWhyError> ParseWhyErrors(const QString &text, QStringList *problems = nullptr);

// The explanations shipped with the program.
const QList<TWhyError> &WhyErrors();

// The explanation for a message of catalogue number number whose pieces ($1 first) the catalogue
// match gave: the entry of that number whose pieces agree, the more specific first; nullptr
// when there is none.
const TWhyError *FindWhyError(int number, const QStringList &pieces = {},
                              const QList<TWhyError> &in = WhyErrors());

// The panel's and tool tip's text (HTML) for an explanation, and for a runtime error's code
// (from the runtime-error table; "" for a code without an explanation).
QString WhyErrorHtml(const TWhyError &why);
QString RuntimeWhyErrorHtml(int code);
