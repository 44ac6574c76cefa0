/*
 * Fills an event whose name and numbered parameters are chosen by the caller. The constructors
 * write the level context; each typed setter then hands SetSlot a value and its log text, and
 * SetSlot finds the parameter for that type and index and writes it to the dictionary. Unless a
 * key was set before, the first name also becomes the join key that the base class reads through
 * GetUniqueKeyForJoin.
 */
#include "core/analytics/schemas/GenericEvent.h"

#include <charconv>
#include <cmath>

#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/debug/Debugger.h"

namespace VLAnalytics::Analytics {

namespace P = AnalyticParameterTypes;
namespace Common = AnalyticsCommonParameters;

namespace {

// Shortest text that reads back as the same float ("1.5", not "1.500000").
std::string FloatText(float value) {
    // The shortest form of a float needs at most about 15 characters, as in "-1.1754944e-38", so
    // the buffer cannot run out and the error code is not tested.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

GenericEvent::GenericEvent() {
    SetDictValue(P::GameLevelValue, Value(Common::CurrentLevel()));
    SetDictValue(P::GameStageValue, Value(Common::CurrentStage()));
    SetDictValue(P::GameStageID, Value(Common::LevelClientId()));
    SetDictValue(P::GameStageCount, Value(Common::LevelAttemptCount()));
}

GenericEvent::GenericEvent(int32_t level, int32_t stage) {
    SetDictValue(P::GameLevelValue, Value(level));
    SetDictValue(P::GameStageValue, Value(stage));
}

GenericEvent::~GenericEvent() = default;

void GenericEvent::SetEventName(const std::string& name) {
    m_eventName = name;
    // A later rename keeps the key: naming an event "a" and then "b" sends "b" but still joins
    // under "a".
    if (m_uniqueKeyForJoin.empty()) m_uniqueKeyForJoin = name;
}

std::optional<std::string> GenericEvent::GetUniqueKeyForJoin() const {
    if (m_uniqueKeyForJoin.empty()) return std::nullopt;
    return m_uniqueKeyForJoin;
}

void GenericEvent::SetSlot(P::ValueType type, int32_t index, const Value& value, const std::string& valueText) {
    // Null means that the type has no slot with this index; valueText serves only the log line for
    // that case.
    const auto* parameter = P::GetGenericParameter(type, index);
    if (!parameter) {
        ZUDiru::Debugging::Debugger::Error("unhandled index: [" + std::to_string(index) + "] param: " + valueText);
        return;
    }
    SetDictValue(*parameter, value);
}

void GenericEvent::SetStringParam(int32_t index, const std::string& value) {
    SetSlot(P::ValueType::String, index, Value(value), value);
}

void GenericEvent::SetIntParam(int32_t index, int32_t value) {
    SetSlot(P::ValueType::Int32, index, Value(value), std::to_string(value));
}

void GenericEvent::SetFloatParam(int32_t index, float value) {
    // The wire format has no NaN or infinity.
    if (!std::isfinite(value)) return;
    SetSlot(P::ValueType::Float, index, Value(value), FloatText(value));
}

void GenericEvent::SetBoolParam(int32_t index, bool value) {
    SetSlot(P::ValueType::Bool, index, Value(value), value ? "True" : "False");
}

}  // namespace VLAnalytics::Analytics
