/*
 * Checks that a moves event runs its subscribers in the order they subscribed and that a reset
 * drops them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/flow/GameplayEvents.h"

TEST(GameplayEvents, SendsReachSubscribersInOrderAndNothingWithout) {
    GameplayEvents::ResetForTests();
    GameplayEvents::SendRemainingMovesChangedEvent(3);  // no subscriber: nothing happens
    std::vector<int> seen;
    GameplayEvents::RemainingMovesChangedEvent.Subscribe([&](int m) { seen.push_back(m); });
    // The factor of ten tells the two subscribers apart: sending 2 must append 2, then 20.
    GameplayEvents::RemainingMovesChangedEvent.Subscribe([&](int m) { seen.push_back(m * 10); });
    GameplayEvents::SendRemainingMovesChangedEvent(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
    GameplayEvents::ResetForTests();
    GameplayEvents::SendRemainingMovesChangedEvent(1);
    EXPECT_EQ(seen.size(), 2u);
}
