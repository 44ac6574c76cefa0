#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace Balancy::Models::SmartObjects {
class Price;
}

// Marks the shop's opening ("store_start") and closing ("store_end").
class ShopAnalytics : public engine::Behaviour {
public:
    static constexpr const char* START_EVENT_NAME = "store_start";
    static constexpr const char* END_EVENT_NAME = "store_end";

    ShopAnalytics() = default;
    ShopAnalytics(const ShopAnalytics&) = default;

    // The packets every shop event carries: inventory, then the shop screen.
    static void Send(const std::string& name);

protected:
    // Shown for the first time, and each time again; a page built hidden sends nothing.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open();

    bool m_started = false;
    bool m_open = false;
};

// Reports every successful purchase from a shop cell ("purchase").
class ShopPurchaseAnalytics : public engine::Behaviour {
public:
    static constexpr const char* PURCHASE_EVENT_NAME = "purchase";

    ShopPurchaseAnalytics() = default;
    ShopPurchaseAnalytics(const ShopPurchaseAnalytics&) = default;

    // "free", {"RVs": n}, {client id: amount, ...} or {currency: price}.
    static std::string PriceDescription(const std::shared_ptr<const Balancy::Models::SmartObjects::Price>& price);

protected:
    void Awake() override;
    void OnDestroy() override;
};
