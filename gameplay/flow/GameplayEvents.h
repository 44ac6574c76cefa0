/*
 * Declares a static set of typed event lists, each with a Send method that raises it. Listeners
 * subscribe on the public lists directly, while senders need to know nothing about who listens.
 */
#pragma once

#include <string>

#include "engine/runtime/Event.h"

// Events carry these types only as pointers, so forward declarations are enough here.
class Brick;
class BoosterData;
class UIBoosterWidget;

// The level's own news: planks, the move budget, boosters, the HUD, tutorial
// stages and analytics talk through these lists. A send without subscribers
// does nothing.
class GameplayEvents {
public:
    GameplayEvents() = delete;

    static engine::Event<> FinishedMoveEvent;
    static engine::Event<Brick*> ClearedBlockEvent;
    static engine::Event<int> RemainingMovesChangedEvent;
    static engine::Event<> ReviveEvent;
    static engine::Event<BoosterData*, UIBoosterWidget*> BoosterPressed;
    static engine::Event<BoosterData*, UIBoosterWidget*> BoosterCancelled;
    static engine::Event<const std::string&> BoosterUnlocked;
    static engine::Event<const std::string&> BoosterUsed;
    // Goes out before BoosterUsed: between the two, GameplayProgressManager does not judge the
    // board stuck. Without the closing BoosterUsed that hold lasts until the next game start.
    static engine::Event<const std::string&> BoosterBeingUsed;

    static void SendFinishedMoveEvent();
    static void SendClearedBlockEvent(Brick* brick);
    static void SendRemainingMovesChangedEvent(int moves);
    static void SendReviveEvent();
    static void SendBoosterPressed(BoosterData* booster, UIBoosterWidget* widget);
    static void SendBoosterCancelled(BoosterData* booster, UIBoosterWidget* widget);
    static void SendBoosterUnlocked(const std::string& boosterId);
    static void SendBoosterUsed(const std::string& boosterId);
    static void SendBoosterBeingUsed(const std::string& boosterId);

    static void ResetForTests();
};
