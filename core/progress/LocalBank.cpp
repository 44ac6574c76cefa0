/*
 * Keeps balances in save data and guards each change: a negative amount is refused, Store writes
 * the new balance, and the event for a change goes out only after Store succeeded. AddMoney and
 * Purchase compute the new total from a balance read just before, so nothing else may change the
 * same currency between the read and the write.
 */
#include "core/progress/LocalBank.h"

#include <limits>
#include <optional>

#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/save/SaveDataManager.h"
#include "core/debug/SharedSystems.h"

namespace VLGameCore::Bank {

using Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;

namespace {

// Balances clamp at the 64-bit limits instead of wrapping round.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out = 0;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which
    // limit was passed: the maximum plus 1 stays the maximum.
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t out = 0;
    // Here the limit is the opposite one: taking away a negative b can only overflow upwards, so 0
    // minus the 64-bit minimum gives the maximum.
    if (__builtin_sub_overflow(a, b, &out))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

}  // namespace

LocalBank::LocalBank() = default;

LocalBank::LocalBank(ZUDiru::SaveData::SaveDataManager* saveData) : m_saveData(saveData) {}

void LocalBank::InitialiseBank(IDelegate* del) {
    BaseBank::InitialiseBank(del);
    // The move comes before the balance is read, so the amount announced below already reflects
    // money kept under the older key.
    if (m_saveData && m_saveData->KeyExists(SIMPLE_BANK_MONEY))
        m_saveData->TransferBucketKeyAndSubkeys(SIMPLE_BANK_MONEY, SIMPLE_BANK_MONEY_CORE);
    GameCoreEvents::SendMoneyValueChanged(FetchCurrentMoney(""), std::nullopt, 0);
}

int64_t LocalBank::FetchCurrentMoney(const std::string& currencyID) {
    if (!m_saveData) return 0;
    return m_saveData->GetLong(SIMPLE_BANK_MONEY_CORE, currencyID, 0);
}

bool LocalBank::Store(const std::string& currencyID, int64_t value) {
    if (!m_saveData) {
        Debugger::Warning("LocalBank has no save data; balance of \"" + currencyID + "\" not changed",
                          SharedSystems::GAME_CORE);
        return false;
    }
    m_saveData->SetLong(SIMPLE_BANK_MONEY_CORE, currencyID, value);
    return true;
}

void LocalBank::AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                         const std::string& currencyID) {
    // Spending goes through Purchase, which checks the balance; a negative gain would skip that check.
    if (money < 0) {
        Debugger::Warning("LocalBank refused to add the negative amount " + std::to_string(money),
                          SharedSystems::GAME_CORE);
        return;
    }
    const int64_t total = SaturatingAdd(FetchCurrentMoney(currencyID), money);
    // Without save data nothing changed, so neither analytics nor listeners hear of a gain.
    if (!Store(currencyID, total)) return;
    SendBankAnalyticsEvent("currency_earned", static_cast<int32_t>(money), total, context, rewardType);
    GameCoreEvents::SendMoneyValueChanged(total, currencyID, money);
}

void LocalBank::OverrideMoney(int64_t money, const std::string& currencyId) {
    if (money < 0) {
        Debugger::Warning("LocalBank refused to set the negative balance " + std::to_string(money),
                          SharedSystems::GAME_CORE);
        return;
    }
    // Read before Store replaces it, as the event carries the difference: going from 300 to 120
    // reports -180.
    const int64_t old = FetchCurrentMoney(currencyId);
    SendBankAnalyticsEvent("override", static_cast<int32_t>(money), money, "override", "");
    if (!Store(currencyId, money)) return;
    GameCoreEvents::SendMoneyValueChanged(money, currencyId, SaturatingSub(money, old));
}

bool LocalBank::Purchase(int64_t cost, const std::string&, const std::string& currencyID) {
    if (cost < 0) {
        Debugger::Warning("LocalBank refused a purchase with negative cost " + std::to_string(cost),
                          SharedSystems::GAME_CORE);
        return false;
    }
    const int64_t balance = FetchCurrentMoney(currencyID);
    // Spending the whole balance is allowed. With cost between 0 and balance the subtraction
    // cannot overflow; 100 minus 30 leaves 70 and the event reports -30.
    if (balance < cost) return false;
    const int64_t total = balance - cost;
    SendBankAnalyticsEvent("purchase", static_cast<int32_t>(-cost), total, "", "");
    if (!Store(currencyID, total)) return false;
    GameCoreEvents::SendMoneyValueChanged(total, currencyID, -cost);
    return true;
}

}  // namespace VLGameCore::Bank
