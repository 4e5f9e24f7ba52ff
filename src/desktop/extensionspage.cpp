// The "Extensões etc." page: the file-type buttons name what a click will do, the launcher
// buttons make launchers of the running program, and the two labels link to the web.
#include "desktop/extensionspage.h"

#include "common/prompts.h"
#include "desktop/filetypes.h"
#include "desktop/shortcuts.h"
#include "desktop/weblink.h"
#include "platform/deployment.h"
#include "platform/installation.h"
#include "settings/settingsdialogpages.h"
#include "settings/settingscontext.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Each entry pairs a button's object name with its caption tail. Index i stands for file kind i +
// 1 in RegisterFileType and IsFileTypeRegistered, so the order of the entries matters.
struct TTypeButton {
  const char *name;
  const char *what; // the words between "Registrar extensões " and the end of the caption
};
const TTypeButton kTypeButtons[] = {
    {"bt_registrarprojeto", "de Projetos do Tarvelo (*.tpr)"},
    {"bt_registrarunit", "de Units do Tarvelo (*.tun)"},
    {"bt_pascal", "do Pascal tradicional (*.pas)"},
};

// A null page gives null. Otherwise the button is searched for by object name among all of the
// page's descendants.
QPushButton *Button(QWidget *page, const char *name) {
  return page ? page->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

TDeployment PageDeployment() {
  return ReadDeployment(SettingsInstallation().programDir);
}

// The button's current caption decides the direction, so the caption VerificaRegistro wrote is
// what the click acts on. The nearest tab widget above the page is disabled while registering, so
// that no other control can be used in the meantime.
void TypeButtonClicked(QWidget *page, int index) {
  QPushButton *button = Button(page, kTypeButtons[index].name);
  // For example, bt_pascal is at index 2, so it registers kind 3.
  const int kind = index + 1;
  QWidget *pages = nullptr;
  for (QWidget *w = page; w && !pages; w = w->parentWidget())
    if (qobject_cast<QTabWidget *>(w))
      pages = w;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (pages)
    pages->setEnabled(false);
  const bool unregister = button->text().contains(QLatin1String("Desregistrar"));
  const QString error = RegisterFileType(!unregister, kind);
  QApplication::restoreOverrideCursor();
  if (error.isEmpty())
    Prompts::instance().message(
        QStringLiteral("Extensões %1 %2 com sucesso.")
            .arg(QLatin1String(FileKind(kind)->extension),
                 unregister ? QStringLiteral("desregistradas") : QStringLiteral("registradas")));
  else
    Prompts::instance().message(error);
  // All three captions are read again from the system, not only the one that was clicked, and this
  // happens before the tabs are enabled again.
  for (int i = 0; i < 3; ++i)
    VerificaRegistro(page, i);
  if (pages)
    pages->setEnabled(true);
}

// Buttons that are missing from the page are skipped. Each button found is enabled and connected
// once, here, while Load only refreshes what they show.
void Fill(QWidget *page) {
  for (int i = 0; i < 3; ++i) {
    if (QPushButton *button = Button(page, kTypeButtons[i].name)) {
      button->setEnabled(true);
      QObject::connect(button, &QPushButton::clicked, page,
                       [page, i] { TypeButtonClicked(page, i); });
    }
  }
  const std::pair<const char *, TShortcutPlace> shortcuts[] = {
      {"Button2", TShortcutPlace::Desktop},
      {"Button3", TShortcutPlace::StartMenu},
      {"Button4", TShortcutPlace::QuickLaunch}};
  for (const auto &[name, where] : shortcuts) {
    if (QPushButton *button = Button(page, name)) {
      button->setEnabled(true);
      QObject::connect(button, &QPushButton::clicked, page,
                       [where] { CreateShortcut(QCoreApplication::applicationFilePath(), where); });
    }
  }
  // Button4 stays enabled and connected. Its tooltip only warns that, on this system, clicking it
  // creates no shortcut.
  if (QPushButton *quick = Button(page, "Button4"))
    quick->setToolTip(QStringLiteral("Este sistema não tem barra de inicialização rápida: "
                                     "nenhum atalho é criado."));
  // The address is given as a function, and PageDeployment reads the deployment file again on each
  // call. So a link uses the address as it is when asked, not as it was when the page was filled.
  MakeWebLink(page->findChild<QLabel *>(QStringLiteral("lb_tarvelo")),
              [] { return PageDeployment().productWebAddress; });
  MakeWebLink(page->findChild<QLabel *>(QStringLiteral("lb_morvek")),
              [] { return PageDeployment().makerWebAddress; });
}

void Load(QWidget *page) {
  // This runs each time the page is loaded, so the captions follow registrations made elsewhere
  // since the last load.
  for (int i = 0; i < 3; ++i)
    VerificaRegistro(page, i);
  for (const char *name : {"lb_tarvelo", "lb_morvek"})
    RefreshWebLink(page->findChild<QLabel *>(QLatin1String(name)));
}
} // namespace

void VerificaRegistro(QWidget *page, int index) {
  // An index outside 0..2 or a missing button is ignored silently.
  if (index < 0 || index > 2)
    return;
  QPushButton *button = Button(page, kTypeButtons[index].name);
  if (!button)
    return;
  // Registered for every user by the installed package and not by this user: there is nothing
  // this user can register or take back.
  const bool own = IsFileTypeRegistered(index + 1);
  // The user's own registration takes precedence. Both cases show "Desregistrar", but when only
  // the system-wide registration exists the button is disabled.
  const bool systemOnly = !own && IsFileTypeRegisteredSystemWide(index + 1);
  button->setText(((own || systemOnly) ? QStringLiteral("Desregistrar extensões ")
                                       : QStringLiteral("Registrar extensões ")) +
                  QString::fromUtf8(kTypeButtons[index].what));
  button->setEnabled(!systemOnly);
  button->setToolTip(systemOnly ? QStringLiteral("Registradas para todos os usuários pelo pacote "
                                                 "do Tarvelo; só o administrador pode desfazer, "
                                                 "removendo o pacote.")
                                : QString());
}

// Fill connects the buttons and Load refreshes what they show. Both are handed to the settings
// dialog under the extensions page id.
void RegisterExtensionsPage() {
  TSettingsDialogPage page;
  page.id = SettingsPageExtensions();
  page.fill = &Fill;
  page.load = &Load;
  RegisterSettingsDialogPage(page);
}
