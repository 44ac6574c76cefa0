/*
 * Carries a rating from the first star press to the closing of the pop-up. A press stores the
 * rating and starts countdowns that Update runs down; a low rating gets its confirm button after a
 * delay, a high one at once. Confirm then opens a mail or the store page, and the store path ends
 * in ReturnFromStore, reached by a pause, a focus change or a timeout.
 */
#include "presentation/rating/RatePopUp.h"

#include <memory>
#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/utils/TextFormat.h"
#include "core/utils/UrlEscape.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "engine/ui/UIText.h"
#include "platform/system/Reachability.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/rating/RatingsManager.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettings.h"
#include "core/settings/game/Rating.h"

namespace VLRating::UI {

using ZUDiru::Umbrella;

namespace {

std::string Localised(const std::string& key) {
    Umbrella::LocalisationAccess* localisation = Umbrella::Localisation();
    return localisation ? localisation->GetLocalisedString(key) : std::string();
}

void SetText(const engine::Handle<engine::UI::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A missing link in the settings chain, or an unset address, gives an empty string instead of a
// null dereference.
std::string StoreUrl() {
    Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    std::shared_ptr<const VLGameSettings::Rating> section = tree ? tree->Rating() : nullptr;
    return section && section->AppstoreAndroidURL() ? *section->AppstoreAndroidURL() : std::string();
}

}  // namespace

void RatePopUp::Awake() { CreateSchema(); }

void RatePopUp::Start() {
    SetText(m_parts.title, ZUDiru::Utils::TextFormat::Format(Localised(TITLE_KEY), Localised(GAME_NAME_KEY)));
    SetText(m_parts.content, Localised(PLEASE_RATE_KEY));
    // Hidden until a rating is final, so OnConfirmPressed normally finds m_rating set.
    SetShown(m_parts.confirmButton, false);
    SetShown(m_parts.inputLock, false);
}

// The waits run on unscaled time, so they go on while game time is slowed or stopped.
void RatePopUp::Update() {
    float step = engine::Time::unscaledDeltaTime();
    // The negated test also catches NaN, which would otherwise spoil the waits for good.
    if (!(step >= 0.0f)) step = 0.0f;
    // With STAR_DELAY 0.1 a rating of 3 sets the waits 0, 0.1 and 0.2: the first star fills in the
    // next update and the others follow in turn. A wait that runs out goes back to -1, so a star
    // plays once per press.
    for (size_t i = 0; i < m_starWaits.size(); ++i) {
        if (m_starWaits[i] < 0.0f) continue;
        m_starWaits[i] -= step;
        if (m_starWaits[i] > 0.0f) continue;
        m_starWaits[i] = -1.0f;
        if (engine::Animator* star = m_parts.stars[i].get()) star->Play(STAR_FILLED);
    }
    // Only a low rating starts this wait. When it ends the button appears and m_rated locks the
    // stars.
    if (m_buttonWait >= 0.0f) {
        m_buttonWait -= step;
        if (m_buttonWait <= 0.0f) {
            m_buttonWait = -1.0f;
            SetText(m_parts.buttonText, Localised(FEEDBACK_KEY));
            SetShown(m_parts.confirmButton, true);
            m_rated = true;
        }
    }
    if (m_storeWait >= 0.0f) {
        m_storeWait -= step;
        if (m_storeWait <= 0.0f) ReturnFromStore();
    }
}

void RatePopUp::OnStarPressed(int32_t star) {
    if (m_rated || IsClosing()) return;
    const int32_t count = static_cast<int32_t>(m_parts.stars.size());
    if (star < 1 || star > count) return;
    PlaySound(false);
    m_rating = star;
    // Drops what an earlier press left waiting. With a threshold of 4, pressing 3 and then 1
    // leaves only star 1 to fill.
    m_starWaits.assign(m_parts.stars.size(), -1.0f);
    for (int32_t i = 0; i < count; ++i) {
        if (engine::Animator* animator = m_parts.stars[static_cast<size_t>(i)].get()) animator->Play(STAR_EMPTY);
        if (i < star) m_starWaits[static_cast<size_t>(i)] = static_cast<float>(i) * STAR_DELAY;
    }
    if (star < VLRating::Rating::RatingsManager::ReviewThreshold()) {
        SetText(m_parts.content, Localised(LOW_KEY));
        // Until the button shows another star may still be chosen.
        m_buttonWait = BUTTON_DELAY;
        return;
    }
    SetText(m_parts.buttonText, Localised(RATE_KEY));
    SetText(m_parts.content, Localised(HIGH_PRIZE_KEY));
    SetShown(m_parts.confirmButton, true);
    m_rated = true;
    // Stops the countdown of an earlier low press; otherwise Update would later put the feedback
    // text on the rate button.
    m_buttonWait = -1.0f;
}

void RatePopUp::OnNotNowPressed() {
    if (IsClosing()) return;
    PlaySound(false);
    SetCloseType("Not Now");
    Close(false);
}

// Checks the connection first, then the rating, then tries the store. Without a connection the
// pop-up stays open with its rating, so the button can be pressed again.
void RatePopUp::OnConfirmPressed() {
    if (IsClosing() || m_leftForStore) return;
    PlaySound(true);
    if (!platform::Reachability::IsInternetReachable()) {
        if (Umbrella::CoreAccess* core = Umbrella::Core()) core->ShowPopUpInfo();
        return;
    }
    if (m_rating < VLRating::Rating::RatingsManager::ReviewThreshold()) {
        OpenFeedbackEmail();
        SetCloseType("Leave Feedback");
        Close(false);
        return;
    }
    // Locked before the address is opened, so no press gets in while the player is being sent
    // away.
    SetShown(m_parts.inputLock, true);
    if (!engine::Application::OpenURL(StoreUrl())) {
        // No store page to go to: nothing would ever bring the player back.
        SetShown(m_parts.inputLock, false);
        SetCloseType("Rate");
        Close(false);
        return;
    }
    m_leftForStore = true;
    m_storeWait = STORE_RETURN_WAIT;
}

// The argument is ignored: going into the pause ends the visit just as coming out of it does.
void RatePopUp::OnApplicationPause(bool) {
    if (m_leftForStore) ReturnFromStore();
}

// The desktop's counterpart of a pause: the browser took the focus.
void RatePopUp::OnApplicationFocus(bool) {
    if (m_leftForStore) ReturnFromStore();
}

// An event and the timeout can both lead here, so the wait is cleared and IsClosing guards against
// a second close.
void RatePopUp::ReturnFromStore() {
    m_storeWait = -1.0f;
    SetShown(m_parts.inputLock, false);
    if (!IsClosing()) {
        SetCloseType("Rate");
        Close(false);
    }
}

std::string RatePopUp::FeedbackMailLink() {
    const std::string name = Localised(GAME_NAME_KEY);
    const std::string recipient = ZUDiru::Utils::TextFormat::Format(Localised(EMAIL_RECIPIENT_KEY), name);
    const std::string subject = ZUDiru::Utils::TextFormat::Format(Localised(EMAIL_SUBJECT_KEY), name);
    return ZUDiru::Utils::UrlEscape::MailtoLink(recipient, subject, "Feedback : ");
}

void RatePopUp::OpenFeedbackEmail() { engine::Application::OpenURL(FeedbackMailLink()); }

void RatePopUp::PlaySound(bool positive) {
    Umbrella::AudioAccess* audio = Umbrella::Audio();
    if (!audio) return;
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    if (!list) return;
    audio->PlaySFX(positive ? &list->ButtonPositive : &list->ButtonNegative, 0, true, false, nullptr,
                   VLAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

// Called before Close, so the type is already on the schema when closing starts.
void RatePopUp::SetCloseType(const std::string& closeType) {
    if (std::shared_ptr<VLAnalytics::Analytics::PlayerPopupSchema> schema = GetSchema()) schema->SetCloseType(closeType);
}

}  // namespace VLRating::UI
