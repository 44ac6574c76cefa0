/*
 * Follows the consent rule from start-up through the form, its answer and a later revocation, and
 * checks who is told about tracking. Start sets the region for both the device and the consent
 * SDK, boots the services and collects the announcements in two lists. Tests then step frames to
 * let the start-up step run, and read the result from the GDPR facade, the consent SDK's journal
 * and HuqManager. A form is answered either by the test through a presenter or by a scripted
 * choice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/consent/GDPREvents.h"
#include "core/consent/GDPRManager.h"
#include "core/consent/UmpManager.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GDPRAccess.h"
#include "core/location/HuqManager.h"
#include "core/save/buckets/services/BucketGDPR.h"
#include "engine/runtime/Application.h"
#include "platform/consent/ConsentSdk.h"
#include "tests/core/consent/ConsentTestSupport.h"
#include "tests/core/startup/BootedSdk.h"

using DEZEZO::GDPR::ConsentAnswer;
using DEZEZO::GDPR::GDPREvents;
using DEZEZO::GDPR::GDPRManager;
using DEZEZO::GDPR::UmpManager;
using platform::consent::ConsentSdk;
using platform::consent::FormChoice;
using platform::consent::RegionAnswer;

namespace {

constexpr const char* kRealAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";

// The two lists keep the announcements in order, so back() is the latest one. Check that a list is
// not empty before using it.
class GDPRManagerTest : public sdktest::BootedSdkTest {
protected:
    // A start in the region, with the consent SDK answering as a device there would.
    void Start(const std::string& region, const consenttest::Remote& remote = {}) {
        // The region goes to two places because the rule and the consent SDK each judge it for
        // themselves. Both are set before the boot, as is the event subscription, so that nothing
        // announced during start-up is missed. The consent answer can only be subscribed to
        // afterwards, because the facade does not exist earlier.
        ZUDiru::Utils::DeviceSettings::SetRegionOverride(region);
        ConsentSdk::SetRegionAnswer(ConsentSdk::RegionAnswerForCountry(region));
        GDPREvents::GDPRCanTrackEvent.Subscribe([this](bool canTrack) { canTrackSeen.push_back(canTrack); });
        bootstrap = BootWithSettings(consenttest::Tree(remote));
        ASSERT_TRUE(Gdpr());
        answerToken = Gdpr()->SubscribeConsentAnswer([this](const ConsentAnswer& answer) { answers.push_back(answer); });
    }
    ZUDiru::Umbrella::GDPRAccess* Gdpr() { return ZUDiru::Umbrella::GDPR(); }
    // The device answers with a real advertising id (tracking allowed) from now on.
    void AllowDeviceTracking() {
        // The host object is looked up by name and comes from the boot, so call this after Start.
        // The info is set before the event goes out, so a listener that reads it back finds the
        // new id.
        engine::Handle<engine::GameObject> host = engine::GameObject::Find(ZUDiru::Utils::DeviceSettingsManager::OBJECT_NAME);
        ASSERT_TRUE(host);
        host->GetComponent<ZUDiru::Utils::DeviceSettingsManager>()->Settings().SetAdvertisingInfo(kRealAdvertisingId, true);
        ZUDiru::Utils::DeviceSettings::SendIDFAReceivedEvent(true);
    }
    // Tells that the form was shown at some time, even if it has been closed since.
    bool FormWasShown() const {
        const auto& journal = ConsentSdk::Journal();
        return std::find(journal.begin(), journal.end(), "ShowForm") != journal.end();
    }

    engine::Handle<ZUDiru::Bootstrap> bootstrap;
    std::vector<bool> canTrackSeen;
    std::vector<ConsentAnswer> answers;
    engine::EventToken answerToken = 0;
};

}  // namespace

TEST(UmpManagerConsentString, OnlyEveryPurposeGivenCountsAsConsent) {
    struct Case {
        const char* purposes;
        bool full;
    };
    // One character other than '1' anywhere is enough to fail: "11111111101" has a single 0 and
    // does not count. A string with no purposes is no consent either.
    for (const Case& c : {Case{"", false}, Case{"1", true}, Case{"11111111111", true}, Case{"01", false},
                          Case{"10", false}, Case{"00000", false}, Case{"11111111101", false}, Case{"1x1", false}})
        EXPECT_EQ(UmpManager::IsFullConsent(c.purposes), c.full) << c.purposes;
}

TEST_F(GDPRManagerTest, AFirstStartInARegulatedRegionShowsTheFormAndItsAnswerRerunsTheRule) {
    std::optional<platform::consent::FormView> form;
    // Keeps the view and leaves the form open, so the test can look at the time before the answer
    // and then answer through the view's callback.
    ConsentSdk::SetFormPresenter([&](const platform::consent::FormView& view) {
        form = view;
        return true;
    });
    Start("DE");
    // With the device allowing tracking, the false answers below come down to the missing consent.
    AllowDeviceTracking();
    Frames(2);
    ASSERT_TRUE(FormWasShown());
    EXPECT_TRUE(ConsentSdk::IsFormShowing());
    // Nothing is recorded while the player has not answered.
    EXPECT_FALSE(Gdpr()->HasAnsweredGDPR());
    EXPECT_FALSE(Gdpr()->HasGivenConsent());
    EXPECT_FALSE(Gdpr()->GetConsentAnswer().canTrack);
    EXPECT_TRUE(Gdpr()->DoesGDPRApply());
    EXPECT_FALSE(ZUDiru::Huq::HuqManager::IsTrackingAllowed());

    ASSERT_TRUE(form);
    EXPECT_EQ(form->privacyPolicyLink, "https://example.org/privacy");
    // Stands in for the player's tap. The frames after it give the answer time to work its way
    // through to the facade.
    form->answer(FormChoice::ConsentAll);
    Frames(4);
    EXPECT_TRUE(Gdpr()->HasAnsweredGDPR());
    EXPECT_TRUE(Gdpr()->HasGivenConsent());
    // The default is 0, so any other value proves that a time was written.
    EXPECT_NE(ZUDiru::Umbrella::Core()->GetLong(ZUDiru::SaveData::BucketGDPR::TIME_AGREED, 0, "1.0"), 0);
    // The new answer counts at once: tracking is allowed and everyone was told.
    ASSERT_FALSE(answers.empty());
    EXPECT_TRUE(answers.back().canTrack);
    EXPECT_TRUE(canTrackSeen.back());
    EXPECT_TRUE(ZUDiru::Huq::HuqManager::IsTrackingAllowed());
    EXPECT_TRUE(GDPRManager::GetTrackingSwitches().analyticsEnabled);

    // Revoked: answered, not given, the SDK's record gone, and the rule run again.
    Gdpr()->RevokeConsent(GDPRManager::VERSION);
    // No frames are stepped after the revocation, so all of its effects have to be in place when
    // the call returns.
    EXPECT_TRUE(Gdpr()->HasAnsweredGDPR());
    EXPECT_FALSE(Gdpr()->HasGivenConsent());
    EXPECT_EQ(ConsentSdk::GetPurposeConsents(), "");
    EXPECT_FALSE(answers.back().canTrack);
    EXPECT_FALSE(canTrackSeen.back());
    EXPECT_FALSE(ZUDiru::Huq::HuqManager::IsTrackingAllowed());
    EXPECT_TRUE(GDPRManager::GetTrackingSwitches().limitUserTracking);
}

TEST_F(GDPRManagerTest, DecliningOnTheFormKeepsTrackingOffAndEndsTheStartUpStep) {
    // Set before Start, so the choice is ready when the start-up step shows the form and no
    // presenter is needed.
    ConsentSdk::SetScriptedChoice(FormChoice::RejectAll);
    Start("FR");
    AllowDeviceTracking();
    Frames(6);
    ASSERT_TRUE(FormWasShown());
    // Answered and given are separate states: a rejection sets the first and leaves the second
    // false.
    EXPECT_TRUE(Gdpr()->HasAnsweredGDPR());
    EXPECT_FALSE(Gdpr()->HasGivenConsent());
    EXPECT_FALSE(Gdpr()->GetConsentAnswer().canTrack);
    EXPECT_FALSE(ConsentSdk::IsFormShowing());
    EXPECT_TRUE(Logged("OnFormDismissed()"));
}

TEST_F(GDPRManagerTest, OutsideTheRegulatedRegionsNoFormShowsAndTrackingIsAllowed) {
    Start("US");
    Frames(6);
    EXPECT_FALSE(FormWasShown());
    EXPECT_FALSE(Gdpr()->DoesGDPRApply());
    // AllowDeviceTracking was not called here, so outside the regions the answer does not wait for
    // the device's permission.
    EXPECT_TRUE(Gdpr()->GetConsentAnswer().canTrack);
    EXPECT_TRUE(ZUDiru::Huq::HuqManager::IsTrackingAllowed());
    // The answer is announced again two seconds of game time later.
    bool delayed = false;
    GDPREvents::DelayedGDPRCanTrackEvent.Subscribe([&](bool canTrack) { delayed = canTrack; });
    // The subscription was made after the first six frames and still catches the event. The flag
    // starts false, so it turns true only if the event arrives and carries true.
    Frames(25);
    EXPECT_TRUE(delayed);
}

TEST_F(GDPRManagerTest, ADeviceThatCannotTellItsRegionCountsAsRegulated) {
    Start("");
    AllowDeviceTracking();
    Frames(6);
    // The rule takes the strict side when the region is unknown, so tracking stays off although
    // the device allows it.
    EXPECT_TRUE(Gdpr()->DoesGDPRApply());
    EXPECT_FALSE(Gdpr()->GetConsentAnswer().canTrack);
    EXPECT_FALSE(ZUDiru::Huq::HuqManager::IsTrackingAllowed());
    // Unknown to the consent SDK too: the form is loaded for the privacy button, not forced on the player.
    EXPECT_FALSE(FormWasShown());
}

TEST_F(GDPRManagerTest, ThePrivacyButtonManagesConsentInTheRegionsAndOpensThePolicyElsewhere) {
    Start("DE");
    Frames(6);
    // No text lookup is set yet, so the button shows the bare key.
    EXPECT_EQ(Gdpr()->GetPrivacyButtonText(), GDPRManager::CONSENT_MANAGEMENT);
    // The start-up step may already have shown the form, so the click is measured as one more than
    // the count before it.
    const size_t shownBefore = std::count(ConsentSdk::Journal().begin(), ConsentSdk::Journal().end(), "ShowForm");
    Gdpr()->OnPrivacyButtonClicked();
    EXPECT_EQ(std::count(ConsentSdk::Journal().begin(), ConsentSdk::Journal().end(), "ShowForm"), shownBefore + 1);
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());

    // Only the device's region changes; the consent SDK keeps its answer for DE. The button
    // follows the device's region at the time of the call, not the one at start-up.
    ZUDiru::Utils::DeviceSettings::SetRegionOverride("US");
    GDPRManager::SetTextLookup([](const std::string& key) { return "text of " + key; });
    EXPECT_EQ(Gdpr()->GetPrivacyButtonText(), std::string("text of ") + GDPRManager::PRIVACY_POLICY);
    Gdpr()->OnPrivacyButtonClicked();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls()[0], "https://example.org/privacy");
}

TEST_F(GDPRManagerTest, WithoutAPrivacyLinkNothingIsOpened) {
    consenttest::Remote remote;
    // Leaves the link out of the settings tree altogether, so the click ends in a log line and not
    // in an opened page.
    remote.privacyLink.reset();
    Start("US", remote);
    Gdpr()->OnPrivacyButtonClicked();
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    EXPECT_TRUE(Logged("no privacy policy link is set"));
}

TEST_F(GDPRManagerTest, ASwitchedOffFormEndsTheStepWithoutAskingTheSdk) {
    consenttest::Remote remote;
    remote.gdprEnabled = false;
    Start("DE", remote);
    Frames(6);
    // Looks through the whole journal, because the request must not have been made at any point of
    // the start.
    for (const std::string& call : ConsentSdk::Journal()) EXPECT_EQ(call.find("RequestConsentInfoUpdate"), std::string::npos);
    // Although the region is DE, the button falls back to the privacy policy when the form is
    // switched off.
    EXPECT_EQ(Gdpr()->GetPrivacyButtonText(), GDPRManager::PRIVACY_POLICY);
}
