/*
 * Checks how thermal and power-save changes travel from the monitor's setters to its subscribers.
 * A setter updates the current state at once, but handlers hear of it only while the monitor is
 * listening and only if the value differs. A handler subscribed without a poster runs inside the
 * setter, while one with a poster is handed over as an action, which the fixture queues until
 * Pump.
 */
#include "platform/system/ThermalMonitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::ThermalMonitor;
using platform::ThermalStatus;

class ThermalMonitorTest : public ::testing::Test {
protected:
    // The monitor's state and subscribers are static, and the handlers here point into the
    // fixture. Resetting before and after gives each test a clean start and leaves no handler
    // pointing at a destroyed fixture.
    void SetUp() override { ThermalMonitor::Reset(); }
    void TearDown() override { ThermalMonitor::Reset(); }

    // Stands in for the main-thread dispatcher.
    ThermalMonitor::Poster Poster()
    {
        return [this](std::function<void()> action) { posted.push_back(std::move(action)); };
    }
    void Pump()
    {
        // The queue is taken out before anything runs, so an action that posts another does not
        // alter the vector being walked; the new one waits for the next Pump.
        auto actions = std::move(posted);
        posted.clear();
        for (auto& action : actions)
            action();
    }

    std::vector<std::function<void()>> posted;
    std::vector<std::string> seen;
};

TEST_F(ThermalMonitorTest, TheDesktopIsNominalWithoutPowerSave)
{
    EXPECT_EQ(ThermalMonitor::CurrentThermalStatus(), ThermalStatus::None);
    EXPECT_FALSE(ThermalMonitor::IsPowerSaveMode());
    EXPECT_FALSE(ThermalMonitor::IsListening());
    EXPECT_STREQ(platform::ThermalStatusName(ThermalStatus::Moderate), "Moderate");
    EXPECT_STREQ(platform::ThermalStatusName(ThermalStatus::Shutdown), "Shutdown");
}

TEST_F(ThermalMonitorTest, ChangesAreReportedOnlyWhileListeningAndOnlyWhenTheyChangeSomething)
{
    ThermalMonitor::SubscribeThermalStatusChanged(
        [this](ThermalStatus s) { seen.push_back(std::string("thermal:") + platform::ThermalStatusName(s)); });
    ThermalMonitor::SubscribePowerSaveModeChanged(
        [this](bool on) { seen.push_back(on ? "power:on" : "power:off"); });

    ThermalMonitor::SetThermalStatus(ThermalStatus::Light);  // not listening yet: state only
    EXPECT_EQ(ThermalMonitor::CurrentThermalStatus(), ThermalStatus::Light);
    EXPECT_TRUE(seen.empty());

    ThermalMonitor::StartListening();
    // Light was stored before listening began, and it still counts as the old value, so setting it
    // again reports nothing.
    ThermalMonitor::SetThermalStatus(ThermalStatus::Light);  // no change
    ThermalMonitor::SetThermalStatus(ThermalStatus::Severe);
    ThermalMonitor::SetPowerSaveMode(true);
    ThermalMonitor::SetPowerSaveMode(true);
    ThermalMonitor::SetPowerSaveMode(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"thermal:Severe", "power:on", "power:off"}));
}

TEST_F(ThermalMonitorTest, PostedNotificationsRunOnThePumpAndNotAfterUnsubscribing)
{
    ThermalMonitor::StartListening();
    const auto kept = ThermalMonitor::SubscribeThermalStatusChanged(
        [this](ThermalStatus s) { seen.push_back(std::string("kept:") + platform::ThermalStatusName(s)); }, Poster());
    const auto dropped = ThermalMonitor::SubscribeThermalStatusChanged(
        [this](ThermalStatus) { seen.push_back("dropped"); }, Poster());
    // An empty handler is not subscribed, and the id 0 says so.
    EXPECT_EQ(ThermalMonitor::SubscribeThermalStatusChanged({}), 0u);

    ThermalMonitor::SetThermalStatus(ThermalStatus::Critical);
    EXPECT_TRUE(seen.empty());  // waits for the owner's thread
    // The change was made before this call, so whether the subscription still exists has to be
    // decided when the action runs, not when it is posted.
    ThermalMonitor::Unsubscribe(dropped);
    Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"kept:Critical"}));

    ThermalMonitor::Unsubscribe(kept);
    ThermalMonitor::SetThermalStatus(ThermalStatus::None);
    Pump();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ThermalMonitorTest, AThrowingHandlerDoesNotStopTheOthers)
{
    ThermalMonitor::StartListening();
    // Throws an int, which a catch for std::exception would miss. It subscribes first, so the
    // second handler is reached only if the monitor goes on after the throw.
    ThermalMonitor::SubscribePowerSaveModeChanged([](bool) { throw 1; });
    ThermalMonitor::SubscribePowerSaveModeChanged([this](bool) { seen.push_back("second"); });
    ThermalMonitor::SetPowerSaveMode(true);
    EXPECT_EQ(seen, std::vector<std::string>{"second"});
}

} // namespace
