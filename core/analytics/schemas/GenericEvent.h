#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/analytics/schemas/OpenSchema.h"

namespace VLAnalytics::Analytics {

// The open event with a free name and numbered typed slots (five per type:
// generic_string_0..4, generic_int_0..4, generic_float_0..4, generic_bool_0..4).
class GenericEvent : public OpenSchema {
public:
    // Common parameters, then the progress tracker's current level and stage,
    // the usage statistics' level client id and attempt count.
    GenericEvent();
    // Common parameters, then the given level and stage.
    GenericEvent(int32_t level, int32_t stage);
    ~GenericEvent() override;

    // Also becomes the join key while that is still empty.
    void SetEventName(const std::string& name);
    void SetUniqueKeyForJoin(const std::string& key) { m_uniqueKeyForJoin = key; }
    std::optional<std::string> GetUniqueKeyForJoin() const override;

    // Slot index 0 to 4; any other logs "unhandled index: [i] param: v" and writes nothing.
    void SetStringParam(int32_t index, const std::string& value);
    void SetIntParam(int32_t index, int32_t value);
    // NaN and infinities are dropped silently.
    void SetFloatParam(int32_t index, float value);
    void SetBoolParam(int32_t index, bool value);

protected:
    std::string m_uniqueKeyForJoin;

private:
    void SetSlot(AnalyticParameterTypes::ValueType type, int32_t index, const Value& value,
                 const std::string& valueText);
};

}  // namespace VLAnalytics::Analytics
