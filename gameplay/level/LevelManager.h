#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/utils/objects/MonoSingleton.h"
#include "settings/models/levels/Level.h"

// The game's level order: the LiveOps level record for a level index. Levels
// play in the remote order; past the last one the index cycles through the
// last LoopLastXLevels levels for ever.
class LevelManager : public ZUDiru::Utils::MonoSingleton<LevelManager> {
public:
    static constexpr const char* TypeName = "LevelManager";
    using LevelPtr = std::shared_ptr<const Balancy::Models::LevelDataManager::Level>;

    // The record for a level index; null when the remote list is empty or the
    // entry there names no record (a none entry keeps its place in the list).
    virtual LevelPtr GetLevel(int32_t level);
    // The record of the progress tracker's current level.
    LevelPtr GetCurrentLevel();
    // The list position that plays for desiredIndex; -1 when there are no levels.
    // A negative index plays the first level; a loop count below 1 repeats the last level.
    virtual int32_t WrapIndex(int32_t desiredIndex, int32_t loopLastX);
    // In play order, none entries included.
    virtual std::vector<LevelPtr> GetAllLevels();
    virtual int32_t GetNumLevels();
    // The first level index from desiredIndex on that has a record: play
    // passes over none entries. -1 when no entry has one.
    int32_t NextPlayableLevel(int32_t desiredIndex);
    // The remote loop count as sent (0 when there is no level order).
    int32_t LoopLastXLevels() const;

protected:
    void Init() override;
};
