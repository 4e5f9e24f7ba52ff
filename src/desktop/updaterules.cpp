// The rules of the update check that need no network.
#include "desktop/updaterules.h"

#include <QRegularExpression>

int VersionNumberFrom(const QString &versionText) {
  static const QRegularExpression shape(QStringLiteral("^(\\d+)\\.(\\d\\d)$"));
  const QRegularExpressionMatch m = shape.match(versionText);
  if (!m.hasMatch())
    return -1;
  return m.captured(1).toInt() * 100 + m.captured(2).toInt();
}

int CurrentVersionNumber() {
  return VersionNumberFrom(QStringLiteral(TARVELO_VERSION));
}

std::optional<TUpdateFileContent> ParseUpdateFile(const QByteArray &bytes) {
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) // a byte-order mark from a Windows editor
    text.remove(0, 1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // A break at the very end closes the last line; it does not start another.
  if (lines.size() > 1 && lines.last().isEmpty())
    lines.removeLast();
  if (lines.size() < 2)
    return std::nullopt;
  static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
  const QString first = lines[0].trimmed();
  if (!decimal.match(first).hasMatch())
    return std::nullopt;
  bool ok = false;
  const int version = first.toInt(&ok, 10);
  if (!ok)
    return std::nullopt;
  return TUpdateFileContent{version, lines[1].trimmed()};
}

TUpdateInfo UpdateInfoFor(const TUpdateFileContent &file, int currentVersion) {
  TUpdateInfo info;
  if (file.version > currentVersion) {
    info.title = QStringLiteral("Existe uma nova versão do Tarvelo na internet");
    info.versionText = QString::number(file.version);
    info.downloadAvailable = true;
    info.downloadAddress = file.address;
  } else {
    info.title = QStringLiteral("Não existem atualizações para o Tarvelo");
  }
  return info;
}

bool UpdateDialogWanted(const TUpdateInfo &info, bool showDialog, bool manual) {
  return showDialog && (info.downloadAvailable || manual);
}

QStringList ProxyVariableNames() {
  return {QStringLiteral("http_proxy"),  QStringLiteral("HTTP_PROXY"),
          QStringLiteral("https_proxy"), QStringLiteral("HTTPS_PROXY"),
          QStringLiteral("ftp_proxy"),   QStringLiteral("FTP_PROXY"),
          QStringLiteral("all_proxy"),   QStringLiteral("ALL_PROXY")};
}

namespace {
constexpr unsigned RouteUp = 0x0001;
constexpr unsigned RouteReject = 0x0200;

// A line of /proc/net/route: Iface Destination Gateway Flags ...
bool HasIpv4Route(const QByteArray &table) {
  const QList<QByteArray> lines = table.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) { // the first line names the columns
    const QList<QByteArray> f = lines[i].simplified().split(' ');
    if (f.size() < 4 || f[0] == "lo")
      continue;
    bool ok = false;
    const unsigned flags = f[3].toUInt(&ok, 16);
    if (ok && (flags & RouteUp) && !(flags & RouteReject))
      return true;
  }
  return false;
}

// A line of /proc/net/ipv6_route: destination, prefix length, source, source prefix, next hop,
// metric, use count, reference count, flags, interface. Link-local and multicast routes exist on
// every interface that is merely up, so they say nothing about a network.
bool HasIpv6Route(const QByteArray &table) {
  for (const QByteArray &line : table.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 10 || f[9] == "lo" || f[0].size() != 32)
      continue;
    const QByteArray dest = f[0].toLower();
    if (dest.startsWith("fe8") || dest.startsWith("fe9") || dest.startsWith("fea") ||
        dest.startsWith("feb") || dest.startsWith("ff"))
      continue;
    bool ok = false;
    const unsigned flags = f[8].toUInt(&ok, 16);
    if (ok && (flags & RouteUp) && !(flags & RouteReject))
      return true;
  }
  return false;
}
} // namespace

int OnlineStateFrom(const QStringList &proxyValues, const QByteArray &ipv4Routes,
                    const QByteArray &ipv6Routes) {
  for (const QString &value : proxyValues) {
    if (!value.trimmed().isEmpty())
      return 1;
  }
  if (HasIpv4Route(ipv4Routes) || HasIpv6Route(ipv6Routes))
    return 2;
  return 0;
}
