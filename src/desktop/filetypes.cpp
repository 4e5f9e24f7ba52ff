// File associations, per user: $XDG_DATA_HOME/mime/packages/tarvelo-*.xml, icons in
// $XDG_DATA_HOME/icons/hicolor, $XDG_DATA_HOME/applications/tarvelo-arquivos.desktop and the
// [Default Applications] lines of $XDG_CONFIG_HOME/mimeapps.list. The desktop's tools are run
// with argument lists, never through a shell.
#include "desktop/filetypes.h"

#include "desktop/desktopentry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const TFileKind kKinds[] = {
    {1, ".tpr", "application/x-tarvelo-project", "Projeto do Tarvelo", "Tarvelo project",
     "mime-program", "tarvelo-projeto.xml"},
    {2, ".tun", "application/x-tarvelo-unit", "Unit do Tarvelo", "Tarvelo unit", "mime-unit",
     "tarvelo-unit.xml"},
    {3, ".pas", "text/x-pascal", "Unit de Pascal", "Pascal source code", "mime-pascal",
     "tarvelo-pascal.xml"},
};

QString DataHome() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The system's data folders, without the user's own.
QStringList SystemDataDirs() {
  QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  dirs.removeAll(DataHome());
  return dirs;
}

QByteArray ReadAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The types a desktop entry's MimeType= line names.
QStringList DesktopEntryTypes(const QByteArray &entry) {
  for (const QByteArray &line : entry.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.startsWith("MimeType="))
      return QString::fromUtf8(trimmed.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return {};
}

// The icon of a kind, by a name of our own: the text/x-pascal icon of the user's theme stays
// what it was for every other program.
QString IconName(const TFileKind &k) {
  return QStringLiteral("tarvelo-") +
         QString::fromLatin1(k.mimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString PictureResource(const TFileKind &k) {
  return QStringLiteral(":/tii/") + QLatin1String(k.picture) + QStringLiteral(".png");
}

QString Escaped(const QString &text) {
  return text.toHtmlEscaped();
}

QByteArray MimePackage(const TFileKind &k, const QString &icon) {
  const QString extension = QString::fromLatin1(k.extension);
  QString xml;
  xml += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  xml += QStringLiteral(
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
  xml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(QLatin1String(k.mimeType));
  // The comment in every language, and the parent: a user package that names an existing type
  // replaces its whole description for some readers, not just the lines it adds.
  xml += QStringLiteral("    <comment>%1</comment>\n").arg(Escaped(QLatin1String(k.english)));
  for (const char *lang : {"pt", "pt_BR"})
    xml += QStringLiteral("    <comment xml:lang=\"%1\">%2</comment>\n")
               .arg(QLatin1String(lang), Escaped(QString::fromUtf8(k.description)));
  xml += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
  xml += QStringLiteral("    <icon name=\"%1\"/>\n").arg(Escaped(icon));
  xml += QStringLiteral("    <glob pattern=\"*%1\"/>\n").arg(extension);
  xml += QStringLiteral("  </mime-type>\n</mime-info>\n");
  return xml.toUtf8();
}

QString WriteBytes(const QString &path, const QByteArray &bytes) {
  return WriteDesktopFile(path, bytes, false);
}

// Runs one of the desktop's tools and waits for it; empty on success.
QString RunTool(const QString &name, const QStringList &arguments) {
  const QString program = QStandardPaths::findExecutable(name);
  if (program.isEmpty())
    return QStringLiteral("O programa %1, que atualiza os tipos de arquivo da área de trabalho, "
                          "não foi encontrado.")
        .arg(name);
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(1000);
    return QStringLiteral("O programa %1 não terminou.").arg(name);
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return QStringLiteral("O programa %1 falhou: %2")
        .arg(name, QString::fromLocal8Bit(process.readAll()).trimmed());
  return QString();
}

QString UpdateDatabases() {
  const QString mimeDir = DataHome() + QStringLiteral("/mime");
  if (QString error = RunTool(QStringLiteral("update-mime-database"), {mimeDir}); !error.isEmpty())
    return error;
  // Only some desktops keep a cache of which entry opens what; where the tool exists, the cache
  // must not keep naming an entry we removed.
  if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
    RunTool(QStringLiteral("update-desktop-database"),
            {DataHome() + QStringLiteral("/applications")});
  return QString();
}

// Our desktop entry lists the types registered now; without any it goes.
QString RewriteDesktopEntry() {
  QStringList types;
  for (const TFileKind &k : kKinds)
    if (IsFileTypeRegistered(k.kind))
      types << QString::fromLatin1(k.mimeType);
  const QString path = FileTypesDesktopEntryPath();
  if (types.isEmpty()) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
      return QStringLiteral("Não foi possível apagar o arquivo %1.").arg(path);
    return QString();
  }
  // Hidden from the menus: it is there to open files; the launchers are made separately.
  return WriteDesktopFile(
      path,
      DesktopLauncher(
          QCoreApplication::applicationFilePath(), QStringLiteral("%f"),
          {QStringLiteral("NoDisplay=true"),
           QStringLiteral("MimeType=") + types.join(QLatin1Char(';')) + QLatin1Char(';')}),
      false);
}

QString EditDefaults(const TFileKind &k, bool set) {
  const QString path = MimeAppsListPath();
  QString text;
  QFile in(path);
  if (in.open(QIODevice::ReadOnly))
    text = QString::fromUtf8(in.readAll());
  else if (!set)
    return QString();
  const QString edited =
      EditMimeAppsList(text, QString::fromLatin1(k.mimeType), FileTypesDesktopEntryName(), set);
  if (edited == text)
    return QString();
  return WriteBytes(path, edited.toUtf8());
}

} // namespace

const TFileKind *FileKind(int kind) {
  for (const TFileKind &k : kKinds)
    if (k.kind == kind)
      return &k;
  return nullptr;
}

QString MimePackagePath(int kind) {
  const TFileKind *k = FileKind(kind);
  return k ? DataHome() + QStringLiteral("/mime/packages/") + QLatin1String(k->package) : QString();
}

QString MimeIconPath(int kind) {
  const TFileKind *k = FileKind(kind);
  return k ? DataHome() + QStringLiteral("/icons/hicolor/48x48/mimetypes/") + IconName(*k) +
                 QStringLiteral(".png")
           : QString();
}

QString FileTypesDesktopEntryName() {
  return QStringLiteral("tarvelo-arquivos.desktop");
}

QString FileTypesDesktopEntryPath() {
  return DataHome() + QStringLiteral("/applications/") + FileTypesDesktopEntryName();
}

QString MimeAppsListPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/mimeapps.list");
}

bool IsFileTypeRegistered(int kind) {
  return FileKind(kind) && QFileInfo(MimePackagePath(kind)).isFile();
}

bool IsFileTypeRegisteredSystemWide(int kind) {
  const TFileKind *k = FileKind(kind);
  if (!k)
    return false;
  // Plain .pas files keep the system's own type and default application: the package only
  // offers the program for them, so making it their default stays each user's choice.
  if (kind == 3)
    return false;
  const QString type = QString::fromLatin1(k->mimeType);
  bool opened = false;
  bool known = false;
  for (const QString &dir : SystemDataDirs()) {
    opened =
        opened || DesktopEntryTypes(ReadAll(dir + QStringLiteral("/applications/tarvelo.desktop")))
                      .contains(type);
    known = known || ReadAll(dir + QStringLiteral("/mime/packages/tarvelo.xml"))
                         .contains(QStringLiteral("type=\"%1\"").arg(type).toUtf8());
  }
  return opened && known;
}

QString RegisterFileType(bool registerIt, int kind) {
  const TFileKind *k = FileKind(kind);
  if (!k)
    return QString();
  QString error;
  if (registerIt) {
    // The icon comes from the icon library; without it the type shows the program's own icon.
    QString icon = QStringLiteral("tarvelo");
    QFile picture(PictureResource(*k));
    if (picture.open(QIODevice::ReadOnly)) {
      error = WriteBytes(MimeIconPath(kind), picture.readAll());
      if (!error.isEmpty())
        return error;
      icon = IconName(*k);
    }
    error = WriteBytes(MimePackagePath(kind), MimePackage(*k, icon));
    if (error.isEmpty())
      error = RewriteDesktopEntry();
    if (error.isEmpty())
      error = EditDefaults(*k, true);
    if (error.isEmpty())
      error = UpdateDatabases();
    return error;
  }
  const bool wasThere = IsFileTypeRegistered(kind);
  for (const QString &path : {MimePackagePath(kind), MimeIconPath(kind)}) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
      return QStringLiteral("Não foi possível apagar o arquivo %1.").arg(path);
  }
  error = RewriteDesktopEntry();
  if (error.isEmpty())
    error = EditDefaults(*k, false);
  if (error.isEmpty() && wasThere)
    error = UpdateDatabases();
  return error;
}

QString EditMimeAppsList(const QString &text, const QString &mimeType, const QString &entry,
                         bool set) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  const QString section = QStringLiteral("[Default Applications]");
  const QString key = mimeType + QLatin1Char('=');
  int start = -1;
  int end = lines.size(); // one past the section's last line
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      if (start >= 0) {
        end = i;
        break;
      }
      if (line == section)
        start = i;
    }
  }
  if (start < 0) {
    if (!set)
      return text;
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
      lines << QString();
    lines << section << key + entry + QLatin1Char(';');
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  }
  int found = -1;
  for (int i = start + 1; i < end; ++i) {
    if (lines[i].trimmed().startsWith(key)) {
      found = i;
      break;
    }
  }
  QStringList apps;
  if (found >= 0) {
    const QString value = lines[found].trimmed().mid(key.size());
    for (const QString &app : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (app.trimmed() != entry)
        apps << app.trimmed();
  } else if (!set) {
    return text;
  }
  if (set)
    apps.prepend(entry);
  const QString newLine = key + apps.join(QLatin1Char(';')) + QLatin1Char(';');
  if (found >= 0) {
    if (apps.isEmpty())
      lines.removeAt(found);
    else
      lines[found] = newLine;
  } else {
    // After the section's last non-empty line, so a blank line before the next section stays.
    int at = end;
    while (at - 1 > start && lines[at - 1].trimmed().isEmpty())
      --at;
    lines.insert(at, newLine);
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
