#include "BoardTestSupport.h"
#include "core/facade/Umbrella.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/ShredderBlocker.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioInterface.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/AudioSoundList.h"

using namespace boardtest;

namespace {

constexpr SwipeState H = SwipeState::Horizontal;
constexpr SwipeState V = SwipeState::Vertical;

}  // namespace

// A plank slides to the wrong-colour shredder: its cells change at once, the
// move is held while it slides and charged when it arrives.
TEST_F(BoardTest, SwipeSlidesThePlankAndChargesOnArrival) {
    NewLevel(6, 5);
    Plank(1, 3, 2, false, red);
    DeriveRim();
    Accepts(6, 3, {blue});
    BoardManager* board = Build();
    Brick* plank = At(1, 3);
    ASSERT_TRUE(plank);
    movesSeen.clear();

    plank->Swipe(H, +1);
    EXPECT_TRUE(plank->IsMoving());
    EXPECT_EQ(plank->Coordinates(), (std::vector<engine::Vector2Int>{{4, 3}, {5, 3}}));
    EXPECT_EQ(At(1, 3), nullptr);
    EXPECT_EQ(Lives(), 10);
    EXPECT_EQ(MovesManager::Instance()->HeldMoves(), 1);
    EXPECT_EQ(MovesManager::Instance()->AvailableLives(), 9);

    Frame(4);  // 0.08 s of a 3 x 0.06 s slide
    EXPECT_TRUE(plank->IsMoving());
    EXPECT_EQ(Lives(), 10);
    Frame(6);
    EXPECT_FALSE(plank->IsMoving());
    EXPECT_EQ(Lives(), 9);
    EXPECT_EQ(MovesManager::Instance()->HeldMoves(), 0);
    EXPECT_EQ(movesSeen, (std::vector<int>{9}));
    EXPECT_EQ(finishedMoves, 1);
    const engine::Vector3 rest = board->GetBrickPosition(4, 3);
    Frame(20);  // the bump is over
    EXPECT_NEAR((plank->transform()->position() - rest).magnitude(), 0.0f, 1e-4f);
}

// Refusals: across the axis (a shake), frozen, locked, a plank directly
// against an obstacle (a bump): none of them costs a move.
TEST_F(BoardTest, RefusedAndBlockedSwipesCostNothing) {
    NewLevel(6, 5);
    Plank(0, 4, 2, false, red);                       // against the left shredder
    Plank(0, 2, 1, false, red, Brick::FLAG_FROZEN);   // frozen
    Plank(3, 2, 1, false, blue, Brick::FLAG_LOCKED);  // locked (one key below)
    Plank(5, 0, 1, false, red, Brick::FLAG_KEY);
    Plank(1, 2, 1, false, blue);                      // touching the frozen one
    DeriveRim();
    Accepts(-1, 4, {blue});
    Build();
    struct Case {
        const char* what;
        engine::Vector2Int cell;
        SwipeState swipe;
        int direction;
        bool shakes;
    };
    for (const Case& c : {Case{"across its axis", {0, 4}, V, +1, true}, Case{"frozen", {0, 2}, H, +1, true},
                          Case{"locked", {3, 2}, H, -1, false}, Case{"against the shredder", {0, 4}, H, -1, false},
                          Case{"against the frozen plank", {1, 2}, H, -1, false}}) {
        SCOPED_TRACE(c.what);
        Brick* plank = At(c.cell.x, c.cell.y);
        ASSERT_TRUE(plank);
        const std::vector<engine::Vector2Int> before = plank->Coordinates();
        plank->Swipe(c.swipe, c.direction);
        EXPECT_EQ(plank->Coordinates(), before);
        EXPECT_FALSE(plank->IsMoving());
        EXPECT_EQ(plank->IsShaking(), c.shakes || std::string(c.what).rfind("against", 0) == 0);
        Frame(20);
        EXPECT_FALSE(plank->IsShaking());
        EXPECT_EQ(Lives(), 10);
    }
    // The touching plank left the ice as it was.
    EXPECT_TRUE(At(0, 2)->IsFrozen());
}

// A player who swipes a plank that cannot go, again and again, hears and sees
// the refusal each time, also while the last shake still runs.
TEST_F(BoardTest, EveryRefusedSwipeSoundsAndShakesAnew) {
    auto sounds = std::make_shared<VLAudio::AudioSoundList>();
    sounds->blockedTiles.audioClip = engine::AudioClip::Create("Blocked", 0.2f);
    auto plugin = engine::GameObject::Create("AudioPlugin")->AddComponent<VLAudio::Interface::AudioInterface>();
    plugin->UseStandardMixer();
    plugin->SetAudioSoundList(sounds);
    auto audio = std::make_shared<VLAudio::AudioManager>();
    audio->Initialise(engine::Handle<VLAudio::AudioManager::IDelegate>(plugin));
    VLAudio::InitialiseAudioUmbrella(audio);
    engine::AudioSource* effects = audio->GetAudioSourceForChannel(VLAudio::AudioManager::CHANNEL_SFX).get();
    ASSERT_TRUE(effects);

    NewLevel(6, 5);
    Plank(0, 2, 1, false, red, Brick::FLAG_FROZEN);
    Plank(3, 2, 1, false, blue, Brick::FLAG_LOCKED);
    Plank(5, 0, 1, false, red, Brick::FLAG_KEY);
    DeriveRim();
    Build();
    Brick* frozen = At(0, 2);
    frozen->Swipe(H, +1);
    Frame();
    EXPECT_TRUE(frozen->IsShaking());
    frozen->Swipe(H, +1);
    frozen->Swipe(V, +1);
    EXPECT_TRUE(frozen->IsShaking());
    EXPECT_EQ(effects->oneShotCount(), 3);
    // Locks rattle instead of a shake, with the same sound.
    At(3, 2)->Swipe(H, -1);
    EXPECT_EQ(effects->oneShotCount(), 4);
    Frame(20);
    EXPECT_FALSE(frozen->IsShaking());
    EXPECT_EQ(Lives(), 10);
    ZUDiru::Umbrella::ResetForTests();
}

TEST_F(BoardTest, SlidingIntoAFrozenPlankBreaksItsIce) {
    NewLevel(6, 5);
    Plank(0, 2, 1, false, red, Brick::FLAG_FROZEN);
    Plank(3, 2, 2, false, blue);
    DeriveRim();
    Build();
    Brick* frozen = At(0, 2);
    At(3, 2)->Swipe(H, -1);
    Frame(10);
    EXPECT_EQ(At(1, 2), At(2, 2));
    EXPECT_FALSE(frozen->IsFrozen());
    EXPECT_FALSE(frozen->GetParts().frozenVisual->activeSelf());
    EXPECT_EQ(Lives(), 9);
    // Now it moves like any other plank (to the right, against the other plank: no room).
    Frame(20);
    At(1, 2)->Swipe(H, +1);
    EXPECT_EQ(Lives(), 9);
}

// A golden plank swiped across its axis moves along its own axis in the swipe's sign.
TEST_F(BoardTest, GoldenPlankMovesAlongItsOwnAxisWhateverTheSwipe) {
    NewLevel(6, 5);
    Plank(0, 2, 1, false, blue);
    Plank(2, 2, 1, false, nullptr, Brick::FLAG_GOLDEN);
    Plank(5, 2, 1, false, blue);
    DeriveRim();
    Build();
    Brick* golden = At(2, 2);
    ASSERT_TRUE(golden->IsGolden());
    golden->Swipe(V, +1);
    EXPECT_EQ(golden->Coordinates().front(), (engine::Vector2Int{4, 2}));
    Frame(20);
    golden->Swipe(V, -1);
    EXPECT_EQ(golden->Coordinates().front(), (engine::Vector2Int{1, 2}));
    Frame(20);
    EXPECT_EQ(Lives(), 8);
}

// A plank ahead on the same line that is still sliding stops this one where it
// will stand; one that crosses the line mid-slide is passed by its destination.
TEST_F(BoardTest, PlanksInFlightBlockAtTheirDestinationCells) {
    NewLevel(6, 5);
    Plank(0, 1, 1, false, red);
    Plank(2, 1, 1, false, red);
    Plank(4, 3, 1, true, red);
    DeriveRim();
    Accepts(6, 1, {blue});
    Accepts(4, -1, {blue});
    Build();
    Brick* a = At(0, 1);
    Brick* c = At(2, 1);
    Brick* crossing = At(4, 3);
    crossing->Swipe(V, -1);  // down to row 0, crossing row 1
    c->Swipe(H, +1);         // to (5, 1)
    a->Swipe(H, +1);         // stops beside where c will stand
    EXPECT_EQ(crossing->Coordinates().front(), (engine::Vector2Int{4, 0}));
    EXPECT_EQ(c->Coordinates().front(), (engine::Vector2Int{5, 1}));
    EXPECT_EQ(a->Coordinates().front(), (engine::Vector2Int{4, 1}));
    Frame(30);
    EXPECT_EQ(Lives(), 7);
    EXPECT_EQ(a->transform()->position(), BoardManager::Instance()->GetBrickPosition(4, 1));
}

// Charges land on arrival, so planks in flight hold theirs: with three moves
// left and two planks sliding only the last move is left, and the last move
// waits until the board has settled.
TEST_F(BoardTest, PlanksInFlightCannotSpendMoreThanTheBudget) {
    movesAtStart = 3;
    NewLevel(6, 5);
    Plank(0, 0, 1, false, red);
    Plank(0, 2, 1, false, red);
    Plank(0, 4, 1, false, red);
    DeriveRim();
    for (int row : {0, 2, 4}) Accepts(6, row, {blue});
    Build();
    At(0, 0)->Swipe(H, +1);
    At(0, 2)->Swipe(H, +1);
    Brick* third = At(0, 4);
    third->Swipe(H, +1);
    EXPECT_FALSE(third->IsMoving());
    EXPECT_EQ(third->Coordinates().front(), (engine::Vector2Int{0, 4}));
    EXPECT_FALSE(third->IsShaking());
    Frame(30);
    EXPECT_EQ(Lives(), 1);
    third->Swipe(H, +1);
    EXPECT_TRUE(third->IsMoving());
    Frame(30);
    EXPECT_EQ(Lives(), 0);
    At(6 - 1, 0)->Swipe(H, -1);
    EXPECT_FALSE(At(5, 0)->IsMoving());

    // One move left while another plank slides: the swipe does nothing at all.
    movesAtStart = 2;
    NewLevel(6, 5);
    Plank(0, 0, 1, false, red);
    Plank(0, 2, 1, false, red);
    DeriveRim();
    VLGameCore::Events::GameCoreEvents::SendGameOverEvent();
    Build();
    MovesManager::Instance()->SetCurrentLives(1);
    At(0, 0)->Swipe(H, +1);
    Brick* other = At(0, 2);
    other->Swipe(V, +1);
    EXPECT_FALSE(other->IsShaking());
    Frame(30);
    EXPECT_EQ(Lives(), 0);
}

// A robot in front of the shredder bounces the plank back: the way in costs
// nothing, the way back is a move of its own.
TEST_F(BoardTest, RobotBouncesThePlankBackForOneMove) {
    NewLevel(6, 5);
    Plank(0, 3, 1, false, blue);
    Plank(1, 3, 1, false, red);
    DeriveRim();
    Accepts(6, 3, {red});
    Robot({6, 2}, {6, 3});
    BoardManager* board = Build();
    ASSERT_EQ(board->ShredderBlockers().size(), 1u);
    ASSERT_EQ(board->ShredderBlockers()[0]->Coordinates(), (engine::Vector2Int{6, 3}));
    Brick* plank = At(1, 3);
    plank->Swipe(H, +1);
    EXPECT_EQ(plank->Coordinates().front(), (engine::Vector2Int{5, 3}));
    Frame(14);  // 4 cells in, bounce, 4 cells back
    EXPECT_EQ(plank->Coordinates().front(), (engine::Vector2Int{1, 3}));
    Frame(20);
    EXPECT_FALSE(plank->IsMoving());
    EXPECT_EQ(Lives(), 9);
    EXPECT_EQ(board->RemainingBrickCount(), 2);
}

// Robots at both ends of a full row: the plank bounces once and stops at the
// other robot instead of bouncing for ever; it never moved, so it costs nothing.
TEST_F(BoardTest, RobotsAtBothEndsBounceOnceAndStop) {
    NewLevel(3, 3);
    Plank(0, 1, 3, false, red);
    DeriveRim();
    Accepts(-1, 1, {red});
    Accepts(3, 1, {red});
    Robot({-1, 0}, {-1, 1});
    Robot({3, 0}, {3, 1});
    BoardManager* board = Build();
    ASSERT_EQ(board->ShredderBlockers().size(), 2u);
    Brick* plank = At(0, 1);
    plank->Swipe(H, +1);
    EXPECT_FALSE(plank->IsMoving());
    EXPECT_EQ(plank->Coordinates().front(), (engine::Vector2Int{0, 1}));
    EXPECT_GE(finishedMoves, 1);
    Frame(20);
    EXPECT_EQ(Lives(), 10);
    EXPECT_EQ(board->RemainingBrickCount(), 1);
}

// Sliding into a shredder of its colour shreds the plank for one move.
TEST_F(BoardTest, PlankShreddedInItsColourCostsOneMove) {
    NewLevel(6, 5);
    Plank(1, 2, 2, false, red);
    Plank(0, 4, 1, false, blue);
    DeriveRim();
    BoardManager* board = Build();
    std::vector<Brick*> cleared;
    GameplayEvents::ClearedBlockEvent.Subscribe([&](Brick* b) { cleared.push_back(b); });
    Brick* plank = At(1, 2);
    plank->Swipe(H, +1);
    EXPECT_EQ(Lives(), 10);
    Frame(40);
    EXPECT_EQ(cleared, (std::vector<Brick*>{plank}));
    EXPECT_EQ(board->RemainingBrickCount(), 1);
    EXPECT_EQ(Lives(), 9);
    EXPECT_EQ(MovesManager::Instance()->HeldMoves(), 0);
    EXPECT_FALSE(board->IsAnyBrickMoving());
}

// A plank on its way into a shredder that takes it will be gone: a plank
// swiped behind it on the same line follows it in instead of stopping behind.
TEST_F(BoardTest, PlankSwipedBehindAShreddedOneFollowsItIn) {
    NewLevel(6, 5);
    Plank(0, 2, 1, false, red);
    Plank(3, 2, 2, false, red);
    Plank(0, 4, 1, false, blue);
    DeriveRim();
    Accepts(6, 2, {red});
    BoardManager* board = Build();
    Brick* front = At(3, 2);
    Brick* behind = At(0, 2);
    front->Swipe(H, +1);
    behind->Swipe(H, +1);
    Frame(80);
    EXPECT_EQ(board->RemainingBrickCount(), 1);
    EXPECT_EQ(Lives(), 8);
    EXPECT_FALSE(board->IsAnyBrickMoving());
}
