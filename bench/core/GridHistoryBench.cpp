// Undo on a grid of 100,000 records: what one typed cell, a pasted block and a whole import
// keep in the history, and how long recording, undo and redo take.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "convert/CoordinateImport.h"
#include "grid/GridClipboard.h"
#include "grid/GridHistory.h"
#include "grid/GridModel.h"
#include "transfer/DownloadGrid.h"

namespace {

constexpr int kRecords = 100000;

void FillRecords(GridModel& grid) {
    QByteArray text;
    text.reserve(kRecords * 52);
    for (int i = 1; i <= kRecords; ++i) {
        text += "E," + QByteArray::number(i) + ",PCODE,123.4567,234.5678,1.500,90.1234\r\n";
    }
    text += '\x04';
    FillGridFromText(grid, text);
}

QString PastedBlock(int rows) {
    QString text;
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("P%1\tCODE\t1.0\t2.0\t3.0\n").arg(i);
    }
    return text;
}

QByteArray CoordinateLines(int count) {
    QByteArray text;
    for (int i = 1; i <= count; ++i) {
        text += "P" + QByteArray::number(i) + ",1000.123,2000.456,50.789,CODE\r\n";
    }
    return text;
}

// One step, then undo and redo, timed together; the history's bytes after the step.
template <typename Edit>
void RunStep(benchmark::State& state, const char* name, Edit edit) {
    GridModel grid;
    FillRecords(grid);
    GridHistory history(grid);
    size_t kept = 0;
    for (auto _ : state) {
        {
            GridHistory::Step step(history, QString::fromLatin1(name));
            edit(grid);
        }
        kept = history.ByteSize();
        history.Undo();
        history.Redo();
        history.Undo();
    }
    state.counters["history_KB"] = static_cast<double>(kept) / 1024.0;
}

void BM_UndoTypedCell(benchmark::State& state) {
    RunStep(state, "Typing", [](GridModel& grid) {
        grid.setData(grid.index(50000, 4), QStringLiteral("90.0000"), Qt::EditRole);
    });
}
BENCHMARK(BM_UndoTypedCell)->Unit(benchmark::kMicrosecond);

void BM_UndoPastedBlock(benchmark::State& state) {
    const QString block = PastedBlock(static_cast<int>(state.range(0)));
    RunStep(state, "Paste",
            [&block](GridModel& grid) { GridClipboard::Paste(grid, 10, 2, block); });
}
BENCHMARK(BM_UndoPastedBlock)->Arg(1000)->Unit(benchmark::kMillisecond);

// The import replaces all 100,000 records with 100,000 points: the largest step there is.
void BM_UndoImport(benchmark::State& state) {
    const QByteArray lines = CoordinateLines(kRecords);
    RunStep(state, "Import",
            [&lines](GridModel& grid) { CoordinateImport::Import(lines, 0, grid); });
}
BENCHMARK(BM_UndoImport)->Unit(benchmark::kMillisecond);

}  // namespace
