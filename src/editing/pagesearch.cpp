// The search across pages. The Windows original yielded to the message loop after every line;
// here pending events are processed whenever 15 ms have passed since the last time (and after
// every page), which keeps the window just as responsive without paying for an event-loop pass
// per line: 100,000 lines would otherwise spend most of their time there.
#include "editing/pagesearch.h"

#include "common/messagemodel.h"
#include "common/prompts.h"
#include "editing/searchrules.h"
#include "editing/textrules.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {
QPointer<TFindPagesDialog> g_dialog;
bool g_searchAllowed = false; // set by the menu command, used up by one search
bool g_searching = false;

constexpr int YieldMilliseconds = 15;

class TWaitCursor {
public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
};

QString PageText(TPageEditor *editor) {
  const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const auto *bytes = reinterpret_cast<const char *>(
      editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  return QString::fromUtf8(bytes, length);
}

void Search(const QString &text, bool matchCase) {
  const QString wanted = matchCase ? text : AsciiUpper(text);
  // The list is compared without regard to letter case, so a repeated search adds nothing.
  QSet<QString> listed;
  for (const QString &line : Messages().texts())
    listed.insert(line.toCaseFolded());
  QList<TMessageRecord> pending;
  auto flush = [&pending] {
    if (!pending.isEmpty())
      Messages().publish(pending);
    pending.clear();
  };

  QElapsedTimer sinceYield;
  sinceYield.start();
  auto yield = [&] {
    flush();
    QCoreApplication::processEvents();
    sinceYield.restart();
  };

  // Pages may close while events are processed: the count is read again for every page.
  for (int slot = 0; slot < static_cast<int>(Pages().pages().size()); ++slot) {
    const PageSlot &open = Pages().page(slot);
    TPageEditor *editor = open.editor;
    if (!editor)
      break;
    // The page as it is now: pages closed or edited while events are processed cannot pull the
    // text from under the search.
    const QString name = open.name;
    const QString filePath = open.filePath;
    const bool inUse = name != QLatin1String("%");
    const QString page = PageText(editor);
    int index = 0;
    for (qsizetype from = 0; from <= page.size(); ++index) {
      qsizetype to = page.indexOf(QLatin1Char('\n'), from);
      if (to < 0)
        to = page.size();
      const QString line = page.mid(from, to - from);
      if (inUse && PageLineMatchesFolded(line, wanted, matchCase)) {
        TMessageRecord record;
        record.category = QLatin1String(MessageCategory::Search);
        record.severity = TMessageSeverity::Info;
        record.text = SearchResultLine(name, index, line);
        record.original = line;
        if (filePath != QLatin1String("-"))
          record.file = filePath;
        record.page = slot + 1;
        record.line = index + 1; // records count lines from 1; the shown text keeps the 0
        record.column = 1;
        const QString key = record.text.toCaseFolded();
        if (!listed.contains(key)) {
          listed.insert(key);
          pending.append(record);
        }
      }
      if (sinceYield.elapsed() >= YieldMilliseconds)
        yield();
      from = to + 1;
    }
    yield();
  }
  flush();
}
} // namespace

TFindPagesDialog::TFindPagesDialog(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Procurar nas páginas"));
  setModal(false);
  auto *label = new QLabel(QStringLiteral("&Localizar:"), this);
  findText = new QLineEdit(this);
  label->setBuddy(findText);
  matchCase = new QCheckBox(QStringLiteral("&Diferenciar maiúsculas"), this);
  findButton = new QPushButton(QStringLiteral("Localizar &próxima"), this);
  cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
  findButton->setDefault(true);

  auto *row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(findText, 1);
  auto *left = new QVBoxLayout;
  left->addLayout(row);
  left->addWidget(matchCase);
  left->addStretch();
  auto *buttons = new QVBoxLayout;
  buttons->addWidget(findButton);
  buttons->addWidget(cancelButton);
  buttons->addStretch();
  auto *layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
  resize(400, 100);

  connect(findButton, &QPushButton::clicked, this, &TFindPagesDialog::find);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TBProcurarPaginasClick() {
  if (!g_dialog) {
    g_dialog = new TFindPagesDialog(Prompts::dialogParent());
    QObject::connect(g_dialog, &TFindPagesDialog::find, g_dialog, [] { FindDialog1Find(); });
  }
  g_searchAllowed = true;
  g_dialog->show();
  g_dialog->raise();
  g_dialog->activateWindow();
  g_dialog->findText->setFocus();
}

void FindDialog1Find() {
  if (!g_searchAllowed || !g_dialog || g_searching)
    return;
  g_searchAllowed = false;
  g_searching = true;
  TWaitCursor wait;
  const QString text = g_dialog->findText->text();
  const bool matchCase = g_dialog->matchCase->isChecked();
  g_dialog->close();
  try {
    QCoreApplication::processEvents();
    Search(text, matchCase);
  } catch (...) {
    // A failure ends the search quietly; the results listed so far stay.
  }
  g_searching = false;
}

void SearchAllPages(const QString &text, bool matchCase) {
  if (g_searching)
    return;
  g_searching = true;
  TWaitCursor wait;
  try {
    Search(text, matchCase);
  } catch (...) {
  }
  g_searching = false;
}

TFindPagesDialog *FindPagesDialog() {
  return g_dialog;
}

void ResetPageSearch() {
  delete g_dialog.data();
  g_searchAllowed = false;
  g_searching = false;
}
