// What other folders bring to the settings dialog without editing it: the contents of the pages
// they own ("Impressão", the buttons of "Extensões etc.") and the example editor of the "Cores"
// page, which needs the page editor's Pascal colouring.
#pragma once

#include "settings/settings.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class QsciScintilla;

// A top page of the dialog that another feature fills. Every function may be empty.
struct TSettingsDialogPage {
  QString id; // SettingsPagePrint or SettingsPageExtensions
  // Once, when the dialog is built: creates or wires the page's controls. `page` is the page
  // itself; the "Extensões etc." page already holds its buttons, inert, by their names.
  std::function<void(QWidget *page)> fill;
  // Each time the dialog is shown, after the settings were read again.
  std::function<void(QWidget *page)> load;
  // "OK" and "Aplicar", after the dialog's own controls were stored.
  std::function<void(QWidget *page)> save;
  // "Restaurar default", after the settings went back to their defaults.
  std::function<void(QWidget *page)> restore;
};

inline QString SettingsPagePrint() {
  return QStringLiteral("impressao");
}
inline QString SettingsPageExtensions() {
  return QStringLiteral("extensoes");
}

// Called from a feature's install; the dialog, built on first use, takes every page registered
// by then. Several registrations for one page run in their order.
void RegisterSettingsDialogPage(const TSettingsDialogPage &page);
const QList<TSettingsDialogPage> &SettingsDialogPages();

// The example editor of the "Cores" page: made by whoever owns the page editors, so it colours
// Pascal exactly as they do.
struct TSettingsExampleEditor {
  // A new editor with the program's Pascal colouring, owned by `parent`.
  std::function<QsciScintilla *(QWidget *parent)> create;
  // Font, background, colour scheme, selection, gutter and right edge of `settings`.
  std::function<void(QsciScintilla *editor, const TEditorSettings &settings)> apply;
};
void SetSettingsExampleEditor(const TSettingsExampleEditor &maker);
const TSettingsExampleEditor &SettingsExampleEditor();

// Forgets the pages and the example editor (each new main window installs them again).
void ResetSettingsDialogPages();
