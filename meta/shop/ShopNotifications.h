#pragma once

#include <set>
#include <string>

#include "core/json/OrderedMap.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "settings/models/store/Category.h"

namespace engine {
class GameObject;
}

// A product cell's badge: shown when the product can be afforded. Hidden
// when created; its code (the product's client id) is set once.
class NotificationWidget : public engine::Behaviour {
public:
    NotificationWidget() = default;
    NotificationWidget(const NotificationWidget&) = default;

    const std::string& Code() const { return m_code; }
    void SetCode(const std::string& code);
    void SetCategory(Balancy::Models::Store::Category category) { m_category = category; }
    Balancy::Models::Store::Category GetCategory() const { return m_category; }

protected:
    void Awake() override;

private:
    std::string m_code;
    Balancy::Models::Store::Category m_category = Balancy::Models::Store::Category::Default;
};

// The badges of one category: each product badge shows while its product is
// affordable and not locked; its own badge (the shop tab's) while any is.
class ShopNotificationManager : public engine::Behaviour {
public:
    ShopNotificationManager() = default;
    ShopNotificationManager(const ShopNotificationManager&) = default;

    void SetCategory(Balancy::Models::Store::Category category) { m_category = category; }
    void SetBadge(engine::Handle<engine::GameObject> badge) { m_badge = badge; }
    void CheckForNotifications();
    void SetItemLocked(const std::string& code) { m_locked.insert(code); }
    void HandleMarketUpdated() { CheckForNotifications(); }
    bool BadgeShown() const { return m_badgeShown; }

protected:
    void Awake() override;
    void Start() override;
    // New badges (a page shown) and purchases (the inventory changed) are checked at the end of the frame.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool m_dirty = false;
    Balancy::Models::Store::Category m_category = Balancy::Models::Store::Category::Default;
    engine::Handle<engine::GameObject> m_badge;
    ZUDiru::Utils::OrderedMap<std::string, engine::Handle<NotificationWidget>> m_widgets;
    std::set<std::string> m_locked;
    bool m_badgeShown = false;
};
