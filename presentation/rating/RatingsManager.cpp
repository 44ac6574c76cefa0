/*
 * Decides whether the player is asked for a rating and starts the prompt. TryShowRatingsPopUp goes
 * through its conditions in turn, then takes either the platform's review flow or the game's own
 * pop-up, and stores the shown flag on success. The review flow answers later through callbacks,
 * which a shared alive flag guards against a destroyed manager.
 */
#include "presentation/rating/RatingsManager.h"

#include <string>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/game/Rating.h"
#include "core/stats/UseStatsManager.h"
#include "core/utils/ActionsDispatcher.h"
#include "platform/review/ReviewService.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/rating/RatePopUp.h"

namespace VLRating::Rating {

using ZUDiru::Debugging::Debugger;
using ZUDiru::Umbrella;

namespace {

constexpr int32_t kChannel = ::SharedSystems::RATING;

void Log(const std::string& text) { Debugger::Log(text, kChannel); }

std::string Flag(bool value) { return value ? "True" : "False"; }

// Null when the settings are not there yet; callers must check.
std::shared_ptr<const VLGameSettings::Rating> RatingSection() {
    Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    return tree ? tree->Rating() : nullptr;
}

}  // namespace

// The review service gets a dispatcher that puts its answers off to a later frame.
RatingsManager::RatingsManager(std::shared_ptr<const IDelegate> ratingDelegate)
    : m_delegate(std::move(ratingDelegate)),
      m_reviewService(std::make_unique<platform::review::ReviewService>([](std::function<void()> answer) {
          ZUDiru::Utils::ActionsDispatcher::RunOnLaterFrame(std::move(answer));
      })),
      m_alive(std::make_shared<bool>(true)) {}

// Runs before the members are destroyed, so an answer that already holds the flag sees false.
RatingsManager::~RatingsManager() { *m_alive = false; }

int32_t RatingsManager::ReviewThreshold() {
    std::shared_ptr<const VLGameSettings::Rating> section = RatingSection();
    return section ? section->RatingReviewThreshold() : DEFAULT_REVIEW_THRESHOLD;
}

void RatingsManager::TryShowRatingsPopUp() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    const bool shown = core && core->GetBool(RATING_SHOWN, false);
    Log(std::string("TryShowRatingsPopUp() Ratings pop up already shown: ") + Flag(shown));
    // The flag could neither be read nor stored without the core, so nothing is shown then.
    if (shown || !core) return;

    std::shared_ptr<const VLGameSettings::Rating> section = RatingSection();
    if (!section) return;
    Log("TryShowRatingsPopUp() Ratings pop up is enabled: " + Flag(section->Enabled()));
    if (!section->Enabled()) return;

    ZUDiru::Stats::UseStatsManager* stats = core->GetUseStats();
    const bool updated = stats && stats->GetHasBeenUpdated();
    // Without stats the count is 0, so a prompt then needs a setting of 0 games or fewer.
    const int32_t plays = stats ? stats->GetTotalNumberOfPlays() : 0;
    Log("TryShowRatingsPopUp() useStats.GetHasBeenUpdated(): " + Flag(updated));
    Log("TryShowRatingsPopUp() Total number of plays: " + std::to_string(plays));
    Log("TryShowRatingsPopUp() Show Rating pop up after: " + std::to_string(section->ShowAfterXGames()) + " games");
    // An updated install is not asked. With a setting of 5, the fourth play still returns here and
    // the fifth goes on.
    if (updated || plays < section->ShowAfterXGames()) return;

    bool showed = false;
    if (section->Native()) {
        showed = ShowNativeReview();
    } else if (m_delegate) {
        engine::Handle<engine::GameObject> popUpTemplate = m_delegate->GetRatingPopUpTemplate();
        if (popUpTemplate)
            showed = static_cast<bool>(ZUDiru::UI::PopUpBase::ShowPopup<VLRating::UI::RatePopUp>(popUpTemplate));
    }
    // Only a prompt the player saw uses up the one per install.
    if (showed) core->SetBool(RATING_SHOWN, true);
    else Debugger::Warning("TryShowRatingsPopUp() nothing could be shown; the prompt stays for later", kChannel);
}

// True as soon as the request is made, before its answer is known. Errors arrive later and are
// only logged.
bool RatingsManager::ShowNativeReview() {
    if (!m_reviewService) return false;
    std::weak_ptr<bool> alive = m_alive;
    // Captures the flag weakly and tests it before touching this, since the answer may come after
    // the manager's end.
    m_reviewService->RequestReviewFlow([this, alive](const platform::review::ReviewService::RequestResult& result) {
        std::shared_ptr<bool> live = alive.lock();
        if (!live || !*live) return;
        if (!result.error.empty()) {
            Debugger::Error("Error at ShowAndroidReviewPopUp.requestFlowOperation() " + result.error);
            return;
        }
        // This second callback uses no member, so it needs no such test.
        m_reviewService->LaunchReviewFlow(result.info, [](const std::string& error) {
            if (!error.empty()) Debugger::Error("Error at ShowAndroidReviewPopUp.launchFlowOperation " + error);
        });
    });
    return true;
}

}  // namespace VLRating::Rating
