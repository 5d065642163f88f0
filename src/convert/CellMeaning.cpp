#include "convert/CellMeaning.h"

#include <array>

#include "grid/GridModel.h"
#include "text/CSpace.h"

namespace CellMeaning {

namespace {

using Columns = std::array<const char*, 7>;  // columns 1 to 7; null: not used

const Columns* ColumnsOf(QChar kind) {
    static const Columns station = {
        "Record kind: station (C)", "Station point number", "Station code",     "Station X (north)",
        "Station Y (east)",         "Station Z (height)",   "Instrument height"};
    static const Columns backsight = {"Record kind: backsight (B)",
                                      "Backsight point number",
                                      "Backsight code",
                                      "Backsight X (north)",
                                      "Backsight Y (east)",
                                      "Backsight Z (height)",
                                      nullptr};
    static const Columns coordinate = {"Record kind: coordinate point (A)",
                                       "Point number",
                                       "Point X (north)",
                                       "Point Y (east)",
                                       "Point Z (height)",
                                       nullptr,
                                       nullptr};
    static const Columns measurement = {
        "Record kind: measurement (E)", "Point number",  "Point code",    "Zenith angle",
        "Direction (horizontal angle)", "Target height", "Slope distance"};
    static const Columns angles = {"Record kind: angle record (D)",
                                   "Point number",
                                   "Point code",
                                   "First angle",
                                   "Second angle",
                                   "Third value (copied into the angle report)",
                                   nullptr};
    switch (kind.toUpper().unicode()) {
        case u'C':
            return &station;
        case u'B':
            return &backsight;
        case u'A':
            return &coordinate;
        case u'E':
            return &measurement;
        case u'D':
            return &angles;
        default:
            return nullptr;
    }
}

}  // namespace

QString Describe(const GridModel& grid, int row, int col) {
    if (row < 1 || col < 1 || col > 7 || grid.TextMatrix(0, 1).trimmed() != u"mark") {
        return {};
    }
    // One letter alone after leading white space, as the export reads the mark.
    const QString kind = grid.TextMatrix(row, 1);
    const QStringView mark = CSpace::TrimLeading(QStringView(kind));
    if (mark.size() != 1) {
        return col == 1 ? QStringLiteral(
                              "Record kind: C station, B backsight, A coordinate "
                              "point, E measurement, D angle record")
                        : QString();
    }
    const Columns* columns = ColumnsOf(mark.front());
    if (!columns) {
        return {};
    }
    const char* meaning = (*columns)[static_cast<size_t>(col - 1)];
    return meaning ? QString::fromLatin1(meaning) : QString();
}

}  // namespace CellMeaning
