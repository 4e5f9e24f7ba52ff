// The message list of the "Mensagens" tool window (LB_Mensagens): a view straight over the
// records the features publish to Messages() (the compiler's messages, the compile driver's
// notes, search results, a failed run's places), with the jump to a message's line and the
// list's context menu. Row i of the list is record i of the model.
#pragma once

#include <QColor>
#include <QIcon>
#include <QListView>
#include <QPointer>

#include <functional>

class QMenu;

class TMessageList : public QListView {
  Q_OBJECT
public:
  explicit TMessageList(QWidget *parent = nullptr);
  ~TMessageList() override;

  // The list of the main window; null while there is none.
  static TMessageList *instance();

  QMenu *contextMenu() const { return PM_Mensagens; }

  // How row `row` is painted: its text colour (invalid: the view's own) and its sign (null:
  // none). Errors red, warnings brown, notes and hints blue, an earlier compile's rows grey.
  struct RowLook {
    QColor colour;
    QIcon icon;
  };
  static RowLook rowLook(int row);

  QStringList texts() const;
  int count() const;
  // The selected row, -1 when none is.
  int currentRow() const;
  // Makes `row` the current and only selected row.
  void setCurrentRow(int row);
  // The context menu's commands.
  void ApagarTodas();
  void ApagarEsta();
  void ApagarErros();   // the compiler's messages; notes and search results stay
  void ApagarProcura(); // the search results
  void SalvarMensagens();

  // The double click: jumps to the page (or opens the file) at the line and column of the
  // selected row's record; a message about the code also paints that line. False when the row
  // does not lead anywhere (nothing changes then).
  bool ClickMensagens();

signals:
  // The current row changed (-1: none), for the panel that explains it.
  void currentRowChanged(int row);

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  bool jumpToRecord(int row);

  QMenu *PM_Mensagens = nullptr;
};
