/*
 * Follows pop-ups from being shown on the canvas to the removal of their objects, checking the
 * count of active ones, the close callback, the UI and core events and the analytics event. The
 * fixture registers templates with and without an outro and journals the events as they arrive.
 * Closing without a playable outro runs the callback at once, whereas an outro delays it until the
 * animation ends. The count drops only when the object itself goes, so tests advance frames before
 * they check it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/events/CoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/facade/CoreAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/popups/PopUpForceConnection.h"
#include "presentation/popups/PopUpInfo.h"
#include "presentation/popups/UIAnimator.h"
#include "tests/presentation/popups/PopUpTestKit.h"

using engine::GameObject;
using engine::Handle;
using ZUDiru::Events::CoreEvents;
using ZUDiru::UI::PopUpBase;
using ZUDiru::UI::PopUpForceConnection;
using ZUDiru::UI::PopUpInfo;
using ZUDiru::UI::UIEvents;
using namespace popuptest;

namespace {

// The part after the slash becomes the name of the shown object: "Tests/PopUp-Plain" gives
// "PopUp-Plain(Clone)".
constexpr const char* kPlain = "Tests/PopUp-Plain";
constexpr const char* kOther = "Tests/PopUp-Other";
constexpr const char* kAnimated = "Tests/PopUp-Animated";
constexpr const char* kNoOutro = "Tests/PopUp-NoOutro";

// Journals the pop-up events: "shown <count>", "closed <count>", and the
// core events with the pop-up they carry.
class PopUpBaseTest : public PopUpTest {
protected:
    void SetUp() override {
        PopUpTest::SetUp();
        // Three of the four paths share the class TestPopUp and differ in their animation. kOther
        // alone has another class, which the tests on template kinds rely on.
        RegisterPopUp<TestPopUp>(kPlain);
        RegisterPopUp<OtherPopUp>(kOther);
        RegisterPopUp<TestPopUp>(kAnimated, Animation::WithOutro);
        RegisterPopUp<TestPopUp>(kNoOutro, Animation::WithoutOutro);
        UIEvents::PopUpShown.Subscribe([this](int32_t n) { journal.push_back("shown " + std::to_string(n)); });
        UIEvents::PopUpClosed.Subscribe([this](int32_t n) { journal.push_back("closed " + std::to_string(n)); });
        // The raw pointers are only compared or counted and never followed, so they may stay in
        // these vectors after their pop-ups are destroyed.
        CoreEvents::PopupShown.Subscribe([this](PopUpBase* p) { coreShown.push_back(p); });
        CoreEvents::PopupClosed.Subscribe([this](PopUpBase* p) { coreClosed.push_back(p); });
    }

    // Shows a pop-up whose callback adds one to closes, if a counter was given. The pointer is
    // captured as it is, so the counter must outlive the pop-up.
    template <class T = TestPopUp>
    Handle<T> Show(const std::string& path, int* closes = nullptr) {
        return PopUpBase::ShowPopup<T>(path, [closes] {
            if (closes) ++*closes;
        });
    }
    // Counts direct children of the canvas whose names contain "(Clone)", which leaves out things
    // placed there by hand, such as the background image.
    int ClonesOnCanvas() const {
        int n = 0;
        for (int32_t i = 0; i < canvas->transform()->childCount(); ++i)
            if (canvas->transform()->GetChild(i)->gameObject()->name().find("(Clone)") != std::string::npos) ++n;
        return n;
    }
    std::vector<Table> PopUpEvents() const { return provider->Named("player_popup"); }

    std::vector<std::string> journal;
    std::vector<PopUpBase*> coreShown;
    std::vector<PopUpBase*> coreClosed;
};

}  // namespace

TEST_F(PopUpBaseTest, APopUpIsPlacedOnTopOfTheCanvasAndCountedUntilItsObjectIsGone) {
    // Something already on the canvas gives "on top" a meaning: a new pop-up must become the last
    // child, at index childCount - 1.
    engine::UI::UIFactory::CreateImage("Background", canvas->transform(), {0.5f, 0.3f, 0.2f, 1.0f}, {100, 100});
    int closes = 0;
    Handle<TestPopUp> first = Show(kPlain, &closes);
    Handle<OtherPopUp> second = Show<OtherPopUp>(kOther);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->gameObject()->name(), "PopUp-Plain(Clone)");
    EXPECT_EQ(first->transform()->parent(), canvas->transform());
    EXPECT_EQ(second->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    EXPECT_TRUE(PopUpBase::IsTherePopupActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"shown 1", "shown 2"}));
    EXPECT_EQ(coreShown, (std::vector<PopUpBase*>{first.get(), second.get()}));

    // The callback runs first; the count drops when the object goes at the end of the frame.
    int countInCallback = -1;
    Handle<TestPopUp> third = PopUpBase::ShowPopup<TestPopUp>(
        kPlain, [&countInCallback] { countInCallback = PopUpBase::NumPopupsActive(); });
    third->Close(false);
    // The value is 3 because the first, the second and the closing pop-up itself all still count
    // while the callback runs.
    EXPECT_EQ(countInCallback, 3);
    // The handle stays valid after Close. It turns false once the frame below has removed the
    // object.
    EXPECT_TRUE(third);
    Frames(1);
    EXPECT_FALSE(third);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    EXPECT_EQ(journal.back(), "closed 2");
    EXPECT_EQ(coreClosed.size(), 1u);

    first->Close(false);
    second->Close(false);
    Frames(1);
    // Only the first pop-up was given this counter; the second was shown without one and the third
    // had its own callback.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_FALSE(PopUpBase::IsTherePopupActive());
    EXPECT_EQ(journal.back(), "closed 0");
    EXPECT_EQ(ClonesOnCanvas(), 0);
}

// Fault mended: a template without the asked component left its copy on the canvas.
TEST_F(PopUpBaseTest, NothingIsShownWithoutATemplateACanvasOrTheComponent) {
    struct Case {
        const char* name;
        std::function<Handle<TestPopUp>()> show;
    };
    // The order matters: the last two entries take away the canvas and then reset the facade, and
    // neither is restored, so cases that need them must come earlier. Holding each attempt in a
    // function delays that damage until its turn.
    const std::vector<Case> cases = {
        {"unknown path", [] { return PopUpBase::ShowPopup<TestPopUp>("Tests/Nowhere"); }},
        {"null template", [] { return PopUpBase::ShowPopup<TestPopUp>(Handle<GameObject>()); }},
        {"template of another kind", [] { return PopUpBase::ShowPopup<TestPopUp>(kOther); }},
        {"no canvas",
         [this] {
             coreUIInterface->SetSceneCanvas({});
             return PopUpBase::ShowPopup<TestPopUp>(kPlain);
         }},
        {"no core access",
         [] {
             ZUDiru::Umbrella::ResetForTests();
             return PopUpBase::ShowPopup<TestPopUp>(kPlain);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.show());
        Frames(1);
        EXPECT_EQ(ClonesOnCanvas(), 0);
        // Searches by name as well, because a stray copy that was never parented to the canvas
        // would escape the count above.
        EXPECT_FALSE(GameObject::Find("PopUp-Other(Clone)"));
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
        EXPECT_TRUE(journal.empty());
        EXPECT_TRUE(coreShown.empty());
    }
    EXPECT_TRUE(Logged("has no popuptest.TestPopUp on its root"));
}

TEST_F(PopUpBaseTest, TheBackPressClosesOnlyALonePopUpThatAllowsIt) {
    int closes = 0;
    Handle<TestPopUp> first = Show(kPlain, &closes);
    Handle<TestPopUp> second = Show(kPlain, &closes);
    // Two pop-ups are open, so the press closes neither of them.
    CoreEvents::SendSystemBackPressedEvent();
    Frames(1);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);

    second->Close(false);
    Frames(1);
    ASSERT_EQ(PopUpBase::NumPopupsActive(), 1);
    // Now a single pop-up is left. Its callback raises the shared counter to 2, the first
    // increment having come from the direct Close above.
    CoreEvents::SendSystemBackPressedEvent();
    Frames(1);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(first);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    // The forced-connection pop-up stays.
    RegisterPopUp<PopUpForceConnection>("Tests/PopUp-ForceConnection");
    platform::Reachability::SetInternetReachable(false);
    Handle<PopUpForceConnection> force = Show<PopUpForceConnection>("Tests/PopUp-ForceConnection", &closes);
    CoreEvents::SendSystemBackPressedEvent();
    Frames(1);
    // This pop-up is alone, so the rule about several open ones does not apply, and what keeps it
    // open is its own refusal of the back press.
    EXPECT_TRUE(force);
    EXPECT_EQ(closes, 2);
}

TEST_F(PopUpBaseTest, WithoutAnOutroThePopUpGoesInTheFrameItIsClosed) {
    for (const char* path : {kPlain, kNoOutro}) {
        SCOPED_TRACE(path);
        int closes = 0;
        Handle<TestPopUp> popUp = Show(path, &closes);
        Frames(2);
        popUp->Close(true);  // no audio on the facade: the sound is skipped
        // The callback has run inside Close, before any frame passed. The object itself needs the
        // frame below to go.
        EXPECT_EQ(closes, 1);
        Frames(1);
        EXPECT_FALSE(popUp);
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    }
}

TEST_F(PopUpBaseTest, WithAnOutroThePopUpGoesWhenItEndsButItsEventIsSentAtOnce) {
    int closes = 0;
    Handle<TestPopUp> popUp = Show(kAnimated, &closes);
    // Creates the analytics event. A pop-up that never does this sends nothing when it closes.
    popUp->CreateSchema();
    Frames(8);  // the intro is over
    popUp->OnClosedPopUpPressed();
    std::vector<Table> sent = PopUpEvents();
    // Checked before any further frame runs, so the event cannot have waited for the outro.
    // "Close" is the close type the button fills in when none was set.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Text(sent[0], "app_action_type"), "popuptest.TestPopUp");
    EXPECT_EQ(Text(sent[0], "app_action_context"), "Close");

    EXPECT_EQ(closes, 0);
    int frames = 0;
    // The limit of 30 frames turns an outro that never ends into a failed expectation instead of
    // an endless loop.
    while (closes == 0 && frames < 30) {
        Frames(1);
        ++frames;
        if (closes == 0) {  // still counted while it plays
            EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
        }
    }
    EXPECT_EQ(closes, 1);
    // 0.5 s divided by 0.1 s gives at least 5 frames. The upper bound of 8 leaves room for the
    // animator to start and finish.
    EXPECT_GE(frames, 5);  // half a second of outro at 0.1 s a frame
    EXPECT_LE(frames, 8);
    EXPECT_FALSE(popUp);  // gone in the frame its outro ended
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    Frames(3);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(PopUpEvents().size(), 1u);
}

// Fault mended: a second Close while the outro played ran the callback and the removal twice.
TEST_F(PopUpBaseTest, ClosingAgainWhileClosingDoesNothing) {
    int closes = 0;
    Handle<TestPopUp> popUp = Show(kAnimated, &closes);
    popUp->CreateSchema();
    Frames(2);
    popUp->Close(false);
    popUp->Close(false);
    // Two frames are 0.2 s, well inside the half second of outro. The button and the back press
    // below therefore arrive while it is still playing, which IsClosing confirms.
    Frames(2);
    popUp->OnClosedPopUpPressed();
    CoreEvents::SendSystemBackPressedEvent();
    EXPECT_TRUE(popUp->IsClosing());
    Frames(20);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(coreClosed.size(), 1u);
    EXPECT_EQ(PopUpEvents().size(), 1u);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    // The same rule without an outro: both calls come before the frame that removes the object,
    // and the counter still rises by one, from 1 to 2.
    Handle<TestPopUp> plain = Show(kPlain, &closes);
    plain->Close(false);
    plain->Close(false);
    Frames(1);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

// Fault mended: an outro the animator refused never ended, so the pop-up stayed for ever.
TEST_F(PopUpBaseTest, AnOutroTheAnimatorRefusesClosesAtOnce) {
    struct Case {
        const char* name;
        std::function<void(TestPopUp&)> spoil;
    };
    // Each entry leaves the outro unplayable in its own way: the animator is stopped, it has no
    // controller and so no states, or the component is gone.
    const std::vector<Case> cases = {
        {"animator switched off", [](TestPopUp& p) { p.GetUIAnimator()->StopAnimator(); }},
        {"animator without the state",
         [](TestPopUp& p) { p.GetComponent<engine::Animator>()->SetController(nullptr); }},
        {"animator removed",
         [](TestPopUp& p) { engine::Object::DestroyImmediate(p.GetComponent<engine::Animator>().get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int closes = 0;
        Handle<TestPopUp> popUp = Show(kAnimated, &closes);
        Frames(1);
        c.spoil(*popUp);
        popUp->Close(false);
        // No frame has passed since Close, so the callback ran at once. With a working outro the
        // counter would still be 0 here.
        EXPECT_EQ(closes, 1);
        Frames(1);
        EXPECT_FALSE(popUp);
        EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    }
    EXPECT_TRUE(Logged("Trying to play animation: Outro, but animator is disabled"));
}

// Fault mended: a pop-up whose object never woke (an inactive canvas) was never uncounted.
TEST_F(PopUpBaseTest, APopUpOnAnInactiveCanvasStillStopsCountingWhenItGoes) {
    // The canvas is switched off before the pop-up is shown, so its object never becomes active.
    // It is counted all the same, and that count has to be taken back when it goes.
    canvas->gameObject()->SetActive(false);
    int closes = 0;
    Handle<TestPopUp> popUp = Show(kAnimated, &closes);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    popUp->Close(false);  // the outro cannot play on an inactive object
    EXPECT_EQ(closes, 1);
    Frames(1);
    EXPECT_FALSE(popUp);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_EQ(journal.back(), "closed 0");
}

TEST_F(PopUpBaseTest, TheCloseButtonKeepsACloseTypeAlreadySetAndNoEventMeansNothingSent) {
    Handle<TestPopUp> accepted = Show(kPlain);
    accepted->CreateSchema();
    const int32_t key = accepted->AnalyticSchemaKey();
    // A second call must keep the existing event, which the unchanged key shows.
    accepted->CreateSchema();  // one event per pop-up
    EXPECT_EQ(accepted->AnalyticSchemaKey(), key);
    // Set before the button is pressed, so "accept" is what gets sent, where "Close" would
    // otherwise be filled in.
    accepted->GetSchema()->SetCloseType("accept");
    accepted->OnClosedPopUpPressed();
    std::vector<Table> sent = PopUpEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Text(sent[0], "app_action_context"), "accept");
    // Reading through the handle still works because no frame has run since the press, so the
    // object has not been removed yet.
    EXPECT_EQ(accepted->AnalyticSchemaKey(), key);  // kept after closing

    Handle<TestPopUp> silent = Show(kPlain);
    EXPECT_FALSE(silent->GetSchema());
    silent->OnClosedPopUpPressed();
    Frames(1);
    // The single event is the one from the accepted pop-up; the silent one closed without adding
    // another.
    EXPECT_EQ(PopUpEvents().size(), 1u);
    EXPECT_FALSE(silent);
}

TEST_F(PopUpBaseTest, APopUpIsOfATemplatesKindByClassOrByName) {
    Handle<TestPopUp> plain = Show(kPlain);
    Handle<OtherPopUp> other = Show<OtherPopUp>(kOther);
    Handle<GameObject> plainTemplate = engine::Templates::Load(kPlain);
    Handle<GameObject> animatedTemplate = engine::Templates::Load(kAnimated);  // another template, same class
    // These two objects carry no pop-up component, so only their names can match. "PopUp-Plain"
    // fits the shown "PopUp-Plain(Clone)", and "PopUp-Else" does not.
    Handle<GameObject> bare = GameObject::Create("PopUp-Plain");
    Handle<GameObject> bareOther = GameObject::Create("PopUp-Else");
    EXPECT_TRUE(PopUpBase::IsOfTemplateType(plain.get(), plainTemplate.get()));
    EXPECT_TRUE(PopUpBase::IsOfTemplateType(plain.get(), animatedTemplate.get()));
    EXPECT_FALSE(PopUpBase::IsOfTemplateType(other.get(), plainTemplate.get()));
    EXPECT_TRUE(PopUpBase::IsOfTemplateType(plain.get(), bare.get()));
    EXPECT_FALSE(PopUpBase::IsOfTemplateType(plain.get(), bareOther.get()));
    // A null on either side answers false, so callers may pass a pop-up or a template that is not
    // there.
    EXPECT_FALSE(PopUpBase::IsOfTemplateType(plain.get(), nullptr));
    EXPECT_FALSE(PopUpBase::IsOfTemplateType(nullptr, plainTemplate.get()));
}
