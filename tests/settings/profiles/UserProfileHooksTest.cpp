/*
 * Checks what happens to a user's stored profile roots around sign-in: an old offline profile
 * moved to its user, the offline user's roots handed over on a change of user, a reset of all
 * roots, and preloading. The cases lay files in the data folder, call the hooks directly or start
 * the client with them installed, then step frames so that loads and clears can answer. Results
 * are read from the stored text, the held root objects and the log. Where the client itself is to
 * run the hooks, they must be installed before it starts.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "settings/profiles/ProfileRoots.h"
#include "settings/profiles/UserProfileHooks.h"
#include "settings/profiles/records/ProfileData.h"
#include "tests/settings/LiveOpsTestKit.h"

namespace {

namespace fs = std::filesystem;
using namespace Balancy;
using platform::liveops::LiveOpsClient;

// The profile hooks over the stand-in client, signed in as "u1".
class UserProfileHooksTest : public liveopstest::LiveOpsTest {
protected:
    void SetUp() override {
        LiveOpsTest::SetUp();
        SignInAs("u1");
    }
    // With the hooks in the schema, as the LiveOps start-up has them.
    void Start() {
        // The migration runs while the client prepares its models, so the hooks have to be in
        // place before StartClient.
        UserProfileHooks::Install();
        StartClient();
        Frames(2);
    }
    // Lays down the old layout: a system record naming the user, and a root folder directly under
    // the data folder. The ASSERTs leave only this helper, so after a failed write the calling
    // test is marked failed but still runs on.
    void WriteOldProfile(const std::string& systemRecord, const std::string& root, const std::string& text) const {
        fs::create_directories(Data() / "OfflineProfile");
        ASSERT_TRUE(platform::Files::WriteAtomic(Data() / UserProfileHooks::OFFLINE_SYSTEM_FILE, systemRecord));
        fs::create_directories(Data() / root);
        ASSERT_TRUE(platform::Files::WriteAtomic(Data() / root / UserProfileHooks::OFFLINE_ROOT_FILE, text));
    }
    bool OldProfileStays(const std::string& root) const {
        return platform::Files::Exists(Data() / root / UserProfileHooks::OFFLINE_ROOT_FILE);
    }
};

TEST_F(UserProfileHooksTest, PreparingTheModelsMovesAnOldOfflineProfileToItsUser) {
    // The old files must be on disk before Start, which is when the move happens.
    WriteOldProfile(R"({"userId": "u1"})", "ProfileData", R"({"CoreData": {"Installed": true}})");
    Start();
    EXPECT_EQ(StoredRoot("u1", "ProfileData"), R"({"CoreData": {"Installed": true}})");
    // The whole old root folder has to go, not just the file inside it.
    EXPECT_FALSE(fs::exists(Data() / "ProfileData"));
    // The moved root is the one the client loads.
    auto profile = std::dynamic_pointer_cast<Data::ProfileData>(ProfileRoots::Held("u1", "ProfileData"));
    // The cast gives null both when no root is held and when it is of another type, so the lines
    // after it need this stop.
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->CoreData()->Installed());
}

TEST_F(UserProfileHooksTest, TheMigrationNeverReplacesNewerDataNorLeavesTheProfileFolders) {
    // An empty id, a missing id and an unreadable record all fall back to "LocalUser". An id
    // holding path parts, such as "../../escaped" or "a/b", is refused outright and the old files
    // stay put.
    struct Case {
        const char* record;
        const char* user;  // where the root goes; empty: nowhere
    };
    StartClient();  // without the hooks: nothing moves while the models are prepared
    Frames(1);
    for (const Case& c : {Case{R"({"userId": ""})", "LocalUser"}, Case{R"({})", "LocalUser"},
                          Case{R"({"userId": "../../escaped"})", ""}, Case{R"({"userId": "a/b"})", ""},
                          Case{"not json", "LocalUser"}}) {
        SCOPED_TRACE(c.record);
        // Several cases end in "LocalUser". Without this, the root moved by one case would already
        // exist for the next, and an existing root blocks the move.
        fs::remove_all(Profiles());
        WriteOldProfile(c.record, "VLBrushvaleData", "old");
        UserProfileHooks::MigrateOfflineProfile(Data());
        // Tests the first character, so the empty string selects the refused branch.
        if (*c.user) {
            EXPECT_EQ(StoredRoot(c.user, "VLBrushvaleData"), "old");
        } else {
            EXPECT_TRUE(OldProfileStays("VLBrushvaleData"));
            EXPECT_FALSE(fs::exists(Data() / "escaped"));
            EXPECT_FALSE(fs::exists(Profiles() / "a"));
            EXPECT_TRUE(Said("the old profile is left where it is"));
        }
    }

    // A root the user already has wins; the old one stays where it was.
    StoreRoot("u1", "ProfileData", "newer");
    WriteOldProfile(R"({"userId": "u1"})", "ProfileData", "older");
    UserProfileHooks::MigrateOfflineProfile(Data());
    EXPECT_EQ(StoredRoot("u1", "ProfileData"), "newer");
    EXPECT_TRUE(OldProfileStays("ProfileData"));
    EXPECT_TRUE(Said("already exists"));
}

TEST_F(UserProfileHooksTest, AChangeOfUserKeepsTheSignedInUsersOwnProfile) {
    // The sign-in is still "u1"; the changes of user below are made by calling the hook directly.
    Start();
    StoreRoot("LocalUser", "ProfileData", "offline profile");
    StoreRoot("LocalUser", "VLBrushvaleData", "offline rooms");
    StoreRoot("u2", "ProfileData", "u2's own profile");
    UserProfileHooks::CompleteUserChange("u2");
    // The choice is made root by root: u2 has a ProfileData and keeps it, but has no
    // VLBrushvaleData and so gets the offline one. The texts are read before any frame runs,
    // because they are not JSON and loading an unreadable root sets its text aside under another
    // name.
    EXPECT_EQ(StoredRoot("u2", "ProfileData"), "u2's own profile");
    EXPECT_EQ(StoredRoot("u2", "VLBrushvaleData"), "offline rooms");
    // The root u2 did not need stays with the offline user, which is what leaves it there for u3
    // to take below.
    EXPECT_EQ(StoredRoot("LocalUser", "ProfileData"), "offline profile");

    // A user without a local profile takes the offline one whole.
    UserProfileHooks::CompleteUserChange("u3");
    EXPECT_EQ(StoredRoot("u3", "ProfileData"), "offline profile");
    // Once its last root is taken, the offline user's folder is removed as well.
    EXPECT_FALSE(fs::exists(Profiles() / "LocalUser"));
    // The loads answer during later frames, not inside CompleteUserChange.
    Frames(2);
    EXPECT_TRUE(ProfileRoots::Held("u3", "VLLeaderboardData")) << "the user's roots are loaded afterwards";

    UserProfileHooks::CompleteUserChange("../u1");
    EXPECT_TRUE(Said("is ignored"));
}

TEST_F(UserProfileHooksTest, AResetClearsEveryRootThenLoadsThemAfreshAndCallsBackOnce) {
    StoreRoot("u1", "ProfileData", R"({"CoreData": {"Installed": true}})");
    StoreRoot("u1", "VLBrushvaleData", R"({"UserBrushvaleData": {"BrushvaleProfileDatas": [{"BrushvaleID": "a"}]}})");
    // The roots are stored first, so the client loads these values and the reset has something to
    // clear.
    Start();
    auto before = std::dynamic_pointer_cast<Data::ProfileData>(ProfileRoots::Held("u1", "ProfileData"));
    ASSERT_TRUE(before && before->CoreData()->Installed());

    std::vector<std::string> order;
    // The second reset is asked for while the first is still running; both callbacks must come, in
    // the order they were asked for.
    UserProfileHooks::ResetAllProfiles("u1", [&order] { order.push_back("first"); });
    UserProfileHooks::ResetAllProfiles("u1", [&order] { order.push_back("second"); });
    // Nothing is called back from inside ResetAllProfiles, even when the work is short.
    EXPECT_TRUE(order.empty());
    EXPECT_GT(UserProfileHooks::ResetsInProgress(), 0);
    // The dropped root never writes its old values back.
    before->CoreData()->SetGiftedAtRegistration(true);
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(UserProfileHooks::ResetsInProgress(), 0);
    EXPECT_EQ(StoredRoot("u1", "VLBrushvaleData"), "<none>");
    auto after = std::dynamic_pointer_cast<Data::ProfileData>(ProfileRoots::Held("u1", "ProfileData"));
    ASSERT_TRUE(after);
    // The reset makes a new object, so a pointer fetched before it no longer leads to the live
    // root.
    EXPECT_NE(after, before);
    EXPECT_FALSE(after->CoreData()->Installed());
    // Gives the client further passes in which a changed root would be written, so a late write
    // from the dropped object would show up here.
    Frames(2);
    EXPECT_EQ(StoredRoot("u1", "ProfileData").find(R"("GiftedAtRegistration":true)"), std::string::npos);
}

TEST_F(UserProfileHooksTest, AResetWhoseClearsNeverAnswerGoesOnAfterTheTimeLimit) {
    Start();
    Main::ResetForTests();  // the client is no longer stepped: its answers never come
    int called = 0;
    UserProfileHooks::ResetAllProfiles("u1", [&called] { ++called; });
    // Five steps of one second have to stay below the time limit; the next batch alone is as long
    // as the limit and so passes it.
    Frames(5, 1.0);
    EXPECT_EQ(called, 0);
    Frames(static_cast<int>(UserProfileHooks::RESET_TIME_LIMIT_SECONDS), 1.0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(UserProfileHooks::ResetsInProgress(), 0);
    EXPECT_TRUE(Said("not cleared within"));

    // The clears answering late change nothing.
    LiveOpsClient::Instance().Update();
    LiveOpsClient::Instance().Update();
    // Still 1: the callback already ran at the time limit, and a late answer neither runs it again
    // nor takes the count of resets below zero.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(UserProfileHooks::ResetsInProgress(), 0);
}

TEST_F(UserProfileHooksTest, PreloadingLoadsTheThreeGameRoots) {
    StartClient();  // without the hooks, so nothing is preloaded by the client
    Frames(2);
    // If the root were already held here, the checks after Preload would prove nothing.
    ASSERT_FALSE(ProfileRoots::Held("u1", "ProfileData"));
    UserProfileHooks::Preload("u1", false);
    Frames(2);
    EXPECT_TRUE(ProfileRoots::Held("u1", "ProfileData"));
    EXPECT_TRUE(ProfileRoots::Held("u1", "VLBrushvaleData"));
    EXPECT_TRUE(ProfileRoots::Held("u1", "VLLeaderboardData"));
    EXPECT_FALSE(ProfileRoots::Held("u1", "SystemProfile"));
}

}  // namespace
