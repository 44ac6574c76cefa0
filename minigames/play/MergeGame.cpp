/*
 * Runs the drag-to-merge game from its canvas to its round-over panel. BuildScene loads the
 * content, builds the HUD and starts round 0; StartRound throws away the old board, builds the
 * next and keeps its levels in m_before. LateUpdate watches the input handler for the end of a
 * drag, then has AfterDrop compare a fresh Snapshot with m_before to learn what the player did.
 * Reaching the goal level ends the round at once; otherwise a piece is spawned, and a full board
 * with no merge left loses. Piece views poll their data in LateUpdate, so a level change in the
 * grid is enough to redraw a piece.
 */
#include "minigames/play/MergeGame.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/look/EmbossedText.h"
#include "presentation/look/Kit.h"
#include "presentation/look/Theme.h"

using engine::Handle;
using engine::Vector2;
using engine::Vector3;
using engine::UI::UIFactory;
using VLGridSystem::Merge::MergeSlotWithStates;
using VLGridSystem::Merge::SlotWithStatesElementData;

namespace {

constexpr const char* kSlotTemplate = "MiniGames/Merge/Slot";
constexpr float kSlotSize = 100.0f;
const Vector2 kBoardArea{960.0f, 1120.0f};
constexpr float kBoardY = -110.0f;

// The piece: a rounded tile of the level's colour with its number.
Handle<MergePieceView> AddPiece(engine::Transform* parent, float size) {
    // The visuals hang under a "Piece" child while the view goes on the parent. The view can then
    // switch the whole child off without switching itself off. BuildSlot and BuildRound look up
    // "Piece/Disc" by these names, so renaming either object breaks those lookups.
    Handle<engine::UI::RectTransform> piece = UIFactory::CreateRect("Piece", parent, {size, size});
    Handle<engine::UI::Image> shade = UIFactory::CreateImage("Shade", piece->transform(), {0.1f, 0.05f, 0.0f, 0.35f},
                                                            {size * 0.8f, size * 0.8f}, size * 0.22f);
    shade->rectTransform()->SetAnchoredPosition({0.0f, -size * 0.05f});
    shade->SetRaycastTarget(false);
    Handle<engine::UI::Image> disc = UIFactory::CreateImage("Disc", piece->transform(), engine::Color::white(),
                                                           {size * 0.8f, size * 0.8f}, size * 0.22f);
    disc->SetOutline(size * 0.03f, {0.25f, 0.12f, 0.04f, 0.5f});
    disc->SetRaycastTarget(false);
    Handle<Look::EmbossedText> label =
        Look::Kit::Label(piece->transform(), "Level", "", static_cast<int>(size * 0.42f), Look::Theme::kLightText, {size, size});
    Handle<MergePieceView> view = parent->gameObject()->AddComponent<MergePieceView>();
    view->SetParts(Handle<engine::GameObject>(piece->gameObject()), disc, Handle<engine::UI::Text>(label.get()));
    return view;
}

// Builds the slot template at kSlotSize; BuildRound later scales the real slots to the board. The
// creation order is the drawing order: socket at the back, highlight above it, piece on top. The
// images ignore raycasts, so they don't take pointer hits themselves.
Handle<engine::GameObject> BuildSlot() {
    Handle<engine::UI::RectTransform> root = UIFactory::CreateRect("Slot", nullptr, {kSlotSize, kSlotSize});
    Handle<engine::UI::Image> socket = UIFactory::CreateImage("Default", root->transform(), {0.16f, 0.08f, 0.03f, 0.35f},
                                                             {92.0f, 92.0f}, 24.0f);
    socket->SetOutline(3.0f, {1.0f, 0.9f, 0.7f, 0.18f});
    socket->SetRaycastTarget(false);
    Handle<engine::UI::Image> glow = UIFactory::CreateImage("Highlight", root->transform(), {0.56f, 0.86f, 0.30f, 0.55f},
                                                           {96.0f, 96.0f}, 26.0f);
    glow->SetOutline(6.0f, {0.9f, 1.0f, 0.7f, 0.95f});
    glow->SetRaycastTarget(false);
    AddPiece(root->transform(), kSlotSize);
    Handle<MergeSlotWithStates> slot = root->gameObject()->AddComponent<MergeSlotWithStates>();
    Handle<VLGridSystem::Merge::EmptyState> empty = root->gameObject()->AddComponent<VLGridSystem::Merge::EmptyState>();
    Handle<VLGridSystem::Merge::OccupiedState> occupied =
        root->gameObject()->AddComponent<VLGridSystem::Merge::OccupiedState>();
    slot->SetStates({Handle<VLGrid::SlotState>(empty.get()), Handle<VLGrid::SlotState>(occupied.get())});
    Handle<engine::UI::Image> disc;
    if (engine::Transform* found = root->transform()->Find("Piece/Disc")) disc = found->GetComponent<engine::UI::Image>();
    slot->SetParts(Handle<engine::GameObject>(socket->gameObject()), Handle<engine::GameObject>(glow->gameObject()), disc);
    return Handle<engine::GameObject>(root->gameObject());
}

}  // namespace

void MergePieceView::SetParts(Handle<engine::GameObject> piece, Handle<engine::UI::Image> disc,
                              Handle<engine::UI::Text> label) {
    m_piece = piece;
    m_disc = disc;
    m_label = label;
    // Start hidden. m_shown begins at -1, so this first call gets past the level check in Show,
    // clears the label and leaves m_shown at 0.
    Show(nullptr);
}

// Safe to call every frame: visibility is set each time, but text, colour and animation change
// only when the level differs from m_shown. No data counts as level 0. A new colour at an
// unchanged level is therefore not picked up.
void MergePieceView::Show(const SlotWithStatesElementData* data) {
    const int32_t level = data ? data->level : 0;
    if (m_piece) m_piece->SetActive(data != nullptr);
    if (level == m_shown) return;
    // Going from 2 to 3 pops, while 0 to 3 does not, because a piece that lands in an empty slot
    // was moved or spawned, not grown.
    if (level > m_shown && m_shown > 0 && m_piece) {
        // A merge: the new piece pops in.
        m_piece->transform()->SetLocalScale(Vector3::one() * 1.25f);
        engine::tween::DOScale(m_piece->transform(), 1.0f, 0.25f).SetEase(engine::tween::Ease::OutBack);
    }
    m_shown = level;
    if (m_label) m_label->SetText(data ? std::to_string(level) : std::string());
    if (m_disc && data) m_disc->SetColor(data->color);
}

// The same view serves two hosts. On a slot it shows the stored state data; on the piece in hand
// it shows the dragged data, and the cast gives null, so the piece hides, when that data is of
// another type.
void MergePieceView::LateUpdate() {
    if (Handle<MergeSlotWithStates> slot = GetComponent<MergeSlotWithStates>()) {
        Show(slot->StateData().get());
        return;
    }
    if (Handle<VLGridSystem::Merge::FakeMergeElement> fake = GetComponent<VLGridSystem::Merge::FakeMergeElement>())
        Show(dynamic_cast<const SlotWithStatesElementData*>(fake->Data().get()));
}

// Looks levels up by their number, not by their position in the list, so the file may list them in
// any order or with gaps. Returns null for an unknown level, which callers must check.
std::shared_ptr<const SlotWithStatesElementData> MergeContent::Level(int32_t level) const {
    for (const auto& data : levels)
        if (data->level == level) return data;
    return nullptr;
}

MergeContent MergeContent::Load() {
    MergeContent content;
    if (auto json = MiniGameKit::LoadJson("MiniGames/Merge/Levels.json")) {
        // Missing keys fall back to level 0, an empty name and white. An absent or unreadable file
        // leaves the list empty, and StartRound then refuses to start.
        if (const ZUDiru::Utils::JsonList* list = json->Find("levels") ? json->Find("levels")->AsList() : nullptr) {
            for (const ZUDiru::Utils::JsonValue& entry : *list) {
                auto data = std::make_shared<SlotWithStatesElementData>();
                data->level = entry.Find("level") ? entry.Find("level")->ToInt32(0) : 0;
                data->clientId = entry.Find("name") ? entry.Find("name")->GetString() : std::string();
                data->color = MiniGameKit::ReadColour(entry.Find("color"), engine::Color::white());
                // Level 0 means an empty cell in Snapshot, so only positive levels may become
                // pieces. File order is kept, and Spawn relies on it: the first entry is the piece
                // it adds.
                if (data->level > 0) content.levels.push_back(data);
            }
        }
    }
    for (const auto& [path, json] : MiniGameKit::LoadBoardFiles("MiniGames/Merge/Boards.json")) {
        MergeBoard board;
        board.name = json.Find("name") ? json.Find("name")->GetString(path) : path;
        MiniGameKit::ReadInt(json, "columns", board.columns);
        MiniGameKit::ReadInt(json, "rows", board.rows);
        MiniGameKit::ReadInt(json, "goal", board.goal);
        MiniGameKit::ReadInt(json, "seed", board.seed);
        board.start = MiniGameKit::ReadStrings(json.Find("start"));
        // Later code divides by the column count and sizes vectors from both numbers, so boards
        // without a positive size are dropped here.
        if (board.columns > 0 && board.rows > 0) content.boards.push_back(board);
    }
    return content;
}

void MergeGame::RegisterTemplates() { engine::Templates::Register(kSlotTemplate, &BuildSlot); }

void MergeGame::BuildScene() {
    RegisterTemplates();
    MiniGameKit::SceneParts parts = MiniGameKit::BuildCanvas("MiniGameCanvas");
    if (!parts.canvas) return;
    Handle<engine::GameObject> object = engine::GameObject::Create("MergeGame");
    object->transform()->SetParent(parts.canvas->transform(), false);
    Handle<MergeGame> game = object->AddComponent<MergeGame>();
    game->m_parts = parts;
    game->m_content = MergeContent::Load();
    game->m_bar = MiniGameKit::BuildTopBar(parts.view->transform());
    MiniGameKit::BuildHint(parts.view->transform(), "Drag a piece onto an equal one to grow it");
    // The panel is built inside the game object, not built elsewhere and copied in, because its
    // button listener keeps a pointer to the panel itself.
    game->m_panel.Build(parts.canvas->transform());
    MergeGame* self = game.get();
    // The event keeps a raw pointer to this game. It is registered with the game as owner so that
    // OnDestroy can remove it before the pointer dangles. The handler only counts; AfterDrop reads
    // the count once the drop has settled.
    MergeEvents::MergeCompleted.Subscribe([self] { ++self->m_merges; }, self);
    game->StartRound(0);
}

void MergeGame::OnDestroy() { MergeEvents::MergeCompleted.UnsubscribeOwner(this); }

std::string MergeGame::Name(int32_t level) const {
    auto data = m_content.Level(level);
    return data ? data->clientId : "level " + std::to_string(level);
}

// Starts any round, first, next or retry. The index wraps, so with 3 boards index 3 plays board 0
// again; EndRound can thus pass m_board + 1 without a check. Without boards or levels it logs and
// changes nothing.
void MergeGame::StartRound(size_t boardIndex) {
    if (m_content.boards.empty() || m_content.levels.empty()) {
        MiniGameKit::Log("Merge: no boards");
        return;
    }
    m_board = boardIndex % m_content.boards.size();
    const MergeBoard& board = m_content.boards[m_board];
    // The old round goes at once, before its replacement is built. Grid, controller, input handler
    // and piece in hand all sit under this object and go with it, while the panel and HUD live
    // outside it and survive.
    if (m_round) engine::Object::DestroyImmediate(m_round.get());
    ++m_roundNumber;
    m_score = 0;
    m_best = 0;
    m_over = false;
    m_wasDragging = false;
    m_checkIn = 0;
    m_merges = 0;
    // Seed before building, so a retry of the same board begins from the same random state.
    engine::Random::InitState(board.seed);
    BuildRound(board);
    // The baseline must be taken after the starting pieces are placed, or the first drop would see
    // them all as new. The best level also starts from them.
    m_before = Snapshot();
    for (int32_t level : m_before) m_best = std::max(m_best, level);
    if (m_bar.title) m_bar.title->SetText(board.name);
    MiniGameKit::Log("Merge: round " + std::to_string(m_roundNumber) + " on " + board.name + " (" +
                     std::to_string(board.columns) + "x" + std::to_string(board.rows) + "), goal " + Name(board.goal) +
                     " (level " + std::to_string(board.goal) + ")");
    RefreshHud();
}

void MergeGame::BuildRound(const MergeBoard& board) {
    MiniGameKit::BoardFrame frame = MiniGameKit::BuildBoard(m_parts.canvas->transform(), board.columns, board.rows,
                                                            kBoardArea, kBoardY, 0.92f, kSlotTemplate);
    m_round = Handle<engine::GameObject>(frame.round->gameObject());
    m_grid = frame.grid;
    Handle<engine::UI::RectTransform> round = frame.round;
    const float size = frame.size;

    // The piece in hand, drawn over the board.
    Handle<engine::UI::RectTransform> fakeRect = UIFactory::CreateRect("InHand", round->transform(), {kSlotSize, kSlotSize});
    // With slots of 176 units the factor is 176 / 100 * 1.1 = 1.936, so the dragged piece looks a
    // tenth larger than those on the board.
    fakeRect->transform()->SetLocalScale(Vector3::one() * (size / kSlotSize * 1.1f));
    Handle<MergePieceView> fakeView = AddPiece(fakeRect->transform(), kSlotSize);
    Handle<VLGridSystem::Merge::FakeMergeElement> fake =
        fakeRect->gameObject()->AddComponent<VLGridSystem::Merge::FakeMergeElement>();
    if (engine::Transform* disc = fakeRect->transform()->Find("Piece/Disc"))
        fake->SetImage(Handle<engine::UI::Graphic>(disc->GetComponent<engine::UI::Image>().get()));

    Handle<engine::GameObject> host = engine::GameObject::Create("MergeController");
    host->transform()->SetParent(round->transform(), false);
    Handle<SlotWithStatesElementFactory> factory = host->AddComponent<SlotWithStatesElementFactory>();
    auto catalogue = std::make_shared<VLGrid::ElementFactoryData>();
    catalogue->m_clientId = "grove";
    for (const auto& level : m_content.levels) catalogue->dataList.push_back(level);
    factory->SetFactoryData({catalogue});
    Handle<SlotWithStatesGridController> controller = host->AddComponent<SlotWithStatesGridController>();
    // The controller gets its grid, factory and dragged element before SetUp runs.
    controller->SetGrid(m_grid);
    controller->SetElementFactory(Handle<VLGrid::ElementFactory>(factory.get()));
    controller->SetFakeElement(fake);
    controller->SetUp();
    // The piece in hand was created before the controller object, so it is moved to the end again
    // to stay on top.
    fakeRect->transform()->SetAsLastSibling();
    MiniGameKit::ScaleSlots(*m_grid, size, kSlotSize);
    const std::vector<char> start = MiniGameKit::StartCells(board.start, board.columns, board.columns * board.rows);
    // Only the digits 1 to 9 place a piece; other characters, and digits without a loaded level,
    // leave the cell empty. With 5 columns, index 7 becomes column 7 % 5 = 2 and row 7 / 5 = 1.
    // StartCells has already put the bottom row first, so row 0 is the lowest text line.
    for (size_t i = 0; i < start.size(); ++i)
        if (start[i] >= '1' && start[i] <= '9')
            if (auto level = m_content.Level(start[i] - '0'))
                m_grid->OccupySlot({static_cast<int32_t>(i) % board.columns, static_cast<int32_t>(i) / board.columns}, level);
    m_input = host->AddComponent<VLGrid::InputHandlerUI>();
    m_input->SetGrid(m_grid);
    m_input->SetController(Handle<VLGrid::BaseGridController>(controller.get()));
    m_input->SetCanvas(m_parts.canvas);
}

// Copies the board into plain numbers so two moments can be compared. The cell at column 2, row 1
// of a 5-column board lands at 2 + 1 * 5 = 7. Cells without data stay 0, and without a grid the
// result is empty.
MergeGame::Levels MergeGame::Snapshot() const {
    Levels levels;
    if (!m_grid) return levels;
    const int32_t columns = m_grid->Columns(), rows = m_grid->Rows();
    levels.assign(static_cast<size_t>(columns * rows), 0);
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r)
            if (auto* slot = dynamic_cast<MergeSlotWithStates*>(m_grid->GetSlot(c, r).get()))
                if (slot->StateData()) levels[static_cast<size_t>(c + r * columns)] = slot->StateData()->level;
    return levels;
}

void MergeGame::LateUpdate() {
    if (m_over || !m_input) return;
    const bool dragging = m_input->IsDragging();
    if (dragging && !m_wasDragging) MiniGameKit::Play(&VLAudio::AudioSoundList::globalButtonNeutral);
    // A drop settles on the slots' next frame (their states change then): look two frames later.
    if (!dragging && m_wasDragging) m_checkIn = 2;
    m_wasDragging = dragging;
    // The countdown already ticks in the frame that sees the release: 2 becomes 1 there, then 0 in
    // the next LateUpdate, which calls AfterDrop. At 0 it rests until another drag ends.
    if (m_checkIn > 0 && --m_checkIn == 0) AfterDrop();
}

// Works out the drop from the difference between two snapshots. With a level 2 piece dragged onto
// another, the source goes 2 to 0 (emptied) and the target 2 to 3 (filled). A plain move fills a
// cell that was 0, and a returned piece changes nothing.
void MergeGame::AfterDrop() {
    const Levels after = Snapshot();
    const int32_t columns = m_grid->Columns();
    auto cell = [columns](size_t i) {
        return std::to_string(static_cast<int32_t>(i) % columns) + "," + std::to_string(static_cast<int32_t>(i) / columns);
    };
    std::optional<size_t> emptied, filled;
    for (size_t i = 0; i < after.size() && i < m_before.size(); ++i) {
        if (m_before[i] != 0 && after[i] == 0) emptied = i;
        if (after[i] != 0 && after[i] != m_before[i]) filled = i;
    }
    // Take and clear the count before any return, so a merge is never credited to a later drop.
    const int32_t merges = m_merges;
    m_merges = 0;
    if (!filled) {
        MiniGameKit::Log("Merge: the piece went back");
        MiniGameKit::Play(&VLAudio::AudioSoundList::globalSwoosh);
        m_before = after;
        return;
    }
    const int32_t level = after[*filled];
    if (merges > 0) {
        // Points double with each level: making level 3 gives 8, level 4 gives 16. The cap at 20
        // keeps the shift well inside 32 bits.
        m_score += 1 << std::min(level, 20);
        MiniGameKit::Log("Merge: " + Name(level) + " (level " + std::to_string(level) + ") made at " + cell(*filled) +
                         ", score " + std::to_string(m_score));
        MiniGameKit::Play(&VLAudio::AudioSoundList::brushvaleObjectComplete, 0.9f + 0.05f * static_cast<float>(level));
    } else {
        MiniGameKit::Log("Merge: level " + std::to_string(level) + " moved " + (emptied ? "from " + cell(*emptied) + " " : "") +
                         "to " + cell(*filled));
        MiniGameKit::Play(&VLAudio::AudioSoundList::selectedTiles);
    }
    m_best = std::max(m_best, level);
    const MergeBoard& board = m_content.boards[m_board];
    // The win is checked before Spawn, so reaching the goal on a crowded board still counts and no
    // extra piece appears behind the panel.
    if (m_best >= board.goal) {
        RefreshHud();
        EndRound(true);
        return;
    }
    Spawn();
    // Take the baseline again after the spawn. Otherwise the new piece would show up as a filled
    // cell at the next drop, even if the player's piece went back.
    m_before = Snapshot();
    // The spawned acorn is stored at once; its slot turns occupied on its next frame.
    RefreshHud();
    std::vector<std::optional<MergeRules::Piece>> pieces;
    bool full = true;
    for (int32_t l : m_before) {
        pieces.push_back(l ? std::optional<MergeRules::Piece>(MergeRules::Piece{"", l}) : std::nullopt);
        full = full && l != 0;
    }
    // A free cell still allows a move, so only a full board is tested for a loss. The pieces
    // passed here differ in level alone.
    if (full && !MergeRules::AnyMergeLeft(pieces, false)) EndRound(false);
}

// Picks evenly among the empty cells and does nothing on a full board.
void MergeGame::Spawn() {
    std::vector<engine::Vector2Int> empty;
    const Levels now = Snapshot();
    const int32_t columns = m_grid->Columns();
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] == 0) empty.push_back({static_cast<int32_t>(i) % columns, static_cast<int32_t>(i) / columns});
    if (empty.empty()) return;
    // The index stays in bounds because Range leaves out its upper limit: 4 empty cells give 0 to
    // 3.
    const engine::Vector2Int at = empty[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(empty.size())))];
    m_grid->OccupySlot(at, m_content.levels.front());
    MiniGameKit::Log("Merge: a new " + Name(m_content.levels.front()->level) + " at " + std::to_string(at.x) + "," +
                     std::to_string(at.y));
}

// Setting m_over stops LateUpdate, and the input handler is switched off so pieces can't be
// dragged behind the panel. Both last until the button starts a round, which resets the flag and
// builds a new handler.
void MergeGame::EndRound(bool won) {
    m_over = true;
    if (m_input) m_input->UpdateInputState(false);
    const MergeBoard& board = m_content.boards[m_board];
    MiniGameKit::Log("Merge: round over on " + board.name + ", score " + std::to_string(m_score) +
                     (won ? ", won" : ", lost"));
    MiniGameKit::Play(won ? &VLAudio::AudioSoundList::levelComplete : &VLAudio::AudioSoundList::levelFail);
    // A win moves on and a loss repeats the board. The value is captured by the button callback,
    // so it is fixed now, not when the button is pressed.
    const size_t next = won ? m_board + 1 : m_board;
    m_panel.Show(won ? "You grew a " + Name(board.goal) + "!" : "The grove is full",
                 "Score " + std::to_string(m_score) + "\nBest piece: " + Name(m_best), won ? "Next grove" : "Try again",
                 [this, next] {
                     MiniGameKit::Play(&VLAudio::AudioSoundList::globalButtonPositive);
                     StartRound(next);
                 });
}

void MergeGame::RefreshHud() {
    if (m_bar.left) m_bar.left->SetText("Score " + std::to_string(m_score));
    if (m_bar.right && !m_content.boards.empty())
        m_bar.right->SetText("Goal: " + Name(m_content.boards[m_board].goal) + " (" +
                             std::to_string(m_content.boards[m_board].goal) + ")");
}
