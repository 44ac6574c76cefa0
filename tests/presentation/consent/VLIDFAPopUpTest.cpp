/*
 * Shows VLIDFAPopUp from a template built in code and checks which decline button is visible, the
 * localised texts and what each button press reports. The fixture publishes a text manager and a
 * settings manager through Umbrella before a pop-up is shown. A test steers the pop-up by
 * replacing source->tree, so that assignment has to come before Show. A press is then followed
 * along three outputs: the close callback, the IDFAReceived event and the player_popup analytics
 * event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/device/DeviceSettings.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/services/IDFA.h"
#include "core/settings/services/UserConsentForms.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "presentation/consent/VLIDFAPopUp.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextManager.h"
#include "presentation/localisation/TextWrapper.h"
#include "tests/presentation/popups/PopUpTestKit.h"

using engine::GameObject;
using engine::Handle;
using ZUDiru::Umbrella;
using ZUDiru::VLIDFAPopUp;
using ZUDiru::UI::PopUpBase;
using namespace VLGameSettings;
using namespace popuptest;

namespace {

constexpr const char* kConsent = "Tests/PopUp-IDFA";

// The settings manager is initialised with this component while the test keeps access to its
// source, so the settings tree can be swapped between pop-ups without rebuilding the manager. The
// tree may be null.
class FixedSettingsInterface : public GameSettingsInterface {
public:
    class Source : public IGameSettings {
    public:
        void Initialise(Handle<GameSettingsInterface>) override {}
        void DoOnApplicationPause(bool) override {}
        std::shared_ptr<const GameSettings> GetGameSettings() override { return tree; }
        std::shared_ptr<const GameSettings> tree;
    };
    std::shared_ptr<IGameSettings> GetGameSettingsServer() override { return source; }
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

// Nests three snapshots, settings root, consent forms and IDFA section, because the flag sits at
// the lowest level. Each level is filled in by its own callback.
std::shared_ptr<const GameSettings> ConsentSettings(bool softForceAccept) {
    return MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
        tree.SetUserConsentForms(MakeSnapshot<StoredUserConsentForms>([&](StoredUserConsentForms& forms) {
            forms.SetIDFA(MakeSnapshot<StoredIDFA>([&](StoredIDFA& idfa) { idfa.SetSoftForceAccept(softForceAccept); }));
        }));
    });
}

// What a consent pop-up template carries: the pop-up on its root, the three
// buttons and the five text wrappers handed to it.
Handle<GameObject> BuildConsentPopUp() {
    using namespace engine::UI;
    using VLLocalisation::Localisation::UITextWrapper;
    auto body = UIFactory::CreateImage("PopUp-IDFA", nullptr, {1.0f, 0.97f, 0.9f, 1.0f}, {900, 1100}, 48);
    Handle<VLIDFAPopUp> popUp = body->gameObject()->AddComponent<VLIDFAPopUp>();
    auto wrap = [](const Handle<engine::UI::Text>& text) { return text->gameObject()->AddComponent<UITextWrapper>(text); };
    auto title = UIFactory::CreateText("Title", body->transform(), "", 56, {0.35f, 0.22f, 0.12f, 1.0f}, {800, 120});
    auto description =
        UIFactory::CreateText("Description", body->transform(), "", 40, {0.35f, 0.22f, 0.12f, 1.0f}, {800, 400});
    auto accept = UIFactory::CreateButton("Accept", body->transform(), "");
    auto decline = UIFactory::CreateButton("Decline", body->transform(), "");
    auto fakeDecline = UIFactory::CreateButton("FakeDecline", body->transform(), "");
    popUp->SetAcceptButton(accept);
    popUp->SetDeclineButton(decline);
    popUp->SetFakeDeclineButton(fakeDecline);
    // The order is title, description, decline, fake decline, accept. The wrappers share one type,
    // so the compiler would not catch a swap.
    popUp->SetTexts(wrap(title), wrap(description), wrap(decline->GetComponentInChildren<engine::UI::Text>()),
                    wrap(fakeDecline->GetComponentInChildren<engine::UI::Text>()), wrap(accept->GetComponentInChildren<engine::UI::Text>()));
    return Handle<GameObject>(body->gameObject());
}

class VLIDFAPopUpTest : public PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        engine::Templates::Register(kConsent, BuildConsentPopUp);
        textManager = std::make_shared<VLLocalisation::Localisation::TextManager>();
        textManager->Initialise();
        VLLocalisation::Localisation::InitialiseLocalisationUmbrella(textManager);
        settingsPlugin = GameObject::Create("Settings")->AddComponent<FixedSettingsInterface>();
        settings = std::make_unique<GameSettingsManager>();
        settings->Initialise(settingsPlugin);
        // Umbrella gets a raw pointer and does not own the manager, so the fixture's unique_ptr
        // has to outlive any use of it through the facade.
        Umbrella::InitialiseGameSettingsUmbrella(settings.get());
    }
    void TearDown() override {
        PopUpTest::TearDown();
        settings.reset();
        textManager.reset();
    }

    Handle<VLIDFAPopUp> Show(std::function<void()> closed = {}) {
        return PopUpBase::ShowPopup<VLIDFAPopUp>(kConsent, std::move(closed));
    }
    static std::string TextOf(const Handle<GameObject>& root, const std::string& name) {
        for (const Handle<engine::UI::Text>& text : root->GetComponentsInChildren<engine::UI::Text>(true)) {
            engine::GameObject* object = text->gameObject();
            const std::string owner = object->name() == "Label" ? object->transform()->parent()->gameObject()->name()
                                                                 : object->name();
            if (owner == name) return text->text();
        }
        return "<none>";
    }
    // Looks at direct children and reads their own active flag. An absent name also gives false,
    // so "hidden" means something here because another case expects the same button to be shown.
    static bool Shown(const Handle<GameObject>& root, const std::string& name) {
        for (int32_t i = 0; i < root->transform()->childCount(); ++i) {
            engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
            if (child->name() == name) return child->activeSelf();
        }
        return false;
    }
    static std::string Localised(const std::string& key) { return Umbrella::Localisation()->GetLocalisedString(key); }

    std::shared_ptr<VLLocalisation::Localisation::TextManager> textManager;
    std::unique_ptr<GameSettingsManager> settings;
    Handle<FixedSettingsInterface> settingsPlugin;
};

}  // namespace

TEST_F(VLIDFAPopUpTest, ShowsTheRealOrTheFakeDeclineButtonAndItsTexts) {
    struct Case {
        bool section;
        bool softForceAccept;
    };
    // With no settings tree the flag falls back to false, so the first two rows expect the same
    // buttons.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "section " << c.section << " soft " << c.softForceAccept);
        settingsPlugin->source->tree = c.section ? ConsentSettings(c.softForceAccept) : nullptr;
        // The first two rows expect the same log line, so a line left from the earlier round would
        // satisfy the check.
        lines.clear();
        Handle<VLIDFAPopUp> popUp = Show();
        ASSERT_TRUE(popUp);
        Handle<GameObject> root(popUp->gameObject());
        EXPECT_EQ(popUp->SoftForceAccept(), c.softForceAccept);
        EXPECT_TRUE(Logged(std::string("[IDFA] VLIDFAPopUp softForceAccept is ") +
                           (c.softForceAccept ? "True" : "False")));
        EXPECT_EQ(Shown(root, "Decline"), !c.softForceAccept);
        EXPECT_EQ(Shown(root, "FakeDecline"), c.softForceAccept);
        EXPECT_TRUE(Shown(root, "Accept"));

        EXPECT_EQ(TextOf(root, "Title"), Localised(VLIDFAPopUp::TITLE_KEY));
        EXPECT_EQ(TextOf(root, "Description"), Localised(VLIDFAPopUp::DESCRIPTION_KEY));
        EXPECT_EQ(TextOf(root, "Decline"), Localised(VLIDFAPopUp::DONT_ALLOW_KEY));
        EXPECT_EQ(TextOf(root, "FakeDecline"), Localised(VLIDFAPopUp::DONT_ALLOW_KEY));
        EXPECT_EQ(TextOf(root, "Accept"), Localised(VLIDFAPopUp::ACCEPT_KEY));
        // Two lookups of an unknown key would still match each other, so the title is also
        // compared with the missing-key text.
        EXPECT_NE(TextOf(root, "Title"), "-KEY NOT FOUND-");
        popUp->SoftPopupClosed();
        Frames(1);
    }
}

TEST_F(VLIDFAPopUpTest, EachButtonClosesItWithItsAnswerInThePopUpEvent) {
    struct Case {
        const char* button;
        bool placement;
        const char* closeType;  // "" for none
        int32_t value;
        std::vector<bool> promptAnswers;  // raised as the tracking-prompt answer, for the consent manager
    };
    // The fake decline closes the pop-up without raising a prompt answer, while the other two
    // raise one each. In these rows placement true goes with value 0 and false with value 1.
    const Case cases[] = {
        {"Accept", true, "accept", 0, {true}},
        {"Decline", false, "reject", 1, {false}},
        {"FakeDecline", true, "", 0, {}},
    };
    std::vector<bool> promptAnswers;
    // The callback writes to a local by reference, so the token is used to unsubscribe before the
    // test ends.
    const engine::EventToken token = ZUDiru::Utils::DeviceSettings::IDFAReceived.Subscribe(
        [&promptAnswers](bool accepted) { promptAnswers.push_back(accepted); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The flag is on just for the row that presses FakeDecline, since that is when this button
        // is visible. Wrapping the name in std::string compares characters; two plain char
        // pointers would be compared by address.
        settingsPlugin->source->tree = ConsentSettings(std::string(c.button) == "FakeDecline");
        provider->events.clear();
        int closed = 0;
        Handle<VLIDFAPopUp> popUp = Show([&closed] { ++closed; });
        ASSERT_TRUE(popUp);
        popUp->Init(c.placement);
        Handle<GameObject> root(popUp->gameObject());
        Handle<engine::UI::Button> button;
        for (const Handle<engine::UI::Button>& candidate : root->GetComponentsInChildren<engine::UI::Button>())
            if (candidate->gameObject()->name() == c.button) button = candidate;
        ASSERT_TRUE(button);
        promptAnswers.clear();
        button->onClick().Invoke();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(promptAnswers, c.promptAnswers);
        // The close callback has already run during the press, but the object's removal is checked
        // one frame later, when root no longer refers to a live object.
        Frames(1);
        EXPECT_FALSE(root);
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

        const std::vector<Table> sent = provider->Named("player_popup");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(popuptest::Text(sent[0], "app_action_type"), "ZUDiru.VLIDFAPopUp");
        EXPECT_EQ(popuptest::Text(sent[0], "app_action_context"), c.closeType);
        auto value = sent[0].find("app_action_value");
        ASSERT_NE(value, sent[0].end());
        EXPECT_EQ(value->second.ToInt32(-1), c.value);
    }
    ZUDiru::Utils::DeviceSettings::IDFAReceived.Unsubscribe(token);
}
