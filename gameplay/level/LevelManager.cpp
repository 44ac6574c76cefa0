#include "gameplay/level/LevelManager.h"

#include <algorithm>
#include <limits>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "gameplay/level/LevelRegistry.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"

using ZUDiru::Debugging::Debugger;

// Whoever asks for the level order next asks for a level variant: have them ready.
void LevelManager::Init() { LevelRegistry::EnsureLoaded(); }

std::vector<LevelManager::LevelPtr> LevelManager::GetAllLevels() {
    auto order = Balancy::DataEditor::LevelDataManager::LevelOrder();
    if (!order) return {};
    // An id that does not resolve stays a none entry at its place: dropping it
    // would move every later level index, and the saved progress, onto another level.
    return order->Levels();
}

int32_t LevelManager::GetNumLevels() { return static_cast<int32_t>(GetAllLevels().size()); }

int32_t LevelManager::LoopLastXLevels() const {
    auto order = Balancy::DataEditor::LevelDataManager::LevelOrder();
    return order ? order->LoopLastXLevels() : 0;
}

int32_t LevelManager::WrapIndex(int32_t desiredIndex, int32_t loopLastX) {
    const int32_t n = GetNumLevels();
    if (n <= 0) return -1;
    if (desiredIndex < 0) {
        Debugger::Warning("LevelManager: level index " + std::to_string(desiredIndex) + " is negative; the first level plays",
                          SharedSystems::GAME_CORE);
        return 0;
    }
    if (desiredIndex < n) return desiredIndex;
    if (loopLastX < 1) {
        Debugger::Warning("LevelManager: LoopLastXLevels is " + std::to_string(loopLastX) + "; the last level repeats",
                          SharedSystems::GAME_CORE);
        loopLastX = 1;
    }
    loopLastX = std::min(loopLastX, n);
    const int64_t past = static_cast<int64_t>(desiredIndex) - n;
    return n - loopLastX + static_cast<int32_t>(past % loopLastX);
}

LevelManager::LevelPtr LevelManager::GetLevel(int32_t level) {
    const std::vector<LevelPtr> levels = GetAllLevels();
    if (levels.empty()) {
        Debugger::Error("LevelManager: the level order holds no level");
        return nullptr;
    }
    const int32_t index = WrapIndex(level, LoopLastXLevels());
    if (index < 0 || index >= static_cast<int32_t>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(index)];
}

LevelManager::LevelPtr LevelManager::GetCurrentLevel() { return GetLevel(Vorlen::CurrentLevel()); }

int32_t LevelManager::NextPlayableLevel(int32_t desiredIndex) {
    const std::vector<LevelPtr> levels = GetAllLevels();
    const int32_t n = static_cast<int32_t>(levels.size());
    if (n == 0) return -1;
    const int32_t loop = LoopLastXLevels();
    int32_t index = std::max(desiredIndex, 0);
    // Up to the end of the list and once round the loop: past that only none entries are left.
    for (int32_t step = 0; step <= 2 * n; ++step, ++index) {
        const int32_t at = WrapIndex(index, loop);
        if (at >= 0 && at < n && levels[static_cast<size_t>(at)]) return index;
        if (index == std::numeric_limits<int32_t>::max()) break;
    }
    return -1;
}
