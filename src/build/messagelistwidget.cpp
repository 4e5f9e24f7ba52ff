// The message list, its context menu and the double click that jumps to a message's line. It also
// keeps the error line honest: a page change or a closed page clears it, and so does typing in
// any page's editor.
#include "build/messagelistwidget.h"

#include "build/buildstate.h"
#include "build/errorline.h"
#include "build/messagelist.h"
#include "build/navigation.h"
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

  // Messages name pages that are gone once the project window closes.
  TPageManager &pages = Pages();
  connect(&pages, &TPageManager::projectWindowClosed, this, [this] {
    clear();
    ErrorLine = -1;
  });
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

void TMessageList::appendItems(const QStringList &items, const QString &compiledPath) {
  QElapsedTimer sincePaint;
  sincePaint.start();
  constexpr qsizetype Batch = 200;
  for (qsizetype i = 0; i < items.size(); i += Batch) {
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

void TMessageList::ApagarTodas() {
  clear();
}

void TMessageList::ApagarEsta() {
  const int row = currentRow();
  if (row < 0 || !item(row) || !item(row)->isSelected())
    return;
  delete takeItem(row);
}

void TMessageList::keepOnly(const std::function<bool(const QString &)> &keep) {
  const BusyScreen busy;
  // Rebuilt in runs of the same compiled file, so every kept item keeps where it points.
  QList<std::pair<QString, QStringList>> runs;
  for (int i = 0; i < count(); ++i) {
    const QString text = item(i)->text();
    if (!keep(text))
      continue;
    const QString path = item(i)->data(CompiledPathRole).toString();
    if (runs.isEmpty() || runs.last().first != path)
      runs.append({path, {}});
    runs.last().second << text;
  }
  clear();
  for (const auto &[path, texts] : runs)
    appendItems(texts, path);
}

void TMessageList::ApagarErros() {
  keepOnly([](const QString &text) { return !IsCompilerMessageItem(text); });
}

void TMessageList::ApagarProcura() {
  keepOnly([](const QString &text) { return !IsSearchResultItem(text); });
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
  const QString text = selected->text();
  const std::optional<TMessagePosition> position = MessagePosition(text);
  if (!position)
    return false;
  const QString compiledPath = selected->data(CompiledPathRole).toString();
  TPageEditor *editor =
      PosicionarCursor(MessageFileName(text), position->line, position->column, compiledPath);
  // A file name with blanks is cut by the word scan; the text before the position holds it whole.
  const QString wholeName = MessagePositionFileName(text);
  if (!editor && !wholeName.isEmpty() && wholeName != MessageFileName(text))
    editor = PosicionarCursor(wholeName, position->line, position->column, compiledPath);
  if (!editor)
    return false;
  LimparErros();
  SetErrorLine(editor, position->line);
  return true;
}

void TMessageList::contextMenuEvent(QContextMenuEvent *event) {
  PM_Mensagens->popup(event->globalPos());
  event->accept();
}
