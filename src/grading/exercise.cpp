// Reading an exercise folder, its comparison rules and its weighted score.
#include "grading/exercise.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The statement file. Its presence alone makes a folder an exercise, while ReadText lets it be
// absent and the statement then stays empty.
const QString StatementFile = QStringLiteral("enunciado.md");
// Besides naming the file to read, this name begins every error message that ApplyExerciseIni
// writes.
const QString IniFile = QStringLiteral("exercicio.ini");

// A missing file, an unreadable file and an empty file all give an empty string, so ReadExercise
// checks that the ini exists before reading it.
QString ReadText(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

// Accents and case aside, so a teacher may write "Números", "numeros" or "NÚMEROS".
QString Plain(const QString &text) {
  QString out;
  // Form D splits an accented letter into its base letter and a combining mark, which is a
  // Mark_NonSpacing the loop drops; "Números" becomes "numeros", and "NÃO" becomes "nao".
  for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
    if (c.category() != QChar::Mark_NonSpacing)
      out += c.toLower();
  }
  return out.trimmed();
}

// On a word it does not know it returns false and leaves *out as it was, so the caller's current
// value stays.
bool ReadBool(const QString &value, bool *out) {
  const QString v = Plain(value);
  if (v == QLatin1String("sim") || v == QLatin1String("s") || v == QLatin1String("true") ||
      v == QLatin1String("1")) {
    *out = true;
    return true;
  }
  if (v == QLatin1String("nao") || v == QLatin1String("n") || v == QLatin1String("false") ||
      v == QLatin1String("0")) {
    *out = false;
    return true;
  }
  return false;
}

// A teacher in Brazil writes 0,5 as often as 0.5.
bool ReadNumber(const QString &value, double *out) {
  QString v = value.trimmed();
  // "0,5" becomes "0.5" and reads as 0.5. A value with both marks, such as "1.000,5", becomes
  // "1.000.5" and is refused.
  v.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double d = v.toDouble(&ok);
  // Any infinity or NaN the conversion yields is refused, so a time limit, tolerance or weight
  // read here is always finite.
  if (!ok || !std::isfinite(d))
    return false;
  *out = d;
  return true;
}

// Each mode has two spellings, matched after Plain, so "Flexível" and "NUMÉRICA" are accepted;
// unknown text returns false and leaves the mode unchanged.
bool ReadMode(const QString &value, TCaseComparison::Mode *out) {
  const QString v = Plain(value);
  if (v == QLatin1String("exata") || v == QLatin1String("exato")) {
    *out = TCaseComparison::Mode::Exact;
  } else if (v == QLatin1String("flexivel") || v == QLatin1String("ignorar espacos e maiusculas")) {
    *out = TCaseComparison::Mode::Relaxed;
  } else if (v == QLatin1String("numeros") || v == QLatin1String("numerica")) {
    *out = TCaseComparison::Mode::Numbers;
  } else {
    return false;
  }
  return true;
}

// A line of output split into words, for the comparisons that let blanks go.
QStringList Words(const QString &line) {
  // Static, so the pattern is built once. SkipEmptyParts drops blanks at either end: "  3   4 "
  // gives ["3", "4"].
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return line.split(blanks, Qt::SkipEmptyParts);
}

// Exact never reaches here, because CompareCaseOutputs hands it off first. In Numbers mode two
// words that both read as finite numbers compare by difference; every other pair, and every pair
// in Relaxed mode, compares as text without letter case.
bool SameWord(const QString &want, const QString &got, const TCaseComparison &comparison) {
  if (comparison.mode == TCaseComparison::Mode::Numbers) {
    double a = 0;
    double b = 0;
    // Pascal writes reals with a point; a learner's program that writes a comma is another
    // output and is compared as text.
    bool okA = false;
    bool okB = false;
    // "3.50" and "3.5" are equal numbers; "3,5" does not read as a number, so it falls through to
    // the text comparison.
    a = want.toDouble(&okA);
    b = got.toDouble(&okB);
    // With tolerance 0.001, 1.0 against 1.0005 passes and 1.0 against 1.002 fails. The 1e-9 factor
    // lets a difference that floating-point rounding puts just above the tolerance still pass.
    if (okA && okB && std::isfinite(a) && std::isfinite(b))
      return std::fabs(a - b) <= comparison.tolerance * (1 + 1e-9);
  }
  return want.compare(got, Qt::CaseInsensitive) == 0;
}

bool SameLine(const QString &want, const QString &got, const TCaseComparison &comparison) {
  const QStringList a = Words(want);
  const QStringList b = Words(got);
  // Word counts must match before any word is compared: "1 2" and "1    2" are the same line,
  // while "12" and "1 2" differ.
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!SameWord(a.at(i), b.at(i), comparison))
      return false;
  return true;
}

QStringList SplitLines(const QByteArray &bytes) {
  QString text = QString::fromUtf8(bytes);
  // CRLF is replaced before a lone CR, so "a\r\nb" gives two lines, not three. A final newline
  // leaves a last empty string, which the callers skip as an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}

} // namespace

bool IsExerciseFolder(const QString &folder) {
  const QDir dir(folder);
  // A folder holding only .saida files is not an exercise.
  return dir.exists(StatementFile) ||
         !dir.entryList({QStringLiteral("*.entrada")}, QDir::Files).isEmpty();
}

// Not recursive. A folder that is itself an exercise yields only itself, even when its sub-folders
// are exercises too, and otherwise only its direct sub-folders are looked at.
QStringList ExerciseFolders(const QString &folder) {
  if (IsExerciseFolder(folder))
    return {QDir::cleanPath(QFileInfo(folder).absoluteFilePath())};
  QStringList found;
  const QFileInfoList subs =
      QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &sub : subs)
    if (IsExerciseFolder(sub.absoluteFilePath()))
      found << QDir::cleanPath(sub.absoluteFilePath());
  return found;
}

bool ApplyExerciseIni(const QString &text, TExercise *exercise, QString *error) {
  // The defaults of [exercicio] hold for every case its own section does not change; the
  // sections are read after it whatever their order in the file.
  struct Entry {
    int line;
    QString key;
    QString value;
  };
  QList<QPair<QString, QList<Entry>>> sections;
  // The first pass only gathers entries, each with its 1-based line, so errors found later in the
  // second and third passes still name the right line.
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines.at(n).trimmed();
    // trimmed does not remove a UTF-8 byte order mark, so a "[exercicio]" on the first line would
    // otherwise not start with '[' and be read as a key line.
    if (n == 0 && line.startsWith(QChar(0xFEFF)))
      line.remove(0, 1);
    // Only whole lines are comments; a ';' or '#' later in a line stays part of the value.
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
      continue;
    const auto fail = [&](const QString &why) {
      *error = QStringLiteral("%1, linha %2: %3").arg(IniFile).arg(n + 1).arg(why);
      return false;
    };
    if (line.startsWith(QLatin1Char('['))) {
      if (!line.endsWith(QLatin1Char(']')))
        return fail(QStringLiteral("falta \"]\""));
      // Repeated sections stay separate and are applied in file order, so a key given again later
      // overrides the earlier one. "[]" makes a section with an empty name.
      sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // -1 means there is no '=', and 0 means an empty key as in "= 3". An empty value is allowed
    // here and judged by the key's own reader.
    if (eq <= 0)
      return fail(QStringLiteral("esperado chave = valor"));
    if (sections.isEmpty())
      return fail(QStringLiteral("chave fora de uma seção ([exercicio] ou [número do caso])"));
    // Only the key goes through Plain. The value keeps its case and accents, so titulo and
    // mensagem show exactly what the teacher wrote.
    sections.last().second.append({n + 1, Plain(line.left(eq)), line.mid(eq + 1).trimmed()});
  }

  // Starts from the header's defaults: Exact, with a tolerance of 0.001.
  TCaseComparison defaults;
  // Shared by the [exercicio] pass and the case pass. *known tells the caller whether the key was
  // a comparison key, so the caller tries its own keys only for the others. A negative tolerance
  // counts as a bad value.
  const auto readComparison = [&](const Entry &e, TCaseComparison *c, bool *known) {
    *known = true;
    if (e.key == QLatin1String("comparacao"))
      return ReadMode(e.value, &c->mode);
    if (e.key == QLatin1String("tolerancia"))
      return ReadNumber(e.value, &c->tolerance) && c->tolerance >= 0;
    *known = false;
    return true;
  };
  const auto bad = [&](const Entry &e, const QString &why) {
    *error = QStringLiteral("%1, linha %2: %3").arg(IniFile).arg(e.line).arg(why);
    return false;
  };
  const auto badValue = [&](const Entry &e) {
    return bad(e, QStringLiteral("valor inválido para %1: %2").arg(e.key, e.value));
  };

  // All [exercicio] sections run first, wherever they stand, and the name is matched through
  // Plain, so "[Exercício]" counts.
  for (const auto &[section, entries] : sections) {
    if (Plain(section) != QLatin1String("exercicio"))
      continue;
    for (const Entry &e : entries) {
      bool known = false;
      if (!readComparison(e, &defaults, &known))
        return badValue(e);
      if (known)
        continue;
      if (e.key == QLatin1String("titulo")) {
        exercise->title = e.value;
      } else if (e.key == QLatin1String("tempo")) {
        double seconds = 0;
        // Allowed range is above 0 and at most 60 seconds. "1,5" gives 1500 ms; int() truncates,
        // so 0.0015 gives 1 ms.
        if (!ReadNumber(e.value, &seconds) || seconds <= 0 || seconds > 60)
          return badValue(e);
        exercise->timeLimitMs = int(seconds * 1000);
      } else {
        return bad(e, QStringLiteral("chave desconhecida: %1").arg(e.key));
      }
    }
  }
  // Every case takes the defaults before its own section is read, so a case section changes only
  // the keys it names. Any comparison the cases held before is replaced.
  for (TExerciseCase &c : exercise->cases)
    c.comparison = defaults;

  for (const auto &[section, entries] : sections) {
    if (Plain(section) == QLatin1String("exercicio"))
      continue;
    // Case names are matched exactly, not through Plain: a section "[01]" does not find the case
    // "1".
    auto it = std::find_if(exercise->cases.begin(), exercise->cases.end(),
                           [&](const TExerciseCase &c) { return c.name == section; });
    if (it == exercise->cases.end()) {
      *error = QStringLiteral("%1: a seção [%2] não é um caso desta pasta (falta %2.entrada)")
                   .arg(IniFile, section);
      return false;
    }
    for (const Entry &e : entries) {
      bool known = false;
      if (!readComparison(e, &it->comparison, &known))
        return badValue(e);
      if (known)
        continue;
      // These keys are accepted only in a case section, just as titulo and tempo are accepted only
      // in [exercicio]; anywhere else they are unknown keys and refused. On any error the function
      // returns at once, and what it already applied stays in *exercise.
      if (e.key == QLatin1String("oculto")) {
        if (!ReadBool(e.value, &it->hidden))
          return badValue(e);
      } else if (e.key == QLatin1String("peso")) {
        // A weight of 0 is allowed; such a case adds nothing to WeightedScore, whether it passes
        // or not.
        if (!ReadNumber(e.value, &it->weight) || it->weight < 0 || it->weight > 1000)
          return badValue(e);
      } else if (e.key == QLatin1String("mensagem")) {
        it->message = e.value;
      } else {
        return bad(e, QStringLiteral("chave desconhecida: %1").arg(e.key));
      }
    }
  }
  return true;
}

bool ReadExercise(const QString &folder, TExercise *exercise, QString *error) {
  const QFileInfo info(folder);
  if (!info.isDir()) {
    *error = QStringLiteral("a pasta %1 não existe").arg(folder);
    return false;
  }
  *exercise = TExercise{};
  exercise->folder = QDir::cleanPath(info.absoluteFilePath());
  exercise->id = info.fileName();
  const QDir dir(exercise->folder);
  exercise->statement = ReadText(dir.filePath(StatementFile));

  const QFileInfoList inputs =
      dir.entryInfoList({QStringLiteral("*.entrada")}, QDir::Files | QDir::Readable);
  for (const QFileInfo &input : inputs) {
    // Drops only the last suffix: "a.b.entrada" gives the case "a.b".
    const QString name = input.completeBaseName();
    QFile expected(dir.filePath(name + QStringLiteral(".saida")));
    if (!expected.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("o caso %1 não tem o arquivo %1.saida").arg(name);
      return false;
    }
    TExerciseCase c;
    c.name = name;
    c.inputPath = input.absoluteFilePath();
    // Kept as raw bytes; line ends and encoding are dealt with only when outputs are compared.
    c.expected = expected.readAll();
    exercise->cases << c;
  }
  if (exercise->cases.isEmpty()) {
    *error = QStringLiteral("nenhum par nome.entrada / nome.saida em %1").arg(folder);
    return false;
  }
  // 2 before 10: the names are numbers more often than not.
  std::sort(exercise->cases.begin(), exercise->cases.end(),
            [](const TExerciseCase &a, const TExerciseCase &b) {
              bool okA = false;
              bool okB = false;
              // "2" sorts before "10", every numeric name sorts before any other name, and names
              // equal in value but not in text, such as "01" and "1", fall to text order.
              const qlonglong na = a.name.toLongLong(&okA);
              const qlonglong nb = b.name.toLongLong(&okB);
              if (okA && okB && na != nb)
                return na < nb;
              if (okA != okB)
                return okA;
              return a.name < b.name;
            });

  // The ini is applied only after the cases exist and are sorted, since its sections must find
  // cases by name and its defaults go to every case.
  if (dir.exists(IniFile) && !ApplyExerciseIni(ReadText(dir.filePath(IniFile)), exercise, error))
    return false;
  if (exercise->title.isEmpty()) {
    for (const QString &line : exercise->statement.split(QLatin1Char('\n'))) {
      if (line.startsWith(QLatin1Char('#'))) {
        // The text after the first blank is taken: "# Soma" gives "Soma". With no blank, indexOf
        // gives -1, so the whole line, marks included, is kept.
        exercise->title = line.mid(line.indexOf(QLatin1Char(' ')) + 1).trimmed();
        break;
      }
    }
  }
  if (exercise->title.isEmpty())
    exercise->title = exercise->id;
  return true;
}

TOutputComparison CompareCaseOutputs(const QByteArray &expected, const QByteArray &actual,
                                     const TCaseComparison &comparison) {
  // Exact is handed to CompareOutputs. The other modes pair the meaningful lines by position.
  if (comparison.mode == TCaseComparison::Mode::Exact)
    return CompareOutputs(expected, actual);
  // Empty lines do not count: each side's lines that hold more than blanks, with their numbers.
  const auto meaningful = [](const QByteArray &bytes) {
    QList<QPair<int, QString>> out;
    const QStringList lines = SplitLines(bytes);
    for (int i = 0; i < lines.size(); ++i)
      if (!lines.at(i).trimmed().isEmpty())
        out.append({i + 1, lines.at(i)});
    return out;
  };
  const auto want = meaningful(expected);
  const auto got = meaningful(actual);
  TOutputComparison result;
  // Running to the longer side makes an extra line on either side a difference.
  const qsizetype n = std::max(want.size(), got.size());
  for (qsizetype i = 0; i < n; ++i) {
    const bool wantMissing = i >= want.size();
    const bool gotMissing = i >= got.size();
    if (!wantMissing && !gotMissing && SameLine(want.at(i).second, got.at(i).second, comparison))
      continue;
    result.equal = false;
    result.line = gotMissing ? (got.isEmpty() ? 1 : got.constLast().first + 1) : got.at(i).first;
    result.expectedMissing = wantMissing;
    result.actualMissing = gotMissing;
    result.expected = wantMissing ? QString() : want.at(i).second;
    result.actual = gotMissing ? QString() : got.at(i).second;
    break;
  }
  return result;
}

QString VisibleBlanks(const QString &line) {
  QString out;
  // Blanks and tabs are replaced before PrintableText, so a tab reaches it already as an arrow.
  for (const QChar c : line) {
    if (c == QLatin1Char(' '))
      out += QChar(0x00B7);
    else if (c == QLatin1Char('\t'))
      out += QChar(0x2192);
    else
      out += c;
  }
  return PrintableText(out);
}

// Outcomes are matched to cases by index, and a case without an outcome counts as not passed.
// Weights 1, 1 and 2 with only the third passed give 2/4 = 0.5; if every weight is 0, the score is
// 0 even when all cases pass.
double WeightedScore(const QList<TExerciseCase> &cases, const QList<TCaseOutcome> &outcomes) {
  double total = 0;
  double earned = 0;
  for (qsizetype i = 0; i < cases.size(); ++i) {
    total += cases.at(i).weight;
    if (i < outcomes.size() && outcomes.at(i).kind == TCaseOutcome::Kind::Passed)
      earned += cases.at(i).weight;
  }
  return total > 0 ? earned / total : 0;
}
