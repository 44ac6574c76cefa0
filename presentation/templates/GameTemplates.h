#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class GameObject;
namespace UI {
class CanvasGroup;
class Image;
class Text;
}  // namespace UI
}  // namespace engine

namespace Look {

// Where the game's templates are registered.
struct TemplatePaths {
    static constexpr const char* kSplash = "Prefabs/Popups/PopUp-Splash";
    static constexpr const char* kLoadingScreen = "Prefabs/Screens/LoadingScreen";
    static constexpr const char* kInfo = "Prefabs/Popups/PopUp-Info";
    static constexpr const char* kForceConnection = "Prefabs/Popups/PopUp-ForceConnection";
    static constexpr const char* kIDFA = "Prefabs/Popups/PopUp-IDFA";
    static constexpr const char* kVorlenIDFA = "Prefabs/Popups/PopUp-VorlenIDFA";
    static constexpr const char* kSettings = "Prefabs/Popups/PopUp-Settings";
    static constexpr const char* kConsentForm = "Prefabs/Popups/PopUp-ConsentForm";
};

// The game's object templates, built in code: the splash, the loading screen
// and the pop-ups of the SDK, each with the components the frameworks look
// for. RegisterAll registers every one with the engine's templates (again
// after an engine reset).
class GameTemplates {
public:
    GameTemplates() = delete;

    static void RegisterAll();

    static engine::Handle<engine::GameObject> BuildSplash();
    static engine::Handle<engine::GameObject> BuildLoadingScreen();
    static engine::Handle<engine::GameObject> BuildInfoPopUp();
    static engine::Handle<engine::GameObject> BuildForceConnectionPopUp();
    static engine::Handle<engine::GameObject> BuildIDFAPopUp();
    static engine::Handle<engine::GameObject> BuildVorlenIDFAPopUp();
    static engine::Handle<engine::GameObject> BuildSettingsPopUp();
    static engine::Handle<engine::GameObject> BuildConsentFormPopUp();

    // The frame every pop-up sits in: a full-screen root that fades (its
    // canvas group) with the opening and closing states of its animator, a
    // dimmer, and the cream panel that grows in.
    struct PopUpShell {
        engine::Handle<engine::GameObject> root;
        engine::Handle<engine::UI::Image> panel;
        engine::Handle<engine::Animator> animator;
        engine::Handle<engine::UI::CanvasGroup> group;
    };
    static PopUpShell BuildPopUpShell(const std::string& name, engine::Vector2 panelSize);

    // Shows the key's text now when localisation is up, and again when the text starts.
    static void Localise(const engine::Handle<engine::UI::Text>& text, const std::string& key);
    // Only now: for texts a component of the template sets itself later.
    static void LocaliseNow(const engine::Handle<engine::UI::Text>& text, const std::string& key);
};

}  // namespace Look
