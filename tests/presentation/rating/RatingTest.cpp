/*
 * Checks when the rating prompt appears and where its stars lead the player. SetUp() builds the
 * statistics, settings and rating services and publishes them, so a test can ask for the prompt
 * through the Vorlen facade or straight from the manager. SetRules() and Plays() steer the
 * decision, while the saved flag, the count of active pop-ups and the recorded links show the
 * outcome. The star tests open the pop-up directly and press its buttons. Waits and animations
 * advance as a test steps the engine, so the frame counts are part of what is checked.
 */
#include <gtest/gtest.h>

#include "tests/core/settings/FixedGameSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/facade/CoreAccess.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/game/Rating.h"
#include "core/stats/UseStatsManager.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UIText.h"
#include "platform/review/ReviewService.h"
#include "presentation/rating/RatePopUp.h"
#include "presentation/rating/RatingAccess.h"
#include "presentation/rating/RatingInterface.h"
#include "presentation/rating/RatingTemplates.h"
#include "presentation/rating/RatingsManager.h"
#include "presentation/vorlen/Vorlen.h"
#include "tests/presentation/widgets/WidgetServices.h"

namespace {

using engine::Handle;
using VLRating::Rating::RatingsManager;
using VLRating::UI::RatePopUp;

using settingstest::FixedSettings;
using settingstest::SettingsPlugin;

// The rating section that SetRules() writes. The defaults describe a prompt that may appear, so a
// test changes just the field it is about.
struct RatingRules {
    bool enabled = true;
    bool native = false;
    int32_t showAfter = 5;
    int32_t threshold = 4;
    std::string storeUrl = "https://store.example/timber";
};

// The rating service over the real pop-up template and the shipped texts,
// with remote settings a test writes and usage statistics that count plays.
class RatingTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        stats = std::make_unique<ZUDiru::Stats::UseStatsManager>();
        stats->Initialise(saveData.get());
        useStats = stats.get();
        PublishServices();
        // The plugin and the fixture share this source. Tests can therefore swap its tree after
        // the settings manager is initialised, and the rating manager follows the new rules
        // without being rebuilt.
        source = std::make_shared<FixedSettings>();
        settings = std::make_unique<VLGameSettings::GameSettingsManager>();
        settings->Initialise(engine::GameObject::Create("Settings")->AddComponent<SettingsPlugin>(source));
        ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(settings.get());
        Look::RatingTemplates::RegisterAll();
        ratingInterface = engine::GameObject::Create("Rating")->AddComponent<VLRating::Interface::RatingInterface>();
        ratingInterface->SetRatingPopUp(engine::Templates::Load(Look::RatingTemplates::kRatingPopUp));
        manager = std::make_shared<RatingsManager>(
            std::make_shared<VLRating::Interface::RatingInterfaceDelegate>(ratingInterface));
        VLRating::Rating::InitialiseRatingUmbrella(manager);
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The umbrella was given a raw pointer to settings, so it is reset before settings is
        // destroyed; the other way round it would be left with a dangling pointer.
        manager.reset();
        ZUDiru::Umbrella::ResetForTests();
        settings.reset();
        stats.reset();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        WidgetTest::TearDown();
    }

    // Replaces the whole tree instead of editing it. Passing nullopt leaves a tree without a
    // rating section, which differs from a section that is disabled: the pop-up then has no
    // configured threshold or store page.
    void SetRules(std::optional<RatingRules> rules) {
        using namespace VLGameSettings;
        source->tree = MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
            if (!rules) return;
            tree.SetRating(MakeSnapshot<StoredRating>([&](StoredRating& rating) {
                rating.SetEnabled(rules->enabled);
                rating.SetNative(rules->native);
                rating.SetShowAfterXGames(rules->showAfter);
                rating.SetRatingReviewThreshold(rules->threshold);
                rating.SetAppstoreAndroidURL(rules->storeUrl);
            }));
        });
    }
    void Plays(int count) {
        for (int i = 0; i < count; ++i) stats->RecordANewPlay();
    }
    // Reads the saved flag that stops a second prompt. A key that was never written counts as not
    // shown, because the fallback is false.
    bool Shown() const { return ZUDiru::Umbrella::Core()->GetBool(RatingsManager::RATING_SHOWN, false); }

    // Opens the pop-up without asking RatingsManager, so neither the play count nor the shown flag
    // matters. One frame passes before a test can press anything.
    Handle<RatePopUp> ShowPopUp() {
        Handle<RatePopUp> popUp =
            ZUDiru::UI::PopUpBase::ShowPopup<RatePopUp>(std::string(Look::RatingTemplates::kRatingPopUp));
        Frames(1);
        return popUp;
    }
    static std::string TextOf(const Handle<engine::UI::Text>& text) { return text ? text->text() : "<none>"; }
    std::string Localised(const std::string& key) const { return text->Get(key); }
    static bool ConfirmShown(const RatePopUp& popUp) {
        return popUp.GetParts().confirmButton && popUp.GetParts().confirmButton->activeInHierarchy();
    }

    std::unique_ptr<ZUDiru::Stats::UseStatsManager> stats;
    std::shared_ptr<FixedSettings> source;
    std::unique_ptr<VLGameSettings::GameSettingsManager> settings;
    Handle<VLRating::Interface::RatingInterface> ratingInterface;
    std::shared_ptr<RatingsManager> manager;
    std::vector<std::string> opened;
};

TEST_F(RatingTest, ThePromptShowsOnceAfterEnoughPlaysThroughTheGameFacade) {
    SetRules(RatingRules{});
    // Four plays are one short of showAfter = 5, and the single play added below reaches it
    // exactly, so the limit is inclusive.
    Plays(4);
    Vorlen::ShowRateUs();
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_FALSE(Shown());

    Plays(1);
    Vorlen::ShowRateUs();
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(Logged("no rating service"));

    Frames(2);
    Vorlen::ShowRateUs();
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1) << "never a second prompt";
    EXPECT_TRUE(Logged("TryShowRatingsPopUp() Ratings pop up already shown: True"));
}

TEST_F(RatingTest, NoPromptWhenDisabledUpdatedOrWithNothingToShow) {
    // Disabled, or no section at all: nothing, and the prompt stays for later.
    RatingRules off;
    off.enabled = false;
    SetRules(off);
    Plays(10);
    manager->TryShowRatingsPopUp();
    SetRules(std::nullopt);
    manager->TryShowRatingsPopUp();
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_FALSE(Shown());

    // No template: nothing was shown, so the one prompt per install is not used up.
    SetRules(RatingRules{});
    ratingInterface->SetRatingPopUp({});
    manager->TryShowRatingsPopUp();
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_FALSE(Shown());

    // A new version of the app over an older install never prompts.
    ratingInterface->SetRatingPopUp(engine::Templates::Load(Look::RatingTemplates::kRatingPopUp));
    ZUDiru::Stats::UseStatsManager updated;
    // The version source is set before Initialise() runs over the save data the first manager
    // used. The assertion below makes sure this was taken as an update before the prompt is tried.
    updated.SetApplicationVersionSource([] { return std::string("99.0.0"); });
    // Resetting the umbrella drops the settings registration too, which is why it is made again
    // after PublishServices(). The rating manager is not registered again, since this test calls
    // it directly.
    ZUDiru::Umbrella::ResetForTests();
    updated.Initialise(saveData.get());
    useStats = &updated;
    PublishServices();
    ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(settings.get());
    ASSERT_TRUE(updated.GetHasBeenUpdated());
    manager->TryShowRatingsPopUp();
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_FALSE(Shown());
    // The statistics object lives on this test's stack, so the umbrella must let go of it before
    // the test returns.
    ZUDiru::Umbrella::ResetForTests();
}

TEST_F(RatingTest, TheNativeReviewAnswersOnALaterFrameAndLogsItsErrors) {
    RatingRules native;
    native.native = true;
    SetRules(native);
    Plays(5);
    manager->TryShowRatingsPopUp();
    // The flag is set when the review is requested, not when it is launched, so it is already true
    // while the journal below holds a single entry.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    const std::vector<std::string> asked{"request"};
    EXPECT_EQ(manager->ReviewService().Journal(), asked) << "the launch waits for the answer";
    Frames(6);
    const std::vector<std::string> both{"request", "launch"};
    EXPECT_EQ(manager->ReviewService().Journal(), both);

    // Errors of either step: one error line each, nothing else.
    ZUDiru::Umbrella::Core()->SetBool(RatingsManager::RATING_SHOWN, false);
    manager->ReviewService().FailNextRequest("NetworkError");
    manager->TryShowRatingsPopUp();
    Frames(3);
    EXPECT_TRUE(Logged("Error at ShowAndroidReviewPopUp.requestFlowOperation() NetworkError"));
    // The flag is cleared before the next try; otherwise TryShowRatingsPopUp() would stop at
    // "already shown" and the failing launch would not be reached.
    ZUDiru::Umbrella::Core()->SetBool(RatingsManager::RATING_SHOWN, false);
    manager->ReviewService().FailNextLaunch("PlayStoreNotFound");
    manager->TryShowRatingsPopUp();
    Frames(6);
    EXPECT_TRUE(Logged("Error at ShowAndroidReviewPopUp.launchFlowOperation PlayStoreNotFound"));
}

TEST_F(RatingTest, StarsChooseBetweenFeedbackAndTheStore) {
    struct Case {
        const char* name;
        // False means no threshold and no store link: three stars then lead to feedback and four
        // to the store branch, where nothing can be opened.
        bool withSection;
        // The last press decides. With 2 followed by 5, the second press comes 0.5 s later, inside
        // the 1.5 s wait, and the rating ends as 5.
        std::vector<int32_t> presses;  // pressed 0.5 s apart
        bool storeBranch;
    };
    const std::vector<Case> cases{
        {"no threshold set, 3 stars", false, {3}, false},
        {"no threshold set, 4 stars", false, {4}, true},
        {"threshold 4, 2 then 5 within the wait", true, {2, 5}, true},
        {"threshold 4, 1 star", true, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRules(c.withSection ? std::optional<RatingRules>(RatingRules{}) : std::nullopt);
        Handle<RatePopUp> popUp = ShowPopUp();
        ASSERT_TRUE(popUp);
        EXPECT_EQ(TextOf(popUp->GetParts().title), "Enjoying Timber Tumble?");
        EXPECT_FALSE(ConfirmShown(*popUp));
        for (int32_t stars : c.presses) {
            popUp->OnStarPressed(stars);
            Frames(10);
        }
        Frames(30);  // past the 1.5 s wait
        EXPECT_TRUE(popUp->Rated());
        EXPECT_TRUE(ConfirmShown(*popUp));
        const int32_t rating = c.presses.back();
        EXPECT_EQ(popUp->Rating(), rating);
        const auto& stars = popUp->GetParts().stars;
        for (size_t i = 0; i < stars.size(); ++i)
            EXPECT_EQ(stars[i]->GetCurrentAnimatorStateInfo(0).IsName(RatePopUp::STAR_FILLED),
                      static_cast<int32_t>(i) < rating);
        EXPECT_EQ(TextOf(popUp->GetParts().buttonText), Localised(c.storeBranch ? RatePopUp::RATE_KEY : RatePopUp::FEEDBACK_KEY));
        EXPECT_EQ(TextOf(popUp->GetParts().content), Localised(c.storeBranch ? RatePopUp::HIGH_PRIZE_KEY : RatePopUp::LOW_KEY));
        popUp->OnStarPressed(1);
        EXPECT_EQ(popUp->Rating(), rating) << "rated stars are locked";

        opened.clear();
        popUp->OnConfirmPressed();
        Frames(10);
        // One link is expected for a feedback mail and for a configured store page. Four stars
        // without a section give none, because the store branch has no link to open.
        ASSERT_EQ(opened.size(), c.withSection || !c.storeBranch ? 1u : 0u);
        if (!opened.empty()) {
            EXPECT_EQ(opened[0].rfind(c.storeBranch ? "https://store.example" : "mailto:", 0), 0u);
        }
        if (c.storeBranch && c.withSection) {
            EXPECT_TRUE(popUp->LeftForStore());
            EXPECT_TRUE(popUp->GetParts().inputLock->activeInHierarchy());
            // Losing focus stands for the player leaving for the store. Until then the input lock
            // is on; afterwards the pop-up closes within ten frames.
            popUp->OnApplicationFocus(false);
            Frames(10);
        }
        // Every branch ends closed; a store without a page does not lock the pop-up.
        EXPECT_FALSE(popUp) << "closed";
        EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 0);
    }
}

TEST_F(RatingTest, StarsFillOneByOneAndTheFeedbackButtonWaits) {
    Handle<RatePopUp> popUp = ShowPopUp();
    popUp->OnStarPressed(3);
    // The samples are taken at 0.05 s, 0.15 s and 0.25 s and find one, two and three filled stars.
    engine::Engine::Step(0.05);
    auto filled = [&] {
        int count = 0;
        for (const auto& star : popUp->GetParts().stars)
            count += star->GetCurrentAnimatorStateInfo(0).IsName(RatePopUp::STAR_FILLED) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(filled(), 1);
    engine::Engine::Step(0.1);
    EXPECT_EQ(filled(), 2);
    engine::Engine::Step(0.1);
    EXPECT_EQ(filled(), 3);
    EXPECT_FALSE(ConfirmShown(*popUp)) << "the feedback button waits 1.5 s";
    // The 26 steps of 0.05 s add 1.3 s to the 0.25 s already gone, so 1.55 s have passed and the
    // wait is over.
    for (int i = 0; i < 26; ++i) engine::Engine::Step(0.05);
    EXPECT_TRUE(ConfirmShown(*popUp));
}

TEST_F(RatingTest, WithoutInternetConfirmTellsThePlayerAndStaysOpen) {
    SetRules(RatingRules{});
    Handle<RatePopUp> popUp = ShowPopUp();
    popUp->OnStarPressed(5);
    platform::Reachability::SetInternetReachable(false);
    popUp->OnConfirmPressed();
    Frames(10);
    EXPECT_TRUE(popUp);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 2) << "the information pop-up over it";
}

TEST_F(RatingTest, AStoreThatNeverTakesThePlayerAwayStillReleasesThePopUp) {
    SetRules(RatingRules{});
    Handle<RatePopUp> popUp = ShowPopUp();
    popUp->OnStarPressed(5);
    popUp->OnConfirmPressed();
    // Twenty frames are one second, in which the pop-up still waits. After sixty more, four
    // seconds in all, it has closed although OnApplicationFocus() was not called.
    Frames(20);
    EXPECT_TRUE(popUp) << "waits for the player to come back";
    Frames(60);
    EXPECT_FALSE(popUp);
}

// The expected body decodes to "Feedback : " with a blank at its end, so the colon stands as %3A
// between two %20.
TEST_F(RatingTest, TheFeedbackMailIsEscapedFromTheShippedTexts) {
    // Blanks become %20; the recipient and the body are escaped too.
    EXPECT_EQ(RatePopUp::FeedbackMailLink(),
              "mailto:support@timbertumble.invalid?subject=Timber%20Tumble%20Feedback&body=Feedback%20%3A%20");
}

}  // namespace
