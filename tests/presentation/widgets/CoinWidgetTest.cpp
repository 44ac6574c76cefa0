/*
 * Drives a coin counter through money events, direct value calls and engine frames, then checks
 * the shown number, the label text and the tally sound. Each test builds its widget with
 * MakeWidget, which puts a balance in the fixture's in-memory bank before the widget exists. Time
 * moves only when the test steps frames, so the value after a given number of frames is exact.
 * CountShown records the run of a count, and the tests compare its start, its end and the state of
 * the sound with what they expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "presentation/audio/AudioChannel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "presentation/widgets/CoinWidget.h"
#include "tests/presentation/widgets/WidgetServices.h"

namespace {

using engine::Handle;
using VLGameCore::Events::GameCoreEvents;
using VLUserInterface::CoinWidget;

class CoinWidgetTest : public widgettest::WidgetTest {
protected:
    // The base SetUp wipes the process-wide statics, so publishing has to come after it or the
    // services would be gone again.
    void SetUp() override {
        WidgetTest::SetUp();
        PublishServices();
    }

    // The balance goes into the bank before the widget is added, because the widget takes its
    // starting number from there. The label is handed over last and is filled at once: the
    // localisation test reads it without stepping a frame. Each call replaces the fixture's label,
    // so it refers to the newest widget.
    Handle<CoinWidget> MakeWidget(int64_t balance, bool localised = false) {
        bank.balances["coin"] = balance;
        auto object = engine::GameObject::Create("Coins");
        label = engine::GameObject::Create("Amount")->AddComponent<engine::UI::Text>();
        label->transform()->SetParent(object->transform(), false);
        auto widget = object->AddComponent<CoinWidget>();
        widget->SetLocalised(localised);
        widget->SetCurrencyID("coin");
        widget->SetCurrentMoney(Handle<engine::GameObject>(label->gameObject()));
        return widget;
    }
    // The distinct numbers shown, frame by frame, until the count has settled.
    std::vector<int64_t> CountShown(const Handle<CoinWidget>& widget, int frames = 80) {
        std::vector<int64_t> shown;
        // 80 frames of 0.05 s make 4 s, less than the 5 s tally clips, so a tally that is silent
        // afterwards was stopped and did not simply run out.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Repeats in a row are dropped, so the frames after the count has settled add nothing
            // and back() is the final number.
            if (shown.empty() || shown.back() != widget->GetShownValue()) shown.push_back(widget->GetShownValue());
        }
        return shown;
    }
    // The widget has no tally source before its first count, and that reads as not playing.
    bool TallyPlaying(const Handle<CoinWidget>& widget) const {
        engine::AudioSource* source = widget->GetTallySource().get();
        return source && source->isPlaying();
    }

    Handle<engine::UI::Text> label;
};

TEST_F(CoinWidgetTest, CountsUpAndDownInQuarterStepsAndEndsExactlyOnTheTarget) {
    struct Case {
        int64_t from, to;
        std::vector<int64_t> start;
        const char* tally;
    };
    // Each step is a quarter of the distance left, cut to a whole number. From 0 to 100: 100/4 =
    // 25, 75/4 = 18 gives 43, 57/4 = 14 gives 57, 43/4 = 10 gives 67, 33/4 = 8 gives 75. Counting
    // down mirrors this.
    const Case cases[] = {
        {0, 100, {25, 43, 57, 67, 75}, "TallyUp"},
        {100, 0, {75, 57, 43, 33, 25}, "TallyDown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Handle<CoinWidget> widget = MakeWidget(c.from);
        Frames(1);
        ASSERT_EQ(widget->GetShownValue(), c.from);
        GameCoreEvents::SendMoneyValueChanged(c.to, std::string("coin"), c.to - c.from);
        EXPECT_EQ(widget->GetTargetValue(), c.to);
        // No frame has run since the event, so only the target may have moved by now.
        EXPECT_EQ(label->text(), std::to_string(c.from)) << "the count starts from the old balance";

        std::vector<int64_t> shown = CountShown(widget);
        // Guards the index arithmetic below: five opening values and at least two more must exist.
        ASSERT_GE(shown.size(), c.start.size() + 2);
        EXPECT_EQ(std::vector<int64_t>(shown.begin(), shown.begin() + 5), c.start);
        EXPECT_EQ(shown.back(), c.to);
        // The last steps move by one.
        EXPECT_EQ(std::llabs(shown[shown.size() - 1] - shown[shown.size() - 2]), 1);
        EXPECT_EQ(label->text(), std::to_string(c.to));
        ASSERT_TRUE(widget->GetTallySource());
        EXPECT_EQ(widget->GetTallySource()->clip()->name(), c.tally);
        EXPECT_FALSE(TallyPlaying(widget)) << "the tally ends with the count";
        // Removes the widget before the next case, so that a single widget reacts to the next
        // "coin" event.
        engine::Object::DestroyImmediate(widget->gameObject());
    }
}

TEST_F(CoinWidgetTest, IgnoresOtherCurrenciesAndDoesNotRestartOnTheSameTarget) {
    Handle<CoinWidget> widget = MakeWidget(10);
    Frames(1);
    // The amounts would fit a balance of 10 (10 + 490 = 500), so the currency ID alone is what
    // makes the widget ignore this event.
    GameCoreEvents::SendMoneyValueChanged(500, std::string("gem"), 490);
    Frames(10);
    EXPECT_EQ(widget->GetShownValue(), 10);
    EXPECT_FALSE(widget->GetTallySource());

    GameCoreEvents::SendMoneyValueChanged(90, std::string("coin"), 80);
    // In quarter steps three frames lead from 10 to 30, 45 and 56, which lies strictly between
    // both ends as the two assertions need.
    Frames(3);
    const int64_t midway = widget->GetShownValue();
    ASSERT_GT(midway, 10);
    ASSERT_LT(midway, 90);
    // The same balance again: the count goes on from where it is.
    GameCoreEvents::SendMoneyValueChanged(90, std::string("coin"), 0);
    EXPECT_EQ(widget->GetShownValue(), midway);
    std::vector<int64_t> shown = CountShown(widget);
    EXPECT_EQ(shown.back(), 90);
    // The first frame after the repeated event must already be past midway; a restart from 10
    // would show a lower number here.
    EXPECT_GT(shown.front(), midway);

    // After the count, the same balance again changes nothing and plays nothing.
    GameCoreEvents::SendMoneyValueChanged(90, std::string("coin"), 0);
    Frames(2);
    EXPECT_FALSE(TallyPlaying(widget));
    EXPECT_EQ(widget->GetShownValue(), 90);
}

TEST_F(CoinWidgetTest, EachCountPlaysItsTallyAndItsEndLeavesOtherEffectsPlaying) {
    // A 60 s clip outlasts the 4 s of CountShown. With the fixture's 0.2 s clip the effect would
    // end by itself and the check after the count would prove nothing.
    sounds->ButtonPositive.audioClip = engine::AudioClip::Create("ButtonPositive", 60.0f);
    Handle<CoinWidget> widget = MakeWidget(0);
    Frames(1);
    // The second round counts on from 40 with the same widget, so the tally must start again after
    // it has been stopped once.
    for (int64_t target : {40, 120}) {
        SCOPED_TRACE(target);
        widget->SetValue(target, true);
        Frames(1);
        EXPECT_TRUE(TallyPlaying(widget));
        // Another effect starts on the effects channel while the count runs.
        audio->Play(&sounds->ButtonPositive, VLAudio::AudioManager::CHANNEL_SFX, 0, true);
        CountShown(widget);
        EXPECT_EQ(widget->GetShownValue(), target);
        EXPECT_FALSE(TallyPlaying(widget));
        EXPECT_EQ(EffectPlaying(), "ButtonPositive") << "the end of the count stops only its own sound";
    }
    // Heard like any effect: through the effects group of the mixer.
    EXPECT_EQ(widget->GetTallySource()->outputAudioMixerGroup(),
              audio->GetChannel(VLAudio::AudioManager::CHANNEL_SFX)->GetAudioMixerGroup());
}

TEST_F(CoinWidgetTest, ASpeedOfZeroOrLessCountsAsOne) {
    // Dividing the distance by the speed would fail at 0 and move away from the target at -3.
    // Taken as 1, the first step is 57/1 = 57, the whole way in one frame.
    for (int32_t speed : {0, -3}) {
        SCOPED_TRACE(speed);
        Handle<CoinWidget> widget = MakeWidget(0);
        Frames(1);
        widget->SetValueInterpSpeed(speed);
        widget->SetValue(57, true);
        Frames(1);
        EXPECT_EQ(widget->GetShownValue(), 57) << "one whole step";
        engine::Object::DestroyImmediate(widget->gameObject());
    }
    // Switched on with a speed below 2, it counts in whole steps too.
    bank.balances["coin"] = 5;
    auto object = engine::GameObject::Create("Coins");
    // Switched off before the widget is added, so the speed of -8 is in place by the time the
    // widget is switched on.
    object->SetActive(false);
    auto widget = object->AddComponent<CoinWidget>();
    widget->SetValueInterpSpeed(-8);
    object->SetActive(true);
    EXPECT_EQ(widget->GetValueInterpSpeed(), 1);
    // Neither a currency ID nor a label was set here, so this relies on the widget starting out
    // with "coin" and coping without a text.
    EXPECT_EQ(widget->GetShownValue(), 5);
}

TEST_F(CoinWidgetTest, ShowsTheNumberInTheLocalisedPatternOrWithItsAffixes) {
    Handle<CoinWidget> widget = MakeWidget(1250, true);
    EXPECT_EQ(label->text(), "1,250");
    widget->SetLocalised(false);
    widget->SetCurrencyAffixes("x", " coins");
    // The number stays 1250, yet the label must be written anew to pick up the affixes. With false
    // as the second argument it changes without a frame.
    widget->SetValue(1250, false);
    EXPECT_EQ(label->text(), "x1250 coins");
    EXPECT_EQ(widget->GetTextKind(), CoinWidget::TextKind::UIText);
}

}  // namespace
