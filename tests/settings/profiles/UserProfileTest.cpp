/*
 * Checks how typed profile roots reach the game: a registered loader waits until the objects are
 * initialised, asks the client for its root, then makes it available through Get and raises
 * OnUserProfileLoaded. The cases store text for "u1", register root types, start the client and
 * step frames until the answers come. They also cover repeated registration, a refused load,
 * unreadable text, and loading by name through the hooks.
 */
#include <memory>
#include <string>
#include <vector>

#include "settings/callbacks/MySmartObjectsEvents.h"
#include "settings/profiles/ProfileRoots.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/UserProfileHooks.h"
#include "settings/profiles/records/ProfileData.h"
#include "settings/profiles/records/VLBrushvaleData.h"
#include "settings/profiles/records/VLLeaderboardData.h"
#include "tests/settings/LiveOpsTestKit.h"

namespace {

using namespace Balancy;
using Balancy::Data::ParentBaseData;
using Balancy::Data::ProfileData;
using Balancy::Data::VLBrushvaleData;
using Balancy::Data::VLLeaderboardData;
using platform::liveops::LiveOpsClient;

// The registry over the stand-in client, signed in as "u1".
class UserProfileTest : public liveopstest::LiveOpsTest {
protected:
    void SetUp() override {
        LiveOpsTest::SetUp();
        SignInAs("u1");
        // Keeps the roots in the order they were raised, so a case can count loads as well as
        // compare objects.
        UserProfile::OnUserProfileLoaded.Subscribe(
            [this](std::shared_ptr<ParentBaseData> root) { loaded.push_back(root); });
    }
    void Start() {
        UserProfileHooks::Install();
        StartClient();
        // The listener passes on the client's report that the objects are initialised, which is
        // what starts the loaders. It is set before any frame runs, so that the report finds it.
        client().SetListeners(std::make_shared<MySmartObjectsEvents>(client()), nullptr);
    }
    static LiveOpsClient& client() { return LiveOpsClient::Instance(); }

    std::vector<std::shared_ptr<ParentBaseData>> loaded;
};

TEST_F(UserProfileTest, ARootIsNoneUntilLoadedThenTheSameObjectOnEveryCall) {
    StoreRoot("u1", "ProfileData", R"({"CoreData": {"Installed": true, "VorlenPlayerId": "P_x"}})");
    UserProfile::Register<ProfileData>();
    Start();
    // Start only sets things going; the root arrives during the frames that follow.
    EXPECT_FALSE(UserProfile::Get<ProfileData>());
    Frames(3);
    auto profile = UserProfile::Get<ProfileData>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(UserProfile::Get<ProfileData>(), profile);
    EXPECT_TRUE(profile->CoreData()->Installed());
    EXPECT_EQ(profile->CoreData()->VorlenPlayerId(), Data::Text("P_x"));
    // One loader and one initialisation raise the event once, however many frames pass.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], profile);

    // What the game sets reaches the stored root on the client's next pass.
    profile->CoreData()->SetGiftedAtRegistration(true);
    Frames(1);
    EXPECT_NE(StoredRoot("u1", "ProfileData").find(R"("GiftedAtRegistration":true)"), std::string::npos);
}

TEST_F(UserProfileTest, TwoRegistrationsMakeTwoLoadersAndEveryInitialisationLoadsAgain) {
    UserProfile::Register<ProfileData>();
    UserProfile::Register<ProfileData>();
    Start();
    Frames(3);
    // Registering the same type twice is not merged: each registration loads and raises the event
    // for itself.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], loaded[1]) << "both loaders get the one root the game holds";

    MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Invoke();
    Frames(2);
    // The event raised by hand makes both loaders run again, so 2 loaders x 2 initialisations give
    // 4.
    EXPECT_EQ(loaded.size(), 4u);
}

TEST_F(UserProfileTest, ALoaderRegisteredAfterTheObjectsWereInitialisedLoadsAtOnce) {
    UserProfile::Register<ProfileData>();
    Start();
    Frames(3);
    ASSERT_TRUE(UserProfile::ObjectsInitialised());
    ASSERT_FALSE(UserProfile::Get<VLBrushvaleData>());

    // The initialisation event has already passed and does not come again, so Register itself has
    // to start the load.
    UserProfile::Register<VLBrushvaleData>();
    Frames(2);
    auto brushvale = UserProfile::Get<VLBrushvaleData>();
    ASSERT_TRUE(brushvale);
    // Nothing was stored for this root, yet its nested record exists: a fresh root comes with its
    // parts built.
    EXPECT_TRUE(brushvale->UserBrushvaleData());
}

TEST_F(UserProfileTest, AFailedLoadStoresNothingAndSaysWhy) {
    UserProfile::Register<ProfileData>();
    // Not started: the client has no profile id, so the load is refused.
    MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Invoke();
    // A single update of the client delivers the refusal, since the test never starts it.
    client().Update();
    EXPECT_FALSE(UserProfile::Get<ProfileData>());
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(Said("Response Data for Object Type : ProfileData failed to load with reason of InvalidId : "));
}

TEST_F(UserProfileTest, AnUnreadableStoredRootIsKeptAsideAndStartsAfresh) {
    // The text breaks off inside "true", so it cannot be parsed as JSON.
    StoreRoot("u1", "ProfileData", "{\"CoreData\": {\"Installed\": tr");
    UserProfile::Register<ProfileData>();
    Start();
    Frames(3);
    auto profile = UserProfile::Get<ProfileData>();
    ASSERT_TRUE(profile);
    // The root starts from defaults; nothing is rescued from the readable part of the text.
    EXPECT_FALSE(profile->CoreData()->Installed());
    // The original text is kept unchanged under the root's name plus the suffix, so starting
    // afresh does not destroy it.
    EXPECT_EQ(StoredRoot("u1", std::string("ProfileData") + ProfileRoots::UNREADABLE_SUFFIX),
              "{\"CoreData\": {\"Installed\": tr");
}

TEST_F(UserProfileTest, RootsLoadByNameAndAnUnknownNameLoadsNothing) {
    Start();
    std::vector<std::shared_ptr<ParentBaseData>> answers;
    UserProfileHooks::LoadSmartObject("u1", "VLLeaderboardData", "VLLeaderboardData",
                                      [&answers](std::shared_ptr<ParentBaseData> root) { answers.push_back(root); });
    bool called = false;
    // For an unknown name the callback is never run and only the log tells of it, so a caller must
    // not wait for an answer.
    UserProfileHooks::LoadSmartObject("u1", "Inventory", "Inventory",
                                      [&called](std::shared_ptr<ParentBaseData>) { called = true; });
    Frames(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VLLeaderboardData>(answers[0]));
    EXPECT_FALSE(called);
    EXPECT_TRUE(Said("No SmartObject found by name Inventory"));

    // Unlike the unknown name, a refused user id does run the callback, with a null root. Callers
    // have to check the pointer.
    UserProfileHooks::LoadSmartObject("../u2", "ProfileData", "ProfileData",
                                      [&answers](std::shared_ptr<ParentBaseData> root) { answers.push_back(root); });
    Frames(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]) << "an id that is not plain loads nothing";
}

}  // namespace
