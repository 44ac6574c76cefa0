#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardLook.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/level/ColorScheme.h"
#include "gameplay/level/LevelModel.h"
#include "gameplay/level/LevelVariantData.h"
#include "../../engine/runtime/EngineFixture.h"

namespace boardtest {

// A clean engine with the board's templates, the default board tuning, a
// level built by the test and a budget chosen by the test. Frames are one
// fixed step long, so one Frame() is one fixed step.
class BoardTest : public enginetest::EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        ZUDiru::Debugging::Debugger::ResetForTests();
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        VLGameCore::Events::GameCoreEvents::ResetForTests();
        GameplayEvents::ResetForTests();
        BoardManager::ResetForTests();
        MovesManager::ResetForTests();
        BoardConfig::SetInstance(std::make_unique<BoardConfig>());
        engine::Time::SetFixedDeltaTime(kStep);
        BoardLook::Register();
        red = std::make_shared<ColorScheme>("Red", engine::Color(0.9f, 0.2f, 0.2f, 1.0f));
        blue = std::make_shared<ColorScheme>("Blue", engine::Color(0.2f, 0.4f, 0.9f, 1.0f));
        BoardManager::SetVariantProvider([this] { return variant; });
        BoardManager::SetMovesAtStartProvider([this] { return movesAtStart; });
        GameplayEvents::RemainingMovesChangedEvent.Subscribe([this](int moves) { movesSeen.push_back(moves); });
        GameplayEvents::FinishedMoveEvent.Subscribe([this] { ++finishedMoves; });
    }
    void TearDown() override {
        BoardManager::ResetForTests();
        MovesManager::ResetForTests();
        engine::Templates::Clear();
        BoardConfig::ResetForTests();
        GameplayEvents::ResetForTests();
        VLGameCore::Events::GameCoreEvents::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        CameraMainController::ResetBoardViewport();
        EngineTest::TearDown();
    }

    static void Frame(int count = 1) { Frames(count, kStep); }

    // A fresh level of the size; planks are added in board coordinates.
    LevelModel& NewLevel(int columns, int rows) {
        variant = std::make_shared<LevelVariantData>();
        variant->SetGeneratedLevel(LevelModel(columns, rows));
        return variant->GeneratedLevel();
    }
    LevelModel& Level() { return variant->GeneratedLevel(); }

    // A plank in board coordinates: its anchor is the left end (horizontal)
    // or the top end (vertical).
    std::shared_ptr<BrickObject> Plank(int column, int row, int length, bool vertical,
                                       const std::shared_ptr<ColorScheme>& color, int flags = 0) {
        LevelModel& level = Level();
        const int w = vertical ? 1 : length;
        const int h = vertical ? length : 1;
        const int modelY = level.Height() - 1 - row;
        auto brick = std::make_shared<BrickObject>(
            w, h, vertical ? BrickObject::DirectionType::Vertical : BrickObject::DirectionType::Horizontal);
        brick->SetColorScheme(color);
        brick->SetStateFlags(flags);
        EXPECT_TRUE(level.Grid().PlaceObject(column, modelY, brick)) << "plank at " << column << "," << row;
        return brick;
    }

    // The shredder record at a board rim position.
    std::shared_ptr<BrickEater> Rim(int column, int row) {
        LevelModel& level = Level();
        return level.GetBrickEaterAt(column, level.Height() - 1 - row);
    }
    // The rim colours derived from the planks, then the changes of the test.
    void DeriveRim() { Level().UpdateBrickEaters(); }
    void Accepts(int column, int row, std::vector<std::shared_ptr<ColorScheme>> colors) {
        if (auto eater = Rim(column, row)) eater->ColorSchemes = std::move(colors);
    }
    // A robot between two rim positions (board coordinates).
    void Robot(engine::Vector2Int a, engine::Vector2Int b) {
        Rim(a.x, a.y)->IsBlockerWayPoint = true;
        Rim(b.x, b.y)->IsBlockerWayPoint = true;
        Level().UpdateBlockerBots();
    }

    // Starts the game and steps until the board is laid out.
    BoardManager* Build() {
        BoardManager* board = BoardManager::Instance();
        MovesManager::Instance();
        VLGameCore::Events::GameCoreEvents::SendGameStartedEvent();
        Frame(4);
        return board;
    }

    Brick* At(int column, int row) { return BoardManager::Instance()->GetBrickAtCoords(column, row); }
    int Lives() { return MovesManager::Instance()->CurrentLives(); }

    bool LoggedLine(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<LevelVariantData> variant;
    int movesAtStart = 10;
    std::shared_ptr<ColorScheme> red, blue;
    std::vector<std::string> lines;
    std::vector<int> movesSeen;
    int finishedMoves = 0;
};

}  // namespace boardtest
