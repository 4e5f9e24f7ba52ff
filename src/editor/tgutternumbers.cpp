// The line-number gutter of an editor: offset, width, numbering from zero and leading zeros.
#include "editor/tgutternumbers.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {
constexpr int kFixedDigits = 4;
constexpr int kRightPadding = 4; // pixels between the numbers and the text margin
} // namespace

TGutterNumbers *TGutterNumbers::of(QsciScintilla *editor) {
  if (auto *existing = editor->findChild<TGutterNumbers *>(QString(), Qt::FindDirectChildrenOnly))
    return existing;
  return new TGutterNumbers(editor);
}

TGutterNumbers::TGutterNumbers(QsciScintilla *editor) : QObject(editor), m_editor(editor) {
  // Numbers in text form move with their lines and the width follows the line count, so both
  // are brought up to date after every scroll and edit.
  // Only a vertical scroll brings other lines into view; a line count change comes through
  // linesChanged. Caret moves and typing within a line leave the numbers as they are.
  connect(editor, &QsciScintilla::SCN_UPDATEUI, this, [this](int updated) {
    if (m_textMode && (updated & QsciScintillaBase::SC_UPDATE_V_SCROLL))
      fillVisibleLines();
  });
  connect(editor, &QsciScintilla::linesChanged, this, &TGutterNumbers::refresh);
}

void TGutterNumbers::setOptions(const TGutterOptions &options) {
  m_options = options;
  refresh();
}

bool TGutterNumbers::usesMarginText() const {
  return m_options.visible && m_options.lineNumbers &&
         (m_options.zeroStart || m_options.leadingZeros);
}

int TGutterNumbers::digitCount() const {
  if (!m_editor)
    return kFixedDigits;
  const int largest = m_editor->lines() - (m_options.zeroStart ? 1 : 0);
  const int needed = int(QString::number(std::max(largest, 0)).size());
  // A fixed gutter still grows when the numbers outgrow it: a number is never cut.
  return m_options.autoSize ? std::max(1, needed) : std::max(kFixedDigits, needed);
}

QString TGutterNumbers::numberText(int line) const {
  const int number = m_options.zeroStart ? line : line + 1;
  return m_options.leadingZeros
             ? QStringLiteral("%1").arg(number, digitCount(), 10, QLatin1Char('0'))
             : QString::number(number);
}

void TGutterNumbers::refresh() {
  if (!m_editor)
    return;
  QsciScintilla *ed = m_editor;

  const bool textMode = usesMarginText();
  if (textMode != m_textMode) {
    ed->clearMarginText();
    m_textMode = textMode;
  }
  if (!m_options.lineNumbers || !m_options.visible)
    ed->setMarginType(0, QsciScintilla::SymbolMargin);
  else
    ed->setMarginType(0, textMode ? QsciScintilla::TextMarginRightJustified
                                  : QsciScintilla::NumberMargin);
  ed->setMarginMarkerMask(0, 0); // the gutter's numbers share the margin with no marker

  int width = 0;
  if (m_options.visible) {
    width = std::max(0, m_options.leftOffset);
    if (m_options.lineNumbers) {
      const QByteArray sample(digitCount(), '9');
      width +=
          static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_TEXTWIDTH,
                                             QsciScintilla::STYLE_LINENUMBER, sample.constData())) +
          kRightPadding;
    }
  }
  if (width != m_width) {
    ed->setMarginWidth(0, width);
    m_width = width;
  }
  if (m_textMode)
    fillVisibleLines();
}

void TGutterNumbers::fillVisibleLines() {
  QsciScintilla *ed = m_editor;
  if (!ed)
    return;
  const int firstVisible =
      static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE));
  const int first = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_DOCLINEFROMVISIBLE,
                                                       static_cast<unsigned long>(firstVisible)));
  const int onScreen = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
  const int last = std::min(ed->lines() - 1, first + onScreen + 1);
  for (int line = first; line <= last; ++line)
    ed->setMarginText(line, numberText(line), QsciScintilla::STYLE_LINENUMBER);
}
