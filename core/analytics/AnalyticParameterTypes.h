/*
 * Defines the parameter vocabulary from a single macro table, which is expanded three times: into
 * an enum of ids, into a constant array of entries, and into one named reference per entry. The
 * ids double as array indexes, which works because all the expansions walk the same rows in the
 * same order. Generic slots live in a separate pool, reached through templates that turn a C++
 * type into a ValueType at compile time. Either way the caller gets a shared constant entry, whose
 * Accepts can test a boxed value before it is written.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/JsonValue.h"

// The analytics parameter vocabulary: every parameter a schema writes has one
// wire name and accepts exactly one value type. Schemas name a parameter
// (AnalyticParameterTypes::AppPlayTime) and never spell wire names themselves.
namespace VLAnalytics::Analytics::AnalyticParameterTypes {

// The value kinds a parameter may accept, as boxed in an event table.
enum class ValueType : int32_t { String, Int32, Int64, Float, Double, Bool };

// One parameter: its wire name and its one accepted value type. Instances
// live in the tables below and are never changed; compare them by address
// or by name.
struct BaseParameterType {
    // A view, not a copy, so the text must outlive the entry. The pooled entries point at string
    // literals, which last as long as the process. Don't build an entry from a temporary
    // std::string.
    std::string_view name;
    // For generic parameters the numeric value of this enum is also a row number in the slot
    // table, so reordering ValueType means reordering those rows too.
    ValueType type;

    // Being constexpr, this can be used in compile-time checks on a named parameter. The wire name
    // can't be derived from the class name: GameBundleName is "bundle_id", and AppAdBid is
    // "app_ad_bid_usd".
    constexpr std::string_view Name() const noexcept { return name; }
    constexpr ValueType Type() const noexcept { return type; }
    // Whether the boxed value is exactly of this parameter's type.
    bool Accepts(const ZUDiru::Utils::JsonValue& value) const noexcept;
};

using Parameter = BaseParameterType;

// Class name, wire name, value type.
#define VL_ANALYTIC_PARAMETER_TABLE(X) \
    X(AppActionContext, "app_action_context", String) \
    X(AppActionID, "app_action_id", String) \
    X(AppActionType, "app_action_type", String) \
    X(AppAdContext, "app_ad_context", String) \
    X(AppAdRejectionCauseSystem, "app_ad_rejection_cause_system", String) \
    X(AppAdRejectionCauseMediator, "app_ad_rejection_cause_mediator", String) \
    X(VeryLongString, "very_long_string", String) \
    X(AppAdCompetitorBestMediatorName, "app_ad_competitor_best_mediator_name", String) \
    X(AppAdAllCompetitorsAuctionResultJson, "app_ad_competitors_auction_result_json", String) \
    X(AppAdCountry, "app_ad_country", String) \
    X(AppAdCurrency, "app_ad_currency", String) \
    X(AppAdData, "app_ad_data", String) \
    X(AppAdGroupID, "app_ad_group_id", String) \
    X(AppAdGroupName, "app_ad_group_name", String) \
    X(AppAdGroupType, "app_ad_group_type", String) \
    X(AppAdImpressionID, "app_ad_impression_id", String) \
    X(AppAdID, "app_ad_id", String) \
    X(AppAdLocation, "app_ad_location", String) \
    X(AppAdABGroup, "app_ad_ab_group", String) \
    X(AppAdSegmentName, "app_ad_segment_name", String) \
    X(AppAdNetworkName, "app_ad_network_name", String) \
    X(AppAdNetworkPlacementID, "app_ad_network_placement_id", String) \
    X(AppAdPrecision, "app_ad_precision", String) \
    X(AppAdProvider, "app_ad_provider", String) \
    X(XPromoAdSetId, "xpromo_adset_id", String) \
    X(AppAdType, "app_ad_type", String) \
    X(AppAdUniqueId, "app_ad_unique_id", String) \
    X(AppAdUnitFormat, "app_ad_unit_format", String) \
    X(AppAdUnitID, "app_ad_unit_id", String) \
    X(AppAdUnitName, "app_ad_unit_name", String) \
    X(AppAdVersion, "app_ad_version", String) \
    X(AppAttributionContext, "app_attribution_context", String) \
    X(AppAttributionType, "app_attribution_type", String) \
    X(AppCampaignID, "app_campaign_id", String) \
    X(AppCampaignTenjinCampaignName, "app_campaign_tenjin_campaign_name", String) \
    X(AppCampaignType, "app_campaign_type", String) \
    X(AppCreativeID, "app_creative_id", String) \
    X(AppCreativeStageType, "app_creative_stage_type", String) \
    X(AppCreativeStageUrl, "app_creative_stage_url", String) \
    X(AppCreativeTargetGameID, "app_creative_target_game_id", String) \
    X(AppIAPContext, "app_iap_context", String) \
    X(AppIAPCurrency, "app_iap_currency", String) \
    X(AppIAPID, "app_iap_id", String) \
    X(AppInstallID, "app_install_id", String) \
    X(AppSessionID, "app_session_id", String) \
    X(EventInfoType, "event_info_type", String) \
    X(EventJointID, "event_join_id", String) \
    X(GameAdvertiserID, "game_advertiser_id", String) \
    X(GameAppsFlyerID, "game_appsflyer_id", String) \
    X(GameBundleName, "bundle_id", String) \
    X(GameCurrencyContext, "game_currency_context", String) \
    X(GameCurrencyType, "game_currency_type", String) \
    X(GameDeviceCountry, "game_device_country", String) \
    X(GameDeviceModel, "game_device_model", String) \
    X(GameDeviceOS, "game_device_os", String) \
    X(GameDevicePlatform, "game_device_platform", String) \
    X(GameDeviceProcessorType, "game_device_processor_type", String) \
    X(GameDeviceType, "game_device_type", String) \
    X(GameDeviceVersion, "game_device_version", String) \
    X(VorlenSdkVersion, "vorlen_sdk_version", String) \
    X(GameInfoID, "game_info_id", String) \
    X(GameItemContext, "game_item_context", String) \
    X(GameItemType, "game_item_type", String) \
    X(GameLevelContext, "game_level_context", String) \
    X(GameLevelID, "game_level_id", String) \
    X(GameLevelType, "game_level_type", String) \
    X(GamePlayerID, "game_player_id", String) \
    X(GameSecretHash, "hash", String) \
    X(GameSegmentId, "game_segment_id", String) \
    X(GameSessionID, "game_session_id", String) \
    X(GameStageContext, "game_stage_context", String) \
    X(GameStageEnvObjectID, "game_stage_env_object_id", String) \
    X(GameStageEnvObjectType, "game_stage_env_object_type", String) \
    X(GameStageID, "game_stage_id", String) \
    X(GameStageItem, "game_stage_item", String) \
    X(GameStageOutcome, "game_stage_outcome", String) \
    X(GameStagePlayerObjectID, "game_stage_player_object_id", String) \
    X(GameStagePlayerObjectType, "game_stage_player_object_type", String) \
    X(GameStageRewardID, "game_stage_reward_id", String) \
    X(GameStageRewardType, "game_stage_reward_type", String) \
    X(GameStageType, "game_stage_type", String) \
    X(GameVendorID, "game_vendor_id", String) \
    X(GameMLName, "game_ml_name", String) \
    X(GameMLValue, "game_ml_value", String) \
    X(GameMLTreatmentGroup, "game_ml_treatment_group", String) \
    X(GameMLQuestion, "game_ml_question", String) \
    X(AppActionValue, "app_action_value", Int32) \
    X(AppAdGroupPriority, "app_ad_group_priority", Int32) \
    X(AppAdImpressionsCount, "app_ad_impressions_count", Int32) \
    X(AppAdPartitionIndex, "app_ad_partition_index", Int32) \
    X(AppAdStackCount, "app_ad_stack_count", Int32) \
    X(AppAdStageIndex, "app_ad_stage_index", Int32) \
    X(AppAdValue, "app_ad_value", Int32) \
    X(AppAttributionValue, "app_attribution_value", Int32) \
    X(AppCampaignImpressionIndex, "app_campaign_impression_index", Int32) \
    X(EventInfoTimezoneOffset, "event_info_timezone_offset", Int32) \
    X(GameBootCount, "game_boot_count", Int32) \
    X(GameDeviceAvailableDiskSpace, "game_device_available_disk_space", Int32) \
    X(GameDeviceAvailableRAM, "game_device_available_ram", Int32) \
    X(GameDeviceScreenHeight, "game_device_screen_height", Int32) \
    X(GameDeviceScreenWidth, "game_device_screen_width", Int32) \
    X(GameDeviceSystemMemory, "game_device_system_memory", Int32) \
    X(GameItemValue, "game_item_value", Int32) \
    X(GameLevelValue, "game_level_value", Int32) \
    X(GameStageBalance, "game_stage_balance", Int32) \
    X(GameStageCount, "game_stage_count", Int32) \
    X(GameStageEnvObjectCount, "game_stage_env_object_count", Int32) \
    X(GameStageEnvObjectDamage, "game_stage_env_object_damage", Int32) \
    X(GameStageEnvObjectHealth, "game_stage_env_object_health", Int32) \
    X(GameStagePlayerObjectCount, "game_stage_player_object_count", Int32) \
    X(GameStagePlayerObjectDamage, "game_stage_player_object_damage", Int32) \
    X(GameStagePlayerObjectHealth, "game_stage_player_object_health", Int32) \
    X(GameStagePosition, "game_stage_position", Int32) \
    X(GameStageScore, "game_stage_score", Int32) \
    X(GameStageValue, "game_stage_value", Int32) \
    X(AppAdLoadTime, "app_ad_load_time", Int64) \
    X(AppAdTime, "app_ad_time", Int64) \
    X(AppPlayTime, "app_play_time", Int64) \
    X(AppTransactionID, "app_transaction_id", Int64) \
    X(EventInfoCreated, "event_info_created", Int64) \
    X(EventInfoCreatedNTP, "event_info_created_ntp", Int64) \
    X(EventInfoSubmitted, "event_info_submitted", Int64) \
    X(GameCurrencyAdjustment, "game_currency_adjustment", Int64) \
    X(GameCurrencyBalance, "game_currency_balance", Int64) \
    X(GameStageDuration, "game_stage_duration", Int64) \
    X(AppAdBid, "app_ad_bid_usd", Float) \
    X(AppAttributionCummulative, "app_attribution_cummulative", Float) \
    X(AppCampaignBid, "app_campaign_bid", Float) \
    X(AppCampaignLtv, "app_campaign_ltv", Float) \
    X(AppCampaignMinBid, "app_campaign_min_bid", Float) \
    X(AppCampaignProbability, "app_campaign_probability", Float) \
    X(AppFrameRate, "app_frame_rate", Float) \
    X(AppIAPPrice, "app_iap_price", Float) \
    X(AppUserLtv, "app_user_ltv", Float) \
    X(GameDeviceNetworkBandwidth, "game_device_network_bandwidth", Float) \
    X(GameDeviceScreenDPI, "game_device_screen_dpi", Float) \
    X(GameDeviceScreenSize, "game_device_screen_size", Float) \
    X(GameLoadDuration, "game_load_duration", Float) \
    X(GameSettingsDuration, "game_settings_duration", Float) \
    X(GameStageDistance, "game_stage_distance", Float) \
    X(GameStageProgression, "game_stage_progression", Float) \
    X(AppAdPlayerScore, "app_ad_player_score", Double) \
    X(AppAdThresholdValue, "app_ad_threshold_value", Double) \
    X(AppAdPublisherRevenue, "app_ad_publisher_revenue", Double) \
    X(AppAdCompetitorBestBid, "app_ad_competitor_best_bid", Double) \
    X(AppAdLifetimeRevenue, "app_ad_lifetime_revenue", Double) \
    X(MediatorBid, "mediator_bid", Double) \
    X(AppActionAccepted, "app_action_accepted", Bool) \
    X(AppAdNoFill, "app_ad_no_fill", Bool) \
    X(AppAdSimulation, "app_ad_simulation", Bool) \
    X(AppIAPRestore, "app_iap_restore", Bool) \
    X(GameReinstall, "game_reinstall", Bool) \
    X(GameSettingsReceived, "game_settings_received", Bool) \
    X(GameStageRewardUsed, "game_stage_reward_used", Bool) \

// Numbers the table rows from 0: AppActionContext is 0, AppActionID is 1, and so on. Inserting or
// moving a row shifts the ids after it, so the numbers mean something only within one build; use
// the wire name for anything stored or sent. The last table row ends in a backslash, so the blank
// line after it is what closes the macro. Without that line, the text that follows would become
// part of the table.
enum class ParameterId : int32_t {
// Each expansion receives all three columns and uses what it needs, here just the first. That
// column has to be a valid identifier and unique, since a repeated one would declare the same
// enumerator twice and fail to compile.
#define VL_ANALYTIC_PARAMETER_ID(cls, wire, type) cls,
    // A new parameter needs only a new row in the table: its id, pool entry, named reference and
    // place in the FindByName index all follow from it. Two rows with the same wire name would
    // still compile, but FindByName would return only the earlier one.
    VL_ANALYTIC_PARAMETER_TABLE(VL_ANALYTIC_PARAMETER_ID)
#undef VL_ANALYTIC_PARAMETER_ID
    Count
};

// Count comes after the last row, so its value is the number of rows: three rows would take ids 0,
// 1 and 2 and leave Count at 3. It must stay last in the enum.
inline constexpr std::size_t kParameterCount = static_cast<std::size_t>(ParameterId::Count);

// The pool: one instance per parameter for the life of the process.
inline constexpr BaseParameterType kParameters[kParameterCount] = {
#define VL_ANALYTIC_PARAMETER_ROW(cls, wire, type) {wire, ValueType::type},
    VL_ANALYTIC_PARAMETER_TABLE(VL_ANALYTIC_PARAMETER_ROW)
#undef VL_ANALYTIC_PARAMETER_ROW
};

// Named parameters: AnalyticParameterTypes::AppPlayTime is the pooled entry.
#define VL_ANALYTIC_PARAMETER_NAMED(cls, wire, type) \
    inline constexpr const BaseParameterType& cls = kParameters[static_cast<std::size_t>(ParameterId::cls)];
// Each row becomes a reference bound to its array entry, not a second object. Both the array and
// the references are inline, so every source file that includes this header sees the same
// addresses, which is what makes comparing parameters by address work. The names land directly in
// this namespace, so a row can't reuse a name already declared here, such as ValueType or
// Parameter.
VL_ANALYTIC_PARAMETER_TABLE(VL_ANALYTIC_PARAMETER_NAMED)
#undef VL_ANALYTIC_PARAMETER_NAMED

// The pooled instance of a parameter; the same object on every call.
constexpr const BaseParameterType& GetParameterType(ParameterId id) noexcept {
    // The id is used as an index without a range check. Pass only ids that stand for a row; Count
    // is one past the last entry, and a number cast to ParameterId must be checked by the caller
    // first.
    return kParameters[static_cast<std::size_t>(id)];
}

// The vocabulary entry with that wire name, or none (generic slots included).
const BaseParameterType* FindByName(std::string_view wireName) noexcept;

// The value type a C++ type boxes as; none for other types.
template <typename T>
constexpr std::optional<ValueType> ValueTypeOf() noexcept {
    using U = std::remove_cvref_t<T>;
    // const and references are stripped first, so const std::string& gives String. After that the
    // type must match exactly, with no conversions: const char* and std::string_view give none,
    // and so do unsigned integers. Where int64_t is long, long long gives none as well, even
    // though it has the same width. The exact test also keeps a pointer from passing as a bool.
    if constexpr (std::is_same_v<U, std::string>) return ValueType::String;
    else if constexpr (std::is_same_v<U, int32_t>) return ValueType::Int32;
    else if constexpr (std::is_same_v<U, int64_t>) return ValueType::Int64;
    else if constexpr (std::is_same_v<U, float>) return ValueType::Float;
    else if constexpr (std::is_same_v<U, double>) return ValueType::Double;
    else if constexpr (std::is_same_v<U, bool>) return ValueType::Bool;
    else return std::nullopt;
}

// Generic parameters: five numbered slots per value type, wire name
// "generic_" + type word + "_" + index. The type words are "string", "int",
// "float" and "bool"; any other type is "unkown" (as the backend knows it).
inline constexpr int32_t kGenericSlotCount = 5;

// Unlike ValueTypeOf, this gives a word for every type, so a result does not show that the type
// can be boxed. The slot table spells its names out as literals and does not call this function,
// so a changed word has to be changed in both places.
template <typename T>
constexpr std::string_view GenericTypeWord() noexcept {
    using U = std::remove_cvref_t<T>;
    // int64_t and double both end in the last branch and share one word. Their slots therefore
    // have identical wire names, and only the value type tells them apart: slot 3 is
    // "generic_unkown_3" for both.
    if constexpr (std::is_same_v<U, int32_t>) return "int";
    else if constexpr (std::is_same_v<U, std::string>) return "string";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (std::is_same_v<U, bool>) return "bool";
    else return "unkown";
}

// Pooled generic parameter of slot `index` for value type `type`; none for
// an index outside 0 to 4.
const BaseParameterType* GetGenericParameter(ValueType type, int32_t index) noexcept;

// GenericParameter<T>(index), and GenericParameter0<T>() .. GenericParameter4<T>().
// T is one of the six boxed types.
template <typename T>
const BaseParameterType* GenericParameter(int32_t index) noexcept {
    // Computed at compile time, so choosing the row costs nothing when the program runs; only the
    // index is a runtime value.
    constexpr auto type = ValueTypeOf<T>();
    // The condition depends on T, so it is tested only for types the template is actually used
    // with. It also guarantees that the optional holds a value when it is dereferenced below. A
    // call with const char*, for example, stops the build here instead of returning null.
    static_assert(type.has_value(), "generic parameters take a boxed value type");
    // The index is checked in the call, so a result for a computed index has to be tested for
    // null: -1 and 5 both give none, while 0 to 4 give a slot.
    return GetGenericParameter(*type, index);
}
// These five can return a reference and skip the null test because nothing is left to fail: the
// index is a constant within 0 to 4, and an unsupported T does not compile. Use them when the slot
// is known while writing the code, and GenericParameter when it is computed.
template <typename T> const BaseParameterType& GenericParameter0() noexcept { return *GenericParameter<T>(0); }
// GenericParameter1<int32_t>() is the entry "generic_int_1", the same object that
// GetGenericParameter(ValueType::Int32, 1) points to.
template <typename T> const BaseParameterType& GenericParameter1() noexcept { return *GenericParameter<T>(1); }
// For int64_t and double this returns two different entries that are both named
// "generic_unkown_2", so compare them by address or type, not by name.
template <typename T> const BaseParameterType& GenericParameter2() noexcept { return *GenericParameter<T>(2); }
template <typename T> const BaseParameterType& GenericParameter3() noexcept { return *GenericParameter<T>(3); }
// The highest slot. Lowering kGenericSlotCount below 5 would make the lookup here return null, and
// dereferencing that is undefined behaviour, so these accessors must change along with the count.
template <typename T> const BaseParameterType& GenericParameter4() noexcept { return *GenericParameter<T>(4); }

}  // namespace VLAnalytics::Analytics::AnalyticParameterTypes
