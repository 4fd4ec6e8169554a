/*
 * Shows the report of one run in a dialog that is not modal. The TRunReport feeds a
 * TRunReportModel, and a QSortFilterProxyModel sits between the model and the table. The proxy
 * filters on the outcome column's OutcomeRole data and sorts without regard to case, in the
 * locale's order. The combo box offers "all" plus one entry per outcome that occurs; FilterChanged
 * turns an entry's outcome number into an exact-match filter. Saving maps the proxy's rows back to
 * the report's rows, so the file holds what the table shows, in its order. Two folder rows open
 * the output and bad-files folders when those exist.
 */
#include "frm_Report.h"

#include "AppErrors.h"
#include "CentreOnOwner.h"
#include "FolderOpener.h"
#include "OpenDialogs.h"
#include "RunReportModel.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order of the filter entries after "all". An outcome with no rows in the report gets no
// entry.
const TRowOutcome kOutcomes[] = {TRowOutcome::Placed, TRowOutcome::Invalid,    TRowOutcome::NotPlaced,
                                 TRowOutcome::Error,  TRowOutcome::NotReached, TRowOutcome::Copy};

// The filter's name of the rows of each outcome.
QString FilterName(TRowOutcome outcome)
{
    switch (outcome) {
    case TRowOutcome::Placed: return QStringLiteral("Размещённые");
    case TRowOutcome::Invalid: return QStringLiteral("Не прошедшие проверку");
    case TRowOutcome::NotPlaced: return QStringLiteral("Не размещённые");
    case TRowOutcome::Error: return QStringLiteral("С ошибкой");
    case TRowOutcome::NotReached: return QStringLiteral("Не обработанные");
    case TRowOutcome::Copy: return QStringLiteral("Копии");
    }
    // An empty name for any value that none of the cases match.
    return QString();
}

}  // namespace

TfrmReport::TfrmReport(const TRunReport &report, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Отчёт об обработке"));
    setModal(false);

    m_model = new TRunReportModel(report, this);
    m_shown = new QSortFilterProxyModel(this);
    m_shown->setSourceModel(m_model);
    m_shown->setFilterKeyColumn(TRunReportModel::colOutcome);
    m_shown->setFilterRole(TRunReportModel::OutcomeRole);
    m_shown->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_shown->setSortLocaleAware(true);

    lblSummary = new QLabel(SummaryText(), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cbFilter = new QComboBox(this);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    // The item data is -1 for "all" and int(o) for each outcome; the counts are fixed when the
    // dialog is built. For example, 10 rows of which 7 are Placed and 3 are Error give three
    // entries: "Все книги (10)", "Размещённые (7)" and "С ошибкой (3)".
    cbFilter->addItem(QStringLiteral("Все книги (%1)").arg(report.Rows.size()), -1);
    for (TRowOutcome o : kOutcomes)
        if (const int n = report.Count(o))
            cbFilter->addItem(QStringLiteral("%1 (%2)").arg(FilterName(o)).arg(n), int(o));
    connect(cbFilter, &QComboBox::currentIndexChanged, this, &TfrmReport::FilterChanged);
    auto *lblFilter = new QLabel(QStringLiteral("&Показать:"), this);
    lblFilter->setBuddy(cbFilter);

    lvReport = new QTableView(this);
    lvReport->setObjectName(QStringLiteral("lvReport"));
    lvReport->setModel(m_shown);
    lvReport->setSortingEnabled(true);
    lvReport->sortByColumn(-1, Qt::AscendingOrder);  // the run's order until a header is clicked
    lvReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvReport->setWordWrap(false);
    lvReport->setTextElideMode(Qt::ElideMiddle);
    lvReport->verticalHeader()->hide();
    // Rows are one text line high plus 6 pixels, since word wrap is off.
    lvReport->verticalHeader()->setDefaultSectionSize(lvReport->fontMetrics().height() + 6);
    lvReport->horizontalHeader()->setStretchLastSection(true);
    lvReport->setColumnWidth(TRunReportModel::colBook, 300);
    lvReport->setColumnWidth(TRunReportModel::colOutcome, 170);

    btnSave = new QPushButton(QStringLiteral("Сохранить отчёт..."), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setAutoDefault(false);
    // The save goes through RunCommand, the way the settings dialogs run their writes, so an error
    // thrown by WriteRunReport is handled there.
    connect(btnSave, &QPushButton::clicked, this, [this] { RunCommand(this, [this] { SaveReport(); }); });
    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(lblFilter);
    filterRow->addWidget(cbFilter);
    filterRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addLayout(filterRow);
    layout->addWidget(lvReport, 1);
    // FolderRow fills lblEndDir, btnOpenEndDir, lblBadDir and btnOpenBadDir through its reference
    // parameters, so the buttons can be named only after these two calls.
    layout->addWidget(FolderRow(QStringLiteral("Папка для книг:"), report.OutputDir, lblEndDir, btnOpenEndDir));
    layout->addWidget(FolderRow(QStringLiteral("Папка для плохих файлов:"), report.BadDir, lblBadDir, btnOpenBadDir));
    layout->addLayout(buttons);
    btnOpenEndDir->setObjectName(QStringLiteral("btnOpenEndDir"));
    btnOpenBadDir->setObjectName(QStringLiteral("btnOpenBadDir"));

    resize(820, 480);
}

QWidget *TfrmReport::FolderRow(const QString &caption, const QString &folder, QLabel *&label, QPushButton *&button)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *name = new QLabel(caption, row);
    label = new QLabel(folder, row);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The Ignored policy lets a long path be cut to the space left, instead of widening the
    // dialog.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    button = new QPushButton(QStringLiteral("Открыть папку"), row);
    button->setAutoDefault(false);
    // A folder the run never made (no book went there) has nothing to show.
    button->setEnabled(!folder.isEmpty() && QFileInfo(folder).isDir());
    // The folder is captured by value: the button opens the path the report held when the row was
    // built. Whether that path is a folder is checked only then.
    connect(button, &QPushButton::clicked, this, [this, folder] { OpenFolderOrSay(this, folder); });
    layout->addWidget(name);
    layout->addWidget(label, 1);
    layout->addWidget(button);
    return row;
}

QString TfrmReport::SummaryText() const
{
    const TRunReport &r = m_model->Report();
    // An error message wins over cancellation. The second line always gives the five counts; the
    // copies clause is added only when that count is non-zero, and a third line only when Notice
    // is not empty. For example, 5 placed and 1 invalid, with no copies and no notice, give
    // "Обработка завершена." and then "Размещено: 5, не прошли проверку: 1, не размещено: 0,
    // ошибок: 0, не обработано: 0."
    QString head;
    if (!r.ErrorMessage.isEmpty())
        head = QStringLiteral("Обработка остановлена ошибкой: ") + ErrorBoxText(r.ErrorMessage);
    else if (r.Cancelled)
        head = QStringLiteral("Обработка прервана.");
    else
        head = QStringLiteral("Обработка завершена.");
    return head + QLatin1Char('\n')
        + QStringLiteral("Размещено: %1, не прошли проверку: %2, не размещено: %3, ошибок: %4, не обработано: %5.")
              .arg(r.Count(TRowOutcome::Placed))
              .arg(r.Count(TRowOutcome::Invalid))
              .arg(r.Count(TRowOutcome::NotPlaced))
              .arg(r.Count(TRowOutcome::Error))
              .arg(r.Count(TRowOutcome::NotReached))
        + (r.Count(TRowOutcome::Copy) ? QStringLiteral(" Уже были в папке вывода: %1.").arg(r.Count(TRowOutcome::Copy))
                                      : QString())
        + (r.Notice.isEmpty() ? QString() : QLatin1Char('\n') + r.Notice);
}

void TfrmReport::FilterChanged()
{
    const int outcome = cbFilter->currentData().toInt();
    // The anchors make the match exact, so outcome 1 does not match 10 or 11. An empty expression
    // lets every row through. For example, data 3 gives "^3$".
    m_shown->setFilterRegularExpression(outcome < 0 ? QString() : QStringLiteral("^%1$").arg(outcome));
}

// The proxy's count, that is, after the filter.
int TfrmReport::ShownRows() const { return m_shown->rowCount(); }

TRunReport TfrmReport::ShownReport() const
{
    // The rows as the list shows them: filtered, and in its order.
    TRunReport shown = m_model->Report();
    shown.Rows.clear();
    for (int i = 0; i < m_shown->rowCount(); ++i)
        shown.Rows << m_model->Report().Rows.at(m_shown->mapToSource(m_shown->index(i, 0)).row());
    return shown;
}

void TfrmReport::SaveReport()
{
    // For example, 40 rows with a filter showing 6 give the title "Сохранить отчёт: только
    // показанные строки (6 из 40)".
    const int all = int(m_model->Report().Rows.size()), shown = ShownRows();
    // A filter on: what is saved is what is shown, and the dialog says so.
    const QString title = shown == all
        ? QStringLiteral("Сохранить отчёт")
        : QStringLiteral("Сохранить отчёт: только показанные строки (%1 из %2)").arg(shown).arg(all);
    QFileDialog dlgSave(this, title, QDir::homePath());
    dlgSave.setObjectName(QStringLiteral("dlgSave"));
    SpeakRussian(dlgSave);
    dlgSave.setAcceptMode(QFileDialog::AcceptSave);
    dlgSave.setFileMode(QFileDialog::AnyFile);
    dlgSave.setNameFilters({QStringLiteral("Текстовый файл (*.txt)"), QStringLiteral("Все файлы (*)")});
    dlgSave.setDefaultSuffix(QStringLiteral("txt"));
    dlgSave.selectFile(QStringLiteral("Отчёт об обработке.txt"));
    // A cancelled dialog, or one with no file chosen, writes nothing.
    if (dlgSave.exec() != QDialog::Accepted || dlgSave.selectedFiles().isEmpty())
        return;
    WriteRunReport(dlgSave.selectedFiles().constFirst(), ShownReport());
}

void TfrmReport::showEvent(QShowEvent *e)
{
    // The dialog is centred on its owner before the base class shows it.
    CentreOnOwner(this);
    QDialog::showEvent(e);
}
