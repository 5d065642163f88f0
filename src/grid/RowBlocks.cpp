#include "grid/RowBlocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace RowBlocks {

namespace {

constexpr size_t kChunkSize = size_t{1} << 20;
// A block bigger than this gets a chunk (of whole megabytes) to itself.
constexpr size_t kLargeBlock = kChunkSize / 8;

// At the start of every chunk: how many blocks in it are alive (plus one while it is a thread's
// current chunk).
struct ChunkHeader {
    std::atomic<size_t> live;
};
constexpr size_t kHeaderSize = 16;
static_assert(sizeof(ChunkHeader) <= kHeaderSize);

ChunkHeader* NewChunk(size_t bytes, size_t live) {
    void* memory = std::aligned_alloc(kChunkSize, bytes);
    if (!memory) {
        throw std::bad_alloc();
    }
    return new (memory) ChunkHeader{live};
}

void Unref(ChunkHeader* chunk) {
    if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~ChunkHeader();
        std::free(chunk);
    }
}

// The chunk a thread carves from; it holds one count on the chunk until it moves on.
struct Current {
    ChunkHeader* chunk = nullptr;
    size_t used = 0;
    ~Current() {
        if (chunk) {
            Unref(chunk);
        }
    }
};

thread_local Current t_current;

}  // namespace

char16_t* Allocate(size_t units) {
    const size_t bytes = std::max<size_t>(units, 1) * sizeof(char16_t);
    if (bytes > kLargeBlock) {
        const size_t chunkBytes = (kHeaderSize + bytes + kChunkSize - 1) / kChunkSize * kChunkSize;
        ChunkHeader* chunk = NewChunk(chunkBytes, 1);
        return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(chunk) + kHeaderSize);
    }
    Current& current = t_current;
    if (!current.chunk || current.used + bytes > kChunkSize) {
        ChunkHeader* chunk = NewChunk(kChunkSize, 1);
        if (current.chunk) {
            Unref(current.chunk);
        }
        current.chunk = chunk;
        current.used = kHeaderSize;
    }
    char* block = reinterpret_cast<char*>(current.chunk) + current.used;
    current.used += bytes;
    current.chunk->live.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<char16_t*>(block);
}

void Release(char16_t* block) {
    // The chunk is aligned to its size: its header lies the block's offset into it back.
    const auto offset = reinterpret_cast<std::uintptr_t>(block) & (std::uintptr_t{kChunkSize} - 1);
    Unref(reinterpret_cast<ChunkHeader*>(reinterpret_cast<char*>(block) - offset));
}

}  // namespace RowBlocks
