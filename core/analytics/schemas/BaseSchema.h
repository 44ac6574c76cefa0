#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/analytics/AnalyticParameterTypes.h"
#include "core/json/JsonValue.h"

namespace VLAnalytics::Analytics {

// One analytics event: a lower snake-case name and a table from parameter
// wire names to boxed values. Construction stamps the common parameters;
// reading the table adds the send-time parameters. Main thread only.
class BaseSchema {
public:
    using Parameter = AnalyticParameterTypes::BaseParameterType;
    using Value = ZUDiru::Utils::JsonValue;
    using Table = ZUDiru::Utils::JsonTable;

    virtual ~BaseSchema();
    BaseSchema(const BaseSchema&) = default;
    BaseSchema& operator=(const BaseSchema&) = default;

    const std::string& EventName() const noexcept { return m_eventName; }

    // Names this logging of the event for its receivers, so a copy can be told
    // from a second event; not one of its parameters. The hub draws it when the
    // event is logged; empty before.
    const std::string& EventId() const noexcept { return m_eventId; }
    void SetEventId(std::string id) { m_eventId = std::move(id); }

    // Writes one parameter. A null value logs "SetDictValue() null object was
    // passed"; a value not exactly of the parameter's type is dropped silently;
    // otherwise the entry is set (replacing an earlier one in place).
    void SetDictValue(const Parameter& parameter, const Value& value);
    // A C string; null is refused like a null value. (A template, so a literal 0
    // still reads as the number.)
    template <typename T>
        requires(std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
    void SetDictValue(const Parameter& parameter, T value) {
        if (!value) {
            LogNullValue();
            return;
        }
        SetDictValue(parameter, Value(value));
    }
    // An optional with a value is stored as the plain value; an empty one is null.
    template <typename T>
    void SetDictValue(const Parameter& parameter, const std::optional<T>& value) {
        if (!value) {
            LogNullValue();
            return;
        }
        SetDictValue(parameter, Value(*value));
    }

    // The parameter read as V: the stored value when V is the parameter's
    // type and the entry holds that type, else V's default.
    template <typename V>
    V GetDictValue(const Parameter& parameter) const {
        constexpr auto type = AnalyticParameterTypes::ValueTypeOf<V>();
        static_assert(type.has_value(), "read as one of the boxed value types");
        if (*type != parameter.Type()) return V{};
        auto it = m_dataDict.find(std::string(parameter.Name()));
        if (it == m_dataDict.end()) return V{};
        const V* held = Held<V>(it->second);
        return held ? *held : V{};
    }

    bool HasDictValue(const Parameter& parameter) const;

    // The live table after the send-time parameters. Entries added here
    // bypass the type check (data packets go under "very_long_string").
    Table& GetDataDictionary();
    // A copy of the table after the send-time parameters: the snapshot providers keep.
    Table GetDataHastable();
    // The table as it stands, without send-time parameters.
    const Table& PeekDataDictionary() const noexcept { return m_dataDict; }

    // The runtime class, namespace-qualified with dots
    // ("VLAnalytics.Analytics.GenericEvent"): the hub's log lines and class keys.
    std::string GetFullClassName() const;

protected:
    // Stamps the common parameters, in their fixed order.
    BaseSchema();

    // Send-time parameters, written each time the table is read.
    virtual void ApplySpecialParams();

    // Writes `value` unless it is empty ("when set").
    void SetIfNotEmpty(const Parameter& parameter, const std::string& value);
    void SetIfNotEmpty(const Parameter& parameter, const std::optional<std::string>& value);

    // "game_level_value", "game_stage_value" = the last active level and stage;
    // "game_stage_context" = "during" while a stage is active, else "between".
    void SetStageStatus();

    static void LogNullValue();

    std::string m_eventName;
    Table m_dataDict;
    std::string m_eventId;

private:
    template <typename V>
    static const V* Held(const Value& value) {
        if constexpr (std::is_same_v<V, std::string>) return value.AsString();
        else if constexpr (std::is_same_v<V, int32_t>) return value.AsInt32();
        else if constexpr (std::is_same_v<V, int64_t>) return value.AsInt64();
        else if constexpr (std::is_same_v<V, float>) return value.AsFloat();
        else if constexpr (std::is_same_v<V, double>) return value.AsDouble();
        else return value.AsBool();
    }
};

}  // namespace VLAnalytics::Analytics
