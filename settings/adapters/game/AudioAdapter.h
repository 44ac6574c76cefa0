#pragma once

#include <memory>
#include <string>

#include "core/settings/game/Audio.h"
#include "settings/models/settings/game/Audio.h"

namespace VLGameSettings {

// Music and sound effects. Without the model (or its General part) both stay on: a missing switch must
// not silence the game.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class AudioAdapter : public StoredAudio {
public:
    using SectionType = Audio;
    using Model = Balancy::Models::Settings::Core::Audio;

    explicit AudioAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
