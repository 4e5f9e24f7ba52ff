// The page's source code as an HTML or RTF document with its syntax colours, or as plain text.
// The documents are written here from the tokenizer's tokens and the colour scheme.
#pragma once

#include "settings/settings.h"

#include <QByteArray>
#include <QString>

#include <array>

enum class TExportKind { Html = 0, Rtf = 1, Text = 2 };

// What the HTML and RTF documents are written with.
struct TExportStyle {
  std::array<TColourItem, ColourItemCount> colours{};
  int editorBackground = 0xFFFFFF; // 0x00BBGGRR; items with this background write none
  QString title = QStringLiteral("Código fonte exportado para arquivo");
};

// A complete HTML document, UTF-8, in Courier New at 13 pixels.
QByteArray ExportHtml(const QString &text, const TExportStyle &style);
// A complete RTF document in Courier New at 13 pixels (10 points).
QByteArray ExportRtf(const QString &text, const TExportStyle &style);
// The lines of the text, each ended by CR LF.
QString ExportPlainText(const QString &text);

// The name an export is written under: the chosen one, with the kind's extension added when the
// file name itself (not its folders) has no dot.
QString ExportFileName(const QString &chosen, TExportKind kind);
// The save dialog's filter of a kind, in Qt's form.
QString ExportFilter(TExportKind kind);
