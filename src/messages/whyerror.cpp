// The explanations are data (a resource), so a teacher or translator changes them without
// touching code; the tests check each against the real compiler.
#include "messages/whyerror.h"

#include "toolchain/runtimeerrors.h"

#include <QFile>

namespace {

QString Escaped(const QString &text) {
  return text.toHtmlEscaped();
}

// An empty wanted piece accepts any pieces, even none. Otherwise the piece at index must exist and
// match without regard to case: "BEGIN" matches pieces ["begin"] at index 0, but not an empty
// list.
bool SamePiece(const QString &wanted, const QStringList &pieces, int index) {
  return wanted.isEmpty() ||
         (index < pieces.size() && pieces.at(index).compare(wanted, Qt::CaseInsensitive) == 0);
}

} // namespace

// Reads the text line by line. A "= N" line opens an entry, and each "key: value" line after it
// fills the last entry.
QList<TWhyError> ParseWhyErrors(const QString &text, QStringList *problems) {
  QList<TWhyError> entries;
  // Checks only entries.last(), so it must run before the next entry is appended and once after
  // the last line. An entry lacking any required field is dropped.
  const auto finish = [&] {
    if (entries.isEmpty())
      return;
    const TWhyError &e = entries.last();
    QStringList missing;
    if (e.title.isEmpty())
      missing << QStringLiteral("titulo");
    if (e.meaning.isEmpty())
      missing << QStringLiteral("significa");
    if (e.causes.isEmpty())
      missing << QStringLiteral("causa");
    if (e.wrong.isEmpty())
      missing << QStringLiteral("errado");
    if (e.right.isEmpty())
      missing << QStringLiteral("certo");
    if (!missing.isEmpty()) {
      if (problems)
        *problems << QStringLiteral("%1: falta %2").arg(e.number).arg(missing.join(u", "));
      entries.removeLast();
    }
  };
  const QStringList lines = text.split(QLatin1Char('\n'));
  bool inEntry = false;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines.at(i);
    // Files saved with CRLF endings would otherwise keep a trailing '\r' in every value.
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1String("= "))) {
      finish();
      bool ok = false;
      const int number = line.mid(2).trimmed().toInt(&ok);
      // A bad number clears inEntry. The key lines that follow are then reported rather than added
      // to the previous entry, which finish has already checked.
      inEntry = ok && number > 0;
      if (!inEntry) {
        if (problems)
          *problems << QStringLiteral("linha %1: número inválido").arg(i + 1);
        continue;
      }
      entries.append(TWhyError{});
      entries.last().number = number;
      continue;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // colon is -1 when there is no colon and 0 when the key is empty; both are rejected.
    if (!inEntry || colon < 1) {
      if (problems)
        *problems << QStringLiteral("linha %1: fora de uma explicação ou sem chave").arg(i + 1);
      continue;
    }
    const QString key = line.left(colon);
    QString value = line.mid(colon + 1);
    // Only one space after the colon is dropped, so "errado:   x := 1" keeps "  x := 1" with its
    // indentation.
    if (value.startsWith(QLatin1Char(' ')))
      value.remove(0, 1);
    TWhyError &e = entries.last();
    // titulo and significa are overwritten, so a repeated key keeps the last value. causa, errado
    // and certo append one list item per line.
    if (key == QLatin1String("titulo"))
      e.title = value;
    else if (key == QLatin1String("significa"))
      e.meaning = value;
    else if (key == QLatin1String("causa"))
      e.causes << value;
    else if (key == QLatin1String("errado"))
      e.wrong << value;
    else if (key == QLatin1String("certo"))
      e.right << value;
    else if (key == QLatin1String("peca1"))
      e.piece1 = value.trimmed();
    else if (key == QLatin1String("peca2"))
      e.piece2 = value.trimmed();
    else if (problems)
      *problems << QStringLiteral("linha %1: chave desconhecida \"%2\"").arg(i + 1).arg(key);
  }
  finish();
  return entries;
}

const QList<TWhyError> &WhyErrors() {
  // Parsed once, on the first call. If the resource cannot be opened, the empty list stays cached
  // for the rest of the run, and parse problems are discarded.
  static const QList<TWhyError> entries = [] {
    QFile file(QStringLiteral(":/whyerror/explicacoes.txt"));
    if (!file.open(QIODevice::ReadOnly))
      return QList<TWhyError>();
    return ParseWhyErrors(QString::fromUtf8(file.readAll()));
  }();
  return entries;
}

const TWhyError *FindWhyError(int number, const QStringList &pieces, const QList<TWhyError> &in) {
  const TWhyError *best = nullptr;
  int bestScore = -1;
  for (const TWhyError &e : in) {
    if (e.number != number || !SamePiece(e.piece1, pieces, 0) || !SamePiece(e.piece2, pieces, 1))
      continue;
    // piece1 counts 2 and piece2 counts 1, so an entry naming piece1 beats one naming only piece2.
    // The strict > keeps the earlier entry on a tie. The result points into `in`.
    const int score = (e.piece1.isEmpty() ? 0 : 2) + (e.piece2.isEmpty() ? 0 : 1);
    if (score > bestScore) {
      best = &e;
      bestScore = score;
    }
  }
  return best;
}

QString WhyErrorHtml(const TWhyError &why) {
  QString html = QStringLiteral("<p><b>Por que este erro? %1</b></p><p>%2</p>")
                     .arg(Escaped(why.title), Escaped(why.meaning));
  html += QStringLiteral("<p><b>Causas mais comuns</b></p><ol>");
  for (const QString &cause : why.causes)
    html += QStringLiteral("<li>%1</li>").arg(Escaped(cause));
  html += QStringLiteral("</ol>");
  // The lines are joined with '\n' inside pre, so the tiny program keeps its layout.
  html += QStringLiteral("<p><b>Errado:</b></p><pre>%1</pre>").arg(Escaped(why.wrong.join(u'\n')));
  html += QStringLiteral("<p><b>Certo:</b></p><pre>%1</pre>").arg(Escaped(why.right.join(u'\n')));
  return html;
}

QString RuntimeWhyErrorHtml(int code) {
  const TRuntimeErrorInfo *info = FindRuntimeError(code);
  if (!info || info->explanation.isEmpty())
    return QString();
  // Capitalises only the first letter, so "divisão por zero" becomes "Divisão por zero"; an empty
  // meaning stays empty.
  const QString meaning = info->meaning.left(1).toUpper() + info->meaning.mid(1);
  return QStringLiteral("<p><b>Por que este erro? Erro de execução %1: %2</b></p><p>%3</p>"
                        "<p>O programa compilou, mas parou enquanto rodava. A linha marcada é "
                        "onde o erro aconteceu; as linhas seguintes da lista mostram de onde "
                        "ela foi chamada.</p>")
      .arg(code)
      .arg(Escaped(meaning), Escaped(info->explanation));
}
