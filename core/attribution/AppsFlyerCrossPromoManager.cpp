/*
 * Forwards cross-promotion clicks and impressions to the attribution SDK, and pairs a click with
 * the store link that is generated for it later. A click leaves its callback in
 * m_clickAttributionCallback, and the listener's link event takes it out again and answers it. The
 * event carries only the link, so that one slot is all that ties an answer to its click.
 * Impressions are passed on without an answer.
 */
#include "core/attribution/AppsFlyerCrossPromoManager.h"

#include <utility>

#include "core/attribution/AppsFlyerEventsListener.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "platform/attribution/AttributionSdk.h"

namespace VLAttribution::Attribution {

using ZUDiru::Debugging::Debugger;

AppsFlyerCrossPromoManager::AppsFlyerCrossPromoManager() {
    // The event is static and outlives this object, and the handler captures this, so the token
    // must be kept for the destructor.
    m_linkToken = AppsFlyerEventsListener::OnOpenStoreLinkGenerated.Subscribe(
        [this](const std::string& link) { OnOpenStoreLinkGenerated(link); });
    Debugger::Log("AppsFlyerCrossPromoManager initialised", SharedSystems::ATTRIBUTION);
}

AppsFlyerCrossPromoManager::~AppsFlyerCrossPromoManager() {
    AppsFlyerEventsListener::OnOpenStoreLinkGenerated.Unsubscribe(m_linkToken);
}

// The answer waits for the store link: a click is a success only once the link was made.
void AppsFlyerCrossPromoManager::AttributeClick(const std::optional<CrossPromoAttributionInfo>& info,
                                                ClickCallback callback) {
    // This exit comes before the slot is touched, so a rejected click leaves an earlier one
    // waiting for its link.
    if (!info || !platform::attribution::AttributionSdk::IsRunning()) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    // A click still waiting is answered as failed: only one answer waits at a time.
    if (ClickCallback waiting = std::exchange(m_clickAttributionCallback, std::move(callback))) waiting(false, std::nullopt);
    Debugger::Log("AttributeClick() " + info->ToString(), SharedSystems::ATTRIBUTION);
    // The callback is already stored at this point, so a link announced during this call would
    // still find it.
    platform::attribution::AttributionSdk::AttributeAndOpenStore(info->AppId, info->Campaign, info->Params);
}

void AppsFlyerCrossPromoManager::OnOpenStoreLinkGenerated(const std::string& link) {
    Debugger::Log("OnOpenStoreLinkGenerated() link: " + link, SharedSystems::ATTRIBUTION);
    // The slot is emptied before the callback runs, so the callback may start a new click without
    // losing it, and a further link with no click waiting is only logged.
    if (ClickCallback callback = std::exchange(m_clickAttributionCallback, nullptr)) {
        if (link.empty()) callback(false, std::nullopt);
        else callback(true, link);
    }
}

void AppsFlyerCrossPromoManager::AttributeImpression(const std::optional<CrossPromoAttributionInfo>& info) {
    if (!info) return;
    Debugger::Log("AttributeImpression() " + info->ToString(), SharedSystems::ATTRIBUTION);
    platform::attribution::AttributionSdk::RecordCrossPromoteImpression(info->AppId, info->Campaign, info->Params);
}

}  // namespace VLAttribution::Attribution
