#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "minigames/merge/Merge.h"
#include "minigames/play/MiniGameKit.h"

namespace engine::UI {
class Image;
class Text;
}

struct MergeBoard {
    std::string name;
    int32_t columns = 5;
    int32_t rows = 5;
    int32_t goal = 5;
    int32_t seed = 1;
    std::vector<std::string> start;  // level digits or '.', top row first
};

struct MergeContent {
    std::vector<std::shared_ptr<VLGridSystem::Merge::SlotWithStatesElementData>> levels;  // clientId = the level's name
    std::vector<MergeBoard> boards;
    static MergeContent Load();
    std::shared_ptr<const VLGridSystem::Merge::SlotWithStatesElementData> Level(int32_t level) const;
};

// Shows a piece of state-slot data: its colour and level, hidden without data.
class MergePieceView : public engine::Behaviour {
public:
    void SetParts(engine::Handle<engine::GameObject> piece, engine::Handle<engine::UI::Image> disc,
                  engine::Handle<engine::UI::Text> label);
    void Show(const VLGridSystem::Merge::SlotWithStatesElementData* data);

protected:
    void LateUpdate() override;

private:
    engine::Handle<engine::GameObject> m_piece;
    engine::Handle<engine::UI::Image> m_disc;
    engine::Handle<engine::UI::Text> m_label;
    int32_t m_shown = -1;
};

// The merge game of the --minigame scene: rounds over the shipped groves, a
// new acorn after every drop, a goal level, the HUD, sounds and the panel.
class MergeGame : public engine::Behaviour {
public:
    static void RegisterTemplates();
    static void BuildScene();
    void StartRound(size_t boardIndex);
    int32_t Score() const { return m_score; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    using Levels = std::vector<int32_t>;  // per cell, column + row * columns; 0 = empty
    void BuildRound(const MergeBoard& board);
    Levels Snapshot() const;
    void AfterDrop();
    void Spawn();
    void EndRound(bool won);
    void RefreshHud();
    std::string Name(int32_t level) const;

    MergeContent m_content;
    MiniGameKit::SceneParts m_parts;
    MiniGameKit::TopBar m_bar;
    MiniGameKit::RoundPanel m_panel;
    engine::Handle<engine::GameObject> m_round;
    engine::Handle<VLGrid::Grid> m_grid;
    engine::Handle<VLGrid::InputHandlerUI> m_input;
    size_t m_board = 0;
    int32_t m_roundNumber = 0;
    int32_t m_score = 0;
    int32_t m_best = 0;
    bool m_over = false;
    bool m_wasDragging = false;
    int32_t m_checkIn = 0;
    int32_t m_merges = 0;
    Levels m_before;
};
