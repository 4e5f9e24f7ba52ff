// Keeping modified pages in the recovery store and offering them back after a crash. The
// interface thread only copies the editor's bytes; encoding and writing happen on one writer
// thread, in the order they were asked for, so a removal never overtakes the write before it.
#include "pages/recoverywatcher.h"

#include "common/prompts.h"
#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/recoverydialog.h"
#include "pages/tfrm_child.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

namespace {
QPointer<TRecoveryWatcher> Instance;
RecoveryChooser Chooser;

// The editor's whole text as it holds it (UTF-8), in one copy. Scintilla closes its gap first,
// a single move, instead of building a QString and encoding it again as text() would.
QByteArray EditorBytes(TPageEditor *editor) {
  const auto length =
      static_cast<qsizetype>(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  const auto *data = reinterpret_cast<const char *>(
      editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  return data ? QByteArray(data, length) : QByteArray();
}

TRecoveryRecord Snapshot(TPageEditor *editor, const PageSlot &slot) {
  TRecoveryRecord record;
  record.filePath = slot.filePath == QLatin1String("-") ? QString() : slot.filePath;
  record.name = slot.name;
  record.kind = slot.kind;
  record.encoding = editor->sourceEncoding();
  record.byteOrderMark = editor->byteOrderMark();
  // The line ends its file had, so saving the recovered page writes the same bytes.
  record.lineEnd = slot.lineBreak == QLatin1String("\n")   ? RecoveryLineEnd::Lf
                   : slot.lineBreak == QLatin1String("\r") ? RecoveryLineEnd::Cr
                                                           : RecoveryLineEnd::CrLf;
  record.text = EditorBytes(editor);
  record.diskState = KnownDiskState(editor);
  return record;
}

// A recovered "Project3" must not meet a new "Project3" later in the session.
void KeepCountersPast(const QString &name) {
  static const QRegularExpression numbered(QStringLiteral("^(Project|Unit)(\\d+)$"));
  const QRegularExpressionMatch m = numbered.match(name);
  if (!m.hasMatch())
    return;
  int &counter = m.captured(1) == QLatin1String("Project") ? ProjectCounter : UnitCounter;
  counter = std::max(counter, m.captured(2).toInt());
}
} // namespace

QString TRecoveryWatcher::defaultRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/tarvelo/recuperacao");
}

TRecoveryWatcher::TRecoveryWatcher(const QString &root, QObject *parent)
    : QObject(parent), m_store(std::make_shared<TRecoveryStore>(root)),
      m_writer(std::make_unique<QThreadPool>()) {
  Instance = this;
  // One writer: records of one page are written and removed in the order asked.
  m_writer->setMaxThreadCount(1);
  // Without a store the program runs as before, only without recovery.
  // The user hears of it once the window is up (offerRecoveredTexts).
  if (!m_store->open())
    qWarning("tarvelo: no recovery folder at %s", qPrintable(root));
  TPageManager &pages = Pages();
  connect(&pages, &TPageManager::pageAdded, this, [this](int index) {
    if (index >= 0 && index < MaxPages)
      follow(PageTable[index + 1].editor);
  });
  connect(&pages, &TPageManager::pageRemoved, this, &TRecoveryWatcher::dropGonePages);
  connect(&pages, &TPageManager::pagesRemovedFrom, this, &TRecoveryWatcher::dropGonePages);
  connect(&pages, &TPageManager::projectWindowClosed, this, &TRecoveryWatcher::dropGonePages);
  // A save marks the page unmodified and refreshes the status panel.
  connect(&pages, &TPageManager::statusRefreshed, this, &TRecoveryWatcher::dropSavedPages);
}

TRecoveryWatcher::~TRecoveryWatcher() {
  m_writer->waitForDone();
  m_writer.reset();
  m_store.reset();
}

TRecoveryWatcher *TRecoveryWatcher::instance() {
  return Instance;
}

void TRecoveryWatcher::setChooser(RecoveryChooser chooser) {
  Chooser = std::move(chooser);
}

void TRecoveryWatcher::waitForWrites() {
  m_writer->waitForDone();
}

void TRecoveryWatcher::follow(TPageEditor *editor) {
  if (!editor || !m_store->isOpen() || m_followed.contains(editor))
    return;
  m_followed.insert(editor);
  connect(editor, &TPageEditor::changed, this, [this, editor] { onChanged(editor); });
  connect(editor, &QObject::destroyed, this, [this, editor] {
    m_followed.remove(editor);
    forget(editor, true);
  });
}

void TRecoveryWatcher::onChanged(TPageEditor *editor) {
  // Called for every key: no more than a lookup and a timer restart.
  auto it = m_pages.find(editor);
  if (it == m_pages.end()) {
    Entry entry;
    entry.id = QString::number(++m_nextId);
    entry.timer = new QTimer(this);
    entry.timer->setSingleShot(true);
    connect(entry.timer, &QTimer::timeout, this, [this, editor] { writeNow(editor); });
    it = m_pages.insert(editor, entry);
  }
  it->timer->start(m_delay);
}

void TRecoveryWatcher::writeNow(TPageEditor *editor) {
  auto it = m_pages.find(editor);
  if (it == m_pages.end())
    return;
  const int index = Pages().indexOf(editor);
  if (index < 0) {
    forget(editor, true);
    return;
  }
  const PageSlot &slot = PageTable[index + 1];
  if (slot.state != QLatin1Char('T'))
    return; // saved meanwhile; the status refresh of the save forgets it
  it->written = true;
  m_writer->start([store = m_store, id = it->id, record = Snapshot(editor, slot)] {
    if (!store->write(id, record))
      qWarning("tarvelo: could not write recovery text %s", qPrintable(store->fileFor(id)));
  });
}

void TRecoveryWatcher::forget(TPageEditor *editor, bool removeRecord) {
  auto it = m_pages.find(editor);
  if (it == m_pages.end())
    return;
  delete it->timer;
  if (removeRecord && it->written)
    m_writer->start([store = m_store, id = it->id] { store->remove(id); });
  m_pages.erase(it);
}

void TRecoveryWatcher::dropGonePages() {
  const QList<TPageEditor *> editors = m_pages.keys();
  for (TPageEditor *editor : editors) {
    if (Pages().indexOf(editor) < 0)
      forget(editor, true);
  }
}

void TRecoveryWatcher::dropSavedPages() {
  if (m_pages.isEmpty())
    return;
  for (int page = 1; page <= MaxPages && !PageTable[page].isFree(); ++page) {
    TPageEditor *editor = PageTable[page].editor;
    if (PageTable[page].state == QLatin1Char('F') && m_pages.contains(editor))
      forget(editor, true);
  }
}

void TRecoveryWatcher::offerRecoveredTexts() {
  if (!m_store->isOpen()) {
    // Once, at the start: a user who counts on getting the text back after a crash must know
    // that this session keeps nothing.
    if (!m_toldUnavailable) {
      m_toldUnavailable = true;
      const QString why = m_store->openError();
      Shell().showStatusText(
          QStringLiteral("Textos não salvos não serão guardados para recuperação: %1").arg(why));
      Prompts::instance().message(
          QStringLiteral("Os textos não salvos desta sessão não poderão ser recuperados depois "
                         "de uma falha: %1. Salve o seu trabalho com frequência, ou libere a "
                         "gravação na sua pasta pessoal.")
              .arg(why));
    }
    return;
  }
  const QList<TRecoveredText> texts = m_store->takeOrphans();
  std::optional<QList<bool>> answer;
  if (!texts.isEmpty())
    answer = Chooser ? Chooser(texts) : TRecoveryDialog::ask(texts);
  if (answer && answer->size() == texts.size()) {
    for (qsizetype i = 0; i < texts.size(); ++i) {
      const TRecoveredText &text = texts[i];
      if (!answer->at(i)) {
        QFile::remove(text.file);
        continue;
      }
      // A full table keeps the text for the next start.
      if (PageTable.isFull())
        continue;
      const TRecoveryRecord &record = text.record;
      const QString path = record.filePath.isEmpty() ? QStringLiteral("-") : record.filePath;
      QString name = record.name;
      if (name.isEmpty())
        name = path == QLatin1String("-") ? QStringLiteral("Recuperado") : PageNameFromPath(path);
      if (path == QLatin1String("-"))
        KeepCountersPast(name);
      const QString lineBreak = record.lineEnd == RecoveryLineEnd::Lf ? QStringLiteral("\n")
                                : record.lineEnd == RecoveryLineEnd::Cr ? QStringLiteral("\r")
                                                                        : QStringLiteral("\r\n");
      TTextFile source;
      source.text = QString::fromUtf8(record.text);
      source.encoding = record.encoding;
      source.byteOrderMark = record.byteOrderMark;
      source.lineBreak = lineBreak;
      const int index = Pages().addPage(name, path, record.kind, source);
      PageSlot &slot = PageTable[index + 1];
      slot.state = QLatin1Char('T');
      // What the file was when the text was kept: a change made since then is another
      // program's, and a save asks before replacing it, as for any open page.
      SetKnownDiskState(slot.editor, record.diskState);
      if (frm_Child)
        frm_Child->AtualizaStatus();
      // The text moves into this session's folder before the old record goes, so a crash
      // right now still finds one of them.
      TPageEditor *editor = slot.editor;
      onChanged(editor);
      auto it = m_pages.find(editor);
      it->timer->stop();
      it->written = true;
      if (m_store->write(it->id, Snapshot(editor, slot)))
        QFile::remove(text.file);
    }
  }
  m_store->releaseOrphans();
}
