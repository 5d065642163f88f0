#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "grid/GridModel.h"
#include "grid/PackedRow.h"

// The grid's undo and redo. An edit (typing, Delete, a paste, an import) runs inside a Step;
// the grid tells the history each row before it changes, and the step keeps those rows only,
// so undoing one typed cell in a grid of a million records costs one row. Undo and redo
// exchange the kept rows with the grid's, which turns the step around at no further cost.
//
// A change made outside any step (a download, Open, Clear, an upload's progress rows) is a new
// document: the history is emptied, since its rows no longer fit the grid.
class GridHistory : public QObject, private GridChangeObserver {
    Q_OBJECT

public:
    // Oldest steps go once there are more, or once they hold more bytes; the newest step
    // always stays.
    static constexpr int kDefaultStepLimit = 100;
    static constexpr size_t kDefaultByteLimit = size_t{128} << 20;

    explicit GridHistory(GridModel& grid, QObject* parent = nullptr);
    ~GridHistory() override;

    // Records the grid's changes while it lives as one step called `name` ("Paste"). Steps may
    // nest; the outermost one is the step. A step that changed nothing is not kept.
    class Step {
    public:
        Step(GridHistory& history, const QString& name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        GridHistory& m_history;
    };

    bool CanUndo() const { return !m_done.empty(); }
    bool CanRedo() const { return !m_undone.empty(); }
    // The name of the step Undo (Redo) would take back; empty when there is none.
    QString UndoName() const;
    QString RedoName() const;
    void Undo();
    void Redo();
    void Clear();

    int StepCount() const { return static_cast<int>(m_done.size() + m_undone.size()); }
    // What the kept rows take, for the limit and the benchmarks.
    size_t ByteSize() const { return m_bytes; }
    void SetLimits(int steps, size_t bytes);

Q_SIGNALS:
    // Undo or redo became possible or impossible, or their names changed.
    void changed();

private:
    struct Entry {
        QString name;
        std::vector<std::pair<int, PackedRow>> rows;  // the other version of each touched row
        int rowCount = 0;
        std::vector<int> colWidths;
        uint64_t versionBefore = 0;
        uint64_t versionAfter = 0;
        size_t bytes = 0;
    };

    void RowChanging(int row, const PackedRow& cells) override;
    void Begin(const QString& name);
    void End();
    void Exchange(Entry& entry);
    void TrimToLimits();
    static size_t BytesOf(const Entry& entry);

    GridModel& m_grid;
    std::vector<Entry> m_done;
    std::vector<Entry> m_undone;
    size_t m_bytes = 0;
    int m_stepLimit = kDefaultStepLimit;
    size_t m_byteLimit = kDefaultByteLimit;

    // The step being recorded.
    int m_depth = 0;
    Entry m_recording;
    std::vector<bool> m_kept;  // rows already kept in it
    uint64_t m_savedVersionBefore = 0;
};
