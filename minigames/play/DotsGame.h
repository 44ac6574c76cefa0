#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "minigames/dots/Dots.h"
#include "minigames/dots/PowerUps.h"
#include "minigames/play/MiniGameKit.h"

// One shipped dots board.
struct DotsBoard {
    std::string name;
    int32_t columns = 6;
    int32_t rows = 7;
    int32_t moves = 15;
    int32_t target = 60;
    int32_t seed = 1;
    std::string kinds;               // letters of the kinds in play
    std::vector<std::string> start;  // optional starting dots, top row first
};

// The shipped dot kinds (letter to data) and boards.
struct DotsContent {
    std::vector<std::pair<char, DotDataPtr>> kinds;
    std::vector<DotsBoard> boards;
    std::shared_ptr<DotfallConfigData> tuning;
    float animateTime = 0.3f;
    static DotsContent Load();
    DotDataPtr Kind(char letter) const;
};

// The connect-the-dots game of the --minigame scene: rounds over the shipped
// boards with a move budget and a target score, the HUD, sounds and the
// round-over panel.
class DotsGame : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "MiniGameDots";
    static void RegisterTemplates();
    // Builds the scene (the canvas and the first round).
    static void BuildScene();

    void StartRound(size_t boardIndex);
    int32_t Score() const { return m_score; }
    int32_t MovesLeft() const { return m_movesLeft; }
    engine::Handle<DotfallController> Controller() const { return m_controller; }

protected:
    void OnDestroy() override;

private:
    void BuildRound(const DotsBoard& board);
    void RefreshHud();
    void OnTurnComplete();
    void EndRound();
    std::string BoardText() const;

    DotsContent m_content;
    MiniGameKit::SceneParts m_parts;
    MiniGameKit::TopBar m_bar;
    MiniGameKit::RoundPanel m_panel;
    engine::Handle<engine::GameObject> m_round;
    engine::Handle<DotfallController> m_controller;
    engine::Handle<VLGrid::InputHandlerUI> m_input;
    engine::Handle<MoveFinder> m_finder;
    engine::Handle<PowerUpShuffle> m_shuffle;
    size_t m_board = 0;
    int32_t m_roundNumber = 0;
    int32_t m_score = 0;
    int32_t m_movesLeft = 0;
    int32_t m_chainPops = 0;
    int32_t m_chainPeak = 0;
    bool m_turnRunning = false;
    bool m_over = false;
    std::vector<engine::EventToken> m_tokens;
};
