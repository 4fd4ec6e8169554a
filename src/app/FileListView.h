#pragma once
// The file list's view (VST): a table of rows with boxes that takes the keys and clicks any list
// on the desktop takes. Space ticks the selected rows from any column, Home and End go to the
// first and the last row, Enter and a double click ask for the book's information, Delete asks
// for the selected rows to go. What a key does to the rows is the core list's rule; the view
// only finds the rows.

#include <QTableView>
#include <vector>

class TFileListModel;

class TFileListView : public QTableView {
    Q_OBJECT
public:
    explicit TFileListView(QWidget *parent = nullptr);

    void SetModel(TFileListModel *model);
    // The selected rows' positions, in order.
    std::vector<int> SelectedRows() const;
    // Makes `row` (or the last row, when past it) the current and only selected row.
    void SelectNear(int row);

    // The widths the columns start with (the stored ones).
    void SetColumnWidths(int check, int name, int size, int copies);
    // Once the window is up and the list has its real width: the name column keeps its width
    // unless the size and copies columns would then lie outside the list.
    void LayOutColumns();
    // The name column takes the list's width but for the size and copies columns and a margin; before
    // LayOutColumns the list's width is a made-up one, and nothing changes.
    void FitNameColumn();
    bool ColumnsLaidOut() const { return m_laidOut; }
    // The width the columns right of the name take, with the margin.
    int OtherColumnsWidth() const;
    // True while the current row moves because the user chose a row: a click, or an arrow key
    // moving one row. Jumps (Home, End, pages) and moves of the list's own (after Delete, a run,
    // new rows) are not a choice of that row.
    bool UserChoosing() const { return m_choosing; }

signals:
    void InfoRequested();
    void RemoveRequested();
    // The context menu at this point on the screen (at the current row when asked by key).
    void MenuRequested(const QPoint &globalPos);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void ToggleSelectedChecks();

    TFileListModel *m_model = nullptr;
    bool m_laidOut = false;
    bool m_choosing = false;
};
