#include "grid/PackedRow.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Read32(const char16_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 16);
}

void Write32(char16_t* at, uint32_t value) {
    at[0] = static_cast<char16_t>(value & 0xFFFFu);
    at[1] = static_cast<char16_t>(value >> 16);
}

}  // namespace

uint32_t PackedRow::Count() const {
    return m_block ? Read32(m_block.get()) : 0;
}

uint32_t PackedRow::End(uint32_t col) const {
    return Read32(m_block.get() + 2 + 2 * col);
}

const char16_t* PackedRow::Text() const {
    return m_block.get() + 2 + 2 * Count();
}

PackedRow PackedRow::Clone() const {
    PackedRow copy;
    if (const size_t bytes = ByteSize(); bytes > 0) {
        copy.m_block = std::make_unique_for_overwrite<char16_t[]>(bytes / sizeof(char16_t));
        std::memcpy(copy.m_block.get(), m_block.get(), bytes);
    }
    return copy;
}

size_t PackedRow::ByteSize() const {
    const uint32_t count = Count();
    if (count == 0) {
        return 0;
    }
    return (2 + 2 * static_cast<size_t>(count) + End(count - 1)) * sizeof(char16_t);
}

QStringView PackedRow::Cell(int col) const {
    if (col < 0 || static_cast<uint32_t>(col) >= Count()) {
        return {};
    }
    const auto c = static_cast<uint32_t>(col);
    const uint32_t begin = c == 0 ? 0 : End(c - 1);
    return QStringView(Text() + begin, static_cast<qsizetype>(End(c) - begin));
}

void PackedRow::SetCell(int col, QStringView text) {
    if (col < 0) {
        return;
    }
    const int count = static_cast<int>(Count());
    if (col >= count && text.isEmpty()) {
        return;  // an empty cell beyond the held ones needs no storage
    }
    Rebuild(std::max(count, col + 1), col, std::span<const QStringView>(&text, 1));
}

void PackedRow::SetCells(int firstCol, std::span<const QStringView> texts) {
    if (firstCol < 0) {
        return;
    }
    int last = static_cast<int>(texts.size());
    while (last > 0 && texts[static_cast<size_t>(last - 1)].isEmpty()) {
        --last;  // empty cells beyond the held ones need no storage
    }
    const int count = static_cast<int>(Count());
    Rebuild(std::max(count, firstCol + last), firstCol, texts);
}

void PackedRow::Truncate(int cols) {
    if (cols < 0 || static_cast<uint32_t>(cols) >= Count()) {
        return;
    }
    Rebuild(cols, cols, {});
}

void PackedRow::Rebuild(int cells, int firstChanged, std::span<const QStringView> changed) {
    const auto cellText = [&](int col) {
        const int i = col - firstChanged;
        return i >= 0 && static_cast<size_t>(i) < changed.size() ? changed[static_cast<size_t>(i)]
                                                                 : Cell(col);
    };
    qsizetype textUnits = 0;
    bool anyText = false;
    for (int col = 0; col < cells; ++col) {
        const qsizetype size = cellText(col).size();
        textUnits += size;
        anyText = anyText || size > 0;
    }
    if (!anyText) {
        m_block.reset();
        return;
    }
    const auto count = static_cast<uint32_t>(cells);
    auto block =
        std::make_unique_for_overwrite<char16_t[]>(static_cast<size_t>(2 + 2 * count + textUnits));
    Write32(block.get(), count);
    char16_t* text = block.get() + 2 + 2 * count;
    uint32_t end = 0;
    for (int col = 0; col < cells; ++col) {
        const QStringView cell = cellText(col);
        // An empty view may have no data at all, and memcpy wants a real pointer even for 0 bytes.
        if (!cell.isEmpty()) {
            std::memcpy(text + end, cell.utf16(),
                        static_cast<size_t>(cell.size()) * sizeof(char16_t));
            end += static_cast<uint32_t>(cell.size());
        }
        Write32(block.get() + 2 + 2 * col, end);
    }
    m_block = std::move(block);
}
