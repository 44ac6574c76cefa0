/*
 * Drives a booster button: whether it is locked, which badge it shows and what a press does.
 * UpdateCanvas redraws it from the config, the current level, the stored uses and the coins, after
 * each event that can change them. A press arms the booster if a use is left, and otherwise buys
 * one or opens the pack offer. Both purchases come back through OnBoosterPressed with m_inPress
 * set, which arms without buying again. Started widgets share one list and one hidden flag, so
 * they can be refreshed or hidden together.
 */
#include "gameplay/boosters/UIBoosterWidget.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "core/progress/BaseBank.h"
#include "core/save/buckets/game/BucketBoosters.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/PopUpBuyBoosters.h"
#include "gameplay/flow/GameplayEvents.h"
#include "meta/bank/GameBank.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Debugging::Debugger;
using VLGameCore::Events::GameCoreEvents;

namespace {

// Set while a booster acts: refreshes (money changes) keep the buttons hidden.
bool s_hidden = false;

// Built on first use, so it does not depend on the order in which static objects are initialised.
// Widgets join in Start and leave in OnDestroy.
std::vector<engine::Handle<UIBoosterWidget>>& List() {
    static std::vector<engine::Handle<UIBoosterWidget>> widgets;
    return widgets;
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// Without a bank nothing is affordable, which sends a press to the pack offer.
bool CanAffordCoins(int32_t price) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    return bank && bank->CanAfford(price, GameBank::DefaultCurrency());
}

}  // namespace

// Only the id and the parts are taken over. The copy gathers its own buttons and joins the list in
// its own Start.
UIBoosterWidget::UIBoosterWidget(const UIBoosterWidget& other)
    : Behaviour(other), m_boosterId(other.m_boosterId), m_parts(other.m_parts) {}

BoosterData* UIBoosterWidget::Data() const { return BoostersConfig::Get().Find(m_boosterId); }

// Drops handles of destroyed widgets first. The result refers to the live list, not to a copy.
const std::vector<engine::Handle<UIBoosterWidget>>& UIBoosterWidget::Widgets() {
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return !w; }), list.end());
    return list;
}

void UIBoosterWidget::Start() {
    // The handlers capture the raw pointer, so OnDestroy must unsubscribe them by owner.
    GameCoreEvents::MoneyValueChanged.Subscribe([this](int64_t, const std::string&, int64_t) { UpdateCanvas(); },
                                                this);
    // The next level can be laid out under the same screen: a booster unlocked by it shows at once.
    GameCoreEvents::LevelGeneratedEvent.Subscribe([this] { UpdateCanvas(); }, this);
    List().push_back(engine::Handle<UIBoosterWidget>(this));
    m_buttons.clear();
    // Gathered once: a button added under the widget later does not follow the lock state.
    for (const engine::Handle<engine::UI::Button>& button :
         gameObject()->GetComponentsInChildren<engine::UI::Button>(true))
        m_buttons.push_back(button);
    m_started = true;
    UpdateCanvas();
}

void UIBoosterWidget::OnEnable() {
    // The first enable can come before Start has gathered the buttons, so it is left to Start;
    // later ones redraw here.
    if (m_started) UpdateCanvas();
}

// The flag and the list outlive the widgets, so one test would otherwise pass its state on to the
// next.
void UIBoosterWidget::ResetForTests() {
    s_hidden = false;
    List().clear();
}

void UIBoosterWidget::OnDestroy() {
    GameCoreEvents::MoneyValueChanged.UnsubscribeOwner(this);
    GameCoreEvents::LevelGeneratedEvent.UnsubscribeOwner(this);
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& w) { return !w || w.get() == this; }),
               list.end());
}

void UIBoosterWidget::UpdateCanvas() {
    BoosterData* data = Data();
    if (!data) return;
    // The stored level is one behind the unlock level's count: for an unlock level of 5, a current
    // level of 3 gives 4 and is locked, while 4 gives 5 and is open.
    const bool locked = Vorlen::CurrentLevel() + 1 < data->UnlockLevel();
    Show(m_parts.locked, locked);
    Show(m_parts.unlocked, !locked);
    for (const auto& button : m_buttons)
        if (button) button->SetInteractable(!locked);
    if (engine::UI::Text* text = m_parts.lockedText.get())
        text->SetText(Vorlen::GetLocalisedText("Boosters.UnlockLevel", data->UnlockLevel()));
    // A locked widget is not switched on here, and its badges stay as they were.
    if (locked) return;
    SetUpGameObjects();
    const int32_t uses = BoosterManager::GetBoosterUses(data->ClientId());
    if (engine::UI::Text* text = m_parts.costText.get()) text->SetText(std::to_string(data->Price()));
    HandleBoosterAvailability(uses);
}

void UIBoosterWidget::SetUpGameObjects() {
    if (!s_hidden && !gameObject()->activeSelf()) gameObject()->SetActive(true);
    // All three badges go off first, so that HandleBoosterAvailability leaves at most one showing.
    Show(m_parts.uses, false);
    Show(m_parts.cost, false);
    Show(m_parts.rv, false);
}

// The first match wins. At a price of 100, 2 uses show the count; 0 uses show the rv part if the
// widget has one, else the cost if the coins cover it. At a price of 0 neither the count nor the
// cost appears.
void UIBoosterWidget::HandleBoosterAvailability(int32_t uses) {
    BoosterData* data = Data();
    if (!data) return;
    const int32_t price = data->Price();
    if (uses > 0 && price > 0) {
        Show(m_parts.uses, true);
        if (engine::UI::Text* text = m_parts.usesText.get()) text->SetText(std::to_string(uses));
    } else if (m_parts.rv) {
        Show(m_parts.rv, true);
    } else if (price > 0 && CanAffordCoins(price)) {
        Show(m_parts.cost, true);
    }
}

void UIBoosterWidget::OnBoosterPressed() {
    if (engine::GameObject* target = m_parts.pressTarget.get()) {
        // Ends a punch still running, so quick presses do not start the next one from an enlarged
        // scale.
        engine::tween::DOTween::Complete(target->transform());
        engine::tween::DOPunchScale(target->transform(), {0.12f, 0.12f, 0.0f}, 0.25f).SetLink(target);
    }
    BoosterData* data = Data();
    if (!data) return;
    if (m_inPress) {
        // Called again from inside this press (after a purchase): arm only.
        Press();
        return;
    }
    const int32_t uses = BoosterManager::GetBoosterUses(data->ClientId());
    // A booster with a price of 0 skips buying and goes straight to Press. With 0 uses at a price
    // of 100, a balance of 150 buys one use and a balance of 80 opens the offer.
    if (uses <= 0 && data->Price() > 0) {
        if (CanAffordCoins(data->Price())) BuyBooster();
        else BuyBoosterPopup();
    } else {
        Press();
    }
    // The nested call returns before this point, so a press that also buys gives one haptic and
    // one sound.
    Vorlen::TriggerHaptics(Vorlen::HapticType::LIGHT);
    BoardFeedback::Sound(&VLAudio::AudioSoundList::boosterButton);
    UpdateCanvas();
}

void UIBoosterWidget::Press() {
    BoosterData* data = Data();
    if (!data) return;
    if (data->Price() > 0 && BoosterManager::GetBoosterUses(data->ClientId()) <= 0) {
        // A purchase that did not bring a use arms nothing, and does not buy again.
        Debugger::Warning("Booster " + data->ClientId() + ": no use after the purchase", SharedSystems::GAME_CORE);
        return;
    }
    // Done before Activate, which for the chainsaw puts new visuals on the board.
    if (BoardManager::Exist()) BoardManager::Instance()->TryDisableBoosterVisual();
    if (data->Activate()) {
        GameplayEvents::SendBoosterPressed(data, this);
        BoosterAnalytics::SendInteraction(data->ClientId(), BoosterAnalytics::CONTEXT_SELECTED, 0, false);
    }
}

void UIBoosterWidget::BuyBooster() {
    BoosterData* data = Data();
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    if (!data || !bank) return;
    // A refused payment ends here, with no use added and the cost level unchanged.
    if (!bank->Purchase(data->Price(), "booster", GameBank::DefaultCurrency())) return;
    BoosterManager::AddBoosterUses(data->ClientId(), 1);
    Vorlen::IncrementAndSetInt(BucketBoosters::BUCKET_COST_LEVEL, 0, data->ClientId(), 1);
    // Set just around the nested call. If it stayed set, later presses would arm only and could
    // not buy.
    m_inPress = true;
    OnBoosterPressed();
    m_inPress = false;
    BoosterAnalytics::SendInteraction(data->ClientId(), BoosterAnalytics::CONTEXT_ADD, data->Price(), false);
}

void UIBoosterWidget::BuyBoosterPopup() {
    BoosterData* data = Data();
    if (!data) return;
    engine::Handle<PopUpBuyBoosters> popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBuyBoosters>(PopUpBuyBoosters::PREFAB_PATH);
    if (!popUp) return;
    engine::Handle<UIBoosterWidget> self(this);
    // The offer stays open after this press has returned, so the callback holds a handle and does
    // nothing once the widget is destroyed.
    popUp->Setup(data, [self] {
        if (UIBoosterWidget* widget = self.get()) widget->PurchaseSuccess();
    });
}

// Runs from the offer's purchase button after the uses were added, so the redraw shows them and
// the nested press finds one to arm.
void UIBoosterWidget::PurchaseSuccess() {
    UpdateCanvas();
    m_inPress = true;
    OnBoosterPressed();
    m_inPress = false;
}

void UIBoosterWidget::UpdateCanvasAll() {
    for (const auto& widget : Widgets())
        if (widget) widget->UpdateCanvas();
}

void UIBoosterWidget::ChangeActiveStateAll(bool isActive) {
    // Set before the loop, because switching a widget on runs OnEnable and then UpdateCanvas,
    // which reads the flag.
    s_hidden = !isActive;
    for (const auto& widget : Widgets())
        if (widget) widget->gameObject()->SetActive(isActive);
}
