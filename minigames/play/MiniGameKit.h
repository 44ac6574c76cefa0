#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "minigames/grid/Grid.h"
#include "presentation/audio/AudioSoundList.h"

namespace engine {
class Transform;
class GameObject;
namespace UI {
class Canvas;
class RectTransform;
class Text;
class Button;
}  // namespace UI
}  // namespace engine

namespace Look {
class EmbossedText;
}

// What both mini-game scenes share: their canvas, the top bar, the round-over
// panel, content files, sounds and the game's log lines.
namespace MiniGameKit {

struct SceneParts {
    engine::Handle<engine::UI::Canvas> canvas;
    engine::Handle<engine::UI::RectTransform> view;  // the safe area, for the HUD
};
// The scene's canvas over the wood, fitted like the main game's, handed to the core as the pop-up canvas.
SceneParts BuildCanvas(const std::string& name);

struct TopBar {
    engine::Handle<Look::EmbossedText> title;
    engine::Handle<Look::EmbossedText> left;   // score
    engine::Handle<Look::EmbossedText> right;  // moves or goal
};
TopBar BuildTopBar(engine::Transform* view);
// A line of how to play at the bottom of the view.
void BuildHint(engine::Transform* view, const std::string& text);

// A cream panel over a dimmer with a ribbon, a line of text and one button; hidden until shown.
class RoundPanel {
public:
    void Build(engine::Transform* canvas);
    void Show(const std::string& title, const std::string& body, const std::string& button, std::function<void()> onPress);
    void Hide();
    bool Visible() const;

private:
    engine::Handle<engine::GameObject> m_root;
    engine::Handle<Look::EmbossedText> m_title;
    engine::Handle<engine::UI::Text> m_body;
    engine::Handle<engine::UI::Button> m_button;
    engine::Handle<engine::UI::Text> m_buttonLabel;
    std::function<void()> m_onPress;
};

// A content JSON file, none (with an error line) when missing or unreadable.
std::optional<ZUDiru::Utils::JsonValue> LoadJson(const std::string& path);
std::vector<std::string> ReadStrings(const ZUDiru::Utils::JsonValue* list);
engine::Color ReadColour(const ZUDiru::Utils::JsonValue* rgb, engine::Color fallback);

// A one-shot sound of the shipped sound list, through the audio service (nothing while it is missing).
void Play(VLAudio::AudioClipReference VLAudio::AudioSoundList::*entry, float pitch = 1.0f);

// One line of the mini-game's own log.
void Log(const std::string& text);

// The biggest square cell pitch that fits columns x rows into the area.
float FitPitch(int32_t columns, int32_t rows, engine::Vector2 area);

// A round's board: a stretched holder under the canvas (above the backdrop, under the HUD), a
// tray, and the grid (not laid out yet) whose cells fill `fill` of the pitch.
struct BoardFrame {
    engine::Handle<engine::UI::RectTransform> round;
    engine::Handle<VLGrid::Grid> grid;
    float pitch = 0.0f;
    float size = 0.0f;
};
BoardFrame BuildBoard(engine::Transform* canvas, int32_t columns, int32_t rows, engine::Vector2 area, float y,
                      float fill, const std::string& slotTemplate);
// Slot templates are drawn at one size; each laid-out slot is scaled to the board's cells.
void ScaleSlots(VLGrid::Grid& grid, float size, float templateSize);

// The board files a list names ({"boards": [path, ...]}, each path without ".json"), read.
std::vector<std::pair<std::string, ZUDiru::Utils::JsonValue>> LoadBoardFiles(const std::string& listPath);
void ReadInt(const ZUDiru::Utils::JsonValue& json, const char* key, int32_t& field);
// The characters of a board's "start" rows (top row first) by cell, column + row * columns; ' ' where none.
std::vector<char> StartCells(const std::vector<std::string>& rows, int32_t columns, int32_t count);

}  // namespace MiniGameKit
