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

  // Where a compiler message's file is looked for first: the full path of the file whose compile
  // listed it. Its shown text names the file without folders.
  static constexpr int CompiledPathRole = Qt::UserRole + 1;
  // Rows published as records to Messages() (the search across pages, later checks) carry where
  // they lead, so the jump reads them and never the shown text.
  static constexpr int RecordCategoryRole = Qt::UserRole + 2;
  static constexpr int RecordPageRole = Qt::UserRole + 3;
  static constexpr int RecordLineRole = Qt::UserRole + 4;
  static constexpr int RecordColumnRole = Qt::UserRole + 5;
  static constexpr int RecordFileRole = Qt::UserRole + 6;

  // Appends items, letting the window paint between batches, so a compile with thousands of
  // messages keeps the screen alive. compiledPath, when given, is kept in CompiledPathRole.
  void appendItems(const QStringList &items, const QString &compiledPath = QString());
  QStringList texts() const;

  // The context menu's commands.
  void ApagarTodas();
  void ApagarEsta();
  void ApagarErros();   // the compiler's messages; notes and search results stay
  void ApagarProcura(); // the search results
  void SalvarMensagens();

  // The double click: jumps to the page, line and column of the selected item and paints that
  // line. False when the item does not lead anywhere (nothing changes then).
  bool ClickMensagens();

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  void keepOnly(const std::function<bool(const QString &)> &keep);
  void showRecords(int first, int last);
  void forgetRecords(int first, int last);
  bool jumpToRecord(QListWidgetItem *item);

  QMenu *PM_Mensagens = nullptr;
};
