#include "core/json/JsonAllocator.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <vector>

namespace ZUDiru::Utils::JsonMemory {

namespace {

// Held by the scope carving a chunk, so frees meanwhile never reach zero.
constexpr int64_t kBias = int64_t{1} << 48;
constexpr size_t kFirstChunk = 1024;
constexpr size_t kFullChunk = 64 * 1024;
constexpr size_t kMostKept = 256;  // 16 MB

// Full-size chunks freed lately, for the next document. Handing a tree's
// chunks straight back to the heap makes it return the pages to the system,
// and the next read of that size faults them all in again. It keeps as many
// as the last document took (up to kMostKept), so what it holds idle is at
// most one tree.
class ChunkCache {
public:
   void* Take() {
      {
         std::lock_guard<std::mutex> lock(m_mutex);
         if (!m_free.empty()) {
            void* chunk = m_free.back();
            m_free.pop_back();
            return chunk;
         }
      }
      return ::operator new(kFullChunk);
   }

   void Give(void* chunk) noexcept {
      {
         std::lock_guard<std::mutex> lock(m_mutex);
         if (m_free.size() < m_keep) {
            m_free.push_back(chunk);  // within the reserved room: cannot throw
            return;
         }
      }
      ::operator delete(chunk);
   }

   // keep: the chunks the last document took.
   void Keep(size_t keep) noexcept {
      keep = std::min(keep, kMostKept);
      std::lock_guard<std::mutex> lock(m_mutex);
      try {
         m_free.reserve(keep);
         m_keep = keep;
      } catch (...) {
         m_keep = std::min(keep, m_free.capacity());
      }
      while (m_free.size() > m_keep) {
         ::operator delete(m_free.back());
         m_free.pop_back();
      }
   }

private:
   std::mutex m_mutex;
   std::vector<void*> m_free;
   size_t m_keep = 0;
};

// Never destroyed: chunks may die during static destruction.
ChunkCache& Cache() {
   static ChunkCache* cache = new ChunkCache();
   return *cache;
}

}  // namespace

constinit thread_local ReadScope* t_readScope = nullptr;

static_assert(sizeof(Chunk) % kAlign == 0);

void* HeapBlock(size_t bytes) {
   char* raw = static_cast<char*>(::operator new(bytes + kHeader));
   Chunk* none = nullptr;
   std::memcpy(raw, &none, kHeader);
   return raw + kHeader;
}

void Deallocate(void* block) noexcept {
   if (!block) return;
   if (Chunk* chunk = ChunkOf(block)) {
      Release(chunk, 1);
   } else {
      ::operator delete(static_cast<char*>(block) - kHeader);
   }
}

void Release(Chunk* chunk, int64_t count) noexcept {
   if (chunk->blocks.fetch_sub(count, std::memory_order_acq_rel) != count) return;
   const size_t size = chunk->size;
   chunk->~Chunk();
   if (size == kFullChunk) {
      Cache().Give(chunk);
   } else {
      ::operator delete(static_cast<void*>(chunk));
   }
}

// About twice the text covers most trees; never below a kilobyte, so a tiny
// document still takes a single allocation.
ReadScope::ReadScope(size_t sizeHint) noexcept
    : m_nextSize(std::clamp(std::bit_ceil(std::clamp<size_t>(sizeHint, 1, kFullChunk) * 2), kFirstChunk, kFullChunk)),
      m_outer(t_readScope) {
   t_readScope = this;
}

ReadScope::~ReadScope() {
   Seal();
   t_readScope = m_outer;
   if (m_fullChunks != 0) Cache().Keep(m_fullChunks);
}

void ReadScope::NextChunk(size_t need) {
   Seal();
   // Every block carved fits a full chunk (kLargestCarved is well below it).
   const size_t size = std::max(m_nextSize, std::min(kFullChunk, std::bit_ceil(need + sizeof(Chunk))));
   char* raw = static_cast<char*>(size == kFullChunk ? Cache().Take() : ::operator new(size));
   if (size == kFullChunk) ++m_fullChunks;
   m_chunk = new (raw) Chunk{kBias, size};
   m_at = raw + sizeof(Chunk);
   m_end = raw + size;
   m_nextSize = std::min(m_nextSize * 2, kFullChunk);
}

void ReadScope::Seal() noexcept {
   if (m_chunk) Release(m_chunk, kBias - m_carved);
   m_chunk = nullptr;
   m_at = nullptr;
   m_end = nullptr;
   m_carved = 0;
}

}  // namespace ZUDiru::Utils::JsonMemory
