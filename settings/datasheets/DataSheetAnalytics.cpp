/*
 * Reports how a data-sheet load ended, as an analytics event named after the system. Success and
 * failure share one sender and differ in what they pass: a success brings a duration and no error,
 * a failure an error and no duration.
 */
#include "settings/datasheets/DataSheetAnalytics.h"

#include <memory>

#include "core/analytics/schemas/GenericEvent.h"
#include "core/debug/Debugger.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/utils/Application.h"

namespace {

using VLAnalytics::Analytics::GenericEvent;

// Slots in table order: string 0 (error), strings 1-3, integer 0 (duration), boolean 0.
void Send(const std::string* error, const std::string& sheetVersion, const std::string& system,
          const int32_t* duration) {
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    // Without an analytics service the event is dropped silently.
    if (!analytics) return;
    auto event = std::make_shared<GenericEvent>();
    event->SetEventName(system + DataSheetAnalytics::EVENT_NAME);
    if (error) event->SetStringParam(0, *error);
    event->SetStringParam(1, sheetVersion);
    event->SetStringParam(2, ZUDiru::Utils::Application::GetApplicationVersion());
    event->SetStringParam(3, system);
    if (duration) event->SetIntParam(0, *duration);
    // The missing error is what marks a success, so a caller must pass null, not an empty text,
    // when the load went well.
    event->SetBoolParam(0, error == nullptr);
    const int32_t key = analytics->AddEventWithKey(std::move(event));
    analytics->CloseEventWithKey<GenericEvent>(key);
}

}  // namespace

void DataSheetAnalytics::ParseSuccess(const std::string& sheetVersion, const std::string& system, int32_t duration) {
    Send(nullptr, sheetVersion, system, &duration);
}

void DataSheetAnalytics::ParseError(const std::string& error, const std::string& sheetVersion,
                                    const std::string& system) {
    // Logging comes before Send, so the error reaches the log even when no analytics service is
    // there.
    ZUDiru::Debugging::Debugger::Error(error);
    Send(&error, sheetVersion, system, nullptr);
}
