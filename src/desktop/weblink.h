// Labels that behave as web links: blue and underlined while the mouse is over them, black
// again when it leaves, and a click opens their address.
#pragma once

#include <QString>

#include <functional>

class QLabel;

// Makes `label` a link that shows and opens the address `address()` gives at the time: the
// deployment file is read when the link is shown and clicked, not once for the run.
void MakeWebLink(QLabel *label, std::function<QString()> address);
// Shows the address again (after the deployment file may have changed).
void RefreshWebLink(QLabel *label);
