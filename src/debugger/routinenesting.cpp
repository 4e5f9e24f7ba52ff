// Walks the tokens once: a routine header opens a routine, its body's begin ... end closes it;
// begin, case, try, asm and record each open a block closed by an end.
#include "debugger/routinenesting.h"

#include "scanner/pascaltokenizer.h"

#include <vector>

QHash<QString, QString> RoutineParents(QStringView source) {
  struct Open {
    QString name;
    int bodyDepth = -1; // the block depth its begin opened at; -1 before its body
  };
  std::vector<Open> open;
  QHash<QString, QString> parents;
  int depth = 0;
  bool expectName = false;
  const std::vector<TPascalToken> tokens = TPascalTokenizer::tokenizeText(source);
  for (const TPascalToken &token : tokens) {
    if (token.kind == TPascalTokenKind::Whitespace || token.kind == TPascalTokenKind::Comment ||
        token.kind == TPascalTokenKind::Directive)
      continue;
    const QString word = source.sliced(token.start, token.length).toString().toLower();
    if (expectName) {
      expectName = false;
      if (token.kind == TPascalTokenKind::Identifier) {
        const QString name = word.toUpper();
        if (!open.empty())
          parents.insert(name, open.back().name);
        open.push_back({name, -1});
        continue;
      }
      // procedure types (TProc = procedure(x: Integer)) open nothing
    }
    if ((token.kind == TPascalTokenKind::Identifier ||
         token.kind == TPascalTokenKind::ReservedWord) &&
        (word == QLatin1String("forward") || word == QLatin1String("external"))) {
      if (!open.empty() && open.back().bodyDepth < 0)
        open.pop_back();
      continue;
    }
    if (token.kind != TPascalTokenKind::ReservedWord)
      continue;
    if (word == QLatin1String("procedure") || word == QLatin1String("function")) {
      expectName = true;
    } else if (word == QLatin1String("begin")) {
      if (!open.empty() && open.back().bodyDepth < 0)
        open.back().bodyDepth = depth;
      ++depth;
    } else if (word == QLatin1String("case") || word == QLatin1String("try") ||
               word == QLatin1String("asm") || word == QLatin1String("record")) {
      ++depth;
    } else if (word == QLatin1String("end")) {
      depth = qMax(0, depth - 1);
      if (!open.empty() && open.back().bodyDepth == depth)
        open.pop_back();
    }
  }
  return parents;
}
