#pragma once

#include <string>

#include "core/json/OrderedMap.h"
#include "core/utils/objects/MonoSingleton.h"
#include "settings/models/store/Category.h"

// The equipped item per shop category, kept in save data ("equipped_item_").
class StoreItemManager : public ZUDiru::Utils::MonoSingleton<StoreItemManager> {
public:
    static constexpr const char* TypeName = "StoreItemManager";
    static constexpr const char* DEFAULT_EQUIPPED_ITEM_CLIENT_ID_VALUE = "default";

    // The equipped client id, or the default id when none was equipped.
    std::string GetEquippedItem(Balancy::Models::Store::Category category) const;
    void SetDefaultEquippedItem(std::string id) { m_defaultId = std::move(id); }

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void OnItemEquipped(const std::string& clientId, Balancy::Models::Store::Category category);

    ZUDiru::Utils::OrderedMap<std::string, std::string> m_equipped;
    std::string m_defaultId = DEFAULT_EQUIPPED_ITEM_CLIENT_ID_VALUE;
};
