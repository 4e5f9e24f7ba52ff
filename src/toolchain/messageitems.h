// The rules of the message list that need no widget: where an item points, which items are
// the compiler's, and the name a saved list gets.
#pragma once

#include "common/messagemodel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The file an item names: the first blank- or "("-ended word that holds a dot, or what is
// collected up to the end of the item. ">   [Erro] hello.pas(5,3): ..." gives hello.pas.
QString MessageFileName(const QString &item);

// The file named before the position of a compiler message, blanks and parentheses included:
// for ">   [Erro] olá mundo.tpr(5,3): ..." it is "olá mundo.tpr", for
// ">   [Erro] exercicio (2).tpr(5,3): ..." "exercicio (2).tpr", which MessageFileName cannot
// give. The position is the "(line,column)" or "(line)" group followed by ": " or by the
// compiler's " Error: "-like class word; without one, the text before the first "(".
// "" when the item has no "(" after its tag.
QString MessagePositionFileName(const QString &item);

struct TMessagePosition {
  int line = 0;
  int column = 0;
};

// Line and column from the item's position group (see MessagePositionFileName; column 0 for a
// group with a line only), or, for an item without one, from its first parenthesised group
// "line,column" (decimal digits only); nothing when that group has no column or the item has no
// such group, so the item does not navigate.
std::optional<TMessagePosition> MessagePosition(const QString &item);

// Where the file a message names may be. Folders may come with or without their trailing '/'.
struct TMessageFileSearch {
  QStringList openPagePaths; // file paths of the open pages in page order ("-": never saved)
  QString currentPageDir;    // folder of the page being compiled
  QString programDir;
  QStringList unitDirs; // the configured unit folders, in their order
  QString compilerDir;  // relative unit folders are relative to the compiler's folder
};

struct TMessageFile {
  enum class Where { OpenPage, File, NotFound };
  Where where = Where::NotFound;
  int page = 0; // 1-based, for OpenPage
  QString path; // the page's path for OpenPage, the file to open for File
};

// Looks for the named file among the open pages (by file name, letter case included), then
// in the current page's folder, the program folder and the unit folders. A name found nowhere
// is NotFound: the caller then moves no caret and paints no line. isFile answers whether a
// regular file exists (the real file system when not given).
TMessageFile FindMessageFile(const QString &name, const TMessageFileSearch &where,
                             const std::function<bool(const QString &)> &isFile = {});

// True for items the compiler's messages left: they hold a tag or a class word with colon.
// Search results never count, whatever text they quote.
bool IsCompilerMessageItem(const QString &item);
// True for results of the search across pages.
bool IsSearchResultItem(const QString &item);

// The file a saved list goes to: the chosen path, with ".txt" added when the file name itself
// (not its folders) has no dot.
QString MessageListSavePath(const QString &chosenPath);

struct TCompileListing;

// The listed messages of the compile of compiledPath as records of the "compilador" category:
// the shown text as listed, the severity of its kind, and the file, line and column its position
// names (the file as the message wrote it; `origin` is compiledPath). A message without a
// position leads nowhere.
QList<TMessageRecord> CompilerMessageRecords(const TCompileListing &listing,
                                             const QString &compiledPath);

// Puts compiler records where the learner sees them in the source the compiler read: the
// compiler's byte columns become character columns (in the record and in the shown position),
// and an "... expected" error reported at the first word of a line moves to the end of the code
// line before it, the row saying so ("provavelmente no fim da linha N"), where the marks made
// while typing put it too. sourceOf gives the bytes of a record's file as the compiler read them,
// or nullopt when it cannot be read (the record then stays as it is).
void PlaceInSource(QList<TMessageRecord> &records,
                   const std::function<std::optional<QByteArray>(const TMessageRecord &)> &sourceOf);

// The same for a compile outside the window (the teacher's modes): the listing's items get the
// positions and words PlaceInSource gives records. The file the messages call nameInMessages is
// read at sourcePath, any other file they name from sourcePath's folder.
void PlaceListingInSource(TCompileListing &listing, const QString &sourcePath,
                          const QString &nameInMessages);
