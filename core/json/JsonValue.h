#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <new>
#include <type_traits>
#include <vector>

#include "core/json/JsonAllocator.h"
#include "core/json/OrderedMap.h"

namespace ZUDiru::Utils {

class JsonValue;

// Both keep their storage in JsonMemory blocks (see JsonAllocator.h).
using JsonList = std::vector<JsonValue, JsonAllocator<JsonValue>>;
using JsonTable = OrderedMap<std::string, JsonValue, std::hash<std::string>, std::equal_to<std::string>,
                             JsonAllocator<std::pair<const std::string, JsonValue>>>;

// Texts, lists and tables come last (they own memory).
enum class JsonType : uint8_t { Null, Bool, Int32, Int64, Float, Double, String, List, Table };

// One node of a JSON tree. Strings are UTF-8. The reader produces null, bool,
// int32, int64, float, string, list and table; double exists so callers can
// write wider numbers.
//
// Equality is by kind and value: the int32 1 and the int64 1 differ. Readers
// that accept any number kind use the To* conversions.
class JsonValue {
public:
   JsonValue() noexcept {}
   JsonValue(std::nullptr_t) noexcept {}

   // Exactly bool, so pointers never turn into booleans.
   template <typename T>
      requires std::same_as<T, bool>
   JsonValue(T value) noexcept : type_(JsonType::Bool) {
      bool_ = value;
   }

   // Integers up to 32 signed bits are int32; wider ones (and uint32) are
   // int64. Unsigned values beyond the int64 range saturate.
   template <std::integral T>
      requires(!std::same_as<T, bool>)
   JsonValue(T value) noexcept {
      if constexpr (std::is_signed_v<T> ? sizeof(T) <= sizeof(int32_t) : sizeof(T) < sizeof(int32_t)) {
         type_ = JsonType::Int32;
         int32_ = static_cast<int32_t>(value);
      } else if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
         constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
         type_ = JsonType::Int64;
         int64_ = static_cast<int64_t>(value > kMax ? kMax : static_cast<uint64_t>(value));
      } else {
         type_ = JsonType::Int64;
         int64_ = static_cast<int64_t>(value);
      }
   }

   JsonValue(float value) noexcept : type_(JsonType::Float) { float_ = value; }
   JsonValue(double value) noexcept : type_(JsonType::Double) { double_ = value; }
   JsonValue(const char* value) : JsonValue(std::string_view(value ? value : "")) {}
   JsonValue(std::string_view value) {
      new (&string_) std::string(value);
      type_ = JsonType::String;
   }
   JsonValue(std::string value) noexcept : type_(JsonType::String) { new (&string_) std::string(std::move(value)); }
   JsonValue(JsonList value) noexcept : type_(JsonType::List) { new (&list_) ListSlot{std::move(value), nullptr}; }
   JsonValue(JsonTable value) noexcept : type_(JsonType::Table) { new (&table_) TableSlot{std::move(value), nullptr}; }

   JsonValue(const JsonValue& other) { CopyFrom(other); }
   JsonValue(JsonValue&& other) noexcept { MoveFrom(other); }

   JsonValue& operator=(const JsonValue& other) {
      if (this != &other) {
         JsonValue copy(other);
         Reset();
         MoveFrom(copy);
      }
      return *this;
   }

   JsonValue& operator=(JsonValue&& other) noexcept {
      if (this != &other) {
         Reset();
         MoveFrom(other);
      }
      return *this;
   }

   ~JsonValue() { Reset(); }

   JsonType Type() const noexcept { return type_; }

   bool IsNull() const noexcept { return Type() == JsonType::Null; }
   bool IsBool() const noexcept { return Type() == JsonType::Bool; }
   bool IsInt32() const noexcept { return Type() == JsonType::Int32; }
   bool IsInt64() const noexcept { return Type() == JsonType::Int64; }
   bool IsInteger() const noexcept { return IsInt32() || IsInt64(); }
   bool IsFloat() const noexcept { return Type() == JsonType::Float; }
   bool IsDouble() const noexcept { return Type() == JsonType::Double; }
   bool IsNumber() const noexcept { return IsInteger() || IsFloat() || IsDouble(); }
   bool IsString() const noexcept { return Type() == JsonType::String; }
   bool IsList() const noexcept { return Type() == JsonType::List; }
   bool IsTable() const noexcept { return Type() == JsonType::Table; }

   // The held value when it is of exactly that kind, else null.
   const bool* AsBool() const noexcept { return IsBool() ? &bool_ : nullptr; }
   const int32_t* AsInt32() const noexcept { return IsInt32() ? &int32_ : nullptr; }
   const int64_t* AsInt64() const noexcept { return IsInt64() ? &int64_ : nullptr; }
   const float* AsFloat() const noexcept { return IsFloat() ? &float_ : nullptr; }
   const double* AsDouble() const noexcept { return IsDouble() ? &double_ : nullptr; }
   const std::string* AsString() const noexcept { return IsString() ? &string_ : nullptr; }
   std::string* AsString() noexcept { return IsString() ? &string_ : nullptr; }
   const JsonList* AsList() const noexcept { return IsList() ? &list_.items : nullptr; }
   const JsonTable* AsTable() const noexcept { return IsTable() ? &table_.entries : nullptr; }
   // Mutable access may change what the container holds: it is no longer sealed.
   JsonList* AsList() noexcept {
      if (!IsList()) return nullptr;
      flags_ = 0;
      return &list_.items;
   }
   JsonTable* AsTable() noexcept {
      if (!IsTable()) return nullptr;
      flags_ = 0;
      return &table_.entries;
   }

   bool GetBool(bool fallback = false) const noexcept;
   std::string GetString(std::string_view fallback = {}) const;

   // Any number kind, converted. Fractions round to nearest, ties to even;
   // NaN, infinities and values out of the target's range give the fallback,
   // as do non-numbers.
   int32_t ToInt32(int32_t fallback = 0) const noexcept;
   int64_t ToInt64(int64_t fallback = 0) const noexcept;
   float ToFloat(float fallback = 0.0f) const noexcept;
   double ToDouble(double fallback = 0.0) const noexcept;

   // Member of a table; null when this is not a table or has no such member.
   const JsonValue* Find(const std::string& key) const;
   JsonValue* Find(const std::string& key);

   bool operator==(const JsonValue& other) const;

private:
   friend struct JsonReaderAccess;

   // A list or table as the reader left it, whose whole subtree lives in
   // blocks_ blocks of one chunk (noted beside the container) and owns no
   // other memory: it is destroyed by returning those blocks, unvisited.
   static constexpr uint8_t kSealed = 1;

   static constexpr bool HoldsObject(JsonType type) noexcept { return type >= JsonType::String; }

   // Scalars need no destructor; only texts, lists and tables go out of line.
   void Reset() noexcept {
      if (HoldsObject(type_)) DestroyObject();
      type_ = JsonType::Null;
      flags_ = 0;
   }

   // Leaves other null. Scalars are copied as raw bytes.
   void MoveFrom(JsonValue& other) noexcept {
      type_ = other.type_;
      flags_ = other.flags_;
      blocks_ = other.blocks_;
      if (!HoldsObject(type_)) {
         CopyScalar(other);
         return;
      }
      // The moved-from objects own nothing: they end without the tree walk.
      switch (type_) {
         case JsonType::String:
            new (&string_) std::string(std::move(other.string_));
            other.string_.~basic_string();
            break;
         case JsonType::List:
            new (&list_) ListSlot{std::move(other.list_.items), other.list_.chunk};
            other.list_.~ListSlot();
            break;
         default:
            new (&table_) TableSlot{std::move(other.table_.entries), other.table_.chunk};
            other.table_.~TableSlot();
            break;
      }
      other.type_ = JsonType::Null;
      other.flags_ = 0;
      other.int64_ = 0;
   }

   // All scalars fit the first eight bytes.
   void CopyScalar(const JsonValue& other) noexcept {
      std::memcpy(static_cast<void*>(&int64_), static_cast<const void*>(&other.int64_), sizeof(int64_t));
   }

   void CopyFrom(const JsonValue& other);
   void DestroyObject() noexcept;
   // Ends the held text, list or table and frees what it owns, deep; the
   // value itself is left as it is.
   void Dispose(JsonMemory::Releaser& releaser) noexcept;
   static void PrefetchHeap(const JsonValue& value) noexcept;

   struct ListSlot {
      JsonList items;
      JsonMemory::Chunk* chunk;  // set with kSealed
   };
   struct TableSlot {
      JsonTable entries;
      JsonMemory::Chunk* chunk;  // set with kSealed
   };

   JsonType type_ = JsonType::Null;
   uint8_t flags_ = 0;
   uint32_t blocks_ = 0;  // with kSealed
   union {
      bool bool_;
      int32_t int32_;
      int64_t int64_ = 0;
      float float_;
      double double_;
      std::string string_;
      ListSlot list_;
      TableSlot table_;
   };
};

}  // namespace ZUDiru::Utils
