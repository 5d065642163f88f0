// Grid files, coordinate import and the two reports over 100,000 rows. Each benchmark also
// reports the process's peak resident memory before and after its runs (run one benchmark per
// process, --benchmark_filter, for a clean figure).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "convert/CoordinateImport.h"
#include "convert/CoordinateReader.h"
#include "convert/GridFile.h"
#include "files/TextFileReader.h"
#include "files/TextFileWriter.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"
#include "text/CodePage.h"

namespace {

constexpr int kRows = 100'000;

// ru_maxrss is the process's peak since start, in KiB on Linux, so dividing by 1024 gives MiB. The
// value never drops, which is why earlier benchmarks in the same process raise later figures.
double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A download of kRows records, alternating measurement (E) and angle (D) rows.
void FillDownload(GridModel& grid) {
    // The bulk update is created before the reset and lives until the function returns, so it
    // spans the reset and every cell write.
    GridModel::BulkUpdate bulk(grid);
    GridLayout::ResetGrid(grid);
    // Row 0 is left out of the data, so records occupy rows 1 to kRows. Column 0 of each record
    // holds its row number.
    grid.SetRows(kRows + 1);
    for (int row = 1; row <= kRows; ++row) {
        grid.SetTextMatrix(row, 0, QString::number(row));
        // Odd rows become E and even rows D, so row 3 is E and row 4 is D.
        grid.SetTextMatrix(row, 1, row % 2 ? QStringLiteral("E") : QStringLiteral("D"));
        grid.SetTextMatrix(row, 2, QStringLiteral("P%1").arg(row));
        // Only every seventh row (7, 14, 21, ...) gets a code; the rest stay empty.
        grid.SetTextMatrix(row, 3, row % 7 ? QString() : QStringLiteral("TREE"));
        // For example, row 361 gets "1.1234" and row 181 gets "1.5125" in the next column.
        grid.SetTextMatrix(row, 4, QStringLiteral("%1.1234").arg(row % 360));
        grid.SetTextMatrix(row, 5, QStringLiteral("%1.5125").arg(row % 180));
        grid.SetTextMatrix(row, 6, QStringLiteral("1.500"));
        grid.SetTextMatrix(row, 7, QStringLiteral("%1.250").arg(row % 1000));
    }
}

// rss_peak_MiB is read after the runs and includes all setup. Comparing it with the value taken
// before the loop shows what the timed work added.
void ReportMemory(benchmark::State& state, double before) {
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_peak_MiB"] = PeakRssMiB();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SaveGridFile(benchmark::State& state) {
    GridModel grid;
    FillDownload(grid);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.txt"));
    // Taken after the grid is filled, so the fill's memory is already part of the baseline.
    const double before = PeakRssMiB();
    for (auto _ : state) {
        // Each iteration formats the whole grid to text again and overwrites the same file.
        const FileResult written = TextFileWriter::Write(path, GridFile::Format(grid));
        benchmark::DoNotOptimize(written.status);
    }
    ReportMemory(state, before);
}
BENCHMARK(BM_SaveGridFile)->Unit(benchmark::kMillisecond);

void BM_OpenGridFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.txt"));
    {
        GridModel source;
        FillDownload(source);
        TextFileWriter::Write(path, GridFile::Format(source));
    }
    GridModel grid;
    const double before = PeakRssMiB();
    for (auto _ : state) {
        QByteArray content;
        // The read happens inside the loop, so the timing covers reading from disk as well as
        // parsing. The read's result is not checked.
        TextFileReader::ReadAll(path, &content);
        // Resetting before every load makes each iteration start from the same cleared grid as the
        // first.
        GridLayout::ClearAndReset(grid);
        GridFile::Load(content, grid);
        benchmark::DoNotOptimize(grid.Rows());
    }
    ReportMemory(state, before);
}
BENCHMARK(BM_OpenGridFile)->Unit(benchmark::kMillisecond);

void BM_ImportCoordinates(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coords.txt"));
    {
        QByteArray content;
        for (int i = 1; i <= kRows; ++i) {
            // For example, i = 1 gives "1\tK1\tCODE\t5000.125\t3000.250\t100.000\r\n": six
            // tab-separated fields ending in CRLF.
            content += QByteArray::number(i) + "\tK" + QByteArray::number(i) + "\tCODE\t" +
                       QByteArray::number(5000 + i * 0.125, 'f', 3) + '\t' +
                       QByteArray::number(3000 + i * 0.25, 'f', 3) + "\t100.000\r\n";
        }
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    GridModel grid;
    const double before = PeakRssMiB();
    for (auto _ : state) {
        QByteArray content;
        TextFileReader::ReadAll(path, &content);
        // Every iteration reads the file again and imports it into the same grid.
        benchmark::DoNotOptimize(
            CoordinateImport::Import(content, InputLayout::kNumPtCodeYXZ, grid));
    }
    ReportMemory(state, before);
}
BENCHMARK(BM_ImportCoordinates)->Unit(benchmark::kMillisecond);

// The report's Format function is a template argument, so both reports share the same setup, file
// writing and memory counters.
template <QString (*Format)(const GridModel&)>
void BM_Report(benchmark::State& state) {
    GridModel grid;
    FillDownload(grid);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    const double before = PeakRssMiB();
    for (auto _ : state) {
        const FileResult written = TextFileWriter::Write(path, Format(grid));
        benchmark::DoNotOptimize(written.status);
    }
    ReportMemory(state, before);
}
// Name replaces the name derived from the template with a readable one for each report.
BENCHMARK_TEMPLATE(BM_Report, &DistanceAngleReport::Format)
    ->Name("BM_DistanceAngleReport")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Report, &AngleReport::Format)
    ->Name("BM_AngleReport")
    ->Unit(benchmark::kMillisecond);

}  // namespace
