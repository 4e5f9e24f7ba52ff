// The recent-file list: recentes.txt (one path a line, oldest first) and the "Recentes" submenu
// and the "Abrir" drop-down that show it.
#include "pages/recentfiles.h"

#include "common/commands.h"
#include "common/look.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "pages/pagefilerules.h"
#include "pages/pages.h"
#include "pages/recentlist.h"
#include "platform/safewrite.h"
#include "platform/textfile.h"
#include "settings/settings.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {
QList<QMenu *> RecentMenus() {
  QList<QMenu *> menus;
  for (const char *where : {Where::RecentesButton, Where::Recentes}) {
    if (QMenu *menu = Commands().menu(QLatin1String(where)))
      menus << menu;
  }
  return menus;
}

// The entries go later, not now: the one that was clicked may still be delivering its click.
void EmptyMenu(QMenu *menu) {
  const QList<QAction *> actions = menu->actions();
  for (QAction *action : actions) {
    menu->removeAction(action);
    if (action->parent() == menu)
      action->deleteLater();
  }
}

void AddEmptyEntry(QMenu *menu) {
  QAction *empty = menu->addAction(QStringLiteral("Recentes vazio"));
  empty->setObjectName(QStringLiteral("recentesVazio"));
  empty->setEnabled(false);
}

QStringList ReadList(bool *exists) {
  const QString path = RecentFilesPath();
  *exists = QFileInfo(path).isFile();
  if (!*exists)
    return {};
  const std::optional<TTextFile> read = ReadTextFile(path, nullptr);
  return read ? SplitLines(read->text) : QStringList();
}
} // namespace

namespace {
std::function<void(const QString &)> g_open;
} // namespace

QString RecentFilesPath() {
  return PagesDataDir() + QStringLiteral("recentes.txt");
}

void GravaRecentes(const QString &path) {
  bool exists = false;
  const QStringList entries = ReadList(&exists);
  const TRecentChange change = AddRecentPath(entries, path, Preferences.maxRecentFiles, exists);
  if (change.write) {
    const QByteArray bytes = EncodeText(
        change.entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), TextEncoding::Utf8);
    QString reason;
    if (!WriteFileAtomically(RecentFilesPath(), bytes, &reason))
      Prompts::instance().message(
          QStringLiteral("Não foi possível gravar a lista de arquivos recentes %1: %2.")
              .arg(RecentFilesPath(), reason));
  }
  LeRecentes();
}

void LeRecentes() {
  const QList<QMenu *> menus = RecentMenus();
  bool exists = false;
  const QStringList entries = ReadList(&exists);
  // A missing or empty file leaves the menus as they are.
  if (!entries.isEmpty()) {
    for (QMenu *menu : menus) {
      EmptyMenu(menu);
      QAction *clear = menu->addAction(Look::Picture(QStringLiteral("fechar")),
                                       QStringLiteral("Limpar recentes"));
      clear->setObjectName(QStringLiteral("limparRecentes"));
      QObject::connect(clear, &QAction::triggered, clear, [] { LimparRecentes(); });
      menu->addSeparator();
      for (const QString &path : entries) {
        // An '&' in a path is shown as itself, not as an access letter; the path is kept aside.
        QAction *entry = menu->addAction(CaptionText(path));
        entry->setData(path);
        QObject::connect(entry, &QAction::triggered, entry, [path] { ClickRecente(path); });
      }
    }
  }
  for (QMenu *menu : menus) {
    if (menu->isEmpty())
      AddEmptyEntry(menu);
  }
}

void LimparRecentes() {
  for (QMenu *menu : RecentMenus()) {
    EmptyMenu(menu);
    AddEmptyEntry(menu);
  }
  QFile::remove(RecentFilesPath());
}

void ClickRecente(const QString &path) {
  if (!QFileInfo::exists(path)) {
    Prompts::instance().message(QStringLiteral("Este arquivo não foi encontrado.\n") + path);
    return;
  }
  const BusyScreen busy;
  if (g_open)
    g_open(path);
}

void SetRecentFileOpener(std::function<void(const QString &)> open) {
  g_open = std::move(open);
}
