// The settings dialog "Configurações": every control of the settings table on its page, the
// colour scheme with its example editor, and the buttons that store, apply and restore.
#pragma once

#include "settings/settings.h"
#include "settings/settingstable.h"

#include <QDialog>
#include <QHash>
#include <QVariant>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QsciScintilla;
class TColourGrid;
class TColourPanel;

class Tfrm_config : public QDialog {
  Q_OBJECT

public:
  explicit Tfrm_config(QWidget *parent = nullptr);

  // Selects the pages given (-1 keeps a page control's selection), reads the settings file
  // again, loads every control and shows the dialog modally. When it closes, whatever closed
  // it, the settings that differ from before take effect.
  void ShowAt(int pc, int pc2 = -1, int pc3 = -1, int pc4 = -1);

  void CarregarConfigs();      // settings to controls
  void SalvarConfigs();        // controls to settings
  void CarregarCor();          // current colour item to the grid and style boxes
  void SalvarCor();            // grid and style boxes to the current colour item
  void ImplantarCor(int mode); // colour items to the example editor: 1 the current, else all
  void EditorClick();          // selects the colour item under the example editor's caret

  QsciScintilla *exampleEditor() const { return m_editor; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Building the pages.
  QWidget *buildEditorPage();
  QWidget *buildColoursPage();
  QWidget *buildCompilerPage();
  QWidget *buildTypesPage();
  QWidget *buildDirectoriesPage();
  QWidget *buildPreferencesPage();
  QWidget *buildExtensionsPage();
  QCheckBox *check(const char *name, const QString &caption);
  QLineEdit *number(const char *name, const char *upDownName, QWidget **upDown);
  QWidget *radioGroup(const char *name, const QString &title, const QStringList &items,
                      int columns = 1);
  void wireReactions();

  // One row of the settings table and its controls.
  QWidget *control(const QString &name) const;
  QWidget *pageWidget(const QString &id) const; // a page other features fill
  std::optional<QVariant> controlValue(const TSettingEntry &entry) const;
  void setControlValue(const TSettingEntry &entry, const QVariant &value);
  // What each control showed right after loading; a control that still shows it keeps the
  // setting as it is, so a value the control cannot show (a font size not in its list, a
  // colour none of the 16) is never lost.
  void rememberLoaded();

  // Buttons and reactions.
  bool acceptOutputDir();
  void writeSettings();
  void applyChanged();
  void restoreDefaults();
  void onOk();
  void onApply();
  void pickFolderInto(QLineEdit *box);
  void addFolderTo(const char *listName);
  void pickColour(TColourPanel *panel);
  void updateDefFile();
  void updateSample();
  void applyExample();
  void paintErrorLine();
  QStringList listEntries(const QString &name) const;
  void setListEntries(const QString &name, const QStringList &entries);

  QTabWidget *m_pc = nullptr;
  QTabWidget *m_pc2 = nullptr;
  QTabWidget *m_pc3 = nullptr;
  QTabWidget *m_pc4 = nullptr;
  QHash<QString, QButtonGroup *> m_groups; // radio groups by their object names
  QListWidget *m_items = nullptr;          // lb_itens
  TColourGrid *m_grid = nullptr;           // CG
  QList<QCheckBox *> m_styles;             // italic, bold, underline, strike-out
  QsciScintilla *m_editor = nullptr;
  QLabel *m_sample = nullptr; // pn_exemplo
  bool m_loadingColour = false;
  bool m_loadingConfigs = false;
  // What the example editor shows: the settings in memory, changed by the live reactions.
  TEditorSettings m_example;
  // The settings as they were when the dialog opened or last applied them.
  TSettings m_applied;
  QHash<QString, QVariant> m_loaded; // by key or list control name
};

// The dialog of this main window, built on its first use.
Tfrm_config *SettingsDialog();
// Opens the dialog at the pages given (see Tfrm_config::ShowAt).
void OpenSettingsDialog(int pc, int pc2 = -1, int pc3 = -1, int pc4 = -1);
