/*
 * Exercises the profile records, trees of fields with setters, together with the storage they
 * report to. A record from Instantiate stands alone; attaching its root gives it a storage, a user
 * and a root name, and from then on a setter that changes a value reports it under a path such as
 * "ProfileData/CoreData/Installed". The same paths work the other way, as Apply sends a value into
 * the record, and Save writes attached roots to disk as JSON. The fixture journals the reports so
 * that tests can check their number, order and content.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/json/JsonSerializer.h"
#include "platform/files/Files.h"
#include "platform/liveops/ProfileStorage.h"
#include "settings/profiles/ProfileDefaults.h"
#include "settings/profiles/records/ProfileData.h"
#include "settings/profiles/records/ShopItemManager.h"
#include "settings/profiles/records/VLBrushvaleData.h"
#include "settings/profiles/records/VLLeaderboardData.h"
#include "tests/platform/files/TempDir.h"

namespace {

using namespace Balancy::Data;
using platform::liveops::ProfileStorage;
using platform::liveops::ProfileValue;

std::string Json(const BaseData& record) {
    return ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(record.ToJson())).value_or("<none>");
}

// Text that is not an object becomes an empty table, so a mistyped literal shows up as fields left
// at their defaults.
ZUDiru::Utils::JsonTable Parse(const std::string& text) {
    ZUDiru::Utils::JsonValue value = ZUDiru::Utils::JsonSerializer::JsonDecode(text);
    return value.AsTable() ? *value.AsTable() : ZUDiru::Utils::JsonTable();
}

// Records over a profile storage of their own, with its change reports journalled.
class ProfileRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder is the root; attached records are saved below it as user/root.json,
        // for example u1/ProfileData.json.
        storage.SetFolder(dir.Path());
        storage.AddChangeListener([this](const std::string& path, const ProfileValue& value) {
            reports.emplace_back(path, value);
        });
    }
    // Defaults are set through static calls and would otherwise shape the records of later tests.
    void TearDown() override { ProfileDefaults::Clear(); }

    TempDir dir;
    ProfileStorage storage;
    std::vector<std::pair<std::string, ProfileValue>> reports;
};

TEST_F(ProfileRecordsTest, ASetterReportsOnlyRealChangesAndOnlyOnceAttached) {
    auto root = ProfileData::Instantiate();
    ASSERT_TRUE(root->CoreData());
    // Set before attaching: the value is kept but not reported, which makes the same call after
    // Attach a repeat and no change.
    root->CoreData()->SetInstalled(true);
    EXPECT_TRUE(root->CoreData()->Installed());
    EXPECT_TRUE(reports.empty());

    root->Attach(storage, "u1", "ProfileData");
    root->CoreData()->SetInstalled(true);
    EXPECT_TRUE(reports.empty()) << "the same value again is no change";
    root->CoreData()->SetInstalled(false);
    root->CoreData()->SetVorlenPlayerId(std::string("P_1"));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (std::pair<std::string, ProfileValue>{"ProfileData/CoreData/Installed", false}));
    EXPECT_EQ(reports[1], (std::pair<std::string, ProfileValue>{"ProfileData/CoreData/VorlenPlayerId", "P_1"}));

    storage.Save();
    // Compared as exact text, which also fixes the field order and the serializer's spacing.
    // Untouched fields and empty lists are written too, so a field added to these records changes
    // this string.
    EXPECT_EQ(platform::Files::ReadAll(dir.Path() / "u1" / "ProfileData.json").value_or(""),
              R"({"CoreData":{"Installed":false, "GiftedAtRegistration":false, "VorlenPlayerId":"P_1"}, )"
              R"("Inventories":{"Currencies":[], "Items":[], "Grants":[], "Payments":[]}})");

    // Detaching the root also silences its nested records: the setter called next belongs to
    // CoreData.
    root->Detach();
    root->CoreData()->SetGiftedAtRegistration(true);
    EXPECT_EQ(reports.size(), 2u) << "a detached root reports nothing";
}

TEST_F(ProfileRecordsTest, TheCacheHoldsEveryFieldAndAppliesValuesThroughTheSetters) {
    auto root = ProfileData::Instantiate();
    root->Attach(storage, "u1", "ProfileData");
    EXPECT_EQ(storage.CachedValue("ProfileData/CoreData/Installed"), ProfileValue(false));
    // A text that was never set is cached as monostate. That differs from an unknown path, for
    // which the comparison would fail because there is no cached value at all.
    EXPECT_EQ(storage.CachedValue("ProfileData/CoreData/VorlenPlayerId"), ProfileValue(std::monostate{}));
    EXPECT_TRUE(storage.CachedValue("ProfileData/CoreData").has_value());

    EXPECT_TRUE(storage.Apply("ProfileData/CoreData/Installed", true));
    // The storage reaches the live record, so the new value is visible through the getter at once.
    EXPECT_TRUE(root->CoreData()->Installed());
    EXPECT_TRUE(storage.Apply("ProfileData/CoreData/VorlenPlayerId", std::string("P_2")));
    EXPECT_EQ(root->CoreData()->VorlenPlayerId(), Text("P_2"));
    // A value of another kind changes nothing.
    storage.Apply("ProfileData/CoreData/Installed", std::string("yes"));
    // Still true from the earlier Apply; falling back to the default would have given false.
    EXPECT_TRUE(root->CoreData()->Installed());
    EXPECT_FALSE(storage.Apply("ProfileData/CoreData", true)) << "a nested record has no setter action";
}

TEST_F(ProfileRecordsTest, RootsRoundTripThroughTheirTextAndIgnoreValuesOfTheWrongKind) {
    auto brushvale = VLBrushvaleData::Instantiate();
    auto room = VLBrushvale::BrushvaleProfileData::Instantiate();
    room->SetBrushvaleID(std::string("kitchen"));
    room->SetIsComplete(true);
    auto paintable = VLBrushvale::PaintableProfileData::Instantiate();
    paintable->SetPaintableID(std::string("table"));
    paintable->SetAmountPainted(3);
    room->PaintableProfileDatas().Add(paintable);
    brushvale->UserBrushvaleData()->BrushvaleProfileDatas().Add(room);

    auto copy = VLBrushvaleData::Instantiate();
    copy->FromJson(brushvale->ToJson());
    copy->InitParams();
    // Comparing the encoded texts covers the written fields without naming them. The checks below
    // make sure that the nested lists are really there and not lost on both sides.
    EXPECT_EQ(Json(*copy), Json(*brushvale));
    ASSERT_EQ(copy->UserBrushvaleData()->BrushvaleProfileDatas().size(), 1u);
    EXPECT_EQ(copy->UserBrushvaleData()->BrushvaleProfileDatas()[0]->PaintableProfileDatas()[0]->AmountPainted(), 3);

    auto leaderboard = VLLeaderboardData::Instantiate();
    auto player = Player::Instantiate();
    player->SetScore(120);
    player->SetName(std::string("Ada"));
    // This value needs more than 32 bits, so it also tests the width of TimeStamp.
    player->League()->SetTimeStamp(1700000000000LL);
    leaderboard->UserLeaderboardData()->SetPlayer(player);
    auto leaderboardCopy = VLLeaderboardData::Instantiate();
    // Goes through text, whereas the copy above took the table directly, so the large time stamp
    // also has to survive encoding and decoding.
    leaderboardCopy->FromJson(Parse(Json(*leaderboard)));
    EXPECT_EQ(leaderboardCopy->UserLeaderboardData()->Player()->League()->TimeStamp(), 1700000000000LL);
    EXPECT_EQ(Json(*leaderboardCopy), Json(*leaderboard));

    auto shop = ShopItemManager::Instantiate();
    // This list holds plain texts, while the room and paintable lists above hold records.
    shop->EquippedItems().Add("hat");
    auto shopCopy = ShopItemManager::Instantiate();
    shopCopy->FromJson(shop->ToJson());
    EXPECT_EQ(shopCopy->EquippedItems().Items(), (std::vector<std::string>{"hat"}));

    auto wrong = ProfileData::Instantiate();
    // A text for a flag, a number for a flag and a number for a text: each is ignored on its own
    // and leaves its field at the default. The 1 is not read as true.
    wrong->FromJson(Parse(R"({"CoreData": {"Installed": "yes", "GiftedAtRegistration": 1, "VorlenPlayerId": 5}})"));
    EXPECT_FALSE(wrong->CoreData()->Installed());
    EXPECT_FALSE(wrong->CoreData()->GiftedAtRegistration());
    EXPECT_FALSE(wrong->CoreData()->VorlenPlayerId());
    auto outOfRange = VLBrushvale::PaintableProfileData::Instantiate();
    // Above 2147483647, so the field stays 0; cutting the number to 32 bits would have given
    // 1410065407.
    outOfRange->FromJson(Parse(R"({"AmountPainted": 9999999999})"));
    EXPECT_EQ(outOfRange->AmountPainted(), 0);
}

TEST_F(ProfileRecordsTest, ChangesInsideListsAndReplacedRecordsReachTheStorage) {
    auto brushvale = VLBrushvaleData::Instantiate();
    brushvale->Attach(storage, "u1", "VLBrushvaleData");
    auto room = VLBrushvale::BrushvaleProfileData::Instantiate();
    // Added after the root was attached, so the list has to connect the new room to the storage
    // for its setter to be heard.
    brushvale->UserBrushvaleData()->BrushvaleProfileDatas().Add(room);
    // Drops whatever attaching and adding reported, so that the count below is about the setter
    // alone.
    reports.clear();
    room->SetBrushvaleID(std::string("garden"));
    ASSERT_EQ(reports.size(), 1u);
    // The position in the list is a path segment of its own, here 0 for the first room.
    EXPECT_EQ(reports[0].first, "VLBrushvaleData/UserBrushvaleData/BrushvaleProfileDatas/0/BrushvaleID");
    storage.Save();
    // The change was made through the room pointer held by the test, so finding it in the file
    // shows that the list shares the record and does not copy it.
    EXPECT_NE(platform::Files::ReadAll(dir.Path() / "u1" / "VLBrushvaleData.json").value_or("").find("garden"),
              std::string::npos);

    auto leaderboard = VLLeaderboardData::Instantiate();
    leaderboard->Attach(storage, "u1", "VLLeaderboardData");
    auto player = Player::Instantiate();
    // Replacing a nested record connects the new one together with what it contains: both the
    // player and its League report below.
    leaderboard->UserLeaderboardData()->SetPlayer(player);
    reports.clear();
    player->SetRank(4);
    player->League()->SetCurrent(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, "VLLeaderboardData/UserLeaderboardData/Player/Rank");
    EXPECT_EQ(reports[1].first, "VLLeaderboardData/UserLeaderboardData/Player/League/Current");
}

TEST_F(ProfileRecordsTest, NewRecordsStartFromTheStorageDefaultsWhenThereAreAny) {
    EXPECT_FALSE(ProfileData::Instantiate()->CoreData()->GiftedAtRegistration());
    // Defaults are filed under the type name of the nested record, not of the root, and are picked
    // up while the root builds its CoreData. The record made just before, without them, has false.
    ProfileDefaults::Set(ZUDiruData::kTypeName, Parse(R"({"GiftedAtRegistration": true})"));
    EXPECT_TRUE(ProfileData::Instantiate()->CoreData()->GiftedAtRegistration());
}

}  // namespace
