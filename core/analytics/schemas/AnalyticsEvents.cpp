/*
 * Builds the SDK's own analytics events. Constructors set the event name and write their arguments
 * through SetDictValue into the table inherited from BaseSchema, whose constructor has by then
 * stamped the common parameters. Setters add further parameters or replace earlier ones for as
 * long as the caller holds the event. The name goes into the table only when the table is read for
 * sending, so m_eventName must be set by then. A value has to be boxed as exactly the type of its
 * parameter, because a mismatch is dropped without a log line. The open events also supply the key
 * they are joined by.
 */
#include "core/analytics/schemas/AnalyticsEvents.h"

#include <cmath>

#include "core/analytics/AnalyticsCommonParameters.h"

namespace VLAnalytics::Analytics {

namespace P = AnalyticParameterTypes;
namespace Common = AnalyticsCommonParameters;

// --- conversions ---

AppsFlyerConversionSchema::AppsFlyerConversionSchema(const std::string& itemName) {
    // Assigned in the body because m_eventName is a member of BaseSchema and can't stand in this
    // class's initialiser list.
    m_eventName = "appsflyer_conversion";
    // The item name is written without a check for empty text, unlike the ids of
    // GameOverStatsSchema.
    SetDictValue(P::AppAttributionType, Value(itemName));
}
// The destructor is the first virtual function the class declares, so defining it here rather than
// in the header keeps the class's vtable in this one translation unit.
AppsFlyerConversionSchema::~AppsFlyerConversionSchema() = default;
void AppsFlyerConversionSchema::SetDescription(const std::string& description) {
    SetDictValue(P::AppAttributionContext, Value(description));
}
void AppsFlyerConversionSchema::SetValue(int32_t value) { SetDictValue(P::AppAttributionValue, Value(value)); }
void AppsFlyerConversionSchema::SetCummulativeValue(std::optional<float> value) {
    // Tested here because passing an empty optional on to SetDictValue would log an error. Without
    // a value, one set earlier stays in the table.
    if (value) SetDictValue(P::AppAttributionCummulative, Value(*value));
}

TenjinConversionSchema::TenjinConversionSchema(const std::string& itemName) {
    // The item name, description and value go under the same attribution parameters as for
    // AppsFlyer, so receivers tell the two events apart by this name.
    m_eventName = "tenjin_conversion";
    SetDictValue(P::AppAttributionType, Value(itemName));
}
TenjinConversionSchema::~TenjinConversionSchema() = default;
void TenjinConversionSchema::SetDescription(const std::string& description) {
    SetDictValue(P::AppAttributionContext, Value(description));
}
void TenjinConversionSchema::SetValue(int32_t value) { SetDictValue(P::AppAttributionValue, Value(value)); }
// Takes a plain float, so there is no "no value" case as in the AppsFlyer setter: a 0 is written
// as 0.
void TenjinConversionSchema::SetCummulativeValue(float value) {
    SetDictValue(P::AppAttributionCummulative, Value(value));
}

AppsFlyerStartCalledSchema::AppsFlyerStartCalledSchema() {
    m_eventName = "game_appsflyer_start_called";
    // Read once, at construction. An event that is built early keeps the boot count of that
    // moment.
    SetDictValue(P::GameBootCount, Value(Common::BootCount()));
}
AppsFlyerStartCalledSchema::~AppsFlyerStartCalledSchema() = default;

// --- economy ---

BankTransactionSchema::BankTransactionSchema(const std::string& eventType, int32_t money, int64_t totalMoney,
                                             const std::string& rewardType,
                                             const std::optional<std::string>& context) {
    m_eventName = "bank_transaction";
    SetDictValue(P::GameCurrencyType, Value(eventType));
    // The amount is boxed as int32 and the balance below as int64. Types are compared exactly, so
    // changing the width of either argument means changing its parameter type too, or the entry
    // goes missing silently.
    SetDictValue(P::AppActionValue, Value(money));
    SetDictValue(P::GameCurrencyBalance, Value(totalMoney));
    // The reward type takes the action context, while the optional context argument goes under the
    // currency context. The two are easy to swap.
    SetDictValue(P::AppActionContext, Value(rewardType));
    // Without a context the entry is left out altogether and nothing is logged.
    if (context) SetDictValue(P::GameCurrencyContext, Value(*context));
}
BankTransactionSchema::~BankTransactionSchema() = default;

CurrencyTransactionSchema::CurrencyTransactionSchema(CurrencyType currencyType, const std::string& currencyCode,
                                                     int64_t value, int64_t newBalance,
                                                     const std::string& description) {
    m_eventName = "currency_transaction";
    std::string type;
    // The currency code counts for soft currencies only; for HARD it is ignored.
    if (currencyType == CurrencyType::HARD) {
        type = "hard_currency";
    } else if (currencyCode.empty()) {
        // Without a code the name stays bare, so no trailing underscore is sent.
        type = "soft_currency";
    } else {
        // The code is appended unchanged: "gems" gives "soft_currency_gems", and "Gems" would be
        // another type.
        type = "soft_currency_" + currencyCode;
    }
    SetDictValue(P::GameCurrencyType, Value(type));
    // The adjustment and the balance are written as given and aren't checked against each other.
    // For a spend of 50 from 200 under a signed convention, the caller passes -50 and 150.
    SetDictValue(P::GameCurrencyAdjustment, Value(value));
    SetDictValue(P::GameCurrencyBalance, Value(newBalance));
    SetDictValue(P::GameCurrencyContext, Value(description));
}
CurrencyTransactionSchema::~CurrencyTransactionSchema() = default;

GameItemSchema::GameItemSchema(const std::string& itemId, int32_t quantity, const std::string& context) {
    m_eventName = "game_item";
    SetDictValue(P::GameItemType, Value(itemId));
    // No range check: zero and negative quantities are written like others.
    SetDictValue(P::GameItemValue, Value(quantity));
    SetDictValue(P::GameItemContext, Value(context));
}
GameItemSchema::~GameItemSchema() = default;

// --- game progress ---

namespace {

// Gives the text that is sent for a status. There is no default label, so a compiler with switch
// warnings on can point out an enumerator added without a name.
const char* CompletedStatusName(GameOverStatsSchema::CompletedStatus status) {
    switch (status) {
        case GameOverStatsSchema::CompletedStatus::SUCCESS: return "success";
        case GameOverStatsSchema::CompletedStatus::FAILED: return "failed";
        case GameOverStatsSchema::CompletedStatus::RETRY: return "retry";
        case GameOverStatsSchema::CompletedStatus::SKIPPED: return "skipped";
    }
    // Reached only by a number cast to the enum that matches no enumerator. Empty text rather than
    // a null pointer keeps the result usable as a C string.
    return "";
}

}  // namespace

GameLoadedSchema::GameLoadedSchema(int32_t bootCount, bool settingsReceived) {
    m_eventName = "game_loaded";
    // The caller supplies the boot count here, whereas AppsFlyerStartCalledSchema reads it from
    // the common parameters itself.
    SetDictValue(P::GameBootCount, Value(bootCount));
    SetDictValue(P::GameSettingsReceived, Value(settingsReceived));
}
GameLoadedSchema::~GameLoadedSchema() = default;

// Sets nothing but the name; level and stage are left to the setters or to the other constructor.
GameOverStatsSchema::GameOverStatsSchema() { m_eventName = "game_over_stats"; }

GameOverStatsSchema::GameOverStatsSchema(const std::string& levelId, int32_t levelNumber,
                                         const std::string& stageId, int32_t stageNumber) {
    // The two constructors don't delegate to each other, so the event name is set in both and has
    // to stay the same.
    m_eventName = "game_over_stats";
    // An empty id leaves its entry out, so receivers see a missing parameter and not a blank one.
    SetIfNotEmpty(P::GameLevelID, levelId);
    SetIfNotEmpty(P::GameStageID, stageId);
    // The numbers have no such test: level 0 and stage 0 are written as real values.
    SetDictValue(P::GameLevelValue, Value(levelNumber));
    SetDictValue(P::GameStageValue, Value(stageNumber));
}
GameOverStatsSchema::~GameOverStatsSchema() = default;

// The key is the runtime class name and holds no level or stage, so every instance of this class
// answers with the same key. A derived class would get a key of its own.
std::optional<std::string> GameOverStatsSchema::GetUniqueKeyForJoin() const { return GetFullClassName(); }

// Turns the status into its text first; the enum's number is never sent.
void GameOverStatsSchema::SetGameStageOutcome(CompletedStatus status) {
    SetDictValue(P::GameStageOutcome, Value(CompletedStatusName(status)));
}
// This setter and those below write one parameter each. A repeated call replaces the earlier value
// and doesn't add to it.
void GameOverStatsSchema::SetGameStageItem(const std::string& v) { SetDictValue(P::GameStageItem, Value(v)); }
void GameOverStatsSchema::SetGameLevelContext(const std::string& v) { SetDictValue(P::GameLevelContext, Value(v)); }
// Writes the same parameter as BaseSchema::SetStageStatus, which puts "during" or "between" there,
// so whichever runs last wins.
void GameOverStatsSchema::SetGameStageContext(const std::string& v) { SetDictValue(P::GameStageContext, Value(v)); }
void GameOverStatsSchema::SetGameStageEnvObjectID(const std::string& v) {
    SetDictValue(P::GameStageEnvObjectID, Value(v));
}
void GameOverStatsSchema::SetGameStageEnvObjectType(const std::string& v) {
    SetDictValue(P::GameStageEnvObjectType, Value(v));
}
void GameOverStatsSchema::SetGameStagePlayerObjectID(const std::string& v) {
    SetDictValue(P::GameStagePlayerObjectID, Value(v));
}
void GameOverStatsSchema::SetGameStagePlayerObjectType(const std::string& v) {
    SetDictValue(P::GameStagePlayerObjectType, Value(v));
}
void GameOverStatsSchema::SetGameStageRewardID(const std::string& v) { SetDictValue(P::GameStageRewardID, Value(v)); }
void GameOverStatsSchema::SetGameStageRewardType(const std::string& v) {
    SetDictValue(P::GameStageRewardType, Value(v));
}
void GameOverStatsSchema::SetGameLevelType(const std::string& v) { SetDictValue(P::GameLevelType, Value(v)); }
void GameOverStatsSchema::SetGameStageType(const std::string& v) { SetDictValue(P::GameStageType, Value(v)); }
void GameOverStatsSchema::SetGameStagePlayerObjectHealth(int32_t v) {
    SetDictValue(P::GameStagePlayerObjectHealth, Value(v));
}
void GameOverStatsSchema::SetGameStageCount(int32_t v) { SetDictValue(P::GameStageCount, Value(v)); }
void GameOverStatsSchema::SetGameStageScore(int32_t v) { SetDictValue(P::GameStageScore, Value(v)); }
void GameOverStatsSchema::SetGameStagePlayerObjectCount(int32_t v) {
    SetDictValue(P::GameStagePlayerObjectCount, Value(v));
}
void GameOverStatsSchema::SetGameStageEnvObjectCount(int32_t v) { SetDictValue(P::GameStageEnvObjectCount, Value(v)); }
void GameOverStatsSchema::SetGameStagePosition(int32_t v) { SetDictValue(P::GameStagePosition, Value(v)); }
void GameOverStatsSchema::SetGameStageRewardUsed(bool v) { SetDictValue(P::GameStageRewardUsed, Value(v)); }
// The one int64 among these setters. Passing the value on as int32 would change its boxed type and
// could make the parameter refuse it.
void GameOverStatsSchema::SetGameStageDuration(int64_t v) { SetDictValue(P::GameStageDuration, Value(v)); }
// Stored as passed, with no clamping or scaling, so the caller decides the range.
void GameOverStatsSchema::SetGameStageProgression(float v) { SetDictValue(P::GameStageProgression, Value(v)); }
void GameOverStatsSchema::SetGameStageDistance(float v) { SetDictValue(P::GameStageDistance, Value(v)); }

// Reads back what the setter wrote, or 0 while nothing is there. A caller can therefore keep a
// running total: 0 + 5 is stored as 5, then 5 + 3 as 8.
int32_t GameOverStatsSchema::GameStageEnvObjectDamage() const {
    return GetDictValue<int32_t>(P::GameStageEnvObjectDamage);
}
void GameOverStatsSchema::SetGameStageEnvObjectDamage(int32_t v) {
    SetDictValue(P::GameStageEnvObjectDamage, Value(v));
}
// Also 0 while absent, so a stored health of 0 and one never set look alike here; HasDictValue
// tells them apart.
int32_t GameOverStatsSchema::GameStageEnvObjectHealth() const {
    return GetDictValue<int32_t>(P::GameStageEnvObjectHealth);
}
void GameOverStatsSchema::SetGameStageEnvObjectHealth(int32_t v) {
    SetDictValue(P::GameStageEnvObjectHealth, Value(v));
}

GameSettingsReceivedSchema::GameSettingsReceivedSchema(float secondsTaken, int32_t bootCount) {
    m_eventName = "game_settings_received";
    // The time taken is in seconds, with fractions kept, unlike the creation stamp of BaseSchema,
    // which is in milliseconds.
    SetDictValue(P::GameSettingsDuration, Value(secondsTaken));
    SetDictValue(P::GameBootCount, Value(bootCount));
}
GameSettingsReceivedSchema::~GameSettingsReceivedSchema() = default;

// --- purchases ---

IAPCompleteSchema::IAPCompleteSchema(const std::string& productCode, bool orrinVerification,
                                     const std::string& currencyCode, float price, bool restore, bool sandbox) {
    m_eventName = "iap_complete";
    const char* context = sandbox              ? "SANDBOX"
                          : orrinVerification ? "not orrin receipt verification"
                                              : "orrin receipt verification";
    SetDictValue(P::AppIAPContext, Value(context));
    SetDictValue(P::AppIAPID, Value(productCode));
    SetDictValue(P::AppIAPCurrency, Value(currencyCode));
    SetDictValue(P::AppIAPPrice, Value(price));
    SetDictValue(P::AppIAPRestore, Value(restore));
}
IAPCompleteSchema::~IAPCompleteSchema() = default;

IAPFailedSchema::IAPFailedSchema(const std::string& productCode, const std::string& error,
                                 const std::string& currencyCode, float price) {
    m_eventName = "iap_failed";
    // The error text takes the parameter that IAPCompleteSchema uses for its own context, so its
    // meaning depends on the event name.
    SetDictValue(P::AppIAPContext, Value(error));
    SetDictValue(P::AppIAPID, Value(productCode));
    SetDictValue(P::AppIAPCurrency, Value(currencyCode));
    SetDictValue(P::AppIAPPrice, Value(price));
}
IAPFailedSchema::~IAPFailedSchema() = default;

IDFAAnsweredSchema::IDFAAnsweredSchema(bool accepted, const std::string& context) {
    m_eventName = "idfa_answered";
    // A refusal is written as false and not left out, so both answers can be counted.
    SetDictValue(P::AppActionAccepted, Value(accepted));
    SetDictValue(P::AppActionContext, Value(context));
}
IDFAAnsweredSchema::~IDFAAnsweredSchema() = default;

MLOptimiseSchema::MLOptimiseSchema(const std::string& name, const std::string& value, const std::string& question,
                                   const std::string& treatmentGroup) {
    m_eventName = "ml_optimise";
    SetDictValue(P::GameMLName, Value(name));
    // The value is sent as text, even when it reads as a number, because the argument is a string.
    SetDictValue(P::GameMLValue, Value(value));
    SetDictValue(P::GameMLQuestion, Value(question));
    SetDictValue(P::GameMLTreatmentGroup, Value(treatmentGroup));
}
MLOptimiseSchema::~MLOptimiseSchema() = default;

// --- player ---

float PlayerCreatedSchema::ScreenSizeInches(int32_t heightPixels, int32_t widthPixels, float dpi) {
    // Avoids dividing by zero when no density is reported. The resulting 0 is below the tablet
    // limit, so such a device counts as "MOBILE".
    if (dpi == 0.0f) return 0.0f;
    // Widened before squaring, as the square of an int32 above 46340 no longer fits in an int32.
    const double h = heightPixels;
    const double w = widthPixels;
    // A screen of 2400 by 1080 pixels at 400 dpi has a diagonal of about 2632 pixels, which gives
    // about 6.58 inches.
    return static_cast<float>(std::sqrt(h * h + w * w) / dpi);
}

PlayerCreatedSchema::PlayerCreatedSchema(const std::optional<std::string>& countryCode,
                                         const std::vector<std::string>& /*segmentIds*/,
                                         std::optional<bool> reinstall) {
    m_eventName = "player_created";
    // Taken once, so the pixel counts sent and the diagonal worked out below come from the same
    // reading.
    const auto device = Common::GetDeviceFacts();
    // Replaces the platform id that the BaseSchema constructor wrote under this parameter from the
    // facade.
    SetDictValue(P::GameDevicePlatform, Value("android"));
    SetDictValue(P::GameDeviceModel, Value(device.model));
    SetDictValue(P::GameDeviceOS, Value(device.operatingSystem));
    SetDictValue(P::GameDeviceScreenDPI, Value(device.screenDpi));
    SetDictValue(P::GameDeviceScreenHeight, Value(device.screenHeight));
    SetDictValue(P::GameDeviceScreenWidth, Value(device.screenWidth));
    SetDictValue(P::GameDeviceSystemMemory, Value(device.systemMemoryMB));
    SetDictValue(P::GameDeviceProcessorType, Value(device.processorType));
    // Three cases: true and false are both sent, and an unknown answer leaves the entry out
    // without logging.
    if (reinstall) SetDictValue(P::GameReinstall, Value(*reinstall));
    // This overload skips a missing country as well as an empty one.
    SetIfNotEmpty(P::GameDeviceCountry, countryCode);
    // Height comes first, then width. Swapping them wouldn't change the diagonal, but the dpi must
    // stay last.
    const float size = ScreenSizeInches(device.screenHeight, device.screenWidth, device.screenDpi);
    SetDictValue(P::GameDeviceScreenSize, Value(size));
    // The comparison is strict, so exactly 6.75 inches is still "MOBILE". About 6.58 inches gives
    // "MOBILE" and 9.4 gives "TABLET".
    SetDictValue(P::GameDeviceType, Value(size > kTabletDiagonalInches ? "TABLET" : "MOBILE"));
    // Left out when the id is empty at this moment; this class doesn't add it afterwards.
    SetIfNotEmpty(P::GameAppsFlyerID, Common::AttributionDeviceId());
}
PlayerCreatedSchema::~PlayerCreatedSchema() = default;

// The texts are upper case, unlike the lower-case status names of GameOverStatsSchema, and are
// sent just as they stand here.
const char* PlayerInteractionSchema::ActionName(InteractionAction action) {
    switch (action) {
        case InteractionAction::TOGGLED: return "TOGGLED";
        case InteractionAction::COLLECT: return "COLLECT";
        case InteractionAction::DOUBLE: return "DOUBLE";
        case InteractionAction::TRIPLE: return "TRIPLE";
        case InteractionAction::ACCEPT: return "ACCEPT";
        case InteractionAction::DECLINE: return "DECLINE";
        case InteractionAction::CORRECT: return "CORRECT";
        case InteractionAction::WRONG: return "WRONG";
        case InteractionAction::CLICK: return "CLICK";
        case InteractionAction::EXIT: return "EXIT";
        case InteractionAction::NONE: return "NONE";
    }
    // For a number outside the enum. It must not be null, since the constructor below builds a
    // std::string from it.
    return "";
}

// Delegates to the text constructor, so the event name and the parameters are written in one place
// only.
PlayerInteractionSchema::PlayerInteractionSchema(const std::string& system, InteractionAction action, int32_t value)
    : PlayerInteractionSchema(system, std::string(ActionName(action)), value) {}

PlayerInteractionSchema::PlayerInteractionSchema(const std::string& system, const std::string& action,
                                                 int32_t value) {
    m_eventName = "player_interaction";
    SetDictValue(P::AppActionContext, Value(system));
    // Free text from the caller isn't checked against the names in ActionName.
    SetDictValue(P::AppActionType, Value(action));
    SetDictValue(P::AppActionValue, Value(value));
}
PlayerInteractionSchema::~PlayerInteractionSchema() = default;

PlayerNotificationResponseSchema::PlayerNotificationResponseSchema(const std::string& messageId) {
    m_eventName = "game_push_session";
    SetDictValue(P::AppActionContext, Value(messageId));
}
PlayerNotificationResponseSchema::~PlayerNotificationResponseSchema() = default;

PlayerNotificationSchema::PlayerNotificationSchema(PushNotificationAcceptance acceptance) {
    m_eventName = "game_push_notifications";
    // Tests for ACCEPTED only, so any other number is sent as "rejected".
    SetDictValue(P::AppActionContext,
                 Value(acceptance == PushNotificationAcceptance::ACCEPTED ? "accepted" : "rejected"));
}
PlayerNotificationSchema::~PlayerNotificationSchema() = default;

PlayerPopupSchema::PlayerPopupSchema(const std::optional<std::string>& popupType) {
    m_eventName = "player_popup";
    // A pop-up may be created before its type is known. Until SetPopupType is called it then has
    // no join key.
    if (popupType) SetDictValue(P::AppActionType, Value(*popupType));
}
PlayerPopupSchema::~PlayerPopupSchema() = default;

// Looks in the table directly, since GetDictValue would return empty text for a missing type and
// so hide that there is no key.
std::optional<std::string> PlayerPopupSchema::GetUniqueKeyForJoin() const {
    auto it = m_dataDict.find(std::string(P::AppActionType.Name()));
    // The end test must come first, as the iterator can't be read otherwise. A value that isn't
    // text also gives no key.
    if (it == m_dataDict.end() || !it->second.AsString()) return std::nullopt;
    return *it->second.AsString();
}

// Changes the join key too, because the key is read from this parameter on each call.
void PlayerPopupSchema::SetPopupType(const std::string& popupType) {
    SetDictValue(P::AppActionType, Value(popupType));
}
void PlayerPopupSchema::SetCloseType(const std::string& closeType) {
    // The close type is kept as the action context, which HasSetCloseType reads back.
    SetDictValue(P::AppActionContext, Value(closeType));
}
void PlayerPopupSchema::SetAppActionID(const std::string& actionId) { SetDictValue(P::AppActionID, Value(actionId)); }
void PlayerPopupSchema::SetValue(int32_t value) { SetDictValue(P::AppActionValue, Value(value)); }
// A missing entry reads as empty text, so setting an empty close type still counts as not set.
bool PlayerPopupSchema::HasSetCloseType() const { return !GetDictValue<std::string>(P::AppActionContext).empty(); }

ProgressionSchema::ProgressionSchema(const std::string& itemName) {
    m_eventName = "progression";
    // Uses the general action parameters, as the pop-up and interaction events do, so receivers
    // need the event name to interpret them.
    SetDictValue(P::AppActionType, Value(itemName));
}
ProgressionSchema::~ProgressionSchema() = default;
void ProgressionSchema::SetDescription(const std::string& description) {
    SetDictValue(P::AppActionContext, Value(description));
}
void ProgressionSchema::SetValue(int32_t value) { SetDictValue(P::AppActionValue, Value(value)); }

// --- ads offered, survey ---

RewardAdOfferedSchema::RewardAdOfferedSchema() { m_eventName = "ad_reward_offered"; }
RewardAdOfferedSchema::~RewardAdOfferedSchema() = default;

// One key for the whole class, whatever the number of offers counted so far.
std::optional<std::string> RewardAdOfferedSchema::GetUniqueKeyForJoin() const { return GetFullClassName(); }

int32_t RewardAdOfferedSchema::OfferedCount() const { return GetDictValue<int32_t>(P::AppAdValue); }
// Stores the total and doesn't add to it. To count one more offer the caller passes OfferedCount()
// + 1, so 2 becomes 3.
void RewardAdOfferedSchema::SetOfferedCount(int32_t count) { SetDictValue(P::AppAdValue, Value(count)); }

// Has no parameters of its own; the name and the common parameters are the whole event.
SurveyShowedSchema::SurveyShowedSchema() { m_eventName = "survey_shown"; }
SurveyShowedSchema::~SurveyShowedSchema() = default;

}  // namespace VLAnalytics::Analytics
