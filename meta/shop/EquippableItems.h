#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "settings/models/store/Category.h"

// An object of the game world that stands for some shop items.
class EquippableItem : public engine::Behaviour {
public:
    EquippableItem() = default;
    EquippableItem(const EquippableItem&) = default;

    void SetClientIDs(std::vector<std::string> ids) { m_clientIds = std::move(ids); }
    const std::vector<std::string>& ClientIDs() const { return m_clientIds; }
    bool HasClientID(const std::string& id) const;
    // Shown exactly when the equipped item is one of its own.
    void ItemEquipped(const std::string& id);

private:
    std::vector<std::string> m_clientIds;
};

// Shows, among its items, the one equipped in its category.
class EquippableItemManager : public engine::Behaviour {
public:
    EquippableItemManager() = default;
    EquippableItemManager(const EquippableItemManager&) = default;

    void SetCategory(Balancy::Models::Store::Category category) { m_category = category; }
    void SetItems(std::vector<engine::Handle<EquippableItem>> items) { m_items = std::move(items); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Balancy::Models::Store::Category m_category = Balancy::Models::Store::Category::Default;
    std::vector<engine::Handle<EquippableItem>> m_items;
};
