/*
 * Tests that the page store keeps analytics events across runs, in order, with their value kinds
 * and ids, and within its limits. Each test starts save data, writes events through one store,
 * then usually calls Restart to read them back through a new save store and page store over the
 * same preference store. Some tests go around the page store and write raw page texts and the page
 * count through Core(), to stand for damaged pages or pages in an older form. A page's text sits
 * under its index as a string key, and the count says how many indexes are read, so both must be
 * set together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/redshift/AnalyticProviderLocalStorage.h"
#include "core/facade/CoreAccess.h"
#include "core/json/JsonSerializer.h"
#include "core/save/SaveDataManager.h"
#include "tests/analytics/redshift/AnalyticsTestKit.h"

namespace analyticstest {
namespace {

using VLAnalytics::Analytics::AnalyticProviderLocalStorage;
using ZUDiru::Utils::JsonValue;

// The creation time is a constant, so two events built with the same name are equal and a page
// read back can be compared with a fresh Event("a").
Table Event(const std::string& name) {
    Table table;
    table.insert_or_assign("event_info_type", JsonValue(name));
    table.insert_or_assign("event_info_created", JsonValue(int64_t{1700000000123}));
    return table;
}

std::vector<std::string> Names(const std::vector<AnalyticProviderLocalStorage::Page>& pages) {
    std::vector<std::string> names;
    for (const auto& page : pages) names.push_back(page.table.at("event_info_type").GetString());
    return names;
}

class LocalStorageTest : public AnalyticsStoreTest {
protected:
    // Usable only between StartSaveData and StopSaveData, which publish and reset the core access
    // behind it.
    ZUDiru::Umbrella::CoreAccess& Core() { return *ZUDiru::Umbrella::Core(); }
    // The next run: what was saved, read by a new save store and a new page store.
    std::unique_ptr<AnalyticProviderLocalStorage> Restart() {
        // Stopping comes first because it runs the quit step of the current save store; starting
        // alone would replace that store without it. In "store = Restart()" the old page store
        // stays alive until the assignment, so it outlasts the save data it was using.
        StopSaveData();
        StartSaveData();
        return std::make_unique<AnalyticProviderLocalStorage>();
    }
};

TEST_F(LocalStorageTest, PagesOutliveARestartAndRemovingSomeKeepsTheOthersInOrder) {
    StartSaveData();
    auto store = std::make_unique<AnalyticProviderLocalStorage>();
    const std::vector<AnalyticProviderLocalStorage::PageId> ids =
        store->SaveEvent(std::vector<Table>{Event("a"), Event("b"), Event("c"), Event("d")});
    ASSERT_EQ(ids.size(), 4u);

    store = Restart();
    // The ids used for removal come from these pages, read by the new store, and not from those
    // SaveEvent returned before the restart.
    std::vector<AnalyticProviderLocalStorage::Page> pages = store->GetAllEvents();
    EXPECT_EQ(Names(pages), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(pages[0].table, Event("a"));

    // Exactly the pages named go; an id already gone is ignored.
    store->RemovePages({pages[1].id, pages[3].id, 999999});
    EXPECT_EQ(Names(store->GetAllEvents()), (std::vector<std::string>{"a", "c"}));
    // The kept pages close the gaps: "a" stays at index 0 and "c" moves from 2 to 1. Indexes 2 and
    // 3 must then be emptied, or a later, higher count could bring their old text back.
    EXPECT_EQ(Core().GetInt(Bucket::ITEM_COUNT, -1), 2);
    EXPECT_EQ(Core().GetString(Bucket::ITEM_JSON, "", "2"), "");  // no stale text left behind
    EXPECT_EQ(Core().GetString(Bucket::ITEM_JSON, "", "3"), "");

    // Shows that the removal itself was saved, and that a new event goes behind the pages that
    // were left.
    store = Restart();
    EXPECT_EQ(Names(store->GetAllEvents()), (std::vector<std::string>{"a", "c"}));
    store->SaveEvent(Event("e"));
    EXPECT_EQ(Names(store->GetAllEvents()), (std::vector<std::string>{"a", "c", "e"}));
}

TEST_F(LocalStorageTest, TheFirstWriteOfARunComesAfterThePagesOfTheLastOne) {
    StartSaveData();
    // The temporary store is gone at the end of this statement, so only save data can carry the
    // two pages on.
    AnalyticProviderLocalStorage().SaveEvent(std::vector<Table>{Event("old0"), Event("old1")});

    // Written before anyone called Initialise, as the install event is.
    auto store = Restart();
    // The first call on this store is a write, not a read. If it started at index 0 without
    // looking at the saved count, it would overwrite "old0".
    store->SaveEvent(Event("install"));
    EXPECT_EQ(Names(store->GetAllEvents()), (std::vector<std::string>{"old0", "old1", "install"}));

    // Given before save data exists: kept, and written after the saved pages once it is there.
    StopSaveData();
    // Built while no core access is published, so the event can only wait in this object's memory.
    // The GetAllEvents call after StartSaveData is what brings it in behind the three saved pages.
    AnalyticProviderLocalStorage early;
    early.SaveEvent(Event("early"));
    EXPECT_FALSE(early.IsInitialised());
    StartSaveData();
    EXPECT_EQ(Names(early.GetAllEvents()), (std::vector<std::string>{"old0", "old1", "install", "early"}));
    store = Restart();
    // A further restart proves that the waiting event reached save data and was not just added to
    // the returned list.
    EXPECT_EQ(store->PageCount(), 4);
}

TEST_F(LocalStorageTest, NumbersComeBackWithTheKindTheyWereStoredWith) {
    // JSON text has one number type, so 60.0f, 5.0 and int64 7 could all come back as something
    // else. The values are picked to break a reader that guesses the kind from the digits alone.
    Table event = Event("typed");
    event.insert_or_assign("app_ad_publisher_revenue", JsonValue(0.1234567890123));  // a double parameter
    event.insert_or_assign("app_ad_lifetime_revenue", JsonValue(5.0));               // whole double
    event.insert_or_assign("app_frame_rate", JsonValue(60.0f));                      // whole float
    event.insert_or_assign("game_load_duration", JsonValue(0.1f));
    event.insert_or_assign("app_play_time", JsonValue(int64_t{7}));          // small int64
    // No parameter name can tell the kind here, so it has to come from what was stored with the
    // page. Read as a float, the value would become 0.
    event.insert_or_assign("not_a_parameter", JsonValue(1e-300));                    // below a float's range
    event.insert_or_assign("game_level_value", JsonValue(12));

    StartSaveData();
    AnalyticProviderLocalStorage().SaveEvent(event);
    auto store = Restart();
    const std::vector<AnalyticProviderLocalStorage::Page> pages = store->GetAllEvents();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].table, event);
    // The marker that records the doubles belongs to the stored text and must be taken out on
    // reading, or it would be sent as part of the event.
    EXPECT_FALSE(pages[0].table.contains(AnalyticProviderLocalStorage::DOUBLES_MEMBER));
    // The same text goes out as if the event had never been stored.
    EXPECT_EQ(ZUDiru::Utils::JsonSerializer::JsonEncode(JsonValue(pages[0].table)),
              ZUDiru::Utils::JsonSerializer::JsonEncode(JsonValue(event)));

    // A page written without the marker still gets its parameters' kinds.
    Core().SetString(Bucket::ITEM_JSON, "{\"event_info_type\":\"plain\", \"app_ad_publisher_revenue\":0.5, "
                                        "\"app_frame_rate\":60, \"app_play_time\":3}", "1");
    // The handwritten page sits at index 1, behind the typed event at 0, and is read only once the
    // count covers it.
    Core().SetInt(Bucket::ITEM_COUNT, 2);
    store = Restart();
    const Table plain = store->GetAllEvents().at(1).table;
    // Without a marker the kind follows the parameter name: the text 60 becomes a float for
    // app_frame_rate, while 3 becomes an int64 for app_play_time.
    EXPECT_EQ(plain.at("app_ad_publisher_revenue"), JsonValue(0.5));
    EXPECT_EQ(plain.at("app_frame_rate"), JsonValue(60.0f));
    EXPECT_EQ(plain.at("app_play_time"), JsonValue(int64_t{3}));
}

TEST_F(LocalStorageTest, UnreadablePagesAreSkippedWithAnErrorAndLeaveTheStore) {
    StartSaveData();
    // An empty object, broken text, an array and an empty text can't give an event; only the last
    // one can.
    const char* texts[] = {"{}", "not json", "[1, 2]", "", "{\"event_info_type\":\"good\"}"};
    for (int i = 0; i < 5; ++i) Core().SetString(Bucket::ITEM_JSON, texts[i], std::to_string(i));
    Core().SetInt(Bucket::ITEM_COUNT, 5);

    auto store = Restart();
    EXPECT_EQ(Names(store->GetAllEvents()), (std::vector<std::string>{"good"}));
    // Four pages are dropped, but this line is expected once, not once per page.
    EXPECT_EQ(CountLines("AnalyticProviderLocalStorage GetAllEvents() hashtable is null or empty"), 1);
    // Reading also cleans the store: the good page moves from index 4 to 0 and the count falls
    // from 5 to 1.
    EXPECT_EQ(Core().GetInt(Bucket::ITEM_COUNT, -1), 1);
    const std::optional<AnalyticProviderLocalStorage::Decoded> kept =
        AnalyticProviderLocalStorage::DecodePage(Core().GetString(Bucket::ITEM_JSON, "", "0"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->table.at("event_info_type").GetString(), "good");
    // The decoded table holds the event's own parameter alone, whatever else the stored text
    // carries.
    EXPECT_EQ(kept->table.size(), 1u);
}

// A copy at the endpoint is told from a second event by the id, so it must never change.
TEST_F(LocalStorageTest, AnEventKeepsItsIdThroughRestartsAndAPageOfAnEarlierBuildGetsOneOnce) {
    StartSaveData();
    auto store = std::make_unique<AnalyticProviderLocalStorage>();
    // An id passed in is kept as it is; the next call passes none, so the store draws one.
    store->SaveEvent(Event("given"), "11111111-2222-4333-8444-555555555555");
    store->SaveEvent(Event("drawn"));
    // A page as the previous build wrote it: the event's JSON alone.
    Core().SetString(Bucket::ITEM_JSON, "{\"event_info_type\":\"old\", \"app_ad_publisher_revenue\":0.5}", "2");
    Core().SetInt(Bucket::ITEM_COUNT, 3);

    store = Restart();
    const std::vector<AnalyticProviderLocalStorage::Page> pages = store->GetAllEvents();
    ASSERT_EQ(Names(pages), (std::vector<std::string>{"given", "drawn", "old"}));
    EXPECT_EQ(pages[0].eventId, "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(pages[1].eventId.size(), 36u);
    // The old page had no id in its text, so it gets one during this read. 36 is the length of the
    // given id too: 32 digits and 4 hyphens.
    EXPECT_EQ(pages[2].eventId.size(), 36u);
    EXPECT_NE(pages[1].eventId, pages[2].eventId);
    // The id is no parameter of the event.
    EXPECT_EQ(pages[0].table, Event("given"));
    EXPECT_FALSE(pages[2].table.contains(AnalyticProviderLocalStorage::EVENT_ID_MEMBER));
    EXPECT_EQ(pages[2].table.at("app_ad_publisher_revenue"), JsonValue(0.5));

    // Read again, the old page keeps the id it was given.
    store = Restart();
    // Equal ids here mean the first read wrote the drawn id back to save data; an id made afresh
    // on each read would differ.
    const std::vector<AnalyticProviderLocalStorage::Page> again = store->GetAllEvents();
    ASSERT_EQ(again.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(again[i].eventId, pages[i].eventId) << i;
}

TEST_F(LocalStorageTest, ASetAsidePageIsKeptButNotHandedOutAndOnlyTheNewestAreKept) {
    StartSaveData();
    auto store = std::make_unique<AnalyticProviderLocalStorage>();
    std::vector<AnalyticProviderLocalStorage::PageId> ids;
    // Two more than the limit, so that setting all of them aside must push out exactly two.
    for (int i = 0; i < AnalyticProviderLocalStorage::MAX_SET_ASIDE + 2; ++i)
        ids.push_back(store->SaveEvent(Event("refused" + std::to_string(i))));
    store->SaveEvent(Event("good"));
    store->SetAside(ids[0]);
    EXPECT_EQ(Names(store->GetAllEvents()).front(), "refused1");
    // PageCount leaves out the page set aside: of MAX_SET_ASIDE + 3 pages saved, one moved to the
    // other count.
    EXPECT_EQ(store->PageCount(), AnalyticProviderLocalStorage::MAX_SET_ASIDE + 2);
    EXPECT_EQ(store->SetAsideCount(), 1);

    store = Restart();
    EXPECT_EQ(store->SetAsideCount(), 1);
    std::vector<AnalyticProviderLocalStorage::Page> pages = store->GetAllEvents();
    ASSERT_EQ(pages.front().table.at("event_info_type").GetString(), "refused1");
    // The loop runs over a copy of the pages, so SetAside can change the store meanwhile.
    for (const auto& page : pages)
        if (page.table.at("event_info_type").GetString() != "good") store->SetAside(page.id);
    EXPECT_EQ(Names(store->GetAllEvents()), (std::vector<std::string>{"good"}));
    EXPECT_EQ(store->SetAsideCount(), AnalyticProviderLocalStorage::MAX_SET_ASIDE);
    // One page was already aside and MAX_SET_ASIDE + 1 more follow. The last two each go over the
    // limit, drop the oldest one and log a line.
    EXPECT_EQ(CountLines("refused events; the oldest"), 2);

    store = Restart();
    EXPECT_EQ(Names(store->GetAllEvents()), (std::vector<std::string>{"good"}));
    EXPECT_EQ(store->SetAsideCount(), AnalyticProviderLocalStorage::MAX_SET_ASIDE);
}

// Pages change save data at once; Persist puts them in the preference store.
TEST_F(LocalStorageTest, PagesAreUnsavedUntilPersisted) {
    StartSaveData();
    AnalyticProviderLocalStorage store;
    EXPECT_FALSE(store.HasUnsavedPages());
    store.SaveEvent(Event("a"));
    EXPECT_TRUE(store.HasUnsavedPages());
    // A kill now: nothing of the page reached the preference store.
    {
        // A separate save store reads the preference store directly, because Core() would show the
        // page already held in memory. The fallback of -1 means that no count was ever written
        // there.
        ZUDiru::SaveData::SaveDataManager unsaved;
        unsaved.Initialise(nullptr, {});
        EXPECT_EQ(unsaved.GetInt(Bucket::ITEM_COUNT, "", -1), -1);
    }
    ASSERT_TRUE(store.Persist());
    EXPECT_FALSE(store.HasUnsavedPages());
    // Needs its own object, created after Persist, since the earlier one was initialised before
    // the page was written.
    ZUDiru::SaveData::SaveDataManager reloaded;
    reloaded.Initialise(nullptr, {});
    EXPECT_EQ(reloaded.GetInt(Bucket::ITEM_COUNT, "", -1), 1);
}

TEST_F(LocalStorageTest, BeyondTheCapTheOldestPagesGoWithAWarning) {
    StartSaveData();
    AnalyticProviderLocalStorage store;
    std::vector<Table> many;
    for (int i = 0; i < AnalyticProviderLocalStorage::MAX_PAGES; ++i) many.push_back(Event(std::to_string(i)));
    store.SaveEvent(many);
    // Exactly MAX_PAGES events are allowed, so filling the store logs nothing.
    EXPECT_EQ(CountLines("the oldest"), 0);

    store.SaveEvent(std::vector<Table>{Event("new0"), Event("new1"), Event("new2")});
    // 500 and 3 make 503, so "0", "1" and "2" go and "3" becomes the first. The batch gives one
    // warning with the total, not one per event. The literal 500 here and below has to change
    // along with MAX_PAGES.
    EXPECT_EQ(CountLines("keeps at most 500 events; the oldest 3 dropped"), 1);
    const std::vector<std::string> names = Names(store.GetAllEvents());
    ASSERT_EQ(names.size(), 500u);
    EXPECT_EQ(names.front(), "3");
    EXPECT_EQ(names.back(), "new2");

    // The dropped pages must be gone from save data as well, with the rest in the same order.
    auto restarted = Restart();
    EXPECT_EQ(Names(restarted->GetAllEvents()), names);
}

}  // namespace
}  // namespace analyticstest
