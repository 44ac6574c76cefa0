#pragma once

#include <memory>
#include <string>

#include "core/settings/game/GameCore.h"
#include "settings/models/settings/game/GameCore.h"

namespace VLGameSettings {

// The loading gate, bank and no-ads switches, from the General part of the GameCore model. Without it
// the loading gate's own default wait stands, never a wait of nothing.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class GameCoreAdapter : public StoredGameCore {
public:
    using SectionType = GameCore;
    using Model = Balancy::Models::Settings::Core::GameCore;

    explicit GameCoreAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
