/*
 * Drives gameplay, pop-ups and menus through a simulated engine and checks the analytics events
 * that come out: their names, order, generic slots and attached data packets. The fixture rebuilds
 * the game singletons around each test. Helpers lay out a tiny level, start it and let time pass
 * in fixed steps. Events collect in one shared journal, so a test clears it before each phase and
 * then reads only what that phase sent. Packets are shared state too: one appears on an event only
 * after something has asked for it or reset it, which is why the expected packet lists differ
 * between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnalyticsTestKit.h"
#include "core/events/GameCoreEvents.h"
#include "core/save/buckets/game/BucketGameplay.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "gameplay/analytics/BnfLevelCompleteScreenAnalytics.h"
#include "gameplay/analytics/GameStateDataPacket.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/analytics/BoosterInteractionAnalytics.h"
#include "gameplay/analytics/HomeScreenAnalytics.h"
#include "gameplay/analytics/PlayerScreenAnalytics.h"
#include "gameplay/analytics/SettingsAnalytics.h"
#include "gameplay/analytics/SettingsDataPacket.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "gameplay/hud/PopUpGameOver.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::JsonValue;
using analyticstest::Sent;
using Strings = std::vector<std::string>;
using VLAnalytics::Analytics::AnalyticsDataPacketManager;

// The keys of the packets an event carries, in order.
Strings PacketKeys(const Sent& sent) {
    // Stays empty when the event carries no packet table, so a comparison with an empty list also
    // covers an event without packets.
    Strings keys;
    const JsonValue packets = sent.Packets();
    if (const auto* table = packets.AsTable())
        for (const auto& [key, value] : *table) keys.push_back(key);
    return keys;
}

// Yields -999 when the packet or the key is missing or the value is not an int32. No test here
// expects that number, so a missing field fails its check instead of dereferencing null.
int32_t IntOf(const Sent& sent, const std::string& packet, const std::string& key) {
    // Held in a local so that the pointers found below stay valid until the return.
    const JsonValue packets = sent.Packets();
    const JsonValue* own = packets.Find(packet);
    const JsonValue* value = own ? own->Find(key) : nullptr;
    return value && value->AsInt32() ? *value->AsInt32() : -999;
}

// Order counts, since PacketKeys results are compared as vectors. Settings is absent because
// playing a level does not ask for that packet.
const Strings kLevelPackets = {"game_state", "level_geometry", "inventory", "moves"};

class GameplayEventsAnalyticsTest : public AnalyticsTest {
protected:
    // The resets come before the Instance() calls, so both managers begin without the previous
    // test's state. The results of Instance() are ignored: the calls are made only so that the
    // managers exist before a test body runs.
    void SetUp() override {
        AnalyticsTest::SetUp();
        GameManager::ResetForTests();
        GameplayProgressManager::ResetForTests();
        Balancy::ModelStore::SetCurrent(nullptr);
        Balancy::DataEditor::PrepareGeneratedData();
        GameplayProgressManager::Instance();
        GameManager::Instance();
    }
    // Mirrors SetUp: the managers are reset while the base fixture's environment still stands, and
    // the base is torn down last.
    void TearDown() override {
        GameManager::ResetForTests();
        GameplayProgressManager::ResetForTests();
        AnalyticsTest::TearDown();
    }

    // A red plank at the left of a row of eight whose right shredder takes red,
    // and (when asked) a blue plank that nothing takes.
    void RedRunsIntoItsShredder(bool withBluePlank) {
        // Columns run 0 to 7 and rows 0 to 1, so x = -1 and x = 8 below name the rim just outside
        // the board.
        NewLevel(8, 2);
        Plank(0, 1, 1, false, red);
        if (withBluePlank) Plank(3, 0, 1, false, blue);
        DeriveRim();
        // These follow DeriveRim because they replace what it works out from the planks. Red may
        // leave only at the right end of row 1, and both ends of row 0 take nothing, so the blue
        // plank can never be cleared sideways.
        Accepts(8, 1, {red});
        Accepts(-1, 1, {});
        Accepts(-1, 0, {});
        Accepts(8, 0, {});
    }
    // The board and moves managers must exist before StartGame so that they can react to it. The
    // board is then built over several frames and raises its level-generated event at the end, so
    // without the frames there would be no "game_start" to read.
    void StartLevel() {
        BoardManager::Instance();
        MovesManager::Instance();
        GameManager::Instance()->StartGame();
        Frame(4);
    }
    // Advances in quarter-second frames, so 2.25 becomes 9 frames. Rounding the quotient keeps a
    // value just under a whole number from losing a frame; times that are not multiples of 0.25 go
    // to the nearest step.
    static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.25)), 0.25); }
};

TEST_F(GameplayEventsAnalyticsTest, ALevelStartAMoveAndAWinSendTheFunnelWithTheLevelsPackets) {
    RedRunsIntoItsShredder(false);
    movesAtStart = 3;
    StartLevel();
    // The "start_1" milestone goes out ahead of "game_start".
    EXPECT_EQ(Names(), (Strings{"milestone", "game_start"}));
    const Sent start = Named("game_start").at(0);
    EXPECT_EQ(start.Bool("generic_bool_4"), true);
    EXPECT_FALSE(start.Find("generic_string_0")) << "no context";
    // The settings packet has not been asked for yet, so it is missing.
    EXPECT_EQ(PacketKeys(start), kLevelPackets);
    // One plank only, because the level was laid out without the blue one.
    EXPECT_EQ(IntOf(start, "game_state", "remaining_planks"), 1);
    EXPECT_EQ(IntOf(start, "game_state", "duration"), 0);
    const Sent milestone = Named("milestone").at(0);
    EXPECT_EQ(milestone.String("generic_string_0"), "start_1");
    // The first milestone of an install has number 1, sent as a float.
    EXPECT_EQ(milestone.Float("generic_float_0"), 1.0f);
    EXPECT_EQ(milestone.Bool("generic_bool_0"), true);
    EXPECT_FALSE(milestone.Find("very_long_string"));

    analyticstest::Journal().clear();
    // Swipes the red plank right, towards the one shredder that takes it.
    At(0, 1)->Swipe(SwipeState::Horizontal, 1);
    // Stops on the frame that reports the win, so the celebration time measured below starts
    // there. The limit of 300 frames keeps a level that is never won from hanging the test.
    for (int i = 0; i < 300 && Named("game_won").empty(); ++i) Frame();
    const Strings names = Names();
    // At least the move, the win and two milestones; further events are allowed.
    ASSERT_GE(names.size(), 4u);
    const Sent move = Named("move").at(0);
    EXPECT_EQ(move.String("generic_string_0"), "shred");
    EXPECT_EQ(move.Bool("generic_bool_0"), true);
    EXPECT_EQ(PacketKeys(move), kLevelPackets);
    EXPECT_EQ(IntOf(move, "moves", "shred"), 1);
    EXPECT_EQ(Named("move").size(), 1u);
    // The first move, the win, then the reward milestone.
    std::vector<std::string> milestones;
    for (const Sent& m : Named("milestone")) milestones.push_back(m.String("generic_string_0"));
    EXPECT_EQ(milestones, (Strings{"first_move_1", "reward_1"}));
    const Sent won = Named("game_won").at(0);
    EXPECT_EQ(won.Bool("generic_bool_4"), true);
    // The only plank is gone, so none remain and the progress is 1 of 1.
    EXPECT_EQ(IntOf(won, "game_state", "remaining_planks"), 0);
    EXPECT_FLOAT_EQ(won.Packets().Find("game_state")->Find("level_progress")->ToFloat(), 1.0f);

    // The celebration's end reports its own time since the win.
    analyticstest::Journal().clear();
    // Nine frames make 2.25 s, which the event reports as 2 whole seconds.
    Seconds(2.25);
    HudAnalytics::LevelEndCelebrationClosed("timer");
    ASSERT_EQ(Named("bnf_lvl_end_celebrate_end").size(), 1u);
    const Sent end = Named("bnf_lvl_end_celebrate_end")[0];
    EXPECT_EQ(end.String("generic_string_0"), "timer");
    EXPECT_EQ(end.Int("generic_int_0"), 2);
    EXPECT_EQ(end.Int("generic_int_1"), 0);
    EXPECT_EQ(PacketKeys(end), (Strings{"inventory"}));
    // The first close ended the celebration, so this one sends nothing. The journal is not cleared
    // in between, and the count staying at 1 shows it.
    HudAnalytics::LevelEndCelebrationClosed("timer");
    EXPECT_EQ(Named("bnf_lvl_end_celebrate_end").size(), 1u) << "one end per celebration";
}

// The board raises the level-generated event once the level is laid out; the
// level's play time and booster counts start there, so "game_start" reports
// the level as it begins.
TEST_F(GameplayEventsAnalyticsTest, TheLaidOutLevelStartsTheGameStateAfresh) {
    RedRunsIntoItsShredder(false);
    movesAtStart = 3;
    StartLevel();
    analyticstest::Journal().clear();
    // The axe use and the three seconds make the packet differ from a fresh one. Without them the
    // zeros below would hold even if nothing were reset.
    AnalyticsDataPacketManager::GetPacket<GameStateDataPacket>()->AddAxeUse();
    Seconds(3.0);
    // Raised by hand here, in place of a second board build; the "game_start" from StartLevel was
    // already cleared from the journal.
    VLGameCore::Events::GameCoreEvents::SendLevelGeneratedEvent();
    ASSERT_EQ(Named("game_start").size(), 1u);
    const Sent start = Named("game_start").at(0);
    EXPECT_EQ(IntOf(start, "game_state", "duration"), 0);
    const JsonValue packets = start.Packets();
    const JsonValue* state = packets.Find("game_state");
    ASSERT_NE(state, nullptr);
    const JsonValue* boosters = state->Find("boosters_used");
    ASSERT_NE(boosters, nullptr);
    // Checked with ASSERT because the next line dereferences both results.
    ASSERT_TRUE(boosters->Find("axe") && boosters->Find("axe")->AsInt32());
    EXPECT_EQ(*boosters->Find("axe")->AsInt32(), 0);
}

// No plank is swiped here: the test makes the pop-up's calls itself and checks that each opening
// yields one close event.
TEST_F(GameplayEventsAnalyticsTest, AGameOverOpensAndClosesTheLossFunnelOnce) {
    RedRunsIntoItsShredder(true);
    movesAtStart = 1;
    StartLevel();
    analyticstest::Journal().clear();
    // The game-over pop-up's reports, as its controls make them.
    engine::Handle<engine::GameObject> host = engine::GameObject::Create("PopUp-GameOver");
    host->AddComponent<PopUpGameOver>();
    HudAnalytics::GameLossOpened("out_of_moves");
    // 14 frames make 3.5 s, which the close event reports as 4.
    Seconds(3.5);
    HudAnalytics::GameLossClosed("give_up");
    HudAnalytics::FunnelEvent("game_lost", "out_of_moves");
    HudAnalytics::GameLossClosed("give_up");  // then replaying
    EXPECT_EQ(Names(), (Strings{"bnf_game_loss_pop_up", "bnf_game_loss_pop_up_closed", "game_lost"}));

    const Sent open = Named("bnf_game_loss_pop_up")[0];
    EXPECT_EQ(open.String("generic_string_0"), "out_of_moves");
    EXPECT_EQ(PacketKeys(open), kLevelPackets);
    const Sent closed = Named("bnf_game_loss_pop_up_closed")[0];
    // The close call was given only "give_up", so this reason was kept from the opening.
    EXPECT_EQ(closed.String("generic_string_0"), "out_of_moves");
    EXPECT_EQ(closed.String("generic_string_1"), "give_up");
    EXPECT_EQ(closed.Int("generic_int_0"), 4);
    EXPECT_EQ(closed.Int("generic_int_1"), 0);
    // The close event leaves out the moves packet that the opening event carries.
    EXPECT_EQ(PacketKeys(closed), (Strings{"game_state", "level_geometry", "inventory"}));
    const Sent lost = Named("game_lost")[0];
    EXPECT_EQ(lost.String("generic_string_0"), "out_of_moves");
    EXPECT_EQ(lost.Bool("generic_bool_4"), true);

    // A revive on a new opening closes with "revive" and resumes.
    analyticstest::Journal().clear();
    // A new opening allows a close event again, after the repeated close above was ignored.
    HudAnalytics::GameLossOpened("out_of_moves");
    HudAnalytics::GameLossClosed("revive");
    HudAnalytics::FunnelEvent("game_resume", "out_of_moves");
    EXPECT_EQ(Names(), (Strings{"bnf_game_loss_pop_up", "bnf_game_loss_pop_up_closed", "game_resume"}));
    EXPECT_EQ(Named("bnf_game_loss_pop_up_closed")[0].String("generic_string_1"), "revive");
}

TEST_F(GameplayEventsAnalyticsTest, GameMilestonesGoOutOncePerInstallWithARunningNumber) {
    // These take numbers 1, 2 and 3, so "won_1" gets 4. Its repeat is dropped without using a
    // number, and "start_tut_1" gets 5.
    for (const char* name : {"start_1", "first_move_1", "reward_1"}) MilestoneAnalytics::SendMilestoneAnalyticEvent(name, true);
    MilestoneAnalytics::SendMilestoneAnalyticEvent("won_1", true);
    MilestoneAnalytics::SendMilestoneAnalyticEvent("won_1", true);
    MilestoneAnalytics::SendMilestoneAnalyticEvent("start_tut_1", false);
    const auto sent = Named("milestone");
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[3].String("generic_string_0"), "won_1");
    EXPECT_EQ(sent[3].Float("generic_float_0"), 4.0f);
    EXPECT_EQ(sent[4].Float("generic_float_0"), 5.0f) << "the counter rose once for won_1";
    EXPECT_EQ(sent[4].Bool("generic_bool_0"), false);
    // The stored value is the next number to give out: five were sent starting from 1, which
    // leaves 6.
    EXPECT_EQ(Vorlen::GetInt(BucketGameplay::MILESTONES_SENT_COUNTER, 1), 6);
    EXPECT_TRUE(Logged(engine::LogLevel::Message, "Milestone Sent won_1 4 True"));

    // Loading milestones: seconds since the previous one, 0 for the first; the counter is not theirs.
    analyticstest::Journal().clear();
    // A different class from the one above: the caller passes the number, which lands in
    // generic_float_0, and the shared counter stays as it was.
    MilestoneAnalyticEvent::SendMilestoneAnalyticEvent("vorlen_splash_open", 0);
    // Ten frames make 2.5 s, reported below as 2, so the half is not rounded up.
    Seconds(2.5);
    MilestoneAnalyticEvent::SendMilestoneAnalyticEvent("vorlen_splash_close", 1);
    MilestoneAnalyticEvent::SendMilestoneAnalyticEvent("vorlen_splash_close", 1);
    const auto loading = Named("milestone");
    ASSERT_EQ(loading.size(), 2u);
    EXPECT_EQ(loading[0].Int("generic_int_0"), 0);
    EXPECT_EQ(loading[1].Int("generic_int_0"), 2);
    EXPECT_EQ(loading[1].Float("generic_float_0"), 1.0f);
    EXPECT_EQ(loading[1].Bool("generic_bool_4"), true);
    EXPECT_EQ(Vorlen::GetInt(BucketGameplay::MILESTONES_SENT_COUNTER, 1), 6);
}

TEST_F(GameplayEventsAnalyticsTest, BoosterAndScreenEventsCarryTheirSlots) {
    // Resetting the packet also registers it. Without this the screen events at the end of the
    // test would carry no settings.
    AnalyticsDataPacketManager::ResetPacket<SettingsDataPacket>();
    BoosterInteractionAnalytics::BoosterSelected(BoosterInteractionAnalytics::SAW_ID);
    BoosterInteractionAnalytics::BoosterAdded(BoosterInteractionAnalytics::AXE_ID, 300);
    BoosterInteractionAnalytics::BoosterUsed(BoosterInteractionAnalytics::SAW_ID, true);
    const auto boosters = Named("booster_interaction");
    ASSERT_EQ(boosters.size(), 3u);
    // One row for each call above, in order. The last field is the flag expected in
    // generic_bool_0, not whether the booster is the chainsaw: the first row is a chainsaw with
    // false.
    struct Expect {
        const char* context;
        const char* id;
        int32_t cost;
        bool saw;
    };
    const Expect expected[] = {{"selected", "chainsaw_booster", 0, false},
                               {"add", "hammer_booster", 300, false},
                               {"use", "chainsaw_booster", 0, true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(boosters[i].String("generic_string_0"), expected[i].context);
        EXPECT_EQ(boosters[i].String("generic_string_1"), expected[i].id);
        EXPECT_EQ(boosters[i].Int("generic_int_1"), expected[i].cost);
        EXPECT_EQ(boosters[i].Bool("generic_bool_0"), expected[i].saw);
    }

    // The booster code's own calls reach the same event and the game state's counts.
    analyticstest::Journal().clear();
    // Clears the counts so that the uses below add up from zero.
    AnalyticsDataPacketManager::ResetPacket<GameStateDataPacket>();
    // True counts a saw and false an axe. One against two uses makes a mix-up of the two visible.
    BoosterAnalytics::CountUse(true);
    BoosterAnalytics::CountUse(false);
    BoosterAnalytics::CountUse(false);
    BoosterAnalytics::SendInteraction("hammer_booster", BoosterAnalytics::CONTEXT_USE, 0, false);
    const auto fromBoosters = Named("booster_interaction");
    // CountUse only changes the packet; the single event comes from SendInteraction.
    ASSERT_EQ(fromBoosters.size(), 1u);
    EXPECT_EQ(fromBoosters[0].String("generic_string_0"), "use");
    EXPECT_EQ(IntOf(fromBoosters[0], "game_state", "duration"), 0);
    // Copied within this statement, so the checks below do not depend on how long the value
    // returned by Packets lives.
    const JsonValue used = *fromBoosters[0].Packets().Find("game_state")->Find("boosters_used");
    EXPECT_EQ(used.Find("axe")->ToInt32(), 2);
    EXPECT_EQ(used.Find("saw")->ToInt32(), 1);

    analyticstest::Journal().clear();
    engine::Handle<engine::GameObject> shop = engine::GameObject::Create("Shop");
    // Adding the component is enough to send the event, with no frame run, and the object's name
    // "Shop" arrives as "shop".
    shop->AddComponent<PlayerScreenAnalytics>();
    HudAnalytics::ScreenShown("gameplay_screen");
    const auto screens = Named("player_screen");
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].String("generic_string_0"), "shop");
    EXPECT_EQ(screens[1].String("generic_string_0"), "gameplay_screen");
    EXPECT_EQ(screens[1].Int("generic_int_0"), 0);
    EXPECT_EQ(PacketKeys(screens[1]), (Strings{"settings"}));
}

// The start event hands over the base rewards, and each end event multiplies them afresh. With 50
// coins, two ends at 2.0 both report 100 rather than 100 and then 200, and an end at 1.0 reports
// 50 again.
TEST_F(GameplayEventsAnalyticsTest, TheLevelCompleteEndMultipliesACopyOfTheRewardTable) {
    engine::Handle<engine::GameObject> screen = engine::GameObject::Create("LevelComplete");
    auto analytics = screen->AddComponent<BnfLevelCompleteScreenAnalytics>();
    BnfLevelCompleteScreenAnalytics::RewardTable rewards;
    rewards.insert_or_assign("coin", 50);
    rewards.insert_or_assign("paint_point", 5);
    analytics->SendCompleteScreenStartEvent("{}", rewards);
    analytics->SendLevelCompleteScreenEndEvent("brushvale", 2.0f);
    analytics->SendLevelCompleteScreenEndEvent("close_app", 2.0f);  // a pause, then the continue
    analytics->SendLevelCompleteScreenEndEvent("home_screen", 1.0f);
    const auto ends = Named("bnf_level_complete_screen_end");
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(Named("bnf_level_complete_screen_start").at(0).String("generic_string_1"), R"({"coin":50, "paint_point":5})");
    EXPECT_EQ(ends[0].String("generic_string_1"), R"({"coin":100, "paint_point":10})");
    // The flag is true for the multiplier 2.0 and false for 1.0.
    EXPECT_EQ(ends[0].Bool("generic_bool_0"), true);
    EXPECT_EQ(ends[1].String("generic_string_1"), R"({"coin":100, "paint_point":10})") << "not multiplied twice";
    EXPECT_EQ(ends[2].String("generic_string_1"), R"({"coin":50, "paint_point":5})");
    EXPECT_EQ(ends[2].Bool("generic_bool_0"), false);
    // Halves to even.
    BnfLevelCompleteScreenAnalytics::RewardTable odd;
    odd.insert_or_assign("a", 5);
    odd.insert_or_assign("b", 7);
    // 2.5 becomes 2 and 3.5 becomes 4. Both values are needed: cutting off the fraction would give
    // 2 and 3, and rounding halves up would give 3 and 4.
    const auto half = BnfLevelCompleteScreenAnalytics::Multiplied(odd, 0.5f);
    EXPECT_EQ(half.find("a")->second, 2);
    EXPECT_EQ(half.find("b")->second, 4);
}

TEST_F(GameplayEventsAnalyticsTest, SettingsMenuReportsAChangedSwitchAndItsCloseContext) {
    engine::Handle<engine::GameObject> popUp = engine::GameObject::Create("PopUp-Settings");
    auto settings = popUp->AddComponent<SettingsAnalytics>();
    Frame();  // its first frame resets the packet
    ASSERT_TRUE(AnalyticsDataPacketManager::IsRegistered(SettingsDataPacket::TypeName));
    // Closed before any change, so the flag is false. The change then turns it true for the end
    // event that the pause sends.
    settings->SettingsClose("close");
    settings->OnSettingChanged();
    engine::Engine::SetPaused(true);
    const auto ends = Named("bnf_setting_menu_end");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].String("generic_string_1"), "close");
    EXPECT_EQ(ends[0].Bool("generic_bool_0"), false);
    EXPECT_EQ(ends[1].String("generic_string_1"), "close_app");
    EXPECT_EQ(ends[1].Bool("generic_bool_0"), true);
    EXPECT_EQ(PacketKeys(ends[1]), (Strings{"settings"}));
}

// The home screen's toolbar as the test sets it.
struct FakeToolbar {
    // Starts on tab 0, with -1 meaning that no tab came before.
    int selected = 0;
    int last = -1;
    void Change(int index) {
        // The old tab is saved before it is overwritten; in the other order both fields would hold
        // the new one.
        last = selected;
        selected = index;
    }
};

// Whether the toolbar settles before or after the screen's first frame, the same events must
// follow.
TEST_F(GameplayEventsAnalyticsTest, HomeScreenTakesItsStartTabFromTheToolbarsFirstChoice) {
    struct Case {
        const char* name;
        bool settledBeforeFirstFrame;
    };
    for (const Case& c : {Case{"toolbar chooses after the first frame", false},
                          Case{"toolbar chose before the first frame", true}}) {
        SCOPED_TRACE(c.name);
        analyticstest::Journal().clear();
        FakeToolbar toolbar;
        engine::Handle<engine::GameObject> home = engine::GameObject::Create("HomeScreen");
        auto analytics = home->AddComponent<HomeScreenAnalytics>();
        // The getters read the local toolbar by reference, so the component sees each change at
        // once but must not outlive this loop pass.
        analytics->SetToolbar({[&toolbar] { return toolbar.selected; }, [&toolbar] { return toolbar.last; }});
        analytics->SetTabNames({"shop", "home", "brushvale"});
        // The toolbar moves before the component is told, so a handler that reads it finds the new
        // tab.
        auto change = [&](int index) {
            toolbar.Change(index);
            analytics->OnTabChange(index, true);
        };
        if (c.settledBeforeFirstFrame) change(1);  // not shown yet: ignored
        Frame();
        if (!c.settledBeforeFirstFrame) change(1);  // the toolbar's own start-up choice
        EXPECT_EQ(analytics->StartTab(), 1);
        // Now the selected and the last tab are both 1, and no event may follow.
        change(1);  // a change to the tab already shown
        EXPECT_EQ(Names(), (Strings{"bnf_home_screen_start"})) << "no end event before the player left";
        EXPECT_EQ(Named("bnf_home_screen_start")[0].String("generic_string_0"), "app_open");

        // Leaving for tab 2 ends the visit with the destination's name, "brushvale". Coming back
        // starts a new visit with the name of the tab just left, again "brushvale".
        change(2);
        change(1);
        analytics->OnStartGamePressed();
        // Pausing sends "app_closed" even though the game start already ended the visit. Resuming
        // adds no event and leaves the engine running for the next case.
        engine::Engine::SetPaused(true);
        engine::Engine::SetPaused(false);
        std::vector<std::string> events;
        for (const Sent& sent : analyticstest::Journal())
            events.push_back(sent.name + ":" + sent.String("generic_string_0"));
        EXPECT_EQ(events, (Strings{"bnf_home_screen_start:app_open", "bnf_home_screen_end:brushvale",
                                 "bnf_home_screen_start:brushvale", "bnf_home_screen_end:game_started",
                                 "bnf_home_screen_end:app_closed"}));
        EXPECT_EQ(PacketKeys(analyticstest::Journal()[0]), Strings{}) << "home packets not asked for yet";
        // Destroyed at once, so the component is gone before the toolbar it refers to and cannot
        // add events to the next case's journal.
        engine::Object::DestroyImmediate(home.get());
    }
}

}  // namespace
