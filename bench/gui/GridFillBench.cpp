// Fills 100,000 rows x 8 cells through the grid's own operations and shows them in the view.
#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <optional>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"

namespace {

// Reads VmHWM, the peak resident size in kB that Linux lists in /proc/self/status. For example,
// "VmHWM:    123456 kB" is trimmed to "123456 kB" and its first word gives 123456. Returns 0 if
// the file cannot be opened or has no such line.
long PeakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
        }
    }
    return 0;
}

void FillAndShow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool bulk = state.range(1) != 0;
    // cells[0] is never written, because column 0 receives the row number instead.
    const QString cells[8] = {QString(),
                              QStringLiteral("E"),
                              QStringLiteral("1024"),
                              QStringLiteral("FENCE"),
                              QStringLiteral("90.1230"),
                              QStringLiteral("181.4410"),
                              QStringLiteral("1.500"),
                              QStringLiteral("123.456")};
    for (auto _ : state) {
        GridModel model;
        GridView view(model);
        view.resize(900, 600);
        view.show();
        GridLayout::ResetGrid(model);
        {
            // The optional lets one loop body run with or without a bulk update. The enclosing
            // block ends the batch before the view is scrolled and drawn.
            std::optional<GridModel::BulkUpdate> batch;
            if (bulk) {
                batch.emplace(model);
            }
            model.SetRows(rows + 1);
            for (int row = 1; row <= rows; ++row) {
                model.SetTextMatrix(row, 0, QString::number(row));
                for (int col = 1; col < 8; ++col) {
                    model.SetTextMatrix(row, col, cells[col]);
                }
            }
        }
        view.scrollToBottom();
        // Pending events are handled first so that the grab renders the view after it has reacted
        // to the fill and the scroll.
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.grab());
    }
    // The peak never drops, so unless the runs are filtered apart, the bulk=0 run's figure also
    // includes the bulk=1 run's peak.
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
}
// This gives two runs of 100000 rows, with bulk on and off, each fixed at three iterations.
BENCHMARK(FillAndShow)
    ->ArgsProduct({{100000}, {1, 0}})
    ->ArgNames({"rows", "bulk"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
