// Which compiler output lines become messages, their Portuguese wording and the item format
// of the message list.
#pragma once

#include <QString>

#include <QStringView>

#include <optional>

enum class TMessageKind { None, Hint, Warning, Error };

// Where the compiler put the class word of a diagnostic: "file(l,c) Class: text",
// "file(l) Class: text", or "Class: text" at the very start of the line, Class being one of
// Fatal, Error, Warning, Note, Hint as the compiler prints them. The position is the
// parenthesised line (and column) right before the class word, so a file name holding
// parentheses of its own ("exercicio (2).tpr(5,3) Error: ...") keeps all of them.
struct TCompilerLineShape {
  qsizetype positionLength = 0; // the position part is line.left(positionLength); 0: none
  qsizetype classStart = 0;     // the class word is line.mid(classStart, classLength)
  qsizetype classLength = 0;
  qsizetype textStart = 0; // the message text runs from here to the end of the line
};

// The leftmost class word in its standard place; nullopt for a line without that shape (the
// linker's own lines, anything else the compiler passes through).
std::optional<TCompilerLineShape> FindCompilerLineShape(QStringView line);

// Whether a line of compiler output becomes a message, and of which kind; "Fatal" lines are
// errors. Lines the compiler prints about itself (config file reading, the closing counts,
// the Compiling/Linking/Assembling progress lines) are None. A line of the standard shape is
// judged by its class word alone ("Note" lines are None), so a name or text holding "hint" or
// "error" never changes the kind; other lines by the words they contain, hint first.
TMessageKind ClassifyCompilerLine(const QString &line);

// The tag a compiler line's message body opens with: "[Aviso] ", "[Alerta] ", "[Erro] " or
// "[Fatal] " for the class word of a line of the standard shape ("" for a note); for other
// lines the last of "Hint:", "Warning:", "Error:", "Fatal:" found in it (case-insensitive);
// "" when it has none.
QString CompilerMessageTag(const QString &line);

// The message body for one selected line: a tag, the position part and a Portuguese text when
// one of the known English phrases is in the line, the line unchanged otherwise.
// currentPageName is the name of the page being compiled, used by two of the phrases.
// On a line of the standard shape the phrases are looked for in the message text alone and the
// names are cut from it, so a file name holding "found" or "unit" changes nothing; the body is
// tag + position + ": " + Portuguese, or tag + Portuguese when the line has no position.
QString TranslateCompilerMessage(const QString &line, const QString &currentPageName);

// Items of the message list.
inline const QString MessageItemPrefix = QStringLiteral(">   ");
inline const QString SearchResultItemPrefix = QStringLiteral(">   [Procura] ");
inline const QString CompileCancelledNote = QStringLiteral("Compilação encerrada pelo usuário");
inline const QString SyntaxCheckCancelledNote =
    QStringLiteral("Verificação encerrada pelo usuário");

// ">   " followed by the body.
QString CompilerMessageItem(const QString &body);
// ">   [Procura] page(line): "text"".
QString SearchResultItem(const QString &pageName, int line, const QString &lineText);
