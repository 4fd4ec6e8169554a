/*
 * Presents the core TBookList as a four-column Qt table model: check box, file name, size and
 * copies. The user's changes (ticks, order, rows) are refused while the model is locked; the run's
 * reports, undo, the copies and Uncheck still go through. Each change is passed to the views in
 * the narrowest notification that fits, from one cell's dataChanged up to a full reset, and most
 * changes end with ChecksMayHaveChanged, which updates the check column's header only when the
 * none/some/all state moved. The copies column reads a TListDuplicates set from outside and stays
 * empty while none is set.
 */
#include "FileListModel.h"

#include "Icons.h"
#include "dups/ListDuplicates.h"
#include "list/ListOrder.h"
#include "list/RowTip.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <numeric>

namespace {

// A check box as the style draws it, for the check column's header.
QPixmap CheckBoxPixmap(Qt::CheckState state)
{
    QStyle *style = QApplication::style();
    QStyleOptionButton option;
    // Maps the three check states to the style's on, no-change and off flags; always enabled, so
    // the box is never drawn greyed.
    option.state = QStyle::State_Enabled
        | (state == Qt::Checked                ? QStyle::State_On
               : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                               : QStyle::State_Off);
    // Sized to the style's own indicator metrics, so the header box matches the boxes in the rows.
    option.rect =
        QRect(0, 0, style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight));
    QPixmap pixmap(option.rect.size());
    // The transparent fill leaves only the box itself on the header's background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return pixmap;
}

}  // namespace

TFileListModel::TFileListModel(QObject *parent) : QAbstractTableModel(parent) {}

// A flat table: only the invisible root has rows and columns.
int TFileListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_list.Count(); }

int TFileListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 4; }

QVariant TFileListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the list's end answer nothing.
    if (!index.isValid() || index.row() >= m_list.Count())
        return {};
    const TListRow &row = m_list.At(index.row());
    // The copies column answers first: with no duplicates set it is empty for every role, and its
    // tooltip falls back to the row's general tip only when the duplicates give none for this row.
    if (index.column() == lcCopies) {
        if (!m_duplicates)
            return {};
        if (role == Qt::DisplayRole)
            return m_duplicates->CountText(row.Id);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::ToolTipRole) {
            if (const QString tip = m_duplicates->Tip(m_list, row.Id); !tip.isEmpty())
                return tip;
        }
    }
    if (role == Qt::ToolTipRole)
        return ListRowTip(row);
    // The copies column has no case here, so any other role asked of it ends empty.
    switch (index.column()) {
    case lcCheck:
        if (role == Qt::CheckStateRole)
            return int(row.Check);
        break;
    case lcFileName:
        if (role == Qt::DisplayRole)
            return row.Entry.FileName;
        // A row the run has done shows its outcome's icon instead of the file icon.
        if (role == Qt::DecorationRole)
            return row.Outcome ? OutcomeIcon(*row.Outcome) : m_fileIcon;
        break;
    case lcFileSize:
        if (role == Qt::DisplayRole)
            return QString::number(row.Entry.FileSize);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return {};
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case lcCheck: return QStringLiteral("*");
        case lcFileName: return QStringLiteral("Файл");
        case lcFileSize: return QStringLiteral("Размер");
        case lcCopies: return QStringLiteral("Копии");
        }
    }
    if (role == Qt::ToolTipRole && section == lcCheck)
        return QStringLiteral("Выбрать всё/отменить выбор");
    // A header section has no box of its own, so it draws a pixmap of the list's combined state;
    // the check state role carries the same value.
    if (role == Qt::DecorationRole && section == lcCheck)
        return CheckBoxPixmap(m_list.ChecksState());
    if (role == Qt::CheckStateRole && section == lcCheck)
        return int(m_list.ChecksState());
    if (role == Qt::TextAlignmentRole && section == lcFileSize)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Locking takes away only the checkable flag; rows stay selectable.
    if (index.column() == lcCheck && !m_locked)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TFileListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check column's check state can be edited, and never while locked.
    if (m_locked || !index.isValid() || index.column() != lcCheck || role != Qt::CheckStateRole
        || index.row() >= m_list.Count())
        return false;
    // dataChanged goes out only when the list reports that the check moved; true is returned
    // either way, since the request was accepted.
    if (m_list.SetCheck(index.row(), Qt::CheckState(value.toInt())))
        emit dataChanged(index, index, {Qt::CheckStateRole});
    ChecksMayHaveChanged();
    return true;
}

void TFileListModel::SetLocked(bool locked)
{
    m_locked = locked;
    // The boxes show whether they can be clicked.
    if (m_list.Count() > 0)
        emit dataChanged(index(0, lcCheck), index(m_list.Count() - 1, lcCheck));
}

void TFileListModel::AppendEntries(const QList<TListEntry> &entries)
{
    if (m_locked || entries.isEmpty())
        return;
    const int first = m_list.Count();
    // The new rows go after the last: 3 entries on a list of 5 rows are announced as rows 5 to 7.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    m_list.Append(entries, Qt::Unchecked);
    endInsertRows();
    ChecksMayHaveChanged();
}

void TFileListModel::Clear()
{
    if (m_locked)
        return;
    // A reset rather than a removal: the views drop every row, selection and persistent index at
    // once.
    beginResetModel();
    m_list.Clear();
    endResetModel();
    ChecksMayHaveChanged();
}

void TFileListModel::SetAllChecks(Qt::CheckState state)
{
    if (m_locked)
        return;
    m_list.SetAllChecks(state);
    // One range over the whole column stands for every row.
    if (m_list.Count() > 0)
        emit dataChanged(index(0, lcCheck), index(m_list.Count() - 1, lcCheck), {Qt::CheckStateRole});
    ChecksMayHaveChanged();
}

void TFileListModel::ToggleChecks(const std::vector<int> &rows, int lead)
{
    if (m_locked)
        return;
    // The list returns only the rows whose state moved; one range from the lowest to the highest
    // covers them, unchanged rows in between included.
    const std::vector<int> changed = m_list.ToggleChecks(rows, lead);
    if (changed.empty())
        return;
    const auto [lo, hi] = std::minmax_element(changed.begin(), changed.end());
    emit dataChanged(index(*lo, lcCheck), index(*hi, lcCheck), {Qt::CheckStateRole});
    ChecksMayHaveChanged();
}

void TFileListModel::RemoveRows(const std::vector<int> &rows)
{
    if (m_locked)
        return;
    // Only the rows the list accepts out of those asked for; the run count and the back-to-front
    // loop below take these positions as ascending.
    std::vector<int> gone = m_list.RemovableRows(rows);
    // Scattered rows would make one removal each; past a few hundred, the views start afresh.
    int runs = 0;
    // A run starts at the first position and at every gap: [2,3,4,7,8] gives 2 runs.
    for (size_t i = 0; i < gone.size(); ++i)
        runs += i == 0 || gone[i] != gone[i - 1] + 1;
    // Past 256 runs one reset replaces that many removals, and it clears every persistent index
    // and the selection.
    if (runs > 256) {
        beginResetModel();
        m_list.RemoveAt(gone);
        endResetModel();
        ChecksMayHaveChanged();
        return;
    }
    // Runs go from the highest down, so the positions of runs still waiting do not shift. For
    // [2,3,4,7,8] the inner loop pops 8 and 7, leaving first at 6; the increment makes it 7, so
    // rows 7 to 8 go first, then 2 to 4.
    while (!gone.empty()) {
        const int last = gone.back();
        int first = last;
        while (!gone.empty() && gone.back() == first) {
            gone.pop_back();
            --first;
        }
        ++first;
        beginRemoveRows({}, first, last);
        // The list removes by positions, so the run is spelled out as first, first+1, … last.
        std::vector<int> range(size_t(last - first + 1));
        std::iota(range.begin(), range.end(), first);
        m_list.RemoveAt(range);
        endRemoveRows();
    }
    ChecksMayHaveChanged();
}

void TFileListModel::TakeRowReport(const TRowReport &report)
{
    // A negative row means no row took the report, and nothing is redrawn.
    const int r = m_list.TakeRowReport(report);
    if (r < 0)
        return;
    // The whole row is redrawn, as its icon, tick and entry may all have changed.
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    ChecksMayHaveChanged();
}

void TFileListModel::TakeRunReport(const TRunReport &report)
{
    m_list.TakeRunReport(report);
    // A run report may touch any row, so every cell is marked changed.
    if (m_list.Count() > 0)
        emit dataChanged(index(0, 0), index(m_list.Count() - 1, columnCount() - 1));
    ChecksMayHaveChanged();
}

void TFileListModel::FollowUndo(const QList<QPair<QString, QString>> &movedBack)
{
    // The redrawn range runs from the first to the last position the list returned; no header
    // update follows here.
    const std::vector<int> changed = m_list.FollowUndo(movedBack);
    if (!changed.empty())
        emit dataChanged(index(changed.front(), 0), index(changed.back(), columnCount() - 1));
}

void TFileListModel::CopiesChanged()
{
    // After a regrouping only the copies column's text and tooltip change.
    if (m_list.Count() > 0)
        emit dataChanged(index(0, lcCopies), index(m_list.Count() - 1, lcCopies), {Qt::DisplayRole, Qt::ToolTipRole});
}

void TFileListModel::Uncheck(const std::vector<int> &rows)
{
    // lo starts past the end and hi below zero, so hi stays -1 when nothing changed and no signal
    // goes out.
    int lo = m_list.Count(), hi = -1;
    for (const int r : rows) {
        // Out-of-range positions are skipped; unlike the user's edits, this is not refused while
        // locked.
        if (r >= 0 && r < m_list.Count() && m_list.SetCheck(r, Qt::Unchecked)) {
            lo = qMin(lo, r);
            hi = qMax(hi, r);
        }
    }
    if (hi >= 0)
        emit dataChanged(index(lo, lcCheck), index(hi, lcCheck), {Qt::CheckStateRole});
    ChecksMayHaveChanged();
}

void TFileListModel::ChecksMayHaveChanged()
{
    const Qt::CheckState state = m_list.ChecksState();
    // The header is told only when the combined state differs from the one it last showed, so a
    // call after a change that leaves the state alone sends nothing.
    if (state == m_headerState)
        return;
    m_headerState = state;
    emit headerDataChanged(Qt::Horizontal, lcCheck, lcCheck);
}

void TFileListModel::SortByColumn(int tag, Qt::SortOrder order)
{
    // Fewer than two rows cannot change order.
    if (m_locked || m_list.Count() < 2)
        return;
    // Announced before sorting so the views store their persistent indexes under the old layout.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sort returns each old position's new one: newRowOf[3] == 0 means the row that was fourth is
    // now first.
    const std::vector<int> newRowOf = m_list.Sort(tag, order);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(index(newRowOf[size_t(i.row())], i.column()));
    // Moving the persistent indexes keeps the selection and the current row on the same books
    // after the sort.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
