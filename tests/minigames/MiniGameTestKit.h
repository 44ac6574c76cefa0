/*
 * Gives mini-game tests a freshly reset engine, a way to step frames and a record of log lines to
 * search.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/factory/UIFactory.h"

// Engine reset around each test and the engine's log lines kept.
class MiniGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& text) {
            lines.push_back((level == engine::LogLevel::Error ? "E " : level == engine::LogLevel::Warning ? "W " : "M ") + text);
        });
    }
    void TearDown() override {
        // The reset comes before the sink is removed, so its log lines are still kept. The sink
        // captures this fixture and must not outlive it.
        engine::Engine::Reset();
        engine::Log::SetSink(nullptr);
    }
    // Matches whole lines, including the level prefix, as in "W " followed by the text.
    bool Logged(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    std::vector<std::string> lines;
};
