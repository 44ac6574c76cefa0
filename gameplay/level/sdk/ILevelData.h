/*
 * Defines the interface through which level order code asks for scenes, ids, counts and custom
 * data without knowing where the levels are stored. The order set by SetOrder decides how a source
 * reads the level and stage numbers passed to the other calls. Optional results let a source say
 * that it has no answer for a level.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/objects/SerializableScriptableObject.h"
#include "engine/runtime/Event.h"
#include "gameplay/level/sdk/GameRequestsLevel.h"

namespace VLGameplay {

// The values are written out and the order is traced as its number, so changing one changes what a
// log line means.
enum class OrderType : int32_t {
    LEVELS = 0,
    LEVELS_WITH_STAGES = 1,
    LEVELS_WITH_CHUNKS = 2,
    LEVELS_WITH_STAGE_WITH_CHUNKS = 3,
    OVERRIDE = 4,
};

using FilterByClientId = std::function<bool(const std::string& clientId)>;

// Where a level order takes its levels from.
class ILevelData {
public:
    virtual ~ILevelData() = default;

    virtual std::vector<std::string> GetScenesInternal(int32_t level, int32_t stage) = 0;
    virtual int32_t LoopedLevelBuffer() = 0;
    virtual int32_t GetLevelSizeInternal(int32_t level) = 0;
    virtual std::optional<std::string> GetUniqueIdInternal(int32_t level, int32_t stage) = 0;
    virtual void SetOrder(OrderType order) = 0;
    virtual std::optional<GameRequests::Level> GetSeverLevelData(int32_t level, int32_t stage) = 0;
    virtual int32_t GetLevelCount() = 0;
    virtual void ApplyDataFilter(FilterByClientId filter) = 0;
    virtual void ApplyStageFilter(FilterByClientId filter) = 0;
    // The token is what RemoveLevelsUpdated needs to take the handler off again, so a subscriber
    // has to keep it.
    virtual engine::EventToken AddLevelsUpdated(std::function<void()> handler) = 0;
    virtual bool RemoveLevelsUpdated(engine::EventToken token) = 0;
    // The level's custom-data asset, of whatever type.
    virtual std::shared_ptr<SerializableScriptableObject> GetLevelCustomDataAsset(int32_t level) = 0;

    // The level's custom data when it is a T; null otherwise.
    template <class T>
    std::shared_ptr<T> GetLevelCustomData(int32_t level) {
        // The result shares ownership with the asset. A level without custom data needs no
        // separate test, as casting a null pointer gives null.
        return std::dynamic_pointer_cast<T>(GetLevelCustomDataAsset(level));
    }
};

}  // namespace VLGameplay
