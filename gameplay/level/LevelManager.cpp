#include "gameplay/level/LevelManager.h"

#include <algorithm>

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
    std::vector<LevelPtr> levels = order->Levels();
    // An id that does not resolve would hand a null record to every caller.
    std::erase(levels, nullptr);
    return levels;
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
