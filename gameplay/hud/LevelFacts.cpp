/*
 * Looks up a level's record through the level manager and reduces it to one difficulty; without a
 * manager or record it gives Normal.
 */
#include "gameplay/hud/LevelFacts.h"

#include "gameplay/level/LevelManager.h"

LevelFacts::Difficulty LevelFacts::DifficultyOf(int32_t levelIndex) {
    LevelManager* levels = LevelManager::Instance();
    LevelManager::LevelPtr level = levels ? levels->GetLevel(levelIndex) : nullptr;
    if (!level) return Difficulty::Normal;
    if (level->IsHard()) return Difficulty::Hard;
    if (level->IsExtraHard()) return Difficulty::ExtraHard;
    return Difficulty::Normal;
}
