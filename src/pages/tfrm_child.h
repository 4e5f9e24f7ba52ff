// The project window: one tab per page, its compile toolbar, the tab menu and the status panel.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QMdiSubWindow;
class QMenu;
class QTabWidget;
class QToolBar;
class TCompletionPopup;
class TPageEditor;

class Tfrm_Child : public QWidget {
  Q_OBJECT
public:
  explicit Tfrm_Child(QWidget *parent = nullptr);

  // Puts the window into the shell's workspace and shows it.
  void showInWorkspace();
  QMdiSubWindow *subWindow() const { return m_subWindow; }

  TPageEditor *firstEditor() const { return Editor; }
  // A fresh editor for a later page, wired to the same handlers as the first one.
  TPageEditor *newPageEditor();

  QTabWidget *tabs() const { return PC; }
  QMenu *tabMenu() const { return PM_Tab; }
  QToolBar *compileToolbar() const { return ToolBarCompilacao; }
  // The code-completion list, always attached to the current page's editor.
  TCompletionPopup *completion() const { return Complementation; }

  // Asks the page owner to make page `index` current.
  void AtivarPage(int index);
  void AtualizaStatus();

  // What the window asks before it closes with pages open: true when every page may go (the
  // page commands answer it, asking about modified pages). Without one the window just closes.
  static void setCloseGuard(std::function<bool()> agreeToCloseAll);

  // Tab changes made by the program itself are not user tab changes.
  class ProgrammaticChange {
  public:
    explicit ProgrammaticChange(Tfrm_Child *w) : m_w(w), m_old(w->m_programmatic) {
      w->m_programmatic = true;
    }
    ~ProgrammaticChange() {
      if (m_w)
        m_w->m_programmatic = m_old;
    }

  private:
    QPointer<Tfrm_Child> m_w;
    bool m_old;
  };

  // Status panel fields, for the screen and for tests.
  QLabel *readOnlyPicture() const { return img_readonly; }
  QLabel *modifiedField() const { return pn_modificado; }
  QLabel *keyModeField() const { return pn_tecla; }
  QLabel *positionField() const { return pn_linha; }
  QLabel *pathField() const { return pn_endereco; }

signals:
  // The window's own events, for the page owner, which created the window and follows them.
  void pageChosen(int index);         // AtivarPage
  void tabChosen(int index);          // the user (a click, a key) made tab `index` current
  void firstShown();                  // the window showed for the first time
  void statusRefreshed();             // the status panel was brought up to date
  void closed();                      // the window closed and frm_Child no longer names it

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void connectEditor(TPageEditor *editor);
  void onTabChanged(int index);
  void onEditorChanged();
  void setFieldText(QLabel *field, const QString &text);

  QToolBar *ToolBarCompilacao = nullptr;
  QTabWidget *PC = nullptr;
  TPageEditor *Editor = nullptr;
  QMenu *PM_Tab = nullptr;
  TCompletionPopup *Complementation = nullptr;
  QLabel *img_readonly = nullptr;
  QLabel *pn_modificado = nullptr;
  QLabel *pn_tecla = nullptr;
  QLabel *pn_linha = nullptr;
  QLabel *pn_endereco = nullptr;
  QMdiSubWindow *m_subWindow = nullptr;
  bool m_programmatic = false;
  bool m_shownOnce = false;
};

// The project window while it exists; null otherwise.
extern QPointer<Tfrm_Child> frm_Child;
