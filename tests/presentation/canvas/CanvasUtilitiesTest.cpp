/*
 * Checks the helpers around the canvas: the loading spinner, the pause that stops game time, the
 * two components that fit rectangles to the safe area and the banners, the canvas that takes over
 * as the core canvas, and the graphic that only catches touches. Tests build a small scene, set
 * the screen and a fake ads manager, then step the engine or send a banner event and read the
 * anchors or active states. Which of the two triggers matters: the canvas fits itself on its first
 * frame and, if asked to, on banner changes, while the scaler waits for a banner change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/AdsManager.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "core/ui/CoreUI.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/factory/UIFactory.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "presentation/canvas/LoadingSpinnerWidget.h"
#include "presentation/canvas/NonDrawingGraphic.h"
#include "presentation/canvas/PauseTimeScale.h"
#include "presentation/canvas/ScreenSafeAreaScaler.h"
#include "presentation/canvas/VorlenCanvas.h"

using engine::GameObject;
using engine::Handle;
using engine::Rect;
using engine::Screen;
using engine::Vector2;
using engine::UI::RectTransform;
using engine::UI::UIFactory;
using VLAds::Ads::AdEvents;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using namespace ZUDiru::UI;

namespace {

// Banners whose state the test sets.
class FakeAdsManager : public VLAds::Ads::AdsManager {
public:
    bool GetBannerAdsEnabled() override { return enabled; }
    float GetBannersHeight() override { return height; }
    // Off until a test says otherwise, while the height can be set on its own; this lets a test
    // tell a banner that is enabled from one that merely has a size.
    bool enabled = false;
    float height = 0.0f;
};

class CanvasUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { Reset(); }
    // Used before and after each test, because the engine, the facade, the events and the count of
    // pauses are shared by the whole process.
    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        AdEvents::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        PauseTimeScale::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Banners on the facade.
    FakeAdsManager& Ads() {
        if (!ads) {
            ads = GameObject::Create("AdsManager")->AddComponent<FakeAdsManager>();
            Umbrella::InitialiseAdsUmbrella(ads);
        }
        return *ads.get();
    }

    Handle<FakeAdsManager> ads;
    std::vector<std::string> lines;
};

// Anchors are fractions of the screen, and values such as 60 / 2000 are not exact in binary, hence
// the small tolerance.
void ExpectAnchors(const RectTransform& rect, Vector2 min, Vector2 max) {
    EXPECT_NEAR(rect.anchorMin().x, min.x, 1e-5f);
    EXPECT_NEAR(rect.anchorMin().y, min.y, 1e-5f);
    EXPECT_NEAR(rect.anchorMax().x, max.x, 1e-5f);
    EXPECT_NEAR(rect.anchorMax().y, max.y, 1e-5f);
}

}  // namespace

TEST_F(CanvasUtilitiesTest, TheSpinnerShowsWhileRequestsArePending) {
    Handle<GameObject> dimmer = GameObject::Create("Dimmer");
    Handle<GameObject> host = GameObject::Create("Spinner");
    // The host sleeps while the component is added, so the list of objects is in place before the
    // spinner wakes and hides them.
    host->SetActive(false);
    Handle<LoadingSpinnerWidget> spinner = host->AddComponent<LoadingSpinnerWidget>();
    // The empty handle has to be skipped whenever the list is switched on or off.
    spinner->SetTurnOnObjects({dimmer, Handle<GameObject>()});
    host->SetActive(true);  // wakes, and hides itself
    EXPECT_FALSE(host->activeSelf());
    EXPECT_FALSE(dimmer->activeSelf());

    spinner->AddRequest();
    spinner->AddRequest();
    EXPECT_TRUE(host->activeSelf());
    EXPECT_TRUE(dimmer->activeSelf());
    // One of two requests is done; the spinner stays until the last one is.
    spinner->RemoveRequest();
    EXPECT_TRUE(host->activeSelf());
    EXPECT_EQ(spinner->NumPendingRequests(), 1);
    spinner->RemoveRequest();
    EXPECT_FALSE(host->activeSelf());
    spinner->RemoveRequest();  // never below 0
    EXPECT_EQ(spinner->NumPendingRequests(), 0);
    // One request gives 1, so the surplus removal before it left no debt that would keep the
    // spinner hidden.
    spinner->AddRequest();
    EXPECT_EQ(spinner->NumPendingRequests(), 1);

    spinner->ActivateSpinner(false);  // the count stays
    EXPECT_FALSE(dimmer->activeSelf());
    EXPECT_EQ(spinner->NumPendingRequests(), 1);
    // This makes two pending requests, so Clear has to drop them all and hide the spinner in one
    // call, where a removal would leave one.
    spinner->AddRequest();
    spinner->Clear();
    EXPECT_EQ(spinner->NumPendingRequests(), 0);
    EXPECT_FALSE(host->activeSelf());
}

TEST_F(CanvasUtilitiesTest, GameTimeStopsWhileAnyPauseLives) {
    Handle<PauseTimeScale> first = GameObject::Create("Pause A")->AddComponent<PauseTimeScale>();
    Handle<PauseTimeScale> second = GameObject::Create("Pause B")->AddComponent<PauseTimeScale>();
    EXPECT_EQ(PauseTimeScale::PauseCount(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Game time may only run again when the last pause is gone, so with one left the scale stays
    // 0.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(PauseTimeScale::PauseCount(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(PauseTimeScale::PauseCount(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // One that never woke never counted.
    Handle<GameObject> dormant = GameObject::Create("Dormant");
    dormant->SetActive(false);
    dormant->AddComponent<PauseTimeScale>();
    // Destroying it must not lower the count, which would otherwise fall below 0 and cancel out a
    // later, real pause.
    engine::Object::DestroyImmediate(dormant.get());
    EXPECT_EQ(PauseTimeScale::PauseCount(), 0);
}

// Screen 1000 x 2000 with a notch of 100 at the top and a home bar of 60 at the bottom.
TEST_F(CanvasUtilitiesTest, TheCanvasFitsTheSafeAreaAndLeavesRoomForBanners) {
    struct Case {
        const char* name;
        bool top, bottom, banners, dynamic, adsEnabled;
        Vector2 min, max;
    };
    // Anchors are pixels divided by this height. The bottom is 60 / 2000 = 0.03, or (60 + 150) /
    // 2000 = 0.105 with a banner above the home bar; the top is 1900 / 2000 = 0.95.
    const float h = 2000.0f;
    const std::vector<Case> cases = {
        {"safe area", true, true, false, false, false, {0, 60 / h}, {1, 1900 / h}},
        {"to the top", false, true, false, false, false, {0, 60 / h}, {1, 1}},
        {"to the bottom", true, false, false, false, false, {0, 0}, {1, 1900 / h}},
        {"to both edges", false, false, false, false, false, {0, 0}, {1, 1}},
        {"banners", true, true, true, false, false, {0, 210 / h}, {1, 1900 / h}},
        {"banners when enabled", true, true, true, true, true, {0, 210 / h}, {1, 1900 / h}},
        {"banners not enabled", true, true, true, true, false, {0, 60 / h}, {1, 1900 / h}},
        {"banners need the bottom", true, false, true, false, true, {0, 0}, {1, 1900 / h}},
    };
    Screen::SetSize(1000, 2000);
    // The rectangle starts 60 from the bottom and is 1840 high, so it ends at 1900, 100 below the
    // top.
    Screen::SetSafeArea(Rect(0, 60, 1000, 1840));
    Ads().height = 150.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ads().enabled = c.adsEnabled;
        auto canvas = UIFactory::CreateCanvas(std::string("Canvas ") + c.name);
        auto safe = UIFactory::CreateStretched("SafeArea", canvas->transform());
        auto fitter = canvas->gameObject()->AddComponent<VorlenCanvas>();
        fitter->SetCanvas(canvas);
        fitter->SetSafeAreaRect(safe);
        fitter->SetUseTopSafeArea(c.top);
        fitter->SetUseBottomSafeArea(c.bottom);
        fitter->SetAdjustBottomToBanners(c.banners);
        fitter->SetAdjustToBannersDynamically(c.dynamic);
        ExpectAnchors(*safe.get(), {0, 0}, {1, 1});  // nothing before the first frame
        engine::Engine::Step(0.1);
        EXPECT_EQ(fitter->GetRect().get(), safe.get());
        ExpectAnchors(*safe.get(), c.min, c.max);
        // Takes the canvas away before the next row changes the banners, so only one fitter is
        // alive at a time.
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(CanvasUtilitiesTest, DynamicBannerFittingFollowsEveryBannerChange) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea(Rect(0, 0, 1000, 2000));
    Ads().height = 200.0f;
    auto canvas = UIFactory::CreateCanvas("Canvas");
    auto fitter = canvas->gameObject()->AddComponent<VorlenCanvas>();
    auto safe = UIFactory::CreateStretched("SafeArea", canvas->transform());
    fitter->SetCanvas(canvas);
    fitter->SetSafeAreaRect(safe);
    fitter->SetAdjustBottomToBanners(true);
    fitter->SetAdjustToBannersDynamically(true);
    engine::Engine::Step(0.1);
    ExpectAnchors(*safe.get(), {0, 0}, {1, 1});

    Ads().enabled = true;
    // The anchors are checked without a frame in between, so the fit has to happen inside the
    // event: 200 / 2000 = 0.1 at the bottom, and back to 0 when the banner goes.
    AdEvents::SendOnBannersStatusChangedEvent();
    ExpectAnchors(*safe.get(), {0, 0.1f}, {1, 1});
    Ads().enabled = false;
    AdEvents::SendOnBannersStatusChangedEvent();
    ExpectAnchors(*safe.get(), {0, 0}, {1, 1});

    // Gone: it no longer listens.
    engine::Object::DestroyImmediate(canvas->gameObject());
    // Passes if nothing is called on the destroyed component; a subscription left behind would
    // reach it here.
    AdEvents::SendOnBannersStatusChangedEvent();
}

// Fault mended: a screen of width or height 0 divided by zero.
TEST_F(CanvasUtilitiesTest, AScreenWithoutSizeLeavesTheRectanglesAlone) {
    // With banners on, their height is part of the sum too, so no row gets by without the division
    // by the screen's size.
    Ads().enabled = true;
    Ads().height = 100.0f;
    for (Vector2 size : {Vector2{0, 2000}, Vector2{1000, 0}, Vector2{0, 0}}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        Screen::SetSafeArea(Rect(0, 0, size.x, size.y));
        auto canvas = UIFactory::CreateCanvas("Canvas");
        auto safe = UIFactory::CreateStretched("SafeArea", canvas->transform());
        auto fitter = canvas->gameObject()->AddComponent<VorlenCanvas>();
        fitter->SetCanvas(canvas);
        fitter->SetSafeAreaRect(safe);
        fitter->SetAdjustBottomToBanners(true);
        fitter->SetAdjustToBannersDynamically(true);
        auto scaled = UIFactory::CreateStretched("Scaled", canvas->transform());
        auto scaler = scaled->gameObject()->AddComponent<ScreenSafeAreaScaler>();
        scaler->SetAdjustBottomToBanners(true);
        scaler->SetAdjustToBannersDynamically(true);
        engine::Engine::Step(0.1);
        // The step is what makes the canvas fit itself and the event is what makes the scaler do
        // so; both are needed for the two rectangles to be tested.
        AdEvents::SendOnBannersStatusChangedEvent();
        ExpectAnchors(*safe.get(), {0, 0}, {1, 1});
        ExpectAnchors(*scaled.get(), {0, 0}, {1, 1});
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
    // A safe area that is not a number is skipped too.
    Screen::SetSize(1000, 2000);
    // A value that is not a number fails every comparison, so it would slip past a plain check for
    // zero or less and end up in the anchors.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Screen::SetSafeArea(Rect(0, nan, 1000, 2000));
    auto canvas = UIFactory::CreateCanvas("Canvas");
    auto fitter = canvas->gameObject()->AddComponent<VorlenCanvas>();
    fitter->SetCanvas(canvas);
    auto safe = UIFactory::CreateStretched("SafeArea", canvas->transform());
    fitter->SetSafeAreaRect(safe);
    engine::Engine::Step(0.1);
    ExpectAnchors(*safe.get(), {0, 0}, {1, 1});
}

TEST_F(CanvasUtilitiesTest, TheScalerFitsOnlyOnBannerChangesWithBothSwitchesOn) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    Ads().height = 100.0f;
    Ads().enabled = true;
    auto canvas = UIFactory::CreateCanvas("Canvas");
    auto both = UIFactory::CreateStretched("Both", canvas->transform());
    auto one = UIFactory::CreateStretched("One", canvas->transform());
    auto bothScaler = both->gameObject()->AddComponent<ScreenSafeAreaScaler>();
    bothScaler->SetAdjustBottomToBanners(true);
    bothScaler->SetAdjustToBannersDynamically(true);
    // Lacks the dynamic switch, so the events below must leave its rectangle alone.
    one->gameObject()->AddComponent<ScreenSafeAreaScaler>()->SetAdjustBottomToBanners(true);
    engine::Engine::Step(0.1);
    // Unlike the canvas, the scaler does nothing on its first frame, even with a safe area and a
    // banner that would call for it.
    ExpectAnchors(*both.get(), {0, 0}, {1, 1});

    AdEvents::SendOnBannersStatusChangedEvent();
    // The bottom is the safe area's 100 plus the banner's 100, so 200 / 2000 = 0.1, and the top is
    // 1900 / 2000 = 0.95. Without the banner the bottom falls back to 100 / 2000 = 0.05.
    ExpectAnchors(*both.get(), {0, 0.1f}, {1, 0.95f});
    ExpectAnchors(*one.get(), {0, 0}, {1, 1});
    Ads().enabled = false;
    AdEvents::SendOnBannersStatusChangedEvent();
    ExpectAnchors(*both.get(), {0, 0.05f}, {1, 0.95f});
}

TEST_F(CanvasUtilitiesTest, AnOverridingCanvasBecomesTheCoreCanvasAndShowsItsBackground) {
    Handle<GameObject> host = GameObject::Create("Plug-ins");
    auto plugin = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
    CoreUI coreUI;
    coreUI.Initialise(plugin);
    // Only the core UI is put on the facade; it is the part that holds the current canvas and
    // answers GetCanvas below.
    Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, &coreUI, nullptr, {}, nullptr,
                                     {});
    int changes = 0;
    ZUDiru::Events::CoreEvents::OnCanvasChanged.Subscribe([&changes] { ++changes; });

    auto canvas = UIFactory::CreateCanvas("MainCanvas");
    auto plain = UIFactory::CreatePanel("Background", canvas->transform(), {1, 1, 1, 1});
    auto withSprite = UIFactory::CreatePanel("Backdrop", canvas->transform(), {1, 1, 1, 1});
    auto fitter = canvas->gameObject()->AddComponent<VorlenCanvas>();
    fitter->SetCanvas(canvas);
    fitter->SetOverrideCanvas(true);
    fitter->SetBackgroundImage(plain);
    // A second component on the same canvas, without the override, so the single change counted
    // below comes from the first one alone.
    auto second = canvas->gameObject()->AddComponent<VorlenCanvas>();
    second->SetCanvas(canvas);
    auto wood = engine::UI::Sprite::Create("Wood", {0.55f, 0.36f, 0.2f, 1.0f});
    second->SetBackgroundSprite(wood);
    second->SetBackgroundImage(withSprite);
    // Setting the properties has no effect yet; the canvas is announced and the backgrounds are
    // handled on the first frame.
    EXPECT_EQ(changes, 0);
    engine::Engine::Step(0.1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Umbrella::Core()->GetCanvas().get(), canvas->gameObject());
    EXPECT_FALSE(plain->gameObject()->activeSelf());  // no sprite: the image goes
    EXPECT_TRUE(withSprite->gameObject()->activeSelf());
    EXPECT_EQ(withSprite->sprite(), wood);

    // A component without a canvas has to say so in the log and carry on.
    GameObject::Create("Lost")->AddComponent<VorlenCanvas>();
    engine::Engine::Step(0.1);
    EXPECT_TRUE(Logged("VorlenCanvas - Canvas is not set"));
}

TEST_F(CanvasUtilitiesTest, AnInvisibleGraphicTakesTouchesWithoutDrawing) {
    Screen::SetSize(1080, 1920);
    auto canvas = UIFactory::CreateCanvas("Canvas");
    auto blocker = UIFactory::CreateStretched("Blocker", canvas->transform());
    blocker->gameObject()->AddComponent<NonDrawingGraphic>();
    engine::Engine::Step(0.1);
    // The middle of the 1080 x 1920 screen, which the stretched blocker covers, so the touch has
    // to land on it.
    EXPECT_EQ(engine::UI::EventSystem::RaycastTopmost({540, 960}).get(), blocker->gameObject());
    // Draw commands carry the name of the object they come from, so a command naming the blocker
    // would mean it had been drawn.
    for (const auto& command : engine::render::LastDisplayList().commands)
        EXPECT_EQ(command.source.find("Blocker"), std::string::npos) << command.source;
}
