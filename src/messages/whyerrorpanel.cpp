// The explanations are looked up when asked for (a hover, a selection with the panel open),
// never while messages are listed, so a compile lists as fast as before.
#include "messages/whyerrorpanel.h"

#include "common/messagemodel.h"
#include "toolchain/buildstate.h"
#include "toolchain/messagecatalogue.h"
#include "messages/messagelistwidget.h"
#include "messages/whyerror.h"
#include "platform/installation.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QString PanelTitle = QStringLiteral("Por que este erro?");

QPointer<QTextBrowser> g_panel;

// Our own catalogue rows first, then the compiler's, as the list's texts were made.
std::optional<TMessageCatalogue::Match> MatchCompilerLine(const QString &line) {
  if (line.isEmpty())
    return std::nullopt;
  std::optional<TMessageCatalogue::Match> match = TMessageCatalogue::overrides().matchLine(line);
  if (!match)
    match = CompilerCatalogue(BuildInstallation().binDir).matchLine(line);
  return match;
}

QString CompilerHtml(int number, const QString &line) {
  const std::optional<TMessageCatalogue::Match> match = MatchCompilerLine(line);
  if (number <= 0 && match)
    number = match->number;
  const TWhyError *why = FindWhyError(number, match ? match->pieces : QStringList());
  return why ? WhyErrorHtml(*why) : QString();
}

QString PanelHtml(int row) {
  if (row < 0)
    return QStringLiteral("<p>Selecione uma mensagem da lista para ver a explicação.</p>");
  const QString html = WhyErrorHtmlForRow(row);
  if (!html.isEmpty())
    return html;
  return QStringLiteral("<p>Ainda não há explicação para esta mensagem.</p><p>Leia a linha "
                        "indicada e a anterior: a maioria dos erros está nelas.</p>");
}

void ShowIn(TMessageList *list) {
  if (!g_panel) {
    auto *window = new QWidget(list->window(), Qt::Tool);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("frm_PorQueEsteErro"));
    window->setWindowTitle(PanelTitle);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    g_panel = new QTextBrowser(window);
    g_panel->setObjectName(QStringLiteral("tb_explicacao"));
    layout->addWidget(g_panel);
    window->resize(520, 420);
    QObject::connect(list, &TMessageList::currentRowChanged, g_panel, [](int current) {
      if (g_panel)
        g_panel->setHtml(PanelHtml(current));
    });
  }
  g_panel->setHtml(PanelHtml(list->currentIndex().row()));
  QWidget *window = g_panel->window();
  window->show();
  window->raise();
}

// Rich tool tips on the items that have an explanation; the list's own tip elsewhere.
class TToolTips : public QObject {
public:
  explicit TToolTips(TMessageList *list) : QObject(list), m_list(list) {
    list->viewport()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::ToolTip)
      return false;
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex under = m_list->indexAt(help->pos());
    const QString html = under.isValid() ? WhyErrorHtmlForRow(under.row()) : QString();
    if (html.isEmpty())
      return false;
    QToolTip::showText(help->globalPos(),
                       QStringLiteral("<div style='width: 460px'>%1<p><i>F1 abre esta "
                                      "explicação numa janela que acompanha a lista.</i></p>"
                                      "</div>")
                           .arg(html),
                       m_list->viewport());
    return true;
  }

private:
  TMessageList *m_list;
};

class TListKeys : public QObject {
public:
  explicit TListKeys(TMessageList *list) : QObject(list), m_list(list) {
    list->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((!override && event->type() != QEvent::KeyPress) ||
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
      return false;
    // F1 is also the menu's key for the guide: claiming it before the shortcut is looked up
    // keeps it for the explanation while the list has the focus.
    if (override) {
      event->accept();
      return true;
    }
    ShowIn(m_list);
    return true;
  }

private:
  TMessageList *m_list;
};

} // namespace

QString WhyErrorHtmlForRow(int row) {
  if (row < 0 || row >= Messages().rowCount())
    return QString();
  const TMessageRecord &record = Messages().record(row);
  if (record.category == QLatin1String(MessageCategory::Run))
    return RuntimeWhyErrorHtml(record.number);
  return CompilerHtml(record.number, record.original);
}

void AttachWhyError(TMessageList *list) {
  // F1 is the list's own key (not a command): it works where the list has the focus. The
  // context menu stays as it is; the tool tip tells of the key.
  new TListKeys(list);
  new TToolTips(list);
}

QString WhyErrorPanelText() {
  return g_panel && g_panel->window()->isVisible() ? g_panel->toPlainText() : QString();
}
