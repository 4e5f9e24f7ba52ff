// "Por que este erro?" in the message list: the explanation of the message under the mouse as
// a rich tool tip, and a panel that explains the selected message and follows the selection,
// opened with F1 in the list.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QListWidgetItem;
class TMessageList;

// Role of a compiler message's item: the compiler's own output line it was made from, which
// the catalogue match reads for the message's number.
inline constexpr int CompilerLineRole = Qt::UserRole + 20;

// Keeps, on the items from firstRow on, the compiler lines they were made from (in order).
void NoteCompilerLines(TMessageList *list, int firstRow, const QStringList &lines);

// The explanation of an item (HTML), or "" when there is none: a run's record by its runtime
// error code, a compiler message by its catalogue number and pieces.
QString WhyErrorHtmlForItem(const QListWidgetItem *item);

// Adds F1 (the panel) and the tool tips to a message list.
void AttachWhyError(TMessageList *list);

// The panel's text as shown now; "" while it is closed. For tests and the screenshots.
QString WhyErrorPanelText();
