// Fetching the update file from the maker's FTP server. Runs on a worker thread: nothing here
// touches a widget or a process-wide variable.
#pragma once

#include <QString>

#include <atomic>

struct TUpdateServer {
  QString host; // host name with an optional ":port"
  QString user;
  QString password;
};

// A server that accepts and never speaks, a line that trickles, a file without end: each is cut
// off by one of these.
struct TDownloadLimits {
  int connectSeconds = 10;     // to open the connection
  int totalSeconds = 30;       // for the whole transfer, login included
  qint64 maxBytes = 16 * 1024; // the update file has two short lines
};

enum class TDownloadResult {
  Ok,        // the file is now at the local path
  Failed,    // no connection, login refused, no such file, time-out
  TooBig,    // the server offers, or sends, more than maxBytes
  Cancelled, // `cancel` was raised
};

// Downloads "atualizacao.txt" from the FTP user's login directory to localPath (replaced only
// when the whole file arrived). `cancel`, when given, is polled about once a second and stops the
// transfer. The login never appears in any message.
// A failure puts what went wrong, in the user's words, into `reason` when given.
TDownloadResult DownloadUpdateFile(const TUpdateServer &server, const QString &localPath,
                                   const TDownloadLimits &limits,
                                   const std::atomic<bool> *cancel = nullptr,
                                   QString *reason = nullptr);

// Sets libcurl up for the process; call once on the interface thread before the first download,
// since libcurl's own set-up may not run on two threads at once.
void PrepareUpdateDownloads();
