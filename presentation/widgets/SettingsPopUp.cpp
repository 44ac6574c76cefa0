/*
 * Runs the settings pop-up: Start matches the controls to the current state of the services, and
 * the press handlers change that state. The controls must be handed over through SetControls
 * before Start reads them; one that is missing is passed over. Each toggle handler flips a setting
 * in its service, reads it back, slides the switch to the result and plays the matching button
 * sound. The services are fetched anew at each use and may be absent, in which case a control is
 * hidden, shown as off or does nothing.
 */
#include "presentation/widgets/SettingsPopUp.h"

#include <memory>

#include "core/debug/Debugger.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GDPRAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/game/Audio.h"
#include "core/utils/TextFormat.h"
#include "core/utils/UrlEscape.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "platform/system/Reachability.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/haptics/HapticsAccess.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/popups/UIAnimator.h"

namespace VLUserInterface {

using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;

namespace {

// Gives an empty string without the localisation service, so callers can pass the result on
// unchecked.
std::string Localised(const std::string& key) {
    Umbrella::LocalisationAccess* localisation = Umbrella::Localisation();
    return localisation ? localisation->GetLocalisedString(key) : std::string();
}

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Null when the toggle is unset or gone, which lets Start skip it with a single test.
engine::GameObject* ObjectOf(const engine::Handle<ZUDiru::UI::UIAnimator>& toggle) {
    ZUDiru::UI::UIAnimator* animator = toggle.get();
    return animator ? animator->gameObject() : nullptr;
}

}  // namespace

void SettingsPopUp::SetControls(Controls controls) { m_controls = std::move(controls); }

void SettingsPopUp::Start() {
    SetShown(m_controls.restorePurchasesButton, false);

    // The remote settings may forbid music or effects; without them both are allowed.
    bool remoteSfx = true, remoteMusic = true;
    if (Umbrella::GameSettingsAccess* settingsAccess = Umbrella::GameSettings()) {
        if (auto settings = settingsAccess->GetGameSettings()) {
            if (auto audioSettings = settings->Audio()) {
                remoteSfx = audioSettings->EnableSFX();
                remoteMusic = audioSettings->EnableMusic();
            }
        }
    }
    Umbrella::AudioAccess* audio = Umbrella::Audio();
    if (engine::GameObject* sound = ObjectOf(m_controls.soundToggle)) sound->SetActive(remoteSfx);
    if (engine::GameObject* music = ObjectOf(m_controls.musicToggle)) music->SetActive(remoteMusic);
    // A forbidden switch has just been hidden, so its state is left alone. Without the audio
    // service an allowed switch shows as off.
    if (remoteSfx) ShowSwitch(m_controls.soundToggle, audio && audio->SFXEnabled(), false);
    if (remoteMusic) ShowSwitch(m_controls.musicToggle, audio && audio->MusicEnabled(), false);

    Umbrella::HapticsAccess* haptics = Umbrella::Haptics();
    SetShown(m_controls.hapticToggleGroup, haptics && haptics->GetSupported());
    engine::GameObject* hapticSwitch = ObjectOf(m_controls.hapticToggle);
    // The group has to be shown or hidden first: activeInHierarchy also depends on the parents, so
    // a switch in a hidden group is not animated.
    if (hapticSwitch && hapticSwitch->activeInHierarchy())
        ShowSwitch(m_controls.hapticToggle, haptics && haptics->GetEnabled(), false);

    // The consent service names the privacy button: consent management where its rules apply.
    if (ZUDiru::Umbrella::GDPRAccess* gdpr = ZUDiru::Umbrella::GDPR()) {
        engine::GameObject* privacy = m_controls.privacyPolicyButton.get();
        engine::UI::Text* label = privacy ? privacy->GetComponentInChildren<engine::UI::Text>().get() : nullptr;
        const std::string text = gdpr->GetPrivacyButtonText();
        if (label && !text.empty()) {
            label->SetText(text);
            // A longer name still fits its button.
            const float room = label->rectTransform()->rect().width * 0.85f;
            // Shrinks by 2 until the text fits in 85% of the button label's width: a label 200
            // wide leaves 170. The size stops at 20, or at 19 from an odd start. A label with no
            // width yet keeps its size, as nothing could ever fit.
            while (room > 0.0f && label->fontSize() > 20 && label->EstimateSize(text, 0.0f).x > room)
                label->SetFontSize(label->fontSize() - 2);
        }
    }

    Umbrella::CoreAccess* core = Umbrella::Core();
    // Needs both answers: a subscribed player sees no link while subscriptions are disabled.
    SetShown(m_controls.subscriptionLink, core && core->GetSubscriptionsEnabled() && core->GetSubscribed());

    PlayButtonSound(true);
}

// With slide the switch moves to its new side, as after a press; without it the resting state is
// set directly, as when the pop-up opens.
void SettingsPopUp::ShowSwitch(const engine::Handle<ZUDiru::UI::UIAnimator>& toggle, bool on, bool slide) {
    ZUDiru::UI::UIAnimator* animator = toggle.get();
    if (!animator) return;
    const char* state = slide ? (on ? ANIM_SLIDEON : ANIM_SLIDEOFF) : (on ? ANIM_ON : ANIM_OFF);
    animator->PlayAnimation(state);
}

void SettingsPopUp::PlayButtonSound(bool positive) {
    Umbrella::AudioAccess* audio = Umbrella::Audio();
    if (!audio) return;
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    if (!list) return;
    // The clip is passed by address from inside the sound list, which the local shared pointer
    // keeps alive during the call.
    audio->PlaySFX(positive ? &list->ButtonPositive : &list->ButtonNegative, 0, true, false, nullptr,
                   VLAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

bool SettingsPopUp::InternetReachable() { return platform::Reachability::IsInternetReachable(); }

void SettingsPopUp::OnSoundTogglePressed() {
    Umbrella::AudioAccess* audio = Umbrella::Audio();
    if (!audio) return;
    audio->SetSFXEnabled(!audio->SFXEnabled());
    // Read back instead of assumed, so the switch shows what the service really holds. The sound
    // is asked for after the change and so meets the new setting.
    const bool on = audio->SFXEnabled();
    ShowSwitch(m_controls.soundToggle, on, true);
    PlayButtonSound(on);
}

void SettingsPopUp::OnMusicTogglePressed() {
    Umbrella::AudioAccess* audio = Umbrella::Audio();
    if (!audio) return;
    audio->SetMusicEnabled(!audio->MusicEnabled());
    const bool on = audio->MusicEnabled();
    ShowSwitch(m_controls.musicToggle, on, true);
    PlayButtonSound(on);
}

void SettingsPopUp::OnHapticTogglePressed() {
    Umbrella::HapticsAccess* haptics = Umbrella::Haptics();
    if (!haptics) return;
    haptics->SetEnabled(!haptics->GetEnabled());
    const bool on = haptics->GetEnabled();
    ShowSwitch(m_controls.hapticToggle, on, true);
    PlayButtonSound(on);
}

// The game name fills the subject pattern and the player ID the body pattern, so that a mail can
// be matched to a player; without the core access the ID is empty. The parts go to MailtoLink as
// plain text, to be joined into one link there.
std::string SettingsPopUp::BuildFeedbackLink() {
    const std::string recipient = Localised(EMAIL_RECIPIENT_KEY);
    const std::string subject = ZUDiru::Utils::TextFormat::Format(Localised(EMAIL_SUBJECT_KEY), Localised(GAME_NAME_KEY));
    Umbrella::CoreAccess* core = Umbrella::Core();
    const std::string body =
        ZUDiru::Utils::TextFormat::Format(Localised(EMAIL_BODY_KEY), core ? core->GetPlayerID() : std::string());
    return ZUDiru::Utils::UrlEscape::MailtoLink(recipient, subject, body);
}

// Offline, no link is built and the standard information pop-up shows. The sound follows the
// connection alone: it is the positive one even when no mail program opened, since the pop-up
// already tells the player.
void SettingsPopUp::OnEmailPressed() {
    const bool reachable = InternetReachable();
    if (reachable) {
        const std::string link = BuildFeedbackLink();
        if (!engine::Application::OpenURL(link)) {
            Debugger::Warning("SettingsPopUp: the feedback mail could not be opened");
            // Say so, with the address to write to by other means.
            if (Umbrella::CoreAccess* core = Umbrella::Core())
                core->ShowPopUpInfo({}, ZUDiru::Utils::TextFormat::Format(Localised(NO_MAIL_PROGRAM_KEY),
                                                                          Localised(EMAIL_RECIPIENT_KEY)));
        }
    } else if (Umbrella::CoreAccess* core = Umbrella::Core()) {
        core->ShowPopUpInfo();
    }
    PlayButtonSound(reachable);
}

void SettingsPopUp::OnRestorePurchases() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    if (!core) return;
    // Checked before the store is asked; an offline press ends with the pop-up and no button
    // sound.
    if (!InternetReachable()) {
        core->ShowPopUpInfo();
        return;
    }
    core->RestorePurchases({});
    PlayButtonSound(true);
}

void SettingsPopUp::OnPrivacyPolicyPressed() {
    ZUDiru::Umbrella::GDPRAccess* gdpr = ZUDiru::Umbrella::GDPR();
    if (!gdpr) {
        // Privacy choices belong to the consent service; nothing may act on them without it.
        Debugger::Log("SettingsPopUp: no consent service; the privacy button does nothing.");
        return;
    }
    // Reached only with the consent service present, so a press without it is silent as well.
    PlayButtonSound(true);
    gdpr->OnPrivacyButtonClicked();
}

void SettingsPopUp::OnClosePressed() { Close(true); }

}  // namespace VLUserInterface
