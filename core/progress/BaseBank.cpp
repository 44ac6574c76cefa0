/*
 * Follows the balances of a bank whose storage lives in a derived class, and offers the parts the
 * variants share. InitialiseBank stores the delegate and subscribes to two game events; their
 * handlers read balances through the virtual FetchCurrentMoney and note them in two maps, from
 * which the stage's earnings are worked out. Bank analytics pass through one method that checks
 * the remote settings first.
 */
#include "core/progress/BaseBank.h"

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/game/GameCore.h"
#include "engine/scene/Object.h"

namespace VLGameCore::Bank {

using Events::GameCoreEvents;

BaseBank::~BaseBank() {
    // The hub must never call into a bank that is gone.
    GameCoreEvents::GameStarted.UnsubscribeOwner(this);
    GameCoreEvents::MoneyValueChanged.UnsubscribeOwner(this);
}

void BaseBank::InitialiseBank(IDelegate* del) {
    m_delegate = del;
    // A delegate that is also an engine object is tracked by handle, since it can be destroyed
    // while this bank still holds the raw pointer. Any other delegate is kept as a plain pointer
    // and must outlive its use here.
    auto* object = dynamic_cast<engine::Object*>(del);
    m_delegateIsObject = object != nullptr;
    m_delegateHandle = object ? engine::Handle<IDelegate>::FromAnchor(engine::detail::AnchorOf(object))
                              : engine::Handle<IDelegate>();

    // Once per bank, however often it is initialised.
    GameCoreEvents::GameStarted.UnsubscribeOwner(this);
    GameCoreEvents::MoneyValueChanged.UnsubscribeOwner(this);
    GameCoreEvents::GameStarted.Subscribe([this] { OnGameStarted(); }, this);
    GameCoreEvents::MoneyValueChanged.Subscribe(
        [this](int64_t, const std::string& currencyID, int64_t) { OnMoneyValueChanged(currencyID); }, this);
}

// The recorded balances and the delegate stay, so earnings can still be read; InitialiseBank
// subscribes again.
void BaseBank::Dispose() {
    GameCoreEvents::GameStarted.UnsubscribeOwner(this);
    GameCoreEvents::MoneyValueChanged.UnsubscribeOwner(this);
}

// A balance equal to the cost is enough.
bool BaseBank::CanAfford(int64_t cost, const std::string& currencyID) { return FetchCurrentMoney(currencyID) >= cost; }

BaseBank::IDelegate* BaseBank::Delegate() const {
    return m_delegateIsObject ? m_delegateHandle.get() : m_delegate;
}

std::optional<std::string> BaseBank::GetGameRewardCurrencyID() {
    IDelegate* del = Delegate();
    if (!del) return std::nullopt;
    return del->GetGameRewardCurrencyID();
}

std::optional<std::vector<std::string>> BaseBank::GetGameCurrenciesOrrin() {
    IDelegate* del = Delegate();
    if (!del) return std::nullopt;
    return del->GetGameCurrenciesOrrin();
}

int64_t BaseBank::GetMoneyEarnedOnCurrentStage(const std::string& currencyID) const {
    auto latest = m_latestBankValue.find(currencyID);
    auto atStart = m_moneyAtStageStart.find(currencyID);
    if (latest == m_latestBankValue.end() || atStart == m_moneyAtStageStart.end()) return 0;
    // With 100 at the stage start and 250 now this gives 150; spending more than was earned makes
    // it negative.
    return latest->second - atStart->second;
}

void BaseBank::SendBankAnalyticsEvent(const std::string& eventType, int32_t money, int64_t total,
                                      const std::string& context, const std::string& rewardType) {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    if (!access) return;
    // Holding the shared_ptr keeps the settings alive while the section is read.
    std::shared_ptr<const VLGameSettings::GameSettings> settings = access->GetGameSettings();
    if (!settings) return;
    VLGameSettings::Section<VLGameSettings::GameCore> gameCore = settings->GameCore();
    if (!gameCore || !gameCore->EnableBankAnalytics()) return;
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    if (!analytics) return;
    analytics->AddEvent(VLAnalytics::Analytics::BankTransactionSchema(eventType, money, total, rewardType, context));
}

void BaseBank::OnGameStarted() { m_moneyAtStageStart.insert_or_assign(std::string(), FetchCurrentMoney("")); }

void BaseBank::OnMoneyValueChanged(const std::string& currencyID) {
    // Asks the bank for the balance again instead of taking the amount carried by the event.
    m_latestBankValue.insert_or_assign(currencyID, FetchCurrentMoney(currencyID));
}

}  // namespace VLGameCore::Bank
