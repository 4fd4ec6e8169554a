/*
 * Runs a dry run of the given rows and fills a filtered table as its rows arrive. Showing the
 * dialog posts Plan once. Plan drives a TRunOnThread whose RowDone callback feeds RowPlanned,
 * which buffers rows in m_pending, and FlushRows moves that buffer into the model about every 100
 * ms. ShowSummary rebuilds the label from state the others keep: m_planning, m_error, m_cancelled,
 * m_counts, m_notice and m_newFolders. A close asked for during the plan is held in m_closeWith
 * and carried out by Plan's exit guard.
 */
#include "preview/frm_Preview.h"

#include "AppErrors.h"
#include "RunOnThread.h"
#include "config/AppSettings.h"
#include "globals/Errors.h"
#include "preview/PreviewModel.h"
#include "run/RunReport.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The folders the run will make, one line each: a user who typed a folder that is not there
// learns it before the run.
QString FoldersText(const QStringList &folders)
{
    // Each folder gets its own line, led by a newline, so the text joins straight onto the
    // summary; no folders give an empty string.
    QString text;
    for (const QString &folder : folders)
        text += QStringLiteral("\nБудет создана папка: ") + folder;
    return text;
}

// The button's caption in full, whatever the desktop's font.
void FitCaption(QPushButton *b) { b->setFixedWidth(qMax(75, b->fontMetrics().horizontalAdvance(b->text()) + 20)); }

}  // namespace

TfrmPreview::TfrmPreview(QWidget *owner, const TRunRows &rows, TRunSetup setup)
    : TProgramDialog(owner), m_rows(rows), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Предпросмотр"));
    setSizeGripEnabled(true);

    // Model and m_model are the same object; the view reaches it only through the proxy, which
    // filters on the OutcomeRole value of the outcome column.
    Model = m_model = new TPreviewModel(this);
    m_shownRows = new QSortFilterProxyModel(this);
    m_shownRows->setSourceModel(m_model);
    m_shownRows->setFilterKeyColumn(TPreviewModel::colOutcome);
    m_shownRows->setFilterRole(TPreviewModel::OutcomeRole);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    chkProblems = new QCheckBox(QStringLiteral("Показать только книги, которые не будут размещены"), this);
    chkProblems->setObjectName(QStringLiteral("chkProblems"));
    connect(chkProblems, &QCheckBox::toggled, this, [this](bool on) {
        // With Placed's number N the pattern is ^(?!N$), which passes every outcome value except
        // exactly N; an empty pattern passes all rows.
        m_shownRows->setFilterRegularExpression(on ? QStringLiteral("^(?!%1$)").arg(int(TRowOutcome::Placed))
                                                   : QString());
    });

    lvPreview = new QTableView(this);
    lvPreview->setObjectName(QStringLiteral("lvPreview"));
    lvPreview->setModel(m_shownRows);
    lvPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPreview->setWordWrap(false);
    lvPreview->setTextElideMode(Qt::ElideMiddle);
    // Fixed heights and widths: thousands of rows are laid out without measuring each one.
    lvPreview->verticalHeader()->hide();
    lvPreview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvPreview->verticalHeader()->setDefaultSectionSize(lvPreview->fontMetrics().height() + 6);
    lvPreview->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lvPreview->horizontalHeader()->setStretchLastSection(true);
    lvPreview->setColumnWidth(TPreviewModel::colBook, 320);
    lvPreview->setColumnWidth(TPreviewModel::colOutcome, 170);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    Progress->setValue(0);

    btnRun = DialogButton(QStringLiteral("Обработать"), QStringLiteral("btnRun"), this);
    btnStop = DialogButton(QStringLiteral("Остановить"), QStringLiteral("btnStop"), this);
    btnClose = DialogButton(QStringLiteral("Закрыть"), QStringLiteral("btnClose"), this);
    for (QPushButton *b : {btnRun, btnStop, btnClose})
        FitCaption(b);
    // Both stay off until a plan runs: Plan turns Stop on, and its exit guard turns Run on only
    // when some row was planned.
    btnRun->setEnabled(false);
    btnStop->setEnabled(false);

    auto *top = new QVBoxLayout;
    top->setContentsMargins(6, 6, 6, 6);
    top->addWidget(lblSummary);
    top->addWidget(chkProblems);
    top->addWidget(lvPreview, 1);
    top->addWidget(Progress);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(ButtonPanel(this, {btnRun, btnStop}, btnClose));

    connect(btnRun, &QPushButton::clicked, this, [this] { done(mrRun); });
    connect(btnStop, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->Cancel();
    });
    connect(btnClose, &QPushButton::clicked, this, &TfrmPreview::reject);

    resize(980, 560);
    ShowSummary();
}

void TfrmPreview::showEvent(QShowEvent *e)
{
    TProgramDialog::showEvent(e);
    if (!m_started) {
        m_started = true;
        // Posted with zero delay so the dialog is on screen before the plan starts; m_started
        // keeps a later show from planning again.
        QTimer::singleShot(0, this, [this] { RunCommand(this, [this] { Plan(); }); });
    }
}

void TfrmPreview::reject()
{
    // The dialog cannot end at once here: Plan is still on the stack with its run object, so the
    // close waits for Plan's exit guard.
    if (m_planning) {
        // The plan stops at its next row; the dialog closes then.
        m_closeWith = mrClose;
        if (m_run)
            m_run->Cancel();
        return;
    }
    done(mrClose);
}

// Counts the proxy's rows, so only rows already flushed that pass the current filter.
int TfrmPreview::VisibleRows() const { return m_shownRows->rowCount(); }

void TfrmPreview::RowPlanned(const TRowReport &row)
{
    m_pending.append(row);
    // The id is kept as soon as the row is planned, before it is flushed, so ShownRows also holds
    // rows still waiting in m_pending.
    m_shown.insert(row.Row);
    ++m_counts[int(row.Outcome)];
    // At most one flush per 100 ms since the last one: ten thousand rows over two seconds reach
    // the model in about twenty batches. Plan's exit guard flushes whatever is left.
    if (m_sinceFlush.elapsed() >= 100)
        FlushRows();
}

void TfrmPreview::FlushRows()
{
    m_model->AppendRows(m_pending);
    m_pending.clear();
    ShowSummary();
    m_sinceFlush.restart();
}

void TfrmPreview::ShowSummary()
{
    QString head;
    // The head takes the first case that holds: planning, then an error, then a stop, then the
    // finished plan.
    if (m_planning)
        head = QStringLiteral("Идёт проверка книг, файлы не изменяются...");
    else if (!m_error.isEmpty())
        head = QStringLiteral("Предпросмотр остановлен ошибкой: ") + ErrorBoxText(m_error);
    else if (m_cancelled)
        head = QStringLiteral("Предпросмотр остановлен; \"Обработать\" обработает только показанные книги.");
    else
        head = QStringLiteral("Так пройдёт обработка отмеченных книг; файлы пока не изменены.");
    lblSummary->setText(head + QLatin1Char('\n')
                        + QStringLiteral("Будут размещены: %1, не пройдут проверку: %2, не будут размещены: %3.")
                              .arg(m_counts[int(TRowOutcome::Placed)])
                              .arg(m_counts[int(TRowOutcome::Invalid)])
                              .arg(m_counts[int(TRowOutcome::NotPlaced)])
                        + (m_notice.isEmpty() ? QString() : QLatin1Char('\n') + m_notice) + FoldersText(m_newFolders));
}

void TfrmPreview::Plan()
{
    // Refused while this dialog plans or while any run session is going; the exception goes on to
    // the caller.
    if (m_planning || TRunSession::IsRunning())
        throw EOrvane(TRunSession::RunAlreadyGoing());
    m_planning = true;
    m_cancelled = false;
    m_error.clear();
    m_notice = PackingNotice(AppSettings);
    btnStop->setEnabled(true);
    btnRun->setEnabled(false);
    m_sinceFlush.start();
    ShowSummary();
    // Runs on every way out of Plan, the rethrow included. It pushes the last pending rows, resets
    // the buttons and posts a close asked for during the plan, so done() runs only after Plan has
    // returned.
    const auto stopped = qScopeGuard([this] {
        m_planning = false;
        m_run = nullptr;
        FlushRows();
        btnStop->setEnabled(false);
        btnRun->setEnabled(!m_shown.isEmpty());
        if (m_closeWith)
            QTimer::singleShot(0, this, [this] { done(m_closeWith); });
    });

    TRunCallbacks cb;
    cb.Progress = [this](int percent) { Progress->setValue(percent); };
    cb.RowDone = [this](const TRowReport &r) { RowPlanned(r); };
    TRunOptions options;
    options.DryRun = true;
    TRunOnThread run(this, m_rows, m_setup, cb, options);
    // m_run points at this stack object only while Plan runs, so that Stop and reject can cancel
    // it.
    m_run = &run;
    // Cleared before the run so the summary shown during planning lists no folders from an earlier
    // plan. It is filled afterwards, even when the run failed.
    m_newFolders.clear();
    run.Execute();
    m_newFolders = FoldersToCreate(run.Report());
    if (run.Failure()) {
        m_error = run.Report().ErrorMessage;
        // m_error is set first so that the summary drawn by the exit guard reports the failure.
        std::rethrow_exception(run.Failure());
    }
    m_cancelled = run.Report().Cancelled;
    // A stopped plan leaves the bar where it stopped.
    if (!m_cancelled)
        Progress->setValue(100);
}
