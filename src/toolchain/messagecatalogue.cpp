// Reads the compiler's English and Portuguese message catalogues and matches compiler lines
// against the English texts to give them back in Portuguese.
#include "toolchain/messagecatalogue.h"

#include "toolchain/compilermessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// The compiler replaces "$1" to "$9" in a message text by its arguments; nothing else in a
// text is special (a "$" before anything but such a digit is printed as it stands).
struct Token {
  QString literal;     // used when placeholder is 0
  int placeholder = 0; // 1..9
};
using Tokens = std::vector<Token>;

bool isPlaceholderAt(QStringView text, qsizetype i) {
  return text[i] == u'$' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9';
}

Tokens tokenize(QStringView text) {
  Tokens tokens;
  QString literal;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (isPlaceholderAt(text, i)) {
      if (!literal.isEmpty())
        tokens.push_back({std::exchange(literal, QString()), 0});
      tokens.push_back({QString(), text[i + 1].unicode() - u'0'});
      ++i;
    } else {
      literal.append(text[i]);
    }
  }
  if (!literal.isEmpty())
    tokens.push_back({literal, 0});
  return tokens;
}

bool isWordChar(QChar c) {
  return c.isLetterOrNumber();
}

// Calls f(view) for every maximal run of letters and digits in text.
template <typename F> void forEachWord(QStringView text, F &&f) {
  qsizetype i = 0;
  while (i < text.size()) {
    while (i < text.size() && !isWordChar(text[i]))
      ++i;
    const qsizetype start = i;
    while (i < text.size() && isWordChar(text[i]))
      ++i;
    if (i > start)
      f(text.mid(start, i - start));
  }
}

// The words of a pattern that any matching line holds as whole words too: a word that touches
// a placeholder may be glued to the piece put there, so it does not count.
QStringList fixedWords(const Tokens &tokens) {
  QStringList words;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    if (tokens[t].placeholder != 0)
      continue;
    const QString &lit = tokens[t].literal;
    const bool placeholderBefore = t > 0;
    const bool placeholderAfter = t + 1 < tokens.size();
    forEachWord(lit, [&](QStringView w) {
      const qsizetype start = w.data() - lit.constData();
      if (placeholderBefore && start == 0)
        return;
      if (placeholderAfter && start + w.size() == lit.size())
        return;
      words.append(w.toString());
    });
  }
  return words;
}

// A catalogue text is unusable when it holds what no compiler message holds: control
// characters, or the replacement character a broken encoding leaves.
bool isCleanText(QStringView text) {
  for (const QChar c : text) {
    if (c == QChar::ReplacementCharacter || (c.unicode() < 0x20 && c != u'\t') ||
        c.category() == QChar::Other_Control || c.isNonCharacter())
      return false;
  }
  return true;
}

struct RawEntry {
  QString name;
  int number = 0;
  QChar classLetter;
  QString text;
};

// name=NNNNN_C_text, where the class part ("E_", "-W_", "UL_"…) is absent on a few texts.
std::optional<RawEntry> parseEntry(QStringView line) {
  const auto isAsciiLetter = [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  };
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 1 || !isAsciiLetter(line[0]))
    return std::nullopt;
  const QStringView name = line.left(eq);
  if (!std::all_of(name.begin(), name.end(),
                   [&](QChar c) { return isAsciiLetter(c) || isDigit(c) || c == u'_'; }))
    return std::nullopt;
  QStringView rest = line.mid(eq + 1);
  if (rest.size() < 6 || rest[5] != u'_' || !std::all_of(rest.begin(), rest.begin() + 5, isDigit))
    return std::nullopt;
  RawEntry entry{name.toString(), rest.left(5).toInt(), QChar(), QString()};
  rest = rest.mid(6);
  qsizetype cls = rest.startsWith(u'-') ? 1 : 0;
  if (cls < rest.size() && QStringView(u"FEWNHIULTCDXO").contains(rest[cls])) {
    qsizetype end = cls + 1;
    if (end < rest.size() && rest[end] == u'L')
      ++end;
    if (end < rest.size() && rest[end] == u'_') {
      entry.classLetter = rest[cls];
      rest = rest.mid(end + 1);
    }
  }
  entry.text = rest.toString();
  return entry;
}

std::vector<RawEntry> parseCatalogue(QStringView text) {
  std::vector<RawEntry> entries;
  // A last line without its line break may have been cut anywhere: leave it out rather than
  // show half a message.
  const qsizetype lastBreak = text.lastIndexOf(u'\n');
  const QStringView complete = lastBreak < 0 ? QStringView() : text.left(lastBreak + 1);
  bool inBlock = false;
  for (QStringView line : complete.tokenize(u'\n')) {
    if (line.endsWith(u'\r'))
      line.chop(1);
    if (inBlock) {
      // The help pages are "name=NNNNN_[" … "]" blocks, no diagnostics.
      if (line == u"]")
        inBlock = false;
      continue;
    }
    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u'%'))
      continue;
    std::optional<RawEntry> entry = parseEntry(line);
    if (!entry)
      continue;
    if (entry->text == u"[") {
      inBlock = true;
      continue;
    }
    entries.push_back(std::move(*entry));
  }
  return entries;
}

int literalLength(const Tokens &tokens) {
  int n = 0;
  for (const Token &t : tokens)
    n += int(t.literal.size());
  return n;
}

// Lines are short; this bounds the work for texts whose placeholders repeat, where a wrong
// first split can only be found out later.
constexpr int kMatchBudget = 20000;

// Anchored match of a whole message text against a pattern. Each placeholder takes the
// shortest piece that lets the rest match, except the last, which runs to the final literal.
// Without repeated placeholders the leftmost place for each literal is the only one worth
// trying: what follows it starts with a placeholder that can absorb anything, so a later
// place could only fail too.
class Matcher {
public:
  Matcher(const Tokens &tokens, bool repeats, QStringView text)
      : m_tokens(tokens), m_repeats(repeats), m_text(text) {}

  bool run() { return step(0, 0); }
  QStringView capture(int n) const { return m_captures[std::size_t(n)]; }

private:
  bool step(std::size_t i, qsizetype pos) {
    if (--m_budget < 0)
      return false;
    if (i == m_tokens.size())
      return pos == m_text.size();
    const Token &tok = m_tokens[i];
    const auto n = std::size_t(tok.placeholder);
    if (tok.placeholder == 0 || m_bound[n]) {
      const QStringView lit = tok.placeholder == 0 ? QStringView(tok.literal) : m_captures[n];
      if (!m_text.mid(pos).startsWith(lit))
        return false;
      return step(i + 1, pos + lit.size());
    }
    if (i + 1 == m_tokens.size())
      return bind(n, pos, m_text.size(), i + 1);
    // Adjacent placeholders are refused when the catalogue is read, so a literal follows (or
    // a placeholder already bound, when one repeats).
    const Token &next = m_tokens[i + 1];
    const QStringView lit = next.placeholder == 0 ? QStringView(next.literal)
                                                  : m_captures[std::size_t(next.placeholder)];
    if (i + 2 == m_tokens.size()) {
      // The final literal closes the text: the piece ends right before it.
      if (!m_text.endsWith(lit) || m_text.size() - lit.size() < pos)
        return false;
      return bind(n, pos, m_text.size() - lit.size(), i + 1);
    }
    for (qsizetype from = pos;;) {
      const qsizetype at = m_text.indexOf(lit, from);
      if (at < 0)
        return false;
      if (bind(n, pos, at, i + 1))
        return true;
      if (!m_repeats || m_budget < 0)
        return false;
      from = at + 1;
    }
  }

  bool bind(std::size_t n, qsizetype from, qsizetype to, std::size_t next) {
    m_captures[n] = m_text.mid(from, to - from);
    m_bound[n] = true;
    if (step(next, to))
      return true;
    m_bound[n] = false;
    return false;
  }

  const Tokens &m_tokens;
  const bool m_repeats;
  const QStringView m_text;
  int m_budget = kMatchBudget;
  std::array<QStringView, 10> m_captures{};
  std::array<bool, 10> m_bound{};
};

} // namespace

struct TMessageCatalogue::Data {
  struct Entry {
    QString name;
    int number = 0;
    QChar classLetter;
    Tokens english;
    Tokens portuguese; // empty when the entry has no usable Portuguese text
    int literalLength = 0;
    bool repeats = false;
    QString keyWord;
    QString englishText;
    // An entry with the very same English text and a Portuguese one, for an entry that has
    // none (the compiler files one text under two classes and the translator did one); -1.
    int twin = -1;
  };
  std::vector<Entry> entries;
  // Each entry is filed under one of its fixed words, the one fewest other entries share,
  // so a line only meets the few entries filed under its own words.
  QHash<QStringView, std::vector<int>> byWord;
  QHash<int, std::vector<int>> byNumber;
  QStringList skipped;

  std::vector<int> candidates(QStringView text) const {
    std::vector<int> found;
    forEachWord(text, [&](QStringView w) {
      const auto it = byWord.constFind(w);
      if (it != byWord.constEnd())
        found.insert(found.end(), it->begin(), it->end());
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }
};

namespace {

// Why a Portuguese text cannot stand for its English one, or "" when it can.
QString portugueseProblem(const Tokens &english, const Tokens &portuguese, QStringView pt,
                          QStringView en) {
  if (pt.isEmpty())
    return QStringLiteral("no Portuguese text");
  if (pt == en)
    return QStringLiteral("Portuguese text equals the English one");
  if (!isCleanText(pt))
    return QStringLiteral("Portuguese text holds control or undecodable characters");
  std::array<bool, 10> inEnglish{};
  for (const Token &t : english)
    inEnglish[std::size_t(t.placeholder)] = true;
  bool hasLetter = false;
  for (const Token &t : portuguese) {
    if (t.placeholder != 0 && !inEnglish[std::size_t(t.placeholder)])
      return QStringLiteral("Portuguese text uses a placeholder the English one lacks");
    if (t.placeholder == 0 &&
        std::any_of(t.literal.begin(), t.literal.end(), [](QChar c) { return c.isLetter(); }))
      hasLetter = true;
  }
  if (!hasLetter)
    return QStringLiteral("Portuguese text has no words of its own");
  return {};
}

// Why an English text cannot become a matcher, or "" when it can.
QString englishProblem(const Tokens &tokens, QStringView text) {
  if (text.isEmpty())
    return QStringLiteral("empty text");
  if (!isCleanText(text))
    return QStringLiteral("control or undecodable characters");
  for (std::size_t t = 1; t < tokens.size(); ++t) {
    if (tokens[t].placeholder != 0 && tokens[t - 1].placeholder != 0)
      return QStringLiteral("adjacent placeholders cannot be told apart");
  }
  if (fixedWords(tokens).isEmpty())
    return QStringLiteral("no fixed word to recognise it by");
  return {};
}

} // namespace

TMessageCatalogue::TMessageCatalogue() : m_data(std::make_shared<Data>()) {}

TMessageCatalogue TMessageCatalogue::fromTexts(QStringView english, QStringView portuguese) {
  auto data = std::make_shared<Data>();
  QHash<QString, QString> ptByName;
  for (const RawEntry &e : parseCatalogue(portuguese)) {
    if (!ptByName.contains(e.name))
      ptByName.insert(e.name, e.text);
  }

  QSet<QString> seen;
  for (RawEntry &raw : parseCatalogue(english)) {
    if (seen.contains(raw.name))
      continue;
    seen.insert(raw.name);
    Data::Entry entry;
    entry.english = tokenize(raw.text);
    if (const QString why = englishProblem(entry.english, raw.text); !why.isEmpty()) {
      data->skipped.append(raw.name + QStringLiteral(": ") + why);
      continue;
    }
    entry.name = raw.name;
    entry.number = raw.number;
    entry.classLetter = raw.classLetter;
    entry.literalLength = literalLength(entry.english);
    entry.englishText = raw.text;
    std::array<int, 10> uses{};
    for (const Token &t : entry.english)
      entry.repeats =
          entry.repeats || (t.placeholder != 0 && ++uses[std::size_t(t.placeholder)] > 1);
    // An entry without a usable Portuguese text still matches: its lines then stay in English
    // instead of falling to a looser entry that would translate them wrongly.
    const QString pt = ptByName.value(raw.name);
    Tokens ptTokens = tokenize(pt);
    if (portugueseProblem(entry.english, ptTokens, pt, raw.text).isEmpty())
      entry.portuguese = std::move(ptTokens);
    data->entries.push_back(std::move(entry));
  }

  QHash<QString, int> wordUse;
  std::vector<QStringList> words(data->entries.size());
  for (std::size_t i = 0; i < data->entries.size(); ++i) {
    words[i] = fixedWords(data->entries[i].english);
    words[i].removeDuplicates();
    for (const QString &w : words[i])
      ++wordUse[w];
  }
  for (std::size_t i = 0; i < data->entries.size(); ++i) {
    const QString *best = nullptr;
    for (const QString &w : words[i]) {
      if (!best || wordUse[w] < wordUse[*best] ||
          (wordUse[w] == wordUse[*best] && w.size() > best->size()))
        best = &w;
    }
    data->entries[i].keyWord = *best;
  }
  QHash<QString, int> translatedText;
  for (std::size_t i = 0; i < data->entries.size(); ++i) {
    if (!data->entries[i].portuguese.empty() &&
        !translatedText.contains(data->entries[i].englishText))
      translatedText.insert(data->entries[i].englishText, int(i));
  }
  for (Data::Entry &e : data->entries) {
    if (e.portuguese.empty())
      e.twin = translatedText.value(e.englishText, -1);
  }
  // Views into keyWord stay valid: the entries do not move any more.
  for (std::size_t i = 0; i < data->entries.size(); ++i) {
    data->byWord[QStringView(data->entries[i].keyWord)].push_back(int(i));
    data->byNumber[data->entries[i].number].push_back(int(i));
  }

  TMessageCatalogue catalogue;
  catalogue.m_data = std::move(data);
  return catalogue;
}

std::optional<QString> TMessageCatalogue::decodeCatalogue(const QByteArray &bytes) {
  static const QRegularExpression codePageLine(QStringLiteral("^#\\s*CodePage\\s+([0-9]+)\\s*$"),
                                               QRegularExpression::MultilineOption |
                                                   QRegularExpression::CaseInsensitiveOption);
  // The declaration stands in the header; the header is plain ASCII whatever the code page.
  const QString head = QString::fromLatin1(bytes.left(4096));
  const QRegularExpressionMatch m = codePageLine.match(head);
  const int codePage = m.hasMatch() ? m.capturedView(1).toInt() : 65001;
  if (codePage == 65001) {
    // Bytes that are not UTF-8 become replacement characters, and entries holding one are
    // left out when the catalogue is read.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8.decode(bytes);
  }
  if (codePage == 28591)
    return QString::fromLatin1(bytes);
  for (const QString &name :
       {QStringLiteral("windows-%1"), QStringLiteral("CP%1"), QStringLiteral("IBM%1")}) {
    QStringDecoder decoder(name.arg(codePage).toLatin1().constData(),
                           QStringDecoder::Flag::Stateless);
    if (decoder.isValid())
      return decoder.decode(bytes);
  }
  return std::nullopt;
}

namespace {

// Catalogues are a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxCatalogueBytes = 16 * 1024 * 1024;

std::optional<QString> readCatalogue(const QString &path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxCatalogueBytes)
    return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray bytes = file.read(kMaxCatalogueBytes + 1);
  if (bytes.size() > kMaxCatalogueBytes || file.error() != QFileDevice::NoError)
    return std::nullopt;
  return TMessageCatalogue::decodeCatalogue(bytes);
}

} // namespace

TMessageCatalogue TMessageCatalogue::fromFiles(const QString &englishPath,
                                               const QString &portuguesePath) {
  const std::optional<QString> english = readCatalogue(englishPath);
  const std::optional<QString> portuguese = readCatalogue(portuguesePath);
  if (!english || !portuguese)
    return {};
  return fromTexts(*english, *portuguese);
}

QString TMessageCatalogue::messageDirForBinDir(const QString &binDir, const QString &compilerName) {
  const QDir bin(binDir);
  QStringList compilers{bin.filePath(compilerName)};
  // Another native compiler in the folder (ppc386, ppcarm…) serves as well.
  for (const QString &name : bin.entryList({QStringLiteral("ppc*")}, QDir::Files, QDir::Name))
    compilers.append(bin.filePath(name));
  for (const QString &compiler : std::as_const(compilers)) {
    // canonicalFilePath follows every link (bin/ppcx64 -> /usr/bin/ppcx64 -> alternatives
    // -> the real file beside which the compiler keeps its msg folder).
    const QString real = QFileInfo(compiler).canonicalFilePath();
    if (real.isEmpty())
      continue;
    QDir dir = QFileInfo(real).absoluteDir();
    for (int up = 0; up < 3; ++up) {
      if (QFileInfo(dir.filePath(QStringLiteral("msg/errore.msg"))).isFile())
        return QDir::cleanPath(dir.filePath(QStringLiteral("msg")));
      if (!dir.cdUp())
        break;
    }
  }
  return {};
}

TMessageCatalogue TMessageCatalogue::fromCompilerBinDir(const QString &binDir) {
  const QString msgDir = messageDirForBinDir(binDir);
  if (msgDir.isEmpty())
    return {};
  const QDir dir(msgDir);
  return fromFiles(dir.filePath(QStringLiteral("errore.msg")),
                   dir.filePath(QStringLiteral("errorptu.msg")));
}

std::optional<TCompilerLineParts> TMessageCatalogue::splitCompilerLine(QStringView line) {
  while (line.endsWith(u'\n') || line.endsWith(u'\r'))
    line.chop(1);
  TCompilerLineParts parts;
  // The class word at its standard place first: the position then keeps every parenthesis of a
  // file name such as "exercicio (2).tpr(5,3)".
  if (const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(line)) {
    parts.position = line.left(shape->positionLength);
    parts.classWord = line.mid(shape->classStart, shape->classLength);
    parts.text = line.mid(shape->textStart);
  } else if (!splitAtLeftmostMarker(line, parts)) {
    return std::nullopt;
  }
  // "(5000) Identifier not found…" under -vq.
  if (parts.text.startsWith(u'(')) {
    const qsizetype close = parts.text.indexOf(u") ");
    bool ok = false;
    const int number = close > 1 ? parts.text.mid(1, close - 1).toInt(&ok) : 0;
    if (ok && number >= 0) {
      parts.number = number;
      parts.text = parts.text.mid(close + 2);
    }
  }
  return parts;
}

bool TMessageCatalogue::splitAtLeftmostMarker(QStringView line, TCompilerLineParts &parts) {
  static constexpr std::array<QStringView, 5> markers = {u"Fatal: ", u"Error: ", u"Warning: ",
                                                         u"Note: ", u"Hint: "};
  qsizetype best = -1;
  QStringView bestMarker;
  for (const QStringView marker : markers) {
    for (qsizetype at = line.indexOf(marker); at >= 0 && (best < 0 || at < best);
         at = line.indexOf(marker, at + 1)) {
      if (at == 0 || line[at - 1] == u' ' || line[at - 1] == u')') {
        best = at;
        bestMarker = marker;
        break;
      }
    }
  }
  if (best < 0)
    return false;
  QStringView position = line.left(best);
  while (!position.isEmpty() && position.back().isSpace())
    position.chop(1);
  parts.position = position;
  parts.classWord = bestMarker.chopped(2);
  parts.text = line.mid(best + bestMarker.size());
  return true;
}

QChar TMessageCatalogue::classLetterOf(QStringView classWord) {
  if (classWord == u"Fatal")
    return u'F';
  if (classWord == u"Error")
    return u'E';
  if (classWord == u"Warning")
    return u'W';
  if (classWord == u"Note")
    return u'N';
  if (classWord == u"Hint")
    return u'H';
  return {};
}

int TMessageCatalogue::findEntry(QStringView messageText, QChar classLetter, int number,
                                 QStringList &pieces) const {
  const Data &d = *m_data;
  const auto take = [&](int i, const Matcher &m) {
    pieces.clear();
    for (int n = 1; n < 10; ++n)
      pieces << m.capture(n).toString();
    return i;
  };

  // The number printed under -vq names the entry outright.
  if (number >= 0) {
    for (const int i : d.byNumber.value(number)) {
      Matcher m(d.entries[std::size_t(i)].english, d.entries[std::size_t(i)].repeats, messageText);
      if (m.run())
        return take(i, m);
    }
  }

  // Several entries may fit one text ("$1 expected" and a longer one). The entry of the
  // line's own class wins, then the one with more fixed text, then the earlier one.
  int best = -1;
  const auto rank = [&](const Data::Entry &e) {
    return std::pair(!classLetter.isNull() && e.classLetter == classLetter, e.literalLength);
  };
  for (const int i : d.candidates(messageText)) {
    const Data::Entry &e = d.entries[std::size_t(i)];
    if (best >= 0 && rank(e) <= rank(d.entries[std::size_t(best)]))
      continue;
    Matcher m(e.english, e.repeats, messageText);
    if (m.run())
      best = take(i, m);
  }
  return best;
}

std::optional<QString> TMessageCatalogue::translateText(QStringView messageText, QChar classLetter,
                                                        int number) const {
  const Data &d = *m_data;
  QStringList pieces;
  const int found = findEntry(messageText, classLetter, number, pieces);
  if (found < 0)
    return std::nullopt;
  const Data::Entry &matched = d.entries[std::size_t(found)];
  // The twin's English text is the same, so the pieces captured for one fit the other.
  const Data::Entry &e = matched.portuguese.empty() && matched.twin >= 0
                             ? d.entries[std::size_t(matched.twin)]
                             : matched;
  if (e.portuguese.empty())
    return std::nullopt;
  QString out;
  for (const Token &t : e.portuguese) {
    if (t.placeholder == 0)
      out += t.literal;
    else
      out += pieces.at(t.placeholder - 1);
  }
  return out;
}

std::optional<TMessageCatalogue::Match>
TMessageCatalogue::match(QStringView messageText, QChar classLetter, int number) const {
  Match result;
  const int found = findEntry(messageText, classLetter, number, result.pieces);
  if (found < 0)
    return std::nullopt;
  result.number = m_data->entries[std::size_t(found)].number;
  return result;
}

std::optional<TMessageCatalogue::Match> TMessageCatalogue::matchLine(QStringView line) const {
  const std::optional<TCompilerLineParts> parts = splitCompilerLine(line);
  if (!parts)
    return std::nullopt;
  return match(parts->text, classLetterOf(parts->classWord), parts->number);
}

bool TMessageCatalogue::hasNumber(int number) const {
  return m_data->byNumber.contains(number);
}

std::optional<QString> TMessageCatalogue::translateLine(QStringView line, QStringView tag) const {
  const std::optional<TCompilerLineParts> parts = splitCompilerLine(line);
  if (!parts)
    return std::nullopt;
  const std::optional<QString> text =
      translateText(parts->text, classLetterOf(parts->classWord), parts->number);
  if (!text)
    return std::nullopt;
  QString body = tag.toString();
  // "Fatal: Compilation aborted" names no file: "[Fatal] Compilação abortada", as the
  // catalogue's own text reads, not "[Fatal] : ...".
  if (!parts->position.isEmpty()) {
    body += parts->position;
    body += QStringLiteral(": ");
  }
  body += *text;
  return body;
}

int TMessageCatalogue::candidateCount(QStringView messageText) const {
  return int(m_data->candidates(messageText).size());
}

bool TMessageCatalogue::isEmpty() const {
  return m_data->entries.empty();
}

int TMessageCatalogue::size() const {
  return int(m_data->entries.size());
}

QStringList TMessageCatalogue::skippedEntries() const {
  return m_data->skipped;
}

std::pair<QString, QString> TMessageCatalogue::overrideTexts() {
  // Each row: the compiler's English text (its message number and class), then ours. Where one
  // English text takes several words ("Local $1 ..." names a const, a type, a procedure…) the
  // common words get rows of their own, so the Portuguese agrees with them; the longer fixed
  // text wins over the general row.
  struct Row {
    const char *english;
    const char *portuguese;
  };
  static constexpr Row rows[] = {
      {"05028_H_Local const \"$1\" is not used", "Constante local \"$1\" não é usada"},
      {"05028_H_Local type \"$1\" is not used", "Tipo local \"$1\" não é usado"},
      {"05028_H_Local proc \"$1\" is not used", "Procedimento local \"$1\" não é usado"},
      {"05028_H_Local label \"$1\" is not used", "Rótulo local \"$1\" não é usado"},
      {"05028_H_Local variable \"$1\" is not used", "Variável local \"$1\" não é usada"},
      {"05028_H_Local $1 \"$2\" is not used", "Identificador local \"$2\" ($1) não é usado"},
      {"04109_E_range check error while evaluating constants ($1 must be between $2 and $3)",
       "Valor fora da faixa ao avaliar constantes ($1 deve estar entre $2 e $3)"},
      {"04110_W_range check error while evaluating constants ($1 must be between $2 and $3)",
       "Valor fora da faixa ao avaliar constantes ($1 deve estar entre $2 e $3)"},
      {"05098_E_Record or object type expected", "Tipo registro ou objeto esperado"},
      {"03205_E_Illegal qualifier", "Qualificador ilegal"},
      {"02072_E_Compile time expression: Wanted $1 but got $2 at IF or ELSEIF",
       "Expressão da diretiva de compilação: esperado $1, mas obtido $2 em IF ou ELSEIF"},
      {"02072_E_Compile time expression: Wanted $1 but got $2 at $3",
       "Expressão da diretiva de compilação: esperado $1, mas obtido $2 em $3"},
      {"03079_E_Expression type must be class or record type, got $1",
       "O tipo da expressão deve ser classe ou registro, mas é $1"},
      {"04044_W_Comparison might be always false due to range of constant and expression",
       "A comparação pode ser sempre falsa pela faixa da constante e da expressão"},
      {"04045_W_Comparison might be always true due to range of constant and expression",
       "A comparação pode ser sempre verdadeira pela faixa da constante e da expressão"},
      {"01026_E_Compilation raised exception internally",
       "O compilador falhou com um erro interno; simplifique a linha indicada"},
      // Not in any catalogue: the compiler prints it with the number of the check that failed.
      {"09999_F_Internal error $1",
       "Erro interno do compilador ($1): o compilador falhou; simplifique a linha indicada"},
  };
  QString english = QStringLiteral("# CodePage 65001\n");
  QString portuguese = english;
  int n = 0;
  for (const Row &row : rows) {
    const QString name = QStringLiteral("tarvelo_%1=").arg(++n);
    english += name + QString::fromUtf8(row.english) + QLatin1Char('\n');
    const QString head = QString::fromUtf8(row.english).left(8); // "NNNNN_C_"
    portuguese += name + head + QString::fromUtf8(row.portuguese) + QLatin1Char('\n');
  }
  return {english, portuguese};
}

const TMessageCatalogue &TMessageCatalogue::overrides() {
  static const TMessageCatalogue catalogue = [] {
    const auto [english, portuguese] = overrideTexts();
    return fromTexts(english, portuguese);
  }();
  return catalogue;
}
