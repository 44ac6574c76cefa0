#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/OrderedMap.h"
#include "engine/scene/Handle.h"

namespace VLGameCore::Bank {

// The currency bank. Variants keep the balances in save data or on the server.
// From InitialiseBank to Dispose it follows the game-core events to know what
// was earned during the running stage.
class BaseBank {
public:
    // Answered by the game-core interface component.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual std::string GetGameRewardCurrencyID() = 0;
        virtual std::vector<std::string> GetGameCurrenciesOrrin() = 0;
    };

    BaseBank() = default;
    virtual ~BaseBank();
    BaseBank(const BaseBank&) = delete;
    BaseBank& operator=(const BaseBank&) = delete;

    virtual void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                          const std::string& currencyID) = 0;
    virtual void OverrideMoney(int64_t money, const std::string& currencyId) = 0;
    virtual bool Purchase(int64_t cost, const std::string& description, const std::string& currencyID) = 0;
    virtual int64_t FetchCurrentMoney(const std::string& currencyID) = 0;
    // Variants override it and call it first. The delegate may be null.
    virtual void InitialiseBank(IDelegate* del);
    virtual void Dispose();
    virtual bool CanAfford(int64_t cost, const std::string& currencyID);

    // The delegate's answers; none without a delegate.
    std::optional<std::string> GetGameRewardCurrencyID();
    std::optional<std::vector<std::string>> GetGameCurrenciesOrrin();
    // Latest balance minus the balance at the stage start; 0 when either is unknown.
    int64_t GetMoneyEarnedOnCurrentStage(const std::string& currencyID) const;
    // The "bank_transaction" analytics event, sent only when the remote
    // settings switch bank analytics on.
    void SendBankAnalyticsEvent(const std::string& eventType, int32_t money, int64_t total,
                                const std::string& context, const std::string& rewardType);

protected:
    // The delegate, or null (also once a delegate component has been destroyed).
    IDelegate* Delegate() const;

    ZUDiru::Utils::OrderedMap<std::string, int64_t> m_moneyAtStageStart;
    ZUDiru::Utils::OrderedMap<std::string, int64_t> m_latestBankValue;

private:
    void OnGameStarted();
    void OnMoneyValueChanged(const std::string& currencyID);

    IDelegate* m_delegate = nullptr;
    // Set when the delegate is a scene component: a destroyed one reads as null.
    engine::Handle<IDelegate> m_delegateHandle;
    bool m_delegateIsObject = false;
};

}  // namespace VLGameCore::Bank
