#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "presentation/audio/AudioSoundList.h"
#include "presentation/haptics/HapticsManager.h"

// Sounds and haptics of the board's pieces, and the hook that counts what a
// move did. Quiet when the audio or haptics services are not running
// (tests, headless checks).
class BoardFeedback {
public:
    BoardFeedback() = delete;

    using SoundEntry = VLAudio::AudioClipReference VLAudio::AudioSoundList::*;
    using HapticType = VLHaptics::Haptics::HapticsManager::HapticType;

    // Channels of the board's one-shots.
    static constexpr int32_t CHANNEL_PIECES = 2;
    static constexpr int32_t CHANNEL_BLOCKED = 4;
    static constexpr int32_t CHANNEL_ROBOT = 6;

    // The named sound of the sound list, at volume 1 and pitch 1.
    static void Sound(SoundEntry entry, int32_t channel = CHANNEL_PIECES);
    static void Haptic(HapticType type);

    // What a move did, for the moves data packet ("colour_miss", "frozen_hit",
    // "empty_move", "shredder_miss", "shred", "unlock"). Nothing listens by
    // default; analytics sets the hook.
    using MoveStatHook = std::function<void(const std::string& what)>;
    static void SetMoveStatHook(MoveStatHook hook);
    static void CountMove(const std::string& what);

    // Funnel milestones of the board ("first_move_1" on every accepted move;
    // the analytics side sends it once per install). The flow sets the hook.
    using MilestoneHook = std::function<void(const std::string& name, bool isContinuation)>;
    static void SetMilestoneHook(MilestoneHook hook);
    static void Milestone(const std::string& name, bool isContinuation = true);
};
