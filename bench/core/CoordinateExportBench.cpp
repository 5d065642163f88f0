// Coordinate export of 100,000 grid rows in each layout, DXF, and the GeoJSON, LandXML and CSV
// outputs for other programs: formatting alone (to a device that discards) and the whole
// command's work (a file written through a temporary file).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QIODevice>
#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <sys/resource.h>

#include "convert/CoordinateExport.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"

namespace {

constexpr int kRows = 100000;

enum Mix { kSurvey, kPointsOnly };

// kSurvey: a survey as a download leaves it, a station every 50 rows, then B and A points and
// measurements (zenith angle, direction, target height, slope distance) in turn, about 58 %
// measurements. kPointsOnly: 100,000 B points with ready coordinates.
const GridModel& Grid(Mix mix) {
    static GridModel* grids[2] = {};
    GridModel*& grid = grids[mix];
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
        const QString number = QString::number(row);
        const QString north = QString::number(3000.0 + (row % 991) * 0.419, 'f', 3);
        const QString east = QString::number(5000.0 + (row % 997) * 0.731, 'f', 3);
        if (mix == kPointsOnly || row % 5 == 0) {
            set({"B", number, "FENCE", north, east, "101.275"});
        } else if (row % 50 == 1) {
            set({"C", number, "STN", north, east, "102.350", "1.550"});
        } else if (row % 5 == 1) {
            set({"A", number, north, east, "100.900"});
        } else {
            set({"E", number, "TOPO", QString::number(85.0 + (row % 100) * 0.1, 'f', 4),
                 QString::number((row * 7) % 360, 'f', 4), "1.500",
                 QString::number(10.0 + (row % 300), 'f', 3)});
        }
    }
    return *grid;
}

// Takes everything and keeps nothing, so only the formatting is timed.
class DiscardDevice : public QIODevice {
public:
    DiscardDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        written += size;
        return size;
    }
};

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const Geo::CoordinateSystem kUtm33{32633, QStringLiteral("WGS 84 / UTM zone 33N")};

const char* LayoutName(int64_t position) {
    static const char* const kNames[] = {"PtXYZCode", "PtYXZCode",    "PtCodeXYZ",
                                         "PtCodeYXZ", "NumPtCodeYXZ", "Dxf",
                                         "GeoJson",   "LandXml",      "Csv"};
    return kNames[position];
}

void Label(benchmark::State& state) {
    state.SetLabel(std::string(LayoutName(state.range(0))) +
                   (state.range(1) == kSurvey ? " survey" : " points"));
}

void BM_Format(benchmark::State& state) {
    const GridModel& grid = Grid(static_cast<Mix>(state.range(1)));
    // GeoJSON is longitude and latitude: the points are placed in UTM zone 33N.
    const CoordinateExport::Options options{
        static_cast<PointLayout>(state.range(0)), ",", {}, kUtm33};
    Label(state);
    qint64 bytes = 0;
    for (auto _ : state) {
        DiscardDevice device;
        CoordinateExport::Write(grid, options, device);
        bytes = device.written;
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_WriteFile(benchmark::State& state) {
    const GridModel& grid = Grid(static_cast<Mix>(state.range(1)));
    // GeoJSON is longitude and latitude: the points are placed in UTM zone 33N.
    const CoordinateExport::Options options{
        static_cast<PointLayout>(state.range(0)), ",", {}, kUtm33};
    Label(state);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    const long peakBefore = PeakRssKiB();
    for (auto _ : state) {
        if (!CoordinateExport::WriteFile(grid, options, path).Ok()) {
            state.SkipWithError("export failed");
        }
    }
    // The grid itself is built before; what the export adds on top of it is the growth.
    state.counters["peakRssKiB"] = static_cast<double>(PeakRssKiB());
    state.counters["peakGrowthKiB"] = static_cast<double>(PeakRssKiB() - peakBefore);
}

void Layouts(benchmark::internal::Benchmark* bench) {
    for (int64_t layout = 0; layout <= 8; ++layout) {
        bench->Args({layout, kSurvey});
    }
    for (int64_t layout : {0, 5, 6, 7, 8}) {
        bench->Args({layout, kPointsOnly});
    }
}

// The machines are shared: with --benchmark_repetitions the fastest run is the one to read.
double Fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_Format)
    ->Apply(Layouts)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WriteFile)
    ->Apply(Layouts)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace
