#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <vector>

#include "codes/StyleBook.h"
#include "convert/PointLayout.h"
#include "convert/SurveyPoints.h"
#include "plan/PlanGeometry.h"
#include "plan/SpatialIndex.h"

class CodeTable;
class GridModel;

// A line of the line work, through points of the plan.
struct PlanLine {
    int colour = 7;  // CAD colour index
    bool closed = false;
    std::vector<int> points;
};

// One point of the plan: what drawing it takes. Its texts stay in the grid (PlanModel::Texts);
// a plan of a million points holds no text per point.
struct PlanPoint {
    int row = 0;       // the grid row
    int station = -1;  // a measured point's station, as an index into the points; -1 for none
    SurveyPoints::Kind kind = SurveyPoints::Kind::Coordinate;
};

// The grid's points as the coordinate export yields them, ready to draw: positions, kinds,
// which station each measured point was reduced from, the extent, and a spatial index. Points
// whose X or Y is not a number, or whose position is made up (SurveyPoints::MadeUp), have no
// place in a plan; they are left out and counted. The model reads the grid it was loaded from
// for the texts of a point, so that grid must outlive it.
class PlanModel {
public:
    PlanModel() = default;
    explicit PlanModel(const GridModel& grid) { Load(grid); }
    PlanModel(const PlanModel&) = delete;
    PlanModel& operator=(const PlanModel&) = delete;

    void Load(const GridModel& grid);
    // Reads the points' codes against a code table: a style (symbol, colour, layer) for every
    // point and the line work, as the CAD drawing has them. Until then points show their kind.
    void ApplyCodes(const CodeTable& table);

    int Count() const { return static_cast<int>(m_points.size()); }
    bool Empty() const { return m_points.empty(); }
    const PlanPoint& Point(int i) const { return m_points[static_cast<size_t>(i)]; }
    double East(int i) const { return m_east[static_cast<size_t>(i)]; }
    double North(int i) const { return m_north[static_cast<size_t>(i)]; }
    // The point's texts as the coordinate export writes them, in code-page bytes: read from its
    // grid row, a measured point's coordinates from its reduced position. Empty texts when the
    // row has gone from the grid since the model was loaded.
    PointFields Texts(int i) const;

    // Records the export walks whose X or Y is not a number, or whose position is made up.
    int LeftOut() const { return m_leftOut; }
    // The extent of all points; all zero when there are none.
    const PlanExtent& Extent() const { return m_extent; }
    // Built on first use: a picture drawn once (the CLI) never asks for it. Not for use from
    // two threads at once.
    const SpatialIndex& Index() const;

    // The point drawn for a grid row, or -1.
    int PointAtRow(int row) const;

    // Point indices in drawing order: measured points first, then backsights and coordinate
    // records, stations last, so the fewer and more important symbols stay on top.
    const std::vector<int>& DrawOrder() const { return m_drawOrder; }

    bool Coded() const { return m_coded; }
    // A point's style, an index into Styles(); only when Coded().
    int StyleOf(int i) const { return m_styleOf[static_cast<size_t>(i)]; }
    const QList<DrawStyle>& Styles() const { return m_styles; }
    const std::vector<PlanLine>& Lines() const { return m_lines; }

private:
    enum class Trim { Leading, Trailing };
    // A cell of the grid in code-page bytes, trimmed at one end as the walker trims it.
    void EncodeCell(int row, int col, Trim trim, QByteArray& out) const;
    void TextsInto(int i, PointFields& out) const;

    const GridModel* m_grid = nullptr;
    std::vector<PlanPoint> m_points;
    std::vector<double> m_east;
    std::vector<double> m_north;
    // A measured point's reduced height, which no cell holds; NaN for the others.
    std::vector<double> m_height;
    // The points with an empty point number, which the export numbers by the count of points
    // before them: that count. Few surveys have any.
    QHash<int, int> m_countBefore;
    std::vector<int> m_pointOfRow;
    std::vector<int> m_drawOrder;
    PlanExtent m_extent;
    mutable SpatialIndex m_index;
    mutable bool m_indexBuilt = false;
    int m_leftOut = 0;
    bool m_coded = false;
    std::vector<int> m_styleOf;
    QList<DrawStyle> m_styles;
    std::vector<PlanLine> m_lines;
};
