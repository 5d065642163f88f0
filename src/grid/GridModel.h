#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <span>
#include <utility>
#include <vector>

#include "grid/GridCell.h"
#include "grid/GridEditState.h"
#include "grid/PackedRow.h"

// The record grid: the one store that downloads, the cell editor, grid files, imports and the
// exports all share. It keeps the grid control's own shape: row 0 holds the column titles,
// column 0 the row numbers, and every cell is text. Rows and Cols count those fixed ones too.
//
// For views it is a table whose horizontal header is row 0 and whose rows are the data rows
// 1..Rows()-1; column 0 stays an ordinary (read-only) column so the row numbers scroll with
// their records.
// Told before each change to a row's cells, with the row as it still is: how an undo history
// keeps only the rows an edit touched.
class GridChangeObserver {
public:
    virtual void RowChanging(int row, const PackedRow& cells) = 0;

protected:
    ~GridChangeObserver() = default;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kDefaultRows = 25;
    static constexpr int kDefaultCols = 10;
    static constexpr int kDefaultColWidthTwips = 960;

    explicit GridModel(QObject* parent = nullptr);

    int Rows() const { return m_rows; }
    void SetRows(int rows);
    int Cols() const { return m_cols; }
    void SetCols(int cols);

    // Text of a cell, decoded; an empty text outside the grid.
    QString TextMatrix(int row, int col) const { return Cell(row, col).ToString(); }
    // The cell as held (code-page bytes for records read from files or the instrument), without
    // a copy, for loops over every cell of a large grid; valid until the grid next changes.
    // Column 0 of a data row gives the row's number when it shows one.
    GridCell Cell(int row, int col) const;
    // The code-page bytes of cells `firstCol`.. of a row into `out` in one reading, for walks
    // over every row: what Cell gives, empty views outside the grid. False, with nothing
    // filled, for a row held as UTF-16 or a `firstCol` below 1: read those cell by cell.
    bool CodePageCells(int row, int firstCol, std::span<QByteArrayView> out) const;
    // Sets a cell's text; ignored outside the grid. The text of a row's own number in column 0
    // marks the row as showing its number rather than storing the text.
    void SetTextMatrix(int row, int col, const QString& text);

    // Sets the cells of one row from `firstCol` on at once (texts past the last column are
    // dropped): for loaders, which fill a grid row by row. Column 0 is read as SetTextMatrix
    // reads it.
    void SetRowTexts(int row, int firstCol, std::span<const QStringView> texts);
    // The same for code-page bytes as a file holds them, from column 1 on; the row shows its
    // number in column 0 when `showNumber`.
    void SetRowBytes(int row, std::span<const QByteArrayView> cells, bool showNumber);
    // The same for cells taken from another grid, from `firstCol` (at least 1) on.
    void SetRowCells(int row, int firstCol, std::span<const GridCell> cells);

    // Empties every cell, titles and row numbers included; the counts stay. Nothing is left
    // unsaved afterwards.
    void Clear();

    // Edits through setData (the cell editor, paste, Delete) mark it; see GridEditState.
    GridEditState& EditState() { return m_editState; }
    const GridEditState& EditState() const { return m_editState; }

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    const std::vector<int>& ColWidths() const { return m_colWidths; }

    // One observer (the undo history) hears of every cell change before it happens; null for
    // none.
    void SetChangeObserver(GridChangeObserver* observer) { m_observer = observer; }
    // Puts the given rows, row count and column widths in place of the grid's own and hands
    // back what the grid held: undo and redo of a step are the same exchange. The observer
    // hears nothing of it.
    void ExchangeRows(std::vector<std::pair<int, PackedRow>>& rows, int& rowCount,
                      std::vector<int>& colWidths);

    // Groups many changes into one model reset, so a view redraws once instead of per cell.
    class BulkUpdate {
    public:
        explicit BulkUpdate(GridModel& model);
        ~BulkUpdate();
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        GridModel& m_model;
    };

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void columnWidthChanged(int col, int twips);
    // The grid came to hold unsaved content, or no longer does.
    void unsavedChanged(bool unsaved);

private:
    bool InBulk() const { return m_bulkDepth > 0; }
    void BeginBulk();
    void EndBulk();
    // Before row `row` changes: the observer sees it as it is.
    void RowChanging(int row) const;
    // The row about to change, told to the observer first; null when the row holds nothing and
    // `anyText` is false, so an all-empty change to an empty row needs no storage.
    PackedRow* RowToChange(int row, bool anyText);
    // Tells the views of a change to columns firstCol..lastCol of a row.
    void RowCellsChanged(int row, int firstCol, int lastCol);

    int m_rows = 0;
    int m_cols = 0;
    std::vector<PackedRow> m_cells;  // rows beyond m_cells.size() are empty
    std::vector<int> m_colWidths;
    int m_bulkDepth = 0;
    GridEditState m_editState;
    GridChangeObserver* m_observer = nullptr;
};
