#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/OrderedMap.h"

namespace ZUDiru::Utils {

class JsonValue;

using JsonList = std::vector<JsonValue>;
using JsonTable = OrderedMap<std::string, JsonValue>;

enum class JsonType { Null, Bool, Int32, Int64, Float, Double, String, List, Table };

// One node of a JSON tree. Strings are UTF-8. The reader produces null, bool,
// int32, int64, float, string, list and table; double exists so callers can
// write wider numbers.
//
// Equality is by kind and value: the int32 1 and the int64 1 differ. Readers
// that accept any number kind use the To* conversions.
class JsonValue {
public:
   JsonValue() noexcept = default;
   JsonValue(std::nullptr_t) noexcept {}

   // Exactly bool, so pointers never turn into booleans.
   template <typename T>
      requires std::same_as<T, bool>
   JsonValue(T value) noexcept : data_(std::in_place_type<bool>, value) {}

   // Integers up to 32 signed bits are int32; wider ones (and uint32) are
   // int64. Unsigned values beyond the int64 range saturate.
   template <std::integral T>
      requires(!std::same_as<T, bool>)
   JsonValue(T value) noexcept {
      if constexpr (std::is_signed_v<T> ? sizeof(T) <= sizeof(int32_t) : sizeof(T) < sizeof(int32_t)) {
         data_.template emplace<int32_t>(static_cast<int32_t>(value));
      } else if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
         constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
         data_.template emplace<int64_t>(static_cast<int64_t>(value > kMax ? kMax : static_cast<uint64_t>(value)));
      } else {
         data_.template emplace<int64_t>(static_cast<int64_t>(value));
      }
   }

   JsonValue(float value) noexcept : data_(std::in_place_type<float>, value) {}
   JsonValue(double value) noexcept : data_(std::in_place_type<double>, value) {}
   JsonValue(const char* value) : data_(std::in_place_type<std::string>, value ? value : "") {}
   JsonValue(std::string_view value) : data_(std::in_place_type<std::string>, value) {}
   JsonValue(std::string value) noexcept : data_(std::in_place_type<std::string>, std::move(value)) {}
   JsonValue(JsonList value) noexcept : data_(std::in_place_type<JsonList>, std::move(value)) {}
   JsonValue(JsonTable value) noexcept : data_(std::in_place_type<JsonTable>, std::move(value)) {}

   JsonType Type() const noexcept { return static_cast<JsonType>(data_.index()); }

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
   const bool* AsBool() const noexcept { return std::get_if<bool>(&data_); }
   const int32_t* AsInt32() const noexcept { return std::get_if<int32_t>(&data_); }
   const int64_t* AsInt64() const noexcept { return std::get_if<int64_t>(&data_); }
   const float* AsFloat() const noexcept { return std::get_if<float>(&data_); }
   const double* AsDouble() const noexcept { return std::get_if<double>(&data_); }
   const std::string* AsString() const noexcept { return std::get_if<std::string>(&data_); }
   std::string* AsString() noexcept { return std::get_if<std::string>(&data_); }
   const JsonList* AsList() const noexcept { return std::get_if<JsonList>(&data_); }
   JsonList* AsList() noexcept { return std::get_if<JsonList>(&data_); }
   const JsonTable* AsTable() const noexcept { return std::get_if<JsonTable>(&data_); }
   JsonTable* AsTable() noexcept { return std::get_if<JsonTable>(&data_); }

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
   // Order matches JsonType.
   std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JsonList, JsonTable> data_;
};

}  // namespace ZUDiru::Utils
