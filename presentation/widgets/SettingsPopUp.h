#pragma once

#include <string>
#include <utility>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

namespace engine {
class GameObject;
}
namespace ZUDiru::UI {
class UIAnimator;
}

namespace VLUserInterface {

// The settings pop-up: switches for sound effects, music and haptics, a
// privacy button, a feedback e-mail and a subscription link. It shows the
// switches as they stand when it opens and after each press.
class SettingsPopUp : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/PopUp-Settings";
    static constexpr const char* ANIM_SLIDEON = "SlideOn";
    static constexpr const char* ANIM_SLIDEOFF = "SlideOff";
    static constexpr const char* ANIM_ON = "On";
    static constexpr const char* ANIM_OFF = "Off";

    static constexpr const char* EMAIL_RECIPIENT_KEY = "SettingsScreen.EmailRecipient";
    static constexpr const char* EMAIL_SUBJECT_KEY = "SettingsScreen.EmailSubject";
    static constexpr const char* EMAIL_BODY_KEY = "SettingsScreen.EmailBody";
    static constexpr const char* GAME_NAME_KEY = "Generic.GameName";
    static constexpr const char* NO_MAIL_PROGRAM_KEY = "PopUpSettings.NoMailProgram";

    SettingsPopUp() = default;
    SettingsPopUp(const SettingsPopUp&) = default;

    // Bound to the pop-up's controls.
    void OnSoundTogglePressed();
    void OnMusicTogglePressed();
    void OnHapticTogglePressed();
    void OnEmailPressed();
    void OnRestorePurchases();
    void OnPrivacyPolicyPressed();
    void OnClosePressed();

    // The feedback mail link: recipient, subject and body from the texts, escaped.
    static std::string BuildFeedbackLink();

    // Template set-up.
    struct Controls {
        engine::Handle<ZUDiru::UI::UIAnimator> soundToggle;
        engine::Handle<ZUDiru::UI::UIAnimator> musicToggle;
        engine::Handle<ZUDiru::UI::UIAnimator> hapticToggle;
        engine::Handle<engine::GameObject> hapticToggleGroup;
        engine::Handle<engine::GameObject> restorePurchasesButton;
        engine::Handle<engine::GameObject> feedbackButton;
        engine::Handle<engine::GameObject> privacyPolicyButton;
        engine::Handle<engine::GameObject> subscriptionLink;
    };
    void SetControls(Controls controls);
    const Controls& GetControls() const { return m_controls; }

protected:
    void Start() override;

private:
    // Plays "On"/"Off" (at opening) or "SlideOn"/"SlideOff" (after a press).
    static void ShowSwitch(const engine::Handle<ZUDiru::UI::UIAnimator>& toggle, bool on, bool slide);
    static void PlayButtonSound(bool positive);
    static bool InternetReachable();

    Controls m_controls;
};

}  // namespace VLUserInterface
