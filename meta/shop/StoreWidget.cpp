/*
 * Runs the shop screen: it builds the default store, follows purchases through StoreEvents and
 * counts taps. Awake subscribes, Start hides the spinner and builds if nobody has yet, and
 * OnDestroy unsubscribes, which it must because the listeners capture this.
 */
#include "meta/shop/StoreWidget.h"

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "meta/market/StoreItemExtensions.h"
#include "core/analytics/ShopScreenDataPacket.h"
#include "meta/shop/StoreBuilder.h"
#include "meta/shop/StoreEvents.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/store/Product.h"

void StoreWidget::Awake() {
    StoreEvents::StartedItemPurchase.UnsubscribeOwner(this);
    StoreEvents::ItemPurchased.UnsubscribeOwner(this);
    StoreEvents::StartedItemPurchase.Subscribe(
        [this](const StoreEvents::Product&) {
            if (engine::GameObject* spinner = m_spinner.get()) spinner->SetActive(true);
        },
        this);
    StoreEvents::ItemPurchased.Subscribe(
        [this](const StoreEvents::Product& product, bool success) {
            if (success && product &&
                StoreItemExtensions::KindOf(product->Price()) == StoreItemExtensions::Kind::RealMoney)
                Build();
            // Hidden on any result, so a failed or cancelled purchase does not leave the spinner
            // up.
            if (engine::GameObject* spinner = m_spinner.get()) spinner->SetActive(false);
        },
        this);
}

void StoreWidget::Start() {
    if (engine::GameObject* spinner = m_spinner.get()) spinner->SetActive(false);
    // A Build called from outside before Start is not repeated.
    if (!m_built) Build();
    m_packet = VLAnalytics::Analytics::AnalyticsDataPacketManager::ResetPacket<VLAnalytics::Analytics::ShopScreenDataPacket>();
}

void StoreWidget::Build() {
    StoreBuilder* builder = m_builder.get();
    // m_built stays false without a builder, so Start can still build once one is set.
    if (!builder) return;
    m_built = true;
    // Clears the builder's layout state first, so that a rebuild starts afresh.
    builder->ResetLayout();
    builder->Build(Balancy::DataEditor::DefaultStore());
}

bool StoreWidget::SpinnerShown() const {
    const engine::GameObject* spinner = m_spinner.get();
    return spinner && spinner->activeSelf();
}

void StoreWidget::Update() {
    if (m_packet && engine::Input::GetPointerDown(0)) m_packet->IncrementTaps();
}

void StoreWidget::OnDestroy() {
    StoreEvents::StartedItemPurchase.UnsubscribeOwner(this);
    StoreEvents::ItemPurchased.UnsubscribeOwner(this);
}
