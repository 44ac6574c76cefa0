/*
 * Boots the game headless through its own start-up and measures on-screen rectangles to check the
 * layout at several window sizes. The fixture steps the engine until the main scene, the audio and
 * the start screen exist; each test then resizes, lets a few frames pass and reads the rectangles
 * back. UI pieces report their own screen rectangle, while the board is world geometry and is
 * projected through the main camera, so that both can be compared in screen coordinates. The
 * engine, screen and preference settings are static, which is why the fixture resets them around
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/Scenes.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/hud/GameScreen.h"
#include "gameplay/hud/StartScreen.h"
#include "platform/files/DataFolder.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "presentation/install/PresentationInstallers.h"
#include "tests/app/scenes/AppTestSupport.h"
#include "tests/platform/files/TempDir.h"

namespace {

using engine::Rect;
using engine::Vector3;

// A fixed step makes waits count in simulated time: 30 steps are one second, and the default limit
// of 900 steps in StepUntil is 30 seconds.
constexpr double kDt = 1.0 / 30.0;

// The window sizes a player may give the game, from a tall phone to a wide
// desktop window, and back to the first.
const std::vector<std::pair<int, int>> kSizes = {{414, 736}, {900, 600}, {320, 560}, {1280, 800}, {414, 736}};

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.xMin()) + "," + std::to_string(r.yMin()) + ")-(" + std::to_string(r.xMax()) + "," +
           std::to_string(r.yMax()) + ")";
}

bool Overlap(const Rect& a, const Rect& b) { return a.Overlaps(b); }

// The program's own start-up, headless, with the screen sized as the window
// would size it; then the start screen and a level at every size.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ResetStatics();
        platform::DataFolder::SetPath(m_data.Path());
        // A new in-memory store for each test keeps saved progress from passing between tests or
        // touching real preferences.
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        platform::Reachability::SetInternetReachable(false);
        // The size is set before Boot, so the first layout is already made at 414x736.
        engine::Screen::SetSize(kSizes.front().first, kSizes.front().second);
        engine::Engine::AddLoadHook([] { ZUDiru::Utils::ActionsDispatcher::Initialize(); });
        RegisterPresentationInstallers();
        app::RegisterScenes();
        engine::Engine::Boot(app::kFirstScene);
        // Start-up spreads over many frames, so the condition is polled. A fatal failure here
        // makes the test framework skip the test body, which may therefore count on a live
        // StartScreen.
        ASSERT_TRUE(StepUntil([] {
            return engine::SceneManager::GetActiveScene().name() == "MainScene" && ZUDiru::Umbrella::Audio() &&
                   engine::Object::FindObjectOfType<StartScreen>();
        }));
        Frames(30);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the temporary folder still
        // exists while the statics are reset and the data path is let go.
        apptest::ResetStatics();
        platform::DataFolder::Reset();
        platform::Reachability::SetInternetReachable(true);
    }

    // Steps first and checks afterwards, so at least one frame runs even when the condition
    // already holds. Returns false once the limit is used up, and callers assert on that.
    static bool StepUntil(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            engine::Engine::Step(kDt);
            if (done()) return true;
        }
        return false;
    }
    // The predicate never holds, so exactly count steps run; the false result is expected and
    // dropped.
    static void Frames(int count) { StepUntil([] { return false; }, count); }
    static void Resize(int width, int height) {
        engine::Screen::SetSize(width, height);
        // Layout and camera framing get three frames to follow the new size before anything is
        // measured.
        Frames(3);
    }

    // A missing root, path or RectTransform gives an empty rectangle instead of a crash. Callers
    // must check the width, since an empty rectangle at the origin would pass every bounds check.
    static Rect ScreenRectOf(const engine::Transform* root, const std::string& path) {
        const engine::Transform* t = root ? root->Find(path) : nullptr;
        const engine::UI::RectTransform* rect =
            t ? t->gameObject()->GetComponent<engine::UI::RectTransform>().get() : nullptr;
        return rect ? rect->screenRect() : Rect{};
    }

    // Every piece of the board (tiles, rim, shredders, planks) projected
    // through the board camera: the screen rectangle they cover.
    static Rect BoardOnScreen() {
        engine::Camera* camera = engine::Camera::main().get();
        BoardManager* board = BoardManager::Exist() ? BoardManager::Instance() : nullptr;
        if (!camera || !board) return {};
        // The limits start inside out, far beyond any screen position, so the first projected
        // corner replaces all four. If no renderer counts, xMax stays below xMin and the empty
        // rectangle is returned.
        float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
        for (const auto& renderer : board->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
            // Renderers on layers other than 0 do not count towards the board's extent.
            if (!renderer || renderer->gameObject()->layer() != 0) continue;
            const engine::Bounds b = renderer->bounds();
            const Vector3 lo = b.min(), hi = b.max();
            for (int c = 0; c < 8; ++c) {
                // The bits of c choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. For c =
                // 5 that is hi.x, lo.y, hi.z. All eight corners are projected because under
                // perspective any of them can be the outermost.
                const Vector3 p = camera->WorldToScreenPoint({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
                xMin = std::min(xMin, p.x);
                yMin = std::min(yMin, p.y);
                xMax = std::max(xMax, p.x);
                yMax = std::max(yMax, p.y);
            }
        }
        return xMax > xMin ? Rect::MinMaxRect(xMin, yMin, xMax, yMax) : Rect{};
    }

    // The HUD's pieces over a level: everything the top bar shows (with the
    // moves badge) and the booster bar.
    static std::vector<std::pair<std::string, Rect>> HudOnScreen() {
        std::vector<std::pair<std::string, Rect>> pieces;
        GameScreen* screen = GameScreen::Find();
        if (!screen) return pieces;
        if (const engine::Transform* top = screen->transform()->Find("Content/TopUI"))
            for (const auto& graphic : top->gameObject()->GetComponentsInChildren<engine::UI::Graphic>()) {
                const Rect r = graphic->rectTransform()->screenRect();
                // Graphics without an area cover nothing on screen and would only add noise to the
                // overlap check.
                if (r.width > 0.0f && r.height > 0.0f) pieces.emplace_back(graphic->gameObject()->name(), r);
            }
        // The booster bar counts as one piece by its own rectangle, not by its graphics, and only
        // while it is active, since a hidden bar takes no room from the board.
        if (const engine::Transform* bar = screen->transform()->Find("Content/BoosterBar");
            bar && bar->gameObject()->activeInHierarchy())
            pieces.emplace_back("BoosterBar", ScreenRectOf(screen->transform(), "Content/BoosterBar"));
        return pieces;
    }

    void ExpectBoardClearOfTheHud(const std::string& where) {
        const Rect board = BoardOnScreen();
        // An empty board would satisfy the four bounds checks below, so it has to fail first. The
        // assertion leaves only this function; the calling test goes on to its next size.
        ASSERT_GT(board.width, 0.0f) << where;
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        EXPECT_GE(board.xMin(), 0.0f) << where << " " << Describe(board);
        EXPECT_GE(board.yMin(), 0.0f) << where << " " << Describe(board);
        EXPECT_LE(board.xMax(), width) << where << " " << Describe(board);
        EXPECT_LE(board.yMax(), height) << where << " " << Describe(board);
        const auto hud = HudOnScreen();
        // Without a minimum count, a HUD that was not found would let the overlap loop pass
        // without checking anything.
        EXPECT_GE(hud.size(), 2u) << where;
        for (const auto& [name, rect] : hud)
            EXPECT_FALSE(Overlap(board, rect)) << where << ": the board " << Describe(board) << " under " << name << " "
                                               << Describe(rect);
        // The board uses the room it has: it fills the free height or the width.
        const float used = std::max(board.width / width, board.height / height);
        EXPECT_GT(used, 0.45f) << where << " " << Describe(board);
    }

    // The index counts from zero, so 62 is the level the tests call 63. The override comes before
    // StartGame so that the game starts on that level.
    void PlayLevel(int32_t index) {
        if (ZUDiru::Umbrella::GameCoreAccess* core = ZUDiru::Umbrella::GameCore())
            if (auto* progress = core->ProgressManager()) progress->OverrideLevel(index);
        GameManager::Instance()->StartGame();
        // A level counts as ready once its HUD and board exist and at least one block is on the
        // board; measuring earlier could find an empty board.
        ASSERT_TRUE(StepUntil([] {
            return GameScreen::Find() && BoardManager::Exist() && !BoardManager::Instance()->RemainingBlocks().empty();
        }));
        Frames(20);
    }

    TempDir m_data;
};

}  // namespace

TEST_F(LayoutTest, TheStartScreensPiecesNeverOverlapAtAnySize) {
    for (const auto& [width, height] : kSizes) {
        Resize(width, height);
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        // The screen is looked up again at each size, so no pointer is kept across the frames that
        // Resize runs.
        StartScreen* screen = engine::Object::FindObjectOfType<StartScreen>().get();
        ASSERT_NE(screen, nullptr);
        const engine::Transform* root = screen->transform();
        // The home view's pieces, and the tab toolbar under them.
        std::vector<std::pair<std::string, Rect>> pieces = {{"title", ScreenRectOf(root, "Pages/Content/Logo")},
                                                            {"map", ScreenRectOf(root, "Pages/Content/MapBoard")},
                                                            {"level", ScreenRectOf(root, "Pages/Content/LevelPill")},
                                                            {"play", ScreenRectOf(root, "Pages/Content/PlayButton")},
                                                            {"toolbar", ScreenRectOf(root, "Toolbar")}};
        for (const char* tag : {"Pages/Content/HardTag", "Pages/Content/SuperHardTag"}) {
            const engine::Transform* t = root->Find(tag);
            // Tags that are absent or hidden are left out: an absent one would give an empty
            // rectangle and trip the width assertion below.
            if (t && t->gameObject()->activeInHierarchy()) pieces.emplace_back(tag, ScreenRectOf(root, tag));
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Rect& a = pieces[i].second;
            // Catches a path that no longer leads to a piece, which would otherwise pass as an
            // empty rectangle.
            ASSERT_GT(a.width, 0.0f) << where << " " << pieces[i].first;
            EXPECT_GE(a.xMin(), 0.0f) << where << " " << pieces[i].first << " " << Describe(a);
            EXPECT_GE(a.yMin(), 0.0f) << where << " " << pieces[i].first << " " << Describe(a);
            EXPECT_LE(a.xMax(), static_cast<float>(width)) << where << " " << pieces[i].first << " " << Describe(a);
            EXPECT_LE(a.yMax(), static_cast<float>(height)) << where << " " << pieces[i].first << " " << Describe(a);
            // Starting at i + 1 compares each pair once: the five fixed pieces make 10 pairs, and
            // both tags raise that to 21.
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(Overlap(a, pieces[j].second))
                    << where << ": " << pieces[i].first << " " << Describe(a) << " over " << pieces[j].first << " "
                    << Describe(pieces[j].second);
        }
    }
}

TEST_F(LayoutTest, TheFirstLevelFitsBetweenTheBarsAtEverySizeAndBack) {
    PlayLevel(0);
    ExpectBoardClearOfTheHud("first fit");
    // Taken before any resize. The size list begins and ends with 414x736, so the value after the
    // loop must match this one unless the framing depends on earlier sizes.
    const float first = engine::Camera::main()->fieldOfView();
    for (const auto& [width, height] : kSizes) {
        Resize(width, height);
        ExpectBoardClearOfTheHud("level 1 at " + std::to_string(width) + "x" + std::to_string(height));
    }
    // Back at the first size the board is framed as it was.
    EXPECT_NEAR(engine::Camera::main()->fieldOfView(), first, 0.01f);
}

TEST_F(LayoutTest, TheLargestLevelFitsBetweenTheBarsAtEverySizeAndBack) {
    PlayLevel(62);
    // One of the largest shipped boards (7 x 9).
    ASSERT_GE(BoardManager::Instance()->Columns() * BoardManager::Instance()->Rows(), 63);
    for (const auto& [width, height] : kSizes) {
        Resize(width, height);
        ExpectBoardClearOfTheHud("level 63 at " + std::to_string(width) + "x" + std::to_string(height));
    }
}
