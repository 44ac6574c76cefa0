#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/json/JsonValue.h"

class BoostersConfig;

namespace engine {
class Component;
}

// What a booster is: its id, texts, icon, the local fallback of its remote
// tuning and the layers its tap ray tests. The kinds (axe, chainsaw) give it
// its behaviour on the board. Definitions belong to the BoostersConfig that
// read them and live as long as it does.
class BoosterData {
public:
    virtual ~BoosterData() = default;

    const std::string& ClientId() const { return m_clientId; }
    const std::string& Title() const { return m_title; }
    const std::string& Description() const { return m_description; }
    // The name of the drawn icon ("axe", "chainsaw").
    const std::string& Icon() const { return m_icon; }
    int32_t LayerMask() const { return m_layerMask; }

    // The remote record's values when one exists, else the local ones.
    int32_t UnlockLevel() const;
    int32_t UnlockUses() const;
    // Coins for one use: the remote price rule, else the local price.
    int32_t Price() const;
    // Usable by level: current level number >= UnlockLevel.
    bool IsUnlocked() const;
    bool IsFree() const { return Price() <= 0; }

    // Applies the booster to what was tapped (a plank, a shredder or a
    // floor cell); false when it refuses (nothing changes then).
    virtual bool Use(engine::Component* context, std::function<void()> onFinished) = 0;
    virtual bool IsAvailableToUse() = 0;
    // Arms the booster when its button is pressed; false when it cannot be.
    virtual bool Activate() = 0;

    // Fills the common fields (and the kind's own) from the asset's entry.
    virtual void FromJson(const ZUDiru::Utils::JsonValue& json);

    // Tests and tools.
    void SetClientId(std::string id) { m_clientId = std::move(id); }
    void SetTexts(std::string title, std::string description, std::string icon) {
        m_title = std::move(title);
        m_description = std::move(description);
        m_icon = std::move(icon);
    }
    void SetLocalValues(int32_t unlockLevel, int32_t unlockUses, int32_t price) {
        m_unlockLevel = unlockLevel;
        m_unlockUses = unlockUses;
        m_price = price;
    }
    void SetLayerMask(int32_t mask) { m_layerMask = mask; }
    void SetOwner(const BoostersConfig* config) { m_config = config; }

protected:
    // The config these definitions belong to (the live one when unset).
    const BoostersConfig* Config() const;

    std::string m_clientId;
    std::string m_title;
    std::string m_description;
    std::string m_icon;
    int32_t m_unlockLevel = 1;
    int32_t m_unlockUses = 0;
    int32_t m_price = 0;
    int32_t m_layerMask = 0;

private:
    const BoostersConfig* m_config = nullptr;
};
