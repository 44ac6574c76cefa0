/*
 * Plays whole levels to check how planks leave the board: shredded, blown up or sawn, along with
 * the gold, keys, locks, outlines and side robots this touches. A test describes a level with
 * NewLevel, Plank, DeriveRim and the like, calls Build, acts on planks found with At, and lets
 * frames run until the effects end. Results are read from the board, from Lives, from a recording
 * bank and from the order in which gameplay events arrive. Tests that build several levels send
 * the game-over event between them to clear the board.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/progress/BaseBank.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/pipeline/Graphics.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/Key.h"
#include "gameplay/board/Lock.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/ShredderBlocker.h"
#include "gameplay/effects/OutlineManager.h"
#include "presentation/animation/AnimatorHelper.h"

using namespace boardtest;
using VLGameCore::Events::GameCoreEvents;

namespace {

// A bank that records payments and holds no money. AddMoney keeps the amount and joins context,
// reward type and currency with slashes, so a test can check in one comparison both what was paid
// and that it was paid once. Purchases are refused and the balance is always 0.
class CountingBank : public VLGameCore::Bank::BaseBank {
public:
    void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                  const std::string& currencyID) override {
        added.push_back(money);
        contexts.push_back(context + "/" + rewardType + "/" + currencyID);
    }
    void OverrideMoney(int64_t, const std::string&) override {}
    bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
    int64_t FetchCurrentMoney(const std::string&) override { return 0; }
    std::vector<int64_t> added;
    std::vector<std::string> contexts;
};

// The game-core interface's answer: rewards are paid in coins.
class CoinDelegate : public VLGameCore::Bank::BaseBank::IDelegate {
public:
    std::string GetGameRewardCurrencyID() override { return "coin"; }
    std::vector<std::string> GetGameCurrenciesOrrin() override { return {"coin"}; }
};

class ShreddingTest : public BoardTest {
protected:
    // The umbrella is reset before it receives this test's bank, so nothing registered earlier
    // remains, and the bank then gets its delegate, which names the currency. The subscriptions
    // write to one shared list, which makes the relative order of the three events testable.
    void SetUp() override {
        BoardTest::SetUp();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
        bank.InitialiseBank(&coins);
        GameplayEvents::ClearedBlockEvent.Subscribe([this](Brick*) { order.push_back("cleared"); });
        GameplayEvents::FinishedMoveEvent.Subscribe([this] { order.push_back("finished"); });
        GameplayEvents::RemainingMovesChangedEvent.Subscribe([this](int) { order.push_back("moves"); });
    }
    void TearDown() override {
        // The umbrella was given a pointer to the bank member, so it is reset here, while the
        // fixture still exists.
        ZUDiru::Umbrella::ResetForTests();
        BoardTest::TearDown();
    }
    // Long enough for any slide, shred or key flight to end.
    static void Settle() { Frame(400); }

    // Declared before the bank, and so destroyed after it, because the bank was given this
    // object's address.
    CoinDelegate coins;
    CountingBank bank;
    std::vector<std::string> order;
};

TEST_F(ShreddingTest, PlankSlidesIntoItsShredderAndCostsOneMove) {
    NewLevel(4, 2);
    Plank(0, 1, 2, false, red);
    DeriveRim();
    Accepts(4, 1, {red});
    BoardManager* board = Build();
    Shredder* shredder = board->GetShredderAtPos(4, 1);
    // Drops any events sent while the level was being built, so the list holds just what the swipe
    // causes.
    order.clear();
    At(0, 1)->Swipe(SwipeState::Horizontal, 1);
    // Three frames in, the gate is already open although the plank has not been cleared yet: it
    // opens for an approaching plank, not on arrival.
    Frame(3);
    EXPECT_TRUE(shredder->IsShredding());
    Settle();
    EXPECT_EQ(board->RemainingBrickCount(), 0);
    // An untouched level has 10 moves, so a shredded plank costs exactly one, however many cells
    // it has or slides.
    EXPECT_EQ(Lives(), 9);
    EXPECT_FALSE(shredder->IsShredding());
    EXPECT_EQ(order, (std::vector<std::string>{"cleared", "finished", "moves"}));
    EXPECT_FALSE(LoggedLine("Material does not have a property"));
    EXPECT_TRUE(bank.added.empty());
}

// A plank whose look cannot fade is still shredded: it must not stay moving.
TEST_F(ShreddingTest, MissingFillPropertyStillCompletesTheShred) {
    NewLevel(3, 1);
    Plank(0, 0, 1, false, red);
    DeriveRim();
    Accepts(3, 0, {red});
    BoardManager* board = Build();
    Brick* brick = At(0, 0);
    // The replacement material has no fill property, so the fade cannot be written. That must be
    // logged, and the shred must still finish, clear the moving flag and charge the move.
    brick->GetParts().meshRenderer->SetSharedMaterial(std::make_shared<engine::Material>("Bare"));
    brick->Swipe(SwipeState::Horizontal, 1);
    Settle();
    EXPECT_TRUE(LoggedLine("Material does not have a property with the name: _FillAmount_1"));
    EXPECT_EQ(board->RemainingBrickCount(), 0);
    EXPECT_FALSE(board->IsAnyBrickMoving());
    EXPECT_EQ(Lives(), 9);
}

TEST_F(ShreddingTest, GoldenPlankPaysItsRewardOnceWhenShredded) {
    NewLevel(3, 1);
    Plank(1, 0, 1, false, red, Brick::FLAG_GOLDEN);
    DeriveRim();
    Accepts(-1, 0, {blue});  // any shredder takes a golden plank
    BoardManager* board = Build();
    order.clear();
    At(1, 0)->Swipe(SwipeState::Horizontal, -1);
    Settle();
    EXPECT_EQ(board->RemainingBrickCount(), 0);
    // One entry of 10 proves a single payment. The currency in the context string comes from
    // CoinDelegate.
    EXPECT_EQ(bank.added, (std::vector<int64_t>{10}));
    EXPECT_EQ(bank.contexts, (std::vector<std::string>{"none/collect/coin"}));
    EXPECT_EQ(Lives(), 9);
    EXPECT_EQ(order, (std::vector<std::string>{"cleared", "finished", "moves"}));
}

TEST_F(ShreddingTest, ExplodeRemovesWithoutAMoveAndLockedPlanksRefuseBoosters) {
    NewLevel(4, 4);
    Plank(0, 3, 1, false, red, Brick::FLAG_KEY);
    Plank(3, 3, 3, true, blue, Brick::FLAG_LOCKED);
    Plank(0, 0, 2, false, red);
    DeriveRim();
    BoardManager* board = Build();
    // The locked plank is vertical and fills rows 3, 2 and 1 of column 3, so this finds it by its
    // middle cell.
    Brick* locked = At(3, 2);
    EXPECT_FALSE(locked->CanUseAxe());
    EXPECT_FALSE(locked->CanChainsawCut(2));
    // The argument is a board row: the red plank lies in row 0, so row 0 can be cut and row 1
    // cannot.
    EXPECT_TRUE(At(0, 0)->CanChainsawCut(0));
    EXPECT_FALSE(At(0, 0)->CanChainsawCut(1));
    At(0, 0)->Explode();
    At(0, 3)->Explode();
    Settle();
    // Boosters are free, so all 10 moves remain even though two planks are gone.
    EXPECT_EQ(Lives(), 10);
    EXPECT_EQ(board->RemainingBrickCount(), 1);
    // The axe's key opened the lock all the same.
    EXPECT_FALSE(locked->IsLocked());
    EXPECT_TRUE(locked->CanUseAxe());
}

// A vertical three-cell plank at rows 5, 4, 3 sawn along each row.
TEST_F(ShreddingTest, ChainsawShortensOrSplitsAVerticalPlank) {
    struct Case {
        int row;
        std::vector<std::vector<int>> pieces;  // rows of each remaining plank
    };
    // Rows run from the top down, so the front of each list is the piece's first cell. Sawing an
    // end leaves one piece of two cells; sawing row 4 leaves two single cells.
    const std::vector<Case> cases = {
        {5, {{4, 3}}},
        {4, {{5}, {3}}},
        {3, {{5, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        NewLevel(3, 7);
        Plank(1, 5, 3, true, red, Brick::FLAG_FROZEN);
        DeriveRim();
        BoardManager* board = Build();
        // The plank starts frozen and the pieces below must not be, so a cut also breaks the ice.
        At(1, 5)->ChainsawCut(c.row, 1, 1.0f);
        Frame();
        ASSERT_EQ(board->RemainingBrickCount(), static_cast<int>(c.pieces.size()));
        for (const auto& rows : c.pieces) {
            Brick* piece = At(1, rows.front());
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->Size(), static_cast<int>(rows.size()));
            EXPECT_EQ(piece->Coordinates().size(), rows.size());
            EXPECT_EQ(piece->Coordinates().front(), (engine::Vector2Int{1, rows.front()}));
            EXPECT_EQ(piece->Color(), red.get());
            EXPECT_FALSE(piece->IsFrozen());
            // A piece must stand where a plank of its own first cell would stand. When row 5 is
            // cut the first cell moves to row 4, so the object has to move with it.
            EXPECT_NEAR(piece->transform()->position().z, board->GetBrickPosition(1, rows.front()).z, 1e-4f);
        }
        EXPECT_FALSE(At(1, c.row));
        GameCoreEvents::SendGameOverEvent();
        Frame();
    }
}

// The outline of a sawn plank is drawn with its new, shorter mesh, where the
// plank now stands: no outline of the old length is left over the cut cell.
TEST_F(ShreddingTest, ASawnPlanksOutlineFollowsItsShorterMesh) {
    // The outline manager is shared by the whole process, so it is reset here and again at the end
    // to keep outlines from leaking between tests.
    OutlineManager::ResetForTests();
    OutlineManager* outlines = OutlineManager::Instance();
    for (int row : {5, 4, 3}) {
        SCOPED_TRACE("row " + std::to_string(row));
        NewLevel(3, 7);
        Plank(1, 5, 3, true, red);
        DeriveRim();
        BoardManager* board = Build();
        At(1, 5)->ChainsawCut(row, 1, 1.0f);
        Frame();
        const std::shared_ptr<engine::Mesh> longMesh = BoardConfig::Get().GetBrickMeshWithSize(3);
        size_t outlined = 0;
        // Looks at what was really drawn in the last frame. One draw can carry several matrices,
        // as when two pieces share a mesh, so matrices are counted rather than draws.
        for (const engine::render::MeshDraw& draw : engine::render::Graphics::lastFrameDraws()) {
            // Everything drawn with another material is skipped, so the plank bodies themselves
            // are not counted as outlines.
            if (draw.material != outlines->outlineFillMaterial()) continue;
            EXPECT_NE(draw.mesh, longMesh) << "an outline of the uncut plank is still drawn";
            outlined += draw.matrices.size();
        }
        // One outline for each remaining piece: one after cutting row 5 or 3, two after cutting
        // row 4.
        EXPECT_EQ(outlined, board->RemainingBlocks().size());
        for (const engine::Handle<Brick>& piece : board->RemainingBlocks()) {
            ASSERT_TRUE(piece);
            const std::shared_ptr<engine::Mesh> mesh = BoardConfig::Get().GetBrickMeshWithSize(piece->Size());
            const engine::Vector3 at = piece->GetParts().meshRenderer->transform()->position();
            bool found = false;
            for (const engine::render::MeshDraw& draw : engine::render::Graphics::lastFrameDraws()) {
                if (draw.material != outlines->outlineFillMaterial() || draw.mesh != mesh) continue;
                // The last column of the matrix holds the translation, so these entries are world
                // x and z. Height is left out of the comparison.
                for (const engine::Matrix4x4& m : draw.matrices)
                    found = found || (std::abs(m(0, 3) - at.x) < 1e-4f && std::abs(m(2, 3) - at.z) < 1e-4f);
            }
            EXPECT_TRUE(found) << "piece at row " << piece->Coordinates().front().y << " has no outline of its size";
        }
        GameCoreEvents::SendGameOverEvent();
        Frame();
    }
    OutlineManager::ResetForTests();
}

// A split golden or key plank is still one plank: it pays and opens once.
TEST_F(ShreddingTest, SplitPlankPaysItsGoldAndKeyOnce) {
    NewLevel(4, 7);
    Plank(1, 5, 3, true, red, Brick::FLAG_GOLDEN | Brick::FLAG_KEY);
    Plank(3, 0, 1, false, blue, Brick::FLAG_KEY);
    Plank(0, 1, 2, true, blue, Brick::FLAG_LOCKED);
    DeriveRim();
    BoardManager* board = Build();
    Brick* locked = At(0, 1);
    // Two key planks are on the board, the golden one and the blue one in the corner, so the lock
    // starts at 2.
    ASSERT_EQ(locked->LockCount(), 2);
    At(1, 5)->ChainsawCut(4, 1, 1.0f);
    Frame();
    ASSERT_TRUE(At(1, 5));
    ASSERT_TRUE(At(1, 3));
    // The first half goes without paying or opening anything, because the other half is still on
    // the board. Removing that second half pays 10 and takes the lock count from 2 to 1.
    At(1, 5)->Explode();
    Settle();
    EXPECT_TRUE(bank.added.empty());
    EXPECT_EQ(locked->LockCount(), 2);
    At(1, 3)->Explode();
    Settle();
    EXPECT_EQ(bank.added, (std::vector<int64_t>{10}));
    EXPECT_EQ(locked->LockCount(), 1);
    // The blue key plank and the locked plank, which still waits for that key, are left.
    EXPECT_EQ(board->RemainingBrickCount(), 2);
}

TEST_F(ShreddingTest, HorizontalPlankSawnAlongItsRowIsRemovedWithoutAMove) {
    NewLevel(4, 2);
    Plank(0, 1, 3, false, red);
    DeriveRim();
    BoardManager* board = Build();
    Brick* brick = At(0, 1);
    // Held from before the cut, so the fill value can still be read while the plank is being sawn
    // away.
    auto material = brick->GetParts().meshRenderer->material();
    brick->ChainsawCut(1, 1, 1.0f);
    Frame(5);
    // The cut runs along the full length of the plank, so no piece can remain: it fades through
    // its fill value and is then removed whole.
    EXPECT_LT(material->GetFloat(Brick::FILL_DIRECTION_RIGHT), 1.0f);
    Settle();
    EXPECT_EQ(board->RemainingBrickCount(), 0);
    EXPECT_EQ(Lives(), 10);
}

// Adds a standard level to ShreddingTest: one locked plank and a chosen number of keys. Each key
// plank adds a lock to be opened, up to the three padlocks a plank carries.
class KeyTest : public ShreddingTest {
protected:
    // A locked plank and `keys` one-cell key planks along the bottom row.
    BoardManager* KeysAndLock(int keys) {
        // The locked plank fills rows 4 to 2 of column 5 and the keys lie in row 0, so they do not
        // overlap, and the plank has free cells below it to move into once opened.
        NewLevel(6, 5);
        Plank(5, 4, 3, true, blue, Brick::FLAG_LOCKED);
        for (int i = 0; i < keys; ++i) Plank(i, 0, 1, false, red, Brick::FLAG_KEY);
        DeriveRim();
        return Build();
    }
    engine::Handle<Key> KeyOf(Brick* brick) { return brick->GetParts().key; }
};

TEST_F(KeyTest, EachKeyFliesToItsOwnLockAndTheLastOneFreesThePlank) {
    BoardManager* board = KeysAndLock(2);
    Brick* locked = board->GetLockedBrick();
    ASSERT_EQ(locked->LockCount(), 2);
    auto first = KeyOf(At(0, 0));
    auto second = KeyOf(At(1, 0));
    // Both planks go in the same frame, before any key has moved. If a key did not reserve its
    // lock at once, the two could choose the same one.
    At(0, 0)->Explode();
    At(1, 0)->Explode();
    // Each lock is taken the moment a key chooses it.
    ASSERT_TRUE(first->TargetLock());
    ASSERT_TRUE(second->TargetLock());
    EXPECT_NE(first->TargetLock().get(), second->TargetLock().get());
    EXPECT_TRUE(first->TargetLock()->IsUnlocking());
    Frame(30);
    EXPECT_EQ(first->GetState(), Key::State::Flying);
    // A reserved lock still counts as closed; the count drops when the key arrives, not when it
    // sets off.
    EXPECT_EQ(locked->LockCount(), 2);
    // Taken now because the key is gone after Settle and can no longer be asked for its target.
    auto firstLock = first->TargetLock();
    Settle();
    EXPECT_EQ(locked->LockCount(), 0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // Opened padlocks go away; the one never used stays switched off.
    EXPECT_FALSE(firstLock);
    // A handle tests false once its object is destroyed. Of the three padlocks two were opened and
    // removed, so one is left.
    int left = 0;
    for (const auto& lock : locked->GetParts().locks) left += lock ? 1 : 0;
    EXPECT_EQ(left, 1);
    // The plank moves once free.
    locked->Swipe(SwipeState::Vertical, -1);
    Frame(2);
    EXPECT_TRUE(locked->IsMoving());
}

TEST_F(KeyTest, ALockedPlankRefusesSwipesUntilEveryKeyHasArrived) {
    BoardManager* board = KeysAndLock(2);
    Brick* locked = board->GetLockedBrick();
    At(0, 0)->Explode();
    Settle();
    // One of two keys has arrived. The plank must stay put while any lock is closed, and the
    // refused swipe costs no move.
    EXPECT_EQ(locked->LockCount(), 1);
    locked->Swipe(SwipeState::Vertical, -1);
    Frame(2);
    EXPECT_FALSE(locked->IsMoving());
    EXPECT_EQ(Lives(), 10);
}

// Keys with nowhere to go (no locked plank, or every lock taken) still leave.
TEST_F(KeyTest, KeyWithoutALockLeavesItsPlankAndVanishes) {
    struct Case {
        bool lockedPlank;
        int keys;
    };
    // With four keys and three padlocks, the last key finds every lock taken; with no locked
    // plank, the single key has no target from the start.
    for (const Case c : {Case{false, 1}, Case{true, 4}}) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys");
        // Cleared for each case, so a message logged by the first case cannot affect the check in
        // the second.
        lines.clear();
        NewLevel(6, 5);
        if (c.lockedPlank) Plank(5, 4, 3, true, blue, Brick::FLAG_LOCKED);
        for (int i = 0; i < c.keys; ++i) Plank(i, 0, 1, false, red, Brick::FLAG_KEY);
        DeriveRim();
        BoardManager* board = Build();
        std::vector<engine::Handle<Key>> keys;
        for (int i = 0; i < c.keys; ++i) {
            keys.push_back(KeyOf(At(i, 0)));
            EXPECT_NO_THROW(At(i, 0)->Explode());
        }
        EXPECT_EQ(LoggedLine("Locked Brick is Null"), !c.lockedPlank);
        EXPECT_FALSE(keys.back()->TargetLock());
        Settle();
        for (const auto& key : keys) EXPECT_FALSE(key);
        EXPECT_EQ(board->RemainingBrickCount(), c.lockedPlank ? 1 : 0);
        if (c.lockedPlank) {
            // The first three keys opened all the padlocks, so the plank is still on the board but
            // no longer counts as locked.
            EXPECT_EQ(board->GetLockedBrick(), nullptr);
        }
        GameCoreEvents::SendGameOverEvent();
        Frame();
    }
}

TEST_F(KeyTest, ClearingTheBoardUnderAFlyingKeyEndsTheKey) {
    KeysAndLock(1);
    auto key = KeyOf(At(0, 0));
    At(0, 0)->Explode();
    // Long enough for the key to be in the air and too short for it to land, so the board is
    // cleared while its target lock is about to disappear.
    Frame(40);
    ASSERT_TRUE(key);
    ASSERT_EQ(key->GetState(), Key::State::Flying);
    GameCoreEvents::SendGameOverEvent();
    // The remaining frames must neither throw on the missing lock nor leave the key behind.
    EXPECT_NO_THROW(Settle());
    EXPECT_FALSE(key);
    lines.clear();
    // A new board is not touched by the old key.
    KeysAndLock(1);
    Settle();
    // The new level has one key that was not used, so a count of 1 shows that no leftover flight
    // opened its lock.
    EXPECT_EQ(BoardManager::Instance()->GetLockedBrick()->LockCount(), 1);
}

TEST_F(KeyTest, SwipedLockedPlankShakesItsLocksForFree) {
    BoardManager* board = KeysAndLock(2);
    Brick* locked = board->GetLockedBrick();
    Frame();
    locked->Swipe(SwipeState::Vertical, -1);
    Frame(2);
    int shaking = 0;
    for (const auto& lock : locked->GetParts().locks) {
        // Skips destroyed padlocks and the spare one, which is switched off because two keys need
        // two locks.
        if (!lock || !lock->gameObject()->activeSelf()) continue;
        auto helper = lock->GetParts().animatorHelper;
        if (helper && helper->GetCurrentStateName(0) == Lock::ANIM_ANIM_LOCK_HIT01) ++shaking;
    }
    EXPECT_EQ(shaking, 2);
    EXPECT_EQ(Lives(), 10);
}

// The robot counts its patrol from the path's lower end, whichever way point
// the level names first, and starts there.
TEST_F(ShreddingTest, SideRobotStartsAtThePathsFirstCell) {
    NewLevel(6, 8);
    Plank(0, 0, 1, false, red);
    DeriveRim();
    Robot({6, 5}, {6, 2});
    BoardManager* board = Build();
    ASSERT_EQ(board->ShredderBlockers().size(), 1u);
    ShredderBlocker* robot = board->ShredderBlockers()[0].get();
    EXPECT_EQ(robot->PathCoordinates().front(), (engine::Vector2Int{6, 2}));
    // The first step starts as soon as the patrol does, so the robot already counts as standing in
    // row 3 while its body is still somewhere between rows 2 and 3.
    EXPECT_EQ(robot->Coordinates(), (engine::Vector2Int{6, 3}));
    const float z2 = board->GetShredderAtPos(6, 2)->transform()->position().z;
    const float z3 = board->GetShredderAtPos(6, 3)->transform()->position().z;
    const float z = robot->transform()->position().z;
    EXPECT_GE(z, z2 - 1e-4f);
    EXPECT_LE(z, z3 + 1e-4f);
    Frame(10);
    EXPECT_NEAR(robot->transform()->position().z, z3, 1e-4f);
    // The board finds a blocker by its current cell, so the lookup must follow the robot along its
    // path.
    EXPECT_EQ(board->GetBlockerAtPos(6, 3), robot);
}

}  // namespace
