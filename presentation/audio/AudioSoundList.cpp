/*
 * Ties each sound's name to its member through one table, which both the lookup by name and the
 * JSON reader walk. Load fetches the text, decodes it and lets FromJson fill a new list, which is
 * handed out only if both steps succeed.
 */
#include "presentation/audio/AudioSoundList.h"

#include <optional>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/json/JsonValue.h"
#include "core/debug/SharedSystems.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Resources.h"

namespace VLAudio {

namespace {
using Debugger = ZUDiru::Debugging::Debugger;
constexpr int32_t kAudioChannel = SharedSystems::Systems::AUDIO;
}  // namespace

// The member's own name becomes the key: swipe gives "swipe" with a pointer to that member.
// Renaming a member therefore also renames its JSON key and the name Find accepts.
#define TT_SOUND_ENTRY(name) AudioSoundList::Entry { #name, &AudioSoundList::name }

const std::array<AudioSoundList::Entry, AudioSoundList::ENTRY_COUNT>& AudioSoundList::Entries() {
    // Built on the first call and kept until the program ends. A new sound needs a member, a line
    // here and a higher ENTRY_COUNT: a line too many does not compile, but one too few leaves a
    // last entry with a null name, which Find must not compare.
    static const std::array<Entry, ENTRY_COUNT> entries{
        TT_SOUND_ENTRY(globalButtonPositive), TT_SOUND_ENTRY(globalButtonNeutral), TT_SOUND_ENTRY(globalSwoosh),
        TT_SOUND_ENTRY(globalSliderOn), TT_SOUND_ENTRY(globalSliderOff), TT_SOUND_ENTRY(globalTabClick),
        TT_SOUND_ENTRY(globalPopUpWindow), TT_SOUND_ENTRY(swipe), TT_SOUND_ENTRY(levelComplete),
        TT_SOUND_ENTRY(levelCompletePopUp), TT_SOUND_ENTRY(levelFail), TT_SOUND_ENTRY(blockedTiles),
        TT_SOUND_ENTRY(selectedTiles), TT_SOUND_ENTRY(keyUnlocked), TT_SOUND_ENTRY(keyObtained),
        TT_SOUND_ENTRY(shredderOn), TT_SOUND_ENTRY(shredderTileBlocked), TT_SOUND_ENTRY(gameplayMusic),
        TT_SOUND_ENTRY(chainSaw), TT_SOUND_ENTRY(hammerHit), TT_SOUND_ENTRY(iceBreaker),
        TT_SOUND_ENTRY(boosterButton), TT_SOUND_ENTRY(shredderBlocker), TT_SOUND_ENTRY(newPosButton),
        TT_SOUND_ENTRY(popupOutofMoves), TT_SOUND_ENTRY(chestOpened), TT_SOUND_ENTRY(coinTallyUpdated),
        TT_SOUND_ENTRY(brushvaleFill), TT_SOUND_ENTRY(brushvaleFillButton), TT_SOUND_ENTRY(brushvaleObjectComplete),
        TT_SOUND_ENTRY(brushvaleComplete), TT_SOUND_ENTRY(brushvaleEmptyPaint), TT_SOUND_ENTRY(paintablePop),
        TT_SOUND_ENTRY(buttonShopBuy), TT_SOUND_ENTRY(ButtonPositive), TT_SOUND_ENTRY(ButtonNegative),
        TT_SOUND_ENTRY(AutoButton), TT_SOUND_ENTRY(CoinWidgetTallyUp), TT_SOUND_ENTRY(CoinWidgetTallyDown),
        TT_SOUND_ENTRY(MusicMain), TT_SOUND_ENTRY(MusicMenu),
    };
    return entries;
}

#undef TT_SOUND_ENTRY

AudioClipReference* AudioSoundList::Find(const std::string& name) {
    // The match is exact, including case: "ButtonPositive" is found and "buttonPositive" is not.
    // The pointer leads into this list and is valid only as long as the list is.
    for (const Entry& entry : Entries())
        if (name == entry.first) return &(this->*entry.second);
    return nullptr;
}

bool AudioSoundList::FromJson(const ZUDiru::Utils::JsonValue& json) {
    if (!json.IsTable()) return false;
    // Walks the table, not the JSON, so unknown keys are ignored and entries that are absent or
    // not tables keep their values. Volume and clip are read independently: { "swipe": { "volume":
    // 0.5 } } sets the volume and leaves the clip as it was.
    for (const Entry& entry : Entries()) {
        const ZUDiru::Utils::JsonValue* item = json.Find(entry.first);
        if (!item || !item->IsTable()) continue;
        AudioClipReference& reference = this->*entry.second;
        if (const ZUDiru::Utils::JsonValue* volume = item->Find("volume")) reference.volume = volume->ToFloat(1.0f);
        const ZUDiru::Utils::JsonValue* clip = item->Find("clip");
        if (clip && clip->IsString()) reference.audioClip = engine::AudioClip::Load(clip->GetString());
    }
    return true;
}

std::shared_ptr<AudioSoundList> AudioSoundList::Load(const std::string& path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        Debugger::Warning("AudioSoundList: no sound list at " + path, kAudioChannel);
        return nullptr;
    }
    bool success = false;
    const ZUDiru::Utils::JsonValue json = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, success);
    auto list = std::make_shared<AudioSoundList>();
    // FromJson runs only after a successful decode, and fails only if the root is not a table.
    if (!success || !list->FromJson(json)) {
        Debugger::Warning("AudioSoundList: the sound list at " + path + " is not readable", kAudioChannel);
        return nullptr;
    }
    return list;
}

}  // namespace VLAudio
