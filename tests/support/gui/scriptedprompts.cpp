// Scripted answers for the program's dialogs.
#include "scriptedprompts.h"

QVariant ScriptedPrompts::next() {
  // With the queue empty the answer is an invalid QVariant. toBool() turns it into false,
  // toString() into an empty string, and the optional-returning prompts into nullopt.
  return answers.isEmpty() ? QVariant() : answers.dequeue();
}

QStringList ScriptedPrompts::messages() const {
  QStringList out;
  for (const AskedPrompt &p : asked) {
    // Keeps only plain messages. Questions and dialogs stay in asked but are left out here.
    if (p.kind == QLatin1String("message"))
      out << p.text;
  }
  return out;
}

void ScriptedPrompts::message(const QString &text) {
  // Messages have no caption, so their text goes in the text field.
  asked.append({QStringLiteral("message"), QString(), text});
}

bool ScriptedPrompts::question(const QString &caption, const QString &text) {
  asked.append({QStringLiteral("question"), caption, text});
  // Each question takes one answer from the front of the queue. An answer that is not a bool is
  // read by QVariant's toBool rules.
  return next().toBool();
}

Prompts::Answer ScriptedPrompts::questionWithCancel(const QString &caption, const QString &text) {
  asked.append({QStringLiteral("question"), caption, text});
  const QVariant v = next();
  // An Answer queued with Cancel() or fromValue is returned as it is. Anything else is read as a
  // bool, so an empty queue gives No.
  if (v.metaType() == QMetaType::fromType<Answer>())
    return v.value<Answer>();
  return v.toBool() ? Answer::Yes : Answer::No;
}

QString ScriptedPrompts::openFileName(const QString &caption, const QString &dir, const QString &) {
  // File dialogs record the starting folder in text. The filter is not recorded.
  asked.append({QStringLiteral("open"), caption, dir});
  return next().toString();
}

QString ScriptedPrompts::saveFileName(const QString &caption, const QString &dir, const QString &) {
  asked.append({QStringLiteral("save"), caption, dir});
  return next().toString();
}

QString ScriptedPrompts::existingDirectory(const QString &caption, const QString &dir) {
  asked.append({QStringLiteral("folder"), caption, dir});
  return next().toString();
}

std::optional<QString> ScriptedPrompts::inputText(const QString &caption, const QString &label,
                                                  const QString &) {
  asked.append({QStringLiteral("input"), caption, label});
  const QVariant v = next();
  // Only an invalid answer cancels. A queued empty string is still a valid, empty input.
  if (!v.isValid())
    return std::nullopt;
  return v.toString();
}

std::optional<QFont> ScriptedPrompts::font(const QFont &) {
  asked.append({QStringLiteral("font"), QString(), QString()});
  const QVariant v = next();
  if (!v.isValid())
    return std::nullopt;
  return v.value<QFont>();
}

std::optional<QColor> ScriptedPrompts::colour(const QColor &) {
  asked.append({QStringLiteral("colour"), QString(), QString()});
  const QVariant v = next();
  if (!v.isValid())
    return std::nullopt;
  return v.value<QColor>();
}

ScriptedPrompts *ScriptedPrompts::installNew() {
  auto prompts = std::make_unique<ScriptedPrompts>();
  ScriptedPrompts *raw = prompts.get();
  // Ownership moves to Prompts. The returned pointer is for queuing answers and reading asked.
  Prompts::install(std::move(prompts));
  return raw;
}
