/*
 * Looks the bank up afresh on each call through the published game core, answering null, or an
 * empty currency id, while a link of that chain is absent.
 */
#include "meta/bank/GameBank.h"

#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/progress/BaseBank.h"

VLGameCore::Bank::BaseBank* GameBank::Bank() {
    ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore();
    if (!gameCore || !gameCore->Bank()) return nullptr;
    return gameCore->Bank()->BaseBank();
}

std::string GameBank::DefaultCurrency() {
    VLGameCore::Bank::BaseBank* bank = Bank();
    if (!bank) return "";
    return bank->GetGameRewardCurrencyID().value_or("");
}
