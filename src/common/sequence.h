// An ordered list of named steps, run in order until one asks to stop. The start-up and close
// sequences are made of these, so a feature adds its step in its place instead of editing a long
// function.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TSequence {
public:
  // A step returns false to end the sequence there.
  using Step = std::function<bool()>;

  void append(const QString &name, Step step);
  // Inserts before the step named `before`; at the end when there is none of that name.
  void insertBefore(const QString &before, const QString &name, Step step);
  // Inserts after the step named `after`; at the end when there is none of that name.
  void insertAfter(const QString &after, const QString &name, Step step);
  // Runs the steps in order; false when a step ended the sequence.
  bool run() const;
  QStringList names() const;
  void clear() { m_steps.clear(); }

private:
  std::vector<std::pair<QString, Step>> m_steps;
};
