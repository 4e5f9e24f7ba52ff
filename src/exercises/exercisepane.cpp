// The exercises pane. A check compiles the page the way Compilar does (its messages go to the
// list), then runs the program on the cases in the grader's boxes, never in the learner's own
// folder; hidden cases tell only whether they passed.
#include "exercises/exercisepane.h"

#include "common/prompts.h"
#include "common/shell.h"
#include "compiler/compiledriver.h"
#include "compiler/consolerun.h"
#include "compiler/ptyprocess.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesfeature.h"
#include "platform/installation.h"
#include "toolchain/buildstate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the most recently built pane for instance(); being a QPointer, it reads as null once that
// pane is destroyed instead of dangling.
QPointer<TExercisePane> g_pane;
// Shared by every pane and handed to CheckProgram on each check; setSandboxProbe replaces it, and
// the feature's Reset puts back an empty one.
TSandboxProbe g_probe;

// The Pascal name of an exercise's program: "03-maior-de-tres" gives "maior_de_tres".
QString ProgramNameFor(const QString &id) {
  // Decomposing to NFD splits an accented letter into its base letter and a non-spacing mark, and
  // the mark is skipped, so "é" gives "e". Non-ASCII letters left over act as separators. Runs of
  // separators collapse to one underscore. Trace for "03-maior-de-tres": "03_maior_de_tres", then
  // the leading loop strips "03_".
  QString name;
  for (const QChar c : id.normalized(QString::NormalizationForm_D)) {
    if (c.category() == QChar::Mark_NonSpacing)
      continue;
    if (c.isLetterOrNumber() && c.unicode() < 128)
      name += c.toLower();
    else if (!name.isEmpty() && !name.endsWith(QLatin1Char('_')))
      name += QLatin1Char('_');
  }
  // Only ASCII letters, digits and underscores remain, so stripping leading digits and underscores
  // makes the name start with a letter.
  while (!name.isEmpty() && (name.at(0).isDigit() || name.at(0) == QLatin1Char('_')))
    name.remove(0, 1);
  // A separator at the end of the id leaves one underscore, e.g. "soma!" builds "soma_" and ends
  // as "soma".
  while (name.endsWith(QLatin1Char('_')))
    name.chop(1);
  // An id with no ASCII letters, such as "123", is emptied by the loop above, so a fixed name is
  // used instead.
  return name.isEmpty() ? QStringLiteral("exercicio") : name;
}

// The untried check comes first, so "falhando" means tried and not solved. The word returned is
// what refreshStates stores under Qt::UserRole for stateText.
QString StateOf(const TExerciseProgress &progress, const QString &folder) {
  if (!progress.tried(folder))
    return QStringLiteral("não tentado");
  const TExerciseResult r = progress.result(folder);
  return r.solved ? QStringLiteral("resolvido") : QStringLiteral("falhando");
}

QLabel *MonoLabel(QWidget *parent, const QString &name) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  // Plain text so program output is shown literally and never read as rich text; selectable so the
  // learner can copy it.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  label->setFont(mono);
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(60);
  // Two lines at least: an empty or missing line must still show as a box beside the other.
  label->setMinimumHeight(2 * label->fontMetrics().lineSpacing() + 6);
  label->setMargin(3);
  // Both boxes expand sideways, and the grid's equal column stretches split the width evenly
  // between "Esperado" and "Obtido".
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return label;
}

QString Shown(const QString &line, bool missing) {
  // A missing line gets a placeholder, so it can be told apart from a line that is present but
  // empty.
  return missing ? QStringLiteral("(nenhuma linha)") : VisibleBlanks(line);
}

} // namespace

QString DefaultExerciseBook() {
  // Also compared, after cleanPath, with m_folder when a folder is opened, to decide whether the
  // folder must be remembered.
  return BuildInstallation().programDir + QStringLiteral("exercicios");
}

TExercisePane::TExercisePane(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("exercicios"));
  // The last pane built becomes the one instance() returns.
  g_pane = this;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  auto *top = new QHBoxLayout;
  m_summary = new QLabel(this);
  m_summary->setObjectName(QStringLiteral("exerciciosResumo"));
  auto *open = new QToolButton(this);
  open->setObjectName(QStringLiteral("exerciciosAbrir"));
  open->setText(QStringLiteral("Abrir pasta..."));
  open->setToolTip(QStringLiteral("Abre uma pasta de exercícios ou um exercício"));
  top->addWidget(m_summary, 1);
  top->addWidget(open);
  layout->addLayout(top);

  // Three parts, in order: the list, the statement and the check area; their indexes are the ones
  // the stretch factors below use.
  auto *split = new QSplitter(Qt::Vertical, this);
  m_list = new QListWidget(split);
  m_list->setObjectName(QStringLiteral("exerciciosLista"));
  m_statement = new QTextBrowser(split);
  m_statement->setObjectName(QStringLiteral("exerciciosEnunciado"));
  m_statement->setOpenLinks(false);

  // The check area stacks the buttons, the result line, the case tree and the difference panel.
  auto *check = new QWidget(split);
  auto *checkLayout = new QVBoxLayout(check);
  checkLayout->setContentsMargins(0, 0, 0, 0);
  auto *buttons = new QHBoxLayout;
  m_new = new QPushButton(QStringLiteral("Novo programa"), check);
  m_new->setObjectName(QStringLiteral("exerciciosNovo"));
  m_new->setToolTip(QStringLiteral("Cria uma página com o começo do programa deste exercício"));
  m_verify = new QPushButton(QStringLiteral("Verificar"), check);
  m_verify->setObjectName(QStringLiteral("exerciciosVerificar"));
  m_verify->setToolTip(
      QStringLiteral("Compila a página atual e testa o programa com os casos (F12)"));
  buttons->addWidget(m_new);
  buttons->addWidget(m_verify);
  buttons->addStretch(1);
  checkLayout->addLayout(buttons);
  m_result = new QLabel(check);
  m_result->setObjectName(QStringLiteral("exerciciosResultado"));
  m_result->setWordWrap(true);
  checkLayout->addWidget(m_result);
  // One row per case; the name column fits its contents and the verdict takes the rest.
  m_cases = new QTreeWidget(check);
  m_cases->setObjectName(QStringLiteral("exerciciosCasos"));
  m_cases->setColumnCount(2);
  m_cases->setHeaderLabels({QStringLiteral("Caso"), QStringLiteral("Resultado")});
  m_cases->setRootIsDecorated(false);
  m_cases->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_cases->setMinimumHeight(4 * m_cases->fontMetrics().lineSpacing());
  checkLayout->addWidget(m_cases, 1);

  // Grid rows: 0 is the message across both columns, 1 the two titles, 2 the two boxes, 3 the
  // console button. showCase decides what shows.
  m_difference = new QWidget(check);
  auto *grid = new QGridLayout(m_difference);
  grid->setContentsMargins(0, 0, 0, 0);
  m_message = new QLabel(m_difference);
  m_message->setObjectName(QStringLiteral("exerciciosMensagem"));
  m_message->setWordWrap(true);
  m_message->setStyleSheet(QStringLiteral("color: #8a4b00; font-weight: bold;"));
  grid->addWidget(m_message, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Esperado"), m_difference), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Obtido"), m_difference), 1, 1);
  m_expected = MonoLabel(m_difference, QStringLiteral("exerciciosEsperado"));
  m_actual = MonoLabel(m_difference, QStringLiteral("exerciciosObtido"));
  grid->addWidget(m_expected, 2, 0);
  grid->addWidget(m_actual, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  m_runCase = new QPushButton(QStringLiteral("Executar no console com esta entrada"), m_difference);
  m_runCase->setObjectName(QStringLiteral("exerciciosExecutarCaso"));
  grid->addWidget(m_runCase, 3, 0, 1, 2, Qt::AlignLeft);
  checkLayout->addWidget(m_difference);
  m_difference->hide();

  // Extra height is shared 2:3:4, so the list gets 2/9, the statement 3/9 and the check area 4/9.
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  split->setStretchFactor(2, 4);
  // The pane must not hold the main window taller than it would be without it: the splitter
  // gives way (its parts shrink or fold) instead of asking for the sum of their sizes.
  split->setMinimumHeight(120);
  layout->addWidget(split, 1);

  connect(open, &QToolButton::clicked, this, [this] {
    // An empty answer means the dialog was cancelled. A false openFolder has already told the
    // learner why, and it leaves the book open.
    const QString dir = Prompts::instance().existingDirectory(
        QStringLiteral("Abrir pasta de exercícios"), m_folder);
    if (dir.isEmpty() || !openFolder(dir))
      return;
    // Kept for the next session; the installed book needs no note.
    m_progress.setOpenFolder(m_folder == QDir::cleanPath(DefaultExerciseBook()) ? QString()
                                                                                : m_folder);
    saveProgress();
  });
  // Changing the row redraws the statement and the check area. loadFolder blocks this signal while
  // it refills the list.
  connect(m_list, &QListWidget::currentRowChanged, this, &TExercisePane::showExercise);
  connect(m_new, &QPushButton::clicked, this, &TExercisePane::newProgram);
  connect(m_verify, &QPushButton::clicked, this, &TExercisePane::verify);
  // A null item, as after clear(), becomes -1, which hides the difference panel.
  connect(m_cases, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    showCase(item ? m_cases->indexOfTopLevelItem(item) : -1);
  });
  // The button acts on the selected case only; with none selected the click does nothing.
  connect(m_runCase, &QPushButton::clicked, this, [this] {
    if (QTreeWidgetItem *item = m_cases->currentItem())
      runCaseInConsole(m_cases->indexOfTopLevelItem(item));
  });

  // The book the learner had open last time, else the one installed with the program.
  m_progress = TExerciseProgress::load(progressPath());
  // The last folder is used only while it still holds exercise folders. Otherwise the installed
  // book is used if it is a directory. Otherwise refreshStates alone draws "0 de 0". loadFolder is
  // used, not openFolder, so no box appears while the window is built.
  const QString last = m_progress.openFolder();
  if (!last.isEmpty() && !ExerciseFolders(last).isEmpty())
    loadFolder(last);
  else if (QFileInfo(DefaultExerciseBook()).isDir())
    loadFolder(DefaultExerciseBook());
  else
    refreshStates();
}

TExercisePane::~TExercisePane() = default;

void TExercisePane::setSandboxProbe(TSandboxProbe probe) {
  // Static: it changes the probe for every pane and every later check.
  g_probe = std::move(probe);
}

TExercisePane *TExercisePane::instance() {
  return g_pane;
}

void TExercisePane::saveProgress() {
  // A successful save clears the status bar, which also removes the "Verificando..." text that
  // verify set.
  QString error;
  if (!m_progress.save(progressPath(), &error))
    Shell().showStatusText(QStringLiteral("O progresso não pôde ser gravado: ") + error);
  else
    Shell().showStatusText(QString());
}

QString TExercisePane::progressPath() const {
  // The progress file lives in the per-user app data folder, so it does not live in the book's
  // folders.
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
         ExerciseProgressFileName;
}

bool TExercisePane::openFolder(const QString &folder) {
  // Checked before loadFolder because loadFolder clears the current book. A folder with no
  // exercises must leave the open book as it was.
  if (ExerciseFolders(folder).isEmpty()) {
    Prompts::instance().message(
        QStringLiteral("A pasta %1 não tem exercícios: um exercício é uma pasta com "
                       "enunciado.md e os casos 1.entrada e 1.saida, 2.entrada e 2.saida...")
            .arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  loadFolder(folder);
  // Exercises that failed to read are reported in a box. The result is still true when at least
  // one exercise was read.
  if (!m_broken.isEmpty())
    Prompts::instance().message(QStringLiteral("Alguns exercícios não puderam ser lidos:\n") +
                                m_broken.join(QLatin1Char('\n')));
  return !m_exercises.isEmpty();
}

bool TExercisePane::loadFolder(const QString &folder) {
  const QStringList folders = ExerciseFolders(folder);
  // Made absolute and cleaned, so the comparison with the cleaned default book in the open handler
  // matches.
  m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  m_exercises.clear();
  m_broken.clear();
  // Each folder either becomes an exercise or a "name: reason" line in m_broken; order follows
  // ExerciseFolders.
  for (const QString &f : folders) {
    TExercise e;
    QString error;
    if (ReadExercise(f, &e, &error))
      m_exercises << e;
    else
      m_broken << QFileInfo(f).fileName() + QStringLiteral(": ") + error;
  }
  // The last check belongs to the old list, so it is dropped; otherwise showExercise could pair
  // old outcomes with new cases.
  m_checkedFolder.clear();
  m_check = {};
  {
    // Blocks currentRowChanged while items are added one by one, so showExercise is not called for
    // each addItem.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const TExercise &e : m_exercises)
      m_list->addItem(e.title);
  }
  refreshStates();
  // After clear() the row is -1. setCurrentRow(0) emits and shows the first exercise. With no
  // exercises the row stays -1 and nothing is emitted, so the explicit showExercise below is what
  // clears the panes.
  m_list->setCurrentRow(m_exercises.isEmpty() ? -1 : 0);
  showExercise(m_list->currentRow());
  // Read while the window is built, when no box may interrupt: the summary's tool tip names
  // the exercises that could not be read.
  if (!m_broken.isEmpty())
    m_summary->setToolTip(QStringLiteral("Não puderam ser lidos:\n") +
                          m_broken.join(QLatin1Char('\n')));
  else
    m_summary->setToolTip(QString());
  return !m_exercises.isEmpty();
}

const TExercise *TExercisePane::current() const {
  const int row = m_list->currentRow();
  // A row out of range, as -1 with an empty list, gives null; callers test for it.
  return row >= 0 && row < m_exercises.size() ? &m_exercises.at(row) : nullptr;
}

// Selects the first exercise with that id; the row change then shows it through the signal. False
// leaves the selection unchanged.
bool TExercisePane::selectExercise(const QString &id) {
  for (int i = 0; i < m_exercises.size(); ++i) {
    if (m_exercises.at(i).id == id) {
      m_list->setCurrentRow(i);
      return true;
    }
  }
  return false;
}

void TExercisePane::refreshStates() {
  // Counts solved exercises over m_exercises, and the count is the same whether the list has an
  // item for each row or not.
  int solved = 0;
  for (int i = 0; i < m_exercises.size(); ++i) {
    const TExercise &e = m_exercises.at(i);
    const QString state = StateOf(m_progress, e.folder);
    if (m_progress.result(e.folder).solved)
      ++solved;
    if (QListWidgetItem *item = m_list->item(i)) {
      const bool tried = m_progress.tried(e.folder);
      const TExerciseResult r = m_progress.result(e.folder);
      // The mark before the title says the state at a glance; the text says it in words.
      const QString mark = !tried     ? QStringLiteral("○")
                           : r.solved ? QStringLiteral("✔")
                                      : QStringLiteral("✘");
      // Gives, for example, "✔ Soma — resolvido"; stateText reads the bare word from UserRole
      // instead.
      item->setText(QStringLiteral("%1 %2 — %3").arg(mark, e.title, state));
      // Untried rows keep the list's own colour, whatever state the pane is drawn in.
      if (tried)
        item->setForeground(r.solved ? QColor(0x1b, 0x7a, 0x2e) : QColor(0xb0, 0x20, 0x20));
      else
        item->setData(Qt::ForegroundRole, QVariant());
      // The state word alone, free of the mark and title, for stateText.
      item->setData(Qt::UserRole, state);
      QString tip = e.folder;
      if (tried)
        tip +=
            QStringLiteral("\nMelhor resultado: %1 em %2")
                .arg(ScoreText(r.bestScore), r.when.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
      item->setToolTip(tip);
    }
  }
  // For example, 3 solved out of 10 gives "3 de 10 exercícios resolvidos".
  m_summary->setText(
      QStringLiteral("%1 de %2 exercícios resolvidos").arg(solved).arg(m_exercises.size()));
}

void TExercisePane::showExercise(int row) {
  const TExercise *e = row >= 0 && row < m_exercises.size() ? &m_exercises.at(row) : nullptr;
  m_new->setEnabled(e != nullptr);
  // Verificar stays off during a check even when the row changes, so a second check cannot start.
  m_verify->setEnabled(e != nullptr && !m_checking);
  if (!e) {
    m_statement->clear();
    m_result->clear();
    m_cases->clear();
    m_difference->hide();
    return;
  }
  // An empty statement still shows something: a Markdown heading with the title.
  m_statement->document()->setMarkdown(e->statement.isEmpty() ? QStringLiteral("# ") + e->title
                                                              : e->statement);
  // Returning to the exercise of the last check shows that check again, not the summary.
  if (m_checkedFolder == e->folder) {
    showCheck();
    return;
  }
  m_cases->clear();
  m_difference->hide();
  const TExerciseResult r = m_progress.result(e->folder);
  int hidden = 0;
  for (const TExerciseCase &c : e->cases)
    hidden += c.hidden ? 1 : 0;
  // For example, 5 cases of which 2 are hidden give "5 casos de teste (2 ocultos)."
  QString text = QStringLiteral("%1 casos de teste (%2 ocultos).").arg(e->cases.size()).arg(hidden);
  if (m_progress.tried(e->folder))
    text += QStringLiteral(" Melhor resultado: %1, em %2.")
                .arg(ScoreText(r.bestScore), r.when.toString(QStringLiteral("dd/MM/yyyy")));
  m_result->setText(text);
}

void TExercisePane::newProgram() {
  const TExercise *e = current();
  if (!e)
    return;
  // The same name verify compares with the lowercase page name, so the page made here is later
  // checked against this exercise.
  const QString name = ProgramNameFor(e->id);
  CriarProgramaDeModelo(
      name, QStringLiteral("program %1;\n{ Exercício: %2\n  Escreva a sua solução e use "
                           "\"Verificar\" (F12) para testá-la com os casos. }\nbegin\n\nend.")
                .arg(name, e->title));
}

void TExercisePane::verify() {
  if (m_checking)
    return;
  // Checking needs an open page to compile; the learner is told how to get one.
  if (!PagesOpen() || !Pages().current()) {
    Prompts::instance().message(QStringLiteral(
        "Abra o programa do exercício (ou crie um com \"Novo programa\") e verifique de novo."));
    return;
  }
  // A page named after an exercise (as "Novo programa" names it) is checked against that
  // exercise, whichever one the list shows: the learner moves between exercises by their pages.
  const QString pageName = Pages().current()->name.toLower();
  for (int i = 0; i < m_exercises.size(); ++i) {
    if (ProgramNameFor(m_exercises.at(i).id) == pageName) {
      // Selecting the row runs showExercise through the signal before the check starts.
      m_list->setCurrentRow(i);
      break;
    }
  }
  const TExercise *chosen = current();
  if (!chosen) {
    Prompts::instance().message(QStringLiteral("Escolha um exercício na lista de exercícios."));
    return;
  }
  if (Pages().current()->kind == PageKind::Unit) {
    Prompts::instance().message(
        QStringLiteral("A página atual é uma unit; um exercício é verificado com um programa."));
    return;
  }
  const TExercise exercise = *chosen; // the list may be reopened while the cases run
  // Set before compiling, so F12 or the button pressed again returns early at the top.
  m_checking = true;
  m_verify->setEnabled(false);
  const TCompileResult compiled = CompilePage(false, true, false);
  const PageSlot *page = Pages().current();
  // Stops when the compile failed or left no executable. The pane's last check is cleared only
  // when a compile ran; either way checkFinished is emitted.
  if (!compiled.compiled || compiled.errors > 0 || !page || !QFileInfo(page->exePath).isFile()) {
    m_checking = false;
    m_verify->setEnabled(current() != nullptr);
    if (compiled.compiled) {
      m_checkedFolder.clear();
      m_cases->clear();
      m_difference->hide();
      m_result->setText(QStringLiteral("O programa não compilou: veja os erros na lista de "
                                       "mensagens."));
    }
    emit checkFinished();
    return;
  }
  m_result->setText(QStringLiteral("Testando com %1 casos...").arg(exercise.cases.size()));
  m_cases->clear();
  m_difference->hide();
  Shell().showStatusText(QStringLiteral("Verificando %1...").arg(exercise.title));
  const QString program = page->exePath;
  TExerciseCheck check;
  {
    // The busy screen is scoped, so it ends before the results are drawn.
    const BusyScreen busy;
    check = CheckProgram(program, exercise, 2, g_probe);
  }
  m_checking = false;
  m_verify->setEnabled(current() != nullptr);
  // Kept with the folder, so showExercise and showCase can show this check when the learner comes
  // back to the exercise.
  m_checkedFolder = exercise.folder;
  m_checkedProgram = program;
  m_check = check;
  // A refusal means the cases never ran, so nothing is recorded and the best result stays as it
  // was.
  if (check.refusal.isEmpty()) {
    m_progress.record(exercise.folder, check.score, check.solved, QDateTime::currentDateTime());
    saveProgress();
  }
  refreshStates();
  // Shown at once only if the list still shows the checked exercise; otherwise it waits for
  // showExercise.
  const TExercise *now = current();
  if (now && now->folder == exercise.folder)
    showCheck();
  emit checkFinished();
}

void TExercisePane::showCheck() {
  const TExercise *e = current();
  m_cases->clear();
  m_difference->hide();
  if (!e)
    return;
  if (!m_check.refusal.isEmpty()) {
    m_result->setText(QStringLiteral("Os casos não foram executados: ") + m_check.refusal +
                      QLatin1Char('.'));
    return;
  }
  int passed = 0;
  // Cases and outcomes are paired by index up to the shorter list. The total in the text is the
  // number of cases.
  for (qsizetype i = 0; i < e->cases.size() && i < m_check.outcomes.size(); ++i) {
    const TExerciseCase &c = e->cases.at(i);
    const TCaseOutcome &o = m_check.outcomes.at(i);
    const bool ok = o.kind == TCaseOutcome::Kind::Passed;
    passed += ok ? 1 : 0;
    auto *item = new QTreeWidgetItem(m_cases);
    item->setText(0, c.hidden ? QStringLiteral("%1 (oculto)").arg(c.name) : c.name);
    item->setText(1, CaseVerdictText(o, c.hidden));
    item->setForeground(1, ok ? QColor(0x1b, 0x7a, 0x2e) : QColor(0xb0, 0x20, 0x20));
  }
  // For example, 3 of 5 passing gives "3 de 5 casos passaram — nota …", with the score as
  // ScoreText writes it.
  m_result->setText((m_check.solved ? QStringLiteral("Resolvido! ") : QString()) +
                    QStringLiteral("%1 de %2 casos passaram — nota %3.")
                        .arg(passed)
                        .arg(e->cases.size())
                        .arg(ScoreText(m_check.score)));
  // The first case that failed is the one to look at.
  for (qsizetype i = 0; i < m_check.outcomes.size(); ++i) {
    if (m_check.outcomes.at(i).kind != TCaseOutcome::Kind::Passed) {
      // Selecting the row emits currentItemChanged, so showCase fills the difference panel for
      // that case.
      m_cases->setCurrentItem(m_cases->topLevelItem(int(i)));
      return;
    }
  }
  // When every case passed, the first row is selected so its panel still shows.
  if (m_cases->topLevelItemCount() > 0)
    m_cases->setCurrentItem(m_cases->topLevelItem(0));
}

void TExercisePane::showCase(int index) {
  const TExercise *e = current();
  // Outcomes are only trusted for the exercise they were made for, and only for an index that both
  // lists have.
  if (!e || m_checkedFolder != e->folder || index < 0 || index >= e->cases.size() ||
      index >= m_check.outcomes.size()) {
    m_difference->hide();
    return;
  }
  const TExerciseCase &c = e->cases.at(index);
  const TCaseOutcome &o = m_check.outcomes.at(index);
  const bool failed = o.kind != TCaseOutcome::Kind::Passed;
  // The case's message is shown only when the case failed and the message is not empty.
  m_message->setText(failed ? c.message : QString());
  m_message->setVisible(failed && !c.message.isEmpty());
  // A hidden case keeps its data to itself: no lines, no run with its input.
  const bool showLines = !c.hidden && o.kind == TCaseOutcome::Kind::Different;
  m_expected->setVisible(showLines);
  m_actual->setVisible(showLines);
  // The only other direct label children of the panel are the "Esperado" and "Obtido" titles, so
  // they follow the boxes.
  for (QLabel *title : m_difference->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
    if (title != m_message && title != m_expected && title != m_actual)
      title->setVisible(showLines);
  if (showLines) {
    const TOutputComparison &d = o.difference;
    m_expected->setText(
        QStringLiteral("linha %1: %2").arg(d.line).arg(Shown(d.expected, d.expectedMissing)));
    m_actual->setText(
        QStringLiteral("linha %1: %2").arg(d.line).arg(Shown(d.actual, d.actualMissing)));
  }
  m_runCase->setVisible(!c.hidden);
  // A passing visible case still shows the panel, holding just the console button; a passing
  // hidden case hides it.
  m_difference->setVisible(showLines || (failed && !c.message.isEmpty()) || !c.hidden);
}

void TExercisePane::runCaseInConsole(int index) {
  const TExercise *e = current();
  // Hidden cases are refused here too, not only by hiding the button, so their input never reaches
  // the console.
  if (!e || index < 0 || index >= e->cases.size() || e->cases.at(index).hidden)
    return;
  // Uses the program of the last check; with no check yet, the learner is asked to check first.
  if (!QFileInfo(m_checkedProgram).isFile()) {
    Prompts::instance().message(
        QStringLiteral("Verifique o programa antes de executá-lo com um caso."));
    return;
  }
  QFile input(e->cases.at(index).inputPath);
  // An unreadable input file ends the run silently.
  if (!input.open(QIODevice::ReadOnly))
    return;
  const QByteArray bytes = input.readAll();
  // A running program is interrupted only when the learner agrees.
  if (ConsoleProgramRunning() &&
      !Prompts::instance().question(QStringLiteral("Tarvelo"),
                                    QStringLiteral("O programa %1 ainda está em execução. "
                                                   "Interrompê-lo?")
                                        .arg(ConsoleProgramName())))
    return;
  if (!RunInConsole(m_checkedProgram, {}))
    return;
  // The case's input typed in at once, as a learner would paste it, then the end of input
  // (Ctrl+D at the start of a line) so a program reading past it ends instead of waiting.
  if (TConsolePane *console = TConsolePane::instance()) {
    // CRLF becomes LF, and a final newline ends the last line so Ctrl+D lands at a line start. For
    // example, "3\r\n4" is sent as "3\n4\n" followed by the end of input.
    QByteArray typed = bytes;
    typed.replace("\r\n", "\n");
    if (!typed.isEmpty() && !typed.endsWith('\n'))
      typed += '\n';
    console->pty()->write(typed + QByteArray(1, '\x04'));
  }
}

QString TExercisePane::summaryText() const {
  return m_summary->text();
}

QString TExercisePane::stateText(int row) const {
  // The state word stored by refreshStates, or empty for a row with no item.
  QListWidgetItem *item = m_list->item(row);
  return item ? item->data(Qt::UserRole).toString() : QString();
}

QString TExercisePane::resultText() const {
  return m_result->text();
}

QStringList TExercisePane::caseTexts() const {
  QStringList out;
  for (int i = 0; i < m_cases->topLevelItemCount(); ++i)
    out << m_cases->topLevelItem(i)->text(0) + QStringLiteral(": ") +
               m_cases->topLevelItem(i)->text(1);
  return out;
}

QString TExercisePane::differenceText() const {
  // isHidden reflects an explicit hide, so this answers the same whether or not the pane is on
  // screen.
  if (m_difference->isHidden())
    return QString();
  QStringList parts;
  if (!m_message->isHidden() && !m_message->text().isEmpty())
    parts << m_message->text();
  // The expected and obtained boxes are shown and hidden together, so checking one is enough for
  // both.
  if (!m_expected->isHidden())
    parts << QStringLiteral("esperado ") + m_expected->text()
          << QStringLiteral("obtido ") + m_actual->text();
  return parts.join(QLatin1Char('\n'));
}

QString TExercisePane::statementText() const {
  return m_statement->toPlainText();
}
