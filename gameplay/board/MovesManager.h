#pragma once

#include <cstdint>

#include "core/utils/objects/MonoSingleton.h"

// The level's move budget (called lives in its names). Every change is
// announced with GameplayEvents::RemainingMovesChangedEvent.
//
// A plank whose leg will cost a move holds that move while it slides (the
// charge lands on arrival): AvailableLives is the budget minus those held
// moves, so planks in flight cannot spend more than the budget.
class MovesManager : public ZUDiru::Utils::MonoSingleton<MovesManager> {
public:
    static constexpr const char* TypeName = "MovesManager";

    int32_t CurrentLives() const { return m_currentLives; }
    // Stores max(0, value) and announces it.
    void SetCurrentLives(int32_t value);
    // One move off (never below 0), announced.
    void Charge();

    // Moves held by planks in flight.
    int32_t HeldMoves() const { return m_heldMoves; }
    int32_t AvailableLives() const { return m_currentLives - m_heldMoves; }
    void HoldMove() { ++m_heldMoves; }
    void ReleaseMove() {
        if (m_heldMoves > 0) --m_heldMoves;
    }

    // The budget of the current instance, 0 when there is none (no creation).
    static int32_t Lives();

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void OnLevelGenerated();

    int32_t m_currentLives = 0;
    int32_t m_heldMoves = 0;
};
