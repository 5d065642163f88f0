/*
 * Buckets point positions into a square grid of cells over the extent, so Query and Nearest visit
 * only nearby points. Build counts the points per cell, turns the counts into start offsets and
 * fills m_order cell by cell. Build keeps pointers to the caller's east and north vectors, which
 * Nearest reads later, so they must stay alive and unchanged.
 */
#include "plan/SpatialIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// About four points per bucket.
constexpr double kPointsPerCell = 4;
constexpr int kMaxCellsPerSide = 1024;

}  // namespace

void SpatialIndex::Build(const std::vector<double>& east, const std::vector<double>& north,
                         const PlanExtent& extent) {
    m_east = &east;
    m_north = &north;
    m_extent = extent;
    const size_t count = east.size();
    // Cells per side grow with the square root of the count, at least 1 and at most 1024. For
    // example, 10,000 points give 50 by 50 cells.
    const int side = std::clamp(
        static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count) / kPointsPerCell))), 1,
        kMaxCellsPerSide);
    m_columns = side;
    m_rows = side;
    // The floor keeps a zero-width or zero-height extent from dividing by zero; all its points
    // then fall in the first column or row.
    m_cellWidth = std::max(extent.Width() / side, 1e-9);
    m_cellHeight = std::max(extent.Height() / side, 1e-9);

    // Counting sort of the points by bucket.
    std::vector<int> cellOf(count);
    // This has one slot more than there are cells: after the prefix sum, slot b holds where cell b
    // starts and slot b+1 where it ends.
    m_cellStart.assign(static_cast<size_t>(m_columns) * m_rows + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const int cell = CellRow(north[i]) * m_columns + CellColumn(east[i]);
        cellOf[i] = cell;
        ++m_cellStart[static_cast<size_t>(cell) + 1];
    }
    for (size_t b = 1; b < m_cellStart.size(); ++b) {
        m_cellStart[b] += m_cellStart[b - 1];
    }
    m_order.resize(count);
    // Next free place per cell; within each cell, points enter in ascending index order.
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        m_order[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int>(i);
    }
}

int SpatialIndex::CellColumn(double east) const {
    const double c = std::floor((east - m_extent.minEast) / m_cellWidth);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(m_columns - 1)));
}

int SpatialIndex::CellRow(double north) const {
    const double r = std::floor((north - m_extent.minNorth) / m_cellHeight);
    return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(m_rows - 1)));
}

void SpatialIndex::Query(const PlanExtent& area, const std::function<void(int)>& visit) const {
    if (m_order.empty() || !area.Intersects(m_extent)) {
        return;
    }
    // Clamping sends corners beyond the extent to the edge cells.
    const int c0 = CellColumn(area.minEast);
    const int c1 = CellColumn(area.maxEast);
    const int r0 = CellRow(area.minNorth);
    const int r1 = CellRow(area.maxNorth);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const size_t b = static_cast<size_t>(r) * m_columns + c;
            for (int k = m_cellStart[b]; k < m_cellStart[b + 1]; ++k) {
                visit(m_order[static_cast<size_t>(k)]);
            }
        }
    }
}

int SpatialIndex::Nearest(double east, double north, double radius) const {
    int best = -1;
    double bestDistance = radius * radius;
    const PlanExtent area{east - radius, east + radius, north - radius, north + radius};
    Query(area, [&](int i) {
        const double de = (*m_east)[static_cast<size_t>(i)] - east;
        const double dn = (*m_north)[static_cast<size_t>(i)] - north;
        const double d = de * de + dn * dn;
        // On a tie the later point wins: it is the one drawn on top.
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    });
    return best;
}
