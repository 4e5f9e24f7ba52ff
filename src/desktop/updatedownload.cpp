// Fetching the update file over FTP with libcurl. The library is loaded when the first check
// starts, not with the program: libcurl brings TLS, Kerberos and LDAP libraries whose pages would
// otherwise be resident in every run, most of which never checks for updates.
#include "desktop/updatedownload.h"

#include <QByteArray>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <dlfcn.h>

#include <memory>

namespace {
struct TTransfer {
  QByteArray received;
  qint64 maxBytes = 0;
  bool tooBig = false;
  const std::atomic<bool> *cancel = nullptr;
};

size_t Receive(char *data, size_t size, size_t count, void *user) {
  auto *t = static_cast<TTransfer *>(user);
  const size_t bytes = size * count;
  // The size the server announces is checked before the transfer (CURLOPT_MAXFILESIZE); a
  // server that announces none, or lies, is stopped here.
  if (t->received.size() + qint64(bytes) > t->maxBytes) {
    t->tooBig = true;
    return 0;
  }
  t->received.append(data, qsizetype(bytes));
  return bytes;
}

int Progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto *t = static_cast<TTransfer *>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

// The few entry points of libcurl the download uses, looked up once.
struct TCurl {
  CURLcode (*globalInit)(long) = nullptr;
  CURL *(*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL *, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL *) = nullptr;
  void (*easyCleanup)(CURL *) = nullptr;
  bool ready = false;
};

template <typename F> void Resolve(void *library, const char *name, F &entry) {
  entry = reinterpret_cast<F>(dlsym(library, name));
}

// Loads libcurl and sets it up; called on the interface thread (PrepareUpdateDownloads) before
// any worker uses it. Without the library every download fails.
const TCurl &Curl() {
  static const TCurl curl = [] {
    TCurl c;
    void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
      return c;
    Resolve(library, "curl_global_init", c.globalInit);
    Resolve(library, "curl_easy_init", c.easyInit);
    Resolve(library, "curl_easy_setopt", c.easySetopt);
    Resolve(library, "curl_easy_perform", c.easyPerform);
    Resolve(library, "curl_easy_cleanup", c.easyCleanup);
    c.ready = c.globalInit && c.easyInit && c.easySetopt && c.easyPerform && c.easyCleanup &&
              c.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return c;
  }();
  return curl;
}

struct CurlDeleter {
  void operator()(CURL *c) const { Curl().easyCleanup(c); }
};
} // namespace

void PrepareUpdateDownloads() {
  Curl();
}

namespace {
// What a failed transfer means to the user. The login is never part of it.
QString TransferFailure(CURLcode code) {
  switch (code) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
    return QStringLiteral("o servidor de atualizações não foi encontrado");
  case CURLE_COULDNT_CONNECT:
    return QStringLiteral("o servidor de atualizações recusou a conexão");
  case CURLE_OPERATION_TIMEDOUT:
    return QStringLiteral("o servidor de atualizações não respondeu a tempo");
  case CURLE_LOGIN_DENIED:
    return QStringLiteral("o servidor de atualizações recusou o acesso");
  case CURLE_REMOTE_FILE_NOT_FOUND:
  case CURLE_FTP_COULDNT_RETR_FILE:
    return QStringLiteral("o arquivo de atualizações não está no servidor");
  default:
    return QStringLiteral("a transferência falhou (erro %1 da biblioteca de rede)").arg(int(code));
  }
}
} // namespace

TDownloadResult DownloadUpdateFile(const TUpdateServer &server, const QString &localPath,
                                   const TDownloadLimits &limits, const std::atomic<bool> *cancel,
                                   QString *reason) {
  const auto failed = [reason](const QString &why) {
    if (reason)
      *reason = why;
    return TDownloadResult::Failed;
  };
  const QString noServer = QStringLiteral("o endereço do servidor de atualizações não é válido");
  // The address is put together by QUrl, so a host value cannot add a path, a login or another
  // scheme of its own.
  QUrl url;
  url.setScheme(QStringLiteral("ftp"));
  const qsizetype colon = server.host.lastIndexOf(QLatin1Char(':'));
  if (colon > 0 && !server.host.contains(QLatin1Char(']'), Qt::CaseSensitive) &&
      server.host.count(QLatin1Char(':')) == 1) {
    bool ok = false;
    const int port = server.host.mid(colon + 1).toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
      return failed(noServer);
    url.setHost(server.host.left(colon), QUrl::StrictMode);
    url.setPort(port);
  } else {
    url.setHost(server.host, QUrl::StrictMode);
  }
  url.setPath(QStringLiteral("/atualizacao.txt"));
  if (server.host.isEmpty() || !url.isValid() || url.host().isEmpty())
    return failed(noServer);

  const TCurl &api = Curl();
  if (!api.ready)
    return failed(QStringLiteral("a biblioteca de rede (libcurl) não foi encontrada"));
  std::unique_ptr<CURL, CurlDeleter> curl(api.easyInit());
  if (!curl)
    return failed(QStringLiteral("a biblioteca de rede não pôde ser iniciada"));
  CURL *c = curl.get();
  TTransfer transfer;
  transfer.maxBytes = limits.maxBytes;
  transfer.cancel = cancel;
  const QByteArray address = url.toEncoded();
  const QByteArray user = server.user.toUtf8();
  QByteArray password = server.password.toUtf8();

  api.easySetopt(c, CURLOPT_URL, address.constData());
  api.easySetopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  api.easySetopt(c, CURLOPT_USERNAME, user.constData());
  api.easySetopt(c, CURLOPT_PASSWORD, password.constData());
  api.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
  api.easySetopt(c, CURLOPT_CONNECTTIMEOUT, long(limits.connectSeconds));
  api.easySetopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(limits.totalSeconds));
  api.easySetopt(c, CURLOPT_TIMEOUT, long(limits.totalSeconds));
  api.easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
  api.easySetopt(c, CURLOPT_WRITEFUNCTION, &Receive);
  api.easySetopt(c, CURLOPT_WRITEDATA, &transfer);
  api.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
  api.easySetopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
  api.easySetopt(c, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode code = api.easyPerform(c);
  password.fill('\0');
  curl.reset();

  if (cancel && cancel->load())
    return TDownloadResult::Cancelled;
  if (transfer.tooBig || code == CURLE_FILESIZE_EXCEEDED)
    return TDownloadResult::TooBig;
  if (code != CURLE_OK)
    return failed(TransferFailure(code));
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(transfer.received) != transfer.received.size() || !file.commit())
    return failed(
        QStringLiteral("o arquivo recebido não pôde ser gravado (%1)").arg(file.errorString()));
  return TDownloadResult::Ok;
}
