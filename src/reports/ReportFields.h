#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "convert/RecordFormat.h"

class GridModel;

// The pieces the distance/angle and angle reports build their lines from, as code-page bytes.
namespace ReportFields {

// A grid row's cells as code-page bytes, read without a copy (a row held as UTF-16 is encoded
// into a scratch array): each view is valid until the next call.
class RowCells {
public:
    explicit RowCells(const GridModel& grid) : m_grid(grid) {}
    QByteArrayView At(int row, int col);

private:
    const GridModel& m_grid;
    QByteArray m_scratch;
};

// Whether the mark cell, leading white space removed, is exactly `upper` or its lower case.
bool HasMark(QByteArrayView markCell, char upper);

// The point number field: the cell without trailing white space, or, when that leaves nothing,
// the number of records already written.
void AppendPointNumber(RecordBuffer& out, QByteArrayView cell, int recordsWritten, LineEnds ends);

}  // namespace ReportFields
