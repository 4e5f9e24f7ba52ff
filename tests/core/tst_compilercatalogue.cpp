// Compiles the faulty programs of the diagnostics corpus with the real compiler and checks that
// the installed catalogues turn their messages into Portuguese that still leads to the spot.
#include "toolchain/compilermessages.h"
#include "toolchain/messagecatalogue.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBinDir = QStringLiteral(TEST_INSTALL_DIR "/bin");
const QString kCorpusDir = QStringLiteral(TEST_DATA_DIR "/diagnostics");

// The lines the message list shows: the four classes, less the compiler's notes about its own
// configuration file.
bool isListed(const QString &line) {
  const std::optional<TCompilerLineParts> parts = TMessageCatalogue::splitCompilerLine(line);
  return parts && !CompilerMessageTag(line).isEmpty() &&
         !line.contains(QLatin1String("reading config file"));
}

// What a double click on a list item reads back: the file name (scanned up to the blank or
// "(" after a dot) and the line and column of the first parenthesised group.
struct Target {
  QString file;
  int line = -1;
  int column = -1;
};

Target targetOf(const QString &item) {
  Target t;
  QString collected;
  bool dot = false;
  for (const QChar c : item) {
    if (c == u' ' || c == u'(') {
      if (dot)
        break;
      collected.clear();
      continue;
    }
    if (c == u'.')
      dot = true;
    collected += c;
  }
  t.file = collected;
  const qsizetype open = item.indexOf(u'(');
  QString group = open < 0 ? item : item.mid(open + 1);
  group = group.left(group.indexOf(u')'));
  const qsizetype comma = group.indexOf(u',');
  bool okLine = false, okColumn = false;
  const int line = comma < 0 ? 0 : group.left(comma).toInt(&okLine);
  const int column = comma < 0 ? 0 : group.mid(comma + 1).toInt(&okColumn);
  if (okLine && okColumn) {
    t.line = line;
    t.column = column;
  }
  return t;
}

// Compiles one program in its own folder the way the IDE does: English output, warnings and
// hints on, output merged.
QStringList compile(const QString &compiler, const QString &program, QString *failure) {
  QTemporaryDir dir;
  const QString name = QFileInfo(program).fileName();
  if (!dir.isValid() || !QFile::copy(program, dir.filePath(name))) {
    *failure = QStringLiteral("cannot prepare ") + name;
    return {};
  }
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(dir.path());
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(compiler, {name, QStringLiteral("-vw"), QStringLiteral("-vh")});
  if (!process.waitForFinished(60000)) {
    *failure = QStringLiteral("the compiler did not finish on ") + name;
    process.kill();
    process.waitForFinished();
    return {};
  }
  QStringList listed;
  for (const QString &line :
       QString::fromUtf8(process.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    QString l = line;
    if (l.endsWith(u'\r'))
      l.chop(1);
    if (isListed(l))
      listed.append(l);
  }
  return listed;
}

} // namespace

class TstCompilerCatalogue : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void corpusTranslates();
  void knownMessages_data();
  void knownMessages();

private:
  TMessageCatalogue m_catalogue;
  QString m_compiler;
  QMap<QString, QStringList> m_lines; // program file name -> listed lines
};

void TstCompilerCatalogue::initTestCase() {
  m_compiler = QDir(kBinDir).filePath(QStringLiteral(TARVELO_NATIVE_COMPILER));
  if (!QFileInfo(m_compiler).isExecutable())
    QSKIP("no Free Pascal compiler in the build tree's bin folder");
  m_catalogue = TMessageCatalogue::fromCompilerBinDir(kBinDir);
  if (m_catalogue.isEmpty())
    QSKIP("the compiler has no readable message catalogues");
  qInfo("catalogue: %d entries, %lld left out", m_catalogue.size(),
        static_cast<long long>(m_catalogue.skippedEntries().size()));
  const QStringList programs = QDir(kCorpusDir).entryList({QStringLiteral("*.pas")}, QDir::Files);
  QVERIFY(programs.size() >= 50);
  for (const QString &program : programs) {
    QString failure;
    m_lines.insert(program, compile(m_compiler, QDir(kCorpusDir).filePath(program), &failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }
}

// Every program of the corpus is faulty; each translated message keeps its file, line and
// column for the double click, and carries Portuguese in place of the English text.
void TstCompilerCatalogue::corpusTranslates() {
  QSet<QString> distinct, translated;
  for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
    QVERIFY2(!it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(" gave no message")));
    for (const QString &line : it.value()) {
      distinct.insert(line);
      const TCompilerLineParts parts = *TMessageCatalogue::splitCompilerLine(line);
      const QString tag = CompilerMessageTag(line);
      const std::optional<QString> body = m_catalogue.translateLine(line, tag);
      if (!body)
        continue;
      translated.insert(line);
      const QString head =
          parts.position.isEmpty() ? tag : tag + parts.position.toString() + QStringLiteral(": ");
      QVERIFY2(body->startsWith(head), qPrintable(*body));
      const QString text = body->mid(head.size());
      QVERIFY2(text != parts.text, qPrintable(line));
      // The file name only matters when there is a line and column to go to.
      const Target before = targetOf(QStringLiteral(">   ") + line);
      const Target after = targetOf(QStringLiteral(">   ") + *body);
      QVERIFY2(after.line == before.line && after.column == before.column &&
                   (before.line < 0 || after.file == before.file),
               qPrintable(line + QStringLiteral(" -> ") + *body));
      if (parts.position.contains(u','))
        QVERIFY2(after.line > 0, qPrintable(*body));
    }
  }
  for (const QString &line : distinct) {
    if (!translated.contains(line))
      qInfo("left in English: %s", qPrintable(line));
  }
  qInfo("translated %lld of %lld distinct listed lines", static_cast<long long>(translated.size()),
        static_cast<long long>(distinct.size()));
  // The corpus is made of common mistakes; the compiler's own catalogue knows nearly all of them.
  QVERIFY(translated.size() * 10 >= distinct.size() * 9);
}

void TstCompilerCatalogue::knownMessages_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("expected");
  QTest::newRow("identifier")
      << "identifier_not_found.pas"
      << "[Erro] identifier_not_found.pas(3,3): Identificador não encontrado \"writelnx\"";
  QTest::newRow("two pieces")
      << "incompatible_types.pas"
      << "[Erro] incompatible_types.pas(4,8): Tipos incompatíveis: obtido \"Constant String\" "
         "esperado \"SmallInt\"";
  QTest::newRow("syntax")
      << "missing_semicolon.pas"
      << "[Fatal] missing_semicolon.pas(3,1): Erro sintaxe, \";\" esperado, mas \"BEGIN\" "
         "encontrado";
  QTest::newRow("warning") << "uninitialized_var.pas"
                           << "[Alerta] uninitialized_var.pas(4,12): Variável \"x\" parece não "
                              "ter sido inicializada";
  QTest::newRow("no position") << "identifier_not_found.pas"
                               << "[Fatal] Compilação abortada";
}

void TstCompilerCatalogue::knownMessages() {
  QFETCH(QString, program);
  QFETCH(QString, expected);
  QStringList bodies;
  for (const QString &line : m_lines.value(program)) {
    const TCompilerLineParts parts = *TMessageCatalogue::splitCompilerLine(line);
    bodies.append(m_catalogue.translateLine(line, CompilerMessageTag(line)).value_or(line));
  }
  QVERIFY2(bodies.contains(expected), qPrintable(bodies.join(u'\n')));
}

QTEST_GUILESS_MAIN(TstCompilerCatalogue)
#include "tst_compilercatalogue.moc"
