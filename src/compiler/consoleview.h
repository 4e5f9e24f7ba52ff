// The console's screen on the window: paints the screen model with the scroll-back above it and
// turns the user's keys into what a terminal sends.
#pragma once

#include "compiler/screenmodel.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>

class TConsoleView : public QAbstractScrollArea {
  Q_OBJECT
public:
  // At most this many paints a second, however fast the program writes.
  static constexpr int PaintIntervalMs = 33;

  explicit TConsoleView(QWidget *parent = nullptr);

  TScreenModel &model() { return m_model; }
  const TScreenModel &model() const { return m_model; }

  // The program's output; the terminal's answers leave through `reply`.
  void feed(const QByteArray &bytes);
  // Lines of ours below what the program left on the screen (its last screen stays), in colour.
  void appendNote(const QStringList &lines);
  // A new run: blank screen, empty scroll-back, the size the window has now.
  void clearForRun();
  // Paints what is waiting for the paint timer now (the run ended: its last output goes on
  // screen before the IDE's own end-of-run work).
  void paintPendingNow();
  // Whether keys go to a program (after the run they are not sent anywhere).
  void setAcceptsInput(bool on) { m_acceptsInput = on; }

  int screenColumns() const { return m_model.columns(); }
  int screenRows() const { return m_model.rows(); }
  // Paints done so far (the benchmark counts them).
  int paintCount() const { return m_paints; }
  // The text the user selected with the mouse ("" when none), and putting it on the clipboard
  // (Ctrl+Shift+C, or "Copiar" in the context menu): learners paste their output into questions.
  QString selectedText() const;
  bool hasSelection() const;
  void copySelection();
  // The cell under a point of the viewport, as a line number of the model and a column boundary.
  struct TCellPoint {
    qint64 line = 0;
    int column = 0;
  };
  TCellPoint cellAt(const QPoint &viewportPoint) const;

  // The bytes a key sends to the program, as a terminal of this kind sends them; empty when the
  // key is not one for the program.
  static QByteArray KeyBytes(int key, Qt::KeyboardModifiers modifiers, const QString &text);

signals:
  void input(const QByteArray &bytes);
  void sizeChanged(int columns, int rows);
  // The first paint that shows output of this run (for the start-up figure).
  void outputShown();

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  void schedulePaint();
  void paintNow();
  void fitToWindow();
  void updateScrollBar();

  TScreenModel m_model;
  QTimer m_paintTimer;
  QElapsedTimer m_sinceOutputFrame;
  int m_cellWidth = 8;
  int m_cellHeight = 16;
  int m_ascent = 12;
  bool m_acceptsInput = false;
  bool m_followBottom = true;
  bool m_waitingFirstOutput = false;
  quint64 m_paintedGeneration = 0;
  int m_paints = 0;
  // The selection's two ends (anchor where the button went down); none while they are equal.
  TCellPoint m_anchor;
  TCellPoint m_end;
};
