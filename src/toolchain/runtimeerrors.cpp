// The table is written out here rather than loaded from a file: the wrapper script is built
// from it, and a run must be able to name its error even when nothing else could be read.
#include "toolchain/runtimeerrors.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// One row of kRows: the code, the short meaning and the beginner's explanation, both as UTF-8
// literals, with a null explanation for codes that have none (107, 218). kRows must stay in
// ascending code order, because FindRuntimeError searches it by halving and RuntimeErrorShellCases
// emits its cases in the same order.
struct Row {
  int code;
  const char *meaning;
  const char *explanation;
};

// clang-format off
const Row kRows[] = {
    {2, "arquivo não encontrado",
     "O programa tentou abrir (Reset ou Append) um arquivo que não existe com o nome dado no "
     "Assign. Confira o nome e a pasta: um nome sem pasta é procurado na pasta em que o programa "
     "roda, que é a pasta do programa."},
    {3, "caminho não encontrado",
     "Uma das pastas do caminho dado ao arquivo não existe. Confira cada parte do caminho usado "
     "no Assign (e as barras: no Linux a barra é /)."},
    {4, "arquivos abertos demais",
     "O programa abriu arquivos demais ao mesmo tempo. Normalmente é um Reset ou Rewrite dentro "
     "de um laço sem o Close correspondente: feche cada arquivo quando terminar de usá-lo."},
    {5, "acesso ao arquivo negado",
     "O sistema não deixou o programa usar o arquivo: não há permissão, o nome é de uma pasta, "
     "ou o arquivo é só de leitura e o programa tentou escrever nele."},
    {100, "erro de leitura do disco",
     "O programa tentou ler além do fim do arquivo. Antes de cada leitura, pergunte com Eof(f) "
     "se ainda há dados."},
    {101, "erro de gravação no disco",
     "Não foi possível gravar no arquivo: o disco pode estar cheio ou o arquivo foi aberto só "
     "para leitura."},
    {102, "arquivo não associado (falta o Assign)",
     "O programa usou uma variável de arquivo sem antes dizer a qual arquivo ela corresponde. "
     "Chame Assign(f, 'nome.txt') antes de Reset, Rewrite ou Append."},
    {103, "arquivo não aberto",
     "O programa leu, escreveu ou fechou um arquivo que não está aberto. Abra com Reset, "
     "Rewrite ou Append depois do Assign, e não use o arquivo depois do Close."},
    {104, "arquivo não aberto para leitura",
     "O programa tentou ler de um arquivo aberto para escrita. Para ler, abra o arquivo com "
     "Reset; Rewrite e Append abrem só para escrever."},
    {105, "arquivo não aberto para escrita",
     "O programa tentou escrever num arquivo aberto só para leitura. Para escrever, abra com "
     "Rewrite (apaga o conteúdo) ou Append (escreve no fim)."},
    {106, "formato numérico inválido",
     "Aqui o programa leu um texto onde esperava um número: o Read ou Readln de uma "
     "variável numérica recebeu letras, uma vírgula no lugar do ponto decimal ou nada. Digite só o "
     "número (3.5, não 3,5)."},
    {107, "valor de enumeração inválido", nullptr},
    {200, "divisão por zero",
     "O programa fez uma divisão (div, mod ou /) cujo divisor valia zero naquele momento. "
     "Confira de onde vem o divisor e teste se ele é zero antes de dividir."},
    {201, "valor fora do intervalo",
     "Um valor saiu dos limites permitidos: um índice de vetor fora dos limites declarados "
     "(por exemplo v[11] num array[1..10]) ou um número grande demais para o tipo da variável. "
     "Confira os limites dos laços que percorrem o vetor."},
    {202, "estouro da pilha",
     "Houve estouro de pilha: recursão sem fim? Uma função ou procedimento chamou a si mesmo vezes "
     "demais, normalmente porque falta o caso de parada ou ele nunca é alcançado. Também "
     "acontece com vetores locais muito grandes."},
    {203, "memória insuficiente",
     "O programa pediu mais memória (New, GetMem, SetLength) do que havia. Confira o tamanho "
     "pedido e se um laço não reserva memória sem nunca liberar."},
    {204, "operação inválida com ponteiro",
     "O programa liberou (Dispose, FreeMem) um ponteiro que não aponta para memória reservada, "
     "ou liberou a mesma memória duas vezes."},
    {205, "estouro em ponto flutuante",
     "Um cálculo com números reais deu um resultado grande demais para o tipo (por exemplo, "
     "uma potência ou um fatorial enorme)."},
    {206, "underflow em ponto flutuante",
     "Um cálculo com números reais deu um resultado pequeno demais (perto de zero) para o "
     "tipo."},
    {207, "operação inválida em ponto flutuante",
     "Uma operação com números reais não tem resultado: raiz quadrada (Sqrt) ou logaritmo (Ln) "
     "de número negativo, ou 0/0."},
    {210, "objeto não inicializado",
     "Um método de um objeto foi chamado antes do seu construtor. Chame o construtor (Init ou "
     "Create) antes de usar o objeto."},
    {211, "chamada a método abstrato",
     "Foi chamado um método declarado abstract, que não tem corpo. Crie o objeto da classe "
     "derivada que implementa o método."},
    {212, "erro de registro de stream", "Um tipo de objeto não foi registrado antes de ser "
     "gravado ou lido de um stream."},
    {213, "índice de coleção fora do intervalo",
     "O programa pediu a uma coleção (lista) um item com posição que não existe. Lembre que as "
     "posições começam em 0 e vão até Count - 1."},
    {214, "estouro de coleção",
     "Uma coleção (lista) cresceu além do tamanho máximo permitido."},
    {215, "estouro aritmético",
     "Uma conta com inteiros deu um resultado que não cabe no tipo (por exemplo, maior que "
     "MaxInt). Use um tipo maior, como Int64, ou confira a conta."},
    {216, "acesso inválido à memória",
     "O programa usou memória que não é dele: um ponteiro nil ou já liberado, um objeto não "
     "criado, um índice muito fora do vetor, ou uma recursão sem fim que esgotou a pilha."},
    {217, "exceção não tratada",
     "Aconteceu um erro (uma exceção) que o programa não tratou com try ... except. A mensagem "
     "logo acima no terminal diz qual foi."},
    {218, "valor inválido", nullptr},
    {219, "conversão de tipo inválida",
     "Uma conversão com as (objeto as TClasse) falhou: o objeto não é daquela classe."},
    {222, "erro de chamada em variante",
     "Um método ou propriedade foi usado numa variável Variant que não o tem."},
    {227, "asserção falhou",
     "Uma condição verificada com Assert era falsa: o programa chegou a um estado que o "
     "programador disse ser impossível."},
};
// clang-format on

// Exceptions SysUtils raises in place of a runtime error, by the error they stand for.
struct ExceptionCode {
  const char *name;
  int code;
};
// Consulted only for an unhandled-exception report. Names are matched exactly, letter case
// included, and several classes may share one code, as EInvalidOp and EZeroDivide share 207.
const ExceptionCode kExceptions[] = {
    {"EDivByZero", 200},     {"ERangeError", 201},     {"EStackOverflow", 202},
    {"EOutOfMemory", 203},   {"EInvalidPointer", 204}, {"EOverflow", 205},
    {"EUnderflow", 206},     {"EInvalidOp", 207},      {"EZeroDivide", 207},
    {"EAbstractError", 211}, {"EIntOverflow", 215},    {"EAccessViolation", 216},
    {"EInvalidCast", 219},   {"EVariantError", 222},   {"EAssertionFailed", 227},
};

} // namespace

// Built once, on the first call, from kRows in its order; C++ runs a function-local static's
// initializer only once, even with concurrent callers. The reference, and every pointer
// FindRuntimeError hands out into it, stay valid for the rest of the program.
const QList<TRuntimeErrorInfo> &RuntimeErrorTable() {
  static const QList<TRuntimeErrorInfo> table = [] {
    QList<TRuntimeErrorInfo> rows;
    // A null explanation becomes a null QString, so RuntimeErrorExplanation gives "" for such
    // codes.
    for (const Row &row : kRows)
      rows.append({row.code, QString::fromUtf8(row.meaning),
                   row.explanation ? QString::fromUtf8(row.explanation) : QString()});
    return rows;
  }();
  return table;
}

// std::lower_bound needs the table sorted by code. For example, 206 lands on its own row; 208
// lands on 210's row, whose code differs, so the result is nullptr; a code above 227 reaches
// end(), which also gives nullptr.
const TRuntimeErrorInfo *FindRuntimeError(int code) {
  const QList<TRuntimeErrorInfo> &table = RuntimeErrorTable();
  const auto it = std::lower_bound(table.begin(), table.end(), code,
                                   [](const TRuntimeErrorInfo &e, int c) { return e.code < c; });
  return it != table.end() && it->code == code ? &*it : nullptr;
}

QString RuntimeErrorMeaning(int code) {
  const TRuntimeErrorInfo *info = FindRuntimeError(code);
  return info ? info->meaning : QString();
}

// An unknown code and a known code without an explanation both give "", so the result alone does
// not tell them apart.
QString RuntimeErrorExplanation(int code) {
  const TRuntimeErrorInfo *info = FindRuntimeError(code);
  return info ? info->explanation : QString();
}

// One branch per table row, in table order. For example, code 200 gives the line "  200)
// d='divisão por zero' ;;".
QString RuntimeErrorShellCases() {
  QString cases;
  for (const TRuntimeErrorInfo &info : RuntimeErrorTable()) {
    QString quoted = info.meaning;
    // Inside single quotes the shell has no escape, so each apostrophe becomes '\'': the quote
    // closes, an escaped apostrophe follows, and the quote reopens.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    cases += QStringLiteral("  %1) d='%2' ;;\n").arg(info.code).arg(quoted);
  }
  return cases;
}

// Every CR is removed before splitting, so "\r\n" output splits exactly like "\n" output.
TRuntimeReport ParseRuntimeReport(const QString &output) {
  // Not anchored, so the report may follow the program's own text on the same line; the code is
  // the decimal number after "Runtime error ".
  static const QRegularExpression runtimeError(
      QStringLiteral("Runtime error (\\d+) at \\$[0-9A-Fa-f]+"));
  static const QRegularExpression unhandled(
      QStringLiteral("An unhandled exception occurred at \\$[0-9A-Fa-f]+:"));
  // For "EDivByZero: Division by zero" the class is EDivByZero and the message is "Division by
  // zero"; the blank after the colon is optional.
  static const QRegularExpression exceptionLine(QStringLiteral("^(\\w+): ?(.*)$"));
  static const QRegularExpression frame(QStringLiteral(
      "^\\s+\\$[0-9A-Fa-f]+(?:\\s+(.*?),\\s+line (\\d+) of (.+?)|\\s+(\\S.*?))?\\s*$"));

  QString text = output;
  text.remove(QLatin1Char('\r'));
  const QStringList lines = text.split(QLatin1Char('\n'));

  TRuntimeReport report;
  qsizetype start = -1;
  // Scans backward from the last line and stops at the first header it meets, so the last report
  // in the output wins. start becomes the index of the first line after the header.
  for (qsizetype i = lines.size() - 1; i >= 0 && start < 0; --i) {
    const QRegularExpressionMatch rt = runtimeError.match(lines.at(i));
    if (rt.hasMatch()) {
      report.found = true;
      report.code = rt.captured(1).toInt();
      // With start set, the loop condition fails and the scan ends here.
      start = i + 1;
      continue;
    }
    if (unhandled.match(lines.at(i)).hasMatch()) {
      report.found = true;
      // The code stays 217 unless the next line names a class listed in kExceptions.
      report.code = 217;
      start = i + 1;
      if (start < lines.size()) {
        const QRegularExpressionMatch ex = exceptionLine.match(lines.at(start));
        if (ex.hasMatch()) {
          report.exceptionClass = ex.captured(1);
          report.exceptionMessage = ex.captured(2);
          for (const ExceptionCode &known : kExceptions) {
            if (report.exceptionClass == QLatin1String(known.name))
              report.code = known.code;
          }
          // The exception line is skipped only when it matched, so frames are read after it;
          // otherwise they start right after the header.
          ++start;
        }
      }
    }
  }
  // Without a report, code stays 0 and frames stay empty.
  if (!report.found)
    return report;
  // Frames are taken while consecutive lines match. The first line that is not a frame ends the
  // list, including the empty string split leaves after a final newline.
  for (qsizetype i = start; i < lines.size(); ++i) {
    const QRegularExpressionMatch m = frame.match(lines.at(i));
    if (!m.hasMatch())
      break;
    TRuntimeFrame f;
    if (m.hasCaptured(2)) {
      f.function = m.captured(1);
      f.line = m.captured(2).toInt();
      f.file = m.captured(3);
    } else {
      f.function = m.captured(4); // a frame cut short, or one without line information
    }
    report.frames.append(f);
  }
  return report;
}
