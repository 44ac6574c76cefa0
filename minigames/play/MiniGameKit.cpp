/*
 * Shared building blocks for the mini-games: canvas, HUD, round-over panel, board layout, content
 * loading, sound and logging. A game calls BuildCanvas first, hangs the bar and hint on the
 * returned view and the panel on the canvas, then calls BuildBoard for each round. Board files are
 * read through LoadBoardFiles and the small Read helpers, which fall back to defaults so that
 * incomplete content does not stop a game. Apart from RoundPanel, which keeps its widgets and the
 * pending button action, the functions hold no state of their own.
 */
#include "minigames/play/MiniGameKit.h"

#include <algorithm>
#include <cmath>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/canvas/VorlenCanvas.h"
#include "presentation/look/EmbossedText.h"
#include "presentation/look/Kit.h"
#include "presentation/look/Theme.h"

namespace MiniGameKit {

using engine::Handle;
using engine::UI::UIFactory;
using Look::Kit;
using Look::Theme;

SceneParts BuildCanvas(const std::string& name) {
    SceneParts parts;
    parts.canvas = UIFactory::CreateCanvas(name, Theme::kReferenceResolution, 0.5f, 0);
    if (!parts.canvas) return parts;
    Kit::FitWholeReference(parts.canvas);
    Kit::Backdrop(parts.canvas->transform());
    parts.view = UIFactory::CreateStretched("SafeArea", parts.canvas->transform());
    // On its first frame the canvas becomes the one pop-ups go on, which completes the splash.
    Handle<ZUDiru::UI::VorlenCanvas> fitter = parts.canvas->gameObject()->AddComponent<ZUDiru::UI::VorlenCanvas>();
    fitter->SetCanvas(parts.canvas);
    fitter->SetSafeAreaRect(parts.view);
    fitter->SetOverrideCanvas(true);
    return parts;
}

namespace {
// Anchored to the top centre of its parent, so the position is an offset from there and negative y
// goes down. The label is 30 units narrower than the pill to keep text off the rounded ends.
Handle<Look::EmbossedText> Pill(engine::Transform* parent, const std::string& name, engine::Vector2 at, float width) {
    Handle<engine::UI::Image> pill = UIFactory::CreateImage(name, parent, Theme::kPill, {width, 110.0f}, 55.0f);
    pill->SetOutline(4.0f, Theme::kPillEdge);
    pill->SetRaycastTarget(false);
    pill->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    pill->rectTransform()->SetAnchoredPosition(at);
    return Kit::Label(pill->transform(), "Text", "", 48, Theme::kLightText, {width - 30.0f, 100.0f});
}
}  // namespace

// The texts start blank and the game fills them in later. The pills are 440 wide with centres at
// -250 and 250, so they reach from -470 to -30 and from 30 to 470, with a gap of 60 between them.
TopBar BuildTopBar(engine::Transform* view) {
    TopBar bar;
    Handle<Look::EmbossedText> title = Kit::Label(view, "Title", "", 86, Theme::kTitle, {1000.0f, 130.0f});
    title->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    title->rectTransform()->SetAnchoredPosition({0.0f, -120.0f});
    bar.title = title;
    bar.left = Pill(view, "ScorePill", {-250.0f, -270.0f}, 440.0f);
    bar.right = Pill(view, "MovesPill", {250.0f, -270.0f}, 440.0f);
    return bar;
}

void BuildHint(engine::Transform* view, const std::string& text) {
    Handle<Look::EmbossedText> hint = Kit::Label(view, "Hint", text, 44, Theme::kLightText, {1000.0f, 90.0f});
    hint->rectTransform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    hint->rectTransform()->SetAnchoredPosition({0.0f, 110.0f});
}

// Call once, on a panel that will stay at the same address, since the click listener captures
// this. The panel is built hidden, and Show then only swaps texts and the action.
void RoundPanel::Build(engine::Transform* canvas) {
    Handle<engine::UI::RectTransform> root = UIFactory::CreateStretched("RoundOver", canvas);
    m_root = Handle<engine::GameObject>(root->gameObject());
    Kit::Dimmer(root->transform());
    Handle<engine::UI::Image> panel = Kit::Panel(root->transform(), {860.0f, 720.0f});
    m_title = Kit::Ribbon(panel->transform(), "", 700.0f);
    m_body = Kit::BodyText(panel->transform(), "Body", "", {720.0f, 300.0f}, 56);
    m_body->rectTransform()->SetAnchoredPosition({0.0f, 40.0f});
    m_button = Kit::GlossyButton(panel->transform(), "Again", "", Look::ButtonStyle::Green);
    m_button->GetComponent<engine::UI::RectTransform>()->SetAnchoredPosition({0.0f, -220.0f});
    // The button's text is found by its child name. If there is no such child the handle stays
    // empty and Show skips the caption.
    if (Handle<engine::GameObject> label = m_button->gameObject()->transform()->Find("Label")
                                               ? Handle<engine::GameObject>(m_button->gameObject()->transform()->Find("Label")->gameObject())
                                               : nullptr)
        m_buttonLabel = label->GetComponent<engine::UI::Text>();
    m_button->onClick().AddListener([this] {
        if (!Visible()) return;
        // Copy the action and hide the panel before running it. The action may call Show again,
        // which replaces m_onPress and reopens the panel; hiding afterwards would close that new
        // panel.
        std::function<void()> press = m_onPress;
        Hide();
        if (press) press();
    });
    m_root->SetActive(false);
}

void RoundPanel::Show(const std::string& title, const std::string& body, const std::string& button,
                      std::function<void()> onPress) {
    if (!m_root) return;
    if (m_title) m_title->SetText(title);
    if (m_body) m_body->SetText(body);
    if (m_buttonLabel) m_buttonLabel->SetText(button);
    m_onPress = std::move(onPress);
    m_root->SetActive(true);
    // Move to the end of the canvas so the panel and its dimmer cover whatever was added since
    // Build.
    m_root->transform()->SetAsLastSibling();
}

void RoundPanel::Hide() {
    if (m_root) m_root->SetActive(false);
}

bool RoundPanel::Visible() const { return m_root && m_root->activeSelf(); }

// The flag stays false when the text is missing, so one test covers an absent file, bad JSON and a
// top level that is not a table. All are logged and give nullopt.
std::optional<ZUDiru::Utils::JsonValue> LoadJson(const std::string& path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    bool ok = false;
    ZUDiru::Utils::JsonValue json;
    if (text) json = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, ok);
    if (!ok || !json.IsTable()) {
        ZUDiru::Debugging::Debugger::Error("Mini-game content " + path + " is missing or unreadable.");
        return std::nullopt;
    }
    return json;
}

// A null pointer or a value that is not a list gives an empty result, so the outcome of Find can
// be passed straight in.
std::vector<std::string> ReadStrings(const ZUDiru::Utils::JsonValue* list) {
    std::vector<std::string> out;
    if (const ZUDiru::Utils::JsonList* items = list ? list->AsList() : nullptr)
        for (const ZUDiru::Utils::JsonValue& item : *items) out.push_back(item.GetString());
    return out;
}

// Needs at least three entries, red, green and blue; with fewer, the whole fallback is used. Extra
// entries are ignored and the alpha is always 1.
engine::Color ReadColour(const ZUDiru::Utils::JsonValue* rgb, engine::Color fallback) {
    const ZUDiru::Utils::JsonList* items = rgb ? rgb->AsList() : nullptr;
    if (!items || items->size() < 3) return fallback;
    return {(*items)[0].ToFloat(fallback.r), (*items)[1].ToFloat(fallback.g), (*items)[2].ToFloat(fallback.b), 1.0f};
}

// The sound is named by a pointer to a member of the sound list, so callers need not hold the
// list. Without audio or a loaded list the call does nothing. The local shared pointer keeps the
// list alive while the address of its entry is in use.
void Play(VLAudio::AudioClipReference VLAudio::AudioSoundList::*entry, float pitch) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    if (!audio || !entry) return;
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    if (list) audio->PlayOneShotSFX(&((*list).*entry), 1.0f, VLAudio::AudioManager::CHANNEL_SFX, pitch);
}

void Log(const std::string& text) { ZUDiru::Debugging::Debugger::Log(text, SharedSystems::Systems::GAME_CORE); }

// Lays out a centred board. For 5 by 5 in 960 by 1120 with fill 0.92, the pitch is min(192, 224) =
// 192, the slot size floor(176.64) = 176 and the spacing 16. The tray is then 192 * 5 + 40 = 1000
// wide, and the grid is shifted by 8 on both axes.
BoardFrame BuildBoard(engine::Transform* canvas, int32_t columns, int32_t rows, engine::Vector2 area, float y,
                      float fill, const std::string& slotTemplate) {
    BoardFrame frame;
    frame.round = UIFactory::CreateStretched("Round", canvas);
    // Sits just after the canvas's first child, so a round rebuilt later still goes behind the HUD
    // and the panel.
    frame.round->transform()->SetSiblingIndex(1);
    frame.pitch = FitPitch(columns, rows, area);
    // Slot sizes are whole numbers in the grid data. Rounding down here lets the spacing take up
    // the rest, so size plus spacing still equals the pitch.
    frame.size = std::floor(frame.pitch * fill);
    Handle<engine::UI::Image> tray = UIFactory::CreateImage(
        "Tray", frame.round->transform(), {0.16f, 0.08f, 0.03f, 0.45f},
        {frame.pitch * static_cast<float>(columns) + 40.0f, frame.pitch * static_cast<float>(rows) + 40.0f}, 48.0f);
    tray->SetOutline(6.0f, Theme::kPillEdge);
    tray->SetRaycastTarget(false);
    tray->rectTransform()->SetAnchoredPosition({0.0f, y});
    Handle<engine::UI::RectTransform> gridRect = UIFactory::CreateRect("Grid", frame.round->transform(), {10.0f, 10.0f});
    const float spacing = frame.pitch - frame.size;
    // The layout sits half a spacing toward the low end of each axis: centre it on the tray.
    gridRect->SetAnchoredPosition({spacing / 2.0f, y + spacing / 2.0f});
    frame.grid = gridRect->gameObject()->AddComponent<VLGrid::Grid>();
    VLGrid::GridData data;
    data.column = columns;
    data.row = rows;
    data.slotSize = {static_cast<int32_t>(frame.size), static_cast<int32_t>(frame.size)};
    data.slotSpacing = spacing;
    data.slotTemplate = slotTemplate;
    frame.grid->SetGridData(data);
    return frame;
}

// Slots keep their template's own size and are scaled instead, so their inner parts grow in
// proportion: 176 over 100 gives 1.76. It reaches only slots that exist at the time of the call.
void ScaleSlots(VLGrid::Grid& grid, float size, float templateSize) {
    for (auto& column : grid.Slots())
        for (Handle<VLGrid::Slot>& slot : column)
            if (slot) slot->transform()->SetLocalScale(engine::Vector3::one() * (size / templateSize));
}

// The list file names boards without their extension. Order is kept, and a board that fails to
// load is skipped, so positions in the result can differ from those in the list.
std::vector<std::pair<std::string, ZUDiru::Utils::JsonValue>> LoadBoardFiles(const std::string& listPath) {
    std::vector<std::pair<std::string, ZUDiru::Utils::JsonValue>> boards;
    std::optional<ZUDiru::Utils::JsonValue> list = LoadJson(listPath);
    if (!list) return boards;
    for (const std::string& path : ReadStrings(list->Find("boards")))
        if (std::optional<ZUDiru::Utils::JsonValue> json = LoadJson(path + ".json")) boards.emplace_back(path, std::move(*json));
    return boards;
}

// The field's present value is the default, so a missing key leaves it as the caller set it up.
void ReadInt(const ZUDiru::Utils::JsonValue& json, const char* key, int32_t& field) {
    if (const ZUDiru::Utils::JsonValue* v = json.Find(key)) field = v->ToInt32(field);
}

// Turns text rows, top row first, into cells with the bottom row first. For 2 columns and 4 cells,
// the rows "1." and ".2" become '.', '2', '1', '.'. Short lines leave spaces in the rest of their
// row, and extra characters are ignored.
std::vector<char> StartCells(const std::vector<std::string>& rows, int32_t columns, int32_t count) {
    std::vector<char> cells(static_cast<size_t>(std::max(count, 0)), ' ');
    const int32_t height = columns > 0 ? count / columns : 0;
    for (int32_t r = 0; r < height && r < static_cast<int32_t>(rows.size()); ++r) {
        const std::string& line = rows[static_cast<size_t>(height - 1 - r)];
        for (int32_t c = 0; c < columns && c < static_cast<int32_t>(line.size()); ++c)
            cells[static_cast<size_t>(c + r * columns)] = line[static_cast<size_t>(c)];
    }
    return cells;
}

// The tighter axis decides, so the whole board fits: 6 by 7 in 960 by 1120 gives 160 on both. A
// size of zero or less gives 0 instead of a division by zero.
float FitPitch(int32_t columns, int32_t rows, engine::Vector2 area) {
    if (columns <= 0 || rows <= 0) return 0.0f;
    return std::min(area.x / static_cast<float>(columns), area.y / static_cast<float>(rows));
}

}  // namespace MiniGameKit
