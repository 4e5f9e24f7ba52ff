// The rules of the update check that need no network: reading the update file, what the
// answer shows, and whether the machine counts as on line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The program's own version as a number: "1.05" is 105.
int CurrentVersionNumber();
// "1.05" -> 105; -1 when the text is not "<major>.<two digits>".
int VersionNumberFrom(const QString &versionText);

// The update file: line 1 the newest version as a decimal integer, line 2 the download address,
// further lines ignored. Lines end with CR, LF or CR LF.
struct TUpdateFileContent {
  int version = 0;
  QString address;
};
// nullopt when line 1 is not a decimal integer (blanks around it are allowed, "1.06", "0x6A",
// "106a" or a number too big are not) or when there is no line 2. The file comes from a server,
// so anything may arrive: binary bytes, one endless line, an empty file.
std::optional<TUpdateFileContent> ParseUpdateFile(const QByteArray &bytes);

// What the updates window shows after a check.
struct TUpdateInfo {
  QString title;
  QString versionText; // the newest version, or empty
  bool downloadAvailable = false;
  QString downloadAddress; // line 2 of the update file, or empty
};
TUpdateInfo UpdateInfoFor(const TUpdateFileContent &file, int currentVersion);
// A newer version is shown whenever showDialog asks for it; "no updates" only to a user who asked.
bool UpdateDialogWanted(const TUpdateInfo &info, bool showDialog, bool manual);

// 0 not on line, 1 a proxy is configured, 2 there is a network connection. proxyValues are the
// values of the proxy variables of the environment; ipv4Routes and ipv6Routes the texts of
// /proc/net/route and /proc/net/ipv6_route. A usable route on any interface but the loopback
// counts as a connection, a local network without a gateway included.
int OnlineStateFrom(const QStringList &proxyValues, const QByteArray &ipv4Routes,
                    const QByteArray &ipv6Routes);
// The names of the proxy variables that count (both cases, as programs read either).
QStringList ProxyVariableNames();
