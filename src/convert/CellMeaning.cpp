/*
 * Tells in words what a grid cell holds for its row's kind of record. Describe reads the row's
 * kind letter from column 1, picks that kind's fixed table of seven texts, and takes the entry for
 * the cell's column. A grid whose column-1 title is not "mark" gets no description.
 */
#include "convert/CellMeaning.h"

#include <array>

#include "captions/InterfaceTexts.h"
#include "grid/GridModel.h"
#include "text/CSpace.h"

namespace CellMeaning {

namespace {

using Columns = std::array<const InterfaceText*, 7>;  // columns 1 to 7; null: not used

// The five tables are function statics, built once on the first call and shared by every call
// after it. The letter is upper-cased first, so 'e' and 'E' both pick the measurement table. Any
// other letter gives null.
const Columns* ColumnsOf(QChar kind) {
    using namespace Texts;
    static const Columns station = {&kCellStation,         &kCellStationPoint, &kCellStationCode,
                                    &kCellStationX,        &kCellStationY,     &kCellStationZ,
                                    &kCellInstrumentHeight};
    static const Columns backsight = {&kCellBacksight,  &kCellBacksightPoint, &kCellBacksightCode,
                                      &kCellBacksightX, &kCellBacksightY,     &kCellBacksightZ,
                                      nullptr};
    static const Columns coordinate = {&kCellCoordinate, &kCellPoint, &kCellPointX, &kCellPointY,
                                       &kCellPointZ,     nullptr,     nullptr};
    static const Columns measurement = {&kCellMeasurement, &kCellPoint,     &kCellPointCode,
                                        &kCellZenith,      &kCellDirection, &kCellTargetHeight,
                                        &kCellSlope};
    static const Columns angles = {&kCellAngles,     &kCellPoint,       &kCellPointCode,
                                   &kCellFirstAngle, &kCellSecondAngle, &kCellThird,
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
    // Row 0 holds the titles, so only rows from 1 have a kind. There are only seven columns, so no
    // column past 7 has a table entry. If the trimmed column-1 title is anything other than
    // "mark", the grid is taken to be in another layout, and every cell is empty.
    if (row < 1 || col < 1 || col > 7 || grid.TextMatrix(0, 1).trimmed() != u"mark") {
        return {};
    }
    // One letter alone after leading white space, as the export reads the mark.
    const QString kind = grid.TextMatrix(row, 1);
    const QStringView mark = CSpace::TrimLeading(QStringView(kind));
    // For example, "  E" trims to "E", which is one letter. An empty cell, or "EX", is not one
    // letter. Such a row has no kind, so its column 1 explains the kind letters and its other
    // columns stay empty.
    if (mark.size() != 1) {
        return col == 1 ? LookupText(Texts::kCellKinds) : QString();
    }
    const Columns* columns = ColumnsOf(mark.front());
    if (!columns) {
        return {};
    }
    // Columns 1 to 7 map to indexes 0 to 6. For example, column 4 of an E row takes index 3, which
    // is the zenith text. A null entry gives an empty result, such as column 7 of a B row.
    const InterfaceText* meaning = (*columns)[static_cast<size_t>(col - 1)];
    return meaning ? LookupText(*meaning) : QString();
}

}  // namespace CellMeaning
