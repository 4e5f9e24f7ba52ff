// Ordered, named steps.
#include "common/sequence.h"

#include <algorithm>

// Appends even when a step of that name already exists, so names need not be unique.
void TSequence::append(const QString &name, Step step) {
  m_steps.emplace_back(name, std::move(step));
}

void TSequence::insertBefore(const QString &before, const QString &name, Step step) {
  // When no step has that name, `at` is end() and the emplace below appends. When several steps
  // share the name, the first one wins.
  const auto at = std::find_if(m_steps.begin(), m_steps.end(),
                               [&before](const auto &entry) { return entry.first == before; });
  m_steps.emplace(at, name, std::move(step));
}

bool TSequence::run() const {
  for (const auto &[name, step] : m_steps) {
    // The first false stops the loop, so no later step runs. An empty sequence returns true.
    if (!step())
      return false;
  }
  return true;
}

QStringList TSequence::names() const {
  QStringList result;
  for (const auto &entry : m_steps)
    result.append(entry.first);
  return result;
}

void TSequence::insertAfter(const QString &after, const QString &name, Step step) {
  auto at = std::find_if(m_steps.begin(), m_steps.end(),
                         [&after](const auto &entry) { return entry.first == after; });
  // The iterator moves past the match only when one was found. For steps A, B, insertAfter("A", C)
  // gives A, C, B; insertAfter("X", C) gives A, B, C.
  if (at != m_steps.end())
    ++at;
  m_steps.emplace(at, name, std::move(step));
}
