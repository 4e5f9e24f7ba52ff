// The program's look in one place: its colours, its pictures, its three visual styles and the
// version it shows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Look {
// The workspace behind the project window, and the docks and the splash around it.
inline const QColor WorkspaceBlue{164, 200, 240};
inline const QColor SkyBlue{166, 202, 240};

// A picture of the icon library by its name ("salvar", "doc-program"); an empty name gives an
// empty icon.
QIcon Picture(const QString &name);
QPixmap PicturePixmap(const QString &name);
QString PicturePath(const QString &name);

// The version the build was made with, as the user reads it ("Versão 1.05").
QString VersionText();

// A panel in the docks' sky blue around one widget.
class QWidget *SkyBluePanel(QWidget *child);

// Applies look 0 (Windows XP), 1 (Office XP) or 2 (Normal) to the whole application. The style
// object is handed to the application, which owns it; the same look twice changes nothing.
void ApplyVisualStyle(int style);
// The look last applied, -1 before the first.
int AppliedVisualStyle();
void ResetAppliedVisualStyle();
} // namespace Look
