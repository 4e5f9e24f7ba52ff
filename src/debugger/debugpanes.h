// The two panes of a debugging run: "Variáveis" (every variable the stopped line sees, with its
// type and value, the ones the last step changed highlighted) and "Chamadas" (the routines
// called so far, with their arguments).
#pragma once

#include "debugger/debugsession.h"

#include <QHash>
#include <QListWidget>
#include <QSet>
#include <QTreeWidget>
#include <QWidget>

class QLabel;

namespace DebugPane {
// The docks' object names, and their titles.
inline constexpr char VariablesId[] = "Variaveis";
inline constexpr char CallsId[] = "Chamadas";
inline QString VariablesTitle() {
  return QStringLiteral("Variáveis");
}
inline QString CallsTitle() {
  return QStringLiteral("Chamadas");
}
} // namespace DebugPane

class TVariablesPane : public QWidget {
  Q_OBJECT
public:
  // Values longer than this are cut with "…"; a double click shows them whole.
  static constexpr int LongValue = 120;
  // Where an item keeps whether the last step changed it, and its whole value.
  static constexpr int ChangedRole = Qt::UserRole + 1;
  static constexpr int FullValueRole = Qt::UserRole + 2;
  static constexpr int KeyRole = Qt::UserRole + 3;

  explicit TVariablesPane(QWidget *parent = nullptr);
  static TVariablesPane *instance();

  // Shows a frame's variables; a value whose key was in `before` with another value is
  // highlighted as changed. Items the learner opened stay open.
  void showScope(const TDebugScope &scope, const QHash<QString, QString> &before);
  // Nothing to show, and why ("O programa terminou com código 0").
  void showText(const QString &state);
  // The state line above the tree.
  void setState(const QString &text, bool failure = false);
  QString state() const;

  QTreeWidget *tree() const { return m_tree; }
  // The row of a variable by its section and path ("Globais|soma"), or null.
  QTreeWidgetItem *item(const QString &key) const;
  // Every value shown now by key: what the next step compares with.
  static QHash<QString, QString> Values(const TDebugScope &scope);

signals:
  // The learner asked for the elements past the "…" row of variable `name`.
  void moreWanted(const QString &name);

private:
  void addRows(QTreeWidgetItem *parent, const QString &section, const QList<TDebugValue> &rows,
               const QHash<QString, QString> &before);

  QLabel *m_state = nullptr;
  QTreeWidget *m_tree = nullptr;
  QSet<QString> m_open; // keys of the items the learner expanded
};

class TCallsPane : public QListWidget {
  Q_OBJECT
public:
  // Where a row keeps its frame's level.
  static constexpr int LevelRole = Qt::UserRole + 1;

  explicit TCallsPane(QWidget *parent = nullptr);
  static TCallsPane *instance();
  void showFrames(const QList<TDebugFrame> &frames);

signals:
  void frameChosen(int level, int line);
};
