#include "reports/ReportFields.h"

#include <charconv>
#include <iterator>

#include "grid/GridModel.h"
#include "text/CSpace.h"

namespace ReportFields {

QByteArrayView RowCells::At(int row, int col) {
    return m_grid.Cell(row, col).CodePageBytes(m_scratch);
}

bool HasMark(QByteArrayView markCell, char upper) {
    // A stray byte or double-byte character is never one of the ASCII marks, so the bytes tell
    // what the decoded text would.
    const QByteArrayView trimmed = CSpace::TrimLeading(markCell);
    if (trimmed.size() != 1) {
        return false;
    }
    const char mark = trimmed.front();
    return mark == upper || mark == upper - 'A' + 'a';
}

void AppendPointNumber(RecordBuffer& out, QByteArrayView cell, int recordsWritten, LineEnds ends) {
    const QByteArrayView trimmed = CSpace::TrimTrailing(cell);
    if (trimmed.isEmpty()) {
        char digits[16];
        out.append(digits, std::to_chars(digits, std::end(digits), recordsWritten).ptr);
        return;
    }
    AppendText(out, trimmed, ends);
}

}  // namespace ReportFields
