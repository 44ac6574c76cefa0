/*
 * Gives the game one place to ask about levels and passes the questions on to the level data
 * component found on the same object. Init has to run first: it finds the component and hands it
 * the configured order. While there is no level data, lists come back empty, counts are 0 and
 * optional answers are nullopt, so callers need no check of their own.
 */
#include "gameplay/level/sdk/LevelOrderManager.h"

#include "core/debug/Debugger.h"
#include "gameplay/level/sdk/LevelDataLocal.h"

namespace VLGameplay {

using ZUDiru::Debugging::Debugger;

void LevelOrderManager::Init() {
    // The object itself can be missing, in which case an empty handle leads to the same error as a
    // missing component.
    engine::Handle<LevelDataLocal> local = gameObject() ? gameObject()->GetComponent<LevelDataLocal>() : engine::Handle<LevelDataLocal>();
    if (!local) {
        Debugger::Error("LevelOrderManager: no LevelDataLocal on its object");
        return;
    }
    m_levelData = local;
    // Sets the order before any question is passed on, which also fits the looped level buffer to
    // the list in use.
    m_levelData->SetOrder(m_order);
}

ILevelData* LevelOrderManager::LevelData() const { return m_levelData.get(); }

std::vector<std::string> LevelOrderManager::GetScenes(int32_t level, int32_t stage) {
    ILevelData* data = LevelData();
    return data ? data->GetScenesInternal(level, stage) : std::vector<std::string>{};
}
int32_t LevelOrderManager::GetStageCount(int32_t level) { ILevelData* data = LevelData();
    return data ? data->GetLevelSizeInternal(level) : 0; }
std::optional<std::string> LevelOrderManager::GetUniqueId(int32_t level, int32_t stage) {
    ILevelData* data = LevelData();
    return data ? data->GetUniqueIdInternal(level, stage) : std::nullopt;
}
std::optional<GameRequests::Level> LevelOrderManager::GetServerLevelData(int32_t level, int32_t stage) {
    ILevelData* data = LevelData();
    return data ? data->GetSeverLevelData(level, stage) : std::nullopt;
}
int32_t LevelOrderManager::GetlevelCount() { ILevelData* data = LevelData();
    return data ? data->GetLevelCount() : 0; }
int32_t LevelOrderManager::LoopedLevelBuffer() { ILevelData* data = LevelData();
    return data ? data->LoopedLevelBuffer() : 0; }

// The letters keep the numbers apart: level 1 stage 23 gives "l1s23" and level 12 stage 3 gives
// "l12s3".
std::string LevelOrderManager::GetSenarioKey(int32_t level, int32_t stage) {
    return "l" + std::to_string(level) + "s" + std::to_string(stage);
}

std::vector<std::optional<GameRequests::Level>> LevelOrderManager::GetAllLevels() {
    std::vector<std::optional<GameRequests::Level>> levels;
    const int32_t count = GetlevelCount();
    // Levels without a record stay in the list as nullopt, so an entry's index is its level
    // number. Stage 0 stands for the whole level.
    for (int32_t level = 0; level < count; ++level) levels.push_back(GetServerLevelData(level, 0));
    return levels;
}

void LevelOrderManager::SetLevelDataFilter(FilterByClientId filter) {
    m_levelDataFilter = std::move(filter);
    // Passes the stored member, because the parameter was moved from in the line above. The member
    // stays filled, so the manager keeps its own copy of the filter.
    if (ILevelData* data = LevelData()) data->ApplyDataFilter(m_levelDataFilter);
}

void LevelOrderManager::SetStageDataFilter(FilterByClientId filter) {
    m_stageDataFilter = std::move(filter);
    if (ILevelData* data = LevelData()) data->ApplyStageFilter(m_stageDataFilter);
}

}  // namespace VLGameplay
