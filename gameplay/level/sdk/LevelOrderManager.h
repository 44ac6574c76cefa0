#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/objects/MonoSingleton.h"
#include "gameplay/level/sdk/ILevelData.h"

namespace VLGameplay {

class LevelDataLocal;

// The gameplay SDK's level order over the level data on its own object. The
// plank levels do not load scenes through it; it works where a scene holds it.
class LevelOrderManager : public ZUDiru::Utils::MonoSingleton<LevelOrderManager> {
public:
    static constexpr const char* TypeName = "VLGameplay.LevelOrderManager";

    OrderType Order() const { return m_order; }
    void SetOrderForScene(OrderType order) { m_order = order; }

    std::vector<std::string> GetScenes(int32_t level, int32_t stage);
    int32_t GetStageCount(int32_t level);
    std::optional<std::string> GetUniqueId(int32_t level, int32_t stage);
    std::optional<GameRequests::Level> GetServerLevelData(int32_t level, int32_t stage);
    int32_t GetlevelCount();
    int32_t LoopedLevelBuffer();
    template <class T>
    std::shared_ptr<T> GetLevelCustomData(int32_t level) {
        ILevelData* data = LevelData();
        return data ? data->GetLevelCustomData<T>(level) : nullptr;
    }
    // "l{level}s{stage}"
    static std::string GetSenarioKey(int32_t level, int32_t stage);
    std::vector<std::optional<GameRequests::Level>> GetAllLevels();
    void SetLevelDataFilter(FilterByClientId filter);
    void SetStageDataFilter(FilterByClientId filter);

    // The level data on this object; null when it has none or it is gone.
    ILevelData* LevelData() const;

protected:
    void Init() override;

private:
    OrderType m_order = OrderType::LEVELS;
    engine::Handle<LevelDataLocal> m_levelData;
    FilterByClientId m_levelDataFilter;
    FilterByClientId m_stageDataFilter;
};

}  // namespace VLGameplay
