// The question before a Yes would replace what cannot be had back (another file, another
// program's change): Enter and Escape both answer "Não".
#pragma once

#include <QString>
#include <QStringList>

// Asked through Prompts: the program's own dialog puts the default on "Não"; a Prompts a test
// installed answers it as any question, and the caption is noted in ReplaceQuestionsAsked().
bool AskToReplace(const QString &caption, const QString &text);

// The captions of the replace questions a test's Prompts answered, oldest first.
QStringList &ReplaceQuestionsAsked();
