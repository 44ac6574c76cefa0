/*
 * Drives the consent SDK, set to a regulated region, until it hands over a form, then shows that
 * form and checks what a choice, or the lack of one, leaves behind. The fixture prepares the SDK,
 * an in-memory preference store and the form template; Show then goes through info update, load
 * and display. Answers are collected by calling ConsentSdk::Update, so a test calls it again once
 * the pop-up has gone and before it reads dismissed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/ui/controls/Button.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "presentation/consent/ConsentFormPopUp.h"
#include "presentation/templates/GameTemplates.h"
#include "tests/presentation/popups/PopUpTestKit.h"

using platform::consent::ConsentSdk;
using platform::consent::FormError;
using ZUDiru::UI::ConsentFormPopUp;

namespace {

// The shipped form template on the core canvas, shown through the consent SDK.
class ConsentFormPopUpTest : public popuptest::PopUpTest {
protected:
    void SetUp() override {
        popuptest::PopUpTest::SetUp();
        ConsentSdk::ResetForTests();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        engine::Templates::Register(ConsentFormPopUp::PREFAB_PATH, &Look::GameTemplates::BuildConsentFormPopUp);
        ConsentFormPopUp::RegisterPresenter();
        ConsentSdk::SetRegionAnswer(platform::consent::RegionAnswer::Regulated);
    }
    void TearDown() override {
        ConsentSdk::ResetForTests();
        popuptest::PopUpTest::TearDown();
    }
    // Shows the form; the dismissal lands in dismissed.
    ConsentFormPopUp* Show(const std::string& link) {
        ConsentSdk::SetPrivacyPolicyLink(link);
        ConsentSdk::RequestConsentInfoUpdate(false, {});
        ConsentSdk::Update();
        std::shared_ptr<platform::consent::ConsentForm> form;
        ConsentSdk::LoadConsentForm([&](std::shared_ptr<platform::consent::ConsentForm> f, const std::optional<FormError>&) {
            form = std::move(f);
        });
        // The load callback fills a local by reference, so it has to run inside this Update,
        // before Show returns; if no form has come by then, the caller gets nullptr. The dismissal
        // callback captures the fixture instead, because it fires after Show has returned.
        ConsentSdk::Update();
        if (!form) return nullptr;
        form->Show([this](const std::optional<FormError>& error) { dismissed = error ? error->code : 0; });
        return engine::Object::FindObjectOfType<ConsentFormPopUp>().get();
    }
    static bool LinkShown() {
        engine::Handle<engine::GameObject> link = engine::GameObject::Find("PrivacyLink");
        return link && link->activeSelf();
    }
    // Empty until the form reports its dismissal, then 0 for no error or the error's code. A
    // comparison with 0 therefore fails while no report has come.
    std::optional<int32_t> dismissed;
};

}  // namespace

TEST_F(ConsentFormPopUpTest, TheChoiceIsStoredAndThePolicyOpensThroughTheGuardedOpener) {
    ConsentFormPopUp* popUp = Show("https://example.org/privacy");
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(LinkShown());
    popUp->OnPrivacyLinkPressed();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls()[0], "https://example.org/privacy");

    popUp->OnConsentPressed();
    popUp->OnNoConsentPressed();  // the first choice holds
    Frames(10);
    ConsentSdk::Update();
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(ConsentSdk::GetPurposeConsents(), std::string(ConsentSdk::PURPOSE_COUNT, '1'));
    EXPECT_FALSE(engine::Object::FindObjectOfType<ConsentFormPopUp>());
}

TEST_F(ConsentFormPopUpTest, WithoutALinkNoneShowsAndAFormGoneWithoutAChoiceRecordsNothing) {
    ConsentFormPopUp* popUp = Show("");
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(LinkShown());
    popUp->OnPrivacyLinkPressed();
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());

    // Destroying the object directly bypasses both choice handlers. popUp dangles from here on and
    // must not be used again.
    engine::Object::DestroyImmediate(popUp->gameObject());
    ConsentSdk::Update();
    EXPECT_EQ(dismissed, ConsentSdk::ERROR_CLOSED);
    EXPECT_EQ(ConsentSdk::GetPurposeConsents(), "");
}
