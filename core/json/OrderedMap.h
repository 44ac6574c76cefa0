#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <new>

namespace ZUDiru::Utils {

// Insertion-ordered table: JSON objects, reward tables, save-bucket tables.
//
// Entries are one contiguous array of (key, value) pairs, reached through
// a pointer so V may still be incomplete where the map is declared (JsonValue
// holds a map of itself). Small tables are searched linearly; once a table
// grows past kIndexThreshold an open-addressing index of entry positions is
// kept too.
//
// Like a vector, inserting may move the entries (references and iterators
// are invalidated) and erasing shifts the later ones down. Keys are const, so
// moving entries copies keys and moves values.
//
// Assigning an existing key keeps its position; a key erased and added again
// goes to the end. Equality compares contents, not order. Alloc is a
// stateless allocator of entries.
template <typename K, typename V, typename Hash = std::hash<K>, typename KeyEqual = std::equal_to<K>,
          typename Alloc = std::allocator<std::pair<const K, V>>>
class OrderedMap {
public:
   using key_type = K;
   using mapped_type = V;
   using value_type = std::pair<const K, V>;
   using size_type = std::size_t;
   using iterator = value_type*;
   using const_iterator = const value_type*;

   static constexpr size_type kIndexThreshold = 32;

   OrderedMap() = default;

   OrderedMap(std::initializer_list<value_type> init) {
      reserve(init.size());
      for (const auto& entry : init) {
         insert_or_assign(entry.first, entry.second);
      }
   }

   OrderedMap(const OrderedMap& other) {
      reserve(other.size_);
      try {
         for (size_t i = 0; i < other.size_; ++i) {
            new (data_ + i) value_type(other.data_[i]);
            ++size_;
         }
         if (other.index_) index_ = other.index_->Clone();
      } catch (...) {
         Release();
         throw;
      }
   }

   OrderedMap& operator=(const OrderedMap& other) {
      if (this != &other) {
         OrderedMap copy(other);
         swap(copy);
      }
      return *this;
   }

   OrderedMap(OrderedMap&& other) noexcept
       : data_(std::exchange(other.data_, nullptr)),
         size_(std::exchange(other.size_, 0)),
         capacity_(std::exchange(other.capacity_, 0)),
         index_(std::move(other.index_)) {}

   OrderedMap& operator=(OrderedMap&& other) noexcept {
      if (this != &other) {
         OrderedMap moved(std::move(other));
         swap(moved);
      }
      return *this;
   }

   ~OrderedMap() { Release(); }

   // Gives up the entries and their storage, neither destroyed nor freed (the
   // caller does both, the storage through Alloc); the map is left empty.
   value_type* release() noexcept {
      index_.reset();
      size_ = 0;
      capacity_ = 0;
      return std::exchange(data_, nullptr);
   }

   void swap(OrderedMap& other) noexcept {
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
      std::swap(capacity_, other.capacity_);
      index_.swap(other.index_);
   }

   iterator begin() noexcept { return data_; }
   iterator end() noexcept { return data_ + size_; }
   const_iterator begin() const noexcept { return data_; }
   const_iterator end() const noexcept { return data_ + size_; }
   const_iterator cbegin() const noexcept { return data_; }
   const_iterator cend() const noexcept { return data_ + size_; }

   size_type size() const noexcept { return size_; }
   bool empty() const noexcept { return size_ == 0; }

   size_type capacity() const noexcept { return capacity_; }

   void reserve(size_type count) {
      if (count > capacity_) Reallocate(count, size_);
   }

   void shrink_to_fit() {
      if (capacity_ > size_) {
         if (size_ == 0) {
            Release();
         } else {
            Reallocate(size_, size_);
         }
      }
   }

   void clear() noexcept {
      std::destroy(data_, data_ + size_);
      size_ = 0;
      index_.reset();
   }

   iterator find(const K& key) { return data_ + Position(key); }
   const_iterator find(const K& key) const { return data_ + Position(key); }

   bool contains(const K& key) const { return Position(key) != size_; }

   V& at(const K& key) {
      auto it = find(key);
      if (it == end()) {
         throw std::out_of_range("OrderedMap::at: key not found");
      }
      return it->second;
   }

   const V& at(const K& key) const { return const_cast<OrderedMap*>(this)->at(key); }

   V& operator[](const K& key) { return try_emplace(key).first->second; }
   V& operator[](K&& key) { return try_emplace(std::move(key)).first->second; }

   // Adds key -> V(args...) at the end unless the key is present.
   template <typename KK, typename... Args>
   std::pair<iterator, bool> try_emplace(KK&& key, Args&&... args) {
      auto it = find(key);
      if (it != end()) {
         return {it, false};
      }
      Grow();
      new (data_ + size_) value_type(std::piecewise_construct, std::forward_as_tuple(std::forward<KK>(key)),
                                     std::forward_as_tuple(std::forward<Args>(args)...));
      ++size_;
      return {Appended(), true};
   }

   // Replaces the value of a present key in place, else adds at the end.
   template <typename KK, typename M>
   std::pair<iterator, bool> insert_or_assign(KK&& key, M&& value) {
      auto it = find(key);
      if (it != end()) {
         it->second = std::forward<M>(value);
         return {it, false};
      }
      Grow();
      new (data_ + size_) value_type(std::forward<KK>(key), std::forward<M>(value));
      ++size_;
      return {Appended(), true};
   }

   // Appends key -> V(args...) without looking for the key: for builders that
   // know it is absent (a present key would be found only at its first position).
   template <typename KK, typename... Args>
   void emplace_back_unique(KK&& key, Args&&... args) {
      Grow();
      new (data_ + size_) value_type(std::piecewise_construct, std::forward_as_tuple(std::forward<KK>(key)),
                                     std::forward_as_tuple(std::forward<Args>(args)...));
      ++size_;
      Appended();
   }

   size_type erase(const K& key) {
      auto it = find(key);
      if (it == end()) {
         return 0;
      }
      erase(const_iterator(it));
      return 1;
   }

   // Later entries move down a place (into a new array, since keys are const).
   iterator erase(const_iterator pos) {
      const size_t removed = static_cast<size_t>(pos - data_);
      Reallocate(capacity_, removed);
      index_.reset();
      if (size_ > kIndexThreshold) RebuildIndex();
      return data_ + removed;
   }

   // Same keys with equal values, in any order.
   friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
      if (a.size() != b.size()) {
         return false;
      }
      for (const auto& [key, value] : a) {
         auto it = b.find(key);
         if (it == b.end() || !(it->second == value)) {
            return false;
         }
      }
      return true;
   }

private:
   // Open addressing with linear probing; a slot holds the entry position + 1
   // (0 = empty) and the key's hash, so probes rarely compare keys.
   struct Index {
      struct Slot {
         uint32_t hash;
         uint32_t position;  // entry position + 1
      };
      size_t mask = 0;
      std::unique_ptr<Slot[]> slots;

      explicit Index(size_t capacity) : mask(capacity - 1), slots(new Slot[capacity]()) {}

      std::unique_ptr<Index> Clone() const {
         auto copy = std::make_unique<Index>(mask + 1);
         std::copy(slots.get(), slots.get() + mask + 1, copy->slots.get());
         return copy;
      }

      void Insert(uint32_t hash, size_t position) {
         size_t slot = hash & mask;
         while (slots[slot].position != 0) slot = (slot + 1) & mask;
         slots[slot] = Slot{hash, static_cast<uint32_t>(position + 1)};
      }
   };

   static uint32_t HashOf(const K& key) {
      size_t h = Hash{}(key);
      return static_cast<uint32_t>(h ^ (h >> 32));
   }

   // Position of the key, or size() when absent.
   size_t Position(const K& key) const {
      KeyEqual eq;
      if (!index_) {
         for (size_t i = 0; i < size_; ++i) {
            if (eq(data_[i].first, key)) return i;
         }
         return size_;
      }
      const uint32_t hash = HashOf(key);
      size_t slot = hash & index_->mask;
      while (true) {
         const typename Index::Slot& s = index_->slots[slot];
         if (s.position == 0) return size_;
         if (s.hash == hash && eq(data_[s.position - 1].first, key)) return s.position - 1;
         slot = (slot + 1) & index_->mask;
      }
   }

   void Grow() {
      if (size_ == capacity_) Reallocate(capacity_ < 4 ? 4 : size_t{capacity_} * 2, size_);
   }

   // Moves the entries into a new array of the given capacity, leaving out
   // the one at position 'skip' (none when skip >= size). On failure the
   // entries are back where they were.
   void Reallocate(size_t capacity, size_t skip) {
      if (capacity > std::numeric_limits<uint32_t>::max()) throw std::length_error("OrderedMap: too many entries");
      Alloc allocator;
      value_type* fresh = allocator.allocate(capacity);
      size_t written = 0;
      try {
         for (size_t i = 0; i < size_; ++i) {
            if (i == skip) continue;
            new (fresh + written) value_type(std::piecewise_construct, std::forward_as_tuple(data_[i].first),
                                             std::forward_as_tuple(std::move(data_[i].second)));
            ++written;
         }
      } catch (...) {
         for (size_t i = 0, j = 0; j < written; ++i) {
            if (i == skip) continue;
            data_[i].second = std::move(fresh[j].second);
            fresh[j].~value_type();
            ++j;
         }
         allocator.deallocate(fresh, capacity);
         throw;
      }
      Release();
      data_ = fresh;
      size_ = static_cast<uint32_t>(written);
      capacity_ = static_cast<uint32_t>(capacity);
   }

   void Release() noexcept {
      if (!data_) return;
      std::destroy(data_, data_ + size_);
      Alloc().deallocate(data_, capacity_);
      data_ = nullptr;
      size_ = 0;
      capacity_ = 0;
   }

   // Keeps the index over the entry just added at the end (load at most 1/2).
   iterator Appended() {
      if (index_) {
         if (size_ * 2 > index_->mask + 1) {
            RebuildIndex();
         } else {
            index_->Insert(HashOf(data_[size_ - 1].first), size_ - 1);
         }
      } else if (size_ > kIndexThreshold) {
         RebuildIndex();
      }
      return data_ + size_ - 1;
   }

   void RebuildIndex() {
      size_t capacity = 32;
      while (capacity < size_ * 4) capacity *= 2;
      auto index = std::make_unique<Index>(capacity);
      for (size_t i = 0; i < size_; ++i) index->Insert(HashOf(data_[i].first), i);
      index_ = std::move(index);
   }

   // Sizes in 32 bits keep the map at three words.
   value_type* data_ = nullptr;
   uint32_t size_ = 0;
   uint32_t capacity_ = 0;
   std::unique_ptr<Index> index_;
};

}  // namespace ZUDiru::Utils
