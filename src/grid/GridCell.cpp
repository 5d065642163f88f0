/*
 * Builds row-number cells and turns cells into bytes or text: code-page cells give their bytes as
 * held, UTF-16 cells are encoded into the caller's scratch, and only code-page cells are decoded.
 */
#include "grid/GridCell.h"

#include <charconv>

#include "text/CodePage.h"

GridCell GridCell::FromNumber(int number) {
    GridCell cell;
    const auto [end, error] =
        std::to_chars(cell.m_number.data(), cell.m_number.data() + cell.m_number.size(), number);
    // On failure the size stays 0 and the cell reads as empty rather than holding partial digits.
    cell.m_numberSize = error == std::errc() ? end - cell.m_number.data() : 0;
    return cell;
}

QByteArrayView GridCell::CodePageBytes(QByteArray& scratch) const {
    if (!m_isText) {
        return Bytes();
    }
    CodePage::EncodeInto(m_text, scratch);
    return scratch;
}

QString GridCell::ToString() const {
    return m_isText ? m_text.toString() : CodePage::Decode(Bytes());
}
