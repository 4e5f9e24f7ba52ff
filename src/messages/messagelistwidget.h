// The message list of the "Mensagens" tool window (LB_Mensagens): the compiler's messages, the
// notes of the compile driver and the search results, with the jump to a message's line and the
// list's context menu.
#pragma once

#include <QListWidget>
#include <QPointer>

#include <functional>

class QMenu;

class TMessageList : public QListWidget {
  Q_OBJECT
public:
  explicit TMessageList(QWidget *parent = nullptr);
  ~TMessageList() override;

  // The list of the main window; null while there is none.
  static TMessageList *instance();

  QMenu *contextMenu() const { return PM_Mensagens; }

  // Rows published as records to Messages() (the compiler's messages, search results, the other
  // features' checks) carry where they lead, so the jump reads them and never the shown text.
  static constexpr int RecordCategoryRole = Qt::UserRole + 2;
  static constexpr int RecordPageRole = Qt::UserRole + 3;
  static constexpr int RecordLineRole = Qt::UserRole + 4;
  static constexpr int RecordColumnRole = Qt::UserRole + 5;
  static constexpr int RecordFileRole = Qt::UserRole + 6;
  // The file whose compile listed the message: a file named without folders is looked for
  // beside it first.
  static constexpr int RecordOriginRole = Qt::UserRole + 7;
  static constexpr int RecordSeverityRole = Qt::UserRole + 8; // a TMessageSeverity

  QStringList texts() const;
  // The row of Messages() a published row of the list shows; -1 for the program's own notes.
  static int recordRow(const QListWidgetItem *entry);

  // The context menu's commands.
  void ApagarTodas();
  void ApagarEsta();
  void ApagarErros();   // the compiler's messages; notes and search results stay
  void ApagarProcura(); // the search results
  void SalvarMensagens();

  // The double click: jumps to the page (or opens the file) at the line and column of the
  // selected item's record; a message about the code also paints that line. False when the item
  // does not lead anywhere (nothing changes then).
  bool ClickMensagens();

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  void showRecords(int first, int last);
  void forgetRecords(int first, int last);
  bool jumpToRecord(QListWidgetItem *item);

  QMenu *PM_Mensagens = nullptr;
};
