// Reads the compiler's English diagnostics by fixed phrases and words them in Portuguese.
//
// The rules look for phrases anywhere in the line and cut names out by the positions of other
// words; they do not parse the compiler's message grammar. Positions follow the 1-based
// convention of the rules (0 for a word that is missing), so a missing anchor cuts from where
// the arithmetic points, exactly as users of the classic IDE have always seen it.
#include "build/compilermessages.h"

#include <QRegularExpression>

namespace {

// Only ASCII letters change, so every position in the upper-cased text is the same position
// in the line as printed.
QString AsciiUpper(const QString &text) {
  QString upper = text;
  for (QChar &c : upper) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 'a' + 'A');
  }
  return upper;
}

// 1-based position of the first occurrence, 0 when missing.
qsizetype Pos(const QString &text, QLatin1StringView word) {
  return text.indexOf(word) + 1;
}

// count characters from the 1-based start; empty when start is past the end or count <= 0.
QString Copy(const QString &text, qsizetype start, qsizetype count) {
  if (start < 1)
    start = 1;
  if (start > text.size() || count <= 0)
    return QString();
  return text.mid(start - 1, count);
}

QString RestFrom(const QString &text, qsizetype start) {
  return Copy(text, start, text.size());
}

// From k after the first `from` up to just before the first `to`.
QString Between(const QString &line, QLatin1StringView from, qsizetype k, QLatin1StringView to) {
  const qsizetype start = Pos(line, from) + k;
  return Copy(line, start, Pos(line, to) - start);
}

QString CountSentence(const QString &digits) {
  // Leading zeros stay in the text; the number itself may be longer than any integer.
  qsizetype first = 0;
  while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
    ++first;
  const bool belowTwo = digits.size() - first == 1 && digits.at(first) < QLatin1Char('2');
  return belowTwo ? QStringLiteral(" Existe %1 erro na compilação do módulo.").arg(digits)
                  : QStringLiteral(" Existem %1 erros na compilação do módulo.").arg(digits);
}

} // namespace

TMessageKind ClassifyCompilerLine(const QString &line) {
  const QString upper = AsciiUpper(line);
  if (upper.contains(QLatin1String("CONDITIONAL I386 WAS NOT SET AT STARTUP IN LAST COMPILATION")))
    return TMessageKind::None;
  // What the native compiler says about its own work. "1 warning(s) issued" would otherwise be
  // one more warning, and a page saved as errors.pas or in a folder named Hints would turn its
  // own "Compiling"/"Linking" lines into messages and never count as built.
  if (upper.contains(QLatin1String("START OF READING CONFIG FILE")) ||
      upper.contains(QLatin1String("END OF READING CONFIG FILE")))
    return TMessageKind::None;
  static const QRegularExpression closingCount(
      QStringLiteral("^\\s*\\d+ (hint|warning|note)\\(s\\) issued\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  if (closingCount.match(line).hasMatch())
    return TMessageKind::None;
  if (line.startsWith(QLatin1String("Compiling ")) || line.startsWith(QLatin1String("Linking ")) ||
      line.startsWith(QLatin1String("Assembling ")))
    return TMessageKind::None;

  if (upper.contains(QLatin1String("HINT")))
    return TMessageKind::Hint;
  if (upper.contains(QLatin1String("WARNING")))
    return TMessageKind::Warning;
  if (upper.contains(QLatin1String("ERROR")) || upper.contains(QLatin1String("FATAL")))
    return TMessageKind::Error;
  return TMessageKind::None;
}

namespace {
QString TagOf(const QString &upper) {
  // Every test runs: the last class word with a colon names the tag.
  QString tag;
  if (upper.contains(QLatin1StringView("HINT:")))
    tag = QStringLiteral("[Aviso] ");
  if (upper.contains(QLatin1StringView("WARNING:")))
    tag = QStringLiteral("[Alerta] ");
  if (upper.contains(QLatin1StringView("ERROR:")))
    tag = QStringLiteral("[Erro] ");
  if (upper.contains(QLatin1StringView("FATAL:")))
    tag = QStringLiteral("[Fatal] ");
  return tag;
}
} // namespace

QString CompilerMessageTag(const QString &line) {
  return TagOf(AsciiUpper(line));
}

QString TranslateCompilerMessage(const QString &line, const QString &currentPageName) {
  const QString upper = AsciiUpper(line);
  auto has = [&upper](const char *upperPattern) {
    return upper.contains(QLatin1StringView(upperPattern));
  };
  const QString tag = TagOf(upper);

  const qsizetype close = line.indexOf(QLatin1Char(')'));
  const QString prefix = tag + (close < 0 ? QString() : line.left(close + 1)) + QLatin1Char(':');

  // Every phrase that matches rewrites the result, so the last one in this order decides.
  QString result = line;
  if (has("IDENTIFIER NOT FOUND")) {
    const QString name = RestFrom(line, Pos(upper, QLatin1String("FOUND")) + 6);
    result = prefix + QStringLiteral(" Identificador ") + name + QStringLiteral(" não encontrado");
  }
  if (has("STRING EXCEEDS LINE"))
    result = prefix + QStringLiteral(" String não terminada");
  if (has("ILLEGAL EXPRESSION"))
    result = prefix + QStringLiteral(" Expressão ilegal");
  if (has("ILLEGAL UNIT NAME")) {
    result = prefix + QStringLiteral(" Nome de unit inválida: ") +
             RestFrom(line, Pos(line, QLatin1String("name:")) + 6);
  }
  if (has("NO SOURCE FILE NAME IN COMMAND LINE")) {
    result = currentPageName + QStringLiteral(": ") +
             QStringLiteral(" O arquivo não pôde ser compilado, salve-o antes de compilar.");
  }
  if (has("DOES NOT SEEM TO BE INITIALIZED")) {
    result = prefix + QStringLiteral(" A variável ") +
             Between(line, QLatin1String("Variable"), 8, QLatin1String("does")) +
             QStringLiteral(" não foi inicializada");
  }
  if (has("T FIND UNIT")) {
    result = prefix + QStringLiteral(" Não foi possível encontrar a unit: ") +
             RestFrom(line, Pos(line, QLatin1String("unit ")) + 5);
  }
  if (has("EXPECTED BUT")) {
    result = prefix + QStringLiteral(" Erro de sintaxe, ") +
             Between(line, QLatin1String("error,"), 6, QLatin1String("expected")) +
             QStringLiteral(" esperado porém ") +
             Between(line, QLatin1String("but"), 3, QLatin1String("found")) +
             QStringLiteral(" foi encontrado.");
  }
  if (has("NOT USED IN")) {
    const QString rest = RestFrom(line, Pos(line, QLatin1String("in ")) + 2);
    if (has("UNIT ")) {
      result = tag + QStringLiteral("Unit ") +
               Between(line, QLatin1String("Unit"), 4, QLatin1String("not")) +
               QStringLiteral(" não usada em ") + rest;
    } else if (has("VARIABLE ")) {
      result = tag + QStringLiteral("Variável ") +
               Between(line, QLatin1String("variable"), 8, QLatin1String("not")) +
               QStringLiteral(" não usada em ") + rest;
    }
  }
  if (has("ERRORS COMPILING MODULE, STOPPING") && has("THERE WERE")) {
    QString digits;
    for (const QChar c : RestFrom(line, Pos(line, QLatin1String(":")) + 1)) {
      if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        digits += c;
    }
    result =
        digits.isEmpty() ? line : tag + currentPageName + QLatin1Char(':') + CountSentence(digits);
  }
  return result;
}

QString CompilerMessageItem(const QString &body) {
  return MessageItemPrefix + body;
}

QString SearchResultItem(const QString &pageName, int line, const QString &lineText) {
  return SearchResultItemPrefix + pageName + QLatin1Char('(') + QString::number(line) +
         QStringLiteral("): \"") + lineText + QLatin1Char('"');
}
