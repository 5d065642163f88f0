#include "plan/PlanModel.h"

#include <QHash>

#include <algorithm>
#include <optional>

#include "codes/LineWork.h"
#include "convert/PointCoordinates.h"
#include "convert/SurveyCalc.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"

void PlanModel::Load(const GridModel& grid) {
    m_points.clear();
    m_east.clear();
    m_north.clear();
    m_drawOrder.clear();
    m_leftOut = 0;
    m_coded = false;
    m_styleOf.clear();
    m_styles.clear();
    m_lines.clear();
    m_pointOfRow.assign(static_cast<size_t>(std::max(grid.Rows(), 0)), -1);

    SurveyPoints::Walker walker(grid);
    while (walker.Next()) {
        const SurveyPoints::Point& p = walker.Current();
        const std::optional<double> north = WholeCellNumber(p.fields.x);
        const std::optional<double> east = WholeCellNumber(p.fields.y);
        // A made-up position (a station without coordinates, readings that are not numbers) is
        // no place to draw a point.
        if (!p.HasTruePosition() || !north || !east) {
            ++m_leftOut;
            continue;
        }
        PlanPoint point;
        point.kind = p.kind;
        point.row = p.row;
        if (p.kind == SurveyPoints::Kind::Measured && p.stationRow >= 0) {
            // A station left out for want of coordinates draws no line to its points.
            point.station = m_pointOfRow[static_cast<size_t>(p.stationRow)];
        }
        point.number = p.fields.number;
        point.code = p.fields.code;
        point.x = p.fields.x;
        point.y = p.fields.y;
        point.z = p.fields.z;
        m_pointOfRow[static_cast<size_t>(p.row)] = static_cast<int>(m_points.size());
        m_points.push_back(std::move(point));
        m_east.push_back(*east);
        m_north.push_back(*north);
    }

    m_extent = {};
    if (!m_points.empty()) {
        const auto [minEast, maxEast] = std::minmax_element(m_east.begin(), m_east.end());
        const auto [minNorth, maxNorth] = std::minmax_element(m_north.begin(), m_north.end());
        m_extent = {*minEast, *maxEast, *minNorth, *maxNorth};
    }
    m_index.Build(m_east, m_north, m_extent);

    auto rank = [](SurveyPoints::Kind kind) {
        switch (kind) {
            case SurveyPoints::Kind::Measured:
                return 0;
            case SurveyPoints::Kind::Backsight:
            case SurveyPoints::Kind::Coordinate:
                return 1;
            case SurveyPoints::Kind::Station:
                return 2;
        }
        return 0;
    };
    m_drawOrder.reserve(m_points.size());
    for (int r = 0; r <= 2; ++r) {
        for (size_t i = 0; i < m_points.size(); ++i) {
            if (rank(m_points[i].kind) == r) {
                m_drawOrder.push_back(static_cast<int>(i));
            }
        }
    }
}

int PlanModel::PointAtRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_pointOfRow.size())) {
        return -1;
    }
    return m_pointOfRow[static_cast<size_t>(row)];
}

void PlanModel::ApplyCodes(const CodeTable& table) {
    StyleBook book(table);
    std::vector<LineWork::InputPoint> input;
    input.reserve(m_points.size());
    m_styleOf.clear();
    m_styleOf.reserve(m_points.size());
    // A survey repeats a few codes many times: each is decoded once.
    QHash<QByteArray, QString> decoded;
    for (const PlanPoint& point : m_points) {
        const bool station = point.kind == SurveyPoints::Kind::Station;
        m_styleOf.push_back(station ? book.StationStyle() : book.StyleOf(point.code));
        auto code = decoded.constFind(point.code);
        if (code == decoded.constEnd()) {
            code = decoded.insert(point.code, CodePage::Decode(point.code));
        }
        // The lines join what the drawing joins: points whose X, Y and Z are all numbers.
        input.push_back({*code,
                         NumericCoordinates({point.number, point.code, point.x, point.y, point.z}),
                         station});
    }
    m_styles = book.TakeStyles();
    m_lines.clear();
    for (LineWork::Line& line : LineWork::Build(input, table).lines) {
        m_lines.push_back({line.colour, line.closed, std::move(line.points)});
    }
    m_coded = true;
}
