// The message list, its context menu and the double click that jumps to a message's line. It also
// keeps the error line honest: a page change or a closed page clears it, and so does typing in
// any page's editor.
#include "compiler/messagelistwidget.h"

#include "common/messagemodel.h"

#include "compiler/buildstate.h"
#include "compiler/errorline.h"
#include "compiler/messagelist.h"
#include "compiler/navigation.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QSignalBlocker>

namespace {
// Guarded pointer, so instance() gives null rather than a dangling pointer once the list is
// destroyed; the constructor sets it, and a later list replaces an earlier one.
QPointer<TMessageList> g_list;

// ErrorLine is -1 when no error line is shown (the project-close handler below sets it so), so the
// clearing call is skipped when there is nothing to clear.
void ClearErrorLineIfShown() {
  if (ErrorLine != -1)
    LimparErros();
}
} // namespace

TMessageList::TMessageList(QWidget *parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("LB_Mensagens"));
  setToolTip(QStringLiteral("Duplo clieque para exibir a mensagem selecionada"));
  // Fixed-height rows: thousands of messages lay out at once.
  setUniformItemSizes(true);
  setStyleSheet(QStringLiteral("QListWidget#LB_Mensagens { background: white; }"));
  g_list = this;

  PM_Mensagens = new QMenu(this);
  PM_Mensagens->setObjectName(QStringLiteral("PM_Mensagens"));
  // The member pointer is captured by value, so each action calls its own handler on this list;
  // the object names are fixed strings, separate from the captions.
  auto add = [this](const char *name, const QString &caption, void (TMessageList::*act)()) {
    QAction *a = PM_Mensagens->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, act] { (this->*act)(); });
  };
  add("MenuItem3", QStringLiteral("Apagar todas mensagens"), &TMessageList::ApagarTodas);
  add("MenuItem4", QStringLiteral("Apagar esta mensagem"), &TMessageList::ApagarEsta);
  PM_Mensagens->addSeparator();
  add("ApagarErros1", QStringLiteral("Apagar mensagens do compilador"), &TMessageList::ApagarErros);
  add("Apagarosrestultadosdeprocura1", QStringLiteral("Apagar os restultados de procura"),
      &TMessageList::ApagarProcura);
  PM_Mensagens->addSeparator();
  add("Salvarmensagens1", QStringLiteral("Salvar mensagens"), &TMessageList::SalvarMensagens);

  connect(this, &QListWidget::itemDoubleClicked, this, [this] { ClickMensagens(); });

  // The records the features publish appear here as they come, and go when their publisher
  // clears them.
  TMessageModel &records = Messages();
  // first and last are inclusive model rows; showRecords appends one item per record at the end of
  // the list, whatever items are already there.
  connect(&records, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex &, int first, int last) { showRecords(first, last); });
  // Connected to the "about to" signal so forgetRecords can still read the records being removed;
  // after removal their rows would be gone.
  connect(&records, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex &, int first, int last) { forgetRecords(first, last); });
  // With no rows this passes 0..-1, an empty range, so forgetRecords does nothing.
  connect(&records, &QAbstractItemModel::modelAboutToBeReset, this,
          [this, &records] { forgetRecords(0, records.rowCount() - 1); });

  // Messages name pages that are gone once the project window closes.
  TPageManager &pages = Pages();
  // The list and the model are both emptied, and ErrorLine is set straight to -1 rather than
  // cleared through LimparErros.
  connect(&pages, &TPageManager::projectWindowClosed, this, [this] {
    clear();
    Messages().clear();
    ErrorLine = -1;
  });
  // pageAdded gives a 0-based index and PageTable is 1-based, hence +1; jumpToRecord goes the
  // other way with activate(page - 1).
  connect(&pages, &TPageManager::pageAdded, this,
          [](int index) { WatchEditorForErrorLine(PageTable[index + 1].editor); });
  connect(&pages, &TPageManager::currentPageChanged, this, &ClearErrorLineIfShown);
  connect(&pages, &TPageManager::pageRemoved, this, &ClearErrorLineIfShown);
  connect(&pages, &TPageManager::pagesRemovedFrom, this, &ClearErrorLineIfShown);
  connect(&pages, &TPageManager::pageMoved, this, &ClearErrorLineIfShown);
}

TMessageList::~TMessageList() = default;

TMessageList *TMessageList::instance() {
  return g_list.data();
}

// Adds items in batches of 200 and lets the event loop run when more than 50 ms have passed since
// it last did, so the window stays responsive; 1000 items are five batches.
void TMessageList::appendItems(const QStringList &items, const QString &compiledPath) {
  QElapsedTimer sincePaint;
  sincePaint.start();
  constexpr qsizetype Batch = 200;
  for (qsizetype i = 0; i < items.size(); i += Batch) {
    // Taken before addItems, so the role loop below touches only the items just added.
    const int first = count();
    addItems(items.mid(i, Batch));
    if (!compiledPath.isEmpty()) {
      // The role is never shown, so no view needs to hear of it: one signal per item would
      // slow a listing of many thousands of messages.
      const QSignalBlocker quiet(model());
      for (int row = first; row < count(); ++row)
        item(row)->setData(CompiledPathRole, compiledPath);
    }
    if (sincePaint.elapsed() > 50) {
      QCoreApplication::processEvents();
      sincePaint.restart();
    }
  }
}

QStringList TMessageList::texts() const {
  QStringList all;
  all.reserve(count());
  for (int i = 0; i < count(); ++i)
    all << item(i)->text();
  return all;
}

void TMessageList::showRecords(int first, int last) {
  for (int row = first; row <= last; ++row) {
    const TMessageRecord &r = Messages().record(row);
    auto *entry = new QListWidgetItem(r.text, this);
    entry->setData(RecordCategoryRole, r.category);
    entry->setData(RecordPageRole, r.page);
    entry->setData(RecordLineRole, r.line);
    entry->setData(RecordColumnRole, r.column);
    entry->setData(RecordFileRole, r.file);
  }
}

// A record is matched by category, text, line and page (not column or file), and only the first
// matching item goes, so two identical records remove one item each.
void TMessageList::forgetRecords(int first, int last) {
  for (int row = first; row <= last; ++row) {
    const TMessageRecord &r = Messages().record(row);
    for (int i = 0; i < count(); ++i) {
      QListWidgetItem *entry = item(i);
      if (entry->data(RecordCategoryRole).toString() == r.category && entry->text() == r.text &&
          entry->data(RecordLineRole).toInt() == r.line &&
          entry->data(RecordPageRole).toInt() == r.page) {
        delete takeItem(i);
        break;
      }
    }
  }
}

// Returns whether an editor was reached; a line below 1 means the record has no position.
bool TMessageList::jumpToRecord(QListWidgetItem *entry) {
  const int page = entry->data(RecordPageRole).toInt();
  const int line = entry->data(RecordLineRole).toInt();
  if (line < 1)
    return false;
  TPageEditor *editor = nullptr;
  // An open page wins over the file name; the page number is 1-based and activate takes a 0-based
  // index.
  if (page >= 1 && page <= MaxPages && !PageTable[page].isFree()) {
    if (page != CurrentPage)
      Pages().activate(page - 1);
    editor = PageTable[page].editor;
  } else if (!entry->data(RecordFileRole).toString().isEmpty()) {
    // A full path names the file itself, before any search by its name.
    const QString file = entry->data(RecordFileRole).toString();
    // The file branch returns here, so the cursor code below runs only for the page branch.
    editor = PosicionarCursor(file, line, entry->data(RecordColumnRole).toInt(),
                              QFileInfo(file).isAbsolute() ? file : QString());
    // Where a run failed is painted like a compile error.
    if (editor &&
        entry->data(RecordCategoryRole).toString() == QLatin1String(MessageCategory::Run)) {
      LimparErros();
      SetErrorLine(editor, line);
    }
    return editor != nullptr;
  }
  if (!editor)
    return false;
  const int lineIndex = qBound(0, line - 1, qMax(0, editor->lines() - 1));
  editor->setCursorPosition(lineIndex, qMax(0, entry->data(RecordColumnRole).toInt() - 1));
  editor->ensureLineVisible(lineIndex);
  editor->setFocus();
  return true;
}

void TMessageList::ApagarTodas() {
  clear();
  Messages().clear();
}

// Only a current item that is also selected is removed; the record in Messages() is left as it is,
// unlike ApagarTodas.
void TMessageList::ApagarEsta() {
  const int row = currentRow();
  if (row < 0 || !item(row) || !item(row)->isSelected())
    return;
  delete takeItem(row);
}

// The busy screen and the disabled updates last for the whole loop; removing from the end keeps
// the indices of the items not yet visited.
void TMessageList::keepOnly(const std::function<bool(const QString &)> &keep) {
  const BusyScreen busy;
  // Taken out in place, from the end, so every kept item keeps its data (where it points) and
  // its order.
  setUpdatesEnabled(false);
  for (int i = count() - 1; i >= 0; --i) {
    if (!keep(item(i)->text()))
      delete takeItem(i);
  }
  setUpdatesEnabled(true);
}

// Only list items are removed here; the model's records are not touched.
void TMessageList::ApagarErros() {
  keepOnly([](const QString &text) { return !IsCompilerMessageItem(text); });
}

void TMessageList::ApagarProcura() {
  keepOnly([](const QString &text) { return !IsSearchResultItem(text); });
  // The model's removal signals reach forgetRecords, which finds nothing for items already taken
  // out above.
  Messages().clearCategory(QLatin1String(MessageCategory::Search));
}

void TMessageList::SalvarMensagens() {
  const BusyScreen busy;
  const QString chosen = Prompts::instance().saveFileName(
      QStringLiteral("Salvar mensagens"), QString(), QStringLiteral("Arquivos TXT (*.TXT *.txt)"));
  if (chosen.isEmpty())
    return;
  // Each item becomes one UTF-8 line ending in CRLF; QSaveFile writes the whole text and replaces
  // the file only on commit, so a failed write keeps the old file.
  const QString path = MessageListSavePath(chosen);
  QByteArray bytes;
  for (int i = 0; i < count(); ++i)
    bytes += item(i)->text().toUtf8() + "\r\n";
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Prompts::instance().message(QStringLiteral("Não foi possível gravar o arquivo %1:\n%2")
                                    .arg(QFileInfo(path).fileName(), file.errorString()));
  }
}

// Items that came from records jump by their stored roles; the rest are parsed from their text,
// and false means no editor was reached.
bool TMessageList::ClickMensagens() {
  QListWidgetItem *selected = currentItem();
  if (!selected || !selected->isSelected())
    return false;
  if (!selected->data(RecordCategoryRole).toString().isEmpty())
    return jumpToRecord(selected);
  const QString text = selected->text();
  const std::optional<TMessagePosition> position = MessagePosition(text);
  if (!position)
    return false;
  // Empty for items added without a compiled path, which PosicionarCursor receives as it is.
  const QString compiledPath = selected->data(CompiledPathRole).toString();
  TPageEditor *editor =
      PosicionarCursor(MessageFileName(text), position->line, position->column, compiledPath);
  // A file name with blanks is cut by the word scan; the text before the position holds it whole.
  const QString wholeName = MessagePositionFileName(text);
  if (!editor && !wholeName.isEmpty() && wholeName != MessageFileName(text))
    editor = PosicionarCursor(wholeName, position->line, position->column, compiledPath);
  if (!editor)
    return false;
  // The error line moves only after a successful jump, the previous one cleared first.
  LimparErros();
  SetErrorLine(editor, position->line);
  return true;
}

void TMessageList::contextMenuEvent(QContextMenuEvent *event) {
  // popup does not block, unlike the console view's menu.exec, so the handlers run after this
  // returns.
  PM_Mensagens->popup(event->globalPos());
  event->accept();
}
