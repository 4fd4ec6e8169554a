/*
 * Sets up the file list as a row-selecting table with movable, resizable columns and no focus
 * frame, and turns its keys and clicks into the model's check toggles or into signals the window
 * answers. The key and mouse handlers set m_choosing around the base handling for the moves that
 * count as the user's choice of a row, and the rollback puts the flag back as soon as that
 * handling returns. Column widths start from stored values and are fitted to the real width only
 * once LayOutColumns has run.
 */
#include "FileListView.h"

#include "FileListModel.h"
#include "list/ListOrder.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The list shows no focus rectangle.
class TNoFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Cells never draw the focus rectangle, not even the current one.
        option->state &= ~QStyle::State_HasFocus;
    }
};

}  // namespace

TFileListView::TFileListView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("VST"));
    setItemDelegate(new TNoFocusDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list instead of walking its cells.
    setTabKeyNavigation(false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height: the font's line height plus 6 pixels.
    rows->setDefaultSectionSize(fontMetrics().height() + 6);

    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(16);
    header->setSortIndicatorShown(true);
    // Section -1 shows no column as sorted at the start.
    header->setSortIndicator(-1, Qt::AscendingOrder);
}

void TFileListView::SetModel(TFileListModel *model)
{
    m_model = model;
    setModel(model);
}

std::vector<int> TFileListView::SelectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.push_back(i.row());
    // selectedRows gives one index per fully selected row in no set order; they are sorted here
    // before the model's rules use them.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFileListView::SelectNear(int row)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    // A position past the end lands on the last row: 9 on a list of 7 rows picks row 6.
    row = qBound(0, row, m_model->rowCount() - 1);
    // The current column stays; the name column is used when there is no current cell.
    const int column = currentIndex().isValid() ? currentIndex().column() : lcFileName;
    selectionModel()->setCurrentIndex(m_model->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFileListView::SetColumnWidths(int check, int name, int size, int copies)
{
    setColumnWidth(lcCheck, check);
    setColumnWidth(lcFileName, name);
    setColumnWidth(lcFileSize, size);
    setColumnWidth(lcCopies, copies);
}

// 48 is the margin: with size 80 and copies 60 the other columns take 188, so a 600-wide list
// leaves 412 to the name.
int TFileListView::OtherColumnsWidth() const { return columnWidth(lcFileSize) + columnWidth(lcCopies) + 48; }

void TFileListView::FitNameColumn()
{
    // Never narrower than 16, the header's minimum section size.
    if (m_laidOut)
        setColumnWidth(lcFileName, qMax(16, width() - OtherColumnsWidth()));
}

void TFileListView::LayOutColumns()
{
    m_laidOut = true;
    // Here the name column only ever shrinks, and only when it would push the other columns out of
    // sight.
    if (columnWidth(lcFileName) > width() - OtherColumnsWidth())
        FitNameColumn();
}

QModelIndex TFileListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The table's Home and End go to the first and last cell of the row; a list of rows goes to
    // its first and last row.
    if ((action == MoveHome || action == MoveEnd) && m_model && m_model->rowCount() > 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : lcFileName;
        return m_model->index(action == MoveHome ? 0 : m_model->rowCount() - 1, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

void TFileListView::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is dropped so the keypad's Enter counts as a plain key.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // With any other modifier these keys are left to the table's own handling.
    if (mods == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Space:
        case Qt::Key_Select:
            ToggleSelectedChecks();
            e->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (currentIndex().isValid())
                emit InfoRequested();
            e->accept();
            return;
        case Qt::Key_Delete:
            emit RemoveRequested();
            e->accept();
            return;
        default: break;
        }
    }
    // Only Up and Down count as a choice; the flag is restored when the base handling returns,
    // whatever it did.
    const bool step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    const QScopedValueRollback<bool> choosing(m_choosing, step);
    QTableView::keyPressEvent(e);
}

void TFileListView::mousePressEvent(QMouseEvent *e)
{
    // Every press counts, whichever button.
    const QScopedValueRollback<bool> choosing(m_choosing, true);
    QTableView::mousePressEvent(e);
}

void TFileListView::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The cell is read before the base handling, which may move the current index.
    const QModelIndex at = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    // Two quick clicks on a box tick and untick it; they ask for nothing more.
    if (e->button() == Qt::LeftButton && at.isValid() && at.column() != lcCheck)
        emit InfoRequested();
}

void TFileListView::contextMenuEvent(QContextMenuEvent *e)
{
    // A click comes through the viewport, in its coordinates.
    QPoint at = e->pos();
    if (e->reason() == QContextMenuEvent::Keyboard) {
        const QRect r = visualRect(currentIndex());
        // From the keyboard the menu opens at the current row's lower left corner when it is in
        // view, else at the viewport's top left.
        at = r.isValid() && viewport()->rect().intersects(r) ? r.bottomLeft() : QPoint(0, 0);
    }
    emit MenuRequested(viewport()->mapToGlobal(at));
    e->accept();
}

void TFileListView::ToggleSelectedChecks()
{
    if (!m_model)
        return;
    std::vector<int> rows = SelectedRows();
    // The lead is the current row when it is selected, otherwise the first selected row; with no
    // selection nothing changes.
    int lead = currentIndex().row();
    if (lead < 0 || !selectionModel()->isRowSelected(lead))
        lead = rows.empty() ? -1 : rows.front();
    if (lead < 0)
        return;
    m_model->ToggleChecks(rows, lead);
}
