/*
 * Shared base for the level tests: a fixture that gives each test fresh static state and
 * registered colours, and a helper that places one plank. The logger, the mapper and the registry
 * are static, so SetUp resets them before use and TearDown resets them again before the engine
 * goes down.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "gameplay/level/ColorScheme.h"
#include "gameplay/level/LevelModel.h"
#include "gameplay/level/LevelRegistry.h"
#include "../../engine/runtime/EngineFixture.h"

namespace leveltest {

// A clean engine, an empty mapper with four registered colours, and the
// logger's lines captured.
class LevelTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZUDiru::Debugging::Debugger::ResetForTests();
        // The callback holds this fixture by pointer, so it must not be called once the test has
        // ended. Subscribing comes after the reset, so that the reset cannot undo it.
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
        // Has to stand before the colours, because Scheme registers them through the current
        // instance.
        SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
        red = Scheme("Red", {0.9f, 0.2f, 0.2f, 1.0f});
        blue = Scheme("Blue", {0.2f, 0.4f, 0.9f, 1.0f});
        green = Scheme("Green", {0.2f, 0.7f, 0.3f, 1.0f});
        yellow = Scheme("Yellow", {0.95f, 0.8f, 0.2f, 1.0f});
        purple = Scheme("Purple", {0.6f, 0.3f, 0.8f, 1.0f});
    }
    void TearDown() override {
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        EngineTest::TearDown();
    }

    // The returned pointer is the registered object itself, so tests can compare a loaded colour
    // with it by address.
    std::shared_ptr<ColorScheme> Scheme(const std::string& id, engine::Color color) {
        auto scheme = std::make_shared<ColorScheme>(id, color);
        SerializableScriptableMapper::Instance()->RegisterObject(scheme);
        return scheme;
    }

    // Matches any part of a line and looks only at what was logged since the list was last
    // cleared.
    bool LoggedLine(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
    std::shared_ptr<ColorScheme> red, blue, green, yellow, purple;
};

// Places a plank of the given shape (x, y lowest cell); null when it cannot stand there.
inline std::shared_ptr<BrickObject> Plank(LevelModel& level, int x, int y, int w, int h,
                                          const std::shared_ptr<ColorScheme>& color, int flags = 0,
                                          BrickObject::DirectionType dir = BrickObject::DirectionType::Horizontal) {
    // The longer side decides the direction, and dir counts for squares alone: 1 x 3 is vertical
    // even with the horizontal default, while 1 x 1 takes dir as given.
    auto brick = std::make_shared<BrickObject>(w, h, h > w ? BrickObject::DirectionType::Vertical
                                                           : (w > h ? BrickObject::DirectionType::Horizontal : dir));
    brick->SetColorScheme(color);
    brick->SetStateFlags(flags);
    // Goes to the grid directly, so the rim keeps its old colours until UpdateBrickEaters runs.
    if (!level.Grid().PlaceObject(x, y, brick)) return nullptr;
    return brick;
}

}  // namespace leveltest
