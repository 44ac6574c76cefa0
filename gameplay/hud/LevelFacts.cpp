#include "gameplay/hud/LevelFacts.h"

#include <algorithm>

#include "settings/liveops/DataEditor.h"

LevelFacts::Difficulty LevelFacts::DifficultyOf(int32_t levelIndex) {
    auto order = Balancy::DataEditor::LevelDataManager::LevelOrder();
    if (!order || levelIndex < 0) return Difficulty::Normal;
    const auto levels = order->Levels();
    if (levels.empty()) return Difficulty::Normal;
    size_t index = static_cast<size_t>(levelIndex);
    // Past the end the order loops over its last levels.
    if (index >= levels.size()) {
        const size_t loop = order->LoopLastXLevels() > 0
                                ? std::min(levels.size(), static_cast<size_t>(order->LoopLastXLevels()))
                                : levels.size();
        index = levels.size() - loop + (index - levels.size()) % loop;
    }
    const auto& level = levels[index];
    if (!level) return Difficulty::Normal;
    if (level->IsHard()) return Difficulty::Hard;
    if (level->IsExtraHard()) return Difficulty::ExtraHard;
    return Difficulty::Normal;
}
