/*
 * Sells a pack of uses for one booster and tells whoever opened the offer when it is bought. Setup
 * supplies the booster and the success callback, while Start connects the buttons and the events
 * that close the offer. A press on purchase either pays, adds the uses, runs the callback and
 * closes, or shows the shop part. The label and the payment both take the price from the booster's
 * server record.
 */
#include "gameplay/boosters/PopUpBuyBoosters.h"

#include "core/events/GameCoreEvents.h"
#include "core/progress/BaseBank.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "core/utils/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoosterIcon.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/flow/GameplayEvents.h"
#include "meta/bank/GameBank.h"
#include "presentation/vorlen/Vorlen.h"

using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Utils::TextFormat;

// The booster id, the callback and the purchased flag are not copied, so a copy needs its own
// Setup before it can sell.
PopUpBuyBoosters::PopUpBuyBoosters(const PopUpBuyBoosters& other)
    : PopUpBase(other),
      m_parts(other.m_parts),
      m_titleFormatText(other.m_titleFormatText),
      m_bodyFormatText(other.m_bodyFormatText) {}

void PopUpBuyBoosters::Setup(BoosterData* boosterData, std::function<void()> success) {
    m_boosterId = boosterData ? boosterData->ClientId() : "";
    m_successEvent = std::move(success);
    const std::string title = boosterData ? boosterData->Title() : "";
    if (BoosterIcon* icon = m_parts.boosterIcon.get(); icon && boosterData) icon->SetIcon(boosterData->Icon());
    if (engine::UI::Text* text = m_parts.boosterText.get()) text->SetText("x" + std::to_string(PACK_COUNT));
    // With the default formats and the title "Saw" the texts read "Buy Saws" and "Pack of 3 Saws".
    if (engine::UI::Text* text = m_parts.titleText.get()) text->SetText(TextFormat::Format(m_titleFormatText, title));
    if (engine::UI::Text* text = m_parts.bodyText.get())
        text->SetText(TextFormat::Format(m_bodyFormatText, PACK_COUNT, title));
    if (engine::UI::Text* text = m_parts.priceText.get()) text->SetText(std::to_string(PackPrice()));
    ShowShop(false);
}

int32_t PopUpBuyBoosters::PackPrice() const {
    BoostersConfig::ServerData record;
    if (!BoostersConfig::Get().FindBoosterServerData(m_boosterId, record)) return -1;
    return record.pricePackOf3;
}

void PopUpBuyBoosters::Start() {
    // Both subscriptions capture the raw pointer and name it as owner. OnDestroy has to remove
    // them, or a later event would call into a destroyed pop-up. The button listeners hold a
    // handle instead.
    GameCoreEvents::GameplayLevelCompleted.Subscribe([this] { CloseQuietly(); }, this);
    GameplayEvents::FinishedMoveEvent.Subscribe(
        [this] {
            if (MovesManager::Lives() <= 0) CloseQuietly();
        },
        this);
    engine::Handle<PopUpBuyBoosters> self(this);
    if (engine::UI::Button* button = m_parts.purchaseButton.get()) {
        button->onClick().AddListener([self] {
            if (PopUpBuyBoosters* popUp = self.get()) popUp->OnPurchasePressed();
        });
    }
    if (engine::UI::Button* button = m_parts.closeButton.get()) {
        button->onClick().AddListener([self] {
            if (PopUpBuyBoosters* popUp = self.get()) popUp->OnClosedPopUpPressed();
        });
    }
    if (engine::UI::Text* text = m_parts.priceText.get()) text->SetText(std::to_string(PackPrice()));
}

void PopUpBuyBoosters::OnDestroy() {
    PopUpBase::OnDestroy();
    GameCoreEvents::GameplayLevelCompleted.UnsubscribeOwner(this);
    GameplayEvents::FinishedMoveEvent.UnsubscribeOwner(this);
}

void PopUpBuyBoosters::OnPurchasePressed() {
    if (m_purchased || IsClosing()) return;
    BoostersConfig::ServerData record;
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    const bool found = BoostersConfig::Get().FindBoosterServerData(m_boosterId, record);
    // The conditions run left to right with the payment last, so nothing is charged when the
    // record, a valid price or the bank is missing. A price of 0 still goes to the bank. Each kind
    // of failure leads to the shop, and the offer stays open for another try.
    if (!found || record.pricePackOf3 < 0 || !bank ||
        !bank->Purchase(record.pricePackOf3, "booster_pack", GameBank::DefaultCurrency())) {
        ShowShop(true);
        return;
    }
    m_purchased = true;
    // The uses must be in place before the callback runs: the booster widget presses itself again
    // from there and arms only if it finds a use.
    BoosterManager::AddBoosterUses(m_boosterId, PACK_COUNT);
    // The whole pack raises the cost level by one step, the same as a single use bought from the
    // widget.
    Vorlen::IncrementAndSetInt(BucketBoosters::BUCKET_COST_LEVEL, 0, m_boosterId, 1);
    // Taken out of the member first, so the callback can run only once.
    std::function<void()> success = std::move(m_successEvent);
    m_successEvent = nullptr;
    if (success) success();
    OnClosedPopUpPressed();
    BoosterData* data = BoostersConfig::Get().Find(m_boosterId);
    BoosterAnalytics::SendInteraction(m_boosterId, BoosterAnalytics::CONTEXT_ADD, data ? data->Price() : 0, false);
}

// Does not run the success callback, so closing this way arms no booster.
void PopUpBuyBoosters::CloseQuietly() {
    ShowShop(false);
    Close(true);
}

void PopUpBuyBoosters::ShowShop(bool shown) {
    if (engine::GameObject* shop = m_parts.shop.get()) shop->SetActive(shown);
}
