// Which web addresses the program hands to the desktop's browser.
#pragma once

#include <QString>
#include <QUrl>

// The address as a URL when it is an http, https or ftp address with a host, else an empty
// URL. Addresses come from files the program downloads; a file:, javascript: or any other
// scheme, or a bare path, would make "open in the browser" run or show something else.
QUrl OpenableWebAddress(const QString &address);
