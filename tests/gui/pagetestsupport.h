// Helpers shared by the page command tests: prompts that also note which page was current and
// which filter a dialog showed, and small steps on pages.
#pragma once

#include "editor/tpageeditor.h"
#include "pages/pages.h"
#include "scriptedprompts.h"

#include <QFile>
#include <QtTest>

// Remembers, for every question and dialog, the name of the page that was current then and the
// filter the dialog was given.
class RecordingPrompts : public ScriptedPrompts {
public:
  QStringList currentAtAsk;
  QStringList filters;

  bool question(const QString &caption, const QString &text) override {
    note(QString());
    return ScriptedPrompts::question(caption, text);
  }
  Answer questionWithCancel(const QString &caption, const QString &text) override {
    note(QString());
    return ScriptedPrompts::questionWithCancel(caption, text);
  }
  QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override {
    note(filter);
    return ScriptedPrompts::saveFileName(caption, dir, filter);
  }
  QString openFileName(const QString &caption, const QString &dir, const QString &filter) override {
    note(filter);
    return ScriptedPrompts::openFileName(caption, dir, filter);
  }

  static RecordingPrompts *installNew() {
    auto prompts = std::make_unique<RecordingPrompts>();
    RecordingPrompts *raw = prompts.get();
    Prompts::install(std::move(prompts));
    return raw;
  }

  QStringList kinds() const {
    QStringList out;
    for (const AskedPrompt &p : asked)
      out << p.kind;
    return out;
  }
  QStringList questionTexts() const {
    QStringList out;
    for (const AskedPrompt &p : asked) {
      if (p.kind == QLatin1String("question"))
        out << p.text;
    }
    return out;
  }

private:
  void note(const QString &filter) {
    currentAtAsk << (CurrentPage >= 1 ? PageTable[CurrentPage].name : QString());
    filters << filter;
  }
};

inline QByteArray FileBytes(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray("<missing>");
  return file.readAll();
}

inline void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Types into the current page the way a change of text reaches the page: through the editor.
inline void TypeInto(TPageEditor *editor, const QString &text) {
  editor->insertAt(text, 0, 0);
}
