// Portuguese for the compiler's English diagnostics, read from the message catalogues that the
// Free Pascal compiler installs beside itself.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <utility>

// One compiler output line cut at its class marker: "hello.pas(5,3) Error: Identifier not found
// "X"" gives position "hello.pas(5,3)", classWord "Error" and text "Identifier not found "X"".
// A message number that the compiler prints under -vq, "(5000) ", is not part of text: it is
// number. The views point into the line that was split.
struct TCompilerLineParts {
  QStringView position;  // everything before the marker, trailing blanks removed; may be empty
  QStringView classWord; // "Fatal", "Error", "Warning", "Note" or "Hint"
  QStringView text;      // the message text after the marker, without the line break
  int number = -1;       // the printed message number, -1 when there is none
};

class TMessageCatalogue {
public:
  // An empty catalogue translates nothing.
  TMessageCatalogue();

  // Pairs the entries of two catalogue texts by name. Entries that cannot become a reliable
  // matcher are left out (see skippedEntries()).
  static TMessageCatalogue fromTexts(QStringView english, QStringView portuguese);

  // Reads and decodes two catalogue files (by their "# CodePage" line, UTF-8 when there is
  // none). A file that is missing, unreadable or in a code page that cannot be decoded gives
  // an empty catalogue.
  static TMessageCatalogue fromFiles(const QString &englishPath, const QString &portuguesePath);

  // The catalogues of the compiler that binDir links to: errore.msg and errorptu.msg in the
  // folder that messageDirForBinDir finds. Empty when there is none.
  static TMessageCatalogue fromCompilerBinDir(const QString &binDir);

  // The compiler's "msg" folder, found from the native compiler in binDir (a link is followed
  // to the real file): <compiler dir>/msg, then the two folders above it. "" when none holds
  // errore.msg.
  static QString
  messageDirForBinDir(const QString &binDir,
                      const QString &compilerName = QStringLiteral(TARVELO_NATIVE_COMPILER));

  // Decodes a catalogue file's bytes by the code page it declares in a "# CodePage N" line
  // (65001 and no declaration mean UTF-8). nullopt when the code page cannot be decoded here.
  static std::optional<QString> decodeCatalogue(const QByteArray &bytes);

  // Cuts a compiler line at its class word in its standard place (FindCompilerLineShape);
  // a line without that shape at its leftmost class marker ("Fatal: ", "Error: ", "Warning: ",
  // "Note: ", "Hint: ", standing at the start of the line or after a blank or ')').
  // nullopt when the line has none.
  static std::optional<TCompilerLineParts> splitCompilerLine(QStringView line);

  // The Portuguese text for one English message text (the part after the class marker), with
  // the pieces the compiler put into the English text put back into the Portuguese one.
  // classLetter ('F', 'E', 'W', 'N', 'H') prefers the entry of that class when one English
  // text belongs to several; number, when not -1, is the message number printed with -vq.
  // nullopt when no entry matches or the matching entry has no Portuguese text.
  std::optional<QString> translateText(QStringView messageText, QChar classLetter = QChar(),
                                       int number = -1) const;

  // The entry translateText would take for messageText: its message number and the pieces the
  // compiler put into the English text ($1 first). nullopt when no entry matches.
  struct Match {
    int number = -1;
    QStringList pieces;
  };
  std::optional<Match> match(QStringView messageText, QChar classLetter = QChar(),
                             int number = -1) const;
  // The same for a whole compiler line (cut as splitCompilerLine cuts it).
  std::optional<Match> matchLine(QStringView line) const;
  // Whether an entry has this message number.
  bool hasNumber(int number) const;

  // The message body for a whole compiler line: tag + position + ":" + " " + Portuguese text,
  // e.g. "[Erro] hello.pas(5,3): Identificador não encontrado "X"", or tag + Portuguese text
  // for a line without a position ("[Fatal] Compilação abortada"). The tag is the caller's.
  // nullopt when the line has no marker or translateText gives nothing.
  std::optional<QString> translateLine(QStringView line, QStringView tag) const;

  // How many entries translateText would try for messageText: the index keeps this small
  // whatever the size of the catalogue.
  int candidateCount(QStringView messageText) const;

  bool isEmpty() const;
  // Entries that can be matched (with or without a Portuguese text).
  int size() const;
  // Names of the English entries left out, each with the reason, for diagnosis.
  QStringList skippedEntries() const;

  // Our own Portuguese for the messages a learner meets where the compiler's catalogue has an
  // English, incomplete or misleading text (and for its internal errors, which it has none
  // for). Consulted before the compiler's catalogue; overrideTexts() gives the English and
  // Portuguese texts it is read from, in the catalogue's format.
  static const TMessageCatalogue &overrides();
  static std::pair<QString, QString> overrideTexts();

  // The class letter of a marker word: "Fatal" 'F', "Error" 'E', "Warning" 'W', "Note" 'N',
  // "Hint" 'H'; a null QChar for anything else.
  static QChar classLetterOf(QStringView classWord);

private:
  static bool splitAtLeftmostMarker(QStringView line, TCompilerLineParts &parts);
  // The index of the entry that fits (see translateText), or -1; pieces gets $1..$9.
  int findEntry(QStringView messageText, QChar classLetter, int number, QStringList &pieces) const;

  struct Data;
  std::shared_ptr<const Data> m_data;
};
