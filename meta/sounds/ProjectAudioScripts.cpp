/*
 * Maps each button and toggle operation to one clip and plays it through HudSounds::PlayOneShot
 * with the same kEffects argument. The plain buttons go straight to Play. The three switch
 * operations first ask the haptics or audio access object for its current state, so they have to
 * be called after the switch has flipped.
 */
#include "meta/sounds/ProjectAudioScripts.h"

#include "core/facade/Umbrella.h"
#include "gameplay/hud/HudSounds.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/haptics/HapticsAccess.h"

using VLAudio::AudioSoundList;

namespace {

constexpr int32_t kEffects = 2;

void Play(HudSounds::Clip clip) { HudSounds::PlayOneShot(clip, kEffects); }

HudSounds::Clip Slider(bool on) { return on ? &AudioSoundList::globalSliderOn : &AudioSoundList::globalSliderOff; }

}  // namespace

void ProjectAudioScripts::PlayButtonPostitive() { Play(&AudioSoundList::globalButtonPositive); }
void ProjectAudioScripts::PlayButtonNeutral() { Play(&AudioSoundList::globalButtonNeutral); }

void ProjectAudioScripts::PlayHapticSound() {
    ZUDiru::Umbrella::HapticsAccess* haptics = ZUDiru::Umbrella::Haptics();
    // A null access object counts as off, so the slider-off clip plays instead of silence.
    Play(Slider(haptics && haptics->GetEnabled()));
}

void ProjectAudioScripts::PlaySfxToggle() {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    // Unlike the other two switches, the off state is silent: no slider-off clip is played here.
    if (audio && audio->SFXEnabled()) Play(&AudioSoundList::globalSliderOn);
}

void ProjectAudioScripts::PlayMusicToggle() {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    Play(Slider(audio && audio->MusicEnabled()));
}

void ProjectAudioScripts::PlayPopUpSFX() { Play(&AudioSoundList::globalPopUpWindow); }
void ProjectAudioScripts::PlaySwipeSFX() { Play(&AudioSoundList::swipe); }
void ProjectAudioScripts::PlaySwooshSFX() { Play(&AudioSoundList::globalSwoosh); }
void ProjectAudioScripts::PlayBoosterSfx() { Play(&AudioSoundList::boosterButton); }
void ProjectAudioScripts::PlayPosButtonSfx() { Play(&AudioSoundList::newPosButton); }
