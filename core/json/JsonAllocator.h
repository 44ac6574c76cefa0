#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace ZUDiru::Utils {

// Storage for the containers of JSON trees (list elements, table entries).
//
// The reader carves the storage of the tree it builds out of large chunks
// (ReadScope), so a document costs a few allocations instead of one per
// list or table; everywhere else blocks come from operator new. Each block
// starts with a pointer to its chunk (null for operator new), so it can be
// freed on any thread, alone, at any time: a chunk goes back to the heap
// with its last block. A part of a tree that outlives the rest keeps its
// chunks alive.
namespace JsonMemory {

struct Chunk {
   std::atomic<int64_t> blocks;  // live blocks, plus a bias while the reader still carves it
   size_t size;                  // bytes, this header included
};

inline constexpr size_t kHeader = sizeof(Chunk*);
inline constexpr size_t kAlign = alignof(Chunk*);

class ReadScope;
extern constinit thread_local ReadScope* t_readScope;

inline void* Allocate(size_t bytes);
void Deallocate(void* block) noexcept;

// Returns count blocks to the chunk, freeing it with the last.
void Release(Chunk* chunk, int64_t count) noexcept;

// The chunk of a block, or null for one from operator new.
inline Chunk* ChunkOf(const void* block) noexcept {
   Chunk* chunk;
   std::memcpy(&chunk, static_cast<const char*>(block) - kHeader, sizeof chunk);
   return chunk;
}

// Collects the blocks of one tree being destroyed and returns them a chunk at
// a time: neighbours in a tree share chunks.
class Releaser {
public:
   Releaser() = default;
   Releaser(const Releaser&) = delete;
   Releaser& operator=(const Releaser&) = delete;
   ~Releaser() { Flush(); }

   void Add(Chunk* chunk, int64_t blocks = 1) noexcept {
      if (chunk != m_chunk) {
         Flush();
         m_chunk = chunk;
      }
      m_count += blocks;
   }

private:
   void Flush() noexcept {
      if (m_count != 0) Release(m_chunk, m_count);
      m_count = 0;
   }

   Chunk* m_chunk = nullptr;
   int64_t m_count = 0;
};

// While one lives on a thread, the JSON containers allocated on that thread
// come from chunks of its own; sizeHint (the length of the text being read)
// sizes the first chunk. Scopes nest.
class ReadScope {
public:
   explicit ReadScope(size_t sizeHint) noexcept;
   ~ReadScope();
   ReadScope(const ReadScope&) = delete;
   ReadScope& operator=(const ReadScope&) = delete;

   // Larger blocks come from operator new: they would leave too much of a chunk unused.
   static constexpr size_t kLargestCarved = 8 * 1024;

   void* Carve(size_t bytes) {
      const size_t need = (bytes + kHeader + kAlign - 1) & ~(kAlign - 1);
      if (static_cast<size_t>(m_end - m_at) < need) NextChunk(need);
      char* block = m_at;
      m_at += need;
      ++m_carved;
      std::memcpy(block, &m_chunk, kHeader);
      return block + kHeader;
   }

private:
   void NextChunk(size_t need);
   void Seal() noexcept;

   char* m_at = nullptr;
   char* m_end = nullptr;
   Chunk* m_chunk = nullptr;
   int64_t m_carved = 0;  // blocks carved from m_chunk
   size_t m_nextSize;
   size_t m_fullChunks = 0;  // chunks of the largest size taken
   ReadScope* m_outer;
};

void* HeapBlock(size_t bytes);

inline void* Allocate(size_t bytes) {
   ReadScope* scope = t_readScope;
   if (scope && bytes <= ReadScope::kLargestCarved) return scope->Carve(bytes);
   return HeapBlock(bytes);
}

}  // namespace JsonMemory

// Stateless allocator over JsonMemory, for element types aligned to at most
// a pointer.
template <typename T>
class JsonAllocator {
public:
   using value_type = T;
   using is_always_equal = std::true_type;
   using propagate_on_container_move_assignment = std::true_type;

   JsonAllocator() noexcept = default;
   template <typename U>
   JsonAllocator(const JsonAllocator<U>&) noexcept {}

   T* allocate(size_t count) {
      static_assert(alignof(T) <= JsonMemory::kAlign, "JsonAllocator serves pointer-aligned types only");
      if (count > (std::numeric_limits<size_t>::max() - 64) / sizeof(T)) throw std::bad_array_new_length();
      return static_cast<T*>(JsonMemory::Allocate(count * sizeof(T)));
   }

   void deallocate(T* block, size_t) noexcept { JsonMemory::Deallocate(block); }

   template <typename U>
   bool operator==(const JsonAllocator<U>&) const noexcept {
      return true;
   }
};

}  // namespace ZUDiru::Utils
