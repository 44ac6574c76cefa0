#pragma once

#include <memory>
#include <string>

#include "core/json/JsonValue.h"

namespace VLUserInterface {

// One transition of a screen: the animator state it plays on arriving (intro)
// and on leaving (outro), with a wait before the intro and a stay after the
// outro. A read-only configuration asset: read from content JSON (Load) or
// made in code; shared by every screen that uses it.
//
// {"hasIntro": true, "introAnimation": "Intro", "waitBeforeIntroTime": 0,
//  "hasOutro": true, "outroAnimation": "Outro", "stayAliveAfterOutroTime": 0}
// Missing members keep their defaults (no intro, no outro, no waits).
struct ScreenTransitionData {
    bool hasIntro = false;
    std::string introAnimation;
    float waitBeforeIntroTime = 0.0f;  // seconds
    bool hasOutro = false;
    std::string outroAnimation;
    float stayAliveAfterOutroTime = 0.0f;  // seconds

    // False (fields unchanged) when the JSON is not a table.
    bool FromJson(const ZUDiru::Utils::JsonValue& json);

    // The asset at a content path (e.g. "Configs/ScreenTransitions/SlideRight"),
    // read once and cached. Missing or unreadable: error line, null.
    static std::shared_ptr<const ScreenTransitionData> Load(const std::string& path);
    static std::shared_ptr<const ScreenTransitionData> Create(bool hasIntro, std::string introAnimation,
                                                              bool hasOutro, std::string outroAnimation,
                                                              float waitBeforeIntroTime = 0.0f,
                                                              float stayAliveAfterOutroTime = 0.0f);
    static void ClearCache();
};

}  // namespace VLUserInterface
