#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "presentation/audio/AudioClipReference.h"

namespace ZUDiru::Utils {
class JsonValue;
}

namespace VLAudio {

// The game's named sounds. A read-only configuration asset: built in code or
// read from the content folder, where each entry names a clip description and
// a volume: { "globalSwoosh": { "clip": "Audio/Swoosh", "volume": 0.8 }, ... }.
// Entries left out have no clip (playing them does nothing).
class AudioSoundList {
public:
    AudioClipReference globalButtonPositive;
    AudioClipReference globalButtonNeutral;
    AudioClipReference globalSwoosh;
    AudioClipReference globalSliderOn;
    AudioClipReference globalSliderOff;
    AudioClipReference globalTabClick;
    AudioClipReference globalPopUpWindow;
    AudioClipReference swipe;
    AudioClipReference levelComplete;
    AudioClipReference levelCompletePopUp;
    AudioClipReference levelFail;
    AudioClipReference blockedTiles;
    AudioClipReference selectedTiles;
    AudioClipReference keyUnlocked;
    AudioClipReference keyObtained;
    AudioClipReference shredderOn;
    AudioClipReference shredderTileBlocked;
    AudioClipReference gameplayMusic;
    AudioClipReference chainSaw;
    AudioClipReference hammerHit;
    AudioClipReference iceBreaker;
    AudioClipReference boosterButton;
    AudioClipReference shredderBlocker;
    AudioClipReference newPosButton;
    AudioClipReference popupOutofMoves;
    AudioClipReference chestOpened;
    AudioClipReference coinTallyUpdated;
    AudioClipReference brushvaleFill;
    AudioClipReference brushvaleFillButton;
    AudioClipReference brushvaleObjectComplete;
    AudioClipReference brushvaleComplete;
    AudioClipReference brushvaleEmptyPaint;
    AudioClipReference paintablePop;
    AudioClipReference buttonShopBuy;
    AudioClipReference ButtonPositive;
    AudioClipReference ButtonNegative;
    AudioClipReference AutoButton;
    AudioClipReference CoinWidgetTallyUp;
    AudioClipReference CoinWidgetTallyDown;
    AudioClipReference MusicMain;
    AudioClipReference MusicMenu;

    using Entry = std::pair<const char*, AudioClipReference AudioSoundList::*>;
    static constexpr size_t ENTRY_COUNT = 41;
    // The entries by name, in the list's order.
    static const std::array<Entry, ENTRY_COUNT>& Entries();

    // Null for an unknown name.
    AudioClipReference* Find(const std::string& name);

    // Reads the list at the content path; a missing or unreadable asset is
    // logged and gives null. Clips that cannot be loaded leave their entry empty.
    static std::shared_ptr<AudioSoundList> Load(const std::string& path);
    bool FromJson(const ZUDiru::Utils::JsonValue& json);
};

}  // namespace VLAudio
