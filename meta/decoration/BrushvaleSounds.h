#pragma once

#include <memory>

#include "core/facade/Umbrella.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioClipReference.h"
#include "presentation/audio/AudioSoundList.h"

namespace BrushvaleSounds {

// A sound of the shipped list, or null before the audio service exists.
inline const VLAudio::AudioClipReference* Clip(VLAudio::AudioClipReference VLAudio::AudioSoundList::*entry) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    if (!audio) return nullptr;
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    return list ? &((*list).*entry) : nullptr;
}

}  // namespace BrushvaleSounds
