/*
 * Copies the music and effects switches from the model's General part.
 */
#include "settings/adapters/game/AudioAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

AudioAdapter::AudioAdapter(const std::shared_ptr<const Model>& model) {
    // Set first so that both early returns below leave sound on.
    SetEnableMusic(true);
    SetEnableSFX(true);
    if (!model) return;
    auto general = model->General();
    if (!general) return;
    SetEnableMusic(general->MusicEnabled());
    SetEnableSFX(general->SFXEnabled());
}

}  // namespace VLGameSettings
