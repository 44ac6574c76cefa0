/*
 * Holds the generic parameter slots and answers lookups over the whole vocabulary, by wire name or
 * by value type and slot number. Name lookups go through one hash index, built on first use from
 * the named parameters and the generic slots together. Results are pointers into constant tables,
 * so callers never free them and they stay valid while the process runs.
 */
#include "core/analytics/AnalyticParameterTypes.h"

#include <array>
#include <unordered_map>

namespace VLAnalytics::Analytics::AnalyticParameterTypes {

namespace {

using ZUDiru::Utils::JsonType;

// Translates a parameter's type into the tag a boxed value carries. A new ValueType needs a case
// here, or it falls through to Null.
constexpr JsonType BoxedAs(ValueType type) noexcept {
    switch (type) {
        case ValueType::String: return JsonType::String;
        case ValueType::Int32: return JsonType::Int32;
        case ValueType::Int64: return JsonType::Int64;
        case ValueType::Float: return JsonType::Float;
        case ValueType::Double: return JsonType::Double;
        case ValueType::Bool: return JsonType::Bool;
    }
    return JsonType::Null;
}

// One row per ValueType. Raising this or the slot count without adding entries leaves slots with
// an empty name and type String.
constexpr std::size_t kGenericTypeCount = 6;

// Rows in ValueType order. int64 and double have no type word of their own.
constexpr BaseParameterType kGenericParameters[kGenericTypeCount][kGenericSlotCount] = {
    {{"generic_string_0", ValueType::String}, {"generic_string_1", ValueType::String},
     {"generic_string_2", ValueType::String}, {"generic_string_3", ValueType::String},
     {"generic_string_4", ValueType::String}},
    {{"generic_int_0", ValueType::Int32}, {"generic_int_1", ValueType::Int32}, {"generic_int_2", ValueType::Int32},
     {"generic_int_3", ValueType::Int32}, {"generic_int_4", ValueType::Int32}},
    {{"generic_unkown_0", ValueType::Int64}, {"generic_unkown_1", ValueType::Int64},
     {"generic_unkown_2", ValueType::Int64}, {"generic_unkown_3", ValueType::Int64},
     {"generic_unkown_4", ValueType::Int64}},
    {{"generic_float_0", ValueType::Float}, {"generic_float_1", ValueType::Float},
     {"generic_float_2", ValueType::Float}, {"generic_float_3", ValueType::Float},
     {"generic_float_4", ValueType::Float}},
    {{"generic_unkown_0", ValueType::Double}, {"generic_unkown_1", ValueType::Double},
     {"generic_unkown_2", ValueType::Double}, {"generic_unkown_3", ValueType::Double},
     {"generic_unkown_4", ValueType::Double}},
    {{"generic_bool_0", ValueType::Bool}, {"generic_bool_1", ValueType::Bool}, {"generic_bool_2", ValueType::Bool},
     {"generic_bool_3", ValueType::Bool}, {"generic_bool_4", ValueType::Bool}},
};

// The static local is initialised once, even when several threads arrive together. Its keys are
// views of string literals, so they cannot dangle.
const std::unordered_map<std::string_view, const BaseParameterType*>& NameIndex() {
    static const auto index = [] {
        std::unordered_map<std::string_view, const BaseParameterType*> map;
        for (const auto& parameter : kParameters) map.emplace(parameter.Name(), &parameter);
        // emplace keeps the first entry for a name. The Int64 row comes before the Double row, so
        // "generic_unkown_0" finds the Int64 slot; the Double one is reached only by type and
        // index.
        for (const auto& row : kGenericParameters) {
            for (const auto& parameter : row) map.emplace(parameter.Name(), &parameter);
        }
        return map;
    }();
    return index;
}

}  // namespace

// The match is exact, with no widening: an Int32 value is refused by an Int64 parameter such as
// AppPlayTime.
bool BaseParameterType::Accepts(const ZUDiru::Utils::JsonValue& value) const noexcept {
    return value.Type() == BoxedAs(type);
}

// Building the index allocates and may throw; this turns that into null, and the next call tries
// the build again.
const BaseParameterType* FindByName(std::string_view wireName) noexcept {
    try {
        const auto& index = NameIndex();
        auto it = index.find(wireName);
        return it == index.end() ? nullptr : it->second;
    } catch (...) {
        return nullptr;
    }
}

const BaseParameterType* GetGenericParameter(ValueType type, int32_t index) noexcept {
    const auto row = static_cast<std::size_t>(type);
    // A negative type becomes a huge row number in the cast, so one upper bound covers both ends.
    // The index stays signed and needs both checks. For example, Float with index 2 gives row 3,
    // "generic_float_2".
    if (row >= kGenericTypeCount || index < 0 || index >= kGenericSlotCount) return nullptr;
    return &kGenericParameters[row][static_cast<std::size_t>(index)];
}

}  // namespace VLAnalytics::Analytics::AnalyticParameterTypes
