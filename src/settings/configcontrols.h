// The small controls of the settings dialog: the 16-colour grid, the colour panel and the
// up-down arrows of the numeric boxes.
#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>

class QLineEdit;

// A Windows colour value 0x00BBGGRR as a colour, and back.
QColor ColourOfWindows(int value);
int WindowsOfColour(const QColor &colour);

// The 16 standard colours as Windows values, in the grid's order (black, maroon, green, olive,
// navy, purple, teal, silver, gray, red, lime, yellow, blue, fuchsia, aqua, white).
const QList<int> &GridColours();

// A 4 x 4 grid of the 16 standard colours. A left click chooses the foreground cell, a right
// click the background cell (when the grid has one); the chosen cells are marked "T" (texto) and
// "F" (fundo), "TF" when one cell is both. A grid of one colour marks its cell with its own
// letter (`setForegroundMark`). A colour that is none of the 16 marks no cell.
// By keyboard: the arrows move a focus mark from cell to cell, Space chooses the cell as the
// foreground (T), Shift+Space as the background (F).
class TColourGrid : public QWidget {
  Q_OBJECT

public:
  explicit TColourGrid(bool withBackground, QWidget *parent = nullptr);

  int foregroundIndex() const { return m_foreground; }
  int backgroundIndex() const { return m_background; }
  // -1 when no cell is marked.
  int foregroundValue() const;
  int backgroundValue() const;
  // The cell of a Windows colour value, or none.
  void setForegroundValue(int value);
  void setBackgroundValue(int value);
  void setForegroundIndex(int index);
  void setBackgroundIndex(int index);
  // The letter of the foreground mark: "T", or "F" on a grid whose one colour is a background.
  void setForegroundMark(const QString &mark);
  // What a cell shows: "T", "F", "TF" or nothing.
  QString cellMark(int index) const;
  // The cell the keyboard is on.
  int focusIndex() const { return m_focus; }
  // The centre of a cell, for tests that click like a user.
  QPoint cellCentre(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  // Either marked cell changed, by a click or by a setter.
  void changed();
  // A click on a cell, after the cell it chose is marked.
  void clicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;

private:
  QRect cellRect(int index) const;
  int cellAt(const QPoint &pos) const;

  bool m_withBackground;
  int m_foreground = -1;
  int m_background = -1;
  int m_focus = -1;
  QString m_foregroundMark = QStringLiteral("T");
};

// A sunken panel that shows one colour; a double click asks for another.
class TColourPanel : public QFrame {
  Q_OBJECT

public:
  explicit TColourPanel(QWidget *parent = nullptr);
  int value() const { return m_value; }
  void setValue(int value);

signals:
  void doubleClicked();

protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  int m_value = -1;
};

// Up and down arrows beside a numeric box: each step moves the box's number by one between 0
// and 1000 and writes it into the box.
class TUpDown : public QWidget {
  Q_OBJECT

public:
  TUpDown(QLineEdit *buddy, QWidget *parent = nullptr);
  static constexpr int Minimum = 0;
  static constexpr int Maximum = 1000;
  void step(int delta);

private:
  QLineEdit *m_buddy;
};
