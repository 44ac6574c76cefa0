#include "gameplay/boosters/HammerBoosterData.h"

#include "engine/scene/Transform.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/HammerBooster.h"
#include "gameplay/flow/GameplayEvents.h"

using ZUDiru::Utils::JsonValue;

namespace {

bool BoardHoldsAPlank() { return BoardManager::Exist() && BoardManager::Instance()->RemainingBrickCount() > 0; }

}  // namespace

bool HammerBoosterData::IsAvailableToUse() { return BoardHoldsAPlank(); }

bool HammerBoosterData::Activate() { return IsAvailableToUse(); }

bool HammerBoosterData::Use(engine::Component* context, std::function<void()>) {
    if (!IsAvailableToUse()) return false;
    auto* brick = dynamic_cast<Brick*>(context);
    // A plank sliding or already on its way off (shredding, or taken by the
    // other booster) is refused: it would be cleared twice.
    if (!brick || !brick->CanUseAxe()) return false;
    brick->MarkRemoved();
    BoosterManager::AddBoosterUses(ClientId(), -1);
    BreakBrick(brick);
    return true;
}

void HammerBoosterData::BreakBrick(Brick* brick) {
    if (!brick) return;
    // Being-used before the strike: without the fly-in the plank breaks (and
    // the used event comes) at once, and the bar must not hide after that.
    GameplayEvents::SendBoosterBeingUsed(ClientId());
    BoosterManager* manager = BoosterManager::Instance();
    HammerBooster* hammer = manager ? manager->GetHammer() : nullptr;
    if (hammer) {
        hammer->BreakBrick(brick, brick->transform()->position() + m_positionOffset, m_moveDuration);
    } else {
        brick->Explode();
        GameplayEvents::SendBoosterUsed(ClientId());
    }
    BoosterAnalytics::SendInteraction(ClientId(), BoosterAnalytics::CONTEXT_USE, 0, false);
    BoosterAnalytics::CountUse(false);
}

void HammerBoosterData::FromJson(const JsonValue& json) {
    BoosterData::FromJson(json);
    if (const JsonValue* v = json.Find("m_moveDuration")) m_moveDuration = v->ToFloat(m_moveDuration);
    if (const JsonValue* v = json.Find("m_positionOffset")) {
        if (const JsonValue* x = v->Find("x")) m_positionOffset.x = x->ToFloat(0.0f);
        if (const JsonValue* y = v->Find("y")) m_positionOffset.y = y->ToFloat(0.0f);
        if (const JsonValue* z = v->Find("z")) m_positionOffset.z = z->ToFloat(0.0f);
    }
}
