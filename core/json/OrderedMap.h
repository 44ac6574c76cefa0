#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace ZUDiru::Utils {

// Insertion-ordered table: JSON objects, reward tables, save-bucket tables.
//
// Entries live in a std::list so V may still be incomplete where the map is
// declared (JsonValue holds a map of itself) and so iterators stay valid
// across inserts and erases. Small tables are searched linearly; once a table
// grows past kIndexThreshold a hash index of list iterators is kept as well.
//
// Assigning an existing key keeps its position; a key erased and added again
// goes to the end. Equality compares contents, not order.
template <typename K, typename V, typename Hash = std::hash<K>, typename KeyEqual = std::equal_to<K>>
class OrderedMap {
   using List = std::list<std::pair<const K, V>>;

public:
   using key_type = K;
   using mapped_type = V;
   using value_type = std::pair<const K, V>;
   using size_type = std::size_t;
   using iterator = typename List::iterator;
   using const_iterator = typename List::const_iterator;

   static constexpr size_type kIndexThreshold = 8;

   OrderedMap() = default;

   OrderedMap(std::initializer_list<value_type> init) {
      for (const auto& entry : init) {
         insert_or_assign(entry.first, entry.second);
      }
   }

   OrderedMap(const OrderedMap& other) : entries_(other.entries_) { RebuildIndex(); }

   OrderedMap& operator=(const OrderedMap& other) {
      if (this != &other) {
         OrderedMap copy(other);
         swap(copy);
      }
      return *this;
   }

   // Moving a std::list keeps its nodes, so the index stays valid.
   OrderedMap(OrderedMap&&) = default;
   OrderedMap& operator=(OrderedMap&&) = default;
   ~OrderedMap() = default;

   void swap(OrderedMap& other) noexcept {
      entries_.swap(other.entries_);
      index_.swap(other.index_);
   }

   iterator begin() noexcept { return entries_.begin(); }
   iterator end() noexcept { return entries_.end(); }
   const_iterator begin() const noexcept { return entries_.begin(); }
   const_iterator end() const noexcept { return entries_.end(); }
   const_iterator cbegin() const noexcept { return entries_.cbegin(); }
   const_iterator cend() const noexcept { return entries_.cend(); }

   size_type size() const noexcept { return entries_.size(); }
   bool empty() const noexcept { return entries_.empty(); }

   void clear() noexcept {
      entries_.clear();
      index_.clear();
   }

   iterator find(const K& key) {
      if (Indexed()) {
         auto it = index_.find(key);
         return it == index_.end() ? entries_.end() : it->second;
      }
      KeyEqual eq;
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
         if (eq(it->first, key)) {
            return it;
         }
      }
      return entries_.end();
   }

   const_iterator find(const K& key) const { return const_cast<OrderedMap*>(this)->find(key); }

   bool contains(const K& key) const { return find(key) != end(); }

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
      entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<KK>(key)),
                            std::forward_as_tuple(std::forward<Args>(args)...));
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
      entries_.emplace_back(std::forward<KK>(key), std::forward<M>(value));
      return {Appended(), true};
   }

   size_type erase(const K& key) {
      auto it = find(key);
      if (it == end()) {
         return 0;
      }
      erase(const_iterator(it));
      return 1;
   }

   iterator erase(const_iterator pos) {
      if (Indexed()) {
         index_.erase(pos->first);
      }
      return entries_.erase(pos);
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
   // The index, when in use, covers every entry.
   bool Indexed() const noexcept { return !index_.empty(); }

   iterator Appended() {
      auto last = std::prev(entries_.end());
      if (Indexed()) {
         index_.emplace(last->first, last);
      } else if (entries_.size() > kIndexThreshold) {
         RebuildIndex();
      }
      return last;
   }

   void RebuildIndex() {
      index_.clear();
      if (entries_.size() <= kIndexThreshold) {
         return;
      }
      index_.reserve(entries_.size());
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
         index_.emplace(it->first, it);
      }
   }

   List entries_;
   std::unordered_map<K, iterator, Hash, KeyEqual> index_;
};

}  // namespace ZUDiru::Utils
