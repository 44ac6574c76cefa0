/*
 * Runs the LiveOps backend plug-in through whole start-ups and checks what the game is told, in
 * which order, and what is left in the preferences and stored profiles. Start() initialises the
 * backend and then the settings source, and the loading goes on over the following frames, so
 * tests step frames before looking at results. Subscriptions made in SetUp write the milestones,
 * player news and settings updates into one trace, while the client's journal, the log and the
 * analytics provider show the effects outside those events. Preferences and stored profiles decide
 * whether a start counts as new, as a reinstall or as a forced clear, so they have to be prepared
 * before Start().
 */
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/game/GameCore.h"
#include "core/settings/services/Analytics.h"
#include "engine/runtime/Application.h"
#include "platform/encoding/Base64.h"
#include "settings/callbacks/MySmartObjectsEvents.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/ProfileData.h"
#include "settings/server/ABAnalytics.h"
#include "settings/server/BalancyBootstrapEvents.h"
#include "settings/server/BalancyGameSettingsInterface.h"
#include "settings/server/BalancyServerInterface.h"
#include "tests/settings/LiveOpsTestKit.h"

namespace {

using Balancy::Data::ProfileData;
using platform::liveops::LiveOpsClient;
using ZUDiru::Events::CoreEvents;

// Has to match the ApiEndPoint in kSettings, since the tests use it to tell remote settings from
// defaults.
constexpr const char* kEndpoint = "https://collector.invalid/v1";

// The top records refer to their "General" records by $id, so reading a value such as the endpoint
// also proves that the link was followed.
constexpr const char* kSettings = R"({"models": [
    {"$type": "Settings.Core.Analytics", "$id": "analytics", "General": "analytics_general"},
    {"$type": "Settings.Core.AnalyticsGeneral", "$id": "analytics_general", "CountToSend": 7,
     "ApiEndPoint": "https://collector.invalid/v1"},
    {"$type": "Settings.Core.GameCore", "$id": "core", "General": "core_general"},
    {"$type": "Settings.Core.GameCoreGeneral", "$id": "core_general", "TimeoutOnSubsequentBoots": 2500}]})";

// The LiveOps backend plug-in on a start-up object with the settings plug-in
// beside it, over the stand-in client, with the milestones, player news and
// settings updates in `trace` in the order they came.
class BalancyServerInterfaceTest : public liveopstest::LiveOpsTest {
protected:
    void SetUp() override {
        LiveOpsTest::SetUp();
        StartCoreServices();
        // The content has to be in place before the client starts, because a start loads whatever
        // has been shipped by then.
        Ship("Settings.Core", kSettings);
        host = engine::GameObject::Create("Bootstrap");
        server = host->AddComponent<BalancyServerInterface>();
        server->SetGameId("timber-tumble");
        server->SetPublicKey("test-key");
        BalancyServerInterface::DesktopSettings desktop;
        desktop.contentFolder = Content();
        desktop.dataFolder = LiveOpsData();
        // Comes back as the game_device_country of player_created in the first-start test.
        desktop.country = "GB";
        server->SetDesktopSettings(desktop);
        settingsInterface = host->AddComponent<BalancyGameSettingsInterface>();
        settingsManager = std::make_unique<VLGameSettings::GameSettingsManager>();
        ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(settingsManager.get());

        BalancyBootstrapEvents::LoadingInternalStatus.Subscribe(
            [this](int32_t status) { trace.push_back("status " + std::to_string(status)); });
        BalancyBootstrapEvents::DocumentsLoaded.Subscribe([this] { trace.push_back("DocumentsLoaded"); });
        BalancyBootstrapEvents::ProfileDataLoaded.Subscribe([this] { trace.push_back("ProfileDataLoaded"); });
        BalancyBootstrapEvents::EverythingLoaded.Subscribe([this] { trace.push_back("EverythingLoaded"); });
        BalancyBootstrapEvents::ProfileWasReset.Subscribe([this] {
            trace.push_back("ProfileWasReset");
            // Read inside the event, so a test can tell whether the version was already written
            // when the reset was announced, which the final state would not show.
            versionAtReset = prefs->GetString(BalancyServerInterface::PROFILE_VERSION);
        });
        CoreEvents::PlayerCreated.Subscribe([this] { trace.push_back("PlayerCreated"); });
        CoreEvents::PlayerUpdated.Subscribe([this] { trace.push_back("PlayerUpdated"); });
        // Added before the settings source's own handler, as the early readers of the start-up are.
        VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] {
            trace.push_back("GameSettingsUpdated");
            auto tree = ZUDiru::Umbrella::GameSettings()->GetGameSettings();
            // Keeps the tree as it was during the event. If the cached tree were replaced only by
            // a later handler, this early reader would hold an old one.
            treeSeenByEarlyReader = tree;
            endpointSeenByEarlyReader = tree && tree->Analytics() ? tree->Analytics()->ApiEndPoint() : std::nullopt;
        });
    }
    void TearDown() override {
        LiveOpsTest::TearDown();
        settingsManager.reset();
        // The platform is process-wide and the last test changes it, so it is put back for
        // whatever runs next.
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    }

    // As the start-up does in its server-systems step: the backend, then the settings source.
    void Start() {
        server->Initialise(*server, {});
        settingsManager->Initialise(settingsInterface);
    }
    void StartAndLoad() {
        Start();
        // Start() only begins the loading; four frames are enough for an ordinary start to reach
        // EverythingLoaded, but a start that resets the profile needs more.
        Frames(4);
    }
    static LiveOpsClient& client() { return LiveOpsClient::Instance(); }
    std::shared_ptr<ProfileData> Profile() const { return UserProfile::Get<ProfileData>(); }
    bool Traced(const std::string& entry) const {
        for (const std::string& e : trace)
            if (e == entry) return true;
        return false;
    }
    // Returns the first position, or -1 if the entry is missing. As -1 is smaller than any real
    // position, an order check needs a separate check that the earlier entry exists.
    int TraceIndex(const std::string& entry) const {
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i] == entry) return static_cast<int>(i);
        return -1;
    }
    // Looks at what was asked of the client, not at what the game was told, so a restart request
    // can be seen apart from the ProfileWasReset event.
    bool Journalled(const std::string& entry) const {
        for (const std::string& e : client().Journal())
            if (e == entry) return true;
        return false;
    }

    engine::Handle<engine::GameObject> host;
    engine::Handle<BalancyServerInterface> server;
    engine::Handle<BalancyGameSettingsInterface> settingsInterface;
    std::unique_ptr<VLGameSettings::GameSettingsManager> settingsManager;
    std::vector<std::string> trace;
    // The marker tells "no reset was announced" apart from "a reset was announced while no version
    // was stored", which would leave an empty string.
    std::string versionAtReset = "<no reset>";
    std::shared_ptr<const VLGameSettings::GameSettings> treeSeenByEarlyReader;
    VLGameSettings::Text endpointSeenByEarlyReader;
};

TEST_F(BalancyServerInterfaceTest, AFirstStartAnnouncesThePlayerAndTheMilestonesInOrder) {
    client().SetAbTests({{"board_colour", "blue"}});
    StartAndLoad();
    // The comparison covers the whole trace, so an additional or repeated event fails it as well
    // as a wrong order. The player is announced before the settings update, and the profile only
    // after the documents.
    EXPECT_EQ(trace, (std::vector<std::string>{"status 0", "status 1", "status 2", "PlayerCreated",
                                               "GameSettingsUpdated", "DocumentsLoaded", "status 3",
                                               "ProfileDataLoaded", "EverythingLoaded"}));
    const int status = LineOf("***=> STATUS StaticDataLoaded");
    const int ready = LineOf("Balancy Init Complete: True, deploy version = ");
    const int profile = LineOf("USER PROFILE LOADED UserProfile");
    const int test = LineOf("=> test: board_colour ; Variant = blue");
    const int user = LineOf("User ID = " + client().UserId());
    // Checking only the first position against 0 is enough: the strict chain then forces the
    // others above it, so none of them can be the -1 of a missing line.
    EXPECT_TRUE(status >= 0 && status < ready && ready < profile && profile < test && test < user);

    EXPECT_EQ(prefs->GetString(BalancyServerInterface::PROFILE_VERSION), "1.0.0.2375");
    ASSERT_TRUE(Profile());
    EXPECT_TRUE(Profile()->CoreData()->Installed());
    // Checks the stored copy too, since a flag set only in memory would be lost at the next start.
    EXPECT_NE(StoredRoot(client().UserId(), "ProfileData").find(R"("Installed":true)"), std::string::npos);

    ASSERT_EQ(provider->Named("player_created").size(), 1u);
    EXPECT_EQ(liveopstest::TextOf(provider->Named("player_created")[0], "game_device_country"), "GB");
    EXPECT_EQ(provider->Named("game_settings_received").size(), 1u);
    const auto abTests = provider->Named("ab_test");
    ASSERT_EQ(abTests.size(), 1u);
    EXPECT_EQ(liveopstest::TextOf(abTests[0], "generic_string_0"), "board_colour");
    EXPECT_EQ(liveopstest::TextOf(abTests[0], "generic_string_1"), "blue");

    EXPECT_TRUE(server->HasPlayer());
    EXPECT_TRUE(server->GetIsLiveEnvironment());
    EXPECT_EQ(server->GetPlatformID(), "android");
    EXPECT_EQ(BalancyServerInterface::Environment(), 2);
}

TEST_F(BalancyServerInterfaceTest, TheSecondStartIsAnUpdateAndKeepsTheProfile) {
    StartAndLoad();
    const std::string userId = client().UserId();
    const std::string playerId = server->GetPlayerID();
    // Gives the profile one more frame to be stored with the player id before the process is
    // treated as ended.
    Frames(1);

    // A new process on the same device and data folder.
    auto keptPrefs = prefs;
    // The extra TearDown and SetUp stand for a restart within one test; the framework's own
    // TearDown at the end then pairs with this second SetUp.
    TearDown();
    SetUp();
    // Puts the first run's preferences back in place of those from the new SetUp. Without the
    // stored profile version this start would look like a new install and reset the profile.
    platform::Prefs::SetStore(keptPrefs);
    prefs = keptPrefs;
    // The trace is a member that outlives the restart, so the first run's PlayerCreated would
    // otherwise fail the checks below.
    trace.clear();
    StartAndLoad();
    EXPECT_EQ(client().UserId(), userId);
    EXPECT_EQ(client().ContentOrigin(), "local copy");
    EXPECT_TRUE(Traced("PlayerUpdated"));
    EXPECT_FALSE(Traced("PlayerCreated"));
    EXPECT_FALSE(Traced("ProfileWasReset"));
    EXPECT_TRUE(Traced("EverythingLoaded"));
    EXPECT_EQ(server->GetPlayerID(), playerId);
}

TEST_F(BalancyServerInterfaceTest, AReinstallResetsTheProfileAndWritesTheVersionOnlyOnceTheResetIsDone) {
    SignInAs("u1");
    // A profile marked as installed, together with preferences that hold no profile version, is
    // what makes this start a reinstall: the server remembers the player but the device does not.
    StoreRoot("u1", "ProfileData", R"({"CoreData": {"Installed": true, "VorlenPlayerId": "P_old"}})");
    Start();
    // Steps one frame at a time and stops as soon as the reset is reported, to catch the state
    // between the request and its completion. The limit of ten keeps a missing report from looping
    // forever.
    int frames = 0;
    while (!Said("New install, resetting Balancy profile: User ID: u1") && frames++ < 10) Frames(1);
    ASSERT_TRUE(Said("New install, resetting Balancy profile: User ID: u1"));
    // A run that ended now would reset again at its next start.
    EXPECT_EQ(prefs->GetString(BalancyServerInterface::PROFILE_VERSION), "");
    // The old profile must not be announced, or the game would work with data that is about to be
    // dropped.
    EXPECT_FALSE(Traced("ProfileDataLoaded"));

    Frames(6);
    EXPECT_TRUE(Journalled("RestartUserProfile"));
    // The version is stored before ProfileWasReset goes out, so its handlers already find it.
    EXPECT_EQ(versionAtReset, "1.0.0.2375");
    // The restarted profile arrives afresh, and only then is the game told.
    const int reset = TraceIndex("ProfileWasReset");
    const int loaded = TraceIndex("ProfileDataLoaded");
    // Needed before the next check: with a missing reset at -1, any position of ProfileDataLoaded
    // would count as later.
    ASSERT_GE(reset, 0);
    EXPECT_GT(loaded, reset);
    EXPECT_GT(TraceIndex("EverythingLoaded"), loaded);
    ASSERT_TRUE(Profile());
    // The old player id has gone with the old profile, while the installed flag is set again on
    // the new one.
    EXPECT_FALSE(Profile()->CoreData()->VorlenPlayerId());
    EXPECT_TRUE(Profile()->CoreData()->Installed());
}

TEST_F(BalancyServerInterfaceTest, AReinstallThatKeepsItsProfileIsNotReset) {
    SignInAs("u1");
    StoreRoot("u1", "ProfileData", R"({"CoreData": {"Installed": true, "VorlenPlayerId": "P_old"}})");
    // Has to be set before the start, since the choice between resetting and keeping is made when
    // the profile arrives.
    server->SetKeepProfileBetweenReinstalls(true);
    StartAndLoad();
    EXPECT_FALSE(Journalled("RestartUserProfile"));
    EXPECT_FALSE(Said("New install, resetting"));
    EXPECT_TRUE(Traced("ProfileDataLoaded"));
    EXPECT_EQ(server->GetPlayerID(), "P_old");
    // The version is written although nothing was reset, so the next start is no longer taken for
    // a reinstall.
    EXPECT_EQ(prefs->GetString(BalancyServerInterface::PROFILE_VERSION), "1.0.0.2375");
}

TEST_F(BalancyServerInterfaceTest, AForcedClearWipesThePreferencesAndTheSaveDataInMemory) {
    SignInAs("u1");
    // With the version present the start is not a new install, which is the condition for the
    // forced-clear flag to be looked at.
    prefs->SetString(BalancyServerInterface::PROFILE_VERSION, "1.0.0.2375");
    prefs->SetInt(BalancyServerInterface::FORCE_CLEAR_PROFILE, 1);
    // A key the plug-in knows nothing about, to show that the whole store is wiped and not just
    // the profile's own keys.
    prefs->SetString("some_other_key", "x");
    saveData->Save();
    bool anyData = false;
    for (const auto& bucket : saveData->GetBuckets()) anyData = anyData || !bucket->GetData().empty();
    // Without some data beforehand, the checks for empty buckets further down would prove nothing.
    ASSERT_TRUE(anyData);

    StartAndLoad();
    // The restarted profile has to arrive after the reset, which takes more frames than a plain
    // start.
    Frames(4);
    EXPECT_TRUE(Said("Force reset, resetting Balancy profile: User ID: u1"));
    EXPECT_TRUE(Journalled("RestartUserProfile"));
    EXPECT_FALSE(prefs->HasKey("some_other_key"));
    EXPECT_FALSE(prefs->HasKey(BalancyServerInterface::FORCE_CLEAR_PROFILE));
    // The wipe removes the version too, so finding it here means it was written again before the
    // reset was announced. Otherwise the next start would reset once more.
    EXPECT_EQ(versionAtReset, "1.0.0.2375");
    for (const auto& bucket : saveData->GetBuckets())
        EXPECT_TRUE(bucket->GetData().empty()) << bucket->GetBucketKey();
    // The next save writes the emptied buckets, not the old values.
    saveData->Save();
    for (const auto& bucket : saveData->GetBuckets()) {
        const std::string stored = prefs->GetString(bucket->GetBucketKey());
        // Looks for the boot counter in the stored text: buckets cleared in the preferences but
        // not in memory would bring it back with this save.
        EXPECT_EQ(stored.find("stats_boot_count"), std::string::npos) << bucket->GetBucketKey();
    }
}

TEST_F(BalancyServerInterfaceTest, AForcedClearIsNotLookedAtOnTheFirstDeliveryOfAnInstall) {
    SignInAs("u1");
    // The same flag as in the previous test, but without a stored version, and no installed
    // profile is stored for the user. This start is a plain first install, so neither the wipe nor
    // the profile restart takes place.
    prefs->SetInt(BalancyServerInterface::FORCE_CLEAR_PROFILE, 1);
    prefs->SetString("some_other_key", "x");
    StartAndLoad();
    EXPECT_TRUE(prefs->HasKey("some_other_key"));
    EXPECT_FALSE(Journalled("RestartUserProfile"));
    EXPECT_TRUE(Traced("ProfileDataLoaded"));
}

TEST_F(BalancyServerInterfaceTest, AnEarlierBackendsPlayerIdWinsAndTheNewUserIsAnUpdate) {
    prefs->SetString(BalancyServerInterface::ORRIN_PLAYER_ID, "orrin-7");
    StartAndLoad();
    // Guards the point of the test: for a returning user PlayerUpdated would be expected anyway,
    // whereas here the earlier backend's id alone turns a new user into an update.
    ASSERT_TRUE(client().IsNewUser());
    EXPECT_TRUE(Traced("PlayerUpdated"));
    EXPECT_FALSE(Traced("PlayerCreated"));
    EXPECT_EQ(server->GetPlayerID(), "orrin-7");
    // The earlier id is answered from the preferences and is not copied into the profile, and no
    // new one is made beside it.
    EXPECT_FALSE(Profile()->CoreData()->VorlenPlayerId());
}

TEST_F(BalancyServerInterfaceTest, APlayerIdIsMadeOnceForASignedInProfileAndKept) {
    Start();
    EXPECT_EQ(server->GetPlayerID(), "Unknown user id") << "nothing is made before the core record is there";
    Frames(4);
    ASSERT_TRUE(Profile());
    const std::string id = server->GetPlayerID();
    // The id consists of a fixed prefix, four groups of 8, 4, 4 and 4 lower-case hex digits, and
    // the profile's id at the end, which is why it cannot be made before a profile is there.
    EXPECT_TRUE(std::regex_match(id, std::regex("P_player_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}_B_" +
                                                client().ProfileId())))
        << id;
    EXPECT_EQ(server->GetPlayerID(), id);
    EXPECT_EQ(Profile()->CoreData()->VorlenPlayerId(), Balancy::Data::Text(id));
    // The id is in the record at once but reaches the stored profile only with a later frame.
    Frames(1);
    EXPECT_NE(StoredRoot(client().UserId(), "ProfileData").find(id), std::string::npos);
}

TEST_F(BalancyServerInterfaceTest, AnOfflineProfileGetsNoPlayerId) {
    auto config = ClientConfig();
    config.offlineMode = true;
    StartClient(config);
    // The offline profile id is what the refusal depends on, so the test makes sure of it before
    // going on.
    ASSERT_EQ(client().ProfileId(), "LocalUser");
    struct Case {
        std::optional<std::string> stored;
        std::string expected;
    };
    // Absent and empty differ: without a stored id the answer is the placeholder text, while a
    // stored empty id is returned as it is.
    for (const Case& c : {Case{std::nullopt, "Unknown user id"}, Case{std::string(), ""}}) {
        auto record = ProfileData::Instantiate();
        record->CoreData()->SetVorlenPlayerId(c.stored);
        // Hands the record over as if it had just been loaded, so both cases run without another
        // start.
        UserProfile::OnSmartObjectLoaded<ProfileData>(record);
        EXPECT_EQ(server->GetPlayerID(), c.expected);
        // The placeholder must not be saved, or it would later be taken for a real player id.
        EXPECT_EQ(record->CoreData()->VorlenPlayerId(), c.stored) << "nothing is stored";
    }
}

TEST_F(BalancyServerInterfaceTest, TheInstallIdIsMadeOnceFrom128RandomBitsIn44Characters) {
    const std::string id = server->GetInstallID();
    // Base64 turns 3 bytes into 4 characters and pads the last group: 32 bytes need 11 groups, so
    // 44 characters.
    ASSERT_EQ(id.size(), 44u);
    auto bytes = platform::Base64::Decode(id);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 32u);
    // The id is kept in the preferences, which is how the second call gives the same one instead
    // of making another.
    EXPECT_EQ(prefs->GetString(BalancyServerInterface::INSTALL_ID), id);
    EXPECT_EQ(server->GetInstallID(), id);
    // Two installs in the same millisecond still differ.
    EXPECT_NE(BalancyServerInterface::MakeInstallId(1700000000000LL),
              BalancyServerInterface::MakeInstallId(1700000000000LL));
}

TEST_F(BalancyServerInterfaceTest, AFailedStartRaisesNoMilestones) {
    // Replaces the id from SetUp before the start, so that the client refuses to initialise.
    server->SetGameId("");
    StartAndLoad();
    EXPECT_TRUE(Said("[ERROR] the game id is empty"));
    EXPECT_TRUE(Said("Balancy Init Complete: False"));
    EXPECT_TRUE(Said("LiveOps did not start"));
    EXPECT_FALSE(Traced("DocumentsLoaded"));
    EXPECT_FALSE(Traced("PlayerCreated"));
    EXPECT_FALSE(Traced("PlayerUpdated"));
    EXPECT_FALSE(Traced("GameSettingsUpdated"));
    EXPECT_FALSE(Traced("EverythingLoaded"));
    // No settings may be reported either, so a caller can tell a failed start from one whose
    // settings are simply unchanged.
    EXPECT_FALSE(settingsInterface->HasSettings());
}

TEST_F(BalancyServerInterfaceTest, TheSettingsUpdateCarriesTheNewTreeToEveryHandler) {
    // A reader asks before the client has started: a tree of defaults, not the remote settings.
    settingsManager->Initialise(settingsInterface);
    // The tree exists even without a client, but its endpoint is absent, so readers have to cope
    // with missing values instead of a missing tree.
    auto early = ZUDiru::Umbrella::GameSettings()->GetGameSettings();
    ASSERT_TRUE(early && early->Analytics());
    EXPECT_FALSE(early->Analytics()->ApiEndPoint());
    EXPECT_FALSE(settingsInterface->HasSettings());

    // Runs in the opposite order to Start(), so the settings source is already holding a default
    // tree that the update has to replace.
    server->Initialise(*server, {});
    Frames(4);
    ASSERT_TRUE(Traced("GameSettingsUpdated"));
    EXPECT_EQ(endpointSeenByEarlyReader, VLGameSettings::Text(kEndpoint));
    // The same object, not merely equal values: the update built one tree, and later readers share
    // it with the handler.
    EXPECT_EQ(ZUDiru::Umbrella::GameSettings()->GetGameSettings(), treeSeenByEarlyReader);
    EXPECT_TRUE(settingsInterface->HasSettings());
    EXPECT_EQ(ZUDiru::Umbrella::GameSettings()->GetGameSettings()->GameCore()->TimeoutOnSubsequentBoots(), 2500);
}

TEST_F(BalancyServerInterfaceTest, WithoutANetworkAtReadinessNoUpdateComesAndTheTreeIsBuiltOnRequest) {
    // Must come before the start, because the network is looked at when the client becomes ready.
    platform::Reachability::SetInternetReachable(false);
    StartAndLoad();
    EXPECT_FALSE(Traced("GameSettingsUpdated"));
    EXPECT_TRUE(provider->Named("game_settings_received").empty());
    EXPECT_TRUE(Traced("DocumentsLoaded"));
    auto tree = ZUDiru::Umbrella::GameSettings()->GetGameSettings();
    // The shipped content is there even though no event came, so asking for the tree yields the
    // remote values and not the defaults.
    EXPECT_EQ(tree->Analytics()->ApiEndPoint(), VLGameSettings::Text(kEndpoint));
}

TEST_F(BalancyServerInterfaceTest, EverythingLoadedComesAgainButTheABTestsGoOutOnce) {
    // The second entry has a variant but no name and is left out, so one event is expected, not
    // two.
    client().SetAbTests({{"board_colour", "blue"}, {std::nullopt, "orphan"}});
    StartAndLoad();
    ASSERT_EQ(provider->Named("ab_test").size(), 1u);
    trace.clear();
    // Raises the client's "profile ready" signal by hand, as if the profile had arrived a second
    // time.
    Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Invoke();
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"ProfileDataLoaded", "EverythingLoaded"}));
    EXPECT_EQ(provider->Named("ab_test").size(), 1u);
}

TEST_F(BalancyServerInterfaceTest, ProgressContentUpdatesAndSegmentsAreLogged) {
    client().SetSegments({{"whales", 1, 2, 3, true}});
    StartAndLoad();
    EXPECT_TRUE(Said("Segment: whales; LastIn = 1; LastInSession = 2; LastOut = 3; IsIn = True"));
    trace.clear();
    // A status outside the known ones is still logged, as Unknown, but raises no status event.
    server->OnProgress(static_cast<platform::liveops::LoadingStatus>(7));
    server->OnContentUpdated(2);
    EXPECT_TRUE(Said("***=> STATUS Unknown"));
    EXPECT_TRUE(Said("Content Updated 2"));
    EXPECT_TRUE(trace.empty()) << "neither a milestone nor a settings update";
}

TEST_F(BalancyServerInterfaceTest, ABTestDataWithoutANameSendsNothing) {
    // An absent name or an absent variant is enough to drop the event; each is tried alone, so a
    // check of just one of them would fail.
    ABAnalytics::SendABTestData(std::nullopt, std::string("blue"));
    ABAnalytics::SendABTestData(std::string("board_colour"), std::nullopt);
    EXPECT_TRUE(provider->Named("ab_test").empty());
    ABAnalytics::SendABTestData(std::string(""), std::string(""));
    EXPECT_EQ(provider->Named("ab_test").size(), 1u) << "empty names are names";
}

TEST_F(BalancyServerInterfaceTest, ThePlatformMapsToTheClientsStores) {
    struct Case {
        engine::RuntimePlatform platform;
        int32_t client;
    };
    for (const Case& c : {Case{engine::RuntimePlatform::IPhonePlayer, 8}, Case{engine::RuntimePlatform::Android, 7},
                          Case{engine::RuntimePlatform::LinuxPlayer, 1}}) {
        // Takes effect for the whole process, so the loop overwrites it for each case and TearDown
        // sets the Linux player again.
        engine::Application::SetPlatform(c.platform);
        EXPECT_EQ(BalancyServerInterface::GetPlatform(), c.client);
    }
}

}  // namespace
