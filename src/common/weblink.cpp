// Which web addresses the program hands to the desktop's browser.
#include "common/weblink.h"

QUrl OpenableWebAddress(const QString &address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return {};
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
      scheme != QLatin1String("ftp"))
    return {};
  return url;
}
