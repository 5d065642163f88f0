/*
 * Packs one grid row's cells into a single block: a 3-byte header holding flags and the cell
 * count, one cumulative end offset per cell in 1, 2 or 4 bytes, then the texts back to back. The
 * texts are stored as code-page bytes, or as UTF-16 once a text needs it. Reads decode the header
 * and the ends and hand out views into the block without copying. Cell writes go through Rebuild,
 * which gathers each cell's new text in the row's form and writes a fresh block. A code-page write
 * to a row without a block uses WriteCodePage, which skips reading old cells. A row left with no
 * text that does not show its number keeps no block.
 */
#include "grid/PackedRow.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/CodePage.h"

namespace {

// Header: flags (1 byte), cell count (2 bytes, little end first).
constexpr size_t kHeaderSize = 3;
constexpr uint8_t kShowsNumber = 0x01;
constexpr uint8_t kUtf16 = 0x02;
constexpr int kWidthShift = 2;  // two bits: cell ends of 1, 2 or 4 bytes

// The width must hold the last end, which is the total text size: 300 bytes of text need 2-byte
// ends.
int EndWidthFor(size_t textBytes) {
    return textBytes <= 0xFF ? 1 : textBytes <= 0xFFFF ? 2 : 4;
}

uint8_t WidthCode(int width) {
    return static_cast<uint8_t>(width == 1 ? 0 : width == 2 ? 1 : 2);
}

// Whether the code page carries the text unchanged, so the row may keep code-page bytes.
bool FitsCodePage(QStringView text) {
    // Pure ASCII is accepted without a round trip; other text fits only if encoding and then
    // decoding gives it back unchanged.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        return true;
    }
    return CodePage::Decode(CodePage::Encode(text)) == text;
}

}  // namespace

uint8_t PackedRow::Flags() const {
    return m_block ? static_cast<uint8_t>(Bytes()[0]) : 0;
}

int PackedRow::Count() const {
    if (!m_block) {
        return 0;
    }
    // The count is stored in bytes 1 and 2, low byte first.
    const auto* at = reinterpret_cast<const unsigned char*>(Bytes()) + 1;
    return at[0] | (at[1] << 8);
}

int PackedRow::EndWidth() const {
    switch ((Flags() >> kWidthShift) & 0x3) {
        case 0:
            return 1;
        case 1:
            return 2;
        default:
            return 4;
    }
}

size_t PackedRow::End(int col) const {
    return End(col, EndWidth());
}

// Ends are little-endian and read from the highest byte down; a column's end is the offset just
// past its text, counted from TextOffset.
size_t PackedRow::End(int col, int width) const {
    const auto* at = reinterpret_cast<const unsigned char*>(Bytes()) + kHeaderSize +
                     static_cast<size_t>(col) * static_cast<size_t>(width);
    size_t end = 0;
    for (int i = width - 1; i >= 0; --i) {
        end = (end << 8) | at[i];
    }
    return end;
}

size_t PackedRow::TextOffset() const {
    // With 3 cells and 1-byte ends the offset is 6; with 2 cells it is 5, which UTF-16 pads to 6.
    const size_t offset =
        kHeaderSize + static_cast<size_t>(Count()) * static_cast<size_t>(EndWidth());
    // UTF-16 texts start on an even byte, so they can be read as char16_t in place.
    return (Flags() & kUtf16) ? offset + (offset & 1) : offset;
}

bool PackedRow::ShowsNumber() const {
    return (Flags() & kShowsNumber) != 0;
}

void PackedRow::SetShowsNumber(bool shows) {
    if (shows == ShowsNumber()) {
        return;
    }
    if (!m_block) {
        // A row without a block gets a header-only block with zero cells, only to carry the flag.
        Rebuild(0, 0, {}, false, true);
        return;
    }
    const int count = Count();
    // Clearing the flag on a row whose last end is 0, that is one with no text, drops the block,
    // so an empty row keeps none.
    if (!shows && (count == 0 || End(count - 1) == 0)) {
        m_block.reset();  // nothing else is held
        return;
    }
    // Otherwise only the flags byte changes in place, and the cells stay as they are.
    auto* flags = reinterpret_cast<unsigned char*>(m_block.get());
    *flags = static_cast<unsigned char>(shows ? (*flags | kShowsNumber) : (*flags & ~kShowsNumber));
}

PackedRow PackedRow::Clone() const {
    PackedRow copy;
    if (const size_t bytes = ByteSize(); bytes > 0) {
        // The used size is rounded up to whole two-byte units: 7 bytes copy 4 units.
        const size_t units = (bytes + 1) / 2;
        copy.m_block = RowBlock::Allocate(units);
        std::memcpy(copy.m_block.get(), m_block.get(), units * sizeof(char16_t));
    }
    return copy;
}

size_t PackedRow::ByteSize() const {
    if (!m_block) {
        return 0;
    }
    const int count = Count();
    // The used size is the text offset plus the last cell's end; a header-only block gives the
    // header size alone.
    return TextOffset() + (count == 0 ? 0 : End(count - 1));
}

GridCell PackedRow::Cell(int col) const {
    if (col < 0 || col >= Count()) {
        return {};
    }
    // A cell's text runs from the previous cell's end (0 for column 0) to its own end; for UTF-16,
    // byte offsets are halved to index the block's char16_t units.
    const size_t begin = col == 0 ? 0 : End(col - 1);
    const size_t end = End(col);
    const size_t offset = TextOffset();
    if (Flags() & kUtf16) {
        return GridCell::FromText(QStringView(m_block.get() + (offset + begin) / 2,
                                              static_cast<qsizetype>((end - begin) / 2)));
    }
    return GridCell::FromCodePage(
        QByteArrayView(Bytes() + offset + begin, static_cast<qsizetype>(end - begin)));
}

bool PackedRow::CodePageCells(int firstCol, std::span<QByteArrayView> out) const {
    const uint8_t flags = Flags();
    if (flags & kUtf16) {
        return false;
    }
    const int count = Count();
    // The end width is read once for the whole span rather than on each End call. Columns outside
    // the held ones come out empty, and so does every column of a row without a block.
    const int width = EndWidth();
    const char* const texts = m_block ? Bytes() + TextOffset() : nullptr;
    for (size_t k = 0; k < out.size(); ++k) {
        const int col = firstCol + static_cast<int>(k);
        if (col < 0 || col >= count) {
            out[k] = {};
            continue;
        }
        const size_t begin = col == 0 ? 0 : End(col - 1, width);
        out[k] = QByteArrayView(texts + begin, static_cast<qsizetype>(End(col, width) - begin));
    }
    return true;
}

void PackedRow::SetCell(int col, QStringView text) {
    if (col < 0) {
        return;
    }
    const int count = Count();
    if (col >= count && text.isEmpty()) {
        return;  // an empty cell beyond the held ones needs no storage
    }
    const GridCell cell = GridCell::FromText(text);
    // The row becomes UTF-16 if it already is, or if the new text does not survive the code page.
    Rebuild(std::max(count, col + 1), col, std::span<const GridCell>(&cell, 1),
            (Flags() & kUtf16) || !FitsCodePage(text), ShowsNumber());
}

void PackedRow::SetCells(int firstCol, std::span<const QStringView> texts) {
    if (firstCol < 0) {
        return;
    }
    // Trailing empty texts do not raise the count, but the whole span is still passed, so an empty
    // text clears a held cell within the count.
    int last = static_cast<int>(texts.size());
    while (last > 0 && texts[static_cast<size_t>(last - 1)].isEmpty()) {
        --last;  // empty cells beyond the held ones need no storage
    }
    bool asText = (Flags() & kUtf16) != 0;
    QVarLengthArray<GridCell, 16> cells;
    for (const QStringView text : texts) {
        cells.append(GridCell::FromText(text));
        // One text outside the code page turns the whole row to UTF-16.
        asText = asText || !FitsCodePage(text);
    }
    Rebuild(std::max(Count(), firstCol + last), firstCol, cells, asText, ShowsNumber());
}

void PackedRow::SetCodePageCells(int firstCol, std::span<const QByteArrayView> bytes,
                                 bool showsNumber) {
    if (firstCol < 0) {
        return;
    }
    int last = static_cast<int>(bytes.size());
    while (last > 0 && bytes[static_cast<size_t>(last - 1)].isEmpty()) {
        --last;
    }
    // A row without a block has nothing to merge, so its bytes are written directly; otherwise
    // Rebuild merges them and keeps UTF-16 if the row already uses it.
    if (!m_block) {
        WriteCodePage(firstCol, bytes.first(static_cast<size_t>(last)), showsNumber);
        return;
    }
    QVarLengthArray<GridCell, 16> cells;
    for (const QByteArrayView cell : bytes) {
        cells.append(GridCell::FromCodePage(cell));
    }
    Rebuild(std::max(Count(), firstCol + last), firstCol, cells, (Flags() & kUtf16) != 0,
            showsNumber);
}

// The block of a row that held nothing, written straight from the bytes: the same block as
// Rebuild writes, without its pass over the row's old cells (a loader fills a million rows so).
void PackedRow::WriteCodePage(int firstCol, std::span<const QByteArrayView> bytes,
                              bool showsNumber) {
    // Cells beyond kMaxCells are dropped: firstCol 1 with 7 views gives 8 cells, and column 0 is
    // empty.
    const int cells = std::min(firstCol + static_cast<int>(bytes.size()), kMaxCells);
    bytes = bytes.first(static_cast<size_t>(std::max(cells - firstCol, 0)));
    size_t total = 0;
    for (const QByteArrayView cell : bytes) {
        total += static_cast<size_t>(cell.size());
    }
    if (total == 0 && !showsNumber) {
        return;
    }
    // With no text, the block only carries the number flag and holds zero cells.
    const int count = total == 0 ? 0 : cells;
    const int width = EndWidthFor(total);
    const size_t offset = kHeaderSize + static_cast<size_t>(count) * static_cast<size_t>(width);
    m_block = RowBlock::Allocate((offset + total + 1) / 2);
    auto* out = reinterpret_cast<unsigned char*>(m_block.get());
    out[0] = static_cast<unsigned char>((showsNumber ? kShowsNumber : 0) |
                                        (WidthCode(width) << kWidthShift));
    out[1] = static_cast<unsigned char>(count & 0xFF);
    out[2] = static_cast<unsigned char>(count >> 8);
    size_t end = 0;
    // Columns below firstCol are empty and write an end of 0; each end is written low byte first.
    for (int col = 0; col < count; ++col) {
        if (col >= firstCol) {
            const QByteArrayView cell = bytes[static_cast<size_t>(col - firstCol)];
            // An empty view may have no data at all, and memcpy wants a real pointer.
            if (!cell.isEmpty()) {
                std::memcpy(out + offset + end, cell.data(), static_cast<size_t>(cell.size()));
                end += static_cast<size_t>(cell.size());
            }
        }
        unsigned char* at =
            out + kHeaderSize + static_cast<size_t>(col) * static_cast<size_t>(width);
        for (int i = 0; i < width; ++i) {
            at[i] = static_cast<unsigned char>((end >> (8 * i)) & 0xFF);
        }
    }
}

void PackedRow::SetCellsFrom(int firstCol, std::span<const GridCell> cells, bool showsNumber) {
    if (firstCol < 0) {
        return;
    }
    int last = static_cast<int>(cells.size());
    while (last > 0 && cells[static_cast<size_t>(last - 1)].isEmpty()) {
        --last;
    }
    // The row becomes UTF-16 if it already is, or if any incoming cell is held as text rather than
    // code-page bytes; the text is not checked against the code page.
    const bool asText = (Flags() & kUtf16) != 0 ||
                        std::any_of(cells.begin(), cells.end(),
                                    [](const GridCell& cell) { return !cell.IsCodePage(); });
    Rebuild(std::max(Count(), firstCol + last), firstCol, cells, asText, showsNumber);
}

void PackedRow::Truncate(int cols) {
    // A count at or above the held count changes nothing; Truncate(0) leaves only the number
    // flag's block, or no block at all.
    if (cols < 0 || cols >= Count()) {
        return;
    }
    Rebuild(cols, cols, {}, (Flags() & kUtf16) != 0, ShowsNumber());
}

void PackedRow::Rebuild(int cells, int firstChanged, std::span<const GridCell> changed, bool asText,
                        bool showsNumber) {
    cells = std::min(cells, kMaxCells);
    // Cells in changed, from firstChanged on, override the row's own; every other column is read
    // from the current block, which stays in place until the new block replaces it at the end.
    const auto cellAt = [&](int col) {
        const int i = col - firstChanged;
        return i >= 0 && static_cast<size_t>(i) < changed.size() ? changed[static_cast<size_t>(i)]
                                                                 : Cell(col);
    };
    // Each cell's text in the row's new form; conversions (rare: a typed text, or a row turning
    // to UTF-16) keep their results alive here until the block is written.
    QVarLengthArray<QByteArrayView, 16> bytes;
    QVarLengthArray<QStringView, 16> texts;
    std::vector<QByteArray> encoded;
    std::vector<QString> decoded;
    size_t total = 0;
    for (int col = 0; col < cells; ++col) {
        const GridCell cell = cellAt(col);
        if (asText) {
            if (cell.IsCodePage()) {
                QByteArray scratch;
                // Reserving room for every cell up front means the vector never reallocates while
                // texts holds views into its strings.
                decoded.reserve(static_cast<size_t>(cells));
                decoded.push_back(CodePage::Decode(cell.CodePageBytes(scratch)));
                texts.append(decoded.back());
            } else {
                texts.append(cell.Text());
            }
            total += static_cast<size_t>(texts.back().size()) * sizeof(char16_t);
        } else {
            if (cell.IsCodePage()) {
                QByteArray unused;
                bytes.append(cell.CodePageBytes(unused));
            } else {
                // The same reservation keeps the encoded arrays in place while bytes holds views
                // into them.
                encoded.reserve(static_cast<size_t>(cells));
                encoded.push_back(CodePage::Encode(cell.Text()));
                bytes.append(encoded.back());
            }
            total += static_cast<size_t>(bytes.back().size());
        }
    }
    if (total == 0 && !showsNumber) {
        m_block.reset();
        return;
    }
    // With no text but a number shown, a header-only block with zero cells is written.
    const int count = total == 0 ? 0 : cells;
    const int width = EndWidthFor(total);
    size_t offset = kHeaderSize + static_cast<size_t>(count) * static_cast<size_t>(width);
    if (asText) {
        // UTF-16 texts start on an even byte, which is the same padding TextOffset applies when
        // reading.
        offset += offset & 1;
    }
    // The allocation is in two-byte units, rounded up: an offset of 6 plus 5 bytes of text takes 6
    // units.
    RowBlock block = RowBlock::Allocate((offset + total + 1) / 2);
    auto* out = reinterpret_cast<unsigned char*>(block.get());
    out[0] = static_cast<unsigned char>((showsNumber ? kShowsNumber : 0) | (asText ? kUtf16 : 0) |
                                        (WidthCode(width) << kWidthShift));
    out[1] = static_cast<unsigned char>(count & 0xFF);
    out[2] = static_cast<unsigned char>(count >> 8);
    size_t end = 0;
    // Ends are cumulative: cells of 3, 0 and 2 bytes store the ends 3, 3 and 5.
    for (int col = 0; col < count; ++col) {
        const size_t size = asText ? static_cast<size_t>(texts[col].size()) * sizeof(char16_t)
                                   : static_cast<size_t>(bytes[col].size());
        // An empty view may have no data at all, and memcpy wants a real pointer even for 0
        // bytes.
        if (size > 0) {
            const void* from = asText ? static_cast<const void*>(texts[col].utf16())
                                      : static_cast<const void*>(bytes[col].data());
            std::memcpy(out + offset + end, from, size);
            end += size;
        }
        unsigned char* at =
            out + kHeaderSize + static_cast<size_t>(col) * static_cast<size_t>(width);
        for (int i = 0; i < width; ++i) {
            at[i] = static_cast<unsigned char>((end >> (8 * i)) & 0xFF);
        }
    }
    // The new block is swapped in only after writing, because views gathered above may point into
    // the old block.
    m_block = std::move(block);
}
