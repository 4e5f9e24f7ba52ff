// The page editor's search-and-replace operation: one search, one replacement or a replace run
// over the editor's text with the choices of textsearch.h, each occurrence of a prompted run
// offered to the caller first.
#pragma once

#include "editor/textsearch.h"

#include <QString>

#include <functional>

class QsciScintilla;

enum class TReplaceAnswer { Stop, Skip, Replace, ReplaceAll };

// Asked for each occurrence of a prompted run, which is selected in the editor at that moment;
// `position` is the byte position of its start.
using TReplaceTextHandler = std::function<TReplaceAnswer(long position)>;

// Searches (and with Replace, replaces) in `editor`, returning the number of occurrences met,
// skipped ones included. A found occurrence ends up selected with the caret after it (before it
// when searching backwards); a replace run leaves the caret after the last replacement. Every
// change of one run is one undo step. Replacing every remaining occurrence rewrites the stretch
// between the first and the last at once and keeps the marks of its lines where they were.
int SearchReplace(QsciScintilla *editor, const QString &search, const QString &replacement,
                  TSearchOptions options, const TReplaceTextHandler &ask = {});
