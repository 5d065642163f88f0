#include "plan/PlanModel.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "codes/LineWork.h"
#include "convert/PointCoordinates.h"
#include "convert/RecordFormat.h"
#include "convert/SurveyCalc.h"
#include "grid/GridModel.h"
#include "text/CSpace.h"
#include "text/CodePage.h"

namespace {

void SetFixed3(QByteArray& field, double value, RecordBuffer& scratch) {
    scratch.clear();
    AppendFixed3(scratch, value);
    field.resize(static_cast<qsizetype>(scratch.size()));
    std::memcpy(field.data(), scratch.data(), scratch.size());
}

}  // namespace

void PlanModel::Load(const GridModel& grid) {
    m_grid = &grid;
    m_points.clear();
    m_east.clear();
    m_north.clear();
    m_height.clear();
    m_countBefore.clear();
    m_drawOrder.clear();
    m_leftOut = 0;
    m_coded = false;
    m_styleOf.clear();
    m_styles.clear();
    m_lines.clear();
    m_pointOfRow.assign(static_cast<size_t>(std::max(grid.Rows(), 0)), -1);
    // Every row may be a point: room for all at once, rather than copies as the vectors grow.
    m_points.reserve(m_pointOfRow.size());
    m_east.reserve(m_pointOfRow.size());
    m_north.reserve(m_pointOfRow.size());
    m_height.reserve(m_pointOfRow.size());

    // The walk's numbers only: the texts are read from the grid for the few points drawn with
    // a label.
    SurveyPoints::Walker walker(grid, SurveyPoints::Walker::Fields::NumbersOnly);
    while (walker.Next()) {
        const SurveyPoints::Point& p = walker.Current();
        const double north = p.numbers.x;
        const double east = p.numbers.y;
        // A made-up position (a station without coordinates, readings that are not numbers) is
        // no place to draw a point.
        if (!p.HasTruePosition() || std::isnan(north) || std::isnan(east)) {
            ++m_leftOut;
            continue;
        }
        PlanPoint point;
        point.kind = p.kind;
        point.row = p.row;
        double height = std::numeric_limits<double>::quiet_NaN();
        if (p.kind == SurveyPoints::Kind::Measured) {
            if (p.stationRow >= 0) {
                // A station left out for want of coordinates draws no line to its points.
                point.station = m_pointOfRow[static_cast<size_t>(p.stationRow)];
            }
            // Its "%.3f" text reads back as the same number and writes again as the same text.
            height = p.numbers.z;
        }
        const int index = static_cast<int>(m_points.size());
        if (p.numberedByCount) {
            m_countBefore.insert(index, p.recordNumber - 1);
        }
        m_pointOfRow[static_cast<size_t>(p.row)] = index;
        m_points.push_back(point);
        m_east.push_back(east);
        m_north.push_back(north);
        m_height.push_back(height);
    }

    m_extent = {};
    if (!m_points.empty()) {
        const auto [minEast, maxEast] = std::minmax_element(m_east.begin(), m_east.end());
        const auto [minNorth, maxNorth] = std::minmax_element(m_north.begin(), m_north.end());
        m_extent = {*minEast, *maxEast, *minNorth, *maxNorth};
    }
    m_indexBuilt = false;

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

const SpatialIndex& PlanModel::Index() const {
    if (!m_indexBuilt) {
        m_index.Build(m_east, m_north, m_extent);
        m_indexBuilt = true;
    }
    return m_index;
}

int PlanModel::PointAtRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_pointOfRow.size())) {
        return -1;
    }
    return m_pointOfRow[static_cast<size_t>(row)];
}

PointFields PlanModel::Texts(int i) const {
    PointFields fields;
    TextsInto(i, fields);
    return fields;
}

void PlanModel::EncodeCell(int row, int col, Trim trim, QByteArray& out) const {
    // The cell's bytes as the walker reads them, with no decoding and encoding again.
    QByteArray scratch;
    const QByteArrayView bytes = m_grid->Cell(row, col).CodePageBytes(scratch);
    const QByteArrayView kept =
        trim == Trim::Leading ? CSpace::TrimLeading(bytes) : CSpace::TrimTrailing(bytes);
    out.resize(kept.size());
    if (!kept.isEmpty()) {
        std::memcpy(out.data(), kept.data(), static_cast<size_t>(kept.size()));
    }
}

// The same texts as the walker gives (SurveyPoints::Walker): the point number trimmed at its
// end, the code likewise, the coordinates of a station, B or A row trimmed at their start.
void PlanModel::TextsInto(int i, PointFields& out) const {
    const PlanPoint& point = m_points[static_cast<size_t>(i)];
    if (m_grid == nullptr || point.row >= m_grid->Rows()) {
        out = {};
        return;
    }
    const int row = point.row;
    EncodeCell(row, 2, Trim::Trailing, out.number);
    if (out.number.isEmpty()) {
        const auto count = m_countBefore.constFind(i);
        if (count != m_countBefore.constEnd()) {
            out.number.setNum(*count);
        }
    }
    switch (point.kind) {
        case SurveyPoints::Kind::Station:
        case SurveyPoints::Kind::Backsight:
            EncodeCell(row, 3, Trim::Trailing, out.code);
            EncodeCell(row, 4, Trim::Leading, out.x);
            EncodeCell(row, 5, Trim::Leading, out.y);
            EncodeCell(row, 6, Trim::Leading, out.z);
            return;
        case SurveyPoints::Kind::Coordinate:
            out.code.resize(0);
            EncodeCell(row, 3, Trim::Leading, out.x);
            EncodeCell(row, 4, Trim::Leading, out.y);
            EncodeCell(row, 5, Trim::Leading, out.z);
            return;
        case SurveyPoints::Kind::Measured: {
            EncodeCell(row, 3, Trim::Trailing, out.code);
            RecordBuffer scratch;
            SetFixed3(out.x, North(i), scratch);
            SetFixed3(out.y, East(i), scratch);
            SetFixed3(out.z, m_height[static_cast<size_t>(i)], scratch);
            return;
        }
    }
}

void PlanModel::ApplyCodes(const CodeTable& table) {
    StyleBook book(table);
    std::vector<LineWork::InputPoint> input;
    input.reserve(m_points.size());
    m_styleOf.clear();
    m_styleOf.reserve(m_points.size());
    // A survey repeats a few codes many times: each is decoded once.
    QHash<QByteArray, QString> decoded;
    QByteArray code;
    QByteArray height;
    for (int i = 0; i < Count(); ++i) {
        const PlanPoint& point = Point(i);
        const bool present = m_grid != nullptr && point.row < m_grid->Rows();
        code.resize(0);
        if (present && point.kind != SurveyPoints::Kind::Coordinate) {
            EncodeCell(point.row, 3, Trim::Trailing, code);
        }
        const bool station = point.kind == SurveyPoints::Kind::Station;
        m_styleOf.push_back(station ? book.StationStyle() : book.StyleOf(code));
        auto decodedCode = decoded.constFind(code);
        if (decodedCode == decoded.constEnd()) {
            decodedCode = decoded.insert(code, CodePage::Decode(code));
        }
        // The lines join what the drawing joins: points whose X, Y and Z are all numbers. X and
        // Y are, or the point would not be here; a measured point's Z is its reduced height.
        std::optional<double> z;
        if (point.kind == SurveyPoints::Kind::Measured) {
            const double h = m_height[static_cast<size_t>(i)];
            z = std::isnan(h) ? std::nullopt : std::optional<double>(h);
        } else if (present) {
            EncodeCell(point.row, point.kind == SurveyPoints::Kind::Coordinate ? 5 : 6,
                       Trim::Leading, height);
            z = WholeCellNumber(height);
        }
        std::optional<PointCoordinates> at;
        if (z) {
            at = PointCoordinates{North(i), East(i), *z};
        }
        input.push_back({*decodedCode, at, station});
    }
    m_styles = book.TakeStyles();
    m_lines.clear();
    for (LineWork::Line& line : LineWork::Build(input, table).lines) {
        m_lines.push_back({line.colour, line.closed, std::move(line.points)});
    }
    m_coded = true;
}
