// HTML, RTF and text export of a page, written straight from the tokens: one pass over the text,
// one token run at a time, so a long page costs little more than its own size.
#include "printing/exporters.h"

#include "scanner/pascaltokenizer.h"

#include <QFileInfo>

namespace {
// Runs of tokens with the same colour item, in text order; whitespace joins the run before it
// when its look would not show (the whitespace item colours only what it covers).
template <typename F> void ForEachRun(const QString &text, F run) {
  const std::vector<TPascalToken> tokens = TPascalTokenizer::tokenizeText(text);
  int i = 0;
  const int n = static_cast<int>(tokens.size());
  while (i < n) {
    const int kind = static_cast<int>(tokens[i].kind);
    const int start = tokens[i].start;
    int end = start + tokens[i].length;
    int j = i + 1;
    while (j < n && static_cast<int>(tokens[j].kind) == kind) {
      end = tokens[j].start + tokens[j].length;
      ++j;
    }
    run(kind, QStringView(text).mid(start, end - start));
    i = j;
  }
}

QString CssColour(int windowsColour) {
  return QStringLiteral("#%1%2%3")
      .arg(windowsColour & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((windowsColour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((windowsColour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Class names by colour item: readable in the document, one rule each in its style sheet.
const char *const kClassNames[ColourItemCount] = {
    "reservada", "comentario", "diretiva", "espaco",    "identificador", "simbolo", "selecao",
    "assembler", "numero",     "texto",    "caractere", "hexa",          "real",    "erro"};

bool Styled(int item) {
  // Items 6 and 13 colour no token; whitespace shows only a background.
  return item != 6 && item != 13;
}

void AppendEscaped(QString &out, QStringView text) {
  for (const QChar ch : text) {
    switch (ch.unicode()) {
    case '&':
      out += QLatin1String("&amp;");
      break;
    case '<':
      out += QLatin1String("&lt;");
      break;
    case '>':
      out += QLatin1String("&gt;");
      break;
    case '\r':
      break; // the document's lines end with LF alone
    default:
      out += ch;
    }
  }
}

QString HtmlRule(const TColourItem &item, int editorBackground, bool whitespace) {
  QString rule;
  if (!whitespace) {
    rule += QStringLiteral("color: ") + CssColour(item.foreground) + QStringLiteral("; ");
    if (item.bold)
      rule += QLatin1String("font-weight: bold; ");
    if (item.italic)
      rule += QLatin1String("font-style: italic; ");
    if (item.underline || item.strikeOut) {
      rule += QLatin1String("text-decoration:");
      if (item.underline)
        rule += QLatin1String(" underline");
      if (item.strikeOut)
        rule += QLatin1String(" line-through");
      rule += QLatin1String("; ");
    }
  }
  if ((item.background & 0xFFFFFF) != (editorBackground & 0xFFFFFF))
    rule +=
        QStringLiteral("background-color: ") + CssColour(item.background) + QStringLiteral("; ");
  return rule.trimmed();
}

// RTF is 7-bit: everything else is a \u escape with '?' for readers that know no Unicode.
void AppendRtfEscaped(QByteArray &out, QStringView text) {
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\r') {
      continue;
    } else if (c == '\n') {
      out += "\\par\n";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "\\u";
      out += QByteArray::number(static_cast<qint16>(c)); // RTF writes values above 32767 negative
      out += '?';
    }
  }
}
} // namespace

QByteArray ExportHtml(const QString &text, const TExportStyle &style) {
  std::array<QString, ColourItemCount> rules;
  QString sheet;
  for (int item = 0; item < ColourItemCount; ++item) {
    if (!Styled(item))
      continue;
    rules[item] = HtmlRule(style.colours[item], style.editorBackground, item == 3);
    if (!rules[item].isEmpty())
      sheet +=
          QStringLiteral("span.%1 { %2 }\n").arg(QLatin1String(kClassNames[item]), rules[item]);
  }

  QString out;
  out.reserve(text.size() * 2 + 1024);
  out += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
  AppendEscaped(out, style.title);
  out += QLatin1String("</title>\n<style>\n"
                       "pre { font-family: 'Courier New', monospace; font-size: 13px; "
                       "color: #000000; }\n");
  out += sheet;
  out += QLatin1String("</style>\n</head>\n<body>\n<pre>");
  ForEachRun(text, [&](int item, QStringView run) {
    if (rules[item].isEmpty()) {
      AppendEscaped(out, run);
      return;
    }
    out += QLatin1String("<span class=\"");
    out += QLatin1String(kClassNames[item]);
    out += QLatin1String("\">");
    AppendEscaped(out, run);
    out += QLatin1String("</span>");
  });
  out += QLatin1String("</pre>\n</body>\n</html>\n");
  return out.toUtf8();
}

QByteArray ExportRtf(const QString &text, const TExportStyle &style) {
  // Colour table: index 1 black (the font's colour), then each item's foreground and background.
  QByteArray table = "{\\colortbl ;\\red0\\green0\\blue0;";
  std::array<int, ColourItemCount> fore{};
  std::array<int, ColourItemCount> back{};
  int next = 2;
  auto addColour = [&](int windows) {
    table += "\\red" + QByteArray::number(windows & 0xFF) + "\\green" +
             QByteArray::number((windows >> 8) & 0xFF) + "\\blue" +
             QByteArray::number((windows >> 16) & 0xFF) + ';';
    return next++;
  };
  std::array<QByteArray, ColourItemCount> opens;
  for (int item = 0; item < ColourItemCount; ++item) {
    if (!Styled(item))
      continue;
    const TColourItem &c = style.colours[item];
    QByteArray open;
    if (item != 3) {
      fore[item] = addColour(c.foreground);
      open += "\\cf" + QByteArray::number(fore[item]);
      if (c.bold)
        open += "\\b";
      if (c.italic)
        open += "\\i";
      if (c.underline)
        open += "\\ul";
      if (c.strikeOut)
        open += "\\strike";
    }
    if ((c.background & 0xFFFFFF) != (style.editorBackground & 0xFFFFFF)) {
      back[item] = addColour(c.background);
      open += "\\chcbpat" + QByteArray::number(back[item]);
    }
    if (!open.isEmpty())
      opens[item] = '{' + open + ' ';
  }
  table += "}\n";

  QByteArray out;
  out.reserve(text.size() * 2 + 1024);
  out += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
         "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\n";
  out += table;
  out += "{\\info{\\title ";
  AppendRtfEscaped(out, style.title);
  out += "}}\n\\pard\\plain\\f0\\fs20\\cf1 ";
  ForEachRun(text, [&](int item, QStringView run) {
    if (opens[item].isEmpty()) {
      AppendRtfEscaped(out, run);
      return;
    }
    // A line break inside a run (a comment over several lines) stays inside its group.
    out += opens[item];
    AppendRtfEscaped(out, run);
    out += '}';
  });
  out += "\n}\n";
  return out;
}

QString ExportPlainText(const QString &text) {
  QString out;
  out.reserve(text.size() + text.size() / 20);
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
      ++end;
    out += QStringView(text).mid(start, end - start);
    out += QLatin1String("\r\n");
    if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n &&
        text[end + 1] == QLatin1Char('\n'))
      ++end;
    start = end + 1;
  }
  return out;
}

QString ExportFileName(const QString &chosen, TExportKind kind) {
  if (QFileInfo(chosen).fileName().contains(QLatin1Char('.')))
    return chosen;
  switch (kind) {
  case TExportKind::Html:
    return chosen + QStringLiteral(".htm");
  case TExportKind::Rtf:
    return chosen + QStringLiteral(".rtf");
  case TExportKind::Text:
    break;
  }
  return chosen + QStringLiteral(".txt");
}

QString ExportFilter(TExportKind kind) {
  switch (kind) {
  case TExportKind::Html:
    return QStringLiteral("Arquivos HTML (*.HTML *.HTM *.html *.htm)");
  case TExportKind::Rtf:
    return QStringLiteral("Arquivos RTF (*.RTF *.rtf)");
  case TExportKind::Text:
    break;
  }
  return QStringLiteral("Arquivos TXT (*.TXT *.txt)");
}
