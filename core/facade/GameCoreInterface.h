#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/progress/BankType.h"
#include "core/progress/BaseBank.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace VLGameCore::Interface {

// Scene component on the start-up object with the game-core settings: the
// loading-screen template, the bank type, the reward currency and the currency list.
class GameCoreInterface : public engine::Behaviour, public Bank::BaseBank::IDelegate {
public:
    GameCoreInterface() = default;

    engine::Handle<engine::GameObject> GetLoadingScreenPrefab() const { return m_loadingScreenPrefab; }
    BankType GetBankType() const { return m_bankType; }
    std::string GetGameRewardCurrencyID() override;
    std::vector<std::string> GetGameCurrenciesOrrin() override;

    // Scene set-up.
    void SetLoadingScreenPrefab(engine::Handle<engine::GameObject> prefab) { m_loadingScreenPrefab = std::move(prefab); }
    void SetBankType(BankType type) { m_bankType = type; }
    void SetGameRewardCurrencyID(std::string currencyID) { m_gameRewardCurrencyID = std::move(currencyID); }
    void SetCurrencies(std::vector<std::string> currencies) { m_currencies = std::move(currencies); }

private:
    engine::Handle<engine::GameObject> m_loadingScreenPrefab;
    std::string m_gameRewardCurrencyID;
    BankType m_bankType = BankType::LOCAL_BANK;
    std::vector<std::string> m_currencies;
};

}  // namespace VLGameCore::Interface
