// The split of a finished download into the grid: 100,000 received lines of about 50 bytes.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <malloc.h>
#include <sys/resource.h>

#include "grid/GridModel.h"
#include "transfer/DownloadGrid.h"

namespace {

// Each line is 43 bytes for record 1 and 48 for record 100000, so reserving 52 per line holds the
// whole text in one allocation. A single 0x04 byte follows the last line.
QByteArray ReceivedLines(int count) {
    QByteArray text;
    text.reserve(count * 52);
    for (int i = 1; i <= count; ++i) {
        text += "E," + QByteArray::number(i) + ",PCODE,123.4567,234.5678,1.500,90.1234\r\n";
    }
    text += '\x04';
    return text;
}

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_FillGridFromText(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const QByteArray received = ReceivedLines(lines);
    // The process's peak only grows: taken once, before the first grid is built.
    static const long peakBefore = PeakRssKiB();
    // glibc's uordblks counts the bytes in chunks currently allocated. It is sampled again inside
    // the loop while the grid is still in scope, so the difference is the heap the filled grid
    // holds. The last iteration's value is the one reported.
    const size_t heapBefore = mallinfo2().uordblks;
    size_t retained = 0;
    for (auto _ : state) {
        GridModel grid;
        FillGridFromText(grid, received);
        benchmark::DoNotOptimize(grid.Rows());
        retained = mallinfo2().uordblks - heapBefore;
    }
    state.counters["received_MB"] = static_cast<double>(received.size()) / 1e6;
    state.counters["grid_heap_MB"] = static_cast<double>(retained) / 1e6;
    // ru_maxrss is in KiB on Linux, so dividing by 1024 gives MiB.
    state.counters["peak_rss_growth_MB"] = static_cast<double>(PeakRssKiB() - peakBefore) / 1024.0;
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FillGridFromText)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
