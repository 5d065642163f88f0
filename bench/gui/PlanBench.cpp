// The plan with 100,000 points: loading it from the grid, and drawing one 1600x1200 frame
// fitted, zoomed in (a pan or zoom step) and zoomed in far enough for labels; reading its codes
// against the default code table and drawing it with its line work.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "codes/CodeTableFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "plan/PlanModel.h"
#include "plan/PlanView.h"
#include "plan/render/PlanPainter.h"

namespace {

// The survey of bench/export_cli.sh: a station every 50 rows, B and A points, measurements.
void FillSurvey(GridModel& grid, int rows) {
    GridLayout::ClearAndReset(grid);
    GridModel::BulkUpdate bulk(grid);
    grid.SetRows(rows + 1);
    for (int i = 1; i <= rows; ++i) {
        const double x = 3000 + (i % 991) * 0.419;
        const double y = 5000 + (i % 997) * 0.731;
        QStringList cells;
        if (i % 5 == 0) {
            cells = {"B",
                     QString::number(i),
                     "FENCE",
                     QString::number(x, 'f', 3),
                     QString::number(y, 'f', 3),
                     "101.275"};
        } else if (i % 50 == 1) {
            cells = {"C",
                     QString::number(i),
                     "STN",
                     QString::number(x, 'f', 3),
                     QString::number(y, 'f', 3),
                     "102.350",
                     "1.550"};
        } else if (i % 5 == 1) {
            cells = {"A", QString::number(i), QString::number(x, 'f', 3),
                     QString::number(y, 'f', 3), "100.900"};
        } else {
            cells = {"E",
                     QString::number(i),
                     "TOPO",
                     QString::number(85 + (i % 100) * 0.1, 'f', 4),
                     QString::number((i * 7) % 360, 'f', 4),
                     "1.500",
                     QString::number(10 + (i % 300), 'f', 3)};
        }
        for (int c = 0; c < cells.size(); ++c) {
            grid.SetTextMatrix(i, c + 1, cells[c]);
        }
    }
}

const GridModel& Survey() {
    static GridModel* grid = [] {
        auto* g = new GridModel;
        FillSurvey(*g, 100000);
        return g;
    }();
    return *grid;
}

void BM_PlanLoad(benchmark::State& state) {
    const GridModel& grid = Survey();
    for (auto _ : state) {
        PlanModel model(grid);
        benchmark::DoNotOptimize(model.Count());
    }
}
BENCHMARK(BM_PlanLoad)->Unit(benchmark::kMillisecond);

// range(0): zoom factor over the fitted view; range(1): station lines on.
void BM_PlanFitAndDraw(benchmark::State& state) {
    const PlanModel model(Survey());
    QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    PlanStyle style;
    style.stationLines = state.range(1) != 0;
    PlanFrameStats stats;
    for (auto _ : state) {
        PlanView view;
        view.SetSize(QSizeF(1600, 1200));
        view.Fit(model.Extent());
        if (state.range(0) > 1) {
            view.ZoomAt(QPointF(800, 600), static_cast<double>(state.range(0)));
        }
        QPainter painter(&image);
        stats = PaintPlan(painter, model, view, style);
    }
    state.counters["points"] = model.Count();
    state.counters["symbols"] = stats.symbols;
    state.counters["labels"] = stats.labels;
    state.counters["lines"] = stats.lines;
}
BENCHMARK(BM_PlanFitAndDraw)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({8, 1})
    ->Args({64, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

const CodeTable& DefaultCodes() {
    static const CodeTable table = CodeTableFile::Load({}).table;
    return table;
}

// Every reload of the plan reads the codes again: styles for 100,000 points and the line work
// (here one FENCE line of 20,000 points).
void BM_PlanApplyCodes(benchmark::State& state) {
    PlanModel model(Survey());
    for (auto _ : state) {
        model.ApplyCodes(DefaultCodes());
        benchmark::DoNotOptimize(model.Lines().size());
    }
}
BENCHMARK(BM_PlanApplyCodes)->Unit(benchmark::kMillisecond);

// range(0): zoom factor over the fitted view.
void BM_PlanCodedDraw(benchmark::State& state) {
    PlanModel model(Survey());
    model.ApplyCodes(DefaultCodes());
    QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    PlanStyle style;
    PlanFrameStats stats;
    for (auto _ : state) {
        PlanView view;
        view.SetSize(QSizeF(1600, 1200));
        view.Fit(model.Extent());
        if (state.range(0) > 1) {
            view.ZoomAt(QPointF(800, 600), static_cast<double>(state.range(0)));
        }
        QPainter painter(&image);
        stats = PaintPlan(painter, model, view, style);
    }
    state.counters["symbols"] = stats.symbols;
    state.counters["codeLines"] = stats.codeLines;
}
BENCHMARK(BM_PlanCodedDraw)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
