#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <cstdint>
#include <span>

#include "grid/GridCell.h"
#include "grid/RowBlocks.h"

// One grid row's cells in a single block: a header (whether column 0 shows the row number,
// whether the texts are code-page bytes or UTF-16, how wide the cell ends are, the number of
// cells), where each cell's text ends, then the texts back to back. Rows hold code-page bytes,
// the files' own form, so a loader copies a record's bytes as they are and an export writes
// them back without a conversion; a row switches to UTF-16 only for text the code page cannot
// express. Cell ends take one byte when the row's texts fit in 255 bytes, two up to 65,535 and
// four beyond. An empty row holds no block at all, so a grid of a million records costs one
// allocation per record, and empty rows cost a pointer.
class PackedRow {
public:
    // The cell's text; empty for a cell the row does not hold. Valid until the row changes.
    // Column 0's row number is not a cell's text: see ShowsNumber.
    GridCell Cell(int col) const;
    // The code-page bytes of cells `firstCol`.. into `out` from one reading of the header (empty
    // views past the held cells); false, with nothing filled, for a row held as UTF-16.
    bool CodePageCells(int firstCol, std::span<QByteArrayView> out) const;
    // Whether column 0 shows the row's number (which the grid writes from the row's index).
    bool ShowsNumber() const;
    void SetShowsNumber(bool shows);
    // Rebuilds the block with the cell's new text (the row's other texts are copied over).
    void SetCell(int col, QStringView text);
    // Sets the cells from `firstCol` on to `texts` in one rebuild; later cells keep their texts.
    void SetCells(int firstCol, std::span<const QStringView> texts);
    // The same for cells of code-page bytes (what a loader reads from a file), and whether
    // column 0 shows the row number.
    void SetCodePageCells(int firstCol, std::span<const QByteArrayView> bytes, bool showsNumber);
    // The same for cells read from another row or grid, in whichever form they are held.
    void SetCellsFrom(int firstCol, std::span<const GridCell> cells, bool showsNumber);
    // Drops the cells from `cols` on.
    void Truncate(int cols);
    // The most cells a row holds.
    static constexpr int kMaxCells = 0xFFFF;
    bool IsEmpty() const { return !m_block; }
    // A separate copy of the row (rows are move-only so that copies are always meant).
    PackedRow Clone() const;
    // The bytes the row's block takes (0 for an empty row).
    size_t ByteSize() const;

private:
    uint8_t Flags() const;
    int Count() const;
    int EndWidth() const;
    size_t End(int col) const;
    size_t End(int col, int width) const;
    size_t TextOffset() const;
    const char* Bytes() const { return reinterpret_cast<const char*>(m_block.get()); }
    // Rebuilds the block with `cells` cells: those from `firstChanged` on take `changed` (as far
    // as it reaches), the others keep theirs; UTF-16 when `asText`, code-page bytes otherwise.
    void Rebuild(int cells, int firstChanged, std::span<const GridCell> changed, bool asText,
                 bool showsNumber);
    // Writes the block of an empty row from code-page cells starting at `firstCol`.
    void WriteCodePage(int firstCol, std::span<const QByteArrayView> bytes, bool showsNumber);

    // char16_t so that a UTF-16 row's texts are properly aligned; the header is read as bytes.
    RowBlock m_block;
};
