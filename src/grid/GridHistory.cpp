#include "grid/GridHistory.h"

#include <algorithm>

GridHistory::GridHistory(GridModel& grid, QObject* parent) : QObject(parent), m_grid(grid) {
    m_grid.SetChangeObserver(this);
}

GridHistory::~GridHistory() {
    m_grid.SetChangeObserver(nullptr);
}

GridHistory::Step::Step(GridHistory& history, const QString& name) : m_history(history) {
    m_history.Begin(name);
}

GridHistory::Step::~Step() {
    m_history.End();
}

QString GridHistory::UndoName() const {
    return m_done.empty() ? QString() : m_done.back().name;
}

QString GridHistory::RedoName() const {
    return m_undone.empty() ? QString() : m_undone.back().name;
}

void GridHistory::Begin(const QString& name) {
    if (m_depth++ > 0) {
        return;
    }
    m_recording = Entry();
    m_recording.name = name;
    m_recording.rowCount = m_grid.Rows();
    m_recording.colWidths = m_grid.ColWidths();
    m_recording.versionBefore = m_grid.EditState().Version();
    m_savedVersionBefore = m_grid.EditState().SavedVersion();
    m_kept.clear();
}

void GridHistory::End() {
    if (--m_depth > 0) {
        return;
    }
    Entry entry = std::move(m_recording);
    m_recording = Entry();
    m_kept.clear();
    m_kept.shrink_to_fit();
    if (entry.rows.empty() && entry.rowCount == m_grid.Rows() &&
        entry.colWidths == m_grid.ColWidths()) {
        return;  // nothing changed: nothing to undo
    }
    GridEditState& state = m_grid.EditState();
    if (state.Version() == entry.versionBefore) {
        state.MarkEdited();  // every step is an edit, whether or not its command said so
    }
    // An import empties the grid on its way, which counts as saved; the grid before the step
    // is what the saved mark belongs to.
    state.SetSavedVersion(m_savedVersionBefore);
    entry.versionAfter = state.Version();
    entry.bytes = BytesOf(entry);
    m_bytes += entry.bytes;
    for (const Entry& dropped : m_undone) {
        m_bytes -= dropped.bytes;
    }
    m_undone.clear();
    m_done.push_back(std::move(entry));
    TrimToLimits();
    Q_EMIT changed();
}

void GridHistory::RowChanging(int row, const PackedRow& cells) {
    if (m_depth == 0) {
        // A change no step records: the kept rows no longer fit the grid.
        if (!m_done.empty() || !m_undone.empty()) {
            Clear();
        }
        return;
    }
    const auto r = static_cast<size_t>(row);
    if (r < m_kept.size() && m_kept[r]) {
        return;  // the row as it was before the step is kept already
    }
    if (r >= m_kept.size()) {
        m_kept.resize(std::max(r + 1, m_kept.size() * 2), false);
    }
    m_kept[r] = true;
    m_recording.rows.emplace_back(row, cells.Clone());
}

void GridHistory::Exchange(Entry& entry) {
    m_bytes -= entry.bytes;
    m_grid.ExchangeRows(entry.rows, entry.rowCount, entry.colWidths);
    entry.bytes = BytesOf(entry);
    m_bytes += entry.bytes;
}

void GridHistory::Undo() {
    if (m_done.empty() || m_depth > 0) {
        return;
    }
    Entry entry = std::move(m_done.back());
    m_done.pop_back();
    Exchange(entry);
    m_grid.EditState().SetVersion(entry.versionBefore);
    m_undone.push_back(std::move(entry));
    Q_EMIT changed();
}

void GridHistory::Redo() {
    if (m_undone.empty() || m_depth > 0) {
        return;
    }
    Entry entry = std::move(m_undone.back());
    m_undone.pop_back();
    Exchange(entry);
    m_grid.EditState().SetVersion(entry.versionAfter);
    m_done.push_back(std::move(entry));
    Q_EMIT changed();
}

void GridHistory::Clear() {
    if (m_done.empty() && m_undone.empty()) {
        return;
    }
    m_done.clear();
    m_undone.clear();
    m_bytes = 0;
    Q_EMIT changed();
}

void GridHistory::SetLimits(int steps, size_t bytes) {
    m_stepLimit = std::max(steps, 1);
    m_byteLimit = bytes;
    TrimToLimits();
}

void GridHistory::TrimToLimits() {
    // Redo steps go first (they are the least likely to be wanted), then the oldest undo steps.
    while (StepCount() > 1 && (StepCount() > m_stepLimit || m_bytes > m_byteLimit)) {
        if (!m_undone.empty()) {
            m_bytes -= m_undone.front().bytes;
            m_undone.erase(m_undone.begin());
        } else {
            m_bytes -= m_done.front().bytes;
            m_done.erase(m_done.begin());
        }
    }
}

size_t GridHistory::BytesOf(const Entry& entry) {
    size_t bytes = sizeof(Entry) + entry.colWidths.capacity() * sizeof(int) +
                   entry.rows.capacity() * sizeof(entry.rows.front());
    for (const auto& [row, cells] : entry.rows) {
        bytes += cells.ByteSize();
    }
    return bytes;
}
