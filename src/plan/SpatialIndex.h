#pragma once

#include <functional>
#include <vector>

#include "plan/PlanGeometry.h"

// A uniform grid of buckets over the points' extent: a query visits only the buckets that touch
// its rectangle, so hit testing and culling cost the same for 100 points as for 100,000.
class SpatialIndex {
public:
    // `east` and `north` hold one position per point, by point index.
    void Build(const std::vector<double>& east, const std::vector<double>& north,
               const PlanExtent& extent);

    // Calls `visit` with the index of every point in buckets touching `area` (a superset of the
    // points inside it; the caller checks the exact position).
    void Query(const PlanExtent& area, const std::function<void(int)>& visit) const;

    // The point nearest to (east, north) within `radius`, or -1.
    int Nearest(double east, double north, double radius) const;

private:
    int CellColumn(double east) const;
    int CellRow(double north) const;

    const std::vector<double>* m_east = nullptr;
    const std::vector<double>* m_north = nullptr;
    PlanExtent m_extent;
    int m_columns = 0;
    int m_rows = 0;
    double m_cellWidth = 1;
    double m_cellHeight = 1;
    std::vector<int> m_cellStart;  // bucket b holds m_order[m_cellStart[b] .. m_cellStart[b+1])
    std::vector<int> m_order;
};
