#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticsTestKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "gameplay/analytics/MilestoneBalancyLoaded.h"
#include "gameplay/analytics/MilestoneLoadingScreen.h"
#include "gameplay/analytics/MilestoneSplashScreen.h"
#include "settings/server/BalancyBootstrapEvents.h"

namespace {

using analyticstest::AnalyticsTest;

std::vector<std::string> MilestoneNames() {
    std::vector<std::string> names;
    for (const analyticstest::Sent& sent : analyticstest::Journal())
        if (sent.name == "milestone") names.push_back(sent.String("generic_string_0"));
    return names;
}

}  // namespace

// The views report the loading funnel: each view when it first shows and when
// it goes, the LiveOps data once loaded; each once per install.
TEST_F(AnalyticsTest, LoadingViewsAndTheLiveOpsDataReportTheirMilestonesOnce) {
    analyticstest::Journal().clear();
    // The start-up makes the loading screen before the splash, in the same frame.
    engine::Handle<engine::GameObject> loading = engine::GameObject::Create("Loading");
    loading->AddComponent<MilestoneLoadingScreen>();
    engine::Handle<engine::GameObject> splash = engine::GameObject::Create("Splash");
    splash->AddComponent<MilestoneSplashScreen>();
    MilestoneBalancyLoaded::Create();
    EXPECT_TRUE(MilestoneNames().empty()) << "nothing before the first frame";
    Frame(2);
    EXPECT_EQ(MilestoneNames(), (std::vector<std::string>{"vorlen_splash_open", "vorlen_loading_open"}))
        << "the funnel's order, whichever view starts first";

    engine::Object::Destroy(splash.get());
    Frame();
    BalancyBootstrapEvents::SendEverythingLoaded();
    Frame();
    EXPECT_FALSE(engine::GameObject::Find("MilestoneBalancyLoaded")) << "it removes itself once reported";
    BalancyBootstrapEvents::SendEverythingLoaded();
    engine::Object::Destroy(loading.get());
    Frame();
    EXPECT_EQ(MilestoneNames(), (std::vector<std::string>{"vorlen_splash_open", "vorlen_loading_open",
                                                          "vorlen_splash_close", "balancy_loaded",
                                                          "vorlen_loading_close"}));

    // A second boot of the same install sends none of them again.
    analyticstest::Journal().clear();
    engine::GameObject::Create("Splash again")->AddComponent<MilestoneSplashScreen>();
    Frame(2);
    EXPECT_TRUE(MilestoneNames().empty());
}
