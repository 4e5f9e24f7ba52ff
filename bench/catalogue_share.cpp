// Measures how many distinct diagnostic lines of the faulty-program corpus each translator turns
// into Portuguese. Usage: catalogue_share [corpus dir] [bin dir] [-v]
#include "toolchain/compileoutput.h"
#include "toolchain/compilermessages.h"
#include "toolchain/messagecatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

// A translator answers whether it changes a listed compiler line. To compare another one
// (the fixed phrase table, or the table and the catalogue together), add a row to the list in
// main().
struct Translator {
  // Label printed at the start of this translator's result line.
  QString name;
  // Called once for each distinct listed line. It returns true when this translator would show
  // that line differently, and that counts as translated.
  std::function<bool(const QString &line)> translates;
};

// The lines the message list shows: hints, warnings, errors and fatal errors, less the
// compiler's notes about its own configuration file.
bool isListed(const QString &line) {
  // A line counts only when it splits into compiler line parts and carries a non-empty message
  // tag. Lines about reading the configuration file are dropped even when they pass both tests.
  const std::optional<TCompilerLineParts> parts = TMessageCatalogue::splitCompilerLine(line);
  return parts && !CompilerMessageTag(line).isEmpty() &&
         !line.contains(QLatin1String("reading config file"));
}

// Each program is copied into its own temporary directory, so the compiler's output files never
// land in the corpus. LC_ALL=C gives the compiler's untranslated messages whatever the user's
// locale. -vw and -vh ask for warnings and hints. Lines are kept in file order, duplicates
// included.
QStringList compileCorpus(const QString &compiler, const QString &corpusDir, QTextStream &err) {
  QStringList lines;
  const QDir corpus(corpusDir);
  for (const QString &name : corpus.entryList({QStringLiteral("*.pas")}, QDir::Files)) {
    QTemporaryDir work;
    if (!work.isValid() || !QFile::copy(corpus.filePath(name), work.filePath(name))) {
      err << "cannot prepare " << name << "\n";
      continue;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(compiler, {name, QStringLiteral("-vw"), QStringLiteral("-vh")});
    // Waits up to 60 seconds. On a timeout the process is killed and waited for, and the program
    // adds no lines.
    if (!process.waitForFinished(60000)) {
      err << "the compiler did not finish on " << name << "\n";
      process.kill();
      process.waitForFinished();
      continue;
    }
    // Merged channels mean stderr lines are read here too. Empty lines are skipped, and a trailing
    // carriage return from CRLF output is removed before the listing test.
    for (QString line : QString::fromUtf8(process.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
      if (line.endsWith(u'\r'))
        line.chop(1);
      if (isListed(line))
        lines.append(line);
    }
  }
  return lines;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // "-v" is removed wherever it appears, so the corpus and bin directories are always the first
  // two remaining arguments.
  QStringList args = app.arguments().mid(1);
  const bool verbose = args.removeAll(QStringLiteral("-v")) > 0;
  const QString corpusDir =
      args.value(0, QStringLiteral(TARVELO_SOURCE_DIR "/tests/fixtures/diagnostics"));
  const QString binDir = args.value(1, QStringLiteral(TARVELO_BINARY_DIR "/bin"));
  QTextStream out(stdout);
  QTextStream err(stderr);

  const QString compiler = QDir(binDir).filePath(QStringLiteral(TARVELO_NATIVE_COMPILER));
  // Stops with exit code 1 before anything is measured when no executable compiler is found.
  if (!QFileInfo(compiler).isExecutable()) {
    err << "no compiler at " << compiler << "\n";
    return 1;
  }
  const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(binDir);
  out << "catalogue: " << catalogue.size() << " entries, " << catalogue.skippedEntries().size()
      << " left out (" << TMessageCatalogue::messageDirForBinDir(binDir) << ")\n";
  for (const QString &s : catalogue.skippedEntries())
    out << "  left out: " << s << "\n";

  // The page name only shows in two of the table's sentences; any name does here.
  const QString page = QStringLiteral("programa");
  // Rows are printed in this order. Each lambda captures page and catalogue by reference, and both
  // outlive the loop below.
  const std::vector<Translator> translators = {
      {QStringLiteral("phrase table (before)"),
       [&](const QString &line) { return TranslateCompilerMessage(line, page) != line; }},
      {QStringLiteral("own texts"),
       [&](const QString &line) {
         // Only the own-texts catalogue is consulted. A line counts when it yields any text.
         return TMessageCatalogue::overrides()
             .translateLine(line, CompilerMessageTag(line))
             .has_value();
       }},
      {QStringLiteral("phrase table + own texts + catalogue (after)"),
       [&](const QString &line) { return TranslateListedLine(line, page, &catalogue) != line; }},
      {QStringLiteral("catalogue"),
       [&](const QString &line) {
         // The catalogue is tried only on lines that split into compiler parts.
         const auto parts = TMessageCatalogue::splitCompilerLine(line);
         return parts && catalogue.translateLine(line, CompilerMessageTag(line)).has_value();
       }},
  };

  const QStringList lines = compileCorpus(compiler, corpusDir, err);
  // Duplicates are removed through a set, then sorted so the verbose listing comes out in a stable
  // order.
  QStringList distinct = QSet<QString>(lines.begin(), lines.end()).values();
  distinct.sort();
  out << "corpus: " << QDir(corpusDir).entryList({QStringLiteral("*.pas")}, QDir::Files).size()
      << " programs, " << lines.size() << " listed lines, " << distinct.size() << " distinct\n";
  for (const Translator &t : translators) {
    qsizetype done = 0;
    QStringList left;
    for (const QString &line : std::as_const(distinct)) {
      if (t.translates(line))
        ++done;
      else
        left.append(line);
    }
    // Example: 45 of 60 distinct lines prints "75.0%". An empty corpus prints 0.0 instead of
    // dividing by zero.
    out << t.name << ": " << done << " of " << distinct.size() << " distinct lines translated ("
        << QString::number(
               distinct.isEmpty() ? 0.0 : 100.0 * double(done) / double(distinct.size()), 'f', 1)
        << "%)\n";
    if (verbose) {
      for (const QString &l : std::as_const(left))
        out << "  left in English: " << l << "\n";
    }
  }
  return 0;
}
