/*
 * Holds the grid's cells as one PackedRow per row, and rows past the vector's end count as empty.
 * Views see row 0 as the horizontal header, and view row r is grid row r+1. Each cell mutation
 * first goes through RowChanging, which hands the row's current contents to the change observer
 * before anything is altered. Outside a BulkUpdate, changes are announced per row or column range;
 * inside one, the outermost end sends a single model reset and a header refresh. ExchangeRows
 * swaps stored rows, the row count and the widths with a caller's, without telling the observer.
 */
#include "grid/GridModel.h"

#include <algorithm>
#include <climits>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    m_rows = kDefaultRows;
    m_cols = kDefaultCols;
    m_colWidths.assign(static_cast<size_t>(m_cols), kDefaultColWidthTwips);
    // Each edit-state change is forwarded as unsavedChanged with the state's current flag.
    m_editState.SetOnChange([this] { Q_EMIT unsavedChanged(m_editState.HasUnsavedChanges()); });
}

void GridModel::RowChanging(int row) const {
    if (!m_observer) {
        return;
    }
    // Rows beyond the stored vector hold nothing, so one shared empty row stands for them; with no
    // observer set, nothing is reported.
    static const PackedRow kEmptyRow;
    const auto r = static_cast<size_t>(row);
    m_observer->RowChanging(row, r < m_cells.size() ? m_cells[r] : kEmptyRow);
}

void GridModel::SetRows(int rows) {
    // Negative counts become 0, and the insert or remove range is counted in view rows: going from
    // 25 to 30 rows inserts view rows 24..28.
    rows = std::max(rows, 0);
    if (rows == m_rows) {
        return;
    }
    const int oldDataRows = std::max(m_rows - 1, 0);
    const int newDataRows = std::max(rows - 1, 0);
    // Going between 0 and 1 rows changes no view-row count, so no insert or remove is announced
    // for it.
    const bool notify = !InBulk() && oldDataRows != newDataRows;
    if (notify) {
        if (newDataRows > oldDataRows) {
            beginInsertRows(QModelIndex(), oldDataRows, newDataRows - 1);
        } else {
            beginRemoveRows(QModelIndex(), newDataRows, oldDataRows - 1);
        }
    }
    // Before shrinking, each non-empty row about to be dropped is reported so the observer keeps
    // its texts; when growing, the loop starts past the stored rows and reports nothing.
    for (size_t r = static_cast<size_t>(rows); r < m_cells.size(); ++r) {
        if (!m_cells[r].IsEmpty()) {
            RowChanging(static_cast<int>(r));
        }
    }
    const int oldRows = m_rows;
    m_rows = rows;
    // Rows dropped by a smaller count lose their texts; rows added later start empty.
    if (m_cells.size() > static_cast<size_t>(m_rows)) {
        m_cells.resize(static_cast<size_t>(m_rows));
    }
    if (notify) {
        if (newDataRows > oldDataRows) {
            endInsertRows();
        } else {
            endRemoveRows();
        }
    }
    if (!InBulk() && (oldRows == 0) != (m_rows == 0)) {  // the title row came or went
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(m_cols - 1, 0));
    }
}

void GridModel::SetCols(int cols) {
    // The column count is limited to what a PackedRow can hold.
    cols = std::clamp(cols, 0, PackedRow::kMaxCells);
    if (cols == m_cols) {
        return;
    }
    const bool notify = !InBulk();
    if (notify) {
        if (cols > m_cols) {
            beginInsertColumns(QModelIndex(), m_cols, cols - 1);
        } else {
            beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
        }
    }
    // Only a shrink loses texts, so only then are non-empty rows reported; when growing, the loop
    // condition is false from the start.
    for (size_t r = 0; r < m_cells.size() && cols < m_cols; ++r) {
        if (!m_cells[r].IsEmpty()) {
            RowChanging(static_cast<int>(r));
        }
    }
    const int oldCols = m_cols;
    m_cols = cols;
    // Stored rows are cut to the new count; widths of added columns start at the default.
    for (PackedRow& row : m_cells) {
        row.Truncate(m_cols);
    }
    m_colWidths.resize(static_cast<size_t>(m_cols), kDefaultColWidthTwips);
    if (notify) {
        if (cols > oldCols) {
            endInsertColumns();
        } else {
            endRemoveColumns();
        }
    }
}

bool GridModel::CodePageCells(int row, int firstCol, std::span<QByteArrayView> out) const {
    if (firstCol < 1) {
        return false;  // column 0's row number is no stored text
    }
    const auto r = static_cast<size_t>(row);
    // A row outside the grid or not stored reads as all-empty views, which still counts as a
    // successful read.
    if (row < 0 || row >= m_rows || r >= m_cells.size()) {
        std::fill(out.begin(), out.end(), QByteArrayView());
        return true;
    }
    // A row held as UTF-16 makes this false, and the caller reads it through Cell instead.
    if (!m_cells[r].CodePageCells(firstCol, out)) {
        return false;
    }
    // Columns past the grid's own show nothing, whatever the row holds.
    for (size_t k = static_cast<size_t>(std::max(m_cols - firstCol, 0)); k < out.size(); ++k) {
        out[k] = {};
    }
    return true;
}

GridCell GridModel::Cell(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) {
        return {};
    }
    const auto r = static_cast<size_t>(row);
    if (r >= m_cells.size()) {
        return {};
    }
    const PackedRow& cells = m_cells[r];
    // Column 0 of a data row that shows its number gives the number rather than stored text; row
    // 0's column 0 is read as stored text.
    if (col == 0 && row > 0 && cells.ShowsNumber()) {
        return GridCell::FromNumber(row);
    }
    return cells.Cell(col);
}

void GridModel::SetTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) {
        return;
    }
    // An unchanged text does nothing: no observer call and no signal, so an undo step sees no
    // change.
    if (TextMatrix(row, col) == text) {
        return;
    }
    const auto r = static_cast<size_t>(row);
    // The observer hears before the storage grows or the cell changes, so it receives the row's
    // old contents.
    RowChanging(row);
    if (r >= m_cells.size()) {
        m_cells.resize(r + 1);
    }
    if (col == 0 && row > 0) {
        // The row's own number is not stored: the row shows it.
        const bool number = text == QString::number(row);
        m_cells[r].SetCell(0, number ? QStringView() : QStringView(text));
        m_cells[r].SetShowsNumber(number);
    } else {
        m_cells[r].SetCell(col, text);
    }
    // Inside a bulk update the closing reset refreshes views, so per-cell signals are skipped.
    if (InBulk()) {
        return;
    }
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
    } else {
        // The view index is one row lower, since grid row 0 is the header.
        const QModelIndex changed = index(row - 1, col);
        Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    }
}

void GridModel::RowCellsChanged(int row, int firstCol, int lastCol) {
    // An empty range, such as firstCol 3 with lastCol 2 from an empty span, sends nothing.
    if (InBulk() || lastCol < firstCol) {
        return;
    }
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    } else {
        Q_EMIT dataChanged(index(row - 1, firstCol), index(row - 1, lastCol),
                           {Qt::DisplayRole, Qt::EditRole});
    }
}

PackedRow* GridModel::RowToChange(int row, bool anyText) {
    const auto r = static_cast<size_t>(row);
    // An existing row is reported even for an all-empty write, since that write may clear its
    // cells; storage is only extended for text.
    if (r >= m_cells.size() && !anyText) {
        return nullptr;  // an empty row needs no storage
    }
    RowChanging(row);
    if (r >= m_cells.size()) {
        m_cells.resize(r + 1);
    }
    return &m_cells[r];
}

void GridModel::SetRowTexts(int row, int firstCol, std::span<const QStringView> texts) {
    if (row < 0 || firstCol < 0 || row >= m_rows || firstCol >= m_cols) {
        return;
    }
    // Texts are cut to the columns from firstCol on: with 10 columns and firstCol 3, at most 7 are
    // used.
    texts = texts.first(std::min(texts.size(), static_cast<size_t>(m_cols - firstCol)));
    const bool anyText =
        std::any_of(texts.begin(), texts.end(), [](QStringView t) { return !t.isEmpty(); });
    PackedRow* cells = RowToChange(row, anyText);
    if (!cells) {
        return;
    }
    if (firstCol == 0 && row > 0 && !texts.empty()) {
        // Column 0 as SetTextMatrix reads it: the row's own number is shown, not stored.
        const bool number = texts[0] == QString::number(row);
        // All texts go in through one SetCells; if column 0 matched the row's number, it is then
        // emptied and the row shows the number instead.
        cells->SetCells(0, texts);
        if (number) {
            cells->SetCell(0, QStringView());
        }
        cells->SetShowsNumber(number);
    } else {
        cells->SetCells(firstCol, texts);
    }
    RowCellsChanged(row, firstCol, firstCol + static_cast<int>(texts.size()) - 1);
}

void GridModel::SetRowBytes(int row, std::span<const QByteArrayView> cells, bool showNumber) {
    // Only data rows take bytes; the title row is rejected.
    if (row < 1 || row >= m_rows) {
        return;
    }
    // The bytes fill columns 1 onward, so at most Cols()-1 of them are used.
    cells = cells.first(std::min(cells.size(), static_cast<size_t>(std::max(m_cols - 1, 0))));
    // A row that is to show its number needs a block even with no text, to carry the flag.
    const bool anyText = showNumber || std::any_of(cells.begin(), cells.end(),
                                                   [](QByteArrayView c) { return !c.isEmpty(); });
    PackedRow* rowCells = RowToChange(row, anyText);
    if (!rowCells) {
        return;
    }
    // This can add the show-number flag but not clear it: a row already showing its number keeps
    // doing so.
    rowCells->SetCodePageCells(1, cells, showNumber || rowCells->ShowsNumber());
    // The range includes column 0 only when a number is shown; the last column equals cells.size()
    // because the cells start at column 1.
    RowCellsChanged(row, showNumber ? 0 : 1, static_cast<int>(cells.size()));
}

void GridModel::SetRowCells(int row, int firstCol, std::span<const GridCell> cells) {
    // Because firstCol must be at least 1, row numbers are not copied from another grid, and the
    // row keeps its own show-number flag.
    if (row < 0 || firstCol < 1 || row >= m_rows || firstCol >= m_cols) {
        return;
    }
    cells = cells.first(std::min(cells.size(), static_cast<size_t>(m_cols - firstCol)));
    const bool anyText =
        std::any_of(cells.begin(), cells.end(), [](const GridCell& c) { return !c.isEmpty(); });
    PackedRow* rowCells = RowToChange(row, anyText);
    if (!rowCells) {
        return;
    }
    rowCells->SetCellsFrom(firstCol, cells, rowCells->ShowsNumber());
    RowCellsChanged(row, firstCol, firstCol + static_cast<int>(cells.size()) - 1);
}

void GridModel::Clear() {
    if (!InBulk()) {
        beginResetModel();
    }
    // Each non-empty row is reported before the vector is emptied, so the observer holds every
    // text that Clear removes.
    for (size_t r = 0; r < m_cells.size(); ++r) {
        if (!m_cells[r].IsEmpty()) {
            RowChanging(static_cast<int>(r));
        }
    }
    m_cells.clear();
    // A cleared grid counts as holding nothing unsaved.
    m_editState.MarkSaved();
    if (!InBulk()) {
        endResetModel();
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(m_cols - 1, 0));
    }
}

int GridModel::ColWidth(int col) const {
    if (col < 0 || col >= m_cols) {
        return 0;
    }
    return m_colWidths[static_cast<size_t>(col)];
}

void GridModel::SetColWidth(int col, int twips) {
    if (col < 0 || col >= m_cols) {
        return;
    }
    int& width = m_colWidths[static_cast<size_t>(col)];
    // Widths are signalled even inside a bulk update; the observer is not told of width changes.
    if (width == twips) {
        return;
    }
    width = twips;
    Q_EMIT columnWidthChanged(col, twips);
}

void GridModel::ExchangeRows(std::vector<std::pair<int, PackedRow>>& rows, int& rowCount,
                             std::vector<int>& colWidths) {
    int firstRow = INT_MAX;
    int lastRow = -1;
    // Each listed row is swapped with the grid's, and storage grows as needed, so the caller's
    // vector comes back holding the grid's former rows; the lowest and highest touched rows bound
    // one dataChanged.
    for (auto& [row, cells] : rows) {
        const auto r = static_cast<size_t>(row);
        if (r >= m_cells.size()) {
            m_cells.resize(r + 1);
        }
        std::swap(m_cells[r], cells);
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
    }
    const int oldRows = m_rows;
    if (rowCount != m_rows) {
        // Rows past the new count were all added by the step, so they are empty by now.
        const int oldDataRows = std::max(m_rows - 1, 0);
        const int newDataRows = std::max(rowCount - 1, 0);
        const bool notify = !InBulk() && oldDataRows != newDataRows;
        if (notify && newDataRows > oldDataRows) {
            beginInsertRows(QModelIndex(), oldDataRows, newDataRows - 1);
        } else if (notify) {
            beginRemoveRows(QModelIndex(), newDataRows, oldDataRows - 1);
        }
        m_rows = rowCount;
        if (m_cells.size() > static_cast<size_t>(m_rows)) {
            m_cells.resize(static_cast<size_t>(m_rows));
        }
        if (notify && newDataRows > oldDataRows) {
            endInsertRows();
        } else if (notify) {
            endRemoveRows();
        }
    }
    // The caller gets the old count back, so applying the same exchange again restores the grid.
    rowCount = oldRows;
    // The caller's widths are sized to the grid's column count, and missing ones are filled with
    // the default before the swap.
    colWidths.resize(m_colWidths.size(), kDefaultColWidthTwips);
    std::swap(colWidths, m_colWidths);
    if (InBulk()) {
        return;
    }
    // After the swap, colWidths holds the grid's former widths, so only columns whose width
    // differs are announced.
    for (int col = 0; col < m_cols; ++col) {
        if (m_colWidths[static_cast<size_t>(col)] != colWidths[static_cast<size_t>(col)]) {
            Q_EMIT columnWidthChanged(col, m_colWidths[static_cast<size_t>(col)]);
        }
    }
    // Row 0 is the header, so touching it refreshes every header section, and the view range then
    // starts at row 1.
    if (firstRow == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(m_cols - 1, 0));
        firstRow = 1;
    }
    // Rows past the new count are gone, so the range is clipped. If only row 0 changed, firstRow 1
    // exceeds lastRow 0, and with no rows listed the range stays empty, so no dataChanged is sent.
    lastRow = std::min(lastRow, m_rows - 1);
    if (firstRow <= lastRow && m_cols > 0) {
        Q_EMIT dataChanged(index(firstRow - 1, 0), index(lastRow - 1, m_cols - 1),
                           {Qt::DisplayRole, Qt::EditRole});
    }
}

GridModel::BulkUpdate::BulkUpdate(GridModel& model) : m_model(model) {
    m_model.BeginBulk();
}

GridModel::BulkUpdate::~BulkUpdate() {
    m_model.EndBulk();
}

void GridModel::BeginBulk() {
    // Only the outermost begin starts a reset; nested BulkUpdates only count depth.
    if (m_bulkDepth++ == 0) {
        beginResetModel();
    }
}

void GridModel::EndBulk() {
    // The outermost end finishes the reset and refreshes every header section, since header
    // signals were skipped inside.
    if (--m_bulkDepth == 0) {
        endResetModel();
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(m_cols - 1, 0));
    }
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Row 0 is the header, so views see Rows()-1 rows, or 0 when the grid has no rows.
    return parent.isValid() ? 0 : std::max(m_rows - 1, 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return TextMatrix(index.row() + 1, index.column());
    }
    if (role == Qt::TextAlignmentRole && index.column() == 0) {
        return QVariant::fromValue(Qt::AlignCenter);
    }
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Column 0 cannot be edited, which matches flags().
    if (!index.isValid() || role != Qt::EditRole || index.column() == 0) {
        return false;
    }
    const QString text = value.toString();
    // Only a real change marks the edit state, and it is marked before SetTextMatrix stores the
    // text.
    if (TextMatrix(index.row() + 1, index.column()) != text) {
        m_editState.MarkEdited();
    }
    SetTextMatrix(index.row() + 1, index.column(), text);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // With no rows there is no title row, so every header reads empty.
        return m_rows > 0 ? TextMatrix(0, section) : QString();
    }
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Column 0 holds the row numbers, a fixed column: selectable, never edited.
    if (index.column() == 0) {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
