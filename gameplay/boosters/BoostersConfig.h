#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/objects/GenericConfig.h"
#include "gameplay/boosters/BoosterData.h"

// The booster tuning asset (content "Configs/BoostersConfig"): whether the
// axe flies in, the templates of the axe and the saw, every booster
// definition (their order is the gift box's order) and the stored copy of
// the remote booster list.
class BoostersConfig : public VLGameCore::GenericConfig<BoostersConfig> {
public:
    static constexpr const char* TypeName = "BoostersConfig";
    static constexpr const char* HAMMER_PREFAB = "Prefabs/Boosters/HammerBooster";
    static constexpr const char* CHAINSAW_PREFAB = "Prefabs/Boosters/ChainsawBooster";

    // One remote booster record, by client id.
    struct ServerData {
        std::string clientId;
        int32_t unlockLevel = 0;
        int32_t unlockUses = 0;
        int32_t initialCost = 0;
        int32_t incrementCost = 0;
        int32_t levelCap = 0;
        int32_t pricePackOf3 = 0;
    };

    BoostersConfig();
    ~BoostersConfig() override;

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;

    // The asset, or built-in definitions when it cannot be read.
    static BoostersConfig& Get();

    bool HammerVisualEnabled() const { return m_hammerVisualEnabled; }
    const std::string& HammerBoosterPrefab() const { return m_hammerPrefab; }
    const std::string& ChainsawBoosterPrefab() const { return m_chainsawPrefab; }
    const std::vector<std::unique_ptr<BoosterData>>& BoosterDatas() const { return m_boosterDatas; }
    // The definition with the id; null when none.
    BoosterData* Find(const std::string& clientId) const;

    // The LiveOps booster list while it is loaded (and then kept), else the stored one.
    const std::vector<ServerData>& Settings() const;
    bool FindBoosterServerData(const std::string& clientId, ServerData& out) const;
    // InitialCost + IncrementCost x min(LevelCap, purchases made); false (0)
    // without a record.
    bool GetCost(const std::string& clientId, int32_t& cost) const;

    // Tests and tools.
    void SetHammerVisualEnabled(bool enabled) { m_hammerVisualEnabled = enabled; }
    void SetStoredSettings(std::vector<ServerData> settings) { m_settings = std::move(settings); }
    void AddBoosterData(std::unique_ptr<BoosterData> data);

private:
    void AddDefaults();

    bool m_hammerVisualEnabled = true;
    std::string m_hammerPrefab = HAMMER_PREFAB;
    std::string m_chainsawPrefab = CHAINSAW_PREFAB;
    std::vector<std::unique_ptr<BoosterData>> m_boosterDatas;
    mutable std::vector<ServerData> m_settings;
};
