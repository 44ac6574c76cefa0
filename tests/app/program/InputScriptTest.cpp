/*
 * Parses small pointer scripts from text and checks the events they give or the reason they are
 * refused, then feeds scripts into a running engine and reads engine::Input back after single
 * frames. In the feed tests InstallAsFeed comes before the first frame, and every Frames(1, ...)
 * call moves the script on by one frame. Input and Screen are reached through static calls, so a
 * screen size set here holds until it is set again.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/program/InputScript.h"
#include "app/program/ProgramOptions.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "../../engine/runtime/EngineFixture.h"

namespace {

using app::InputScript;

TEST(InputScriptTest, ReadsTimedPointerEventsInFrameOrder) {
    std::string error;
    // The comment, the blank line and the leading spaces are skipped. The down of frame 10 is
    // written after the move of frame 12 but comes out first, so events are ordered by frame and
    // not by line.
    auto script = InputScript::Parse("# play\n\n12 0 move 10.5 20\n  10 0 down 10 20\n12 0 up 10.5 20\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Events().size(), 3u);
    EXPECT_EQ(script->Events()[0].frame, 10);
    EXPECT_EQ(script->Events()[0].action, engine::PointerAction::Down);
    EXPECT_EQ(script->Events()[1].action, engine::PointerAction::Move);  // file order kept within a frame
    EXPECT_FLOAT_EQ(script->Events()[1].x, 10.5f);
    EXPECT_EQ(script->Events()[2].action, engine::PointerAction::Up);
    EXPECT_EQ(script->LastFrame(), 12);
}

TEST(InputScriptTest, RefusesBadLinesNamingTheLine) {
    // Each reason is only a part of the expected message. Frame 0 is refused because frames count
    // from 1, and "nan" is refused although common number parsers accept it.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"1 0 down 10", "expected: frame finger"},
        {"0 0 down 1 2", "frame must be"},
        {"x 0 down 1 2", "frame must be"},
        {"1 10 down 1 2", "finger must be"},
        {"1 -1 down 1 2", "finger must be"},
        {"1 0 tap 1 2", "action must be"},
        {"1 0 up 1 nan", "x and y must be numbers"},
        {"1 0 up 1 2 3", "unexpected text"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse("# ok\n" + std::string(c.text), error)) << c.text;
        EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/input.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

class InputScriptFeedTest : public enginetest::EngineTest {};

TEST_F(InputScriptFeedTest, FeedsEachEventToTheSnapshotOfItsFrame) {
    std::string error;
    auto script = InputScript::Parse("2 0 down 5 6\n3 0 move 7 8\n4 0 up 7 8\n", error);
    ASSERT_TRUE(script);
    script->InstallAsFeed();
    // The script has nothing for frame 1, so the pointer must still be up; the down arrives with
    // the second call.
    Frames(1, 0.02);
    EXPECT_FALSE(engine::Input::GetPointer(0));
    Frames(1, 0.02);
    EXPECT_TRUE(engine::Input::GetPointerDown(0));
    Frames(1, 0.02);
    EXPECT_TRUE(engine::Input::GetPointer(0));
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition(0).x, 7.0f);
    Frames(1, 0.02);
    EXPECT_TRUE(engine::Input::GetPointerUp(0));
}

// A window of another size than the headless screen gets the same points of
// the layout: the script's pixels are scaled to the screen as it is now.
TEST_F(InputScriptFeedTest, PointsAreScaledFromTheHeadlessScreenToTheScreenInUse) {
    std::string error;
    auto script = InputScript::Parse("1 0 down 360 640\n2 0 move 720 1280\n3 0 up 90 160\n", error);
    ASSERT_TRUE(script);
    // With a 720 by 1280 default, x is 360 * 350 / 720 = 175 and y is 640 * 622 / 1280 = 311.
    engine::Screen::SetSize(350, 622);
    script->InstallAsFeed();
    Frames(1, 0.02);
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition(0).x, 175.0f);
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition(0).y, 311.0f);
    // The size changes while the same script is feeding, so a scale worked out once at install
    // would fail the next checks.
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    Frames(1, 0.02);
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition(0).x, 720.0f);
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition(0).y, 1280.0f);
    engine::Screen::SetSize(1440, 2560);
    Frames(1, 0.02);
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition(0).x, 180.0f);
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition(0).y, 320.0f);
    // Put back so that the doubled size does not carry over into later tests.
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST(InputScriptTest, TheProgramTakesTheScriptAsAnOption) {
    std::string error;
    auto options = app::ParseProgramOptions({"--headless", "--input", "moves.txt"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->inputScript, "moves.txt");
    EXPECT_FALSE(app::ParseProgramOptions({"--input"}, error));
}

}  // namespace
