// The survey checks over 100,000 grid rows: they run after every edit in the window, so they are
// timed against the coordinate export's walk over the same grid (the least any reduction costs).
#include <benchmark/benchmark.h>

#include <QIODevice>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "checks/SurveyChecks.h"
#include "convert/CoordinateExport.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"

namespace {

constexpr int kRows = 100000;

// A day's survey as a download leaves it: a station every 50 rows with its backsight measured
// back, B and A points, measurements (about 58 %), every tenth of them measuring a point again.
// A handful of faults (a zero distance, a typed instrument height) so findings are made too.
const GridModel& Survey() {
    static GridModel* grid = nullptr;
    if (grid != nullptr) {
        return *grid;
    }
    grid = new GridModel;
    GridLayout::ClearAndReset(*grid);
    GridModel::BulkUpdate bulk(*grid);
    grid->SetRows(kRows + 1);
    for (int row = 1; row <= kRows; ++row) {
        auto set = [&](std::initializer_list<QString> cells) {
            int col = 0;
            for (const QString& cell : cells) {
                grid->SetTextMatrix(row, ++col, cell);
            }
        };
        const QString north = QString::number(3000.0 + (row % 991) * 0.419, 'f', 3);
        const QString east = QString::number(5000.0 + (row % 997) * 0.731, 'f', 3);
        if (row % 50 == 1) {
            set({"C", QString::number(row), "STN", north, east, "102.350",
                 row % 5000 == 1 ? "15.5" : "1.550"});
        } else if (row % 5 == 0) {
            set({"B", QString::number(row), "FENCE", north, east, "101.275"});
        } else if (row % 5 == 1) {
            set({"A", QString::number(row), north, east, "100.900"});
        } else {
            const int number = row % 10 == 2 ? row - 10 : row;
            set({"E", QString::number(number), "TOPO",
                 QString::number(85.0 + (row % 100) * 0.1, 'f', 4),
                 QString::number((row * 7) % 360, 'f', 4), "1.500",
                 row % 9973 == 0 ? QStringLiteral("0")
                                 : QString::number(10.0 + (row % 300), 'f', 3)});
        }
    }
    return *grid;
}

class DiscardDevice : public QIODevice {
public:
    DiscardDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

void BM_Checks(benchmark::State& state) {
    const GridModel& grid = Survey();
    size_t findings = 0;
    for (auto _ : state) {
        const SurveyChecks::Report report = SurveyChecks::Run(grid, {});
        findings = report.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["rows"] = kRows;
}

// What the window pays to hand the checks a copy of the grid they can read on another thread.
void BM_CopyForChecks(benchmark::State& state) {
    const GridModel& grid = Survey();
    for (auto _ : state) {
        GridModel copy;
        GridModel::BulkUpdate bulk(copy);
        copy.SetCols(8);
        copy.SetRows(grid.Rows());
        GridCell cells[7];
        for (int row = 1; row < grid.Rows(); ++row) {
            for (int col = 1; col <= 7; ++col) {
                cells[col - 1] = grid.Cell(row, col);
            }
            copy.SetRowCells(row, 1, cells);
        }
        benchmark::DoNotOptimize(copy.Rows());
    }
}

void BM_ExportWalkForComparison(benchmark::State& state) {
    const GridModel& grid = Survey();
    for (auto _ : state) {
        DiscardDevice device;
        CoordinateExport::Write(grid, {PointLayout::Csv, ","}, device);
    }
}

// The machines are shared: with --benchmark_repetitions the fastest run is the one to read.
double Fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_Checks)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CopyForChecks)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ExportWalkForComparison)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace
