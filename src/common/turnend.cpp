/*
 * A single hidden object, parented to the application, collects the pending works. The first work
 * of a turn installs an application-wide event filter and also queues a call to settle. Whichever
 * comes first, that queued call or an input event, runs the works once; settle also removes the
 * filter. The later trigger then finds an empty list and does nothing.
 */
#include "common/turnend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

namespace {

class TurnEnd : public QObject {
public:
  using QObject::QObject;

  void add(QObject *context, std::function<void()> work) {
    // Only the first work of a turn sets up both triggers. Later works just join the list.
    if (m_works.isEmpty()) {
      QCoreApplication::instance()->installEventFilter(this);
      QMetaObject::invokeMethod(this, &TurnEnd::settle, Qt::QueuedConnection);
    }
    m_works.append({QPointer<QObject>(context), std::move(work)});
  }

  void settle() {
    if (m_works.isEmpty())
      return;
    QCoreApplication::instance()->removeEventFilter(this);
    // A work may add new ones; they wait for the next turn.
    const QList<Work> works = std::exchange(m_works, {});
    for (const Work &work : works) {
      if (work.context)
        work.run();
    }
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
      settle();
      break;
    default:
      break;
    }
    // Returning false lets the input event go on to its target, which now meets the settled state.
    return false;
  }

private:
  struct Work {
    QPointer<QObject> context;
    std::function<void()> run;
  };
  QList<Work> m_works;
};

TurnEnd *Instance() {
  // The QPointer turns null if the application destroys the object, and a new one is then made.
  static QPointer<TurnEnd> instance;
  if (!instance)
    instance = new TurnEnd(QCoreApplication::instance());
  return instance;
}

} // namespace

void AtTurnEnd(QObject *context, std::function<void()> work) {
  Instance()->add(context, std::move(work));
}

void SettleTurn() {
  Instance()->settle();
}
