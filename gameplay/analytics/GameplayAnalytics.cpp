/*
 * Connects the places where the game raises events to the senders that report them. Install points
 * the flow, board, booster and HUD hooks at functions here or in the sender classes, and
 * subscribes to level start and pop-up events; Uninstall takes these connections away again. The
 * functions in between adapt one side to the other: they reset packets, count moves and booster
 * uses, start the celebration timer and attach analytics to the settings pop-up.
 */
#include "gameplay/analytics/GameplayAnalytics.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/BalancyInventoryDataPacket.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/progress/BaseBank.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/analytics/AdsPacketSources.h"
#include "gameplay/analytics/BnfGameLossAnalytics.h"
#include "gameplay/analytics/BnfGenericAnalytics.h"
#include "gameplay/analytics/BnfLevelEndAnalytics.h"
#include "gameplay/analytics/BoosterInteractionAnalytics.h"
#include "gameplay/analytics/GameStateDataPacket.h"
#include "gameplay/analytics/LevelGeometryDataPacket.h"
#include "gameplay/analytics/MilestoneAnalytics.h"
#include "gameplay/analytics/MovesDataPacket.h"
#include "gameplay/analytics/PlayerScreenAnalytics.h"
#include "gameplay/analytics/SettingsAnalytics.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/flow/FlowAnalytics.h"
#include "gameplay/hud/HudAnalytics.h"
#include "gameplay/hud/PopUpGameOver.h"
#include "meta/bank/CurrencyInventory.h"
#include "meta/bank/GameBank.h"
#include "meta/bank/PlayerInventories.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/popups/UIAnimator.h"
#include "presentation/widgets/SettingsPopUp.h"

using VLAnalytics::Analytics::AnalyticsDataPacketManager;
using VLAnalytics::Analytics::BalancyInventoryDataPacket;
using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Events::CoreEvents;

namespace {

// The owner key of this module's subscriptions.
int kOwner = 0;

// Milestone name that CountMove sends.
constexpr const char* kFirstMove = "first_move_1";

// The bank's currencies by id; items join when the item inventory reports them.
void FillInventory(BalancyInventoryDataPacket::Table& inventory) {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    // With no bank the table is left as it came, without "currencies" and without "items".
    if (!bank) return;
    BalancyInventoryDataPacket::Table currencies;
    // An absent id list is treated as an empty one, so "currencies" is still written, as an empty
    // table.
    const std::optional<std::vector<std::string>> ids = bank->GetGameCurrenciesOrrin();
    for (const std::string& id : ids.value_or(std::vector<std::string>{}))
        currencies.insert_or_assign(id, ZUDiru::Utils::JsonValue(bank->FetchCurrentMoney(id)));
    inventory.insert_or_assign("currencies", ZUDiru::Utils::JsonValue(std::move(currencies)));
    // Items (boosters, the no-ads product) are the LiveOps inventory's.
    BalancyInventoryDataPacket::Table items;
    // Without an item inventory the loop is skipped and "items" goes out empty.
    if (const auto owned = VLGameCore::Bank::PlayerInventories::Items())
        for (const auto& [id, count] : owned->Amounts())
            items.insert_or_assign(id, ZUDiru::Utils::JsonValue(static_cast<int64_t>(count)));
    inventory.insert_or_assign("items", ZUDiru::Utils::JsonValue(std::move(items)));
}

// Counts only and sends nothing; the event for the same use comes through the separate interaction
// hook.
void CountBoosterUse(bool isSaw) {
    std::shared_ptr<GameStateDataPacket> state = AnalyticsDataPacketManager::GetPacket<GameStateDataPacket>();
    if (isSaw) state->AddSawUse();
    else state->AddAxeUse();
}

// A further GAME_WON while the celebration object still exists finds that object again and
// restarts its timer and taps.
void OnGenericAnalytic(const std::string& name, const std::string& context) {
    BnfGenericAnalytics::SendGenericAnalytic(name, context);
    // The celebration opens with the win; its timer and taps start here.
    if (name == BnfGenericAnalytics::GAME_WON)
        if (engine::Handle<BnfLevelEndAnalytics> levelEnd = BnfLevelEndAnalytics::Current()) levelEnd->Setup();
}

// Looks the pop-up up afresh on each call. When there is none the handle is empty, and both
// callers below then send nothing.
engine::Handle<BnfGameLossAnalytics> GameLossOnPopUp() {
    PopUpGameOver* popUp = PopUpGameOver::Find();
    return popUp ? BnfGameLossAnalytics::On(popUp->gameObject()) : engine::Handle<BnfGameLossAnalytics>();
}

void OnGameLossOpened(const std::string& context) {
    if (engine::Handle<BnfGameLossAnalytics> loss = GameLossOnPopUp()) loss->SendGameLossOpenAnalytics(context);
}

void OnGameLossClosed(const std::string& result) {
    engine::Handle<BnfGameLossAnalytics> loss = GameLossOnPopUp();
    // The caller knows only the result; the context is read back from the component, so the close
    // event carries the context the component holds.
    if (BnfGameLossAnalytics* live = loss.get()) live->SendGameLossClosedAnalytics(live->LossContext(), result);
}

// Every press of a switch marks the menu as changed.
void BindSwitch(const engine::Handle<ZUDiru::UI::UIAnimator>& toggle, engine::Handle<SettingsAnalytics> analytics) {
    // A missing toggle or one without a button is passed over, leaving the other switches to be
    // bound as usual.
    ZUDiru::UI::UIAnimator* live = toggle.get();
    if (!live) return;
    engine::Handle<engine::UI::Button> button = live->gameObject()->GetComponentInChildren<engine::UI::Button>(true);
    if (!button) return;
    // The listener captures a handle rather than a pointer and resolves it at each press, so a
    // press after the component is gone does nothing.
    button->onClick().AddListener([analytics] {
        if (SettingsAnalytics* a = analytics.get()) a->OnSettingChanged();
    });
}

void OnPopUpShown(ZUDiru::UI::PopUpBase* popUp) {
    auto* settings = dynamic_cast<VLUserInterface::SettingsPopUp*>(popUp);
    // The component doubles as the mark that this pop-up is already bound. Without the check,
    // showing the same pop-up again would add a second component and a second listener to each
    // switch.
    if (!settings || settings->GetComponent<SettingsAnalytics>()) return;
    engine::Handle<SettingsAnalytics> analytics = settings->gameObject()->AddComponent<SettingsAnalytics>();
    const VLUserInterface::SettingsPopUp::Controls& controls = settings->GetControls();
    BindSwitch(controls.soundToggle, analytics);
    BindSwitch(controls.musicToggle, analytics);
    BindSwitch(controls.hapticToggle, analytics);
}

void OnPopUpClosed(ZUDiru::UI::PopUpBase* popUp) {
    auto* settings = dynamic_cast<VLUserInterface::SettingsPopUp*>(popUp);
    // The close event is raised for other pop-ups too; the cast yields null for those and they end
    // here.
    if (!settings) return;
    if (engine::Handle<SettingsAnalytics> analytics = settings->GetComponent<SettingsAnalytics>())
        analytics->SettingsClose(SettingsAnalytics::CLOSE);
}

}  // namespace

// Runs at every GameStarted. Compared with ResetLayoutPackets it also resets the moves and the
// inventory.
void GameplayAnalytics::ResetLevelPackets() {
    AnalyticsDataPacketManager::ResetPacket<LevelGeometryDataPacket>();
    AnalyticsDataPacketManager::ResetPacket<GameStateDataPacket>();
    AnalyticsDataPacketManager::ResetPacket<MovesDataPacket>();
    AnalyticsDataPacketManager::ResetPacket<BalancyInventoryDataPacket>();
}

// The moves packet is left out on purpose of scope: laying out a level does not reset the move
// counts, only a level start does.
void GameplayAnalytics::ResetLayoutPackets() {
    AnalyticsDataPacketManager::ResetPacket<GameStateDataPacket>();
    AnalyticsDataPacketManager::ResetPacket<LevelGeometryDataPacket>();
}

void GameplayAnalytics::CountMove(const std::string& what) {
    // The packet decides whether this outcome calls for the milestone; on false nothing is sent.
    if (!AnalyticsDataPacketManager::GetPacket<MovesDataPacket>()->CountBoardOutcome(what)) return;
    MilestoneAnalytics::SendMilestoneAnalyticEvent(kFirstMove, true);
}

void GameplayAnalytics::Install() {
    // Clearing first leaves one subscription per event after a repeated Install; otherwise the
    // handlers could run twice for one event.
    Uninstall();
    FlowAnalytics::SetMilestoneSender(&MilestoneAnalytics::SendMilestoneAnalyticEvent);
    FlowAnalytics::SetGenericSender(&OnGenericAnalytic);
    FlowAnalytics::SetLevelGeneratedResetter(&GameplayAnalytics::ResetLayoutPackets);
    BoardFeedback::SetMoveStatHook(&GameplayAnalytics::CountMove);
    // This hook only sends and the next one only counts. Together they cover what BoosterUsed does
    // in one call, so a use reported through both hooks must not go through BoosterUsed as well,
    // or it is counted and sent twice.
    BoosterAnalytics::SetInteractionHook(&BoosterInteractionAnalytics::SendAdsEvent);
    BoosterAnalytics::SetUseCountHook(&CountBoosterUse);

    HudAnalytics::Hooks hooks;
    hooks.screenShown = &PlayerScreenAnalytics::SendEvent;
    hooks.gameLossOpened = &OnGameLossOpened;
    hooks.gameLossClosed = &OnGameLossClosed;
    // The funnel events reach the flow's generic sender already.
    hooks.levelEndCelebrationClosed = &BnfLevelEndAnalytics::EndCurrent;
    HudAnalytics::SetHooks(std::move(hooks));

    // A source that is already set is kept. Uninstall does not remove this one, so a later Install
    // finds it in place.
    if (!BalancyInventoryDataPacket::HasSource()) BalancyInventoryDataPacket::SetSource(&FillInventory);
    AdsPacketSources::Install();
    // The three subscriptions share the address of kOwner as their key. Uninstall removes them by
    // that key, so a new subscription needs the same key and, for another event, its own
    // unsubscribe line there.
    GameCoreEvents::GameStarted.Subscribe([] { ResetLevelPackets(); }, &kOwner);
    CoreEvents::PopupShown.Subscribe([](ZUDiru::UI::PopUpBase* popUp) { OnPopUpShown(popUp); }, &kOwner);
    CoreEvents::PopupClosed.Subscribe([](ZUDiru::UI::PopUpBase* popUp) { OnPopUpClosed(popUp); }, &kOwner);
}

// Install calls this before anything has been connected, so each step has to work with nothing to
// remove.
void GameplayAnalytics::Uninstall() {
    AdsPacketSources::Uninstall();
    FlowAnalytics::SetMilestoneSender(nullptr);
    FlowAnalytics::SetGenericSender(nullptr);
    FlowAnalytics::SetLevelGeneratedResetter(nullptr);
    BoardFeedback::SetMoveStatHook(nullptr);
    BoosterAnalytics::SetInteractionHook(nullptr);
    BoosterAnalytics::SetUseCountHook(nullptr);
    // An empty Hooks value replaces all HUD callbacks together, so a hook added to that struct
    // needs no extra line here.
    HudAnalytics::SetHooks({});
    GameCoreEvents::GameStarted.UnsubscribeOwner(&kOwner);
    CoreEvents::PopupShown.UnsubscribeOwner(&kOwner);
    CoreEvents::PopupClosed.UnsubscribeOwner(&kOwner);
}
