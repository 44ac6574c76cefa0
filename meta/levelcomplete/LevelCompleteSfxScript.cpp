/*
 * Gives each sound a method without parameters that passes a pointer to an AudioSoundList member
 * and a channel number to HudSounds::PlayOneShot.
 */
#include "meta/levelcomplete/LevelCompleteSfxScript.h"

#include "gameplay/hud/HudSounds.h"

namespace {
constexpr int32_t kEffects = 2;
// Kept apart from kEffects, so the coin tally uses a different channel from the other four sounds.
constexpr int32_t kCoinTally = 6;
}  // namespace

using VLAudio::AudioSoundList;

void LevelCompleteSfxScript::PlayLevelCompletePopUpdated() { HudSounds::PlayOneShot(&AudioSoundList::levelComplete, kEffects); }
void LevelCompleteSfxScript::PlayPosButtonSfx() { HudSounds::PlayOneShot(&AudioSoundList::newPosButton, kEffects); }
void LevelCompleteSfxScript::PlaySwipeSFX() { HudSounds::PlayOneShot(&AudioSoundList::swipe, kEffects); }
void LevelCompleteSfxScript::PlayButtonPositive() { HudSounds::PlayOneShot(&AudioSoundList::globalButtonPositive, kEffects); }
void LevelCompleteSfxScript::PlayCoinTallySfx() { HudSounds::PlayOneShot(&AudioSoundList::coinTallyUpdated, kCoinTally); }
