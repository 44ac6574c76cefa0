#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/tutorial/HowToPlayFTUEStage.h"

namespace engine {
class Transform;
}
class FTUEStage;

// The scene's tutorial stages as authored content
// (content/Configs/Tutorial/FTUEStages.json), in priority order. Each entry
// names its kind ("HowToPlay", "Moves", "Generic", "AxeBooster",
// "ChainsawBooster"), id, level, texts (localisation keys), picture, and
// what its kind needs. "mechanic" names what the stage explains ("robot",
// "lock", "ice"): such a stage stands at the first shipped level using it.
struct FTUEStageSpec {
    std::string kind;
    std::string id;
    int32_t level = 1;
    bool stopInput = true;
    std::string header;
    std::string icon;
    std::vector<std::string> descriptions;
    std::string mechanic;
    std::vector<HowToPlayFTUEStage::HandTutorialData> hands;
    // Booster stages.
    std::string booster;
    std::string popUpHeader;
    std::string tutorialHeader;
    engine::Vector2Int highlightedBrick;
    float highlightHeight = 180.0f;
};

class FTUEStageList {
public:
    static constexpr const char* PATH = "Configs/Tutorial/FTUEStages.json";

    FTUEStageList() = delete;

    // The entries of the document; entries without a kind or an id are
    // skipped with an error line.
    static std::vector<FTUEStageSpec> Parse(const std::string& json);
    static std::vector<FTUEStageSpec> Load();
    // A stage object per entry under the parent, in order. Kinds this build
    // cannot make are logged and left out.
    static std::vector<engine::Handle<FTUEStage>> Build(const std::vector<FTUEStageSpec>& specs,
                                                        engine::Transform* parent);

    // Makers for kinds that live elsewhere (the booster stages).
    using Maker = engine::Handle<FTUEStage> (*)(const FTUEStageSpec& spec, engine::Transform* parent);
    static void RegisterKind(const std::string& kind, Maker maker);
};
