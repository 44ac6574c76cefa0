#pragma once

#include <cstdint>

// What the views show of a level record: its difficulty.
class LevelFacts {
public:
    LevelFacts() = delete;

    enum class Difficulty { Normal, Hard, ExtraHard };

    // The record of the level at that index (the level order wraps); Normal when
    // there is none. Hard wins over extra hard.
    static Difficulty DifficultyOf(int32_t levelIndex);
};
