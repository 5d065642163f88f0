#pragma once

#include <QStringView>

#include <cstdint>
#include <memory>
#include <span>

// One grid row's cell texts in a single block: the number of cells held, where each cell's text
// ends, then the texts back to back. An empty row holds no block at all, so a grid of a million
// records costs one allocation per record instead of one per cell, and empty rows cost a pointer.
class PackedRow {
public:
    // The cell's text; empty for a cell the row does not hold. Valid until the row changes.
    QStringView Cell(int col) const;
    // Rebuilds the block with the cell's new text (the row's other texts are copied over).
    void SetCell(int col, QStringView text);
    // Sets the cells from `firstCol` on to `texts` in one rebuild; later cells keep their texts.
    void SetCells(int firstCol, std::span<const QStringView> texts);
    // Drops the cells from `cols` on.
    void Truncate(int cols);
    bool IsEmpty() const { return !m_block; }
    // A separate copy of the row (rows are move-only so that copies are always meant).
    PackedRow Clone() const;
    // The bytes the row's block takes (0 for an empty row).
    size_t ByteSize() const;

private:
    // Layout in 16-bit units: count (2 units), `count` cell ends (2 units each, counted in
    // text units), then the texts.
    uint32_t Count() const;
    uint32_t End(uint32_t col) const;
    const char16_t* Text() const;
    // Rebuilds the block with `cells` cells; those from `firstChanged` on take `changed`.
    void Rebuild(int cells, int firstChanged, std::span<const QStringView> changed);

    std::unique_ptr<char16_t[]> m_block;
};
