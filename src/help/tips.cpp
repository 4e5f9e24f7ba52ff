// The tips of the day as texts.
#include "help/tips.h"

// The tips are drawn at random, so their order here decides nothing; a title must not hold a '%',
// while a text may.
QStringList BuiltInTips() {
  return {
      QStringLiteral("Adicionar marcadores...%Para adicionar um marcador, pressione "
                     "Ctrl+Shit+<NUMERO DO MARCADOR>"),
      QStringLiteral("Ir para marcadores...%Para ir para algum marcador, pressione "
                     "Ctrl+<NUMERO DO MARCADOR>"),
      QStringLiteral("Atualizações%Verifique sempre se há atualizações para o Tarvelo na internet "
                     "no menu Tarvelo"),
      QStringLiteral("Compilar páginas...%No Tarvelo, você pode compilar cada página, compilar "
                     "todas as páginas e também somente as páginas desejadas, verifique isso no "
                     "Browse Inspector"),
      QStringLiteral("Units padrões...%Deixe sempre a opção \"Adicionar units padrões\" ligada, "
                     "com essa opção, você pode utilizar as units fornecidas pelo Tarvelo"),
  };
}

TTip SplitTip(const QString &entry) {
  // "Atualizações%Verifique..." gives the title "Atualizações" and the text after the '%'; an
  // entry starting with '%' gives an empty title.
  const qsizetype percent = entry.indexOf(QLatin1Char('%'));
  if (percent < 0)
    return {entry, QString()};
  // mid(percent + 1) leaves the '%' itself out; any later '%' stays in the text.
  return {entry.left(percent), entry.mid(percent + 1)};
}
