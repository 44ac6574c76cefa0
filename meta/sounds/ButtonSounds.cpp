/*
 * Gives buttons and views their sounds by wrapping template builders. BindTemplates re-registers
 * each template so that Bind runs on every object built from it. Bind adds a ProjectAudioScripts
 * to the root, picks a sound for each button from its name path, and adds a ViewSounds where the
 * root is a pop-up or contains a swipe detector. ViewSounds then plays the opening sound and
 * listens for swipes while enabled.
 */
#include "meta/sounds/ButtonSounds.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "meta/home/TabSwipeDetector.h"
#include "meta/home/TabToolbarEvents.h"
#include "meta/sounds/ProjectAudioScripts.h"
#include "presentation/audio/AudioAutoButton.h"
#include "presentation/look/PopUpMotion.h"
#include "presentation/templates/TemplateWiring.h"

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Has(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

// "Row/Switch": the names from below the root down to the object.
std::string PathBelow(const engine::Transform* root, engine::Transform* object) {
    std::string path;
    for (engine::Transform* t = object; t && t != root; t = t->parent())
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

// The first match wins, so the order of the checks matters. "MusicRow/Switch" has the leaf
// "switch" and "music" in its path, so it gets the music toggle sound. Null means no sound is
// attached.
ButtonSounds::Operation ButtonSounds::OperationFor(const std::string& path) {
    const std::string full = Lower(path);
    const size_t slash = full.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? full : full.substr(slash + 1);
    // A switch sounds the state it was flipped to; its row names what it switches.
    if (Has(leaf, {"switch", "toggle"})) {
        if (Has(full, {"music"})) return &ProjectAudioScripts::PlayMusicToggle;
        if (Has(full, {"sound", "sfx"})) return &ProjectAudioScripts::PlaySfxToggle;
        if (Has(full, {"haptic", "vibrat"})) return &ProjectAudioScripts::PlayHapticSound;
        return &ProjectAudioScripts::PlayButtonPostitive;
    }
    // A booster's own button plays the booster sound itself.
    if (Has(full, {"booster"}) && leaf == "button") return nullptr;
    // Matches only at the start of the leaf and comes before the word lists, so "TabPlay"
    // swooshes.
    if (leaf.rfind("tab", 0) == 0) return &ProjectAudioScripts::PlaySwooshSFX;
    // Checked before the positive words: "SkipVideo" holds both "skip" and "video" and sounds
    // neutral.
    if (Has(leaf, {"close", "back", "feedback", "exit", "cancel", "decline", "later", "skip", "locked", "settings", "privacy",
                   "restore", "subscription", "link"}))
        return &ProjectAudioScripts::PlayButtonNeutral;
    if (Has(leaf, {"play", "continue", "claim", "next", "revive", "buy", "purchase", "retry", "okay", "accept",
                   "video"}))
        return &ProjectAudioScripts::PlayPosButtonSfx;
    return &ProjectAudioScripts::PlayButtonPostitive;
}

void ButtonSounds::Bind(const engine::Handle<engine::GameObject>& root) {
    // The component doubles as the mark of a bound root, so binding it twice does not double the
    // sounds.
    if (!root || root->GetComponent<ProjectAudioScripts>()) return;
    const std::vector<engine::Handle<engine::UI::Button>> buttons =
        root->GetComponentsInChildren<engine::UI::Button>(true);
    const bool popUp = static_cast<bool>(root->GetComponent<Look::PopUpMotion>());
    const bool swipes = !root->GetComponentsInChildren<TabSwipeDetector>(true).empty();
    if (buttons.empty() && !popUp && !swipes) return;
    engine::Handle<ProjectAudioScripts> scripts = root->AddComponent<ProjectAudioScripts>();
    for (const engine::Handle<engine::UI::Button>& button : buttons) {
        engine::GameObject* object = button->gameObject();
        // The tag marks a button already dealt with, such as one inside a nested template bound
        // earlier. It is set even when no sound is chosen.
        if (object->CompareTag(AudioAutoButton::DONT_TRIGGER_TAG)) continue;
        object->SetTag(AudioAutoButton::DONT_TRIGGER_TAG);
        if (Operation operation = OperationFor(PathBelow(root->transform(), button->transform())))
            Look::OnClick(button, scripts, operation);
    }
    if (popUp || swipes) {
        engine::Handle<ViewSounds> sounds = root->AddComponent<ViewSounds>();
        sounds->SetSoundsOnOpen(popUp);
        sounds->SetSoundsOnSwipe(swipes);
    }
}

void ButtonSounds::BindTemplates() {
    for (const std::string& path : engine::Templates::Paths()) {
        // Fetched before Register replaces the entry, so the wrapper calls the earlier builder and
        // not itself. Templates registered after this loop are not wrapped.
        engine::Templates::Builder builder = engine::Templates::BuilderOf(path);
        if (!builder) continue;
        engine::Templates::Register(path, [builder = std::move(builder)] {
            engine::Handle<engine::GameObject> root = builder();
            Bind(root);
            return root;
        });
    }
}

// Looks on the same object, where Bind adds the scripts before it adds this component.
engine::Handle<ProjectAudioScripts> ViewSounds::Scripts() { return GetComponent<ProjectAudioScripts>(); }

void ViewSounds::OnEnable() {
    if (m_onOpen)
        if (ProjectAudioScripts* scripts = Scripts().get()) scripts->PlayPopUpSFX();
    if (m_onSwipe) {
        engine::Handle<ProjectAudioScripts> scripts = Scripts();
        // Subscribed with this as owner, so OnDisable can remove it and a view that is not enabled
        // stays silent on swipes.
        TabToolbarEvents::Swiped.Subscribe(
            [scripts](int) {
                if (ProjectAudioScripts* s = scripts.get()) s->PlaySwipeSFX();
            },
            this);
    }
}

void ViewSounds::OnDisable() { TabToolbarEvents::Swiped.UnsubscribeOwner(this); }
