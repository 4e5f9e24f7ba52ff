// The message list, its context menu and the double click that jumps to a message's line. It also
// keeps the error line honest: a page change or a closed page clears it, and so does typing in
// any page's editor.
#include "messages/messagelistwidget.h"

#include "common/messagemodel.h"

#include "toolchain/buildstate.h"
#include "messages/errorline.h"
#include "toolchain/messageitems.h"
#include "messages/navigation.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "platform/safewrite.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {
QPointer<TMessageList> g_list;

void ClearErrorLineIfShown() {
  if (ErrorLine != -1)
    LimparErros();
}
} // namespace

namespace {
// How a row of each severity stands out: errors first catch the eye, in red with the error sign;
// warnings in brown; notes and hints in blue; the program's own notes stay plain; a row an
// earlier compile left is grey whatever it says, since it may have been mended since.
struct SeverityLook {
  QIcon icon;
  QColor colour;
  bool set = false;
};

const SeverityLook &LookOf(TMessageSeverity severity) {
  static const auto looks = [] {
    QStyle *style = QApplication::style();
    std::array<SeverityLook, 6> l{};
    const SeverityLook error{style->standardIcon(QStyle::SP_MessageBoxCritical),
                             QColor(0xB0, 0x00, 0x00), true};
    l[static_cast<int>(TMessageSeverity::Error)] = error;
    l[static_cast<int>(TMessageSeverity::Fatal)] = error;
    l[static_cast<int>(TMessageSeverity::Warning)] = {
        style->standardIcon(QStyle::SP_MessageBoxWarning), QColor(0x8A, 0x5A, 0x00), true};
    const SeverityLook note{style->standardIcon(QStyle::SP_MessageBoxInformation),
                            QColor(0x00, 0x40, 0x90), true};
    l[static_cast<int>(TMessageSeverity::Note)] = note;
    l[static_cast<int>(TMessageSeverity::Hint)] = note;
    return l;
  }();
  return looks[static_cast<int>(severity)];
}

class TSeverityDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const TMessageList::RowLook look = TMessageList::rowLook(index.row());
    if (!look.icon.isNull()) {
      option->icon = look.icon;
      option->features |= QStyleOptionViewItem::HasDecoration;
    }
    if (look.colour.isValid())
      option->palette.setColor(QPalette::Text, look.colour);
  }
};
} // namespace

TMessageList::TMessageList(QWidget *parent) : QListView(parent) {
  setObjectName(QStringLiteral("LB_Mensagens"));
  setToolTip(QStringLiteral("Duplo clieque para exibir a mensagem selecionada"));
  // Fixed-height rows: thousands of messages lay out at once.
  setUniformItemSizes(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setStyleSheet(QStringLiteral("QListView#LB_Mensagens { background: white; }"));
  setItemDelegate(new TSeverityDelegate(this));
  setModel(&Messages());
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

  connect(this, &QAbstractItemView::doubleClicked, this, [this] { ClickMensagens(); });
  // A jump another feature asks for goes where a double click on the row goes.
  connect(&Messages(), &TMessageModel::activated, this, [this](int row) {
    setCurrentRow(row);
    jumpToRecord(row);
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            emit currentRowChanged(current.isValid() ? current.row() : -1);
          });

  // Messages name pages that are gone once the project window closes.
  TPageManager &pages = Pages();
  connect(&pages, &TPageManager::projectWindowClosed, this, [] {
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
  return Messages().texts();
}

int TMessageList::count() const {
  return Messages().rowCount();
}

int TMessageList::currentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TMessageList::setCurrentRow(int row) {
  const QModelIndex index = Messages().index(row, 0);
  if (!index.isValid()) {
    clearSelection();
    return;
  }
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

TMessageList::RowLook TMessageList::rowLook(int row) {
  if (row < 0 || row >= Messages().rowCount())
    return {};
  const TMessageRecord &r = Messages().record(row);
  if (r.stale)
    return {QColor(0x80, 0x80, 0x80), QIcon()};
  const SeverityLook &look = LookOf(r.severity);
  if (!look.set)
    return {};
  return {look.colour, look.icon};
}

bool TMessageList::jumpToRecord(int row) {
  // A copy: opening the file a record names may change the records.
  const TMessageRecord r = Messages().record(row);
  // An earlier compile's line numbers may point at code mended since.
  if (r.stale || r.line < 1)
    return false;
  TPageEditor *editor = nullptr;
  if (r.page >= 1 && r.page <= static_cast<int>(Pages().pages().size())) {
    if (r.page - 1 != Pages().currentIndex())
      Pages().activate(r.page - 1);
    editor = Pages().page(r.page - 1).editor;
  } else if (!r.file.isEmpty()) {
    // A full path names the file itself, before any search by its name.
    QString origin = r.origin;
    if (origin.isEmpty() && QFileInfo(r.file).isAbsolute())
      origin = r.file;
    const bool search = r.category == QLatin1String(MessageCategory::Search);
    const int line = r.line;
    editor = PosicionarCursor(r.file, line, r.column, origin);
    if (!editor)
      return false;
    // A message about the code marks its line as the compile's errors do; a search result
    // only leads there.
    if (!search) {
      LimparErros();
      SetErrorLine(editor, line);
    }
    return true;
  }
  if (!editor)
    return false;
  const int lineIndex = qBound(0, r.line - 1, qMax(0, editor->lines() - 1));
  editor->setCursorPosition(lineIndex, qMax(0, r.column - 1));
  editor->ensureLineVisible(lineIndex);
  editor->setFocus();
  return true;
}

void TMessageList::ApagarTodas() {
  Messages().clear();
}

void TMessageList::ApagarEsta() {
  if (const int row = currentRow(); row >= 0)
    Messages().removeRow(row);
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
  for (const QString &text : texts())
    bytes += text.toUtf8() + "\r\n";
  QString reason;
  if (!WriteFileAtomically(path, bytes, &reason)) {
    Prompts::instance().message(QStringLiteral("Não foi possível gravar o arquivo %1:\n%2")
                                    .arg(QFileInfo(path).fileName(), reason));
  }
}

bool TMessageList::ClickMensagens() {
  const int row = currentRow();
  if (row < 0)
    return false;
  return jumpToRecord(row);
}

void TMessageList::contextMenuEvent(QContextMenuEvent *event) {
  PM_Mensagens->popup(event->globalPos());
  event->accept();
}
