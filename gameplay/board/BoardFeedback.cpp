/*
 * Passes the board's sounds and haptics to their services, and its move outcomes and milestones to
 * hooks set from outside. The board thus needs no knowledge of who listens, and a missing service
 * or unset hook makes the call do nothing.
 */
#include "gameplay/board/BoardFeedback.h"

#include <memory>

#include "core/facade/Umbrella.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/haptics/HapticsAccess.h"

namespace {
// A static inside the function is built on first use, so a hook can be set at any point of
// start-up.
BoardFeedback::MoveStatHook& StatHook() {
    static BoardFeedback::MoveStatHook hook;
    return hook;
}
BoardFeedback::MilestoneHook& MilestoneSink() {
    static BoardFeedback::MilestoneHook hook;
    return hook;
}
}  // namespace

void BoardFeedback::Sound(SoundEntry entry, int32_t channel) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    if (!audio || !entry) return;
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    if (!list) return;
    // The entry is a pointer to a member, which picks one clip reference out of the list; the
    // local shared pointer keeps that list alive during the call.
    audio->PlayOneShotSFX(&((*list).*entry), 1.0f, channel, 1.0f);
}

void BoardFeedback::Haptic(HapticType type) {
    if (ZUDiru::Umbrella::HapticsAccess* haptics = ZUDiru::Umbrella::Haptics()) haptics->Trigger(type);
}

// One listener at a time: a new hook replaces the old one, and an empty one turns counting off.
void BoardFeedback::SetMoveStatHook(MoveStatHook hook) { StatHook() = std::move(hook); }

void BoardFeedback::CountMove(const std::string& what) {
    if (StatHook()) StatHook()(what);
}

void BoardFeedback::SetMilestoneHook(MilestoneHook hook) { MilestoneSink() = std::move(hook); }

void BoardFeedback::Milestone(const std::string& name, bool isContinuation) {
    if (MilestoneSink()) MilestoneSink()(name, isContinuation);
}
