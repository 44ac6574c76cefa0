/*
 * Defines the interface between the attribution manager and a provider, along with the parameter
 * map and click callback they share. A provider has to supply Initialise and overrides only the
 * other calls it supports.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/attribution/CrossPromoAttributionInfo.h"

namespace VLAttribution::Attribution {

using EventParameters = std::map<std::string, std::string>;
using ClickCallback = std::function<void(bool success, const std::optional<std::string>& link)>;

// An attribution service the manager forwards to. Everything but Initialise
// does nothing here; a click answers (false, none).
class ProviderBase {
public:
    // Virtual because the manager deletes its provider through a ProviderBase pointer.
    virtual ~ProviderBase();

    virtual void Initialise() = 0;
    virtual void DoOnApplicationPause(bool pause);
    virtual void SendPurchaseEvent(const std::string& productId, float price, bool isRestored, int32_t quantity,
                                   const std::string& productCategory, const std::string& currencyCode);
    virtual void SendLevelAchievedEvent(int32_t level, std::optional<float> score);
    virtual void SendEvent(const std::string& eventName, const EventParameters& parameters, int32_t value);
    // The callback may be empty, so test it before calling. It is taken by value so that an
    // override can move it onwards.
    virtual void AttributeCrossPromoClick(const std::optional<CrossPromoAttributionInfo>& info, ClickCallback callback);
    virtual void AttributeCrossPromoImpression(const std::optional<CrossPromoAttributionInfo>& info);
};

}  // namespace VLAttribution::Attribution
