/*
 * Walks the consent SDK through its flow: ask for an information update, load the form, show it,
 * and read the stored choice. Answers are delivered by Update and not inside the request, so the
 * tests pump it by hand between steps. The region decides whether a form is needed, and the choice
 * comes from a script or from a presenter. SDK state and the preference store are both global, so
 * the fixture renews them for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/consent/ConsentSdk.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using platform::consent::ConsentForm;
using platform::consent::ConsentSdk;
using platform::consent::ConsentStatus;
using platform::consent::FormChoice;
using platform::consent::FormError;
using platform::consent::FormView;
using platform::consent::RegionAnswer;

namespace {

class ConsentSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConsentSdk::ResetForTests();
        // A fresh store in memory, so no stored consent carries over from one test to the next.
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
    }
    void TearDown() override {
        ConsentSdk::ResetForTests();
        platform::Prefs::Reset();
    }

    // Runs the information update and the load; answers the loaded form (null on a failure).
    std::shared_ptr<ConsentForm> UpdateAndLoad() {
        bool updated = false;
        // The callbacks here write to local variables by reference, so each Update has to run
        // before this method returns.
        ConsentSdk::RequestConsentInfoUpdate(false, [&](const std::optional<FormError>& error) { updated = !error; });
        EXPECT_FALSE(updated) << "answered inside the call";
        ConsentSdk::Update();
        EXPECT_TRUE(updated);
        std::shared_ptr<ConsentForm> loaded;
        ConsentSdk::LoadConsentForm([&](std::shared_ptr<ConsentForm> form, const std::optional<FormError>&) {
            loaded = std::move(form);
        });
        ConsentSdk::Update();
        return loaded;
    }
};

}  // namespace

// Upper and lower case codes give the same answer, and GB, NO and CH count as regulated although
// they are not in the EU. When parsing, a word that is not recognised gives nullopt, which is
// different from the valid answer Unknown.
TEST_F(ConsentSdkTest, RegionAnswersFollowTheCountry) {
    struct Case {
        const char* code;
        RegionAnswer answer;
    };
    for (const Case& c : {Case{"DE", RegionAnswer::Regulated}, Case{"de", RegionAnswer::Regulated},
                          Case{"GB", RegionAnswer::Regulated}, Case{"NO", RegionAnswer::Regulated},
                          Case{"CH", RegionAnswer::Regulated}, Case{"US", RegionAnswer::NotRegulated},
                          Case{"JP", RegionAnswer::NotRegulated}, Case{"", RegionAnswer::Unknown}})
        EXPECT_EQ(ConsentSdk::RegionAnswerForCountry(c.code), c.answer) << c.code;
    EXPECT_EQ(ConsentSdk::ParseRegionAnswer("Regulated"), RegionAnswer::Regulated);
    EXPECT_EQ(ConsentSdk::ParseRegionAnswer("outside"), RegionAnswer::NotRegulated);
    EXPECT_EQ(ConsentSdk::ParseRegionAnswer("unknown"), RegionAnswer::Unknown);
    EXPECT_EQ(ConsentSdk::ParseRegionAnswer("eu"), std::nullopt);
}

TEST_F(ConsentSdkTest, ARegulatedRegionNeedsTheFormUntilAnsweredAndAgainAfterARevocation) {
    ConsentSdk::SetRegionAnswer(RegionAnswer::Regulated);
    std::shared_ptr<ConsentForm> form = UpdateAndLoad();
    ASSERT_TRUE(form);
    EXPECT_EQ(ConsentSdk::GetConsentStatus(), ConsentStatus::Required);

    // With no presenter set, the script plays the part of the player. That takes two updates: one
    // to make the choice and one to report the dismissal.
    ConsentSdk::SetScriptedChoice(FormChoice::ConsentAll);
    bool dismissed = false;
    form->Show([&](const std::optional<FormError>& error) { dismissed = !error; });
    EXPECT_TRUE(ConsentSdk::IsFormShowing());
    ConsentSdk::Update();  // the scripted player answers
    EXPECT_FALSE(dismissed);
    ConsentSdk::Update();  // the dismissal
    EXPECT_TRUE(dismissed);
    // The consents are a string with one character for each purpose, '1' for agreed and '0' for
    // refused. The same string must also be in the preference store.
    EXPECT_EQ(ConsentSdk::GetPurposeConsents(), std::string(ConsentSdk::PURPOSE_COUNT, '1'));
    EXPECT_EQ(platform::Prefs::Store()->GetString(ConsentSdk::PURPOSE_CONSENTS_KEY),
              std::string(ConsentSdk::PURPOSE_COUNT, '1'));
    EXPECT_EQ(ConsentSdk::GetConsentStatus(), ConsentStatus::Obtained);

    // A later start: the stored answer holds.
    UpdateAndLoad();
    EXPECT_EQ(ConsentSdk::GetConsentStatus(), ConsentStatus::Obtained);

    // Only the answer is dropped. The region is still regulated, so the status falls back to
    // Required and not to Unknown.
    ConsentSdk::ResetConsent();
    EXPECT_EQ(ConsentSdk::GetPurposeConsents(), "");
    EXPECT_EQ(ConsentSdk::GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentSdkTest, OutsideTheRegulatedRegionsNoFormIsNeededOrLoaded) {
    ConsentSdk::SetRegionAnswer(RegionAnswer::NotRegulated);
    std::optional<FormError> loadError;
    bool updated = false;
    ConsentSdk::RequestConsentInfoUpdate(false, [&](const std::optional<FormError>& error) { updated = !error; });
    ConsentSdk::Update();
    // The update itself succeeds. Having no form is not an error until one is asked for, and then
    // the load reports ERROR_NOT_READY.
    EXPECT_TRUE(updated);
    EXPECT_EQ(ConsentSdk::GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(ConsentSdk::IsConsentFormAvailable());
    ConsentSdk::LoadConsentForm([&](std::shared_ptr<ConsentForm>, const std::optional<FormError>& error) { loadError = error; });
    ConsentSdk::Update();
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->code, ConsentSdk::ERROR_NOT_READY);

    // Unknown: the form is there for the privacy button, but not required.
    ConsentSdk::SetRegionAnswer(RegionAnswer::Unknown);
    ASSERT_TRUE(UpdateAndLoad());
    EXPECT_EQ(ConsentSdk::GetConsentStatus(), ConsentStatus::Unknown);
}

TEST_F(ConsentSdkTest, ThePresenterShowsTheFormWithItsLinkAndTheChoiceComesBack) {
    ConsentSdk::SetRegionAnswer(RegionAnswer::Regulated);
    ConsentSdk::SetPrivacyPolicyLink("https://example.org/privacy");
    // A copy of the view is kept, so that its answer can be called after the presenter has
    // returned.
    std::optional<FormView> shown;
    ConsentSdk::SetFormPresenter([&](const FormView& view) {
        shown = view;
        return true;
    });
    std::shared_ptr<ConsentForm> form = UpdateAndLoad();
    ASSERT_TRUE(form);
    int dismissals = 0;
    form->Show([&](const std::optional<FormError>& error) {
        EXPECT_FALSE(error);
        ++dismissals;
    });
    // No Update has run since Show, so the presenter is called inside Show itself.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->privacyPolicyLink, "https://example.org/privacy");
    shown->answer(FormChoice::RejectAll);
    shown->answer(FormChoice::ConsentAll);  // a second press changes nothing
    // One update is enough here, because the choice was already made by the presses above.
    ConsentSdk::Update();
    EXPECT_EQ(dismissals, 1);
    // All zeros show that the first press, the rejection, was kept and the later consent ignored.
    EXPECT_EQ(ConsentSdk::GetPurposeConsents(), std::string(ConsentSdk::PURPOSE_COUNT, '0'));
}

TEST_F(ConsentSdkTest, AFormClosedWithoutAChoiceOrWithoutAWindowStoresNothing) {
    ConsentSdk::SetRegionAnswer(RegionAnswer::Regulated);
    std::optional<FormView> shown;
    ConsentSdk::SetFormPresenter([&](const FormView& view) {
        shown = view;
        return true;
    });
    std::shared_ptr<ConsentForm> form = UpdateAndLoad();
    std::optional<FormError> error;
    form->Show([&](const std::optional<FormError>& e) { error = e; });
    ASSERT_TRUE(shown);
    // Closing without a choice still ends the form: the callback gets ERROR_CLOSED and the
    // consents stay empty.
    shown->cancel();
    ConsentSdk::Update();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ConsentSdk::ERROR_CLOSED);
    EXPECT_EQ(ConsentSdk::GetPurposeConsents(), "");

    ConsentSdk::SetFormPresenter(nullptr);
    // Cleared so that the check below cannot pass on the error left by the first showing.
    error.reset();
    // The same loaded form is shown again, now with neither a presenter nor a scripted choice. The
    // failure also arrives through Update, and the form must not be left marked as showing.
    form->Show([&](const std::optional<FormError>& e) { error = e; });
    ConsentSdk::Update();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ConsentSdk::ERROR_NO_WINDOW);
    EXPECT_FALSE(ConsentSdk::IsFormShowing());
}
