// The settings dialog. Loading, storing and restoring walk the settings table: each row names
// its controls, and the kind of the first control says how the value is shown.
#include "settings/tfrm_config.h"

#include "common/editorslots.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "platform/installation.h"
#include "settings/configcontrols.h"
#include "settings/settingsapply.h"
#include "settings/settingscontext.h"
#include "settings/settingsdialogpages.h"
#include "settings/settingsfile.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Colour item index of blank space: ItemOfWord maps an empty or blank word to it, CarregarCor
// greys the four style boxes while it is chosen, and SalvarCor stores it with every style flag
// false.
constexpr int kSpaceItem = 3;
// Colour item whose colours paint the example's error line; a click anywhere on kErrorLine chooses
// it, and paintErrorLine reads this item from EditorSettings.
constexpr int kErrorItem = 13;
// Row 10 of ExampleLines is "  readln(variavel);", the line that carries the error marker and
// indicator.
constexpr int kErrorLine = 10;   // line 11 of the example, counted from 0
// Row 8 is "  Num := 123;", which ShowAt selects so the example shows the selection colours.
constexpr int kSelectedLine = 8; // line 9
// The example paints its error line as the pages do.
constexpr int kErrorMarker = EditorSlot::ErrorLineMarker;
constexpr int kErrorIndicator = EditorSlot::ErrorLineIndicator;
// The validator accepts at most nine digits, and 999999999 is below the int limit of 2147483647,
// so toInt on a box's text can only fail when the box is empty.
constexpr int kMaxDigits = 9; // any number of nine digits fits an int

// The font sizes the size list always offers. setControlValue copies this list and adds a size
// from the settings that is missing, so this shared list itself never changes.
const QStringList &FontSizes() {
  static const QStringList sizes{"8", "10", "11", "12", "14", "16", "18", "20", "22", "24"};
  return sizes;
}

// The example text of the colours page, joined with newlines into the read-only editor. kErrorLine
// and kSelectedLine are indexes into this list, so inserting or removing a row moves which line
// they mark.
const QStringList &ExampleLines() {
  static const QStringList lines{
      "program Exemplo;",
      "var Texto: String;",
      "    Num  : Integer;",
      "{$R *.res}",
      "begin",
      "// Comentário1",
      "{ Comentário 2 }",
      "  Texto := 'Exemplo Tarvelo';",
      "  Num := 123;",
      "  writeln(Texto);",
      "  readln(variavel);",
      "  asm",
      "    add AD;",
      "  end;",
      "  readln;",
      "end.",
  };
  return lines;
}

// The words of the example text that pick a colour item when clicked. "Comentário1" and the
// directive rows never match, as a click gives identifier characters only; they are kept so the
// table reads as the example's tokens.
int ItemOfWord(const QString &word) {
  // Matching is exact and case-sensitive, and the first row that holds the word wins. Example: a
  // click inside "Texto" yields "Texto", found in the {"Texto", "Num"} row, so item 4 is chosen.
  static const QList<QPair<QStringList, int>> rows{
      {{"program", "begin", "var", "string", "asm", "end"}, 0},
      {{"{$R *.res}", "{$R", "*.res}"}, 2},
      {{"add", "AD"}, 7},
      {{"", " "}, kSpaceItem},
      {{"Exemplo", "Tarvelo"}, 9},
      {{"123"}, 8},
      {{"Comentário1", "Comentário2"}, 1},
      {{"Texto", "Num"}, 4},
  };
  for (const auto &row : rows)
    if (row.first.contains(word))
      return row.second;
  // No match: EditorClick then leaves the current item as it was.
  return -1;
}

// The lists kept in their own files, with the control that edits each.
struct ListControl {
  SettingsList list;
  const char *control;
};
// The completion words live in a plain text box, one per line; the three folder lists are
// non-editable combo boxes filled only by addFolderTo.
constexpr ListControl kListControls[] = {
    {SettingsList::Completion, "m_complementation"},
    {SettingsList::IncludeDirs, "ed_include"},
    {SettingsList::ObjectDirs, "ed_objetos"},
    {SettingsList::UnitDirs, "ed_path_units"},
};

// Adds a trailing '/' when the path lacks one, so "C:/fpc" becomes "C:/fpc/" and "C:/fpc/" is left
// unchanged.
QString WithSeparator(QString path) {
  if (!path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  return path;
}

QGroupBox *Group(const QString &title, QLayout *layout) {
  auto *box = new QGroupBox(title);
  box->setLayout(layout);
  return box;
}

// The stretch added after the widgets keeps them packed to the left instead of spread over the
// row.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets, bool stretch = true) {
  auto *row = new QHBoxLayout;
  for (QWidget *w : widgets)
    row->addWidget(w);
  if (stretch)
    row->addStretch();
  return row;
}

// A QPointer becomes null when the dialog it watches is destroyed, so SettingsDialog then builds a
// fresh dialog rather than returning a dangling one.
QPointer<Tfrm_config> g_dialog;
} // namespace

// Every control gets an object name, because the settings table, wireReactions and the load and
// save code find controls only by those names.
Tfrm_config::Tfrm_config(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_config"));
  setWindowTitle(QStringLiteral("Configurações"));

  m_pc = new QTabWidget;
  m_pc->setObjectName(QStringLiteral("PC"));
  m_pc->addTab(buildEditorPage(), QStringLiteral("Opções do editor"));
  m_pc->addTab(buildCompilerPage(), QStringLiteral("Opções do compilador"));
  // The print tab is built empty; SettingsDialogPages fills it through pageWidget, which maps the
  // print page id to this widget's name.
  auto *print = new QWidget;
  print->setObjectName(QStringLiteral("TabSheet13"));
  m_pc->addTab(print, QStringLiteral("Impressão"));
  m_pc->addTab(buildPreferencesPage(), QStringLiteral("Preferências"));
  m_pc->addTab(buildExtensionsPage(), QStringLiteral("Extensões etc."));

  auto *restore = new QPushButton(QStringLiteral("Restaurar default"));
  restore->setObjectName(QStringLiteral("bt_default"));
  // Only OK is the default button; with auto-default off the other buttons never take over Enter
  // when they have focus.
  restore->setAutoDefault(false);
  auto *ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("bt_ok"));
  ok->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("Cancelar"));
  cancel->setObjectName(QStringLiteral("bt_cancelar"));
  cancel->setAutoDefault(false);
  auto *apply = new QPushButton(QStringLiteral("Aplicar"));
  apply->setObjectName(QStringLiteral("bt_aplicar"));
  apply->setAutoDefault(false);
  connect(restore, &QPushButton::clicked, this, &Tfrm_config::restoreDefaults);
  connect(ok, &QPushButton::clicked, this, &Tfrm_config::onOk);
  // Cancel only rejects; colour changes and a restore have already altered Settings in memory, and
  // the finished handler below applies them.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply, &QPushButton::clicked, this, &Tfrm_config::onApply);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(restore);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(apply);

  // Installing this layout makes every page a child of the dialog; wireReactions must come after
  // it, because it finds controls with findChild, which sees only widgets already under the
  // dialog.
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_pc);
  layout->addLayout(buttons);

  wireReactions();
  // Whatever closed the dialog, what changed in memory (the colours, a restore, an OK) reaches
  // the editors and the main window.
  connect(this, &QDialog::finished, this, [this] {
    applyChanged();
    Shell().AtualizaTela();
  });

  // Pages supplied from outside fill their own widget (the print tab or the extensions tab); a
  // page without a fill function or whose widget is missing is skipped.
  for (const TSettingsDialogPage &page : SettingsDialogPages()) {
    QWidget *widget = pageWidget(page.id);
    if (page.fill && widget)
      page.fill(widget);
  }
  // Small enough for a 1024 x 768 screen; the lists and the example editor take what is left.
  resize(QSize(880, 620).expandedTo(minimumSizeHint()));
}

// The name set here is the key the settings table lists in an entry's controls, so a renamed box
// loses its setting.
QCheckBox *Tfrm_config::check(const char *name, const QString &caption) {
  auto *box = new QCheckBox(caption);
  box->setObjectName(QLatin1String(name));
  return box;
}

// Digits only, 0 to kMaxDigits of them, so no sign can be typed and a negative value never comes
// from the box. The up-down arrows are handed back through upDown for the caller to lay out beside
// the box.
QLineEdit *Tfrm_config::number(const char *name, const char *upDownName, QWidget **upDown) {
  auto *box = new QLineEdit;
  box->setObjectName(QLatin1String(name));
  box->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxDigits)), box));
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
  auto *arrows = new TUpDown(box);
  arrows->setObjectName(QLatin1String(upDownName));
  *upDown = arrows;
  return box;
}

// Button ids are the item indexes, and controlValue and setControlValue read and set the group by
// id. Items fill columns top to bottom: four items in two columns give two rows, with items 0 and
// 1 in the first column and 2 and 3 in the second.
QWidget *Tfrm_config::radioGroup(const char *name, const QString &title, const QStringList &items,
                                 int columns) {
  auto *box = new QGroupBox(title);
  box->setObjectName(QLatin1String(name));
  auto *group = new QButtonGroup(box);
  auto *grid = new QGridLayout(box);
  const int rows = int((items.size() + columns - 1) / columns);
  for (int i = 0; i < items.size(); ++i) {
    auto *radio = new QRadioButton(items[i]);
    group->addButton(radio, i);
    grid->addWidget(radio, i % rows, i / rows);
  }
  // Registered by name because a QButtonGroup is not a widget and findChild on the dialog cannot
  // look it up.
  m_groups.insert(QLatin1String(name), group);
  return box;
}

// Builds the editor tab: a settings page with the font, gutter, general, right edge and bracket
// groups, plus the colours page, wrapped in the inner tab widget PC2.
QWidget *Tfrm_config::buildEditorPage() {
  m_pc2 = new QTabWidget;
  m_pc2->setObjectName(QStringLiteral("PC2"));

  auto *page = new QWidget;
  auto *fontGrid = new TColourGrid(false);
  fontGrid->setObjectName(QStringLiteral("cg_fonte"));
  fontGrid->setForegroundMark(QStringLiteral("F")); // its one colour is the background
  auto *fonts = new QListWidget;
  fonts->setObjectName(QStringLiteral("LB_Fonte"));
  auto *sizes = new QListWidget;
  sizes->setObjectName(QStringLiteral("LB_tamanho_fonte"));
  // Wide enough for the "Tamanho" heading plus room for the scroll bar.
  sizes->setFixedWidth(sizes->fontMetrics().horizontalAdvance(QStringLiteral("Tamanho")) + 30);
  m_sample = new QLabel;
  m_sample->setObjectName(QStringLiteral("pn_exemplo"));
  // A plain line in the sample's text colour: a sunken panel's light edges vanish on a white
  // background, and its dark ones on black.
  m_sample->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_sample->setAlignment(Qt::AlignCenter);
  m_sample->setAutoFillBackground(true);
  m_sample->setFixedHeight(44);
  // The sample never widens the page, whatever face and size it shows.
  m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto *fontLayout = new QGridLayout;
  fontLayout->addWidget(new QLabel(QStringLiteral("Cor de fundo")), 0, 0);
  fontLayout->addWidget(new QLabel(QStringLiteral("Fonte")), 0, 1);
  fontLayout->addWidget(new QLabel(QStringLiteral("Tamanho")), 0, 2);
  fontLayout->addWidget(fontGrid, 1, 0, Qt::AlignTop);
  fontLayout->addWidget(fonts, 1, 1);
  fontLayout->addWidget(sizes, 1, 2);
  fontLayout->addWidget(m_sample, 2, 0, 1, 3);
  fontLayout->setRowStretch(1, 1);
  fontLayout->setColumnStretch(1, 1);

  auto *completion = new QPlainTextEdit;
  completion->setObjectName(QStringLiteral("m_complementation"));
  completion->setLineWrapMode(QPlainTextEdit::NoWrap);
  // One word per line: a tab is never part of the list, and Tab must lead on to OK and Cancelar.
  completion->setTabChangesFocus(true);
  auto *completionLayout = new QVBoxLayout;
  completionLayout->addWidget(completion);

  // number sets upCalha through its out parameter before it is laid out next to the box.
  QWidget *upCalha = nullptr;
  QLineEdit *calha = number("ed_calha", "Up_Calha", &upCalha);
  auto *gutter = new QGridLayout;
  gutter->addWidget(check("ch_exibircalha", QStringLiteral("Exibir calha")), 0, 0);
  gutter->addWidget(check("ch_numeroscalha", QStringLiteral("Mostrar números")), 1, 0);
  gutter->addWidget(check("ch_gutter_autosize", QStringLiteral("Auto ajustar")), 2, 0);
  gutter->addWidget(check("ch_zeros", QStringLiteral("Colocar zeros à esquerda")), 0, 1);
  gutter->addWidget(check("ch_comecadozero", QStringLiteral("Comçar a linha apartir do zero")), 1,
                    1);
  gutter->addLayout(Row({new QLabel(QStringLiteral("Tamanho")), calha, upCalha}), 2, 1);

  QWidget *upTab = nullptr;
  QWidget *upUndo = nullptr;
  QLineEdit *tab = number("ed_tab", "Up_tab", &upTab);
  QLineEdit *undo = number("ed_desfazer", "Up_desfazer", &upUndo);
  auto *general = new QGridLayout;
  general->addWidget(check("ch_indentacao", QStringLiteral("Indentar automáticamente")), 0, 0);
  general->addWidget(check("ch_smarttab", QStringLiteral("Smart Tab")), 1, 0);
  general->addWidget(check("ch_maximized", QStringLiteral("Exibir editor maximizado")), 2, 0);
  general->addWidget(new QLabel(QStringLiteral("Espaços do TAB:")), 0, 1);
  general->addLayout(Row({tab, upTab}), 0, 2);
  general->addWidget(new QLabel(QStringLiteral("Máximo de desfazer:")), 1, 1);
  general->addLayout(Row({undo, upUndo}), 1, 2);
  general->addWidget(
      check("ch_verificardigitando", QStringLiteral("Verificar erros enquanto digita")), 3, 0, 1,
      3);

  QWidget *upEdge = nullptr;
  QLineEdit *edge = number("ed_margemdir", "Up_margemdir", &upEdge);
  auto *edgeButton = new QPushButton(QStringLiteral("Cor"));
  edgeButton->setObjectName(QStringLiteral("bt_cor"));
  auto *edgePanel = new TColourPanel;
  edgePanel->setObjectName(QStringLiteral("pn_cormargemdir"));
  auto *edgeLayout = new QVBoxLayout;
  edgeLayout->addLayout(Row({new QLabel(QStringLiteral("Colunas")), edge, upEdge}));
  edgeLayout->addLayout(Row({edgeButton, edgePanel}));

  auto *bracketButton = new QPushButton(QStringLiteral("Cor"));
  bracketButton->setObjectName(QStringLiteral("bt_correalce"));
  auto *bracketPanel = new TColourPanel;
  bracketPanel->setObjectName(QStringLiteral("pn_correalce"));
  auto *bracketLayout = new QVBoxLayout;
  bracketLayout->addWidget(check("ch_correalce", QStringLiteral("Exibir realce")));
  bracketLayout->addLayout(Row({bracketButton, bracketPanel}));

  auto *grid = new QGridLayout(page);
  grid->addWidget(Group(QStringLiteral("Fonte"), fontLayout), 0, 0, 2, 1);
  grid->addWidget(Group(QStringLiteral("Complementação de código"), completionLayout), 2, 0, 2, 1);
  grid->addWidget(Group(QStringLiteral("Calha"), gutter), 0, 1, 1, 2);
  grid->addWidget(Group(QStringLiteral("Gerais"), general), 1, 1, 1, 2);
  grid->addWidget(Group(QStringLiteral("Linha vertical"), edgeLayout), 2, 1);
  grid->addWidget(Group(QStringLiteral("Realce de parênteses e colchetes"), bracketLayout), 2, 2);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(0, 1);

  m_pc2->addTab(page, QStringLiteral("Configurações"));
  m_pc2->addTab(buildColoursPage(), QStringLiteral("Cores"));
  auto *holder = new QWidget;
  holder->setObjectName(QStringLiteral("ts_editor"));
  auto *layout = new QVBoxLayout(holder);
  layout->addWidget(m_pc2);
  return holder;
}

// Rows of m_items are indexes into EditorSettings.colours: CarregarCor and SalvarCor read and
// write the item at the current row.
QWidget *Tfrm_config::buildColoursPage() {
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("ts_cores"));
  m_items = new QListWidget;
  m_items->setObjectName(QStringLiteral("lb_itens"));
  m_items->addItems(ColourItemNames());
  m_items->setFixedWidth(m_items->sizeHintForColumn(0) + 30);
  m_grid = new TColourGrid(true);
  m_grid->setObjectName(QStringLiteral("CG"));

  // Each style box shows its caption in its own style.
  const struct {
    const char *name;
    const char *caption;
  } styles[] = {{"ch_italico", "Itálico"},
                {"ch_negrito", "Negrito"},
                {"ch_sublinhado", "Sublinhado"},
                {"ch_riscado", "Riscado"}};
  auto *styleLayout = new QVBoxLayout;
  // The order italic, bold, underline, strike-out is the order of m_styles that CarregarCor and
  // SalvarCor index 0 to 3.
  for (int i = 0; i < 4; ++i) {
    QCheckBox *box = check(styles[i].name, QString::fromUtf8(styles[i].caption));
    QFont font = box->font();
    font.setItalic(i == 0);
    font.setBold(i == 1);
    font.setUnderline(i == 2);
    font.setStrikeOut(i == 3);
    box->setFont(font);
    m_styles.append(box);
    styleLayout->addWidget(box);
  }
  styleLayout->addStretch();

  const TSettingsExampleEditor &maker = SettingsExampleEditor();
  // An editor supplied through SettingsExampleEditor is used when one is registered; otherwise a
  // plain QsciScintilla is built.
  m_editor = maker.create ? maker.create(page) : new QsciScintilla(page);
  m_editor->setObjectName(QStringLiteral("Editor"));
  m_editor->setText(ExampleLines().join(QLatin1Char('\n')));
  m_editor->setReadOnly(true);
  // An example to click on, not text to type into.
  m_editor->SendScintilla(QsciScintilla::SCI_SETCURSOR, QsciScintilla::SC_CURSORARROW);
  m_editor->setMinimumWidth(260);
  // The error line is shown by a background marker on the whole line and a text-colour indicator
  // over its characters, both coloured by paintErrorLine.
  m_editor->markerDefine(QsciScintilla::Background, kErrorMarker);
  m_editor->markerAdd(kErrorLine, kErrorMarker);
  m_editor->indicatorDefine(QsciScintilla::TextColorIndicator, kErrorIndicator);
  // Mouse releases arrive at the viewport and key presses at the editor itself, so the filter is
  // installed on both.
  m_editor->viewport()->installEventFilter(this);
  m_editor->installEventFilter(this);

  auto *left = new QVBoxLayout;
  left->addWidget(m_grid);
  left->addLayout(styleLayout);
  auto *layout = new QHBoxLayout(page);
  layout->addWidget(m_items);
  layout->addLayout(left);
  layout->addWidget(m_editor, 1);
  return page;
}

QWidget *Tfrm_config::buildCompilerPage() {
  m_pc3 = new QTabWidget;
  m_pc3->setObjectName(QStringLiteral("PC3"));
  m_pc3->addTab(buildTypesPage(), QStringLiteral("Tipos e opções"));
  m_pc3->addTab(buildDirectoriesPage(), QStringLiteral("Diretórios"));
  auto *inner = new QVBoxLayout;
  inner->addWidget(m_pc3);
  auto *holder = new QWidget;
  holder->setObjectName(QStringLiteral("ts_compilador"));
  auto *layout = new QVBoxLayout(holder);
  layout->addWidget(Group(QStringLiteral("Compilação"), inner));
  return holder;
}

// Builds the inner tabs PC4 for general options, optimisation, processor and operating system,
// with the C, assembler style and message options beside them.
QWidget *Tfrm_config::buildTypesPage() {
  m_pc4 = new QTabWidget;
  m_pc4->setObjectName(QStringLiteral("PC4"));

  auto *general = new QWidget;
  auto *generalLayout = new QVBoxLayout(general);
  generalLayout->addWidget(radioGroup("RG_Tipo_Compilacao", QStringLiteral("Tipo de compilação"),
                                      {"TP / BP", "Delphi", "GPC", "Padrão (FP)"}, 2));
  generalLayout->addWidget(check("ch_reduzirtamanho", QStringLiteral("Comprimir o executável")));
  generalLayout->addWidget(check("ch_delasm", QStringLiteral("Manter o arquivo assembler")));
  generalLayout->addWidget(
      check("ch_overflow", QStringLiteral("Verificar Overflow em números inteiros")));
  generalLayout->addWidget(check("ch_gotolabel", QStringLiteral("Habilitar <GOTO> e <LABEL>")));
  generalLayout->addWidget(check("ch_ansistrings", QStringLiteral("Usar AnsiStrings")));
  generalLayout->addWidget(
      check("ch_infolinhas", QStringLiteral("Informação de linha para erros de execução (-gl)")));
  generalLayout->addStretch();
  m_pc4->addTab(general, QStringLiteral("Geral"));

  auto *optimisation = new QWidget;
  auto *level = new QSlider(Qt::Vertical);
  level->setObjectName(QStringLiteral("TB_otimizacao"));
  // Four levels; with the appearance and controls inverted, 1 sits at the top next to "Sem
  // otimização" and 4 at the bottom.
  level->setRange(1, 4);
  level->setPageStep(1);
  level->setInvertedAppearance(true); // 1 at the top
  level->setInvertedControls(true);
  level->setTickPosition(QSlider::TicksRight);
  auto *levelLabels = new QVBoxLayout;
  for (const char *text : {"Sem otimização", "Nível 1: otimizações rápidas",
                           "Nível 2: otimizações lentas", "Nível 3: otimizações pesadas"})
    levelLabels->addWidget(new QLabel(QString::fromUtf8(text)));
  auto *levelLayout = new QHBoxLayout;
  levelLayout->addWidget(level);
  levelLayout->addLayout(levelLabels, 1);
  auto *optimisationLayout = new QVBoxLayout(optimisation);
  optimisationLayout->addWidget(
      check("ch_codigopequeno", QStringLiteral("Gerar código assembler pequeno")));
  optimisationLayout->addWidget(
      check("ch_registradores", QStringLiteral("Colocar variáveis nos melhores registradores")));
  optimisationLayout->addWidget(Group(QStringLiteral("Nível de otimização"), levelLayout));
  optimisationLayout->addStretch();
  m_pc4->addTab(optimisation, QStringLiteral("Otimização"));

  auto *processors = new QWidget;
  auto *processorsLayout = new QVBoxLayout(processors);
  processorsLayout->addWidget(
      radioGroup("RG_processador", QStringLiteral("Processador"),
                 {"386/486", "Pentium/PentiumMMX (tm)", "PPro/PII/c6x86/K6 (tm)", "Padrão"}));
  processorsLayout->addStretch();
  m_pc4->addTab(processors, QStringLiteral("Processadores"));

  auto *systems = new QWidget;
  auto *systemsLayout = new QVBoxLayout(systems);
  systemsLayout->addWidget(
      radioGroup("RG_sistema", QStringLiteral("Sistema operacional"),
                 {"Versão 1 do DJ Delorie DOS extender", "Versão 2 do DJ Delorie DOS extender",
                  "Linux", "OS/2 2.x", "Windows 32 Bit", "Padrão"}));
  systemsLayout->addWidget(
      check("ch_deffile", QStringLiteral("Utilizar DEFFILE para exportar funções (Win 32)")));
  systemsLayout->addStretch();
  m_pc4->addTab(systems, QStringLiteral("Sistemas op."));

  auto *c = new QVBoxLayout;
  c->addWidget(
      check("ch_operadoresC", QStringLiteral("Habilitar operações do C  (*=,+=,/= e -=)")));
  c->addWidget(check("ch_inline", QStringLiteral("Compilar estilo C++ (INLINE)")));
  c->addWidget(check("ch_global", QStringLiteral("Habilitar macros do C (Global)")));
  auto *messages = new QVBoxLayout;
  messages->addWidget(
      check("ch_listamensagens", QStringLiteral("Sempre exibir a Lista de mensagens")));
  messages->addWidget(check("ch_warnings", QStringLiteral("Exibir alertas (Warnings)")));
  messages->addWidget(check("ch_hints", QStringLiteral("Exibir avisos (Hins)")));
  auto *right = new QVBoxLayout;
  right->addWidget(Group(QStringLiteral("C e C++"), c));
  right->addWidget(
      radioGroup("rg_assembly", QStringLiteral("Estilo assembler"), {"AT&&T", "Intel"}, 2));
  right->addWidget(Group(QStringLiteral("Mensagens"), messages));
  right->addStretch();

  auto *page = new QWidget;
  auto *layout = new QHBoxLayout(page);
  layout->addWidget(m_pc4, 1);
  layout->addLayout(right);
  return page;
}

QWidget *Tfrm_config::buildDirectoriesPage() {
  auto *page = new QWidget;
  auto *grid = new QGridLayout(page);
  const struct {
    const char *caption;
    const char *box;
    bool list;
    const char *first;  // browse or add
    const char *second; // clear or remove
  } rows[] = {{"Output:", "ed_exe", false, "SpeedButton1", "SpeedButton6"},
              {"Fontes:", "ed_fnt", false, "SpeedButton2", "SpeedButton7"},
              {"Include:", "ed_include", true, "SpeedButton3", "SpeedButton8"},
              {"Objetos:", "ed_objetos", true, "SpeedButton4", "SpeedButton9"},
              {"Units:", "ed_path_units", true, "SpeedButton5", "SpeedButton10"}};
  // Each row is a caption, its box and two buttons. Single folders use an editable line with
  // browse and clear; lists use a combo box with add and remove.
  int r = 0;
  for (const auto &row : rows) {
    QWidget *box = nullptr;
    if (row.list) {
      auto *list = new QComboBox; // entries come only from the folder picker
      list->setEditable(false);
      box = list;
    } else {
      box = new QLineEdit;
    }
    box->setObjectName(QLatin1String(row.box));
    auto *first = new QToolButton;
    first->setObjectName(QLatin1String(row.first));
    first->setText(row.list ? QStringLiteral("+") : QStringLiteral("..."));
    first->setToolTip(row.list ? QStringLiteral("Adicionar") : QStringLiteral("Procurar"));
    auto *second = new QToolButton;
    second->setObjectName(QLatin1String(row.second));
    second->setText(row.list ? QStringLiteral("-") : QStringLiteral("X"));
    second->setToolTip(row.list ? QStringLiteral("Remover") : QStringLiteral("Limpar"));
    grid->addWidget(new QLabel(QString::fromUtf8(row.caption)), r, 0);
    grid->addWidget(box, r, 1);
    grid->addWidget(first, r, 2);
    grid->addWidget(second, r, 3);
    QLineEdit *edit = qobject_cast<QLineEdit *>(box);
    const char *listName = row.box;
    // edit is null for the list rows, so the same lambda browses into a line edit or adds a folder
    // to the named combo box; listName points at a string literal, which outlives the connection.
    connect(first, &QToolButton::clicked, this, [this, edit, listName] {
      if (edit)
        pickFolderInto(edit);
      else
        addFolderTo(listName);
    });
    // Clears a line edit, or removes only the combo box's current entry; an empty list has index
    // -1 and is left as is.
    connect(second, &QToolButton::clicked, this, [box] {
      if (auto *e = qobject_cast<QLineEdit *>(box))
        e->clear();
      else if (auto *list = qobject_cast<QComboBox *>(box); list && list->currentIndex() >= 0)
        list->removeItem(list->currentIndex());
    });
    ++r;
  }
  grid->addWidget(check("ch_adicionadirunit",
                        QStringLiteral("Adicionar automaticamente os diretórios das units "
                                       "padrôes")),
                  r, 0, 1, 4);
  // The stretch row below the last control keeps the rows at the top of the page.
  grid->setRowStretch(r + 1, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget *Tfrm_config::buildPreferencesPage() {
  auto *start = new QVBoxLayout;
  start->addWidget(
      check("ch_atualizacoes", QStringLiteral("Verificar atualizações ao iniciar o Tarvelo")));
  start->addWidget(check("ch_dicas", QStringLiteral("Mostrar dicas na inicialização do Tarvelo")));
  const struct {
    const char *name;
    const char *caption;
  } radios[] = {{"rb_embranco", "Abrir projeto em branco na inicialização"},
                {"rb_ultimo", "Abrir último projeto salvo na inicialização"},
                {"rb_nenhum", "Inicializar sem abrir nada"}};
  // Three plain radio buttons, not a QButtonGroup: controlValue and setControlValue handle them
  // through the entry's controls, where their index is the value.
  for (const auto &radio : radios) {
    auto *button = new QRadioButton(QString::fromUtf8(radio.caption));
    button->setObjectName(QLatin1String(radio.name));
    start->addWidget(button);
  }

  QWidget *upAutoSave = nullptr;
  QLineEdit *autoSave = number("ed_autosave", "Up_autosave", &upAutoSave);
  auto *saving = new QVBoxLayout;
  saving->addWidget(
      check("ch_salvaraposcompilar", QStringLiteral("Salvar antes de cada compilação")));
  saving->addWidget(check("ch_renomear", QStringLiteral("Renomear o projeto após salvar")));
  saving->addLayout(Row({check("ch_autosave", QStringLiteral("Intervalo de auto-save")), autoSave,
                         upAutoSave, new QLabel(QStringLiteral("segundos."))}));

  QWidget *upRecent = nullptr;
  QLineEdit *recent = number("ed_recentes", "Up_recentes", &upRecent);
  auto *general = new QVBoxLayout;
  general->addWidget(check("ch_minimizar", QStringLiteral("Minimizar ao executar")));
  general->addWidget(
      check("ch_terminalexterno", QStringLiteral("Executar em um terminal externo")));
  general->addWidget(
      check("ch_hints_botoes", QStringLiteral("Mostrar hints nos controles de tela")));
  general->addWidget(check("ch_telacompilacao", QStringLiteral("Mostrar tela de compilação")));
  general->addLayout(Row({new QLabel(QStringLiteral("Guardar no máximo")), recent, upRecent,
                          new QLabel(QStringLiteral("nos recentes."))}));

  auto *browse = new QVBoxLayout;
  browse->addWidget(check("ch_listaarquivos", QStringLiteral("Exibir lista de arquivos")));
  browse->addWidget(check("ch_scanner", QStringLiteral("Exibir Scanner")));

  // The scanner's boxes in the order of its kinds; their names are the ones the table gives.
  const struct {
    const char *name;
    const char *caption;
  } kinds[] = {{"ch_scn_program", "Programs"},
               {"ch_scn_function", "Functions"},
               {"ch_scn_procedure", "Procedures"},
               {"ch_scn_constructor", "Constructors"},
               {"ch_scn_destructor", "Destructors"},
               {"ch_scn_for", "For"},
               {"ch_scn_while", "While"},
               {"ch_scn_repeat", "Repeat"},
               {"ch_scn_type", "Types"},
               {"ch_scn_classe", "Classes"},
               {"ch_scn_interface", "Interfaces"},
               {"ch_scn_implementation", "Implementations"},
               {"ch_scn_property", "Properties"},
               {"ch_scn_finalise", "Finalises"},
               {"ch_scn_initialize", "Initializes"},
               {"ch_scn_case", "Cases"},
               {"ch_scn_if", "If's"}};
  auto *scanner = new QGridLayout;
  // Seventeen boxes, i % 9 down and i / 9 across: the first nine fill column 0 and the last eight
  // column 1.
  for (int i = 0; i < 17; ++i)
    scanner->addWidget(check(kinds[i].name, QString::fromUtf8(kinds[i].caption)), i % 9, i / 9);

  auto *left = new QVBoxLayout;
  left->addWidget(Group(QStringLiteral("Inicialização"), start));
  left->addWidget(Group(QStringLiteral("Salvamento"), saving));
  left->addWidget(Group(QStringLiteral("Gerais"), general));
  left->addStretch();
  auto *right = new QVBoxLayout;
  right->addWidget(Group(QStringLiteral("Browse Inspector"), browse));
  right->addWidget(Group(QStringLiteral("Itens do Scanner"), scanner));
  right->addStretch();
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("ts_preferencias"));
  auto *layout = new QHBoxLayout(page);
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);
  return page;
}

// Builds the extensions tab: three file-type buttons, three shortcut buttons and two empty link
// labels, which is also the widget pageWidget hands to every page id other than print.
QWidget *Tfrm_config::buildExtensionsPage() {
  // The buttons and links of this page are wired by the features that own what they do; until
  // one does, they stay disabled.
  auto *types = new QVBoxLayout;
  for (const auto &[name, caption] :
       {std::pair{"bt_registrarprojeto", "Registrar extensões de Projetos do Tarvelo (*.tpr)"},
        std::pair{"bt_registrarunit", "Registrar extensões de Units do Tarvelo (*.tun)"},
        std::pair{"bt_pascal", "Registrar extensões do Pascal tradicional (*.pas)"}}) {
    auto *button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QLatin1String(name));
    button->setEnabled(false);
    types->addWidget(button);
  }
  auto *shortcuts = new QVBoxLayout;
  for (const auto &[name, caption] : {std::pair{"Button2", "Criar atalho no desktop"},
                                      std::pair{"Button3", "Criar atalho no menu iniciar"},
                                      std::pair{"Button4", "Criar atalho na quick launch"}}) {
    auto *button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QLatin1String(name));
    button->setEnabled(false);
    shortcuts->addWidget(button);
  }
  auto *links = new QVBoxLayout;
  for (const char *name : {"lb_tarvelo", "lb_morvek"}) {
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    links->addWidget(label);
  }
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("ts_extensoes"));
  auto *layout = new QVBoxLayout(page);
  layout->addWidget(Group(QStringLiteral("Extensões de arquivos"), types));
  layout->addWidget(Group(QStringLiteral("Atalhos"), shortcuts));
  layout->addWidget(Group(QStringLiteral("Na web"), links));
  layout->addStretch();
  return page;
}

// Connects the controls to m_example, the copy of the editor settings the example editor shows,
// and to the colour and option helpers; each lambda finds its controls by name.
void Tfrm_config::wireReactions() {
  auto *fontGrid = findChild<TColourGrid *>(QStringLiteral("cg_fonte"));
  connect(fontGrid, &TColourGrid::changed, this, [this, fontGrid] {
    // A negative value means no cell of the grid is chosen, so there is no background to show.
    if (fontGrid->foregroundValue() < 0)
      return;
    m_example.backgroundColor = fontGrid->foregroundValue();
    updateSample();
    applyExample();
  });
  auto *fonts = findChild<QListWidget *>(QStringLiteral("LB_Fonte"));
  auto *sizes = findChild<QListWidget *>(QStringLiteral("LB_tamanho_fonte"));
  connect(fonts, &QListWidget::currentTextChanged, this, [this](const QString &name) {
    if (name.isEmpty())
      return;
    m_example.fontName = name;
    updateSample();
    applyExample();
  });
  connect(sizes, &QListWidget::currentTextChanged, this, [this](const QString &size) {
    // A size that does not parse gives 0 and is ignored, as is any size below 1.
    if (size.toInt() < 1)
      return;
    m_example.fontSize = size.toInt();
    updateSample();
    applyExample();
  });
  const struct {
    const char *name;
    bool TEditorSettings::*field;
  } gutterBoxes[] = {{"ch_exibircalha", &TEditorSettings::gutterVisible},
                     {"ch_numeroscalha", &TEditorSettings::gutterLineNumbers},
                     {"ch_gutter_autosize", &TEditorSettings::gutterAutoSize},
                     {"ch_comecadozero", &TEditorSettings::gutterZeroStart}};
  // A pointer to member lets one lambda write any of these flags into m_example; Settings itself
  // changes only on OK or Aplicar.
  for (const auto &box : gutterBoxes) {
    auto field = box.field;
    connect(findChild<QCheckBox *>(QLatin1String(box.name)), &QCheckBox::toggled, this,
            [this, field](bool on) {
              m_example.*field = on;
              applyExample();
            });
  }
  // A box holding no number changes nothing in the example.
  const struct {
    const char *name;
    int TEditorSettings::*field;
  } numbers[] = {{"ed_calha", &TEditorSettings::gutterSize},
                 {"ed_margemdir", &TEditorSettings::rightEdgeColumn}};
  for (const auto &box : numbers) {
    auto field = box.field;
    connect(findChild<QLineEdit *>(QLatin1String(box.name)), &QLineEdit::textChanged, this,
            [this, field](const QString &text) {
              // An empty box does not parse, so ok is false and the example keeps its last value.
              bool ok = false;
              const int value = text.toInt(&ok);
              if (!ok)
                return;
              m_example.*field = value;
              applyExample();
            });
  }
  auto *edgePanel = findChild<TColourPanel *>(QStringLiteral("pn_cormargemdir"));
  // Shared by the button and a double click on the panel; a negative panel value means no colour
  // was picked, and the example keeps its edge colour.
  auto edgeColour = [this, edgePanel] {
    pickColour(edgePanel);
    if (edgePanel->value() >= 0) {
      m_example.rightEdgeColor = edgePanel->value();
      applyExample();
    }
  };
  connect(findChild<QPushButton *>(QStringLiteral("bt_cor")), &QPushButton::clicked, this,
          edgeColour);
  connect(edgePanel, &TColourPanel::doubleClicked, this, edgeColour);

  auto *bracketBox = findChild<QCheckBox *>(QStringLiteral("ch_correalce"));
  auto *bracketButton = findChild<QPushButton *>(QStringLiteral("bt_correalce"));
  auto *bracketPanel = findChild<TColourPanel *>(QStringLiteral("pn_correalce"));
  // toggled also fires when CarregarConfigs sets the box, so the button and panel follow every
  // change of the tick.
  connect(bracketBox, &QCheckBox::toggled, this, [bracketButton, bracketPanel](bool on) {
    bracketButton->setEnabled(on);
    bracketPanel->setEnabled(on);
  });
  // clicked fires only on a user's click, so only ticking by hand resets the panel to the colour
  // held in the settings.
  connect(bracketBox, &QCheckBox::clicked, this, [bracketPanel](bool on) {
    if (on)
      bracketPanel->setValue(EditorSettings.bracketHighlightColor);
  });
  connect(bracketButton, &QPushButton::clicked, this,
          [this, bracketPanel] { pickColour(bracketPanel); });
  connect(bracketPanel, &TColourPanel::doubleClicked, this,
          [this, bracketPanel] { pickColour(bracketPanel); });

  auto *autoSaveBox = findChild<QCheckBox *>(QStringLiteral("ch_autosave"));
  // Unticking by hand writes 0 into the interval, the value that setControlValue reads as off.
  connect(autoSaveBox, &QCheckBox::clicked, this, [this](bool on) {
    if (!on)
      findChild<QLineEdit *>(QStringLiteral("ed_autosave"))->setText(QStringLiteral("0"));
  });
  // On every change of the tick, including CarregarConfigs setting the box, the interval box and
  // its arrows follow it.
  connect(autoSaveBox, &QCheckBox::toggled, this, [this](bool on) {
    control(QStringLiteral("ed_autosave"))->setEnabled(on);
    control(QStringLiteral("Up_autosave"))->setEnabled(on);
  });

  connect(m_groups.value(QStringLiteral("RG_sistema")), &QButtonGroup::idToggled, this,
          [this] { updateDefFile(); });

  // Moving to another colour item loads that item into the grid and style boxes; changing the grid
  // redraws the example, and a click on the grid or a style box stores the item.
  connect(m_items, &QListWidget::currentRowChanged, this, [this] { CarregarCor(); });
  connect(m_grid, &TColourGrid::changed, this, [this] { ImplantarCor(1); });
  connect(m_grid, &TColourGrid::clicked, this, [this] { SalvarCor(); });
  for (QCheckBox *box : std::as_const(m_styles))
    connect(box, &QCheckBox::clicked, this, [this] { SalvarCor(); });
}

// The print page id maps to the print tab; every other id maps to the extensions tab.
QWidget *Tfrm_config::pageWidget(const QString &id) const {
  return control(id == SettingsPagePrint() ? QStringLiteral("TabSheet13")
                                           : QStringLiteral("ts_extensoes"));
}

QWidget *Tfrm_config::control(const QString &name) const {
  return findChild<QWidget *>(name);
}

// Reads the control shown for an entry. The type of the entry's first control picks the case, and
// nullopt means the control has no value to offer, so SalvarConfigs leaves the setting unchanged.
std::optional<QVariant> Tfrm_config::controlValue(const TSettingEntry &entry) const {
  QWidget *main = control(entry.controls.first());
  if (auto *box = qobject_cast<QCheckBox *>(main))
    return QVariant(box->isChecked());
  if (auto *edit = qobject_cast<QLineEdit *>(main)) {
    if (entry.kind == SettingKind::String)
      return QVariant(edit->text());
    // A number whose row has a check box counts only while the box is ticked.
    for (const QString &name : entry.controls)
      if (auto *gate = qobject_cast<QCheckBox *>(control(name)); gate && !gate->isChecked())
        return QVariant(0);
    bool ok = false;
    int value = edit->text().toInt(&ok);
    if (!ok)
      return std::nullopt; // an empty box keeps the setting
    // The lower bound defaults to 0 and a missing upper bound is the value itself. Example: with a
    // range of 1 to 99, "150" becomes 99 and "0" becomes 1; with no range, "150" stays 150.
    value = std::clamp(value, entry.minimum.value_or(0), entry.maximum.value_or(value));
    return QVariant(value);
  }
  if (qobject_cast<QRadioButton *>(main)) {
    // Tested in order; the last ticked one wins.
    std::optional<QVariant> chosen;
    // The value is the index of the ticked button within the entry's controls; with none ticked
    // the result stays nullopt.
    for (int i = 0; i < entry.controls.size(); ++i)
      if (auto *radio = qobject_cast<QRadioButton *>(control(entry.controls[i]));
          radio && radio->isChecked())
        chosen = QVariant(i);
    return chosen;
  }
  // A named button group from radioGroup is looked up in m_groups; no checked button (id -1) gives
  // nullopt.
  if (QButtonGroup *group = m_groups.value(entry.controls.first())) {
    if (group->checkedId() < 0)
      return std::nullopt;
    return QVariant(group->checkedId());
  }
  if (auto *slider = qobject_cast<QSlider *>(main))
    return QVariant(slider->value());
  if (auto *list = qobject_cast<QListWidget *>(main)) {
    if (!list->currentItem())
      return std::nullopt;
    if (entry.kind == SettingKind::String)
      return QVariant(list->currentItem()->text());
    // The size list holds numbers as text, so a non-string entry reads the current row's number.
    return QVariant(list->currentItem()->text().toInt());
  }
  if (auto *grid = qobject_cast<TColourGrid *>(main)) {
    if (grid->foregroundValue() < 0)
      return std::nullopt;
    return QVariant(grid->foregroundValue());
  }
  if (auto *panel = qobject_cast<TColourPanel *>(main)) {
    if (panel->value() < 0)
      return std::nullopt;
    return QVariant(panel->value());
  }
  return std::nullopt;
}

// Shows a value in the entry's controls, the reverse of controlValue, chosen by the same
// first-control cases.
void Tfrm_config::setControlValue(const TSettingEntry &entry, const QVariant &value) {
  QWidget *main = control(entry.controls.first());
  if (auto *box = qobject_cast<QCheckBox *>(main)) {
    box->setChecked(value.toBool());
  } else if (auto *edit = qobject_cast<QLineEdit *>(main)) {
    if (entry.kind == SettingKind::String) {
      edit->setText(value.toString());
      return;
    }
    // Any check box among the controls acts as the on/off gate for the number; with several, the
    // last one found is used.
    QCheckBox *gate = nullptr;
    for (const QString &name : entry.controls)
      if (auto *box = qobject_cast<QCheckBox *>(control(name)))
        gate = box;
    if (gate) {
      // Below 1 is "off": the box shows 0 and waits for the tick.
      const bool on = value.toInt() >= 1;
      gate->setChecked(on);
      // Example: a value of 30 ticks the box and shows "30"; a value of 0 or -5 unticks it, shows
      // "0" and disables the edit box.
      edit->setText(QString::number(on ? value.toInt() : 0));
      edit->setEnabled(on);
    } else {
      edit->setText(QString::number(value.toInt()));
    }
  } else if (qobject_cast<QRadioButton *>(main)) {
    for (int i = 0; i < entry.controls.size(); ++i) {
      if (auto *radio = qobject_cast<QRadioButton *>(control(entry.controls[i]))) {
        // Unticking all of them (a value none stands for) needs the exclusivity off.
        radio->setAutoExclusive(false);
        radio->setChecked(i == value.toInt());
        radio->setAutoExclusive(true);
      }
    }
  } else if (QButtonGroup *group = m_groups.value(entry.controls.first())) {
    if (QAbstractButton *button = group->button(value.toInt())) {
      button->setChecked(true);
    } else {
      // An id with no button: an exclusive group refuses to leave all its buttons unchecked, so
      // exclusivity is switched off while they are cleared.
      group->setExclusive(false);
      for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
      group->setExclusive(true);
    }
  } else if (auto *slider = qobject_cast<QSlider *>(main)) {
    slider->setValue(value.toInt());
  } else if (auto *list = qobject_cast<QListWidget *>(main)) {
    const QString text =
        entry.kind == SettingKind::String ? value.toString() : QString::number(value.toInt());
    if (entry.kind != SettingKind::String) {
      // The fixed sizes; a size of the file that is not among them is shown in its place
      // among them, so it stays chosen.
      QStringList sizes = FontSizes();
      // Example: a size of 13 is appended and the numeric sort places it between "12" and "14"; a
      // string sort would put "13" before "8".
      if (!sizes.contains(text) && value.toInt() > 0) {
        sizes.append(text);
        std::sort(sizes.begin(), sizes.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
      }
      // The list is rebuilt without signals so clear and addItems do not report a size of nothing;
      // the current item is set after the blocker is gone.
      const QSignalBlocker blocker(list);
      list->clear();
      list->addItems(sizes);
    } else if (list->findItems(text, Qt::MatchExactly).isEmpty() && !text.isEmpty()) {
      // A face that is not installed stays in the list, so it stays chosen; the editors draw
      // it with the font the system puts in its place.
      list->insertItem(0, text);
    }
    // When the text is not in the list, nothing is selected and controlValue later returns nullopt
    // for it.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    if (found.isEmpty())
      list->clearSelection();
    else
      list->scrollToItem(found.first());
  } else if (auto *grid = qobject_cast<TColourGrid *>(main)) {
    grid->setForegroundValue(value.toInt());
  } else if (auto *panel = qobject_cast<TColourPanel *>(main)) {
    // The highlight's panel shows its colour only while the highlight is on; off, it keeps
    // what it showed before.
    if (panel->objectName() == QLatin1String("pn_correalce") && !EditorSettings.bracketHighlight)
      return;
    panel->setValue(value.toInt());
  }
}

// The plain text box gives one entry per line, with no text meaning no entries instead of one
// empty entry; a combo box gives its items in order; any other widget gives an empty list.
QStringList Tfrm_config::listEntries(const QString &name) const {
  QWidget *widget = control(name);
  if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
    const QString all = text->toPlainText();
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
  }
  QStringList entries;
  if (auto *list = qobject_cast<QComboBox *>(widget))
    for (int i = 0; i < list->count(); ++i)
      entries << list->itemText(i);
  return entries;
}

void Tfrm_config::setListEntries(const QString &name, const QStringList &entries) {
  QWidget *widget = control(name);
  if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
    text->setPlainText(entries.join(QLatin1Char('\n')));
  } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
    list->clear();
    list->addItems(entries);
  }
}

// Snapshot of what each control shows, keyed by setting key or by list control name. SalvarConfigs
// stores only what differs from it, and a control with no value is recorded as an invalid
// QVariant.
void Tfrm_config::rememberLoaded() {
  m_loaded.clear();
  for (const TSettingEntry &entry : SettingsTable(Settings)) {
    // Repeated keys share their variable with an earlier entry, and an entry without a control in
    // this dialog has nothing to read.
    if (entry.repeat || entry.controls.isEmpty() || !control(entry.controls.first()))
      continue;
    m_loaded.insert(entry.key, controlValue(entry).value_or(QVariant()));
  }
  for (const ListControl &lc : kListControls)
    m_loaded.insert(QLatin1String(lc.control), listEntries(QLatin1String(lc.control)));
}

// Fills every control from Settings, then sets the enabled states that depend on check boxes, the
// example and the snapshot of the loaded values.
void Tfrm_config::CarregarConfigs() {
  // The example takes the loaded values once, at the end, not at every control.
  m_loadingConfigs = true;
  for (const TSettingEntry &entry : SettingsTable(Settings)) {
    if (entry.repeat || entry.controls.isEmpty() || !control(entry.controls.first()))
      continue;
    setControlValue(entry, SettingValue(entry));
  }
  for (const ListControl &lc : kListControls)
    setListEntries(QLatin1String(lc.control), SettingsListOf(Settings, lc.list));
  auto *bracket = findChild<QCheckBox *>(QStringLiteral("ch_correalce"));
  // Set explicitly because toggled does not fire when setChecked leaves a box as it was, and the
  // enabled state would then stay from before.
  control(QStringLiteral("bt_correalce"))->setEnabled(bracket->isChecked());
  control(QStringLiteral("pn_correalce"))->setEnabled(bracket->isChecked());
  control(QStringLiteral("Up_autosave"))
      ->setEnabled(findChild<QCheckBox *>(QStringLiteral("ch_autosave"))->isChecked());
  updateDefFile();
  // The sample shows the chosen face and size on the chosen background.
  m_example = EditorSettings;
  if (auto *fonts = findChild<QListWidget *>(QStringLiteral("LB_Fonte")); fonts->currentItem())
    m_example.fontName = fonts->currentItem()->text();
  if (auto *sizes = findChild<QListWidget *>(QStringLiteral("LB_tamanho_fonte"));
      sizes->currentItem())
    m_example.fontSize = sizes->currentItem()->text().toInt();
  m_loadingConfigs = false;
  updateSample();
  applyExample();
  // Taken after every control is set, so untouched controls compare equal on the next save.
  rememberLoaded();
}

// Writes to Settings only the controls whose value differs from the snapshot. Example: a box
// loaded ticked and left alone is skipped even if the setting was cleared elsewhere meanwhile, so
// that change survives OK.
void Tfrm_config::SalvarConfigs() {
  for (const TSettingEntry &entry : SettingsTable(Settings)) {
    if (entry.repeat || entry.controls.isEmpty() || !control(entry.controls.first()))
      continue;
    const std::optional<QVariant> value = controlValue(entry);
    if (!value || *value == m_loaded.value(entry.key))
      continue;
    SetSettingValue(entry, *value);
  }
  for (const ListControl &lc : kListControls) {
    const QStringList entries = listEntries(QLatin1String(lc.control));
    if (QVariant(entries) != m_loaded.value(QLatin1String(lc.control)))
      SettingsListOf(Settings, lc.list) = entries;
  }
  // External pages store their own controls; then the snapshot is retaken so the next Aplicar
  // compares against what was just stored.
  for (const TSettingsDialogPage &page : SettingsDialogPages())
    if (page.save)
      page.save(pageWidget(page.id));
  rememberLoaded();
}

// DEFFILE is offered only for id 4 of RG_sistema, "Windows 32 Bit"; any other system unticks and
// disables it.
void Tfrm_config::updateDefFile() {
  QButtonGroup *system = m_groups.value(QStringLiteral("RG_sistema"));
  auto *defFile = findChild<QCheckBox *>(QStringLiteral("ch_deffile"));
  constexpr int kWindows32 = 4;
  const bool windows = system->checkedId() == kWindows32;
  if (!windows)
    defFile->setChecked(false);
  defFile->setEnabled(windows);
}

// Shows the font name in its own face and size on the chosen background. Text is white when the
// background's lightness is below 128, so black (lightness 0) gets white text and white (255) gets
// black.
void Tfrm_config::updateSample() {
  QFont font(m_example.fontName);
  font.setPointSize(std::max(1, m_example.fontSize));
  m_sample->setFont(font);
  m_sample->setText(m_example.fontName);
  QPalette pal = m_sample->palette();
  const QColor background = ColourOfWindows(m_example.backgroundColor);
  pal.setColor(QPalette::Window, background);
  pal.setColor(QPalette::WindowText, background.lightness() < 128 ? Qt::white : Qt::black);
  m_sample->setPalette(pal);
}

// Skipped while CarregarConfigs sets the controls, since their signals would each redraw the
// example; CarregarConfigs calls it once at the end.
void Tfrm_config::applyExample() {
  if (m_loadingConfigs)
    return;
  const TSettingsExampleEditor &maker = SettingsExampleEditor();
  if (maker.apply) {
    maker.apply(m_editor, m_example);
  } else {
    m_editor->setPaper(ColourOfWindows(m_example.backgroundColor));
    m_editor->setFont(QFont(m_example.fontName, std::max(1, m_example.fontSize)));
    // Colour item 6 supplies the selection colours, seen on the line ShowAt selects.
    m_editor->setSelectionBackgroundColor(ColourOfWindows(m_example.colours[6].background));
    m_editor->setSelectionForegroundColor(ColourOfWindows(m_example.colours[6].foreground));
  }
  paintErrorLine();
}

// The error colours come from EditorSettings, the item SalvarCor writes to, not from m_example.
// The indicator is cleared over the line before being filled again.
void Tfrm_config::paintErrorLine() {
  const TColourItem &error = EditorSettings.colours[kErrorItem];
  m_editor->setMarkerBackgroundColor(ColourOfWindows(error.background), kErrorMarker);
  m_editor->setIndicatorForegroundColor(ColourOfWindows(error.foreground), kErrorIndicator);
  m_editor->clearIndicatorRange(kErrorLine, 0, kErrorLine, m_editor->lineLength(kErrorLine),
                                kErrorIndicator);
  m_editor->fillIndicatorRange(kErrorLine, 0, kErrorLine, m_editor->lineLength(kErrorLine),
                               kErrorIndicator);
}

// Loads the current colour item into the grid and style boxes. m_loadingColour makes SalvarCor
// return meanwhile, so loading an item never writes back into it; a row outside the items leaves
// the controls as they were.
void Tfrm_config::CarregarCor() {
  m_loadingColour = true;
  const int row = m_items->currentRow();
  if (row >= 0 && row < ColourItemCount) {
    const TColourItem &item = EditorSettings.colours[row];
    m_grid->setForegroundValue(item.foreground);
    m_grid->setBackgroundValue(item.background);
    const bool flags[] = {item.italic, item.bold, item.underline, item.strikeOut};
    for (int i = 0; i < 4; ++i) {
      m_styles[i]->setEnabled(row != kSpaceItem);
      m_styles[i]->setChecked(flags[i]);
    }
  }
  m_loadingColour = false;
}

// Writes the grid and style boxes into the current item of EditorSettings at once, not through
// SalvarConfigs; the change is in memory even if the dialog is then cancelled.
void Tfrm_config::SalvarCor() {
  if (m_loadingColour)
    return;
  const int row = m_items->currentRow();
  if (row < 0 || row >= ColourItemCount)
    return;
  TColourItem &item = EditorSettings.colours[row];
  // A colour none of the 16 marks no cell; the item keeps it until a cell is chosen.
  if (m_grid->foregroundValue() >= 0)
    item.foreground = m_grid->foregroundValue();
  if (m_grid->backgroundValue() >= 0)
    item.background = m_grid->backgroundValue();
  const bool styled = row != kSpaceItem;
  item.italic = styled && m_styles[0]->isChecked();
  item.bold = styled && m_styles[1]->isChecked();
  item.underline = styled && m_styles[2]->isChecked();
  item.strikeOut = styled && m_styles[3]->isChecked();
  ImplantarCor(1);
}

// Copies background, font and the colour items from EditorSettings into the example and redraws
// it, replacing any face, size or background chosen in the lists but not yet saved.
void Tfrm_config::ImplantarCor(int mode) {
  Q_UNUSED(mode) // the example takes the whole scheme in one pass either way
  m_example.backgroundColor = EditorSettings.backgroundColor;
  m_example.fontName = EditorSettings.fontName;
  m_example.fontSize = EditorSettings.fontSize;
  m_example.colours = EditorSettings.colours;
  applyExample();
}

// Picks the colour item for the word under the caret. Example: a click on the ':' of "  Num :=
// 123;" has a space before it and itself is no word character, so the word is empty and the space
// item is chosen; a click inside "Num" gives "Num", item 4.
void Tfrm_config::EditorClick() {
  const long pos = m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const int line = int(m_editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
  int item = -1;
  if (line == kErrorLine) {
    item = kErrorItem;
  } else {
    // Words are Pascal identifiers: ASCII letters, digits and underscore, so an accented
    // letter ends a word as any other symbol does.
    const long lineStart = m_editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const QString text = m_editor->text(line);
    // Scintilla positions count bytes, so counting characters from the line start gives a column
    // that matches QString indexes even on lines with accented letters.
    const int column =
        int(m_editor->SendScintilla(QsciScintilla::SCI_COUNTCHARACTERS, lineStart, pos));
    auto isWordChar = [&text](int i) {
      if (i < 0 || i >= text.size())
        return false;
      const QChar ch = text.at(i);
      return ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == QLatin1Char('_'));
    };
    int start = column;
    while (isWordChar(start - 1))
      --start;
    int end = column;
    while (isWordChar(end))
      ++end;
    item = ItemOfWord(text.mid(start, end - start));
  }
  // The item is loaded even when no word matched, so the grid and boxes reflect the current item.
  if (item >= 0)
    m_items->setCurrentRow(item);
  CarregarCor();
}

// Handles the example editor's key presses and mouse releases; everything is passed on to QDialog,
// and only the Tab handling consumes its event.
bool Tfrm_config::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_editor && event->type() == QEvent::KeyPress) {
    // The example cannot be typed into, yet the editor keeps Tab for itself: without this, the
    // keyboard would stay in it for good.
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Ctrl+Tab and Alt+Tab are left to the editor; Shift+Tab or Backtab moves focus backwards.
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  if (watched == m_editor->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    // After the editor has put the caret where the click was.
    QMetaObject::invokeMethod(
        this, [this] { EditorClick(); }, Qt::QueuedConnection);
  }
  // Returning the base result leaves the click to the editor, which moves the caret first.
  return QDialog::eventFilter(watched, event);
}

// Starts the folder picker in the program folder; a cancelled picker returns an empty string and
// the box keeps its text.
void Tfrm_config::pickFolderInto(QLineEdit *box) {
  const QString folder = Prompts::instance().existingDirectory(QStringLiteral("Procurar Pasta"),
                                                               SettingsInstallation().programDir);
  if (!folder.isEmpty())
    box->setText(WithSeparator(folder));
}

// Adds the chosen folder with a trailing '/'; a folder already present, compared without case, is
// not added twice. Example: "C:/FPC/" is refused when "c:/fpc/" is listed.
void Tfrm_config::addFolderTo(const char *listName) {
  auto *list = findChild<QComboBox *>(QLatin1String(listName));
  const QString folder = Prompts::instance().existingDirectory(QStringLiteral("Procurar Pasta"),
                                                               SettingsInstallation().programDir);
  if (folder.isEmpty())
    return;
  const QString entry = WithSeparator(folder);
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).compare(entry, Qt::CaseInsensitive) == 0)
      return;
  list->addItem(entry);
  // The new entry becomes current, so the remove button acts on it.
  list->setCurrentIndex(list->count() - 1);
}

// The picker starts from the panel's colour, or colour 0 when the panel holds none; the result is
// stored back in the settings' 0x00BBGGRR form.
void Tfrm_config::pickColour(TColourPanel *panel) {
  const std::optional<QColor> chosen =
      Prompts::instance().colour(ColourOfWindows(std::max(0, panel->value())));
  if (chosen)
    panel->setValue(WindowsOfColour(*chosen));
}

// An empty output folder is accepted as it is. A path that is not an existing folder shows a
// message and stops OK or Aplicar before anything is stored; a valid one gets its trailing '/'.
bool Tfrm_config::acceptOutputDir() {
  auto *exe = findChild<QLineEdit *>(QStringLiteral("ed_exe"));
  const QString path = exe->text();
  if (path.isEmpty())
    return true;
  if (!QFileInfo(path).isDir()) {
    Prompts::instance().message(QStringLiteral("Diretório do executável inválido"));
    return false;
  }
  exe->setText(WithSeparator(path));
  return true;
}

// Without a data folder nothing is written and the settings stay in memory only; a failed write
// shows the error it reports.
void Tfrm_config::writeSettings() {
  const QString dataDir = SettingsInstallation().dataDir;
  if (dataDir.isEmpty())
    return;
  const TSettingsFileResult written = GravaINI(Settings, dataDir);
  if (!written.ok)
    Prompts::instance().message(written.error);
}

// Passes the settings as last applied and as they are now, then makes the present settings the new
// baseline, so the finished handler after an Aplicar acts only on changes made since.
void Tfrm_config::applyChanged() {
  ApplyChangedSettings(m_applied, Settings);
  m_applied = Settings;
}

// Validate, store the controls into Settings, write the file, then close; closing emits finished,
// which applies the changes.
void Tfrm_config::onOk() {
  if (!acceptOutputDir())
    return;
  SalvarConfigs();
  writeSettings();
  accept();
}

// Same as OK without closing, so the changes are applied here and the dialog stays open.
void Tfrm_config::onApply() {
  if (!acceptOutputDir())
    return;
  SalvarConfigs();
  writeSettings();
  applyChanged();
  Shell().AtualizaTela();
}

// Resets Settings in memory and reloads every control; since CarregarConfigs retakes the snapshot,
// the defaults become the baseline for the next save, and they reach the editors when the dialog
// closes even by Cancel.
void Tfrm_config::restoreDefaults() {
  GravaDefault(DefaultScopeSettings, Settings);
  CarregarConfigs();
  CarregarCor();
  ImplantarCor(2);
  for (const TSettingsDialogPage &page : SettingsDialogPages())
    if (page.restore)
      page.restore(pageWidget(page.id));
}

// Prepares and shows the dialog. Settings is recorded as the applied baseline first, so only
// changes made while the dialog is open are applied later.
void Tfrm_config::ShowAt(int pc, int pc2, int pc3, int pc4) {
  m_applied = Settings;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto *fonts = findChild<QListWidget *>(QStringLiteral("LB_Fonte"));
  {
    // The face list is refilled without signals, so clearing it does not report an empty name;
    // CarregarConfigs then chooses the face.
    const QSignalBlocker blocker(fonts);
    fonts->clear();
    fonts->addItems(QFontDatabase::families());
  }
  // The dialog shows the settings as the program runs with them, not the file: a change made
  // elsewhere since start-up (the tip window's box) would be undone by reading it again, and
  // OK would write the stale value back.
  CarregarConfigs();
  {
    // Row 0 is set silently and CarregarCor is called once directly, since the row may already be
    // 0 and then no signal would fire.
    const QSignalBlocker blocker(m_items);
    m_items->setCurrentRow(0);
  }
  CarregarCor();
  ImplantarCor(2);
  for (const TSettingsDialogPage &page : SettingsDialogPages())
    if (page.load)
      page.load(pageWidget(page.id));
  // Selecting the example's number line shows the selection colours at once.
  m_editor->setSelection(kSelectedLine, 0, kSelectedLine, m_editor->lineLength(kSelectedLine));
  paintErrorLine();
  QApplication::restoreOverrideCursor();

  // A negative index leaves that tab level on the page it showed last.
  if (pc >= 0)
    m_pc->setCurrentIndex(pc);
  if (pc2 >= 0)
    m_pc2->setCurrentIndex(pc2);
  if (pc3 >= 0)
    m_pc3->setCurrentIndex(pc3);
  if (pc4 >= 0)
    m_pc4->setCurrentIndex(pc4);
  // show returns at once, unlike exec; application modality keeps the other windows from taking
  // input while it is open.
  setWindowModality(Qt::ApplicationModal);
  show();
  activateWindow();
}

// Builds the dialog once and reuses it, so its controls persist between openings; ShowAt reloads
// them every time.
Tfrm_config *SettingsDialog() {
  if (!g_dialog)
    g_dialog = new Tfrm_config(SettingsDialogParent());
  return g_dialog;
}

void OpenSettingsDialog(int pc, int pc2, int pc3, int pc4) {
  SettingsDialog()->ShowAt(pc, pc2, pc3, pc4);
}
