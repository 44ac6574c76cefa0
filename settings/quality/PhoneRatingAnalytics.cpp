/*
 * Reports the device's state as one analytics event. Start subscribes to thermal and power-save
 * changes and takes the current values; a later change updates its field and calls
 * SendPhoneRating. That gathers the frame-rate figures or the quality level, the two stored states
 * and the device's JSON description, then adds and closes the event. The callbacks go through the
 * main-thread dispatcher, and OnDestroy gives the subscriptions back.
 */
#include "settings/quality/PhoneRatingAnalytics.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "core/analytics/AnalyticParameterTypes.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/debug/Debugger.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Screen.h"
#include "platform/system/SystemInfo.h"
#include "settings/quality/FrameRateTracker.h"

namespace {

using VLAnalytics::Analytics::GenericEvent;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

// Changes reach the component on the main thread, in the dispatcher's pass.
platform::ThermalMonitor::Poster MainThreadPoster() {
    ZUDiru::Utils::ActionsDispatcher::Initialize();
    return [](std::function<void()> action) {
        // Looked up when a change arrives, not when the poster is made; with no dispatcher by then
        // the change is dropped.
        if (ZUDiru::Utils::ActionsDispatcher* dispatcher = ZUDiru::Utils::ActionsDispatcher::Instance())
            dispatcher->RunOnMainThread(std::move(action));
    };
}

}  // namespace

void PhoneRatingAnalytics::Start() {
    // A posted change can still be waiting when the component goes away, so the callbacks hold a
    // handle and test it instead of using this.
    engine::Handle<PhoneRatingAnalytics> self(this);
    m_thermalToken = platform::ThermalMonitor::SubscribeThermalStatusChanged(
        [self](platform::ThermalStatus status) {
            if (self) self->OnThermalStatusChanged(status);
        },
        MainThreadPoster());
    m_powerSaveToken = platform::ThermalMonitor::SubscribePowerSaveModeChanged(
        [self](bool enabled) {
            if (self) self->OnPowerSaveModeChanged(enabled);
        },
        MainThreadPoster());
    platform::ThermalMonitor::StartListening();
    // Read after subscribing, so a change made meanwhile is either in these values or still to
    // come through a callback. Nothing is sent here.
    m_thermalStatus = platform::ThermalMonitor::CurrentThermalStatus();
    m_powerSave = platform::ThermalMonitor::IsPowerSaveMode();
}

void PhoneRatingAnalytics::OnDestroy() {
    platform::ThermalMonitor::Unsubscribe(m_thermalToken);
    platform::ThermalMonitor::Unsubscribe(m_powerSaveToken);
    m_thermalToken = 0;
    m_powerSaveToken = 0;
}

void PhoneRatingAnalytics::OnThermalStatusChanged(platform::ThermalStatus status) {
    m_thermalStatus = status;
    SendPhoneRating();
}

void PhoneRatingAnalytics::OnPowerSaveModeChanged(bool enabled) {
    m_powerSave = enabled;
    SendPhoneRating();
}

void PhoneRatingAnalytics::SendPhoneRating() {
    const bool tracked = FrameRateTracker::IsTracking();
    FrameRateData rates;
    // This ends the run, so later events carry the quality level until StartTracking is called
    // again. It comes before the analytics check, so the run ends even when no event goes out.
    if (tracked) rates = FrameRateTracker::StopTracking();

    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    if (!analytics) return;
    auto event = std::make_shared<GenericEvent>();
    event->SetEventName(EVENT_NAME);
    // The same slot carries two meanings: the number of windows when tracked, the quality level
    // otherwise. The float parameters are set only in the first case.
    event->SetIntParam(0, tracked ? rates.numFrames : engine::QualitySettings::GetQualityLevel());
    event->SetBoolParam(0, m_powerSave);
    event->SetStringParam(0, platform::ThermalStatusName(m_thermalStatus));
    if (tracked) {
        // The sampler's figures are finite; a figure that is not still goes as 0, never as a gap.
        for (int32_t slot = 0; slot < 3; ++slot) {
            const float value = slot == 0 ? rates.averageFrameRate : slot == 1 ? rates.frameRateStd : rates.percentile95;
            event->SetFloatParam(slot, std::isfinite(value) ? value : 0.0f);
        }
    }
    // The device text goes straight into the event's dictionary while the event is open, so keep
    // the order of adding, filling and closing.
    const int32_t key = analytics->AddEventWithKey(event);
    event->GetDataDictionary().insert_or_assign(
        std::string(VLAnalytics::Analytics::AnalyticParameterTypes::VeryLongString.Name()), JsonValue(GetDeviceData()));
    analytics->CloseEventWithKey<GenericEvent>(key);
}

std::string PhoneRatingAnalytics::GetDeviceData() const {
    const platform::DeviceFigures figures = platform::SystemInfo::ReadDeviceFigures();
    JsonTable data;
    data.insert_or_assign("device_name", JsonValue(figures.deviceName));
    data.insert_or_assign("device_model", JsonValue(figures.deviceModel));
    data.insert_or_assign("processor_type", JsonValue(figures.processorType));
    data.insert_or_assign("processor_frequency", JsonValue(figures.processorFrequencyMHz));
    data.insert_or_assign("processor_count", JsonValue(figures.processorCount));
    data.insert_or_assign("graphics_memory_size", JsonValue(figures.graphicsMemoryMB));
    data.insert_or_assign("graphics_shader_level", JsonValue(figures.graphicsShaderLevel));
    data.insert_or_assign("graphics_device_id", JsonValue(figures.graphicsDeviceId));
    data.insert_or_assign("graphics_device_name", JsonValue(figures.graphicsDeviceName));
    data.insert_or_assign("max_graphics_buffer_size", JsonValue(figures.maxGraphicsBufferSize));
    data.insert_or_assign("system_memory_size", JsonValue(figures.systemMemoryMB));
    const float dpi = engine::Screen::dpi();
    // Casting a non-finite float to an integer is undefined, hence the check; the cast cuts off
    // the fraction, so 326.5 becomes 326.
    data.insert_or_assign("screen_dpi", JsonValue(static_cast<int32_t>(std::isfinite(dpi) ? dpi : 0.0f)));
    data.insert_or_assign("screen_height", JsonValue(static_cast<int32_t>(engine::Screen::height())));
    data.insert_or_assign("screen_width", JsonValue(static_cast<int32_t>(engine::Screen::width())));
    // If encoding fails the event still carries an empty object.
    return ZUDiru::Utils::JsonSerializer::JsonEncode(JsonValue(std::move(data))).value_or("{}");
}
