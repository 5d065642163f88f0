#pragma once

#include <cstddef>
#include <utility>

// Memory for the grid's row blocks, carved from 1 MiB chunks instead of one heap allocation per
// row: a million records would otherwise pay the allocator's per-block overhead and rounding
// (about a quarter of what they hold). A chunk counts its live blocks and is freed when the last
// goes; each thread carves from a chunk of its own, so a grid built on a worker thread needs no
// lock. Blocks are 2-byte aligned (UTF-16 rows read their texts in place).
namespace RowBlocks {

char16_t* Allocate(size_t units);
void Release(char16_t* block);

}  // namespace RowBlocks

// One row block, owned: freed through RowBlocks when replaced or destroyed.
class RowBlock {
public:
    RowBlock() = default;
    static RowBlock Allocate(size_t units) {
        RowBlock block;
        block.m_data = RowBlocks::Allocate(units);
        return block;
    }
    RowBlock(RowBlock&& other) noexcept : m_data(std::exchange(other.m_data, nullptr)) {}
    RowBlock& operator=(RowBlock&& other) noexcept {
        if (this != &other) {
            reset();
            m_data = std::exchange(other.m_data, nullptr);
        }
        return *this;
    }
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;
    ~RowBlock() { reset(); }

    void reset() {
        if (m_data) {
            RowBlocks::Release(std::exchange(m_data, nullptr));
        }
    }
    char16_t* get() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    char16_t* m_data = nullptr;
};
