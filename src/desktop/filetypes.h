// The three kinds of source file made known to the desktop, per user, the freedesktop way: a
// MIME package, an icon in the hicolor theme, our desktop entry and the default-application line
// that names it. Registering one kind makes those; unregistering it removes them again.
#pragma once

#include <QString>
#include <QStringList>

struct TFileKind {
  int kind;                // 1 projects, 2 units, 3 plain Pascal files
  const char *extension;   // ".tpr"
  const char *mimeType;    // ".pas" goes through the standard text/x-pascal
  const char *description; // Portuguese comment of the type
  const char *english;     // its comment for every other language
  const char *picture;     // its icon in the icon library
  const char *package;     // file name of its MIME package
};

// Kinds 1 to 3; null for any other value.
const TFileKind *FileKind(int kind);

// Where the pieces go, from the user's XDG folders at the time of the call.
QString MimePackagePath(int kind);
QString MimeIconPath(int kind);
QString FileTypesDesktopEntryPath();
QString MimeAppsListPath();
// The name of our desktop entry, as mimeapps.list and xdg-mime name it.
QString FileTypesDesktopEntryName();

// A kind counts as registered while its MIME package is there.
bool IsFileTypeRegistered(int kind);

// Whether the machine already opens the kind with Tarvelo for every user: an installed package
// put our desktop entry, naming the kind's type, and our MIME package in one of the system's data
// folders ($XDG_DATA_DIRS). Such a kind needs no registration per user, and a user cannot take
// it back. Only projects and units: plain .pas files keep the system's type and default.
bool IsFileTypeRegisteredSystemWide(int kind);

// Registers or unregisters one kind. Returns an empty string on success, otherwise what went
// wrong, in Portuguese; any other kind value does nothing. The desktop's MIME database is brought
// up to date before it returns, so the association holds as soon as it does.
QString RegisterFileType(bool registerIt, int kind);

// mimeapps.list with `mimeType`'s default set to `entry` (set) or with `entry` taken out of it
// (!set). Other sections, other types and the other applications of the line stay as they are.
QString EditMimeAppsList(const QString &text, const QString &mimeType, const QString &entry,
                         bool set);
