/*
 * These tests check that UISplitter renders a canvas once through a temporary camera and turns the
 * picture into two RawImages, one for each half of the screen. The fixture builds a root with a
 * Canvas, a core canvas below it and a transition holder that receives the halves. A hook on the
 * camera's post-render event lets a test paint the render target, or destroy objects, while
 * SplitUI is still running. After success and failure alike, ExpectCleanedUp checks that the
 * temporary target and camera are gone and that the canvas has its own camera back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/facade/Umbrella.h"
#include "core/uitools/UISplitter.h"
#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/runtime/EngineFixture.h"

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::RenderTexture;
using engine::Vector2;
using engine::UI::Canvas;
using engine::UI::RawImage;
using engine::UI::RectTransform;
using ZUDiru::Debugging::Debugger;

namespace {

// The root's layer; the snapshot camera's culling mask is expected to be 1 << 5, which is 32.
constexpr int kUILayer = 5;

class UISplitterTest : public enginetest::EngineTest {
public:
    // One test calls this again for each of its cases, which is why the log and the render count
    // are cleared by hand. The base SetUp comes first, before any object is created.
    void SetUp() override {
        EngineTest::SetUp();
        lines.clear();
        renders = 0;
        Debugger::ResetForTests();
        ZUDiru::Umbrella::ResetForTests();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        // An even width of 1080 gives two halves of exactly 540 columns.
        engine::Screen::SetSize(1080, 1920);

        root = GameObject::Create("UI");
        root->SetLayer(kUILayer);
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
        coreCanvas = GameObject::Create("CoreCanvas");
        coreCanvas->transform()->SetParent(root->transform(), false);
        coreCanvas->AddComponent<RectTransform>()->SetFullStretch();
        auto holder = GameObject::Create("Transition");
        holder->transform()->SetParent(coreCanvas->transform(), false);
        holder->AddComponent<RectTransform>()->SetFullStretch();
        parent = holder->transform();
        splitter = GameObject::Create("Splitter")->AddComponent<UISplitter>();
        previousCamera = GameObject::Create("UICamera")->AddComponent<Camera>();
        // The split swaps this camera out while it renders, and the tests check that it comes
        // back.
        canvas->SetWorldCamera(previousCamera);
    }
    void TearDown() override {
        // The event is static and the hook captures the fixture, so it must be unsubscribed. A
        // token of 0 means no hook, which makes a repeated TearDown harmless.
        if (hook) Camera::onPostRender().Unsubscribe(hook);
        hook = 0;
        EngineTest::TearDown();
        ZUDiru::Umbrella::ResetForTests();
        Debugger::ResetForTests();
    }

    // Runs inside the snapshot's render.
    void OnRender(std::function<void(Camera*)> fn) {
        hook = Camera::onPostRender().Subscribe([this, fn = std::move(fn)](Camera* camera) {
            ++renders;
            fn(camera);
        });
    }

    bool Said(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Nothing of a split is left: no render target out, none active, the
    // canvas has its camera back and, once the frame ends, no snapshot camera.
    void ExpectCleanedUp() {
        EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
        EXPECT_EQ(RenderTexture::active(), nullptr);
        // Some tests destroy the canvas or the splitter during the render, and their handles then
        // test false.
        if (canvas) {
            EXPECT_EQ(canvas->worldCamera().get(), previousCamera.get());
        }
        if (splitter) {
            EXPECT_FALSE(splitter->isSplitting());
        }
        Frames(1);
        // The count below backs up this search by name: a leftover camera under another name would
        // make it 2.
        EXPECT_FALSE(GameObject::Find("CanvasCamera"));
        EXPECT_EQ(engine::Object::FindObjectsOfType<Camera>(true).size(), 1u);  // the canvas's own
    }

    Handle<GameObject> root, coreCanvas;
    Handle<Canvas> canvas;
    engine::Transform* parent = nullptr;
    Handle<UISplitter> splitter;
    Handle<Camera> previousCamera;
    engine::EventToken hook = 0;
    int renders = 0;
    std::vector<std::string> lines;
};

// Checks one half against the 1080 x 1920 screen. Zero position and zero size delta mean that the
// anchors alone set the rectangle, so it fills its half of the parent. The ASSERTs return from
// this helper, not from the calling test.
void ExpectHalf(const Handle<RectTransform>& half, const char* name, engine::Transform* parent, Vector2 anchorMin,
                Vector2 anchorMax, Vector2 pivot, Color colour) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->gameObject()->name(), name);
    EXPECT_EQ(half->transform()->parent(), parent);
    EXPECT_EQ(half->anchorMin(), anchorMin);
    EXPECT_EQ(half->anchorMax(), anchorMax);
    EXPECT_EQ(half->pivot(), pivot);
    EXPECT_EQ(half->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(half->sizeDelta(), Vector2(0, 0));
    Handle<RawImage> image = half->gameObject()->GetComponent<RawImage>();
    ASSERT_TRUE(image);
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(image->texture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 540);
    EXPECT_EQ(texture->height(), 1920);
    // Opposite corners catch a shifted crop: if the left half began at source column 1, its pixel
    // 539 would come from column 540 and be blue.
    EXPECT_EQ(texture->GetPixel(0, 0), colour);
    EXPECT_EQ(texture->GetPixel(539, 1919), colour);
}

}  // namespace

TEST_F(UISplitterTest, SplitsTheCanvasIntoTwoHalfScreenImagesAndCleansUp) {
    OnRender([this](Camera* camera) {
        // What the snapshot camera is while it draws.
        EXPECT_EQ(camera->gameObject()->name(), "CanvasCamera");
        EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::SolidColor);
        EXPECT_EQ(camera->backgroundColor(), Color::clear());
        EXPECT_EQ(camera->cullingMask(), 1 << kUILayer);
        // The canvas is drawn by the snapshot camera for the length of the render.
        EXPECT_EQ(canvas->worldCamera().get(), camera);
        ASSERT_TRUE(camera->targetTexture());
        EXPECT_EQ(camera->targetTexture()->width(), 1080);
        EXPECT_EQ(camera->targetTexture()->height(), 1920);
        // Stands in for the canvas drawing itself: red on the left, blue on the right.
        for (int y = 0; y < 1920; ++y)
            for (int x = 0; x < 1080; ++x) camera->targetTexture()->SetPixel(x, y, x < 540 ? Color::red() : Color::blue());
    });
    UISplitter::Halves halves = splitter->SplitUI(parent, coreCanvas);
    // Without this check a hook that never ran would skip all the expectations inside it.
    EXPECT_EQ(renders, 1);
    ExpectHalf(halves[0], "LeftSplit", parent, {0, 0}, {0.5f, 1}, {0, 0.5f}, Color::red());
    ExpectHalf(halves[1], "RightSplit", parent, {0.5f, 0}, {1, 1}, {1, 0.5f}, Color::blue());
    ExpectCleanedUp();
    // ExpectCleanedUp has run a frame by now, so destruction delayed to the end of the frame would
    // show here.
    EXPECT_TRUE(halves[0] && halves[1]);  // the images stay
}

TEST_F(UISplitterTest, RepeatedSplitsLeaveNoCamerasOrTargetsBehind) {
    for (int i = 0; i < 3; ++i) {
        UISplitter::Halves halves = splitter->SplitUI(parent, coreCanvas);
        ASSERT_TRUE(halves[0] && halves[1]);
        // The camera's background is all a CPU render draws.
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(halves[0]->gameObject()->GetComponent<RawImage>()->texture());
        EXPECT_EQ(texture->GetPixel(10, 10), Color::clear());
    }
    ExpectCleanedUp();
    // Three splits with two halves each; a new split does not remove the images of earlier ones.
    EXPECT_EQ(parent->childCount(), 6);
}

TEST_F(UISplitterTest, TheFacadesCoreCanvasIsUsedAndItsAbsenceAbandonsTheSplit) {
    // Without a core canvas argument the splitter asks the facade, which SetUp has reset.
    UISplitter::Halves halves = splitter->SplitUI(parent);  // no core access published
    EXPECT_FALSE(halves[0]);
    EXPECT_FALSE(halves[1]);
    EXPECT_TRUE(Said("no canvas above the core canvas"));
    ExpectCleanedUp();
}

TEST_F(UISplitterTest, AbandonedSplitsReleaseEverything) {
    // Each case prepares the fixture, splits and names the expected log text. The second case
    // passes the root itself as the core canvas: the root carries the Canvas, yet the split is
    // refused, so the search has to start above the object it is given.
    struct Case {
        const char* what;
        std::function<void(UISplitterTest&)> arrange;
        std::function<UISplitter::Halves(UISplitterTest&)> split;
        const char* said;
    } cases[] = {
        {"no parent", [](UISplitterTest&) {},
         [](UISplitterTest& t) { return t.splitter->SplitUI(nullptr, t.coreCanvas); }, "no parent"},
        {"a core canvas without a canvas above", [](UISplitterTest&) {},
         [](UISplitterTest& t) { return t.splitter->SplitUI(t.parent, t.root); }, "no canvas above"},
        {"a screen without area", [](UISplitterTest&) { engine::Screen::SetSize(0, 0); },
         [](UISplitterTest& t) { return t.splitter->SplitUI(t.parent, t.coreCanvas); }, "no area"},
        {"the parent goes during the snapshot",
         [](UISplitterTest& t) {
             // This runs in the middle of SplitUI, between the render and the making of the
             // halves. The fixture's parent is a raw pointer and dangles from here on, so nothing
             // later in this case may read it.
             t.OnRender([&t](Camera*) { engine::Object::DestroyImmediate(t.parent->gameObject()); });
         },
         [](UISplitterTest& t) { return t.splitter->SplitUI(t.parent, t.coreCanvas); }, "went during the snapshot"},
        {"the canvas goes during the snapshot",
         [](UISplitterTest& t) {
             // Removes just the Canvas component; its object and the children stay. The camera
             // check in ExpectCleanedUp is then skipped.
             t.OnRender([&t](Camera*) { engine::Object::DestroyImmediate(t.canvas.get()); });
         },
         [](UISplitterTest& t) { return t.splitter->SplitUI(t.parent, t.coreCanvas); }, "went during the snapshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may destroy objects, leave a hook or shrink the screen to nothing, so each one
        // starts from a rebuilt fixture. The first pass tears down what the test framework set up.
        TearDown();
        SetUp();
        c.arrange(*this);
        UISplitter::Halves halves = c.split(*this);
        EXPECT_FALSE(halves[0]);
        EXPECT_FALSE(halves[1]);
        EXPECT_TRUE(Said(c.said));
        ExpectCleanedUp();
    }
}

TEST_F(UISplitterTest, ASplitterDestroyedDuringItsSnapshotStillCleansUp) {
    // The splitter dies while its own SplitUI is on the call stack, so the cleanup after the
    // render cannot depend on the component still being alive.
    OnRender([this](Camera*) { engine::Object::DestroyImmediate(splitter->gameObject()); });
    UISplitter::Halves halves = splitter->SplitUI(parent, coreCanvas);
    EXPECT_FALSE(splitter);
    EXPECT_FALSE(halves[0]);
    EXPECT_FALSE(halves[1]);
    // The holder outlives the splitter, and no half may have been put into it.
    EXPECT_EQ(parent->childCount(), 0);
    ExpectCleanedUp();
}
