// The print preview window: the source printer's pages with first/previous/next/last, zoom by
// menu and by mouse, printing, and the hint and page number in its status bar.
#pragma once

#include <QDialog>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QPrintPreviewWidget;
class QToolBar;
class QToolButton;
class TSourcePrinter;

class TFrm_PrintPreview : public QDialog {
  Q_OBJECT

public:
  explicit TFrm_PrintPreview(QWidget *parent = nullptr);

  // Shows the pages of `printer`; the preview control is made again only for another printer.
  void attach(TSourcePrinter *printer);

  QPrintPreviewWidget *SynEditPrintPreview() const { return m_preview; }
  // The zoom the mouse rules work from: 0 in whole-page mode, else a percentage.
  int scalePercent() const;
  bool wholePage() const;
  QToolBar *toolbar() const { return m_toolbar; }
  QMenu *zoomMenu() const { return m_zoomMenu; }
  QLabel *hintPanel() const { return m_hintPanel; }
  QLabel *pagePanel() const { return m_pagePanel; }

  void setWholePage();
  void setPageWidth();
  void setScalePercent(int percent);
  // The mouse rules: a left click goes from whole page to 100 %, else doubles up to 400 %; any
  // other button halves down to 25 %.
  void zoomClick(Qt::MouseButton button);
  // "Imprimir": the print dialog, then every page to the printer chosen there.
  void printPages();

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void goToPage(int page);
  void showPageNumber();

  TSourcePrinter *m_printer = nullptr;
  QPrintPreviewWidget *m_preview = nullptr;
  QToolBar *m_toolbar = nullptr;
  QMenu *m_zoomMenu = nullptr;
  QLabel *m_hintPanel = nullptr;
  QLabel *m_pagePanel = nullptr;
  QWidget *m_previewHolder = nullptr;
  int m_percent = 100;
};

// The program's one preview window, made on first use with the main window as its parent.
TFrm_PrintPreview *PrintPreviewWindow();
void ResetPrintPreviewWindow();
