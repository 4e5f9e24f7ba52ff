// "Por que este erro?" in the message list: the explanation of the message under the mouse as
// a rich tool tip, and a panel that explains the selected message and follows the selection,
// opened with F1 in the list.
#pragma once

#include <QString>

class TMessageList;

// The explanation of the message in row `row` of the list (HTML), or "" when there is none: a
// run's record by its runtime error code, a compiler message by its catalogue number and pieces.
QString WhyErrorHtmlForRow(int row);

// Adds F1 (the panel) and the tool tips to a message list.
void AttachWhyError(TMessageList *list);

// The panel's text as shown now; "" while it is closed. For tests and the screenshots.
QString WhyErrorPanelText();
