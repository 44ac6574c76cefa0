#pragma once

#include <string>

namespace VLGameCore::Bank {
class BaseBank;
}

// The game's way to the bank the start-up published.
class GameBank {
public:
    GameBank() = delete;

    // The bank, or null before the start-up made one.
    static VLGameCore::Bank::BaseBank* Bank();
    // The currency coins are paid and spent in: the game's reward currency
    // (what the coin counters show), "" when none is set.
    static std::string DefaultCurrency();
};
