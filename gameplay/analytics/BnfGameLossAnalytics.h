#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class TapTracker;

// The game-loss funnel on the game-over pop-up: "bnf_game_loss_pop_up" when
// it opens (string 0 = context, the level packets), and once per opening
// "bnf_game_loss_pop_up_closed" (string 0 = loss context, string 1 = close
// context "revive" or "give_up", int 0 = seconds since the opening, int 1 =
// taps since the opening; game state, geometry and inventory packets).
class BnfGameLossAnalytics : public engine::Behaviour {
public:
    static constexpr const char* OPEN_EVENT = "bnf_game_loss_pop_up";
    static constexpr const char* CLOSED_EVENT = "bnf_game_loss_pop_up_closed";
    static constexpr const char* REVIVE = "revive";
    static constexpr const char* GIVE_UP = "give_up";

    BnfGameLossAnalytics() = default;
    BnfGameLossAnalytics(const BnfGameLossAnalytics&) = default;

    void SendGameLossOpenAnalytics(const std::string& context);
    // A second close of the same opening (giving up, then replaying) sends nothing.
    void SendGameLossClosedAnalytics(const std::string& contextLoss, const std::string& contextClose);

    const std::string& LossContext() const { return m_lossContext; }
    bool IsOpen() const { return m_open; }

    // The component on the object, added when missing.
    static engine::Handle<BnfGameLossAnalytics> On(engine::GameObject* object);
    static void ResetForTests();

protected:
    void Awake() override;

private:
    engine::Handle<TapTracker> m_tapTracker;
    std::string m_lossContext;
    bool m_open = false;
};
