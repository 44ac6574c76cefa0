#include "core/json/JsonValue.h"

#include <cmath>
#include <type_traits>

namespace ZUDiru::Utils {

// Lists of values reallocate by moving only when moving cannot throw.
static_assert(std::is_nothrow_move_constructible_v<JsonValue>);
// The flags and block count sit in the padding after the kind.
static_assert(sizeof(JsonValue) == 8 + sizeof(std::string));

namespace {

double RoundHalfEven(double value) {
   double floor = std::floor(value);
   double diff = value - floor;
   if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
      floor += 1.0;
   }
   return floor;
}

// Rounds and range-checks a floating value for an integer of type T.
template <typename T>
bool FloatingToInteger(double value, T& out) {
   if (!std::isfinite(value)) {
      return false;
   }
   double rounded = RoundHalfEven(value);
   // 2^(digits) is exact in a double; the bounds are [-2^n, 2^n).
   constexpr double kLimit = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
   if (rounded < -kLimit || rounded >= kLimit) {
      return false;
   }
   out = static_cast<T>(rounded);
   return true;
}

}  // namespace

bool JsonValue::GetBool(bool fallback) const noexcept {
   const bool* value = AsBool();
   return value ? *value : fallback;
}

std::string JsonValue::GetString(std::string_view fallback) const {
   const std::string* value = AsString();
   return value ? *value : std::string(fallback);
}

int32_t JsonValue::ToInt32(int32_t fallback) const noexcept {
   int32_t out = fallback;
   switch (Type()) {
      case JsonType::Int32:
         return int32_;
      case JsonType::Int64: {
         int64_t value = int64_;
         bool fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
         return fits ? static_cast<int32_t>(value) : fallback;
      }
      case JsonType::Float:
         return FloatingToInteger(static_cast<double>(float_), out) ? out : fallback;
      case JsonType::Double:
         return FloatingToInteger(double_, out) ? out : fallback;
      default:
         return fallback;
   }
}

int64_t JsonValue::ToInt64(int64_t fallback) const noexcept {
   int64_t out = fallback;
   switch (Type()) {
      case JsonType::Int32:
         return int32_;
      case JsonType::Int64:
         return int64_;
      case JsonType::Float:
         return FloatingToInteger(static_cast<double>(float_), out) ? out : fallback;
      case JsonType::Double:
         return FloatingToInteger(double_, out) ? out : fallback;
      default:
         return fallback;
   }
}

float JsonValue::ToFloat(float fallback) const noexcept {
   switch (Type()) {
      case JsonType::Int32:
         return static_cast<float>(int32_);
      case JsonType::Int64:
         return static_cast<float>(int64_);
      case JsonType::Float:
         return float_;
      case JsonType::Double:
         return static_cast<float>(double_);
      default:
         return fallback;
   }
}

double JsonValue::ToDouble(double fallback) const noexcept {
   switch (Type()) {
      case JsonType::Int32:
         return int32_;
      case JsonType::Int64:
         return static_cast<double>(int64_);
      case JsonType::Float:
         return float_;
      case JsonType::Double:
         return double_;
      default:
         return fallback;
   }
}

const JsonValue* JsonValue::Find(const std::string& key) const {
   const JsonTable* table = AsTable();
   if (!table) {
      return nullptr;
   }
   auto it = table->find(key);
   return it == table->end() ? nullptr : &it->second;
}

// The member may be changed through the pointer: AsTable unseals the table.
JsonValue* JsonValue::Find(const std::string& key) {
   JsonTable* table = AsTable();
   if (!table) {
      return nullptr;
   }
   auto it = table->find(key);
   return it == table->end() ? nullptr : &it->second;
}

void JsonValue::CopyFrom(const JsonValue& other) {
   switch (other.type_) {
      case JsonType::String: new (&string_) std::string(other.string_); break;
      case JsonType::List: new (&list_) ListSlot{other.list_.items, nullptr}; break;
      case JsonType::Table: new (&table_) TableSlot{other.table_.entries, nullptr}; break;
      default: CopyScalar(other); break;
   }
   type_ = other.type_;
   flags_ = 0;
}

namespace {

// Storage whose elements have been ended already.
void FreeStorage(void* block, JsonMemory::Releaser& releaser) noexcept {
   if (JsonMemory::Chunk* chunk = JsonMemory::ChunkOf(block)) {
      releaser.Add(chunk);
   } else {
      JsonMemory::Deallocate(block);
   }
}

}  // namespace

// A child's own memory lies elsewhere on the heap: ask for it early (not
// for a sealed container, whose storage is never visited).
void JsonValue::PrefetchHeap(const JsonValue& value) noexcept {
   switch (value.type_) {
      case JsonType::String: __builtin_prefetch(value.string_.data()); break;
      case JsonType::List:
         if (!(value.flags_ & kSealed)) __builtin_prefetch(value.list_.items.data());
         break;
      case JsonType::Table:
         if (!(value.flags_ & kSealed)) __builtin_prefetch(value.table_.entries.begin());
         break;
      default: break;
   }
}

void JsonValue::DestroyObject() noexcept {
   JsonMemory::Releaser releaser;
   Dispose(releaser);
}

// The tree is taken apart by hand rather than by the containers' destructors:
// a sealed container goes without visiting its subtree, and carved blocks go
// back to their chunks in batches. The containers' own destructors would
// only free the storage again, so they are not run; the ended elements are
// never touched again.
void JsonValue::Dispose(JsonMemory::Releaser& releaser) noexcept {
   switch (type_) {
      case JsonType::String:
         string_.~basic_string();
         break;
      case JsonType::List: {
         if (flags_ & kSealed) {
            releaser.Add(list_.chunk, blocks_);
            break;
         }
         JsonList& list = list_.items;
         JsonValue* items = list.data();
         const size_t count = list.size();
         for (size_t i = 0; i < count; ++i) {
            if (i + 1 < count) PrefetchHeap(items[i + 1]);
            if (HoldsObject(items[i].type_)) items[i].Dispose(releaser);
         }
         if (list.capacity() != 0) FreeStorage(items, releaser);
         break;
      }
      case JsonType::Table: {
         JsonTable& table = table_.entries;
         if (flags_ & kSealed) {
            releaser.Add(table_.chunk, blocks_);
            break;
         }
         const size_t capacity = table.capacity();
         auto* const end = table.end();
         for (auto* entry = table.begin(); entry != end; ++entry) {
            if (entry + 1 != end) PrefetchHeap(entry[1].second);
            if (HoldsObject(entry->second.type_)) entry->second.Dispose(releaser);
            entry->first.~basic_string();
         }
         auto* entries = table.release();
         if (capacity != 0) FreeStorage(entries, releaser);
         break;
      }
      default:
         break;
   }
}

bool JsonValue::operator==(const JsonValue& other) const {
   if (type_ != other.type_) return false;
   switch (type_) {
      case JsonType::Null: return true;
      case JsonType::Bool: return bool_ == other.bool_;
      case JsonType::Int32: return int32_ == other.int32_;
      case JsonType::Int64: return int64_ == other.int64_;
      case JsonType::Float: return float_ == other.float_;
      case JsonType::Double: return double_ == other.double_;
      case JsonType::String: return string_ == other.string_;
      case JsonType::List: return list_.items == other.list_.items;
      case JsonType::Table: return table_.entries == other.table_.entries;
   }
   return false;
}

}  // namespace ZUDiru::Utils
