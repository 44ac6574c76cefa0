#pragma once

#include <cstdint>
#include <string>

#include "core/progress/BaseBank.h"

namespace ZUDiru::SaveData {
class SaveDataManager;
}

namespace VLGameCore::Bank {

// The bank over save data: one 64-bit balance per currency id under
// "simple_bank_money_core" + currency id; a currency never written holds 0.
class LocalBank : public BaseBank {
public:
    static constexpr const char* SIMPLE_BANK_MONEY_CORE = "simple_bank_money_core";
    // The key of an older layout, moved over at initialisation.
    static constexpr const char* SIMPLE_BANK_MONEY = "simple_bank_money";

    // Without save data every balance reads 0 and changes are dropped with a warning.
    LocalBank();
    explicit LocalBank(ZUDiru::SaveData::SaveDataManager* saveData);

    // Negative amounts and balances are refused: only Purchase takes money out.
    void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                  const std::string& currencyID) override;
    void OverrideMoney(int64_t money, const std::string& currencyId) override;
    // A negative cost is refused: spending must never add money.
    bool Purchase(int64_t cost, const std::string& description, const std::string& currencyID) override;
    int64_t FetchCurrentMoney(const std::string& currencyID) override;
    void InitialiseBank(IDelegate* del) override;

private:
    bool Store(const std::string& currencyID, int64_t value);

    ZUDiru::SaveData::SaveDataManager* m_saveData = nullptr;
};

}  // namespace VLGameCore::Bank
