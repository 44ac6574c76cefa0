/*
 * Holds the parameter table behind the events and keeps its rules. The constructor stamps what is
 * known at creation, derived classes then add their own values through SetDictValue, and a read
 * for sending first runs ApplySpecialParams to write the name, the current player id and the
 * submit time. PeekDataDictionary skips that step, so it can show a table without them.
 */
#include "core/analytics/schemas/BaseSchema.h"

#include <typeinfo>

#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/utils/Application.h"
#include "core/facade/CoreAccess.h"
#include "core/debug/Debugger.h"
#include "core/time/TimeUtils.h"
#include "core/utils/TypeName.h"
#include "core/facade/Umbrella.h"
#include "core/save/VendorID.h"

namespace VLAnalytics::Analytics {

namespace P = AnalyticParameterTypes;
namespace Common = AnalyticsCommonParameters;
using ZUDiru::Debugging::Debugger;

namespace {

// Without the facade the backend ids are empty texts, as the facade answers.
std::string PlayerId() {
    // The facade may not exist yet, so the pointer is tested before use.
    auto* core = ZUDiru::Umbrella::Core();
    return core ? core->GetPlayerID() : std::string();
}

}  // namespace

BaseSchema::BaseSchema() {
    // Wall-clock milliseconds of construction; the submit time is stamped separately.
    SetDictValue(P::EventInfoCreated, Value(ZUDiru::Utils::TimeUtils::GetEpochTimeMills()));
    // Left out while network time is unknown; the batching provider fills it in later.
    if (auto ntp = ZUDiru::Utils::TimeUtils::GetEpochTimeMillsNTP()) {
        SetDictValue(P::EventInfoCreatedNTP, Value(*ntp));
    }
    SetDictValue(P::EventInfoTimezoneOffset, Value(ZUDiru::Utils::TimeUtils::GetUTCOffsetHours()));
    SetDictValue(P::AppSessionID, Value(Common::EngineSessionId()));
    SetDictValue(P::GameSessionID, Value(Common::GameSessionId()));
    SetDictValue(P::GameDeviceVersion, Value(ZUDiru::Utils::Application::GetApplicationVersion()));
    SetDictValue(P::VorlenSdkVersion, Value(Common::kSdkVersion));
    SetDictValue(P::GameInfoID, Value(Common::kGameId));

    auto* core = ZUDiru::Umbrella::Core();
    SetDictValue(P::GamePlayerID, Value(core ? core->GetPlayerID() : std::string()));
    SetDictValue(P::AppInstallID, Value(core ? core->GetInstallID() : std::string()));
    SetDictValue(P::GameDevicePlatform, Value(core ? core->GetPlatformID() : std::string()));
    // The segment id is left out when empty, while the ids above are written even as empty text.
    SetIfNotEmpty(P::GameSegmentId, core ? core->GetGameSegmentId() : std::string());
    SetDictValue(P::GameVendorID, Value(ZUDiru::Utils::VendorID::get()));
}

BaseSchema::~BaseSchema() = default;

void BaseSchema::LogNullValue() { Debugger::Error("SetDictValue() null object was passed"); }

void BaseSchema::SetDictValue(const Parameter& parameter, const Value& value) {
    if (value.IsNull()) {
        LogNullValue();
        return;
    }
    // Runs after the null test, so only a null value is logged.
    if (!parameter.Accepts(value)) return;
    m_dataDict.insert_or_assign(std::string(parameter.Name()), value);
}

void BaseSchema::SetIfNotEmpty(const Parameter& parameter, const std::string& value) {
    if (!value.empty()) SetDictValue(parameter, Value(value));
}

void BaseSchema::SetIfNotEmpty(const Parameter& parameter, const std::optional<std::string>& value) {
    if (value) SetIfNotEmpty(parameter, *value);
}

bool BaseSchema::HasDictValue(const Parameter& parameter) const {
    // Tells whether an entry exists, even if it holds a default such as 0.
    return m_dataDict.contains(std::string(parameter.Name()));
}

void BaseSchema::ApplySpecialParams() {
    SetDictValue(P::EventInfoType, Value(m_eventName));
    // Overwrites the id stamped at construction, so an event built before the player was known
    // goes out with the current id.
    SetDictValue(P::GamePlayerID, Value(PlayerId()));
    SetDictValue(P::EventInfoSubmitted, Value(ZUDiru::Utils::TimeUtils::GetEpochTimeMills()));
}

BaseSchema::Table& BaseSchema::GetDataDictionary() {
    // Each read changes the live table: a second read carries a later submit time.
    ApplySpecialParams();
    return m_dataDict;
}

BaseSchema::Table BaseSchema::GetDataHastable() {
    ApplySpecialParams();
    // Returned by value, so later setter calls don't reach the snapshot.
    return m_dataDict;
}

void BaseSchema::SetStageStatus() {
    SetDictValue(P::GameLevelValue, Value(Common::LastActiveLevel()));
    SetDictValue(P::GameStageValue, Value(Common::LastActiveStage()));
    SetDictValue(P::GameStageContext, Value(Common::IsStageActive() ? "during" : "between"));
}

// typeid on a polymorphic object gives the derived class. Called from a constructor, it would name
// the class still being built.
std::string BaseSchema::GetFullClassName() const { return ZUDiru::Utils::DemangledTypeName(typeid(*this)); }

}  // namespace VLAnalytics::Analytics
