/*
 * Declares the event classes through which callers report what happened without handling parameter
 * names. Arguments and setters write into the table held by BaseSchema, and the classes here add
 * no fields of their own. Events derived from ClosedSchema report one finished fact, while those
 * derived from OpenSchema can collect values over time and supply a join key. The creation time
 * and session ids are stamped by the base constructor, so an event should be built at the moment
 * it reports and not kept ready in advance.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/schemas/ClosedSchema.h"
#include "core/analytics/schemas/OpenSchema.h"

// The SDK's own analytics events. The ad events are in AdAnalyticsEvents.h;
// "app_session", "player_install" and "game_level_progress" have headers of
// their own (SessionSchema.h, PlayerInstallSchema.h, GameLevelProgressSchema.h).
namespace VLAnalytics::Analytics {

// "appsflyer_conversion": an attribution conversion value.
class AppsFlyerConversionSchema : public ClosedSchema {
public:
    // Explicit, so a plain string can't turn into an event by accident where a schema is expected.
    explicit AppsFlyerConversionSchema(const std::string& itemName);
    ~AppsFlyerConversionSchema() override;

    // Optional, like the other setters here: a parameter that isn't set is absent from the event.
    void SetDescription(const std::string& description);
    void SetValue(int32_t value);
    // Nothing without a value.
    void SetCummulativeValue(std::optional<float> value);
};

// "tenjin_conversion": as the AppsFlyer conversion.
class TenjinConversionSchema : public ClosedSchema {
public:
    explicit TenjinConversionSchema(const std::string& itemName);
    ~TenjinConversionSchema() override;

    void SetDescription(const std::string& description);
    void SetValue(int32_t value);
    // Use the AppsFlyer class's optional form as a guide only; here the caller must leave out the
    // call when there is no value.
    void SetCummulativeValue(float value);
};

// "game_appsflyer_start_called": with the boots so far.
class AppsFlyerStartCalledSchema : public ClosedSchema {
public:
    // Takes no boot count, as the constructor fetches it.
    AppsFlyerStartCalledSchema();
    ~AppsFlyerStartCalledSchema() override;
};

// "bank_transaction".
class BankTransactionSchema : public ClosedSchema {
public:
    // money is the change and totalMoney the balance sent beside it. Neither is derived from the
    // other, so the caller must pass both from the same moment.
    BankTransactionSchema(const std::string& eventType, int32_t money, int64_t totalMoney,
                          const std::string& rewardType, const std::optional<std::string>& context);
    ~BankTransactionSchema() override;
};

// "currency_transaction".
class CurrencyTransactionSchema : public ClosedSchema {
public:
    // The numbers aren't sent; the constructor turns the type into text.
    enum class CurrencyType : int32_t { SOFT = 0, HARD = 1 };

    // An empty currencyCode is allowed and means a soft currency without a name of its own. value
    // comes before newBalance, and both are int64, so the compiler won't notice a swap.
    CurrencyTransactionSchema(CurrencyType currencyType, const std::string& currencyCode, int64_t value,
                              int64_t newBalance, const std::string& description);
    ~CurrencyTransactionSchema() override;
};

// "game_item".
class GameItemSchema : public ClosedSchema {
public:
    GameItemSchema(const std::string& itemId, int32_t quantity, const std::string& context);
    ~GameItemSchema() override;
};

// "game_loaded".
class GameLoadedSchema : public ClosedSchema {
public:
    // Both values are written each time, so false for settingsReceived is sent as well.
    GameLoadedSchema(int32_t bootCount, bool settingsReceived);
    ~GameLoadedSchema() override;
};

// "game_over_stats": open; joined by its class name.
class GameOverStatsSchema : public OpenSchema {
public:
    // Receivers see the names in lower case and not these numbers. A new status also needs its
    // text in CompletedStatusName.
    enum class CompletedStatus : int32_t { SUCCESS = 0, FAILED = 1, RETRY = 2, SKIPPED = 3 };

    // For a caller that learns the level and stage later or doesn't send them.
    GameOverStatsSchema();
    // The ids are sent when not empty.
    GameOverStatsSchema(const std::string& levelId, int32_t levelNumber, const std::string& stageId,
                        int32_t stageNumber);
    ~GameOverStatsSchema() override;

    // Doesn't depend on the table, so the key is there from construction on and no setter changes
    // it.
    std::optional<std::string> GetUniqueKeyForJoin() const override;

    void SetGameStageOutcome(CompletedStatus status);
    void SetGameStageItem(const std::string& value);
    void SetGameLevelContext(const std::string& value);
    void SetGameStageContext(const std::string& value);
    void SetGameStageEnvObjectID(const std::string& value);
    void SetGameStageEnvObjectType(const std::string& value);
    void SetGameStagePlayerObjectID(const std::string& value);
    void SetGameStagePlayerObjectType(const std::string& value);
    void SetGameStageRewardID(const std::string& value);
    void SetGameStageRewardType(const std::string& value);
    void SetGameLevelType(const std::string& value);
    void SetGameStageType(const std::string& value);
    // The remaining setters take numbers or flags. The argument type decides how the value is
    // boxed, so it has to match the parameter's type exactly.
    void SetGameStagePlayerObjectHealth(int32_t value);
    void SetGameStageCount(int32_t value);
    void SetGameStageScore(int32_t value);
    void SetGameStagePlayerObjectCount(int32_t value);
    void SetGameStageEnvObjectCount(int32_t value);
    void SetGameStagePosition(int32_t value);
    void SetGameStageRewardUsed(bool value);
    void SetGameStageDuration(int64_t value);
    void SetGameStageProgression(float value);
    void SetGameStageDistance(float value);

    // Damage and health of the environment object have getters besides setters, so a caller can
    // update them from their current value.
    int32_t GameStageEnvObjectDamage() const;
    void SetGameStageEnvObjectDamage(int32_t value);
    int32_t GameStageEnvObjectHealth() const;
    void SetGameStageEnvObjectHealth(int32_t value);
};

// "game_settings_received".
class GameSettingsReceivedSchema : public ClosedSchema {
public:
    // secondsTaken is a duration and not a point in time.
    GameSettingsReceivedSchema(float secondsTaken, int32_t bootCount);
    ~GameSettingsReceivedSchema() override;
};

// "iap_complete".
class IAPCompleteSchema : public ClosedSchema {
public:
    IAPCompleteSchema(const std::string& productCode, bool orrinVerification, const std::string& currencyCode,
                      float price, bool restore, bool sandbox);
    ~IAPCompleteSchema() override;
};

// "iap_failed".
class IAPFailedSchema : public ClosedSchema {
public:
    // error is free text and is sent unchanged.
    IAPFailedSchema(const std::string& productCode, const std::string& error, const std::string& currencyCode,
                    float price);
    ~IAPFailedSchema() override;
};

// "idfa_answered".
class IDFAAnsweredSchema : public ClosedSchema {
public:
    IDFAAnsweredSchema(bool accepted, const std::string& context);
    ~IDFAAnsweredSchema() override;
};

// "ml_optimise".
class MLOptimiseSchema : public ClosedSchema {
public:
    // Four strings in a row, so a wrong order compiles without complaint: name, value, question,
    // treatment group.
    MLOptimiseSchema(const std::string& name, const std::string& value, const std::string& question,
                     const std::string& treatmentGroup);
    ~MLOptimiseSchema() override;
};

// "player_created": the device as the platform reports it.
class PlayerCreatedSchema : public ClosedSchema {
public:
    // Screen diagonal above this many inches counts as a tablet.
    static constexpr float kTabletDiagonalInches = 6.75f;

    // The device facts aren't passed in; the constructor collects them. A missing reinstall means
    // "unknown", which differs from false.
    PlayerCreatedSchema(const std::optional<std::string>& countryCode, const std::vector<std::string>& segmentIds,
                        std::optional<bool> reinstall);
    ~PlayerCreatedSchema() override;

    // sqrt(h^2 + w^2) / dpi; 0 for a dpi of 0.
    static float ScreenSizeInches(int32_t heightPixels, int32_t widthPixels, float dpi);
};

// "player_interaction": the player toggled or pressed something of a system.
class PlayerInteractionSchema : public ClosedSchema {
public:
    // The numbers stay inside the program, because ActionName supplies the text that is sent. An
    // action added here needs a case there.
    enum class InteractionAction : int32_t {
        TOGGLED = 0,
        COLLECT = 1,
        DOUBLE = 2,
        TRIPLE = 3,
        ACCEPT = 4,
        DECLINE = 5,
        CORRECT = 6,
        WRONG = 7,
        CLICK = 8,
        EXIT = 9,
        NONE = 10,
    };

    PlayerInteractionSchema(const std::string& system, InteractionAction action, int32_t value);
    // For actions that the enum doesn't cover. A string literal also selects this overload, since
    // it doesn't convert to the enum.
    PlayerInteractionSchema(const std::string& system, const std::string& action, int32_t value);
    ~PlayerInteractionSchema() override;

    // Returns a string literal, so the pointer stays valid for the whole run and must not be
    // freed.
    static const char* ActionName(InteractionAction action);
};

// "game_push_session": the game was opened from a notification.
class PlayerNotificationResponseSchema : public ClosedSchema {
public:
    // messageId is sent as the action context.
    explicit PlayerNotificationResponseSchema(const std::string& messageId);
    ~PlayerNotificationResponseSchema() override;
};

// "game_push_notifications": the notification permission's answer.
class PlayerNotificationSchema : public ClosedSchema {
public:
    // Sent as "accepted" or "rejected" and not as a number.
    enum class PushNotificationAcceptance : int32_t { ACCEPTED = 0, REJECTED = 1 };

    explicit PlayerNotificationSchema(PushNotificationAcceptance acceptance);
    ~PlayerNotificationSchema() override;
};

// "player_popup": open while a pop-up is on screen; joined by the pop-up type.
class PlayerPopupSchema : public OpenSchema {
public:
    // With the default argument this is also the default constructor, giving a pop-up without a
    // type.
    explicit PlayerPopupSchema(const std::optional<std::string>& popupType = std::nullopt);
    ~PlayerPopupSchema() override;

    // Empty until a type is set, so set the type before anything relies on the key.
    std::optional<std::string> GetUniqueKeyForJoin() const override;

    void SetPopupType(const std::string& popupType);
    // Call this before the event is sent if the way of closing matters; HasSetCloseType tells
    // whether it has been done.
    void SetCloseType(const std::string& closeType);
    void SetAppActionID(const std::string& actionId);
    void SetValue(int32_t value);
    bool HasSetCloseType() const;
};

// "progression".
class ProgressionSchema : public ClosedSchema {
public:
    // itemName is sent as the action type; description and value are added by the setters when
    // needed.
    explicit ProgressionSchema(const std::string& itemName);
    ~ProgressionSchema() override;

    void SetDescription(const std::string& description);
    void SetValue(int32_t value);
};

// "ad_reward_offered": open; counts rewarded-ad offers. Never carries a join id.
class RewardAdOfferedSchema : public OpenSchema {
public:
    RewardAdOfferedSchema();
    ~RewardAdOfferedSchema() override;

    bool RequiresJoinKey() const override { return false; }
    std::optional<std::string> GetUniqueKeyForJoin() const override;

    // "app_ad_value"; 0 while absent.
    int32_t OfferedCount() const;
    // Replaces the count, so callers add to OfferedCount() themselves.
    void SetOfferedCount(int32_t count);
};

// "survey_shown".
class SurveyShowedSchema : public ClosedSchema {
public:
    // Nothing to pass in, since the event only says that the survey was shown.
    SurveyShowedSchema();
    ~SurveyShowedSchema() override;
};

}  // namespace VLAnalytics::Analytics
