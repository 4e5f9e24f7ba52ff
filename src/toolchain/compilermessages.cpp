// Reads the compiler's English diagnostics by fixed phrases and words them in Portuguese.
//
// A line of the compiler's usual shape ("file(l,c) Class: text") is read by its parts: the class
// word at its place gives the kind and the tag, and the phrases are looked for in the message
// text alone, so nothing in a file name (parentheses, "found", "unit", "hint") can move a cut or
// change the kind, and every name is cut without the blanks around it. Other lines keep the
// classic rules: phrases anywhere in the line, names cut by the positions of other words
// (1-based, 0 for a word that is missing).
#include "toolchain/compilermessages.h"

#include <QRegularExpression>

#include <array>
#include <initializer_list>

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

// The pieces that are not empty, one blank between them: a name cut out of a line brings no
// blanks of its own into the sentence.
QString Words(std::initializer_list<QString> pieces) {
  QString out;
  for (const QString &piece : pieces) {
    const QString p = piece.trimmed();
    if (p.isEmpty())
      continue;
    if (!out.isEmpty())
      out += QLatin1Char(' ');
    out += p;
  }
  return out;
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

QString TagOfClassWord(QStringView word) {
  if (word == u"Hint")
    return QStringLiteral("[Aviso] ");
  if (word == u"Warning")
    return QStringLiteral("[Alerta] ");
  if (word == u"Error")
    return QStringLiteral("[Erro] ");
  if (word == u"Fatal")
    return QStringLiteral("[Fatal] ");
  return QString();
}

// The token classes the compiler names in its syntax errors, quotes kept: ""identifier"",
// ""identifier WRITELN"", ""ordinal const""…; keywords and symbols stay as they are.
QString TokenInPortuguese(const QString &piece) {
  const bool quoted =
      piece.size() >= 2 && piece.startsWith(QLatin1Char('"')) && piece.endsWith(QLatin1Char('"'));
  QString token = quoted ? piece.mid(1, piece.size() - 2) : piece;
  static const std::array<std::pair<const char *, const char *>, 6> classes = {{
      {"ordinal const", "constante ordinal"},
      {"const string", "constante string"},
      {"const real", "constante real"},
      {"const char", "constante caractere"},
      {"end of file", "fim do arquivo"},
      {"identifier", "identificador"},
  }};
  for (const auto &[english, portuguese] : classes) {
    const QLatin1StringView en(english);
    if (token == en) {
      token = QString::fromUtf8(portuguese);
      break;
    }
    // "identifier WRITELN": the class, then the name the compiler met.
    if (en == QLatin1StringView("identifier") && token.startsWith(en + QLatin1Char(' '))) {
      token = QString::fromUtf8(portuguese) + token.mid(en.size());
      break;
    }
  }
  return quoted ? QLatin1Char('"') + token + QLatin1Char('"') : token;
}

// The phrase table on a line of the standard shape: the phrases are looked for in the message
// text, the names cut from it. Every phrase that matches rewrites the result, so the last one
// in this order decides; a line none of them matches comes back unchanged.
QString TranslateShapedLine(const QString &line, const TCompilerLineShape &shape,
                            const QString &currentPageName) {
  QString text = line.mid(shape.textStart);
  // "(5000) Identifier not found…" when the compiler prints message numbers.
  static const QRegularExpression number(QStringLiteral("^\\(\\d+\\) "));
  if (const QRegularExpressionMatch m = number.match(text); m.hasMatch())
    text.remove(0, m.capturedLength());
  const QString upper = AsciiUpper(text);
  const auto has = [&upper](const char *upperPattern) {
    return upper.contains(QLatin1StringView(upperPattern));
  };
  const auto at = [&upper](const char *upperPattern) {
    return upper.indexOf(QLatin1StringView(upperPattern));
  };
  const QString tag = TagOfClassWord(QStringView(line).mid(shape.classStart, shape.classLength));
  // The compiler's own lines without a position ("Fatal: ...") get none either, not an empty one.
  const QString head =
      shape.positionLength > 0 ? tag + line.left(shape.positionLength) + QStringLiteral(": ") : tag;

  QString result = line;
  if (has("IDENTIFIER NOT FOUND")) {
    result =
        head + Words({QStringLiteral("Identificador"), text.mid(at("IDENTIFIER NOT FOUND") + 20),
                      QStringLiteral("não encontrado")});
  }
  if (has("STRING EXCEEDS LINE"))
    result = head + QStringLiteral("String não terminada");
  if (has("ILLEGAL EXPRESSION"))
    result = head + QStringLiteral("Expressão ilegal");
  if (has("ILLEGAL UNIT NAME")) {
    const qsizetype colon = upper.indexOf(QLatin1Char(':'), at("ILLEGAL UNIT NAME"));
    QString name = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
    // "outronome (expecting PROGRAM)": the word the compiler expected there.
    static const QRegularExpression expecting(QStringLiteral("\\(expecting ([^)]*)\\)$"));
    name.replace(expecting, QStringLiteral("(esperado \\1)"));
    result = head + Words({QStringLiteral("Nome de unit inválida:"), name});
  }
  if (has("NO SOURCE FILE NAME IN COMMAND LINE")) {
    result = currentPageName +
             QStringLiteral(": O arquivo não pôde ser compilado, salve-o antes de compilar.");
  }
  if (has("DOES NOT SEEM TO BE INITIALIZED")) {
    // "Variable "x"", "Local variable "b"", either "of a managed type", or "Function result
    // variable": the subject before the phrase, worded by its parts.
    QString subject = text.left(at("DOES NOT SEEM TO BE INITIALIZED")).trimmed();
    const QLatin1StringView managedWords(" OF A MANAGED TYPE");
    const bool managed = AsciiUpper(subject).endsWith(managedWords);
    if (managed)
      subject = subject.chopped(managedWords.size()).trimmed();
    const QString subjectUpper = AsciiUpper(subject);
    const QString managedPart = managed ? QStringLiteral(", de tipo gerenciado,") : QString();
    if (subjectUpper.startsWith(QLatin1StringView("FUNCTION RESULT"))) {
      result = head + QStringLiteral("O resultado da função") + managedPart +
               QStringLiteral(" não foi inicializado");
    } else {
      const qsizetype variable = subjectUpper.indexOf(QLatin1StringView("VARIABLE"));
      const QString name = variable < 0 ? subject : subject.mid(variable + 8).trimmed();
      const bool local = subjectUpper.startsWith(QLatin1StringView("LOCAL "));
      result =
          head +
          Words({QStringLiteral("A variável"), local ? QStringLiteral("local") : QString(), name}) +
          managedPart + QStringLiteral(" não foi inicializada");
    }
  }
  if (has("T FIND UNIT")) {
    // "Can't find unit minhaunit used by usaunit".
    const QString rest = text.mid(at("T FIND UNIT") + 11).trimmed();
    const qsizetype usedBy = AsciiUpper(rest).indexOf(QLatin1StringView(" USED BY "));
    const QString unit = usedBy < 0 ? rest : rest.left(usedBy).trimmed();
    const QString user = usedBy < 0 ? QString() : rest.mid(usedBy + 9).trimmed();
    result = head + Words({QStringLiteral("Não foi possível encontrar a unit:"), unit});
    if (!user.isEmpty())
      result += QStringLiteral(" (usada por ") + user + QLatin1Char(')');
  }
  if (has("EXPECTED BUT")) {
    // "Syntax error, "A" expected but "B" found".
    const qsizetype expected = at("EXPECTED BUT");
    const qsizetype comma = upper.lastIndexOf(QLatin1StringView("ERROR,"), expected);
    const qsizetype from = comma < 0 ? 0 : comma + 6;
    const QString wanted = text.mid(from, expected - from).trimmed();
    QString found = text.mid(expected + 12);
    const qsizetype foundWord = AsciiUpper(found).lastIndexOf(QLatin1StringView("FOUND"));
    if (foundWord >= 0)
      found.truncate(foundWord);
    result = head + Words({QStringLiteral("Erro de sintaxe,"), TokenInPortuguese(wanted.trimmed()),
                           QStringLiteral("esperado porém"), TokenInPortuguese(found.trimmed()),
                           QStringLiteral("foi encontrado.")});
  }
  if (has("NOT USED IN")) {
    const qsizetype notUsed = at("NOT USED IN");
    const QString where = text.mid(notUsed + 11);
    const QString before = upper.left(notUsed);
    if (before.contains(QLatin1StringView("UNIT "))) {
      const qsizetype unit = before.indexOf(QLatin1StringView("UNIT"));
      result = head + Words({QStringLiteral("Unit"), text.mid(unit + 4, notUsed - unit - 4),
                             QStringLiteral("não usada em"), where});
    } else if (before.contains(QLatin1StringView("VARIABLE "))) {
      const qsizetype variable = before.indexOf(QLatin1StringView("VARIABLE"));
      result =
          head + Words({QStringLiteral("Variável"), text.mid(variable + 8, notUsed - variable - 8),
                        QStringLiteral("não usada em"), where});
    }
  }
  if (has("ERRORS COMPILING MODULE, STOPPING") && has("THERE WERE")) {
    QString digits;
    for (const QChar c : text) {
      if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        digits += c;
    }
    if (!digits.isEmpty())
      result = tag + currentPageName + QLatin1Char(':') + CountSentence(digits);
  }
  return result;
}

// The classic rules, for a line without the standard shape.
QString TranslateShapelessLine(const QString &line, const QString &currentPageName) {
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
    result = prefix + QLatin1Char(' ') +
             Words({QStringLiteral("Identificador"), name, QStringLiteral("não encontrado")});
  }
  if (has("STRING EXCEEDS LINE"))
    result = prefix + QStringLiteral(" String não terminada");
  if (has("ILLEGAL EXPRESSION"))
    result = prefix + QStringLiteral(" Expressão ilegal");
  if (has("ILLEGAL UNIT NAME")) {
    result = prefix + QStringLiteral(" Nome de unit inválida: ") +
             RestFrom(line, Pos(line, QLatin1String("name:")) + 6).trimmed();
  }
  if (has("NO SOURCE FILE NAME IN COMMAND LINE")) {
    result = currentPageName +
             QStringLiteral(": O arquivo não pôde ser compilado, salve-o antes de compilar.");
  }
  if (has("DOES NOT SEEM TO BE INITIALIZED")) {
    result = prefix + QLatin1Char(' ') +
             Words({QStringLiteral("A variável"),
                    Between(line, QLatin1String("Variable"), 8, QLatin1String("does")),
                    QStringLiteral("não foi inicializada")});
  }
  if (has("T FIND UNIT")) {
    result = prefix + QStringLiteral(" Não foi possível encontrar a unit: ") +
             RestFrom(line, Pos(line, QLatin1String("unit ")) + 5).trimmed();
  }
  if (has("EXPECTED BUT")) {
    result =
        prefix + QLatin1Char(' ') +
        Words({QStringLiteral("Erro de sintaxe,"),
               TokenInPortuguese(
                   Between(line, QLatin1String("error,"), 6, QLatin1String("expected")).trimmed()),
               QStringLiteral("esperado porém"),
               TokenInPortuguese(
                   Between(line, QLatin1String("but"), 3, QLatin1String("found")).trimmed()),
               QStringLiteral("foi encontrado.")});
  }
  if (has("NOT USED IN")) {
    const QString rest = RestFrom(line, Pos(line, QLatin1String("in ")) + 2);
    if (has("UNIT ")) {
      result = tag + Words({QStringLiteral("Unit"),
                            Between(line, QLatin1String("Unit"), 4, QLatin1String("not")),
                            QStringLiteral("não usada em"), rest});
    } else if (has("VARIABLE ")) {
      result = tag + Words({QStringLiteral("Variável"),
                            Between(line, QLatin1String("variable"), 8, QLatin1String("not")),
                            QStringLiteral("não usada em"), rest});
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

} // namespace

std::optional<TCompilerLineShape> FindCompilerLineShape(QStringView line) {
  static constexpr std::array<QStringView, 5> classWords = {u"Fatal", u"Error", u"Warning", u"Note",
                                                            u"Hint"};
  // The length of the class word followed by ": " at the given place, or 0.
  const auto classWordAt = [&line](qsizetype at) -> qsizetype {
    const QStringView rest = line.mid(at);
    for (const QStringView word : classWords) {
      if (rest.startsWith(word) && rest.mid(word.size()).startsWith(u": "))
        return word.size();
    }
    return 0;
  };
  if (const qsizetype length = classWordAt(0))
    return TCompilerLineShape{0, 0, length, length + 2};

  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  // Whether "(digits)" or "(digits,digits)" ends at close.
  const auto positionGroupEndsAt = [&](qsizetype close) {
    qsizetype i = close - 1;
    const auto digitsBack = [&]() {
      const qsizetype end = i;
      while (i >= 0 && isDigit(line[i]))
        --i;
      return i < end;
    };
    if (!digitsBack())
      return false;
    if (i >= 0 && line[i] == u',') {
      --i;
      if (!digitsBack())
        return false;
    }
    return i >= 0 && line[i] == u'(';
  };
  for (qsizetype close = line.indexOf(u") "); close >= 0; close = line.indexOf(u") ", close + 1)) {
    const qsizetype length = classWordAt(close + 2);
    if (length > 0 && positionGroupEndsAt(close))
      return TCompilerLineShape{close + 1, close + 2, length, close + 2 + length + 2};
  }
  return std::nullopt;
}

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

  // The class word the compiler wrote decides: an undeclared identifier named "hint" is still
  // an error, and a note stays out of the list whatever its text holds.
  if (const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(line)) {
    switch (line.at(shape->classStart).unicode()) {
    case 'F':
    case 'E':
      return TMessageKind::Error;
    case 'W':
      return TMessageKind::Warning;
    case 'H':
      return TMessageKind::Hint;
    default:
      return TMessageKind::None;
    }
  }

  if (upper.contains(QLatin1String("HINT")))
    return TMessageKind::Hint;
  if (upper.contains(QLatin1String("WARNING")))
    return TMessageKind::Warning;
  if (upper.contains(QLatin1String("ERROR")) || upper.contains(QLatin1String("FATAL")))
    return TMessageKind::Error;
  return TMessageKind::None;
}

QString CompilerMessageTag(const QString &line) {
  if (const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(line))
    return TagOfClassWord(QStringView(line).mid(shape->classStart, shape->classLength));
  return TagOf(AsciiUpper(line));
}

QString TranslateCompilerMessage(const QString &line, const QString &currentPageName) {
  if (const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(line))
    return TranslateShapedLine(line, *shape, currentPageName);
  return TranslateShapelessLine(line, currentPageName);
}

QString CompilerMessageItem(const QString &body) {
  return MessageItemPrefix + body;
}

QString SearchResultItem(const QString &pageName, int line, const QString &lineText) {
  return SearchResultItemPrefix + pageName + QLatin1Char('(') + QString::number(line) +
         QStringLiteral("): \"") + lineText + QLatin1Char('"');
}
