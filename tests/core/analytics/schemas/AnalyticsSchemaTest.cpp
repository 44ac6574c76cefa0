/*
 * Checks how analytics events fill their parameter tables: which names and value types are
 * accepted, what is added when an event is built, and what is added when its table is read for
 * sending. The fixture resets the process-wide state around the tests, gives the code an in-memory
 * preference store and collects debug lines. A test then builds an event, often after installing
 * sources or moving the clock, and compares its table with literal names and values.
 * PeekDataDictionary shows the table without the send-time parameters, while GetDataHastable and
 * GetDataDictionary stamp them, so the choice of reader matters. Because values are taken at
 * construction, sources, progress and session must be in place before the event is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/analytics/AnalyticParameterTypes.h"
#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/utils/Application.h"
#include "core/debug/Debugger.h"
#include "core/facade/GameCoreAccess.h"
#include "core/analytics/schemas/GameLevelProgressSchema.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/analytics/schemas/PlayerInstallSchema.h"
#include "core/progress/ProgressManager.h"
#include "core/save/SaveDataManager.h"
#include "core/analytics/schemas/SessionSchema.h"
#include "core/facade/Umbrella.h"
#include "core/save/VendorID.h"
#include "engine/time/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

namespace {

using namespace VLAnalytics::Analytics;
namespace P = VLAnalytics::Analytics::AnalyticParameterTypes;
namespace Common = VLAnalytics::Analytics::AnalyticsCommonParameters;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

// A bare closed event for exercising the base rules.
class TestSchema : public ClosedSchema {
public:
    // The name is set straight on the base member and comes back as event_info_type when the table
    // is read. No parameters are added here, so a fresh TestSchema holds just the common ones,
    // which the order test relies on.
    TestSchema() { m_eventName = "test_event"; }
};

class AnalyticsSchemaTest : public ::testing::Test {
protected:
    // The order matters: resets come first, then a fresh preference store, then the save manager,
    // and only then is that manager handed to VendorID. The line listener is attached last, after
    // the Debugger reset, so output from the steps above is not collected.
    void SetUp() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        ZUDiru::Utils::NTPServerTimeManager::ResetForTests();
        AnalyticsManager::ResetForTests();
        OpenSchema::ResetJoinKeysForTests();
        Common::ResetForTests();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        save = std::make_shared<ZUDiru::SaveData::SaveDataManager>();
        save->Initialise(nullptr, {});
        ZUDiru::Utils::VendorID::SetSaveDataManager(save);
        // The listener captures this, so it must not be called once the fixture object is gone.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    // Join keys, common sources, the umbrella and the preference store are static state that
    // outlives a fixture, so they are put back here too. Without this, a source or join id left by
    // one test could show up in another suite of the same binary.
    void TearDown() override {
        Common::ResetForTests();
        OpenSchema::ResetJoinKeysForTests();
        AnalyticsManager::ResetForTests();
        ZUDiru::Utils::VendorID::ResetForTests();
        ZUDiru::Umbrella::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
        engine::Engine::Reset();
    }

    // The cast gives an empty pointer if the wall clock is not a ManualClock. Callers use the
    // result without a check, so they depend on the clock that is in place after SetUp.
    static std::shared_ptr<engine::ManualClock> Clock() {
        return std::dynamic_pointer_cast<engine::ManualClock>(engine::Time::GetWallClock());
    }

    // Searches for a fragment anywhere in a line, so tests need not spell out prefixes. It covers
    // the lines collected since the last clear.
    bool Logged(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Returns the keys in the table's own iteration order, unsorted, because several tests check
    // the order in which parameters were added.
    static std::vector<std::string> Keys(const JsonTable& table) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : table) keys.push_back(key);
        return keys;
    }

    std::shared_ptr<ZUDiru::SaveData::SaveDataManager> save;
    // Filled by the listener from SetUp. Tests that count lines clear it after building their
    // event, so that output from construction is not counted.
    std::vector<std::string> lines;
};

// --- vocabulary ---

TEST_F(AnalyticsSchemaTest, VocabularyHasUniqueSnakeCaseNamesAndTheIrregularWireNames) {
    // Missing entries start at zero, so the loop can simply count. The totals below are exact:
    // adding a String parameter, for instance, means raising 86 to 87, and moving one from Int32
    // to Int64 changes two of the figures.
    std::map<P::ValueType, int> perType;
    std::set<std::string_view> names;
    // regex_match has to cover the whole name, so app_ad_bid_usd passes while a leading digit, a
    // capital or a hyphen fails.
    const std::regex snake("[a-z][a-z0-9_]*");
    for (const auto& parameter : P::kParameters) {
        ++perType[parameter.Type()];
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(names.insert(parameter.Name()).second) << parameter.Name();
        EXPECT_TRUE(std::regex_match(std::string(parameter.Name()), snake)) << parameter.Name();
        // Compares addresses, not contents: a lookup by name must hand back the very object in the
        // list and not an equal copy.
        EXPECT_EQ(P::FindByName(parameter.Name()), &parameter);
    }
    EXPECT_EQ(perType[P::ValueType::String], 86);
    EXPECT_EQ(perType[P::ValueType::Int32], 29);
    EXPECT_EQ(perType[P::ValueType::Int64], 10);
    EXPECT_EQ(perType[P::ValueType::Float], 16);
    EXPECT_EQ(perType[P::ValueType::Double], 6);
    EXPECT_EQ(perType[P::ValueType::Bool], 7);

    struct Case {
        // Held by reference so that the case table points at the shared constants and does not
        // copy them.
        const P::BaseParameterType& parameter;
        std::string_view name;
        P::ValueType type;
    };
    // Names here cannot be worked out from the constant: AppAdBid is sent as app_ad_bid_usd and
    // GameSecretHash as plain hash. Renaming a constant must leave these strings alone, since
    // receivers see the string.
    const Case cases[] = {
        {P::AppAdBid, "app_ad_bid_usd", P::ValueType::Float},
        {P::AppAdAllCompetitorsAuctionResultJson, "app_ad_competitors_auction_result_json", P::ValueType::String},
        {P::XPromoAdSetId, "xpromo_adset_id", P::ValueType::String},
        {P::EventJointID, "event_join_id", P::ValueType::String},
        {P::GameBundleName, "bundle_id", P::ValueType::String},
        {P::GameSecretHash, "hash", P::ValueType::String},
        {P::GameAppsFlyerID, "game_appsflyer_id", P::ValueType::String},
        {P::AppPlayTime, "app_play_time", P::ValueType::Int64},
        {P::EventInfoTimezoneOffset, "event_info_timezone_offset", P::ValueType::Int32},
        {P::MediatorBid, "mediator_bid", P::ValueType::Double},
        {P::GameStageRewardUsed, "game_stage_reward_used", P::ValueType::Bool},
        {P::GameMLQuestion, "game_ml_question", P::ValueType::String},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.parameter.Name(), c.name);
        EXPECT_EQ(c.parameter.Type(), c.type) << c.name;
    }

    // One pooled instance per parameter.
    EXPECT_EQ(&P::GetParameterType(P::ParameterId::AppActionID), &P::GetParameterType(P::ParameterId::AppActionID));
    // The lookup by id and the named constant give the same object, so the address of a parameter
    // can stand for its identity.
    EXPECT_EQ(&P::GetParameterType(P::ParameterId::AppActionID), &P::AppActionID);
    EXPECT_EQ(P::FindByName("no_such_parameter"), nullptr);
}

TEST_F(AnalyticsSchemaTest, GenericParametersAreNamedByTypeWordAndSlot) {
    EXPECT_EQ(P::GenericParameter3<float>().Name(), "generic_float_3");
    EXPECT_EQ(P::GenericParameter3<float>().Type(), P::ValueType::Float);
    EXPECT_EQ(P::GenericParameter0<std::string>().Name(), "generic_string_0");
    EXPECT_EQ(P::GenericParameter4<int32_t>().Name(), "generic_int_4");
    EXPECT_EQ(P::GenericParameter1<bool>().Name(), "generic_bool_1");
    // int64_t has no type word of its own, so its slots are named generic_unkown_N, while Type
    // still answers Int64. The spelling is part of the name that is sent, so changing it would
    // start a new parameter.
    EXPECT_EQ(P::GenericParameter2<int64_t>().Name(), "generic_unkown_2");
    EXPECT_EQ(P::GenericParameter2<int64_t>().Type(), P::ValueType::Int64);
    // The lookup with a run-time index returns a pointer because the index may be out of range.
    // Slots run from 0 to 4, so 5 and -1 both answer null.
    EXPECT_EQ(&P::GenericParameter3<float>(), P::GenericParameter<float>(3));
    EXPECT_EQ(P::GenericParameter<int32_t>(5), nullptr);
    EXPECT_EQ(P::GenericParameter<int32_t>(-1), nullptr);
}

// --- type rules ---

TEST_F(AnalyticsSchemaTest, AValueOfAnotherTypeIsDroppedSilently) {
    TestSchema schema;
    lines.clear();

    // AppPlayTime is declared Int64, so a 32-bit 5 is dropped although it would fit, and the
    // 64-bit 5 on the next call is kept. Callers have to pass the exact width.
    schema.SetDictValue(P::AppPlayTime, JsonValue(int32_t{5}));
    EXPECT_FALSE(schema.HasDictValue(P::AppPlayTime));
    schema.SetDictValue(P::AppPlayTime, JsonValue(int64_t{5}));
    schema.SetDictValue(P::GameStageScore, 0);  // the number 0, not a null text
    EXPECT_EQ(schema.GetDictValue<int32_t>(P::GameStageScore), 0);
    EXPECT_TRUE(schema.HasDictValue(P::GameStageScore));
    EXPECT_EQ(schema.GetDictValue<int64_t>(P::AppPlayTime), 5);

    // 1.5 can be held exactly by a float and is still refused: the rule looks at the type of the
    // value, not at whether converting it would lose anything. In the same way 1 is not taken as
    // true and the text 7 is not parsed as a number.
    schema.SetDictValue(P::AppIAPPrice, JsonValue(1.5));  // double for a float
    schema.SetDictValue(P::AppActionAccepted, JsonValue(int32_t{1}));
    schema.SetDictValue(P::AppActionContext, JsonValue(int32_t{1}));
    schema.SetDictValue(P::AppActionValue, JsonValue("7"));
    EXPECT_FALSE(schema.HasDictValue(P::AppIAPPrice));
    EXPECT_FALSE(schema.HasDictValue(P::AppActionAccepted));
    EXPECT_FALSE(schema.HasDictValue(P::AppActionContext));
    EXPECT_FALSE(schema.HasDictValue(P::AppActionValue));
    // A mismatch leaves no trace in the log, unlike a null value. A parameter missing from an
    // event may therefore come from a wrong type at the call site.
    EXPECT_TRUE(lines.empty());

    // An optional with a value is stored as the plain number.
    schema.SetDictValue(P::EventInfoCreatedNTP, std::optional<int64_t>(1234));
    EXPECT_EQ(*schema.PeekDataDictionary().find("event_info_created_ntp")->second.AsInt64(), 1234);

    // Reading as another type answers the default.
    EXPECT_EQ(schema.GetDictValue<int32_t>(P::AppPlayTime), 0);
    // This parameter was refused above and is absent, so a missing value answers the default of
    // the requested type just as a mismatched one does. HasDictValue is needed to tell a stored
    // zero or empty text from nothing.
    EXPECT_EQ(schema.GetDictValue<std::string>(P::AppActionContext), "");
}

TEST_F(AnalyticsSchemaTest, NullValuesAreRefusedWithTheErrorLine) {
    TestSchema schema;
    lines.clear();
    // Four forms of null follow: a null JsonValue, a null C string, an empty optional and the
    // nullptr literal. They must reach the same refusal; the cast on the second selects the C
    // string form.
    schema.SetDictValue(P::AppActionContext, JsonValue());
    schema.SetDictValue(P::AppActionContext, static_cast<const char*>(nullptr));
    schema.SetDictValue(P::AppPlayTime, std::optional<int64_t>());
    schema.SetDictValue(P::AppActionID, nullptr);
    EXPECT_FALSE(schema.HasDictValue(P::AppActionContext));
    EXPECT_FALSE(schema.HasDictValue(P::AppPlayTime));
    EXPECT_FALSE(schema.HasDictValue(P::AppActionID));
    // One line per refused call. The ASSERT stops the test on a wrong count, because the loop
    // below would pass without checking anything on an empty list.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) EXPECT_NE(line.find("SetDictValue() null object was passed"), std::string::npos);
}

TEST_F(AnalyticsSchemaTest, ReplacingAValueKeepsItsPlace) {
    TestSchema schema;
    schema.SetDictValue(P::AppActionContext, JsonValue("a"));
    schema.SetDictValue(P::AppActionValue, JsonValue(int32_t{1}));
    // Overwrites the text a with b after another key has been added. The key must stay ahead of
    // app_action_value, so a replacement is made in place and not by removing and appending.
    schema.SetDictValue(P::AppActionContext, JsonValue("b"));
    auto keys = Keys(schema.PeekDataDictionary());
    auto context = std::find(keys.begin(), keys.end(), "app_action_context");
    auto value = std::find(keys.begin(), keys.end(), "app_action_value");
    ASSERT_NE(context, keys.end());
    EXPECT_LT(context, value);
    EXPECT_EQ(schema.GetDictValue<std::string>(P::AppActionContext), "b");
}

// --- common and send-time parameters ---

TEST_F(AnalyticsSchemaTest, CommonParametersInOrderWithTheirValues) {
    AnalyticsManager hub;
    // The session id must exist before the event is built, since the event keeps the id that was
    // current at its construction.
    hub.TryGenerateNewSessionID(false);
    const std::string sessionId = AnalyticsManager::GetGameSessionID();
    ASSERT_FALSE(sessionId.empty());

    // 210 / 60 is 3.5, and the fraction is cut toward zero to give -3; rounding down would give
    // -4.
    Clock()->SetUtcOffsetMinutes(-210);  // -3:30 counts as -3 whole hours
    engine::Engine::Step(1.25);
    // Read directly before the event is built. The exact match on event_info_created below holds
    // only if the clock does not move between these two lines.
    const int64_t createdAt = engine::Time::EpochMilliseconds();
    TestSchema schema;

    // Gives the order of insertion as well as the set of keys. An extra common parameter, or one
    // added at another point, fails the comparison.
    const std::vector<std::string> expectedOrder = {
        "event_info_created", "event_info_timezone_offset", "app_session_id", "game_session_id",
        "game_device_version", "vorlen_sdk_version",        "game_info_id",   "game_player_id",
        "app_install_id",     "game_device_platform",       "game_vendor_id",
    };
    // No network time yet, and without a backend there is no segment.
    EXPECT_EQ(Keys(schema.PeekDataDictionary()), expectedOrder);
    EXPECT_EQ(schema.GetDictValue<int64_t>(P::EventInfoCreated), createdAt);
    EXPECT_EQ(schema.GetDictValue<int32_t>(P::EventInfoTimezoneOffset), -3);
    EXPECT_EQ(schema.GetDictValue<std::string>(P::GameSessionID), sessionId);
    EXPECT_EQ(schema.GetDictValue<std::string>(P::AppSessionID), AnalyticsManager::GetEngineSessionID());
    EXPECT_EQ(schema.GetDictValue<std::string>(P::GameDeviceVersion),
              ZUDiru::Utils::Application::GetApplicationVersion());
    EXPECT_EQ(schema.GetDictValue<std::string>(P::VorlenSdkVersion), "9.0.1");
    EXPECT_EQ(schema.GetDictValue<std::string>(P::GameInfoID), "timbertumble");
    // The key is present although the text is empty, as the expected order above shows. This
    // differs from optional ad fields such as app_ad_unique_id, which are left out when empty.
    EXPECT_EQ(schema.GetDictValue<std::string>(P::GamePlayerID), "");
    EXPECT_EQ(schema.GetDictValue<std::string>(P::GameVendorID), ZUDiru::Utils::VendorID::get());
    EXPECT_FALSE(schema.GetDictValue<std::string>(P::GameVendorID).empty());

    // A later session does not change an event already made; the send-time
    // parameters are stamped when the table is read, and again on each read.
    engine::Engine::Step(200.0);
    hub.TryGenerateNewSessionID(false);
    // Confirms that the 200 second step really led to a new id; otherwise the next check on the
    // old id would prove nothing.
    ASSERT_NE(AnalyticsManager::GetGameSessionID(), sessionId);
    JsonTable first = schema.GetDataHastable();
    EXPECT_EQ(*first.find("game_session_id")->second.AsString(), sessionId);
    EXPECT_EQ(*first.find("event_info_created")->second.AsInt64(), createdAt);
    EXPECT_EQ(*first.find("event_info_type")->second.AsString(), "test_event");
    // Step counts seconds and the stamp counts milliseconds, so 200.0 adds 200000 to the creation
    // time while event_info_created keeps its value.
    EXPECT_EQ(*first.find("event_info_submitted")->second.AsInt64(), createdAt + 200000);
    auto keys = Keys(first);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()),
              (std::vector<std::string>{"event_info_type", "event_info_submitted"}));

    engine::Engine::Step(0.5);
    // A further 0.5 seconds makes 200000 + 500. The other reader is used here, so both are shown
    // to stamp the time.
    EXPECT_EQ(*schema.GetDataDictionary().find("event_info_submitted")->second.AsInt64(), createdAt + 200500);
    // The count of keys stays the same because a repeated read replaces the two send-time values
    // and does not add them again.
    EXPECT_EQ(schema.GetDataHastable().size(), first.size());
}

TEST_F(AnalyticsSchemaTest, AnEventWithoutANameSendsAnEmptyType) {
    // The numbers are level and stage; no name is given, and the type key must still be present,
    // with empty text.
    GenericEvent event(1, 2);
    EXPECT_EQ(*event.GetDataHastable().find("event_info_type")->second.AsString(), "");
}

// --- generic event ---

TEST_F(AnalyticsSchemaTest, GenericSlotsPerTypeAndIndex) {
    GenericEvent event(4, 2);
    event.SetEventName("level_end");
    EXPECT_EQ(event.GetDictValue<int32_t>(P::GameLevelValue), 4);
    EXPECT_EQ(event.GetDictValue<int32_t>(P::GameStageValue), 2);

    event.SetIntParam(2, 5);
    // The second write to the same slot wins, so generic_int_2 ends up as 7. Slots with the same
    // index but another type have separate keys, as generic_int_0 and generic_float_0 show.
    event.SetIntParam(2, 7);
    event.SetStringParam(0, "red");
    event.SetFloatParam(0, 1.5f);
    event.SetBoolParam(4, true);
    event.SetIntParam(0, 9);
    lines.clear();
    // NaN and infinity have the right type but are dropped without a log line.
    event.SetFloatParam(1, std::numeric_limits<float>::quiet_NaN());
    event.SetFloatParam(2, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(lines.empty());

    const auto& table = event.PeekDataDictionary();
    EXPECT_EQ(*table.find("generic_int_2")->second.AsInt32(), 7);
    EXPECT_EQ(*table.find("generic_int_0")->second.AsInt32(), 9);
    EXPECT_EQ(*table.find("generic_string_0")->second.AsString(), "red");
    EXPECT_EQ(*table.find("generic_float_0")->second.AsFloat(), 1.5f);
    EXPECT_EQ(*table.find("generic_bool_4")->second.AsBool(), true);
    EXPECT_FALSE(table.contains("generic_float_1"));
    EXPECT_FALSE(table.contains("generic_float_2"));

    // Out-of-range indexes must leave the table as it is. Unlike a non-finite float, they are
    // reported, with the index and the value in the line, so 5 and hello can both be searched for.
    const auto before = table.size();
    event.SetStringParam(5, "hello");
    event.SetIntParam(-1, 3);
    EXPECT_EQ(event.PeekDataDictionary().size(), before);
    EXPECT_TRUE(Logged("unhandled index: [5] param: hello"));
    EXPECT_TRUE(Logged("unhandled index: [-1] param: 3"));
}

TEST_F(AnalyticsSchemaTest, GenericEventRecordsTheCurrentStageAndAttempt) {
    // Sources are callbacks that supply values the analytics code does not own. They are installed
    // before the event is built because the default constructor already records the stage id and
    // the attempt count.
    Common::Sources sources;
    sources.levelClientId = [] { return std::string("forest_12"); };
    sources.levelAttemptCount = [] { return 3; };
    Common::Install(sources);

    GenericEvent event;
    // No progress tracker is published: its neutral level and stage.
    EXPECT_EQ(event.GetDictValue<int32_t>(P::GameLevelValue), 0);
    EXPECT_EQ(event.GetDictValue<int32_t>(P::GameStageValue), 0);
    EXPECT_EQ(event.GetDictValue<std::string>(P::GameStageID), "forest_12");
    EXPECT_EQ(event.GetDictValue<int32_t>(P::GameStageCount), 3);
}

// Ad events report where the last stage was played; the generic event and the
// opportunity report where the player is now.
TEST_F(AnalyticsSchemaTest, StageStatusReadsTheLastActiveStageAndCurrentReadsTheCurrent) {
    VLGameCore::Progress::ProgressManager progress;
    ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, &progress, nullptr);
    progress.OverrideLevel(7);
    progress.OverrideStage(3);
    // With the overrides at level 7 and stage 3, passing -1 for both makes the started stage take
    // those current values. The next line moves the current level to 8 but leaves the last active
    // stage at 7, which separates the two readings checked below.
    progress.StartStage(-1, -1, "L7");
    progress.OverrideLevel(8);

    AdInterstitialSchema interstitial("max", std::nullopt);
    EXPECT_EQ(interstitial.GetDictValue<int32_t>(P::GameLevelValue), 7);
    EXPECT_EQ(interstitial.GetDictValue<int32_t>(P::GameStageValue), 3);
    // The stage has been started and not ended, hence during. The cases without a progress
    // manager, further down, expect between.
    EXPECT_EQ(interstitial.GetDictValue<std::string>(P::GameStageContext), "during");

    GenericEvent generic;
    EXPECT_EQ(generic.GetDictValue<int32_t>(P::GameLevelValue), 8);
    EXPECT_EQ(generic.GetDictValue<int32_t>(P::GameStageValue), 3);

    AdInterstitialOpportunitySchema opportunity(std::nullopt, 0.5, 0.5);
    EXPECT_EQ(opportunity.GetDictValue<int32_t>(P::GameLevelValue), 8);
}

// --- join ids ---

TEST_F(AnalyticsSchemaTest, EventsSharingAJoinKeyCarryTheLatestJoinId) {
    // Both events use their name as join key. The second SetAsNewInstance replaces the id stored
    // under ad_watch, and the first event picks up that newer id because it is attached when the
    // table is read.
    GenericEvent first;
    first.SetEventName("ad_watch");
    first.SetAsNewInstance();
    GenericEvent second;
    second.SetEventName("ad_watch");
    second.SetAsNewInstance();
    GenericEvent other;
    other.SetEventName("ad_skip");
    other.SetAsNewInstance();

    const auto id = OpenSchema::GetJoinId("ad_watch");
    // Must be an ASSERT, since the optional is dereferenced on the following lines.
    ASSERT_TRUE(id.has_value());
    // Lower-case hex in groups of 8, 4, 4, 4 and 12, the usual text form of a UUID.
    EXPECT_TRUE(std::regex_match(*id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_EQ(*first.GetDataHastable().find("event_join_id")->second.AsString(), *id);
    EXPECT_EQ(*second.GetDataHastable().find("event_join_id")->second.AsString(), *id);
    EXPECT_NE(*other.GetDataHastable().find("event_join_id")->second.AsString(), *id);

    // An explicit join key wins over the later name.
    GenericEvent keyed;
    // Set before the name on purpose: SetEventName must not overwrite a key that was chosen
    // explicitly.
    keyed.SetUniqueKeyForJoin("chain");
    keyed.SetEventName("step");
    EXPECT_EQ(keyed.GetUniqueKeyForJoin(), "chain");

    // Nameless: no key, nothing recorded or attached.
    GenericEvent nameless(0, 0);
    nameless.SetAsNewInstance();
    EXPECT_FALSE(nameless.GetDataHastable().contains("event_join_id"));
}

TEST_F(AnalyticsSchemaTest, JoinKeysOfTheOpenEventClasses) {
    PlayerPopupSchema popup(std::string("settings"));
    popup.SetAsNewInstance();
    // The popup's own name serves as the key, so two popups named settings share a join id. A
    // popup built without a name has no key.
    EXPECT_EQ(popup.GetUniqueKeyForJoin(), "settings");
    EXPECT_EQ(*popup.GetDataHastable().find("event_join_id")->second.AsString(), *OpenSchema::GetJoinId("settings"));
    EXPECT_FALSE(PlayerPopupSchema().GetUniqueKeyForJoin().has_value());
    EXPECT_FALSE(popup.HasSetCloseType());
    // Empty text does not count as a close type, so HasSetCloseType stays false until a real value
    // is given.
    popup.SetCloseType("");
    EXPECT_FALSE(popup.HasSetCloseType());
    popup.SetCloseType("x_button");
    EXPECT_TRUE(popup.HasSetCloseType());

    GameOverStatsSchema stats;
    // These classes use a fixed text as key, the same for instances built this way. It is a
    // literal on the wire side of the join, so it does not follow a rename of the C++ class.
    EXPECT_EQ(stats.GetUniqueKeyForJoin(), "VLAnalytics.Analytics.GameOverStatsSchema");
    stats.SetGameStageEnvObjectDamage(12);
    EXPECT_EQ(stats.GameStageEnvObjectDamage(), 12);
    EXPECT_EQ(stats.GameStageEnvObjectHealth(), 0);

    RewardAdOfferedSchema offered;
    EXPECT_EQ(offered.GetUniqueKeyForJoin(), "VLAnalytics.Analytics.RewardAdOfferedSchema");
    EXPECT_EQ(offered.OfferedCount(), 0);
    // A key exists and a new instance is announced, yet the table checked below must not contain
    // event_join_id. This class keeps its id out of its own table.
    offered.SetAsNewInstance();
    offered.SetOfferedCount(3);
    EXPECT_EQ(offered.OfferedCount(), 3);
    const auto table = offered.GetDataHastable();
    // The offered count travels under the general name app_ad_value, as a 32-bit number.
    EXPECT_EQ(*table.find("app_ad_value")->second.AsInt32(), 3);
    EXPECT_FALSE(table.contains("event_join_id"));
}

// --- event classes ---

struct Expected {
    // Pairs are checked one by one, so a case may list just the parameters it cares about; extra
    // keys in the event do not fail it. A key that must not be sent has to be named in absent.
    std::vector<std::pair<std::string, JsonValue>> present;
    std::vector<std::string> absent;
};

struct EventCase {
    const char* label;
    // Building is deferred until the loop runs the case, inside its trace. The lambdas may return
    // a pointer to a derived schema because it converts to unique_ptr of BaseSchema.
    std::function<std::unique_ptr<BaseSchema>()> make;
    const char* eventName;
    Expected expected;
};

// Fills the fields the impression cases share and leaves the others at their defaults, so that the
// first case can check that unset ones, such as the unit id, are not sent.
AdImpressionUnifiedSchema::Impression ImpressionWithLoadTime(std::optional<int64_t> loadTime) {
    AdImpressionUnifiedSchema::Impression impression;
    impression.type = "REWARD";
    impression.mediatorName = "max";
    impression.bid = 0.0125;
    impression.loadTimeMs = loadTime;
    return impression;
}

TEST_F(AnalyticsSchemaTest, EventClassesWriteTheirNameAndParameters) {
    // Numbers are written with their exact type because the tables are typed. Edge cases covered
    // are scores rounded to three decimals (0.12345 gives 0.123, 0.9996 gives 1.0) and an
    // impression load time, where 2147483647, the largest 32-bit value, is kept, one more becomes
    // -1, and no value leaves the key out.
    const std::vector<EventCase> cases = {
        {"active mediators", [] { return std::make_unique<ActiveMediatorsSchema>("max,admob"); }, "active_mediators",
         {{{"very_long_string", "max,admob"}}, {}}},
        {"banner with setters",
         [] {
             auto schema = std::make_unique<AdBannerSchema>("max");
             schema->SetInteractionShown();
             schema->SetBidUSD(0.5f);
             // Empty text and a count of zero are skipped by these setters, so both keys are
             // expected to be absent, while the count of 2 is stored.
             schema->SetAdUniqueID("");
             schema->SetStackCount(0);
             schema->SetImpressionsCount(2);
             return schema;
         },
         "ad_banner",
         {{{"app_ad_context", "max"}, {"app_ad_type", "shown"}, {"app_ad_bid_usd", 0.5f},
           {"app_ad_impressions_count", int32_t{2}}},
          {"app_ad_unique_id", "app_ad_stack_count"}}},
        {"interstitial without location",
         [] { return std::make_unique<AdInterstitialSchema>("max", std::nullopt); }, "ad_interstitial",
         {{{"app_ad_context", "max"}, {"game_level_value", int32_t{0}}, {"game_stage_value", int32_t{0}},
           {"game_stage_context", "between"}},
          {"app_ad_location"}}},
        {"reward with location", [] { return std::make_unique<AdRewardSchema>("max", std::string("shop")); },
         "ad_reward", {{{"app_ad_location", "shop"}}, {}}},
        {"opportunity rounds down",
         [] { return std::make_unique<AdInterstitialOpportunitySchema>(std::nullopt, 0.12345, 0.5); },
         "ad_interstitial_opportunity",
         {{{"app_ad_player_score", 0.123}, {"app_ad_threshold_value", 0.5}, {"game_level_value", int32_t{0}}},
          {"app_ad_location", "game_stage_context"}}},
        {"opportunity rounds up",
         [] { return std::make_unique<AdInterstitialOpportunitySchema>(std::string("menu"), 0.9996, 0.5); },
         "ad_interstitial_opportunity", {{{"app_ad_player_score", 1.0}, {"app_ad_location", "menu"}}, {}}},
        {"impression load time in range",
         [] { return std::make_unique<AdImpressionUnifiedSchema>(ImpressionWithLoadTime(2147483647LL)); },
         "ad_impression_unified",
         {{{"app_ad_type", "REWARD"}, {"app_ad_context", "max"}, {"app_ad_publisher_revenue", 0.0125},
           {"app_ad_load_time", int64_t{2147483647LL}}, {"game_stage_context", "between"}},
          {"app_ad_unit_id", "app_ad_competitor_best_bid", "app_ad_lifetime_revenue"}}},
        {"impression load time too long",
         [] { return std::make_unique<AdImpressionUnifiedSchema>(ImpressionWithLoadTime(2147483648LL)); },
         "ad_impression_unified", {{{"app_ad_load_time", int64_t{-1}}}, {}}},
        {"impression without load time",
         [] { return std::make_unique<AdImpressionUnifiedSchema>(ImpressionWithLoadTime(std::nullopt)); },
         "ad_impression_unified", {{}, {"app_ad_load_time"}}},
        {"no fill", [] { return std::make_unique<AdNoFillSchema>("REWARD", "", "timeout"); }, "no_fill",
         {{{"app_ad_unit_format", "REWARD"}, {"app_ad_rejection_cause_mediator", "timeout"}},
          {"app_ad_rejection_cause_system"}}},
        {"hard currency",
         [] {
             // For hard currency the code gems does not enter the type, which stays hard_currency.
             // The adjustment is signed: -5 is a spend, and 20 is sent as the balance.
             return std::make_unique<CurrencyTransactionSchema>(CurrencyTransactionSchema::CurrencyType::HARD, "gems",
                                                                -5, 20, "shop");
         },
         "currency_transaction",
         {{{"game_currency_type", "hard_currency"}, {"game_currency_adjustment", int64_t{-5}},
           {"game_currency_balance", int64_t{20}}, {"game_currency_context", "shop"}},
          {}}},
        {"soft currency without code",
         [] {
             // Without a code the type is plain soft_currency; the next case adds logs and expects
             // soft_currency_logs, so the separator appears only together with a code.
             return std::make_unique<CurrencyTransactionSchema>(CurrencyTransactionSchema::CurrencyType::SOFT, "", 1,
                                                                2, "");
         },
         "currency_transaction", {{{"game_currency_type", "soft_currency"}}, {}}},
        {"soft currency with code",
         [] {
             return std::make_unique<CurrencyTransactionSchema>(CurrencyTransactionSchema::CurrencyType::SOFT, "logs",
                                                                1, 2, "");
         },
         "currency_transaction", {{{"game_currency_type", "soft_currency_logs"}}, {}}},
        {"bank without context",
         [] { return std::make_unique<BankTransactionSchema>("earn", 10, int64_t{110}, "level", std::nullopt); },
         "bank_transaction",
         {{{"game_currency_type", "earn"}, {"app_action_value", int32_t{10}},
           {"game_currency_balance", int64_t{110}}, {"app_action_context", "level"}},
          {"game_currency_context"}}},
        {"level start",
         [] {
             // At START the play time of 100 and the ad time of 10 are passed in but not sent, and
             // the empty stage id is left out. The COMPLETE case sends both times and a frame
             // rate.
             return std::make_unique<GameLevelProgressSchema>(3, 1, GameLevelProgressSchema::ProgressState::START, 2,
                                                              "", 100, 10);
         },
         "game_level_progress",
         {{{"game_level_value", int32_t{3}}, {"game_stage_value", int32_t{1}}, {"game_stage_context", "start"},
           {"game_stage_count", int32_t{2}}},
          {"game_stage_id", "app_play_time", "app_ad_time", "app_frame_rate"}}},
        {"level complete",
         [] {
             return std::make_unique<GameLevelProgressSchema>(
                 3, 1, GameLevelProgressSchema::ProgressState::COMPLETE, 2, "L3", 61000, 15000);
         },
         "game_level_progress",
         {{{"game_stage_context", "complete"}, {"game_stage_id", "L3"}, {"app_play_time", int64_t{61000}},
           {"app_ad_time", int64_t{15000}}, {"app_frame_rate", 0.0f}},
          {}}},
        {"iap verified receipt",
         [] { return std::make_unique<IAPCompleteSchema>("no_ads", true, "EUR", 2.99f, false, false); },
         "iap_complete",
         {{{"app_iap_context", "not orrin receipt verification"}, {"app_iap_id", "no_ads"},
           {"app_iap_currency", "EUR"}, {"app_iap_price", 2.99f}, {"app_iap_restore", false}},
          {}}},
        {"iap without receipt",
         [] { return std::make_unique<IAPCompleteSchema>("no_ads", false, "EUR", 2.99f, false, false); },
         "iap_complete", {{{"app_iap_context", "orrin receipt verification"}}, {}}},
        {"iap sandbox",
         [] { return std::make_unique<IAPCompleteSchema>("no_ads", true, "EUR", 2.99f, true, true); },
         "iap_complete", {{{"app_iap_context", "SANDBOX"}, {"app_iap_restore", true}}, {}}},
        {"interaction",
         [] {
             return std::make_unique<PlayerInteractionSchema>(
                 "audio", PlayerInteractionSchema::InteractionAction::TOGGLED, 1);
         },
         "player_interaction",
         {{{"app_action_context", "audio"}, {"app_action_type", "TOGGLED"}, {"app_action_value", int32_t{1}}},
          {}}},
        {"notification answer",
         [] {
             return std::make_unique<PlayerNotificationSchema>(
                 PlayerNotificationSchema::PushNotificationAcceptance::REJECTED);
         },
         "game_push_notifications", {{{"app_action_context", "rejected"}}, {}}},
        {"install", [] { return std::make_unique<PlayerInstallSchema>(); }, "player_install",
         {{{"game_device_platform", "android"}}, {}}},
        {"game over stats",
         [] {
             // The empty first argument is the level id and is left out of the table, while level
             // 4, stage id S2 and stage 2 are stored.
             auto schema = std::make_unique<GameOverStatsSchema>("", 4, "S2", 2);
             schema->SetGameStageOutcome(GameOverStatsSchema::CompletedStatus::RETRY);
             schema->SetGameStageDuration(5000);
             return schema;
         },
         "game_over_stats",
         {{{"game_stage_id", "S2"}, {"game_level_value", int32_t{4}}, {"game_stage_value", int32_t{2}},
           {"game_stage_outcome", "retry"}, {"game_stage_duration", int64_t{5000}}},
          {"game_level_id"}}},
        {"appsflyer conversion",
         [] {
             auto schema = std::make_unique<AppsFlyerConversionSchema>("cv");
             schema->SetValue(12);
             // An empty optional leaves the cumulative key out, so a missing figure is not
             // reported as 0.
             schema->SetCummulativeValue(std::nullopt);
             return schema;
         },
         "appsflyer_conversion",
         {{{"app_attribution_type", "cv"}, {"app_attribution_value", int32_t{12}}},
          {"app_attribution_cummulative"}}},
        {"survey", [] { return std::make_unique<SurveyShowedSchema>(); }, "survey_shown", {{}, {}}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // No progress manager is published in this test, which is why the ad cases expect level 0,
        // stage 0 and the context between.
        auto schema = c.make();
        EXPECT_EQ(schema->EventName(), c.eventName);
        const auto& table = schema->PeekDataDictionary();
        for (const auto& [key, value] : c.expected.present) {
            auto it = table.find(key);
            // Stops before the iterator is dereferenced. An ASSERT returns from the whole test, so
            // the cases after a missing key are not run, whereas a wrong value lets the loop go
            // on.
            ASSERT_NE(it, table.end()) << key;
            EXPECT_EQ(it->second, value) << key;
        }
        for (const auto& key : c.expected.absent) EXPECT_FALSE(table.contains(key)) << key;
    }
}

TEST_F(AnalyticsSchemaTest, PlayerCreatedMeasuresTheScreen) {
    struct Case {
        int32_t height;
        int32_t width;
        float dpi;
        float inches;
        const char* type;
    };
    // The size is the screen diagonal in pixels divided by the density: the root of 2340² + 1080²
    // is about 2577.2, giving 6.443 inches at 400 dpi and 8.591 at 300. The border between MOBILE
    // and TABLET lies between these two. A density of zero must give size 0 and MOBILE, not a
    // division by zero.
    const Case cases[] = {
        {2340, 1080, 400.0f, 6.443f, "MOBILE"},
        {2340, 1080, 300.0f, 8.591f, "TABLET"},
        {2340, 1080, 0.0f, 0.0f, "MOBILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        Common::Sources sources;
        // The case is captured by copy because the installed callback can outlive this turn of the
        // loop.
        sources.deviceFacts = [c] {
            Common::DeviceFacts facts;
            facts.model = "Pixel";
            facts.screenHeight = c.height;
            facts.screenWidth = c.width;
            facts.screenDpi = c.dpi;
            return facts;
        };
        Common::Install(sources);
        // The empty optional and the empty second argument must leave country and AppsFlyer id out
        // of the table; true is stored as the reinstall flag.
        PlayerCreatedSchema schema(std::nullopt, {}, true);
        EXPECT_EQ(schema.EventName(), "player_created");
        EXPECT_NEAR(schema.GetDictValue<float>(P::GameDeviceScreenSize), c.inches, 0.001f);
        EXPECT_EQ(schema.GetDictValue<std::string>(P::GameDeviceType), c.type);
        EXPECT_EQ(schema.GetDictValue<std::string>(P::GameDevicePlatform), "android");
        EXPECT_EQ(schema.GetDictValue<std::string>(P::GameDeviceModel), "Pixel");
        EXPECT_TRUE(schema.GetDictValue<bool>(P::GameReinstall));
        EXPECT_FALSE(schema.HasDictValue(P::GameDeviceCountry));
        EXPECT_FALSE(schema.HasDictValue(P::GameAppsFlyerID));
    }
}

TEST_F(AnalyticsSchemaTest, SessionEventsCarryTheirStateFigures) {
    Common::Sources sources;
    sources.sessionGameplayMs = [] { return int64_t{90000}; };
    sources.sessionAdWatchedMs = [] { return int64_t{30000}; };
    sources.deviceTests = [] { return Common::DeviceTestResults{2.5f, 1024, 512}; };
    Common::Install(sources);

    SessionSchema ended(SessionSchema::State::ENDED);
    EXPECT_EQ(ended.EventName(), "app_session");
    EXPECT_EQ(ended.GetDictValue<std::string>(P::AppActionContext), "ENDED");
    // The figures come from the installed callbacks in milliseconds: 90000 is 90 seconds of play
    // and 30000 is 30 seconds of ads. They belong to the ENDED event and are absent from the
    // STARTED one.
    EXPECT_EQ(ended.GetDictValue<int64_t>(P::AppPlayTime), 90000);
    EXPECT_EQ(ended.GetDictValue<int64_t>(P::AppAdTime), 30000);
    EXPECT_FALSE(ended.HasDictValue(P::AppActionValue));

    // The device tests only go out while the settings ask for them.
    SessionSchema started(SessionSchema::State::STARTED);
    EXPECT_EQ(started.GetDictValue<std::string>(P::AppActionContext), "STARTED");
    // STARTED stores a real 0 here, while ENDED must lack the key altogether, as checked above.
    EXPECT_EQ(started.GetDictValue<int32_t>(P::AppActionValue), 0);
    EXPECT_FALSE(started.HasDictValue(P::AppPlayTime));
    EXPECT_FALSE(started.HasDictValue(P::GameDeviceNetworkBandwidth));

    // The new set names just the switch and no deviceTests callback, yet 2.5, 1024 and 512 are
    // expected below. The results supplied by the first Install therefore have to survive a second
    // one that leaves that callback empty.
    sources = {};
    sources.lowEndDeviceSupportTestEnabled = [] { return true; };
    Common::Install(sources);
    SessionSchema tested(SessionSchema::State::STARTED);
    EXPECT_EQ(tested.GetDictValue<float>(P::GameDeviceNetworkBandwidth), 2.5f);
    EXPECT_EQ(tested.GetDictValue<int32_t>(P::GameDeviceAvailableDiskSpace), 1024);
    EXPECT_EQ(tested.GetDictValue<int32_t>(P::GameDeviceAvailableRAM), 512);
}

}  // namespace
