// The message list, its context menu and the double click that jumps to a message's line. It also
// keeps the error line honest: a page change or a closed page clears it, and so does typing in
// any page's editor.
#include "messages/messagelistwidget.h"

#include "common/messagemodel.h"

#include "toolchain/buildstate.h"
#include "messages/errorline.h"
#include "messages/messagelist.h"
#include "messages/navigation.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QSignalBlocker>

namespace {
QPointer<TMessageList> g_list;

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
  connect(&records, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex &, int first, int last) { showRecords(first, last); });
  connect(&records, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex &, int first, int last) { forgetRecords(first, last); });
  connect(&records, &QAbstractItemModel::modelAboutToBeReset, this,
          [this, &records] { forgetRecords(0, records.rowCount() - 1); });
  // What was published before the window was made shows too.
  if (records.rowCount() > 0)
    showRecords(0, records.rowCount() - 1);

  // Messages name pages that are gone once the project window closes.
  TPageManager &pages = Pages();
  connect(&pages, &TPageManager::projectWindowClosed, this, [this] {
    clear();
    Messages().clear();
    ErrorLine = -1;
  });
  connect(&pages, &TPageManager::pageAdded, this,
          [](int index) { WatchEditorForErrorLine(Pages().page(index).editor); });
  connect(&pages, &TPageManager::currentPageChanged, this, &ClearErrorLineIfShown);
  connect(&pages, &TPageManager::pageRemoved, this, &ClearErrorLineIfShown);
  connect(&pages, &TPageManager::pagesRemovedFrom, this, &ClearErrorLineIfShown);
  connect(&pages, &TPageManager::pageMoved, this, &ClearErrorLineIfShown);
}

TMessageList::~TMessageList() = default;

TMessageList *TMessageList::instance() {
  return g_list.data();
}

QStringList TMessageList::texts() const {
  QStringList all;
  all.reserve(count());
  for (int i = 0; i < count(); ++i)
    all << item(i)->text();
  return all;
}

namespace {
// How a row of each severity stands out: errors first catch the eye, in red with the error sign;
// warnings in brown; notes and hints in blue; the program's own notes stay plain.
struct SeverityLook {
  QIcon icon;
  QBrush brush;
  bool set = false;
};

const SeverityLook &LookOf(TMessageSeverity severity) {
  static const auto looks = [] {
    QStyle *style = QApplication::style();
    std::array<SeverityLook, 6> l{};
    const SeverityLook error{style->standardIcon(QStyle::SP_MessageBoxCritical),
                             QBrush(QColor(0xB0, 0x00, 0x00)), true};
    l[static_cast<int>(TMessageSeverity::Error)] = error;
    l[static_cast<int>(TMessageSeverity::Fatal)] = error;
    l[static_cast<int>(TMessageSeverity::Warning)] = {
        style->standardIcon(QStyle::SP_MessageBoxWarning), QBrush(QColor(0x8A, 0x5A, 0x00)), true};
    const SeverityLook note{style->standardIcon(QStyle::SP_MessageBoxInformation),
                            QBrush(QColor(0x00, 0x40, 0x90)), true};
    l[static_cast<int>(TMessageSeverity::Note)] = note;
    l[static_cast<int>(TMessageSeverity::Hint)] = note;
    return l;
  }();
  return looks[static_cast<int>(severity)];
}

// What tells one row's record from another's, for taking the row out with its record.
QString RecordKey(const QString &category, const QString &text, int line, int page) {
  return category + QChar(0) + text + QChar(0) + QString::number(line) + QChar(0) +
         QString::number(page);
}

QString RecordKey(const TMessageRecord &r) {
  return RecordKey(r.category, r.text, r.line, r.page);
}

QString RecordKey(const QListWidgetItem *entry) {
  return RecordKey(entry->data(TMessageList::RecordCategoryRole).toString(), entry->text(),
                   entry->data(TMessageList::RecordLineRole).toInt(),
                   entry->data(TMessageList::RecordPageRole).toInt());
}
} // namespace

void TMessageList::showRecords(int first, int last) {
  // The window keeps painting while thousands of rows come in.
  QElapsedTimer sincePaint;
  sincePaint.start();
  for (int row = first; row <= last; ++row) {
    const TMessageRecord &r = Messages().record(row);
    auto *entry = new QListWidgetItem(r.text);
    entry->setData(RecordCategoryRole, r.category);
    entry->setData(RecordPageRole, r.page);
    entry->setData(RecordLineRole, r.line);
    entry->setData(RecordColumnRole, r.column);
    entry->setData(RecordFileRole, r.file);
    entry->setData(RecordOriginRole, r.origin);
    entry->setData(RecordSeverityRole, static_cast<int>(r.severity));
    if (const SeverityLook &look = LookOf(r.severity); look.set) {
      entry->setIcon(look.icon);
      entry->setForeground(look.brush);
    }
    addItem(entry);
    if (sincePaint.elapsed() > 50) {
      QCoreApplication::processEvents();
      sincePaint.restart();
    }
  }
}

void TMessageList::forgetRecords(int first, int last) {
  // One pass over the rows whatever the number of records going: a compile's thousands of
  // messages are cleared at once.
  QHash<QString, int> going;
  for (int row = first; row <= last; ++row)
    ++going[RecordKey(Messages().record(row))];
  setUpdatesEnabled(false);
  for (int i = count() - 1; i >= 0 && !going.isEmpty(); --i) {
    QListWidgetItem *entry = item(i);
    if (entry->data(RecordCategoryRole).toString().isEmpty())
      continue;
    const auto it = going.find(RecordKey(entry));
    if (it == going.end())
      continue;
    delete takeItem(i);
    if (--*it == 0)
      going.erase(it);
  }
  setUpdatesEnabled(true);
}

bool TMessageList::jumpToRecord(QListWidgetItem *entry) {
  const int page = entry->data(RecordPageRole).toInt();
  const int line = entry->data(RecordLineRole).toInt();
  if (line < 1)
    return false;
  TPageEditor *editor = nullptr;
  if (page >= 1 && page <= static_cast<int>(Pages().pages().size())) {
    if (page - 1 != Pages().currentIndex())
      Pages().activate(page - 1);
    editor = Pages().page(page - 1).editor;
  } else if (!entry->data(RecordFileRole).toString().isEmpty()) {
    // A full path names the file itself, before any search by its name.
    const QString file = entry->data(RecordFileRole).toString();
    QString origin = entry->data(RecordOriginRole).toString();
    if (origin.isEmpty() && QFileInfo(file).isAbsolute())
      origin = file;
    editor = PosicionarCursor(file, line, entry->data(RecordColumnRole).toInt(), origin);
    if (!editor)
      return false;
    // A message about the code marks its line as the compile's errors do; a search result
    // only leads there.
    if (entry->data(RecordCategoryRole).toString() != QLatin1String(MessageCategory::Search)) {
      LimparErros();
      SetErrorLine(editor, line);
    }
    return true;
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

int TMessageList::recordRow(const QListWidgetItem *entry) {
  if (!entry || entry->data(RecordCategoryRole).toString().isEmpty())
    return -1;
  const QString key = RecordKey(entry);
  const QList<TMessageRecord> &records = Messages().records();
  for (int r = 0; r < records.size(); ++r) {
    if (RecordKey(records.at(r)) == key)
      return r;
  }
  return -1;
}

void TMessageList::ApagarEsta() {
  const int row = currentRow();
  if (row < 0 || !item(row) || !item(row)->isSelected())
    return;
  // A published row goes with its record, so nothing brings it back or counts it later. The
  // model takes out the first row with this record: the same text, line and page, so which of two
  // equal rows goes makes no difference.
  if (const int record = recordRow(item(row)); record >= 0) {
    Messages().removeRow(record);
    return;
  }
  delete takeItem(row);
}

void TMessageList::ApagarErros() {
  const BusyScreen busy;
  Messages().clearCategory(QLatin1String(MessageCategory::Compiler));
}

void TMessageList::ApagarProcura() {
  const BusyScreen busy;
  Messages().clearCategory(QLatin1String(MessageCategory::Search));
}

void TMessageList::SalvarMensagens() {
  const BusyScreen busy;
  const QString chosen = Prompts::instance().saveFileName(
      QStringLiteral("Salvar mensagens"), QString(), QStringLiteral("Arquivos TXT (*.TXT *.txt)"));
  if (chosen.isEmpty())
    return;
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

bool TMessageList::ClickMensagens() {
  QListWidgetItem *selected = currentItem();
  if (!selected || !selected->isSelected())
    return false;
  // Only published rows lead anywhere; the program's own notes do not.
  if (selected->data(RecordCategoryRole).toString().isEmpty())
    return false;
  return jumpToRecord(selected);
}

void TMessageList::contextMenuEvent(QContextMenuEvent *event) {
  PM_Mensagens->popup(event->globalPos());
  event->accept();
}
