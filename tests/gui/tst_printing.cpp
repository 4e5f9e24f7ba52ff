// Printing and export as a user meets them: the print page's values, units and header boxes, a
// page printed to PDF and read back, the preview's zoom rules, and the exported documents.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "printing/exporters.h"
#include "printing/printdialogs.h"
#include "printing/printpage.h"
#include "printing/printsettings.h"
#include "printing/sourceprinter.h"
#include "printing/tfrm_printpreview.h"
#include "settings/settings.h"
#include "settings/tfrm_config.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>
#include <QtTest>

namespace {
// Answers the print dialog by choosing a PDF file, and counts what was asked.
class PdfDialogs : public TPrintDialogs {
public:
  // Empty means every print() call answers as cancelled; any other text is the PDF file the
  // printer is pointed at. Tests may change it between two prints on the same installed object.
  QString pdfPath;
  // Counts every print() call, cancelled ones included, so a test can tell whether the command
  // reached the dialog at all (0) or asked it once or twice.
  int printAsked = 0;
  int previews = 0;
  // The counter goes up before the empty-path check, so a cancel still counts as asked; only a
  // chosen path switches the printer to PDF output at that file.
  bool print(QPrinter *printer) override {
    ++printAsked;
    if (pdfPath.isEmpty())
      return false; // cancelled
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath);
    return true;
  }
  // Page setup is always accepted and leaves the printer as it was.
  bool printerSetup(QPrinter *) override { return true; }
  // show() returns at once, so the test keeps control while the preview window stays open and can
  // be queried, clicked and closed.
  void runPreview(QDialog *preview) override {
    ++previews;
    preview->show();
  }
};

// Ownership of the new dialogs goes to TPrintDialogs::install; the pointer is taken before the
// move, and tests use it afterwards to read the counters or set pdfPath.
PdfDialogs *InstallPdfDialogs(const QString &path) {
  auto dialogs = std::make_unique<PdfDialogs>();
  PdfDialogs *raw = dialogs.get();
  raw->pdfPath = path;
  TPrintDialogs::install(std::move(dialogs));
  return raw;
}

// The "-" output argument makes pdftotext write to standard output, and -layout keeps words of one
// printed line on one text line. Tests count its form feeds as pages and match a line number with
// its code on the same line.
QString PdfText(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // After 30 s the marker text comes back instead, and it contains none of the phrases the tests
  // look for, so their checks fail and show it.
  if (!p.waitForFinished(30000))
    return QStringLiteral("<pdftotext did not finish>");
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The left edge, in points, of the first word starting with `word` on page `page` (1-based) of a
// PDF; -1 when there is none.
double WordLeft(const QString &pdf, int page, const QString &word) {
  // -bbox writes each word as a <word> element with its box attributes, and -f/-l with the same
  // number restrict the output to that one page.
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
           QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
  // A timeout reads the same as a missing word, and any real coordinate is at least 0, so callers
  // check for a positive value.
  if (!p.waitForFinished(30000))
    return -1;
  const QString xml = QString::fromUtf8(p.readAllStandardOutput());
  // [^>]* skips the other box attributes and [^<]* lets the word go on past the prefix, so
  // "writeln(" finds "writeln('linha". The prefix is escaped, so its "(" is matched literally.
  const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1[^<]*</word>")
                                  .arg(QRegularExpression::escape(word)));
  const QRegularExpressionMatch m = re.match(xml);
  // Only the first match counts, which is the first such word in the order pdftotext writes them.
  return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// The box, in points, of the first word equal to `word` on page 1 of a PDF, and the page's
// height in `pageHeight`; an empty box when there is none.
QRectF WordBox(const QString &pdf, const QString &word, double *pageHeight = nullptr) {
  // Same -bbox call as WordLeft, fixed to page 1.
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
           QStringLiteral("1"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000))
    return {};
  const QString xml = QString::fromUtf8(p.readAllStandardOutput());
  // The page height comes from the first <page> element, width before height; with no match the
  // capture is empty and reads as 0, which callers reject.
  if (pageHeight) {
    const QRegularExpression page(QStringLiteral("<page width=\"[0-9.]+\" height=\"([0-9.]+)\""));
    *pageHeight = page.match(xml).captured(1).toDouble();
  }
  // Unlike WordLeft, the whole word must equal `word`, and all four coordinates are captured in
  // pdftotext's xMin, yMin, xMax, yMax order.
  const QRegularExpression re(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                     "yMax=\"([0-9.]+)\">%1</word>")
          .arg(QRegularExpression::escape(word)));
  const QRegularExpressionMatch m = re.match(xml);
  if (!m.hasMatch())
    return {};
  // Coordinates grow down from the top of the page, so top() is the distance from the upper paper
  // edge and bottom() is compared against the page height minus a strip.
  return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// Pixels of page 1 whose colour is far from every grey: what syntax colours leave on paper.
int ColouredPixels(const QString &pdf) {
  // pdftoppm renders only page 1 at 40 dpi into one PNG; -singlefile writes it as stem plus ".png"
  // without a page number suffix.
  const QString stem = pdf + QStringLiteral("-img");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), QStringLiteral("1"),
           QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), pdf, stem});
  // A timeout gives -1, which satisfies neither "more than 100" nor "exactly 0", so either
  // expectation fails.
  if (!p.waitForFinished(30000))
    return -1;
  const QImage image(stem + QStringLiteral(".png"));
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Grey has equal channels, so spread measures colour. Pure red (255,0,0) has a spread of 255
      // and counts; a light grey like (200,205,210) has a spread of 10 and does not, so the grey
      // edges of smoothed black text stay out of the count.
      const int spread =
          std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
      coloured += spread > 60 ? 1 : 0;
    }
  return coloured;
}

// Only the texts of the box's items are kept, so comparisons see the lines in order and ignore
// fonts.
QStringList BoxLines(const QTextEdit *box) {
  QStringList lines;
  for (const THeaderFooterItem &item : TPrintPage::itemsOf(box, THFAlignment::Left))
    lines << item.text;
  return lines;
}

// An unreadable file gives a fixed marker rather than empty bytes, so comparisons fail with
// something visible.
QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString WriteSource(const QString &path, int lines) {
  QStringList text{QStringLiteral("program Teste; { comentário }"), QStringLiteral("begin")};
  for (int i = 0; i < lines; ++i)
    text << QStringLiteral("  writeln('linha %1');").arg(i + 1);
  text << QStringLiteral("end.");
  QFile f(path);
  // An unopenable file gives an empty path instead of the file's path.
  if (!f.open(QIODevice::WriteOnly))
    return {};
  // join() leaves no newline after "end.", so one is appended to end the file with a newline.
  f.write(text.join(QLatin1Char('\n')).toUtf8() + '\n');
  return path;
}
} // namespace

// One temporary directory is shared by every test function for the written sources, PDFs and
// export folders; tests delete their PDF before printing so a file from an earlier row cannot pass
// a check.
class TstPrinting : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

private slots:
  // QtTest calls cleanup() after each test function, so a pt_BR default locale set by one row
  // never leaks decimal commas into the next.
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  // Both rows hold the same margins; only the internal margin's decimal separator follows the
  // locale.
  void freshPageValues_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("values");
    // Left, right, top, bottom, gutter, header, footer, left indent, right indent, internal.
    QTest::newRow("point") << "C"
                           << QStringList{"25", "15", "25", "25", "0", "15", "15", "2", "2", "0.5"};
    QTest::newRow("comma") << "pt_BR"
                           << QStringList{"25", "15", "25", "25", "0", "15", "15", "2", "2", "0,5"};
  }
  // The fixture's start-up fills the global PrintSettings, and the page's edits are read in
  // marginEdits order to match the row's ten values. The remaining checks pin the default check
  // boxes and show that loading leaves the footer tab in front.
  void freshPageValues() {
    QFETCH(QString, locale);
    QFETCH(QStringList, values);
    // The default locale must be set before the page is built and loaded, since the edits format
    // their numbers with it.
    QLocale::setDefault(QLocale(locale));
    MainWindowFixture f;
    f.start();
    TPrintPage page;
    page.LoadPrintPage(PrintSettings);
    QStringList shown;
    for (QLineEdit *edit : page.marginEdits)
      shown << edit->text();
    QCOMPARE(shown, values);
    QCOMPARE(page.CBUnits->currentText(), QStringLiteral("mm"));
    QVERIFY(!page.CBMirrorMargins->isChecked());
    QVERIFY(!page.CBLineNumbers->isChecked());
    QVERIFY(page.CBHighlight->isChecked());
    QVERIFY(page.CBColors->isChecked());
    QVERIFY(page.CBWrap->isChecked());
    QVERIFY(page.header.box->isChecked() && page.header.shadow->isChecked());
    QVERIFY(!page.header.line->isChecked());
    QVERIFY(page.footer.line->isChecked() && !page.footer.box->isChecked());
    QCOMPARE(page.headerFooterTabs->tabText(page.headerFooterTabs->currentIndex()),
             QStringLiteral("Rodapé"));
  }

  void unitSwitchAndBack_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("inCm");
    QTest::newRow("point") << "C"
                           << "2.5";
    QTest::newRow("comma") << "pt_BR"
                           << "2,5";
  }
  // Plain TPrintSettings without the fixture: index 0 of CBUnits is millimetres and index 1 shows
  // the same margins in centimetres, as 25 mm becoming 2.5 shows.
  void unitSwitchAndBack() {
    QFETCH(QString, locale);
    QFETCH(QString, inCm);
    QLocale::setDefault(QLocale(locale));
    TPrintPage page;
    page.LoadPrintPage(TPrintSettings());
    page.CBUnits->setCurrentIndex(1);
    QCOMPARE(page.marginEdits[MarginValue::Left]->text(), inCm);
    // Right is 15 mm, so 1.5 cm, built with the current locale's decimal point to suit both rows.
    QCOMPARE(page.marginEdits[MarginValue::Right]->text(),
             QStringLiteral("1") + QLocale().decimalPoint() + "5");
    // The path 25 mm, 2.5 cm, about 0.98 in and back must land on exactly "25", not on a value off
    // in the last digits.
    page.CBUnits->setCurrentIndex(2); // through inches and back: no drift
    page.CBUnits->setCurrentIndex(0);
    QCOMPARE(page.marginEdits[MarginValue::Left]->text(), QStringLiteral("25"));
    // A value typed in centimetres comes back in millimetres.
    page.CBUnits->setCurrentIndex(1);
    // 3.2 cm typed here must show as 32 mm, and saving then stores 32 with the millimetre unit,
    // since the combo is back on index 0.
    page.marginEdits[MarginValue::Top]->setText(QStringLiteral("3") + QLocale().decimalPoint() +
                                                "2");
    page.CBUnits->setCurrentIndex(0);
    QCOMPARE(page.marginEdits[MarginValue::Top]->text(), QStringLiteral("32"));
    TPrintSettings saved;
    QVERIFY(page.SavePrintPage(saved));
    QCOMPARE(saved.margins.top, 32.0);
    QCOMPARE(saved.margins.unit, TMarginUnit::Millimetres);
  }

  // The fixture's PrintSettings hold two header lines on the left, two on the right, none in the
  // centre, and one footer line each at left and right.
  void defaultHeaderInBoxes() {
    MainWindowFixture f;
    f.start();
    TPrintPage page;
    page.LoadPrintPage(PrintSettings);
    QCOMPARE(BoxLines(page.REHeaderLeft),
             QStringList({"Esta é a primeira linda do cabeçalho", "$TITLE$"}));
    QCOMPARE(BoxLines(page.REHeaderRight),
             QStringList(
                 {"Página: $PAGENUM$ de $PAGECOUNT$", "Data da impressão: $DATE$. Time: $TIME$"}));
    QVERIFY(BoxLines(page.REHeaderCenter).isEmpty());
    QCOMPARE(BoxLines(page.REFooterLeft), QStringList({"Rodapé"}));
    QCOMPARE(BoxLines(page.REFooterRight), QStringList({"$PAGENUM$/$PAGECOUNT$"}));
    // Each line keeps its item's font.
    const QList<THeaderFooterItem> right =
        TPrintPage::itemsOf(page.REHeaderRight, THFAlignment::Right);
    QCOMPARE(right[0].font.pointSize(), 10);
    QCOMPARE(right[1].font.pointSize(), 6);
    // Right after loading, with nothing focused, the current box is the header's left one.
    QCOMPARE(page.currentBox(), page.REHeaderLeft);

    // Loaded and saved unchanged, the items are the same.
    TPrintSettings saved = PrintSettings;
    // Saving an unchanged page into a copy of the settings keeps 4 header and 2 footer items; the
    // first footer item keeps its text, its 6 pt font and line number 1.
    QVERIFY(page.SavePrintPage(saved));
    QCOMPARE(saved.header.items.size(), 4);
    QCOMPARE(saved.footer.items.size(), 2);
    QCOMPARE(saved.footer.items[0].text, QStringLiteral("Rodapé"));
    QCOMPARE(saved.footer.items[0].font.pointSize(), 6);
    QCOMPARE(saved.footer.items[0].lineNumber, 1);
  }

  // "Configurar página" and "Opções > Impresão" open the settings dialog at the print page; "OK"
  // with "abc" in the left margin says so, keeps the margins and stores the rest.
  void settingsDialogPrintPage_data() {
    // Each row is a menu path, top-level title first, given to MenuEntry to find the action.
    QTest::addColumn<QString>("entry");
    QTest::newRow("Configurar página") << "&Arquivo > Configurar página";
    QTest::newRow("Impresão") << "&Opções > Impresão";
  }
  // Left is the first margin read, so "abc" there stops the margins before top's 40 is stored,
  // while the line-number box and the header items are still saved into the global settings.
  void settingsDialogPrintPage() {
    QFETCH(QString, entry);
    MainWindowFixture f;
    f.start();
    QAction *action = MenuEntry(f.window(), entry);
    QVERIFY(action);
    action->trigger();
    Tfrm_config *dialog = SettingsDialog();
    QVERIFY(dialog->isVisible());
    // The print page is found as a child of the settings dialog rather than through a field of the
    // dialog.
    auto *page = dialog->findChild<TPrintPage *>();
    QVERIFY(page);
    QVERIFY(page->isVisible()); // its tab is the one shown
    QCOMPARE(page->marginEdits[MarginValue::Left]->text(), QStringLiteral("25"));
    QCOMPARE(BoxLines(page->REHeaderLeft),
             QStringList({"Esta é a primeira linda do cabeçalho", "$TITLE$"}));
    page->marginEdits[MarginValue::Left]->setText(QStringLiteral("abc"));
    page->marginEdits[MarginValue::Top]->setText(QStringLiteral("40"));
    page->CBLineNumbers->setChecked(true);
    // The dialog's OK button is looked up by its object name "bt_ok".
    auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("bt_ok"));
    QVERIFY(ok);
    ok->click();
    QVERIFY(f.prompts().messages().contains(QStringLiteral("Número inválido!")));
    QCOMPARE(PrintSettings.margins.left, 25.0);
    QCOMPARE(PrintSettings.margins.top, 25.0);
    QVERIFY(PrintSettings.lineNumbers);
    QCOMPARE(PrintSettings.header.items.size(), 4);
  }

  // "A\n\nB" is three lines in the box, so three items, numbered 1 to 3 by line; the empty middle
  // line still becomes an item with empty text. Each gets the box's centre alignment.
  void boxLinesBecomeItems() {
    TPrintPage page;
    page.LoadPrintPage(TPrintSettings());
    page.REHeaderCenter->setPlainText(QStringLiteral("A\n\nB"));
    TPrintSettings saved;
    page.SavePrintPage(saved);
    QCOMPARE(saved.header.items.size(), 3);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(saved.header.items[i].lineNumber, i + 1);
      QCOMPARE(saved.header.items[i].alignment, THFAlignment::Centre);
    }
    QCOMPARE(saved.header.items[0].text, QStringLiteral("A"));
    QCOMPARE(saved.header.items[1].text, QString());
    QCOMPARE(saved.header.items[2].text, QStringLiteral("B"));
  }

  // Margins are read in the order left, right, top: left's 30 is stored, the refused right keeps
  // 15, and top keeps 25 though 40 was typed. The check boxes and footer boxes are still saved, so
  // the footer has 3 items, "meio" beside the two loaded ones.
  void invalidMarginKeepsItAndTheRest() {
    MainWindowFixture f;
    f.start();
    ScriptedPrompts &prompts = f.prompts();
    TPrintPage page;
    // The page is shown and activated first, since focusWidget only points at the refused edit
    // when the window is active.
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.LoadPrintPage(PrintSettings);
    page.marginEdits[MarginValue::Right]->setText(QStringLiteral("abc"));
    page.marginEdits[MarginValue::Left]->setText(QStringLiteral("30"));
    page.marginEdits[MarginValue::Top]->setText(QStringLiteral("40"));
    page.CBLineNumbers->setChecked(true);
    page.CBMirrorMargins->setChecked(true);
    page.REFooterCenter->setPlainText(QStringLiteral("meio"));
    TPrintSettings saved = PrintSettings;
    QVERIFY(!page.SavePrintPage(saved));
    // Exactly one message appears, not one per remaining field.
    QCOMPARE(prompts.messages(), QStringList{"Número inválido!"});
    QCOMPARE(QApplication::focusWidget(), page.marginEdits[MarginValue::Right]);
    QCOMPARE(saved.margins.left, 30.0); // read before the refused one
    QCOMPARE(saved.margins.right, 15.0);
    QCOMPARE(saved.margins.top, 25.0); // after it: kept
    QVERIFY(saved.margins.mirror);
    QVERIFY(saved.lineNumbers);
    QCOMPARE(saved.footer.items.size(), 3);

    // "abc" in the left margin: every margin keeps its value.
    page.LoadPrintPage(PrintSettings);
    page.marginEdits[MarginValue::Left]->setText(QStringLiteral("abc"));
    page.marginEdits[MarginValue::Bottom]->setText(QStringLiteral("9"));
    TPrintSettings again = PrintSettings;
    QVERIFY(!page.SavePrintPage(again));
    QCOMPARE(again.margins.left, 25.0);
    QCOMPARE(again.margins.bottom, 25.0);
  }

  // Without the fixture, installNew provides the prompts that record the message.
  void invalidNumberOnUnitChange() {
    auto *prompts = ScriptedPrompts::installNew();
    TPrintPage page;
    page.LoadPrintPage(TPrintSettings());
    page.marginEdits[MarginValue::Gutter]->setText(QStringLiteral("x"));
    // Converting to centimetres hits the "x" in the gutter: the combo goes back to index 0 and
    // left still shows millimetres.
    page.CBUnits->setCurrentIndex(1);
    QCOMPARE(prompts->messages(), QStringList{"Número inválido!"});
    QCOMPARE(page.CBUnits->currentIndex(), 0);
    QCOMPARE(page.marginEdits[MarginValue::Left]->text(), QStringLiteral("25"));
  }

  // PageControl index 1 holds the header and footer boxes, and headerFooterTabs index 0 their
  // header tab. The toolbar is disabled until a box takes focus.
  void toolbarFollowsFocusAndFormatsLines() {
    MainWindowFixture f;
    f.start();
    TPrintPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.LoadPrintPage(PrintSettings);
    page.PageControl->setCurrentIndex(1);
    page.headerFooterTabs->setCurrentIndex(0);
    QVERIFY(!page.toolbarActions().first()->isEnabled());
    page.REHeaderLeft->setFocus();
    // Focus arrives through the event loop, so the check is retried until it holds.
    QTRY_VERIFY(page.REHeaderLeft->hasFocus());
    QVERIFY(page.toolbarActions().first()->isEnabled());

    // Caret on the second line ("$TITLE$"): bold is toggled on that whole line only.
    QTextCursor caret(page.REHeaderLeft->document()->findBlockByNumber(1));
    // Block 1 is "$TITLE$"; moving 2 past its start puts the caret between "$T" and "ITLE$".
    caret.setPosition(caret.position() + 2);
    page.REHeaderLeft->setTextCursor(caret);
    QCOMPARE(page.currentLine(), 1);
    page.toolbarActions()[6]->trigger(); // Negrito
    const QList<THeaderFooterItem> items =
        TPrintPage::itemsOf(page.REHeaderLeft, THFAlignment::Left);
    QVERIFY(items[1].font.bold());
    QVERIFY(!items[0].font.bold());
    // The caret must be back where it was, with no selection left behind by the formatting.
    QCOMPARE(page.REHeaderLeft->textCursor().position(), caret.position());
    QVERIFY(!page.REHeaderLeft->textCursor().hasSelection());

    page.toolbarActions()[0]->trigger(); // Número da página at the caret
    // Action 0 inserts "$PAGENUM$" at the caret, giving "$T" + "$PAGENUM$" + "ITLE$".
    QCOMPARE(page.REHeaderLeft->document()->findBlockByNumber(1).text(),
             QStringLiteral("$T$PAGENUM$ITLE$"));
  }

  // The answers are used in order: the font for the font dialog, the red for the shading colour
  // button. Footer tab index 1 shows the footer boxes, and action 5 needs a focused box to be
  // enabled.
  void fontAndColourButtons() {
    MainWindowFixture f;
    f.start();
    TPrintPage page;
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.LoadPrintPage(PrintSettings);
    page.PageControl->setCurrentIndex(1);
    page.headerFooterTabs->setCurrentIndex(1);
    page.REFooterRight->setFocus();
    QTRY_VERIFY(page.toolbarActions()[5]->isEnabled());
    QCOMPARE(page.currentBox(), page.REFooterRight);
    QFont chosen(QStringLiteral("Courier New"), 14);
    // The chosen font must end on the right footer box's item, which the saved items list last.
    f.prompts().answers << chosen << QColor(Qt::red);
    page.toolbarActions()[5]->trigger(); // Fonte
    QCOMPARE(f.prompts().asked.last().kind, QStringLiteral("font"));
    page.footer.shadowButton->click();
    TPrintSettings saved = PrintSettings;
    page.SavePrintPage(saved);
    QCOMPARE(saved.footer.shadingColour, QColor(Qt::red));
    // Only the shading colour takes the answer; the line colour stays black.
    QCOMPARE(saved.footer.lineColour, QColor(Qt::black));
    const THeaderFooterItem &right = saved.footer.items.last();
    QCOMPARE(right.text, QStringLiteral("$PAGENUM$/$PAGECOUNT$"));
    QCOMPARE(right.font.pointSize(), 14);
    QCOMPARE(right.font.family(), QStringLiteral("Courier New"));
    // A cancelled font dialog changes nothing.
    page.REFooterRight->setFocus();
    QTRY_VERIFY(page.toolbarActions()[5]->isEnabled());
    // The answer queue is empty now, which is the cancelled case; the 14 pt from before must stay.
    page.toolbarActions()[5]->trigger();
    TPrintSettings again = PrintSettings;
    page.SavePrintPage(again);
    QCOMPARE(again.footer.items.last().font.pointSize(), 14);
  }

  void printedPdfShowsHeaderFooterAndNumbers_data() {
    QTest::addColumn<bool>("lineNumbers");
    QTest::newRow("without numbers") << false;
    QTest::newRow("with numbers") << true;
  }
  // Two sources are opened; the second has 153 lines, enough for two pages or more.
  void printedPdfShowsHeaderFooterAndNumbers() {
    QFETCH(bool, lineNumbers);
    MainWindowFixture f;
    f.start();
    const QString first = WriteSource(m_dir.filePath(QStringLiteral("primeiro.pas")), 5);
    const QString second = WriteSource(m_dir.filePath(QStringLiteral("segundo.pas")), 150);
    CriarProjeto(first, 2);
    CriarProjeto(second, 2);
    // Beside the start-up's blank page, the user picks the first file's tab, then the second's:
    // the title is the page's path.
    frm_Child->tabs()->setCurrentIndex(1);
    frm_Child->tabs()->setCurrentIndex(2);
    QCOMPARE(PrintTitle, second);

    PrintSettings.lineNumbers = lineNumbers;
    const QString pdf = m_dir.filePath(QStringLiteral("pagina.pdf"));
    QFile::remove(pdf);
    PdfDialogs *dialogs = InstallPdfDialogs(pdf);
    Commands().trigger(QString::fromLatin1(Cmd::Imprimir));
    QCOMPARE(dialogs->printAsked, 1);
    // The page count is read after printing, from the printer that did it.
    const int pages = SourcePrinter().pageCount();
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(second), qPrintable(text.left(2000)));
    // With N pages, the right header reads "1 de N" on the first page and "N de N" on the last.
    QVERIFY(text.contains(QStringLiteral("Página: 1 de %1").arg(pages)));
    QVERIFY(text.contains(QStringLiteral("Página: %1 de %1").arg(pages)));
    QVERIFY(text.contains(QStringLiteral("Esta é a primeira linda do cabeçalho")));
    QVERIFY(text.contains(QStringLiteral("Rodapé")));
    QVERIFY(text.contains(QStringLiteral("1/%1").arg(pages)));
    QVERIFY(text.contains(QStringLiteral("writeln('linha 150');")));
    // pdftotext ends each page with a form feed, so their count equals the printed pages.
    QCOMPARE(text.count(QLatin1Char('\f')), pages);
    // Line 3 holds "writeln('linha 1')"; with numbers its number stands before it.
    const QRegularExpression numbered(QStringLiteral("(^|\\n)\\s*3\\s+writeln\\('linha 1'\\);"));
    QCOMPARE(text.contains(numbered), lineNumbers);
  }

  // Where the text stands: margins in points of the PDF (1 mm = 72 / 25.4 points).
  void printedLayout_data() {
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<bool>("inMargin");
    QTest::addColumn<double>("gutter");
    QTest::addColumn<bool>("mirror");
    QTest::newRow("plain") << false << false << 0.0 << false;
    QTest::newRow("numbers beside the text") << true << false << 0.0 << false;
    QTest::newRow("numbers in the margin") << true << true << 0.0 << false;
    QTest::newRow("gutter") << false << false << 10.0 << false;
    QTest::newRow("mirrored") << false << false << 0.0 << true;
  }
  // 100 writeln lines give 103 source lines and two pages. One point is 72/25.4 ≈ 2.835 per mm, so
  // the plain left margin of 25 mm is 70.87 pt and, with a 10 mm gutter, 35 mm is 99.21 pt.
  void printedLayout() {
    QFETCH(bool, numbers);
    QFETCH(bool, inMargin);
    QFETCH(double, gutter);
    QFETCH(bool, mirror);
    const double mm = 72 / 25.4;
    MainWindowFixture f;
    f.start();
    CriarProjeto(WriteSource(m_dir.filePath(QStringLiteral("margens.pas")), 100), 2);
    PrintSettings.lineNumbers = numbers;
    PrintSettings.lineNumbersInMargin = inMargin;
    PrintSettings.margins.gutter = gutter;
    PrintSettings.margins.mirror = mirror;
    const QString pdf = m_dir.filePath(QStringLiteral("margens.pdf"));
    QFile::remove(pdf);
    InstallPdfDialogs(pdf);
    Commands().trigger(QString::fromLatin1(Cmd::Imprimir));
    QVERIFY(SourcePrinter().pageCount() >= 2);

    const double program = WordLeft(pdf, 1, QStringLiteral("program"));
    // The gutter widens the left margin of page 1, so it is added to the 25 mm.
    const double left = (25 + gutter) * mm;
    if (numbers && !inMargin) {
      // Numbers beside the text push "program" more than 10 pt right of the margin; otherwise it
      // starts within 1.5 pt of it.
      QVERIFY2(program > left + 10, qPrintable(QString::number(program)));
    } else {
      QVERIFY2(qAbs(program - left) < 1.5, qPrintable(QString::number(program)));
    }
    if (numbers) { // line 100 is on page 2, and no other word there starts with that number
      const double number = WordLeft(pdf, 2, QStringLiteral("100"));
      // In the margin, "100" must sit between the paper's edge and the margin; beside the text, at
      // or right of the margin.
      QVERIFY2(inMargin ? number > 0 && number < left : number >= left - 1.5,
               qPrintable(QString::number(number)));
    }
    // Page 2 starts with an indented line like page 1's third: mirrored, its left margin is the
    // right one (15 mm instead of 25 mm).
    const double first = WordLeft(pdf, 1, QStringLiteral("writeln("));
    const double second = WordLeft(pdf, 2, QStringLiteral("writeln("));
    QVERIFY(first > 0 && second > 0);
    // Mirrored, page 2's writeln starts 10 mm, about 28.35 pt, further left than page 1's;
    // otherwise both start at the same place within 1.5 pt.
    QVERIFY2(qAbs(first - second - (mirror ? 10 * mm : 0)) < 1.5,
             qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
  }

  void printedColours_data() {
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<bool>("colours");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("highlight and colours") << true << true << true;
    QTest::newRow("highlight in black") << true << false << false;
    QTest::newRow("no highlight") << false << true << false;
  }
  // Only highlighting with colours leaves coloured pixels, over 100 of them; both other rows must
  // leave none at all, while the text prints in every row.
  void printedColours() {
    QFETCH(bool, highlight);
    QFETCH(bool, colours);
    QFETCH(bool, coloured);
    MainWindowFixture f;
    f.start();
    CriarProjeto(WriteSource(m_dir.filePath(QStringLiteral("cores.pas")), 40), 2);
    PrintSettings.highlight = highlight;
    PrintSettings.colours = colours;
    const QString pdf = m_dir.filePath(QStringLiteral("cores.pdf"));
    QFile::remove(pdf);
    InstallPdfDialogs(pdf);
    Commands().trigger(QString::fromLatin1(Cmd::Imprimir));
    const int pixels = ColouredPixels(pdf);
    QVERIFY2(coloured ? pixels > 100 : pixels == 0, qPrintable(QString::number(pixels)));
    QVERIFY(PdfText(pdf).contains(QStringLiteral("writeln('linha 40');")));
  }

  void pageRangeAndCount_data() {
    QTest::addColumn<bool>("countShown");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("count shown, all pages") << true << 0 << 0;
    QTest::newRow("count shown, page 2 only") << true << 2 << 2;
    QTest::newRow("no count, all pages") << false << 0 << 0;
    QTest::newRow("no count, pages 2 to 3") << false << 2 << 3;
  }
  // 200 writeln lines give 203 lines; from and to of 0 print everything.
  void pageRangeAndCount() {
    QFETCH(bool, countShown);
    QFETCH(int, from);
    QFETCH(int, to);
    MainWindowFixture f;
    f.start();
    CriarProjeto(WriteSource(m_dir.filePath(QStringLiteral("faixa.pas")), 200), 2);
    if (!countShown) {
      // Replacing "$PAGECOUNT$" with "?" in every item removes the need for a count, which
      // NeedsPageCount must then report.
      for (THeaderFooter *band : {&PrintSettings.header, &PrintSettings.footer})
        for (THeaderFooterItem &item : band->items)
          item.text.replace(QStringLiteral("$PAGECOUNT$"), QStringLiteral("?"));
    }
    QCOMPARE(NeedsPageCount(PrintSettings), countShown);
    const QString pdf = m_dir.filePath(QStringLiteral("faixa.pdf"));
    QFile::remove(pdf);
    InstallPdfDialogs(pdf);
    // The range is set on the printer before the command runs.
    SourcePrinter().setFromTo(from, to);
    Commands().trigger(QString::fromLatin1(Cmd::Imprimir));
    const QString text = PdfText(pdf);
    const int printed = text.count(QLatin1Char('\f'));
    if (from == 0) {
      QCOMPARE(printed, 4); // 203 lines at 66 a page
      QCOMPARE(SourcePrinter().pageCount(), 4);
      QVERIFY(text.contains(QStringLiteral("writeln('linha 200');")));
    } else {
      QCOMPARE(printed, to - from + 1);
      QVERIFY(!text.contains(QStringLiteral("writeln('linha 1');")));
      // Printing page 2 alone still shows the total of 4 when the header asks for it.
      QVERIFY(text.contains(countShown ? QStringLiteral("Página: 2 de 4")
                                       : QStringLiteral("Página: 2 de ?")));
      QCOMPARE(text.contains(QStringLiteral("Página: 3 de")), to >= 3);
    }
  }

  // FecharTab closes the start-up page and leaves no project window, so printing must stop before
  // any dialog. The empty page created next reaches the dialog, which cancels because pdfPath is
  // empty, and the printer then holds no source.
  void printCancelledOrWithoutPages() {
    MainWindowFixture f;
    f.start();
    QVERIFY(FecharTab(true, false)); // the start-up's blank page
    QVERIFY(!frm_Child);
    PdfDialogs *dialogs = InstallPdfDialogs(QString());
    Commands().trigger(QString::fromLatin1(Cmd::Imprimir)); // no project window
    QCOMPARE(dialogs->printAsked, 0);
    CriarProjeto(QString(), 0);
    Commands().trigger(QString::fromLatin1(Cmd::Imprimir)); // the dialog is cancelled
    QCOMPARE(dialogs->printAsked, 1);
    QVERIFY(!SourcePrinter().hasSource());
  }

  // The preview opens on the whole page with " Page: 1" in its panel.
  void previewZoomRules() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    PdfDialogs *dialogs = InstallPdfDialogs(QString());
    Commands().trigger(QString::fromLatin1(Cmd::VisualizarImpressao));
    QCOMPARE(dialogs->previews, 1);
    TFrm_PrintPreview *window = PrintPreviewWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Visualização de impressão"));
    QPrintPreviewWidget *preview = window->SynEditPrintPreview();
    QTRY_VERIFY(preview->pageCount() >= 1);
    QCOMPARE(window->pagePanel()->text(), QStringLiteral(" Page: 1"));
    QVERIFY(window->wholePage());

    // Clicks go to the viewport of the QGraphicsView inside QPrintPreviewWidget, the widget that
    // receives the mouse.
    QWidget *viewport = preview->findChild<QGraphicsView *>()->viewport();
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
      QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 20));
      seen << window->scalePercent();
    }
    // From the whole page, the first left click gives 100 %; each further one doubles it, up to
    // 400 %, where it stays.
    QCOMPARE(seen, QList<int>({100, 200, 400, 400}));
    QCOMPARE(preview->zoomFactor(), 4.0);
    seen.clear();
    for (int i = 0; i < 5; ++i) {
      QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, 20));
      seen << window->scalePercent();
    }
    // Right clicks halve from 400 % down to 25 %, where they stop.
    QCOMPARE(seen, QList<int>({200, 100, 50, 25, 25}));

    // The zoom menu: whole page, page width, then the percentages.
    QStringList captions;
    for (QAction *a : window->zoomMenu()->actions())
      captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions,
             QStringList({"Whole page", "Page width", "-", "25%", "50%", "100%", "200%", "400%"}));
    window->zoomMenu()->actions()[0]->trigger();
    QVERIFY(window->wholePage());
    window->close();
  }

  // 203 lines make at least three preview pages, which are waited for before the toolbar is used.
  void previewToolbarAndStatus() {
    MainWindowFixture f;
    f.start();
    const QString path = WriteSource(m_dir.filePath(QStringLiteral("longo.pas")), 200);
    CriarProjeto(path, 2);
    InstallPdfDialogs(QString());
    Commands().trigger(QString::fromLatin1(Cmd::VisualizarImpressao));
    TFrm_PrintPreview *window = PrintPreviewWindow();
    QPrintPreviewWidget *preview = window->SynEditPrintPreview();
    QTRY_VERIFY(preview->pageCount() >= 3);
    QStringList hints;
    QHash<QString, QAction *> byHint;
    // Separators are skipped, and each button is recorded as tooltip, "=", shortcut, in toolbar
    // order; byHint lets later steps trigger a button by its tooltip.
    for (QAction *a : window->toolbar()->actions()) {
      if (a->isSeparator())
        continue;
      hints << a->toolTip() + QLatin1Char('=') + a->shortcut().toString();
      byHint[a->toolTip()] = a;
    }
    QCOMPARE(hints,
             QStringList({"Primeira página=Alt+F", "Página anterior=Alt+P", "Próxima página=Alt+N",
                          "Última página=Alt+L", "Zoom=Alt+Z", "Imprimir=Ctrl+P", "Sair=Alt+C"}));
    byHint[QStringLiteral("Última página")]->trigger();
    QCOMPARE(window->pagePanel()->text(), QStringLiteral(" Page: %1").arg(preview->pageCount()));
    byHint[QStringLiteral("Página anterior")]->trigger();
    // From the last page, the previous page is the count minus one.
    QCOMPARE(preview->currentPage(), preview->pageCount() - 1);
    byHint[QStringLiteral("Primeira página")]->trigger();
    QCOMPARE(window->pagePanel()->text(), QStringLiteral(" Page: 1"));
    // Pointing at a button shows its hint, as the status tips of the toolbar travel.
    QWidget *next = window->toolbar()->widgetForAction(byHint[QStringLiteral("Próxima página")]);
    // showStatusText sends the action's status tip from the button widget, and the window's hint
    // panel must show it after two spaces.
    QVERIFY(byHint[QStringLiteral("Próxima página")]->showStatusText(next));
    QCOMPARE(window->hintPanel()->text(), QStringLiteral("  Próxima página"));
    byHint[QStringLiteral("Sair")]->trigger();
    QVERIFY(!window->isVisible());
  }

  // The text holds accented letters, a comment and a "<" that must reach the HTML escaped as
  // "&lt;".
  void htmlExport() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    TPageEditor *editor = PageTable[CurrentPage].editor;
    editor->setPageText(
        QStringLiteral("program Ação; { comentário }\nbegin\n  x := 1 < 2;\nend.\n"));
    const QString chosen = m_dir.filePath(QStringLiteral("codigo"));
    // The answered name has no extension, so the file is read back with ".htm" added.
    f.prompts().answers << chosen;
    Commands().trigger(QString::fromLatin1(Cmd::ExportarHtml));
    const QString html = QString::fromUtf8(ReadAll(chosen + QStringLiteral(".htm")));
    QVERIFY2(html.contains(QStringLiteral("<title>Código fonte exportado para arquivo</title>")),
             qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QStringLiteral("<span class=\"reservada\">program</span>")));
    QVERIFY(html.contains(QStringLiteral("<span class=\"comentario\">{ comentário }</span>")));
    QVERIFY(html.contains(QStringLiteral("&lt;")));
    // The classes are coloured with the scheme's own colours.
    const auto css = [](int windows) {
      return QStringLiteral("#%1%2%3")
          .arg(windows & 0xFF, 2, 16, QLatin1Char('0'))
          .arg((windows >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
          .arg((windows >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    };
    // Colour 0 styles the reserved words, in bold, and colour 1 the comments.
    QVERIFY(html.contains(QStringLiteral("span.reservada { color: ") +
                          css(EditorSettings.colours[0].foreground) +
                          QStringLiteral("; font-weight: bold;")));
    QVERIFY(html.contains(QStringLiteral("span.comentario { color: ") +
                          css(EditorSettings.colours[1].foreground)));
    QVERIFY(
        html.contains(QStringLiteral("font-family: 'Courier New', monospace; font-size: 13px")));
  }

  void exportNames_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("html adds .htm") << Cmd::ExportarHtml << "simples"
                                    << "codigo"
                                    << "codigo.htm";
    QTest::newRow("rtf adds .rtf") << Cmd::ExportarRtf << "simples"
                                   << "codigo"
                                   << "codigo.rtf";
    QTest::newRow("text adds .txt") << Cmd::ExportarTexto << "simples"
                                    << "codigo"
                                    << "codigo.txt";
    // A dot in the folder name is not an extension; ".txt" is still added.
    QTest::newRow("dotted folder still adds") << Cmd::ExportarTexto << "meus.docs"
                                              << "codigo"
                                              << "codigo.txt";
    // The name already has an extension, so it is written as typed even by the RTF export.
    QTest::newRow("typed extension kept") << Cmd::ExportarRtf << "simples"
                                          << "codigo.pas"
                                          << "codigo.pas";
  }
  // Each row writes into its own folder named after its data tag, with spaces made underscores, so
  // entryList sees only the one file written.
  void exportNames() {
    QFETCH(QString, command);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, written);
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    const QString dir = m_dir.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + QLatin1Char('/') + folder);
    QVERIFY(QDir().mkpath(dir));
    f.prompts().answers << dir + QLatin1Char('/') + name;
    Commands().trigger(command);
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{written});
    const QByteArray bytes = ReadAll(dir + QLatin1Char('/') + written);
    if (command == QLatin1String(Cmd::ExportarRtf))
      QVERIFY(bytes.startsWith("{\\rtf1"));
    if (command == QLatin1String(Cmd::ExportarTexto)) {
      QVERIFY(bytes.contains("program "));
      QVERIFY(bytes.endsWith("\r\n"));
      // Text export ends lines with CRLF only: every "\n" belongs to a "\r\n", and no "\r" is
      // doubled.
      QVERIFY(!bytes.contains("\r\r") && bytes.count('\n') == bytes.count("\r\n"));
    }
  }

  // No answer is queued for the first export, so its dialog cancels. The second names a folder
  // that does not exist and must produce exactly one non-empty message. Afterwards the print
  // action of the "arquivo" menu is still enabled.
  void exportCancelledAndFailed() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    Commands().trigger(QString::fromLatin1(Cmd::ExportarHtml)); // cancelled: nothing said
    QVERIFY(f.prompts().messages().isEmpty());
    f.prompts().answers << m_dir.filePath(QStringLiteral("nao/existe/codigo"));
    Commands().trigger(QString::fromLatin1(Cmd::ExportarTexto));
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY(!f.prompts().messages().first().isEmpty());
    QVERIFY(Commands()
                .copy(QString::fromLatin1(Cmd::Imprimir), QStringLiteral("arquivo"))
                ->isEnabled());
  }

  // A file with the extension the export would add already holds "antigo". The answers after the
  // name are the replies to the replace question: false keeps the old bytes, true lets the export
  // overwrite it with the new page's text.
  void exportAsksBeforeReplacingTheNameItMade() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    const QString chosen = m_dir.filePath(QStringLiteral("existente"));
    QFile old(chosen + QStringLiteral(".txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("antigo");
    old.close();
    f.prompts().answers << chosen << false; // No: the old file stays
    Commands().trigger(QString::fromLatin1(Cmd::ExportarTexto));
    QCOMPARE(ReadAll(chosen + QStringLiteral(".txt")), QByteArray("antigo"));
    QCOMPARE(f.prompts().asked.last().kind, QStringLiteral("question"));
    f.prompts().answers << chosen << true;
    Commands().trigger(QString::fromLatin1(Cmd::ExportarTexto));
    QVERIFY(ReadAll(chosen + QStringLiteral(".txt")).startsWith("program "));
  }

  void macros_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("page of count") << "Página: $PAGENUM$ de $PAGECOUNT$"
                                   << "Página: 3 de 9";
    QTest::newRow("date and time") << "$DATE$ $TIME$"
                                   << "15/12/2026 22:05";
    QTest::newRow("title") << "$TITLE$"
                           << "/tmp/a $PAGENUM$.pas";
    QTest::newRow("no macro") << "Rodapé"
                              << "Rodapé";
    // A macro the expansion does not know is left as it stands.
    QTest::newRow("unknown macro kept") << "$AUTOR$"
                                        << "$AUTOR$";
  }
  void macros() {
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    // The fields are page 3, count 9, title, date and time. The title itself holds "$PAGENUM$",
    // and the expected text shows it is inserted as written, not expanded again.
    const TPrintMacros macros{3, 9, QStringLiteral("/tmp/a $PAGENUM$.pas"),
                              QStringLiteral("15/12/2026"), QStringLiteral("22:05")};
    QCOMPARE(ExpandMacros(text, macros), expanded);
  }

  // Every header and footer box shows a line of words as one line, whatever its alignment.
  void boxesKeepLinesWhole() {
    // The page is sized to 700×500 and shown, so each box has its real width when its layout is
    // measured.
    TPrintPage page;
    page.resize(700, 500);
    page.LoadPrintPage(TPrintSettings());
    page.PageControl->setCurrentIndex(1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString words = QStringLiteral("Esta é a primeira linha do cabeçalho");
    for (QTextEdit *box : {page.REHeaderLeft, page.REHeaderCenter, page.REHeaderRight,
                           page.REFooterLeft, page.REFooterCenter, page.REFooterRight}) {
      // The tab holding the box's parent is made current, because a box in a hidden tab is not
      // visible and its layout would not reflect its width.
      for (QTabWidget *t : page.findChildren<QTabWidget *>())
        if (int i = t->indexOf(box->parentWidget()); i >= 0)
          t->setCurrentIndex(i);
      box->setPlainText(words);
      QTRY_VERIFY(box->isVisible());
      // One layout line for the first block means the words did not wrap.
      const QTextLayout *layout = box->document()->firstBlock().layout();
      QVERIFY(layout);
      QVERIFY2(
          layout->lineCount() == 1,
          qPrintable(box->objectName() + QStringLiteral(": %1 lines").arg(layout->lineCount())));
    }
  }

  // What the user types on a new line of a box, with the mouse and the keyboard, prints in the
  // band's font, the one the box shows it in.
  void typedLineTakesTheBandsFont_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("empty centre box") << "REHeaderCenter";
    QTest::newRow("after the left box's lines") << "REHeaderLeft";
  }
  // The click at (5,5) puts the caret in the box by mouse, and Ctrl+End moves it to the end.
  // Return is pressed only when the box has text, so the empty centre box gets no blank first
  // line.
  void typedLineTakesTheBandsFont() {
    QFETCH(QString, box);
    MainWindowFixture f;
    f.start();
    TPrintPage page;
    page.resize(700, 500);
    page.LoadPrintPage(PrintSettings);
    page.PageControl->setCurrentIndex(1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *edit = page.findChild<QTextEdit *>(box);
    for (QTabWidget *t : page.findChildren<QTabWidget *>())
      if (int i = t->indexOf(edit->parentWidget()); i >= 0)
        t->setCurrentIndex(i);
    QTRY_VERIFY(edit->isVisible());
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    if (!edit->document()->isEmpty())
      QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("Turma B"));
    TPrintSettings saved = PrintSettings;
    QVERIFY(page.SavePrintPage(saved));
    // The typed item must match the band's default font in family, size and weight.
    const QFont expected = PrintSettings.header.defaultFont;
    bool found = false;
    for (const THeaderFooterItem &item : saved.header.items) {
      if (item.text != QLatin1String("Turma B"))
        continue;
      found = true;
      QCOMPARE(item.font.family(), expected.family());
      QCOMPARE(item.font.pointSizeF(), expected.pointSizeF());
      QCOMPARE(item.font.bold(), expected.bold());
    }
    QVERIFY(found);
  }

  // "N" in the centre box makes its line bold and leaves it on screen.
  void boldKeepsTheCentreBoxShown() {
    // Plain settings, no fixture: the centre box is empty until the keys are typed.
    TPrintPage page;
    page.resize(700, 500);
    page.LoadPrintPage(TPrintSettings());
    page.PageControl->setCurrentIndex(1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTextEdit *box = page.REHeaderCenter;
    for (QTabWidget *t : page.findChildren<QTabWidget *>())
      if (int i = t->indexOf(box->parentWidget()); i >= 0)
        t->setCurrentIndex(i);
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Wide capitals give plenty of dark pixels to compare before and after bold.
    QTest::keyClicks(box, QStringLiteral("MMMMMMMM"));
    // Pixel (1,1) gives the background. Pixels more than 100 grey levels darker count as ink, so
    // bolder glyphs give a larger count.
    const auto inkOf = [](QWidget *w) {
      const QImage image = w->grab().toImage();
      const QColor base = image.pixelColor(1, 1);
      int ink = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          ink += qGray(image.pixel(x, y)) < qGray(base.rgb()) - 100 ? 1 : 0;
      return ink;
    };
    const int before = inkOf(box->viewport());
    QVERIFY(before > 0);
    // Action 6 must be the bold button, whose text is "N".
    QAction *bold = page.toolbarActions()[6];
    QCOMPARE(bold->text(), QStringLiteral("N"));
    QTRY_VERIFY(bold->isEnabled());
    bold->trigger();
    QVERIFY(TPrintPage::itemsOf(box, THFAlignment::Centre).first().font.bold());
    QVERIFY2(inkOf(box->viewport()) > before, "the bold line is not on screen");
  }

  // A header of four lines stays off the strip along the paper's edge; a footer too.
  void tallHeaderStaysOnThePaper() {
    // A three-line program is enough for page 1. Both bands are cleared and rebuilt with four
    // lines each in the band's default font.
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    PageTable[CurrentPage].editor->setText(QStringLiteral("program Corpo;\nbegin\nend.\n"));
    const QFont font = PrintSettings.header.defaultFont;
    PrintSettings.header.items.clear();
    PrintSettings.footer.items.clear();
    for (int line = 1; line <= 4; ++line) {
      PrintSettings.header.add(QStringLiteral("Cabeca%1").arg(line), font, THFAlignment::Left,
                               line);
      PrintSettings.footer.add(QStringLiteral("Pe%1").arg(line), font, THFAlignment::Left, line);
    }
    const QString pdf = m_dir.filePath(QStringLiteral("alto.pdf"));
    QFile::remove(pdf);
    InstallPdfDialogs(pdf);
    Commands().trigger(QString::fromLatin1(Cmd::Imprimir));
    double pageHeight = 0;
    const QRectF first = WordBox(pdf, QStringLiteral("Cabeca1"), &pageHeight);
    const QRectF last = WordBox(pdf, QStringLiteral("Pe4"));
    // pdftotext splits words at spaces, so the program line's second word is "Corpo;".
    const QRectF body = WordBox(pdf, QStringLiteral("Corpo;"));
    QVERIFY(!first.isEmpty() && !last.isEmpty() && !body.isEmpty() && pageHeight > 0);
    // The strip is 5 mm, about 14.17 pt, from each edge of the paper.
    const double edge = 5.0 * 72 / 25.4;
    QVERIFY2(first.top() >= edge, qPrintable(QString::number(first.top())));
    QVERIFY2(last.bottom() <= pageHeight - edge, qPrintable(QString::number(last.bottom())));
    // The text still starts below the header.
    QVERIFY(body.top() > WordBox(pdf, QStringLiteral("Cabeca4")).bottom());
  }

  // "$TITLE$" is the printed page's own path, however the page came to the front.
  void titleIsThePrintedPagesOwn_data() {
    QTest::addColumn<bool>("viaPreview");
    QTest::newRow("Imprimir") << false;
    QTest::newRow("Visualizar impressão") << true;
  }
  // The first file's tab is clicked; the second comes to the front only through "Abrir". Both the
  // preview's print and the direct command must print the second path and never the first.
  void titleIsThePrintedPagesOwn() {
    QFETCH(bool, viaPreview);
    MainWindowFixture f;
    f.start();
    const QString first = WriteSource(m_dir.filePath(QStringLiteral("clicado.pas")), 3);
    const QString second = WriteSource(m_dir.filePath(QStringLiteral("aberto.pas")), 3);
    CriarProjeto(first, 2);
    frm_Child->tabs()->setCurrentIndex(1); // the user clicks the first file's tab
    // Then opens the second with "Abrir" (Ctrl+A): it comes to the front without a click.
    f.prompts().answers << second;
    Commands().trigger(QString::fromLatin1(Cmd::Abrir));
    QCOMPARE(Pages().current()->filePath, second);

    const QString pdf = m_dir.filePath(QStringLiteral("titulo.pdf"));
    QFile::remove(pdf);
    PdfDialogs *dialogs = InstallPdfDialogs(pdf);
    if (viaPreview) {
      Commands().trigger(QString::fromLatin1(Cmd::VisualizarImpressao));
      // printPages asks the installed dialog once, as the counter then shows.
      PrintPreviewWindow()->printPages();
      PrintPreviewWindow()->close();
    } else {
      Commands().trigger(QString::fromLatin1(Cmd::Imprimir));
    }
    QCOMPARE(dialogs->printAsked, 1);
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(second), qPrintable(text.left(600)));
    QVERIFY(!text.contains(first));
  }

  // "Imprimir" in the preview asks through the print dialog: cancelled, nothing prints; chosen,
  // the pages go where the dialog said.
  void previewPrintsThroughTheDialog() {
    // The first print asks with an empty pdfPath and is cancelled without a message. Setting
    // pdfPath on the same installed object makes the second ask print to that file.
    MainWindowFixture f;
    f.start();
    const QString path = WriteSource(m_dir.filePath(QStringLiteral("visto.pas")), 5);
    CriarProjeto(path, 2);
    PdfDialogs *dialogs = InstallPdfDialogs(QString());
    Commands().trigger(QString::fromLatin1(Cmd::VisualizarImpressao));
    TFrm_PrintPreview *window = PrintPreviewWindow();
    QAction *print = nullptr;
    for (QAction *a : window->toolbar()->actions())
      if (a->toolTip() == QLatin1String("Imprimir"))
        print = a;
    QVERIFY(print);
    print->trigger(); // the dialog is cancelled
    QCOMPARE(dialogs->printAsked, 1);
    QVERIFY(f.prompts().messages().isEmpty());

    const QString pdf = m_dir.filePath(QStringLiteral("da-visualizacao.pdf"));
    QFile::remove(pdf);
    dialogs->pdfPath = pdf;
    print->trigger();
    QCOMPARE(dialogs->printAsked, 2);
    QVERIFY2(PdfText(pdf).contains(QStringLiteral("writeln('linha 5');")), qPrintable(pdf));
    window->close();
  }

  // "Whole page" fits the page again from any scale, 25 % and 50 % included.
  void wholePageFromSmallScales_data() {
    QTest::addColumn<int>("percent");
    QTest::newRow("25%") << 25;
    QTest::newRow("50%") << 50;
    QTest::newRow("400%") << 400;
  }
  void wholePageFromSmallScales() {
    QFETCH(int, percent);
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    InstallPdfDialogs(QString());
    Commands().trigger(QString::fromLatin1(Cmd::VisualizarImpressao));
    TFrm_PrintPreview *window = PrintPreviewWindow();
    // At 1200×1000 the whole-page fit lies between 0.5 and 4, so 25 %, 50 % and 400 % each differ
    // from it.
    window->resize(1200, 1000);
    QPrintPreviewWidget *preview = window->SynEditPrintPreview();
    QTRY_VERIFY(preview->pageCount() >= 1);
    window->setWholePage();
    const double fitted = preview->zoomFactor();
    QVERIFY(fitted > 0.5 && fitted < 4); // 25 % and 50 % are smaller than the fit here
    QMenu *menu = window->zoomMenu();
    for (QAction *a : menu->actions())
      if (a->text() == QStringLiteral("%1%").arg(percent))
        a->trigger();
    // Each percentage sets the exact factor, 25 % giving 0.25.
    QCOMPARE(preview->zoomFactor(), percent / 100.0);
    menu->actions()[0]->trigger(); // "Whole page"
    QVERIFY(window->wholePage());
    // Going back to the whole page must restore the very factor measured before.
    QCOMPARE(preview->zoomFactor(), fitted);
    window->close();
  }

  // Margins through another unit and back read as they were typed, with no digits beyond what a
  // margin can mean.
  void marginTextsWithoutNoise_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("maxDecimals");
    QTest::newRow("cm") << 1 << 3;
    QTest::newRow("inches") << 2 << 4;
    QTest::newRow("thousandths") << 3 << 1;
  }
  // Index 3 exists beside millimetres, centimetres and inches. With 12.7 mm on the left,
  // centimetres give 1.27 (two decimals, within 3), and a 3.3 mm gutter gives about 0.1299 in
  // (four decimals, within 4). Coming back, each edit must read as it was loaded.
  void marginTextsWithoutNoise() {
    QFETCH(int, unit);
    QFETCH(int, maxDecimals);
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    TPrintPage page;
    TPrintSettings settings;
    settings.margins.internalMargin = 0.5;
    settings.margins.left = 12.7;
    settings.margins.gutter = 3.3;
    page.LoadPrintPage(settings);
    QStringList before;
    for (QLineEdit *edit : page.marginEdits)
      before << edit->text();
    QCOMPARE(page.marginEdits[MarginValue::InternalMargin]->text(), QStringLiteral("0,5"));
    page.CBUnits->setCurrentIndex(unit);
    for (QLineEdit *edit : page.marginEdits) {
      const QString text = edit->text();
      // The pt_BR locale makes the comma the decimal separator, so the digits after it are the
      // decimals.
      const qsizetype comma = text.indexOf(QLatin1Char(','));
      QVERIFY2(comma < 0 || text.size() - comma - 1 <= maxDecimals, qPrintable(text));
    }
    page.CBUnits->setCurrentIndex(0);
    QStringList after;
    for (QLineEdit *edit : page.marginEdits)
      after << edit->text();
    QCOMPARE(after, before);
    // Typed in the other unit, a value comes back without the conversion's noise.
    page.CBUnits->setCurrentIndex(2);
    // 0.02 in is 0.508 mm, which must come back as "0,51".
    page.marginEdits[MarginValue::InternalMargin]->setText(QStringLiteral("0,02"));
    page.CBUnits->setCurrentIndex(0);
    QCOMPARE(page.marginEdits[MarginValue::InternalMargin]->text(), QStringLiteral("0,51"));
  }

  // The export dialogs start in the page's own folder; a page never saved starts in the home
  // folder when no writable source folder is set, never in the program folder.
  void exportStartsInThePagesFolder() {
    // The export dialog's start folder is read from the recorded prompt's text; canonical paths
    // make the comparison ignore symbolic links.
    MainWindowFixture f;
    f.start();
    const QString folder = m_dir.filePath(QStringLiteral("trabalhos"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = WriteSource(folder + QStringLiteral("/prova.pas"), 2);
    CriarProjeto(path, 2);
    Commands().trigger(QString::fromLatin1(Cmd::ExportarHtml)); // cancelled
    QCOMPARE(f.prompts().asked.last().kind, QStringLiteral("save"));
    QCOMPARE(QDir(f.prompts().asked.last().text).canonicalPath(), QDir(folder).canonicalPath());
    CriarProjeto(QString(), 0);
    // With the source folder cleared, the page that was never saved must start in the home folder.
    Preferences.sourceDir.clear();
    Commands().trigger(QString::fromLatin1(Cmd::ExportarTexto));
    QCOMPARE(f.prompts().asked.last().text, QDir::homePath());
  }

  // The style is built directly, without the fixture. Foreground 0x800000 has red in the low byte,
  // so the colour table must list red 0, green 0, blue 128; colour 1 is the green.
  void rtfDocument() {
    TExportStyle style;
    for (TColourItem &item : style.colours)
      item.background = 0xFFFFFF;
    style.colours[0].foreground = 0x800000; // navy, bold
    style.colours[0].bold = true;
    style.colours[1].foreground = 0x008000; // green
    // The text holds accented letters, a tab and the three characters "{", "\" and "}" that RTF
    // must escape.
    const QByteArray rtf = ExportRtf(QStringLiteral("begin { ação } end\n\tx := '{\\}';\n"), style);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("Courier New"));
    QVERIFY(rtf.contains("\\fs20"));
    QVERIFY(rtf.contains("\\red0\\green0\\blue128;"));
    QVERIFY(rtf.contains("{\\cf2\\b begin}"));
    QVERIFY(rtf.contains("a\\u231?\\u227?o"));
    QVERIFY(rtf.contains("\\tab "));
    // The quoted "{\}" must appear as "\{", "\\", "\}".
    QVERIFY(rtf.contains("\\{\\\\\\}"));
    QVERIFY(rtf.contains("{\\info{\\title C\\u243?digo fonte exportado para arquivo}}"));
    // Balanced groups, or a reader stops early.
    int depth = 0;
    // The character after a backslash is skipped, so escaped braces do not change the depth; the
    // depth must never go below zero and must end at zero.
    for (int i = 0; i < rtf.size(); ++i) {
      if (rtf[i] == '\\') {
        ++i;
        continue;
      }
      depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
      QVERIFY(depth >= 0);
    }
    QCOMPARE(depth, 0);
  }
};

// QTEST_MAIN builds main(), creates the application object that widget tests need, and runs each
// private slot, row by row, as a test.
QTEST_MAIN(TstPrinting)
#include "tst_printing.moc"
