// The print preview window.
#include "printing/tfrm_printpreview.h"

#include "common/look.h"
#include "common/prompts.h"
#include "printing/printdialogs.h"
#include "printing/sourceprinter.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// QPointer clears itself when the window is deleted, whether by ResetPrintPreviewWindow or by its
// parent, so the next PrintPreviewWindow call builds a fresh one instead of handing out a dangling
// pointer.
QPointer<TFrm_PrintPreview> g_window;
} // namespace

// The window is made lazily on the first call, parented to Prompts::dialogParent(), and reused for
// every later preview.
TFrm_PrintPreview *PrintPreviewWindow() {
  if (!g_window)
    g_window = new TFrm_PrintPreview(Prompts::dialogParent());
  return g_window;
}

// The QPointer turns null once the window is deleted, so this leaves PrintPreviewWindow free to
// make a new window; deleting a null window does nothing.
void ResetPrintPreviewWindow() {
  delete g_window.data();
}

// Only the toolbar, the empty holder and the status bar are built here; the preview control itself
// comes from attach(), so until then every zoom and navigation slot returns early on a null
// m_preview.
TFrm_PrintPreview::TFrm_PrintPreview(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Visualização de impressão"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_toolbar = new QToolBar(this);
  // The hint text serves as label, tooltip and status tip; the status tip comes back to event() as
  // a StatusTip event and lands in the hint panel. WindowShortcut lets the keys fire from anywhere
  // in this window.
  auto add = [&](const QIcon &icon, const char *hint, const char *key, auto slot) {
    QAction *action = m_toolbar->addAction(icon, QString::fromUtf8(hint));
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
    action->setShortcut(QKeySequence(QString::fromLatin1(key)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QStyle *s = style();
  add(s->standardIcon(QStyle::SP_MediaSkipBackward), "Primeira página", "Alt+F",
      [this] { goToPage(1); });
  add(s->standardIcon(QStyle::SP_MediaSeekBackward), "Página anterior", "Alt+P",
      [this] { goToPage(m_preview->currentPage() - 1); });
  add(s->standardIcon(QStyle::SP_MediaSeekForward), "Próxima página", "Alt+N",
      [this] { goToPage(m_preview->currentPage() + 1); });
  add(s->standardIcon(QStyle::SP_MediaSkipForward), "Última página", "Alt+L",
      [this] { goToPage(m_preview->pageCount()); });
  m_toolbar->addSeparator();
  // The button's own click fits the whole page, and its menu holds the other zoom choices;
  // MenuButtonPopup below gives the button a separate arrow that opens that menu.
  QAction *zoom = add(s->standardIcon(QStyle::SP_FileDialogContentsView), "Zoom", "Alt+Z",
                      [this] { setWholePage(); });
  m_zoomMenu = new QMenu(this);
  m_zoomMenu->addAction(QStringLiteral("Whole page"), this, [this] { setWholePage(); });
  m_zoomMenu->addAction(QStringLiteral("Page width"), this, [this] { setPageWidth(); });
  m_zoomMenu->addSeparator();
  for (int percent : {25, 50, 100, 200, 400})
    m_zoomMenu->addAction(QStringLiteral("%1%").arg(percent), this,
                          [this, percent] { setScalePercent(percent); });
  zoom->setMenu(m_zoomMenu);
  if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(zoom)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  m_toolbar->addSeparator();
  add(Look::Picture(QStringLiteral("imprimir")), "Imprimir", "Ctrl+P", [this] { printPages(); });
  m_toolbar->addSeparator();
  add(Look::Picture(QStringLiteral("sair")), "Sair", "Alt+C", [this] { close(); });
  layout->addWidget(m_toolbar);

  // attach() deletes and replaces the preview control inside this holder, so a new control takes
  // the same place between toolbar and status bar.
  m_previewHolder = new QWidget(this);
  auto *holderLayout = new QVBoxLayout(m_previewHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_previewHolder, 1);

  auto *status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  m_hintPanel = new QLabel(this);
  m_hintPanel->setFixedWidth(400);
  m_pagePanel = new QLabel(this);
  m_pagePanel->setFixedWidth(100);
  status->addWidget(m_hintPanel);
  status->addWidget(m_pagePanel);
  layout->addWidget(status);
  resize(800, 600);
}

// With the same printer and an existing control, this returns at once and keeps the current zoom
// and page. Otherwise the new control's paintRequested calls TSourcePrinter::paint, which reads
// PrintSettings at that moment, and the view starts at whole page.
void TFrm_PrintPreview::attach(TSourcePrinter *printer) {
  if (m_preview && m_printer == printer)
    return;
  delete m_preview;
  m_printer = printer;
  m_preview = new QPrintPreviewWidget(printer, m_previewHolder);
  m_preview->setObjectName(QStringLiteral("SynEditPrintPreview"));
  m_previewHolder->layout()->addWidget(m_preview);
  connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *target) {
    if (m_printer)
      m_printer->paint(target);
  });
  connect(m_preview, &QPrintPreviewWidget::previewChanged, this,
          &TFrm_PrintPreview::showPageNumber);
  // Clicks land on the view's viewport, inside the preview control.
  if (auto *view = m_preview->findChild<QGraphicsView *>())
    view->viewport()->installEventFilter(this);
  setWholePage();
}

bool TFrm_PrintPreview::wholePage() const {
  return m_preview && m_preview->zoomMode() == QPrintPreviewWidget::FitInView;
}

// Fit-to-width reports the control's computed factor, e.g. 0.734 gives 73; a custom zoom reports
// the last percentage set, m_percent.
int TFrm_PrintPreview::scalePercent() const {
  if (!m_preview || m_preview->zoomMode() == QPrintPreviewWidget::FitInView)
    return 0;
  if (m_preview->zoomMode() == QPrintPreviewWidget::FitToWidth)
    return qRound(m_preview->zoomFactor() * 100);
  return m_percent;
}

void TFrm_PrintPreview::setWholePage() {
  if (!m_preview)
    return;
  // The control leaves its scale alone when asked to fit a page that it already shows whole
  // (from 25 % or 50 %). Fitted to the width first, the page is either too tall to be whole,
  // so the fit takes place, or whole already at the scale the fit would choose.
  m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
  m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
}

void TFrm_PrintPreview::printPages() {
  if (!m_printer)
    return;
  // Through the print dialog, as "Imprimir" of the menu: the printer is one the user chose (a
  // printer never chosen does not start), and a file it prints to is named where the dialog
  // can ask before replacing it.
  if (!TPrintDialogs::instance().print(m_printer))
    return;
  if (!m_printer->printAll())
    Prompts::instance().message(QStringLiteral("Não foi possível imprimir."));
}

void TFrm_PrintPreview::setPageWidth() {
  if (m_preview)
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

// m_percent is stored even without a control, so scalePercent reports it once a custom zoom takes
// effect.
void TFrm_PrintPreview::setScalePercent(int percent) {
  m_percent = percent;
  if (!m_preview)
    return;
  m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
  m_preview->setZoomFactor(percent / 100.0);
}

// Worked cases: at whole page a left click gives 100; at 100 it gives 200, and at 400 it stays at
// 400. Another button at 100 gives 50, at 25 stays 25, and from whole page with a fitted 0.6 it
// gives 30.
void TFrm_PrintPreview::zoomClick(Qt::MouseButton button) {
  if (!m_preview)
    return;
  if (button == Qt::LeftButton) {
    if (wholePage())
      setScalePercent(100);
    else
      setScalePercent(std::min(400, scalePercent() * 2));
  } else {
    // From whole page the control's own fitted scale is what halves.
    const int current = wholePage() ? qRound(m_preview->zoomFactor() * 100) : scalePercent();
    setScalePercent(std::max(25, current / 2));
  }
}

// updatePreview asks for the pages again through paintRequested, so settings changed since the
// last showing are applied, and the view starts again at page 1.
void TFrm_PrintPreview::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (m_preview) {
    m_preview->updatePreview();
    m_preview->setCurrentPage(1);
    showPageNumber();
  }
}

// Status tips from the toolbar actions are consumed here and shown, after two spaces, in the hint
// panel.
bool TFrm_PrintPreview::event(QEvent *event) {
  if (event->type() == QEvent::StatusTip) {
    m_hintPanel->setText(QStringLiteral("  ") + static_cast<QStatusTipEvent *>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

bool TFrm_PrintPreview::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress) {
    zoomClick(static_cast<QMouseEvent *>(event)->button());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFrm_PrintPreview::goToPage(int page) {
  if (!m_preview)
    return;
  m_preview->setCurrentPage(page);
  showPageNumber(); // the control reports a page change only when its view scrolls
}

// Reads the control's current page on every call, so it serves both previewChanged and the
// explicit calls after navigation.
void TFrm_PrintPreview::showPageNumber() {
  if (m_preview)
    m_pagePanel->setText(QStringLiteral(" Page: ") + QString::number(m_preview->currentPage()));
}
