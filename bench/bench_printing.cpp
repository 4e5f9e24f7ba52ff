// Figures of printing and export on a generated Pascal page: HTML, RTF and text export, and
// printing every page to PDF, with the time each takes and the peak memory of the process.
// Usage: bench_printing [lines ...]   (default 10000 100000)
#include "generatedpascal.h"

#include "printing/exporters.h"
#include "printing/printsettings.h"
#include "printing/sourceprinter.h"
#include "settings/settings.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {
// Reads VmHWM from /proc/self/status, the process's peak resident memory in KiB; mid(6) skips the
// "VmHWM:" tag and the first token after trimming is the number before "kB". Returns -1 when the
// file cannot be opened or has no such line.
long PeakKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}
} // namespace

int main(int argc, char **argv) {
  // Offscreen is used only when QT_QPA_PLATFORM is unset or empty, so a platform chosen by the
  // caller stands.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> sizes;
  // Each argument is a line count; a non-numeric one becomes 0 through toInt.
  for (int i = 1; i < argc; ++i)
    sizes << QString::fromLocal8Bit(argv[i]).toInt();
  if (sizes.isEmpty())
    sizes = {10000, 100000};

  GravaDefault(DefaultScopeAll, Settings);
  PutDefaultHeaderFooter(PrintSettings);
  QTemporaryDir dir;
  for (int lines : sizes) {
    const QString text = GeneratedPascal(lines);
    TExportStyle style;
    style.colours = EditorSettings.colours;
    style.editorBackground = EditorSettings.backgroundColor;

    QElapsedTimer t;
    t.start();
    // The timer is restarted before each export, so each figure covers that export alone.
    const QByteArray html = ExportHtml(text, style);
    const qint64 htmlMs = t.elapsed();
    t.restart();
    const QByteArray rtf = ExportRtf(text, style);
    const qint64 rtfMs = t.elapsed();
    t.restart();
    const QString plain = ExportPlainText(text);
    const qint64 textMs = t.elapsed();
    std::printf("%7d lines: HTML %5lld ms (%lld KiB), RTF %5lld ms (%lld KiB), text %4lld ms\n",
                lines, static_cast<long long>(htmlMs), static_cast<long long>(html.size() / 1024),
                static_cast<long long>(rtfMs), static_cast<long long>(rtf.size() / 1024),
                static_cast<long long>(textMs));

    QsciScintilla editor;
    editor.setText(text);
    // VmHWM only rises, so this already includes the exports and the editor's text; printing shows
    // in the later figure only if it pushes the peak higher.
    const long before = PeakKiB();
    TSourcePrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("out-%1.pdf").arg(lines));
    printer.setOutputFileName(pdf);
    printer.setSource(&editor);
    printer.setTitle(QStringLiteral("/tmp/gerado.pas"));
    t.restart();
    // std::clock counts processor time of the whole process, beside the wall time from t.
    const std::clock_t cpu = std::clock();
    const bool ok = printer.printAll();
    const qint64 printMs = t.elapsed();
    // Multiplying before dividing keeps the milliseconds: 2,500,000 ticks at 1,000,000 per second
    // gives 2500 ms.
    const long long printCpuMs = (std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC;
    std::printf("%7d lines: PDF %s, %d pages in %lld ms (%lld ms of processor time), %lld KiB "
                "file; peak memory %ld MiB before printing, %ld MiB after\n",
                lines, ok ? "printed" : "FAILED", printer.pageCount(),
                static_cast<long long>(printMs), printCpuMs,
                static_cast<long long>(QFileInfo(pdf).size() / 1024), before / 1024,
                PeakKiB() / 1024);
    // Flushing makes each size's lines appear as soon as they are done, even when output is piped.
    std::fflush(stdout);
  }
  return 0;
}
