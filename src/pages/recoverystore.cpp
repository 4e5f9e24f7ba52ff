// The recovery store: record format, atomic writes, and finding the texts of instances that
// ended without saving them.
#include "pages/recoverystore.h"
#include "platform/safewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

#include <algorithm>
#include <cerrno>

namespace {
const QByteArray Magic = QByteArrayLiteral("tarvelo-recuperacao 1");
const QString LockName = QStringLiteral("instancia.lock");
const QString RecordSuffix = QStringLiteral(".rec");

struct Name {
  const char *text;
  int value;
};
constexpr Name Encodings[] = {{"utf-8", int(TextEncoding::Utf8)},
                              {"windows-1252", int(TextEncoding::Windows1252)},
                              {"utf-16le", int(TextEncoding::Utf16LE)},
                              {"utf-16be", int(TextEncoding::Utf16BE)}};
constexpr Name LineEnds[] = {{"crlf", int(RecoveryLineEnd::CrLf)},
                             {"lf", int(RecoveryLineEnd::Lf)},
                             {"cr", int(RecoveryLineEnd::Cr)}};

template <std::size_t N> QByteArray NameOf(const Name (&names)[N], int value) {
  for (const Name &n : names) {
    if (n.value == value)
      return n.text;
  }
  return {};
}

template <std::size_t N> std::optional<int> ValueOf(const Name (&names)[N], const QByteArray &t) {
  for (const Name &n : names) {
    if (t == n.text)
      return n.value;
  }
  return std::nullopt;
}

// A stale lock is one whose process is gone; a lock never goes stale by age alone, since a
// running instance may keep its folder for days.
std::unique_ptr<QLockFile> TryLock(const QString &folder) {
  auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + LockName);
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0))
    return nullptr;
  return lock;
}

bool HoldsRecords(const QString &folder) {
  return !QDir(folder).entryList({QLatin1Char('*') + RecordSuffix}, QDir::Files).isEmpty();
}
} // namespace

QByteArray EncodeRecoveryRecord(const TRecoveryRecord &record) {
  QByteArray out = Magic + '\n';
  const auto line = [&out](const char *key, const QByteArray &value) {
    out += key;
    out += ": ";
    out += value;
    out += '\n';
  };
  // Percent-encoded, so a path with a line break or a colon cannot break the header.
  line("caminho", record.filePath.toUtf8().toPercentEncoding());
  line("nome", record.name.toUtf8().toPercentEncoding());
  line("tipo", QByteArray::number(record.kind));
  line("codificacao", NameOf(Encodings, int(record.encoding)));
  line("bom", record.byteOrderMark ? "1" : "0");
  line("fim-de-linha", NameOf(LineEnds, int(record.lineEnd)));
  if (!record.diskState.isEmpty())
    line("estado-no-disco", record.diskState.toUtf8().toPercentEncoding());
  line("tamanho", QByteArray::number(record.text.size()));
  out += '\n';
  out += record.text;
  return out;
}

std::optional<TRecoveryRecord> DecodeRecoveryRecord(const QByteArray &bytes) {
  qsizetype pos = 0;
  const auto nextLine = [&]() -> std::optional<QByteArray> {
    const qsizetype end = bytes.indexOf('\n', pos);
    if (end < 0)
      return std::nullopt;
    QByteArray l = bytes.mid(pos, end - pos);
    pos = end + 1;
    return l;
  };
  if (nextLine() != Magic)
    return std::nullopt;
  QHash<QByteArray, QByteArray> fields;
  for (;;) {
    const std::optional<QByteArray> l = nextLine();
    if (!l)
      return std::nullopt;
    if (l->isEmpty())
      break;
    const qsizetype colon = l->indexOf(": ");
    if (colon <= 0)
      return std::nullopt;
    fields.insert(l->left(colon), l->mid(colon + 2));
  }
  for (const char *key :
       {"caminho", "nome", "tipo", "codificacao", "bom", "fim-de-linha", "tamanho"}) {
    if (!fields.contains(key))
      return std::nullopt;
  }
  TRecoveryRecord record;
  bool ok = false;
  record.kind = fields.value("tipo").toShort(&ok);
  if (!ok)
    return std::nullopt;
  const qsizetype size = fields.value("tamanho").toLongLong(&ok);
  // Exactly the stated length follows: a shorter or longer tail is not a record we wrote.
  if (!ok || size < 0 || size != bytes.size() - pos)
    return std::nullopt;
  const std::optional<int> encoding = ValueOf(Encodings, fields.value("codificacao"));
  const std::optional<int> lineEnd = ValueOf(LineEnds, fields.value("fim-de-linha"));
  const QByteArray bom = fields.value("bom");
  if (!encoding || !lineEnd || (bom != "0" && bom != "1"))
    return std::nullopt;
  record.filePath = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value("caminho")));
  record.name = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value("nome")));
  record.encoding = TextEncoding(*encoding);
  record.byteOrderMark = bom == "1";
  record.lineEnd = RecoveryLineEnd(*lineEnd);
  // Records of earlier versions do not have it.
  record.diskState =
      QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value("estado-no-disco")));
  record.text = bytes.mid(pos);
  return record;
}

TRecoveryStore::TRecoveryStore(const QString &root) : m_root(QDir::cleanPath(root)) {}

TRecoveryStore::~TRecoveryStore() {
  releaseOrphans();
  if (m_lock) {
    m_lock->unlock();
    m_lock.reset();
    QDir(m_folder).removeRecursively();
  }
}

bool TRecoveryStore::open() {
  if (isOpen())
    return true;
  // The process id alone could be a dead instance's again (after a reboot); the start time
  // makes the folder this run's own.
  const QString folder = m_root + QLatin1Char('/') +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
  errno = 0;
  if (!QDir().mkpath(folder)) {
    const int failure = errno;
    m_openError = QStringLiteral("não foi possível criar a pasta %1").arg(folder);
    // A file where a folder of the path should be leaves no errno behind.
    if (failure != 0 && failure != EEXIST)
      m_openError += QStringLiteral(" (%1)").arg(SystemErrorReason(failure));
    return false;
  }
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  m_lock = TryLock(folder);
  if (!m_lock) {
    m_openError = QStringLiteral("não foi possível gravar na pasta %1").arg(folder);
    return false;
  }
  m_folder = folder;
  return true;
}

QString TRecoveryStore::fileFor(const QString &id) const {
  return m_folder + QLatin1Char('/') + id + RecordSuffix;
}

bool TRecoveryStore::write(const QString &id, const TRecoveryRecord &record) const {
  if (!isOpen())
    return false;
  // Only the user may read what they typed.
  return WriteFileAtomically(fileFor(id), EncodeRecoveryRecord(record), nullptr,
                             TWriteOptions{0600});
}

bool TRecoveryStore::remove(const QString &id) const {
  if (!isOpen())
    return false;
  const QString file = fileFor(id);
  return !QFileInfo::exists(file) || QFile::remove(file);
}

QList<TRecoveredText> TRecoveryStore::takeOrphans() {
  QList<TRecoveredText> found;
  const QFileInfoList folders =
      QDir(m_root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo &info : folders) {
    const QString folder = info.absoluteFilePath();
    if (folder == m_folder ||
        std::any_of(m_orphans.begin(), m_orphans.end(),
                    [&folder](const auto &taken) { return taken.first == folder; }))
      continue;
    std::unique_ptr<QLockFile> lock = TryLock(folder);
    if (!lock)
      continue; // its instance still runs
    const QFileInfoList records = QDir(folder).entryInfoList({QLatin1Char('*') + RecordSuffix},
                                                             QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &record : records) {
      QFile file(record.absoluteFilePath());
      if (!file.open(QIODevice::ReadOnly))
        continue;
      std::optional<TRecoveryRecord> read = DecodeRecoveryRecord(file.readAll());
      if (read)
        found.append({record.absoluteFilePath(), record.lastModified(), std::move(*read)});
    }
    m_orphans.emplace_back(folder, std::move(lock));
  }
  std::stable_sort(
      found.begin(), found.end(),
      [](const TRecoveredText &a, const TRecoveredText &b) { return a.written < b.written; });
  return found;
}

void TRecoveryStore::releaseOrphans() {
  for (auto &[folder, lock] : m_orphans) {
    lock->unlock();
    lock.reset();
    // Half-written temporary files of a killed write go with the folder; a record that could
    // not be read stays for the user to find.
    if (!HoldsRecords(folder))
      QDir(folder).removeRecursively();
  }
  m_orphans.clear();
}
