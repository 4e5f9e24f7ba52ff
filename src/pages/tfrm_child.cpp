// The project window: tabs of page editors, the compile toolbar, the tab menu and the status
// panel that follows the current page.
#include "pages/tfrm_child.h"

#include "common/commands.h"
#include "common/look.h"
#include "common/shell.h"
#include "editor/tcompletionpopup.h"
#include "editor/tpageeditor.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

QPointer<Tfrm_Child> frm_Child;

namespace {
// A sunken field of the status panel; `width` is its designed width, which grows when a text
// would not fit.
QLabel *Field(QWidget *parent, const QString &name, int width) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  if (width > 0)
    label->setMinimumWidth(width);
  return label;
}

// Qt's tab bar measures every tab again, shaping its text anew, each time a tab is added or
// renamed, so with hundreds of pages open adding one page cost more than making its editor. A
// tab's size depends on its text and look only (page tabs have no icons or buttons): sizes are
// kept by text until the style or font changes.
class PageTabBar : public QTabBar {
public:
  using QTabBar::QTabBar;

protected:
  QSize tabSizeHint(int index) const override {
    return cached(m_sizes, index, [&] { return QTabBar::tabSizeHint(index); });
  }
  QSize minimumTabSizeHint(int index) const override {
    return cached(m_minimumSizes, index, [&] { return QTabBar::minimumTabSizeHint(index); });
  }
  void changeEvent(QEvent *event) override {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
      m_sizes = {};
      m_minimumSizes = {};
    }
    QTabBar::changeEvent(event);
  }

private:
  // Sizes by text, and the last answer for each place in the row: adding a tab lays out every
  // tab again, and a look-up by text for each of them cost more than the rest of the layout.
  struct Sizes {
    QHash<QString, QSize> byText;
    QList<std::pair<QString, QSize>> byIndex;
  };

  // Only tabs in the middle of the row and not current are kept: the first, the last and the
  // current one may be drawn differently, and there are at most three of them.
  template <typename Measure> QSize cached(Sizes &sizes, int index, Measure measure) const {
    if (index == 0 || index == count() - 1 || index == currentIndex())
      return measure();
    const QString text = tabText(index);
    if (index < sizes.byIndex.size() && sizes.byIndex[index].first == text)
      return sizes.byIndex[index].second;
    auto it = sizes.byText.constFind(text);
    if (it == sizes.byText.constEnd())
      it = sizes.byText.insert(text, measure());
    if (index >= sizes.byIndex.size())
      sizes.byIndex.resize(index + 1);
    sizes.byIndex[index] = {text, *it};
    return *it;
  }

  mutable Sizes m_sizes;
  mutable Sizes m_minimumSizes;
};

class PageTabs : public QTabWidget {
public:
  explicit PageTabs(QWidget *parent) : QTabWidget(parent) { setTabBar(new PageTabBar(this)); }
};
} // namespace

Tfrm_Child::Tfrm_Child(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frm_Child"));
  setAttribute(Qt::WA_DeleteOnClose);

  ToolBarCompilacao = new QToolBar(this);
  ToolBarCompilacao->setObjectName(QStringLiteral("ToolBarCompilacao"));
  ToolBarCompilacao->setIconSize(QSize(16, 16));
  ToolBarCompilacao->setMovable(false);
  Commands().populate(ToolBarCompilacao, QLatin1String(Where::ProjectToolbar));

  PC = new PageTabs(this);
  PC->setObjectName(QStringLiteral("PC"));
  PC->setDocumentMode(true);
  Editor = new TPageEditor;
  Editor->setObjectName(QStringLiteral("Editor"));
  Editor->applyDesignOptions();
  connectEditor(Editor);
  {
    ProgrammaticChange guard(this);
    PC->addTab(Editor, QStringLiteral("TabSheet1"));
  }
  connect(PC, &QTabWidget::currentChanged, this, &Tfrm_Child::onTabChanged);

  Complementation = new TCompletionPopup(this);
  Complementation->setItems(EditorSettings.completionList);

  PM_Tab = new QMenu(this);
  PM_Tab->setObjectName(QStringLiteral("PM_Tab"));
  Commands().populate(PM_Tab, QLatin1String(Where::TabMenu));
  PC->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  // Every entry acts on the current page, whichever tab was under the mouse.
  connect(PC->tabBar(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PM_Tab->popup(PC->tabBar()->mapToGlobal(pos)); });

  // Status panel: read-only picture, modified, key mode, position, path.
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("statusPanel"));
  panel->setFixedHeight(19);
  img_readonly = new QLabel(panel);
  img_readonly->setObjectName(QStringLiteral("img_readonly"));
  img_readonly->setFixedWidth(17);
  img_readonly->setPixmap(Look::PicturePixmap(QStringLiteral("somente-leitura")));
  img_readonly->setToolTip(QStringLiteral("Esta página está definida somete para leitura"));
  img_readonly->hide();
  pn_modificado = Field(panel, QStringLiteral("pn_modificado"), 65);
  pn_tecla = Field(panel, QStringLiteral("pn_tecla"), 70);
  pn_linha = Field(panel, QStringLiteral("pn_linha"), 65);
  pn_endereco = Field(panel, QStringLiteral("pn_endereco"), 0);
  pn_endereco->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFieldText(pn_tecla, QStringLiteral("Inserir"));
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(img_readonly);
  row->addWidget(pn_modificado);
  row->addWidget(pn_tecla);
  row->addWidget(pn_linha);
  row->addWidget(pn_endereco, 1);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBarCompilacao);
  layout->addWidget(PC, 1);
  layout->addWidget(panel);
}

void Tfrm_Child::showInWorkspace() {
  QMdiArea *area = Shell().workspace();
  if (!area)
    return;
  m_subWindow = area->addSubWindow(this);
  // The sub-window's system menu brings keys of its own (Ctrl+W, Ctrl+F4) that would close every
  // page without a question; pages close only through the commands.
  m_subWindow->setSystemMenu(nullptr);
  m_subWindow->setWindowIcon(Look::Picture(QStringLiteral("doc-program")));
  const QSize space = area->viewport()->size();
  m_subWindow->resize(qMax(480, space.width() * 9 / 10), qMax(320, space.height() * 9 / 10));
  if (EditorSettings.showMaximized)
    m_subWindow->showMaximized();
  else
    m_subWindow->show();
}

TPageEditor *Tfrm_Child::newPageEditor() {
  auto *editor = new TPageEditor;
  connectEditor(editor);
  return editor;
}

void Tfrm_Child::connectEditor(TPageEditor *editor) {
  // The commands' keys act as commands even while the editor has the focus (Ctrl+A opens a file,
  // Ctrl+T selects all); the editor's other meanings for them stay reachable by other keys.
  editor->yieldKeys(CommandShortcuts());
  connect(editor, &TPageEditor::changed, this, &Tfrm_Child::onEditorChanged);
  connect(editor, &TPageEditor::keyReleased, this, &Tfrm_Child::AtualizaStatus);
  connect(editor, &TPageEditor::mouseReleased, this, &Tfrm_Child::AtualizaStatus);
  connect(editor, &TPageEditor::insertModeChanged, this, &Tfrm_Child::AtualizaStatus);
}

namespace {
std::function<bool()> g_closeGuard;
} // namespace

void Tfrm_Child::setCloseGuard(std::function<bool()> agreeToCloseAll) {
  g_closeGuard = std::move(agreeToCloseAll);
}

void Tfrm_Child::AtivarPage(int index) {
  emit pageChosen(index);
}

void Tfrm_Child::setFieldText(QLabel *field, const QString &text) {
  if (field->text() == text)
    return;
  field->setText(text);
  // A field is never narrower than its text.
  const int needed = field->fontMetrics().horizontalAdvance(text) + 2 * field->frameWidth() + 6;
  if (field != pn_endereco && needed > field->minimumWidth())
    field->setMinimumWidth(needed);
}

void Tfrm_Child::AtualizaStatus() {
  if (CurrentPage < 1 || CurrentPage > MaxPages)
    return;
  PageSlot &page = PageTable[CurrentPage];
  if (page.name == QLatin1String("%"))
    return;

  // A tab's new text lays every tab out again: with many pages open, too dear for every key.
  const QString caption = CaptionText(page.name);
  if (PC->tabText(PC->currentIndex()) != caption)
    PC->setTabText(PC->currentIndex(), caption);
  setWindowTitle(page.name);
  if (m_subWindow)
    m_subWindow->setWindowTitle(windowTitle());

  TPageEditor *editor = page.editor;
  if (editor && Complementation->editor() != editor)
    Complementation->attach(editor);
  const bool readOnly = editor && editor->isReadOnly();
  img_readonly->setVisible(readOnly);
  Commands().setChecked(QLatin1String(Cmd::SomenteLeitura), readOnly);

  if (page.filePath == QLatin1String("-"))
    pn_endereco->setText(QStringLiteral("Este arquivo ainda não está salvo..."));
  else if (page.filePath == QLatin1String("%"))
    pn_endereco->clear();
  else if (const QString note = AutoSaveNote(page.editor); !note.isEmpty())
    // The note first: a long path must not push it out of sight.
    pn_endereco->setText(
        QStringLiteral("Não salvo automaticamente (%1): %2").arg(note, page.filePath));
  else
    pn_endereco->setText(page.filePath);

  if (editor)
    setFieldText(pn_linha,
                 QStringLiteral("%1: %2").arg(editor->caretLine()).arg(editor->caretColumn()));

  if (page.state == QLatin1Char('F')) {
    pn_modificado->clear();
  } else {
    page.state = QLatin1Char('T');
    setFieldText(pn_modificado, QStringLiteral("Modificado"));
  }

  if (editor)
    setFieldText(pn_tecla,
                 editor->isInsertMode() ? QStringLiteral("Inserir") : QStringLiteral("Substituir"));
  // The scanner watches the page and the line marks follow it.
  emit statusRefreshed();
}

void Tfrm_Child::onEditorChanged() {
  // The page whose editor changed, which is the current one unless a command edited another.
  int page = PC->indexOf(qobject_cast<QWidget *>(sender())) + 1;
  if (page < 1)
    page = CurrentPage;
  if (page >= 1 && page <= MaxPages && !PageTable[page].isFree())
    PageTable[page].state = QLatin1Char('T');
  AtualizaStatus();
}

void Tfrm_Child::onTabChanged(int index) {
  if (m_programmatic || index < 0)
    return;
  QCoreApplication::processEvents();
  emit tabChosen(PC->currentIndex());
  Shell().AtualizaTela();
  QCoreApplication::processEvents();
}

void Tfrm_Child::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (m_shownOnce)
    return;
  m_shownOnce = true;
  emit firstShown();
  Shell().AtualizaTela();
  AtualizaStatus();
}

void Tfrm_Child::closeEvent(QCloseEvent *event) {
  // A Yes whose save did not happen keeps that page, and so the window, open.
  if (!PageTable[1].isFree() && g_closeGuard && !g_closeGuard()) {
    event->ignore();
    return;
  }
  // Gone for everyone at once, even though Qt deletes the widget a moment later.
  if (frm_Child == this)
    frm_Child = nullptr;
  event->accept();
  emit closed();
  if (!Shell().programEnded())
    Shell().AtualizaTela();
}
