/*
 * Builds the dot-chaining game from templates and JSON files and runs its rounds. BuildScene makes
 * the canvas, loads the content, subscribes to the game's events and starts the first board.
 * StartRound destroys the previous round's objects and builds the next board under the same
 * canvas. From then on control returns through events: a pop adds score, a resolve costs a move
 * and locks input, and the end of a turn unlocks input, shuffles or ends the round. The end
 * panel's button leads back to StartRound, with the following board after a win and the same one
 * after a loss.
 */
#include "minigames/play/DotsGame.h"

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
#include "engine/ui/factory/UIFactory.h"
#include "presentation/look/EmbossedText.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/look/Theme.h"

using engine::Handle;
using engine::Vector2;
using engine::Vector3;
using engine::UI::UIFactory;

namespace {

constexpr const char* kDotTemplate = "MiniGames/Dots/Dot";
constexpr const char* kLineTemplate = "MiniGames/Dots/Line";
// Just a prefix: KindName supplies the ending, as in MiniGames/Dots/Marker/column. Registration
// and AddPowerUp both build the name this way and have to agree.
constexpr const char* kMarkerTemplate = "MiniGames/Dots/Marker/";
constexpr float kDotSize = 100.0f;  // the template's size; slots are scaled to the board's pitch
const Vector2 kBoardArea{960.0f, 1180.0f};
constexpr float kBoardY = -90.0f;


// Everything drawn hangs under Visual, the object whose scale the selection tween changes. The
// root keeps a scale of its own, which the burst ring copies, so the two must stay separate
// objects.
Handle<engine::GameObject> BuildDot() {
    Handle<engine::UI::RectTransform> root = UIFactory::CreateRect("Dot", nullptr, {kDotSize, kDotSize});
    Handle<engine::UI::RectTransform> visual = UIFactory::CreateRect("Visual", root->transform(), {kDotSize, kDotSize});
    Handle<engine::UI::Image> shadow =
        UIFactory::CreateImage("Shade", visual->transform(), {0.1f, 0.05f, 0.0f, 0.3f}, {70.0f, 70.0f}, 35.0f);
    shadow->rectTransform()->SetAnchoredPosition({0.0f, -6.0f});
    // The pictures are left out of raycasts, here and in the markers, so that a drag across the
    // board is not caught by them.
    shadow->SetRaycastTarget(false);
    Handle<engine::UI::Image> ball = UIFactory::CreateImage("Ball", visual->transform(), engine::Color::white(), {70.0f, 70.0f}, 35.0f);
    ball->SetRaycastTarget(false);
    ball->SetOutline(3.0f, {0.2f, 0.1f, 0.05f, 0.35f});
    Handle<engine::UI::Image> shine =
        UIFactory::CreateImage("Shine", visual->transform(), {1.0f, 1.0f, 1.0f, 0.45f}, {24.0f, 16.0f}, 8.0f);
    shine->rectTransform()->SetAnchoredPosition({-12.0f, 16.0f});
    shine->SetRaycastTarget(false);
    Handle<Dot> dot = root->gameObject()->AddComponent<Dot>();
    dot->SetParts(Handle<engine::GameObject>(visual->gameObject()), ball);
    return Handle<engine::GameObject>(root->gameObject());
}

// The segment's thickness is not decided here; BuildRound sets it from the size of the board's
// cells.
Handle<engine::GameObject> BuildLine() {
    Handle<engine::UI::RectTransform> root = UIFactory::CreateRect("Segment", nullptr, {10.0f, 10.0f});
    root->gameObject()->AddComponent<Look::ShapeGraphic>();
    root->gameObject()->AddComponent<ChainLine>();
    return Handle<engine::GameObject>(root->gameObject());
}

// A marker: the dot's own colour as a disc with a white sign of what it does.
Handle<engine::GameObject> BuildMarker(DotRules::PowerKind kind) {
    Handle<engine::UI::RectTransform> root = UIFactory::CreateRect("Marker", nullptr, {kDotSize, kDotSize});
    Handle<engine::UI::Image> ring = UIFactory::CreateImage("Ring", root->transform(), {1.0f, 0.95f, 0.8f, 1.0f}, {86.0f, 86.0f}, 43.0f);
    ring->SetRaycastTarget(false);
    Handle<engine::UI::Image> disc = UIFactory::CreateImage("Disc", root->transform(), engine::Color::white(), {74.0f, 74.0f}, 37.0f);
    disc->SetRaycastTarget(false);
    Handle<engine::UI::RectTransform> signRect = UIFactory::CreateRect("Sign", root->transform(), {80.0f, 80.0f});
    Handle<Look::ShapeGraphic> sign = signRect->gameObject()->AddComponent<Look::ShapeGraphic>();
    const engine::Color white{1.0f, 1.0f, 1.0f, 0.95f};
    switch (kind) {
        case DotRules::PowerKind::Column:
            sign->AddShape(Look::ShapeGraphic::RoundedRect({0.0f, 0.0f}, {10.0f, 44.0f}, 4.0f), white);
            // The two triangles have their tips at y 32 and -32. Each lists its corners
            // anticlockwise, and so do the ones for Row.
            sign->AddShape({{0.0f, 32.0f}, {-12.0f, 16.0f}, {12.0f, 16.0f}}, white);
            sign->AddShape({{0.0f, -32.0f}, {12.0f, -16.0f}, {-12.0f, -16.0f}}, white);
            break;
        case DotRules::PowerKind::Row:
            sign->AddShape(Look::ShapeGraphic::RoundedRect({0.0f, 0.0f}, {44.0f, 10.0f}, 4.0f), white);
            sign->AddShape({{32.0f, 0.0f}, {16.0f, 12.0f}, {16.0f, -12.0f}}, white);
            sign->AddShape({{-32.0f, 0.0f}, {-16.0f, -12.0f}, {-16.0f, 12.0f}}, white);
            break;
        case DotRules::PowerKind::Square:
            sign->AddShape(Look::ShapeGraphic::RoundedRect({0.0f, 0.0f}, {34.0f, 34.0f}, 6.0f), white);
            break;
        // Of the kinds that RegisterTemplates registers, just Random gets here, but any other kind
        // passed in would get the star too.
        default: sign->AddShape(Look::ShapeGraphic::Star({0.0f, 0.0f}, 24.0f, 10.0f), white); break;
    }
    Handle<PowerUpVisualUI> marker = root->gameObject()->AddComponent<PowerUpVisualUI>();
    // The disc is the image handed over for colouring; the ring and the sign keep the colours
    // given above.
    marker->SetImage(Handle<engine::UI::Graphic>(disc.get()));
    return Handle<engine::GameObject>(root->gameObject());
}

// The word returned serves as the ending of the marker template's name, as the power-up data's
// client id and as the name in the log, so changing one changes all three.
const char* KindName(DotRules::PowerKind kind) {
    switch (kind) {
        case DotRules::PowerKind::Loop: return "loop";
        case DotRules::PowerKind::Column: return "column";
        case DotRules::PowerKind::Row: return "row";
        case DotRules::PowerKind::Square: return "square";
        case DotRules::PowerKind::Random: return "random";
        case DotRules::PowerKind::Hammer: return "hammer";
        case DotRules::PowerKind::LayoutLoader: return "layout";
        case DotRules::PowerKind::Shuffle: return "shuffle";
    }
    return "power-up";
}

// Adds the component to the host and gives it its own data. A marker template is set only on
// request, and the caller must ask for it just for kinds that RegisterTemplates covers. The result
// is a handle to the base class, so that different power-ups fit in one list.
template <class T>
Handle<PowerUp> AddPowerUp(engine::GameObject& host, DotRules::PowerKind kind, bool marker) {
    Handle<T> power = host.AddComponent<T>();
    auto data = std::make_shared<DotData>();
    data->clientId = KindName(kind);
    data->powerUp = true;
    power->SetPowerUpData(data);
    if (marker) power->SetMarkerTemplate(std::string(kMarkerTemplate) + KindName(kind));
    return Handle<PowerUp>(power.get());
}

}  // namespace

// Searches in file order, so the first of two kinds with the same letter wins. An unknown letter
// gives null, which callers have to expect.
DotDataPtr DotsContent::Kind(char letter) const {
    for (const auto& [id, data] : kinds)
        if (id == letter) return data;
    return nullptr;
}

DotsContent DotsContent::Load() {
    DotsContent content;
    // Created before any file is read, so the defaults stand when the tuning file, or a single key
    // in it, is absent.
    content.tuning = std::make_shared<DotfallConfigData>();
    if (auto json = MiniGameKit::LoadJson("MiniGames/Dots/Kinds.json")) {
        if (const ZUDiru::Utils::JsonList* list = json->Find("kinds") ? json->Find("kinds")->AsList() : nullptr) {
            for (const ZUDiru::Utils::JsonValue& entry : *list) {
                const std::string id = entry.Find("id") ? entry.Find("id")->GetString() : std::string();
                // Boards name a kind by a single char, so an entry with a longer, empty or missing
                // id cannot be used: "R" is kept, "Red" is skipped.
                if (id.size() != 1) continue;
                auto data = std::make_shared<DotData>();
                data->clientId = entry.Find("name") ? entry.Find("name")->GetString(id) : id;
                data->color = MiniGameKit::ReadColour(entry.Find("color"), engine::Color::white());
                content.kinds.emplace_back(id[0], data);
            }
        }
    }
    if (auto json = MiniGameKit::LoadJson("MiniGames/Dots/Tuning.json")) {
        DotfallConfigData& t = *content.tuning;
        // One lambda serves both field types: a float goes through ToFloat, anything else through
        // ToInt32. The field's present value is passed along as the fallback, and a missing key
        // leaves the field untouched.
        auto num = [&](const char* key, auto& field) {
            if (const ZUDiru::Utils::JsonValue* v = json->Find(key)) {
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>) field = v->ToFloat(field);
                else field = v->ToInt32(field);
            }
        };
        num("minSelectedRequirement", t.minSelectedRequirement);
        num("popStartDelayTime", t.m_popStartDelayTime);
        num("popDelayTime", t.m_popDelayTime);
        num("popAnimationTime", t.m_popAnimationTime);
        num("encapsulateMinDots", t.encapsulateMinDots);
        num("killColumnDotsToActivate", t.killColumnDotsToActivate);
        num("killRowDotsToActivate", t.killRowDotsToActivate);
        num("killSquareDotsToActivate", t.killSquareDotsToActivate);
        num("killRandomDotsToActivate", t.killRandomDotsToActivate);
        num("killRandomDotsToPop", t.killRandomDotsToPop);
        num("animateTime", content.animateTime);
    }
    for (const auto& [path, json] : MiniGameKit::LoadBoardFiles("MiniGames/Dots/Boards.json")) {
        DotsBoard board;
        // The file's path stands in for a missing name, so the title and the log still have
        // something to show.
        board.name = json.Find("name") ? json.Find("name")->GetString(path) : path;
        MiniGameKit::ReadInt(json, "columns", board.columns);
        MiniGameKit::ReadInt(json, "rows", board.rows);
        MiniGameKit::ReadInt(json, "moves", board.moves);
        MiniGameKit::ReadInt(json, "target", board.target);
        MiniGameKit::ReadInt(json, "seed", board.seed);
        board.kinds = json.Find("kinds") ? json.Find("kinds")->GetString() : std::string();
        board.start = MiniGameKit::ReadStrings(json.Find("start"));
        // A board without a positive size or without kind letters is left out with no message.
        // Board indices therefore count the kept boards, not the files.
        if (board.columns > 0 && board.rows > 0 && !board.kinds.empty()) content.boards.push_back(board);
    }
    return content;
}

void DotsGame::RegisterTemplates() {
    engine::Templates::Register(kDotTemplate, &BuildDot);
    engine::Templates::Register(kLineTemplate, &BuildLine);
    // This list has to cover the kinds that BuildRound adds with a marker. The lambda copies kind
    // because it runs long after the loop variable is gone.
    for (DotRules::PowerKind kind : {DotRules::PowerKind::Column, DotRules::PowerKind::Row, DotRules::PowerKind::Square,
                                     DotRules::PowerKind::Random})
        engine::Templates::Register(std::string(kMarkerTemplate) + KindName(kind), [kind] { return BuildMarker(kind); });
}

void DotsGame::BuildScene() {
    RegisterTemplates();
    MiniGameKit::SceneParts parts = MiniGameKit::BuildCanvas("MiniGameCanvas");
    // Everything below is parented to the canvas, so without one no game object is made and no
    // event is subscribed.
    if (!parts.canvas) return;
    Handle<engine::GameObject> object = engine::GameObject::Create("DotsGame");
    object->transform()->SetParent(parts.canvas->transform(), false);
    Handle<DotsGame> game = object->AddComponent<DotsGame>();
    game->m_parts = parts;
    game->m_content = DotsContent::Load();
    // Published before StartRound is called at the end, so the tuning is in place by the time the
    // first board is built.
    DotfallConfigRef::Set(game->m_content.tuning);
    game->m_bar = MiniGameKit::BuildTopBar(parts.view->transform());
    MiniGameKit::BuildHint(parts.view->transform(), "Drag through 3 or more dots of one colour");
    game->m_panel.Build(parts.canvas->transform());
    // The handlers capture this raw pointer and also pass it as the subscription's owner.
    // OnDestroy uses the owner to remove them; without that, an event could call into a destroyed
    // game.
    DotsGame* self = game.get();
    DotfallEvents::DotSelected.Subscribe(
        [self](Dot* dot, bool selected) {
            if (!dot || !dot->Visual()) return;
            // A tween left over from a quick select and deselect would pull at the same scale as
            // the new one, so it is stopped first.
            engine::tween::DOTween::Kill(dot->Visual()->transform());
            engine::tween::DOScale(dot->Visual()->transform(), selected ? 1.22f : 1.0f, 0.12f);
            if (selected) {
                self->m_chainPops++;
                // The count falls again when the player backs up, while the peak remembers the
                // longest reach of the chain for the log.
                self->m_chainPeak = std::max(self->m_chainPeak, self->m_chainPops);
                // The number sent with the sound climbs with the chain: 1.07 for the first dot,
                // 1.21 for the third, and 1.7 from the tenth on.
                MiniGameKit::Play(&VLAudio::AudioSoundList::globalButtonNeutral,
                                  1.0f + 0.07f * static_cast<float>(std::min(self->m_chainPops, 10)));
            } else if (self->m_chainPops > 0) {
                // The test above keeps the count from going negative when dots are deselected
                // after another handler has already set it to 0.
                self->m_chainPops--;
            }
        },
        self);
    DotfallEvents::DotsUnselected.Subscribe(
        [self] {
            // Logs the peak because the count may have been run down by then: four dots picked and
            // then deselected one by one leave a count of 0 but a peak of 4.
            if (self->m_chainPeak > 0) MiniGameKit::Log("Dots: chain of " + std::to_string(self->m_chainPeak) + " dropped");
            self->m_chainPops = 0;
            self->m_chainPeak = 0;
        },
        self);
    DotfallEvents::DotPopped.Subscribe(
        [self](Dot* dot) {
            if (!dot) return;
            // The next kind shows at its plain size.
            if (dot->Visual()) {
                engine::tween::DOTween::Kill(dot->Visual()->transform());
                dot->Visual()->transform()->SetLocalScale(Vector3::one());
            }
            // Placed after the scale reset, so a dot that pops once the round is over still
            // returns to plain size but no longer scores or makes a ring.
            if (self->m_over) return;
            ++self->m_score;
            self->RefreshHud();
            // A ring of the dot's colour that grows and fades where it stood.
            Handle<engine::UI::Image> ring = UIFactory::CreateImage("Burst", dot->transform()->parent(), dot->GetColor(),
                                                                   {70.0f, 70.0f}, 35.0f);
            ring->SetRaycastTarget(false);
            // The ring is a sibling of the dot, not its child, so it has to copy position and
            // scale, and it stays put when the dot moves away.
            ring->transform()->SetLocalPosition(dot->transform()->localPosition());
            ring->transform()->SetLocalScale(dot->transform()->localScale());
            // The closures hold a handle and test it at each use, because the ring can be
            // destroyed with its round before the 0.3 seconds are up.
            engine::Handle<engine::UI::Image> held = ring;
            engine::tween::DOScale(ring->transform(), dot->transform()->localScale().x * 1.8f, 0.3f);
            engine::tween::DOTween::To([held] { return held ? held->color().a : 0.0f; },
                                       [held](float a) {
                                           if (!held) return;
                                           engine::Color c = held->color();
                                           c.a = a;
                                           held->SetColor(c);
                                       },
                                       0.0f, 0.3f)
                .SetLink(ring->gameObject())
                .OnComplete([held] {
                    if (held) engine::Object::Destroy(held->gameObject());
                });
            // The number sent with the sound cycles with the score, from 0.9 at a multiple of 12
            // up to 1.12 eleven points later, then back.
            MiniGameKit::Play(&VLAudio::AudioSoundList::paintablePop, 0.9f + 0.02f * static_cast<float>(self->m_score % 12));
        },
        self);
    DotfallEvents::ResolveStarted.Subscribe(
        [self] {
            if (self->m_over) return;
            // Input stays locked while the chain resolves and opens again when the turn completes,
            // so no second chain can be dragged across dots that are still changing.
            if (self->m_input) self->m_input->UpdateInputState(false);
            --self->m_movesLeft;
            MiniGameKit::Log("Dots: chain of " + std::to_string(self->m_chainPops) + " popped, moves left " +
                             std::to_string(self->m_movesLeft));
            // Cleared after the log line, which still needs the length of the chain.
            self->m_chainPops = 0;
            self->m_chainPeak = 0;
            self->RefreshHud();
        },
        self);
    DotfallEvents::TurnComplete.Subscribe([self] { self->OnTurnComplete(); }, self);
    DotfallEvents::PowerUpCreated.Subscribe(
        [self](Dot* dot) {
            if (!dot || !dot->GetPowerUpData()) return;
            if (dot->Visual()) {
                // The dot may still carry the enlarged scale of 1.22 from being selected; it goes
                // back to 1 as a power-up.
                engine::tween::DOTween::Kill(dot->Visual()->transform());
                dot->Visual()->transform()->SetLocalScale(Vector3::one());
            }
            MiniGameKit::Log("Dots: " + dot->GetPowerUpData()->clientId + " power-up made at " +
                             std::to_string(dot->GetLocation().x) + "," + std::to_string(dot->GetLocation().y));
            MiniGameKit::Play(&VLAudio::AudioSoundList::keyObtained);
        },
        self);
    // Captures nothing, yet is still registered under self so that OnDestroy can remove it. The
    // dot may be null: the shuffle in OnTurnComplete is fired without one, and the log then leaves
    // out the position.
    PowerUp::Performed.Subscribe(
        [](PowerUp* power, Dot* dot) {
            if (!power || !power->GetData()) return;
            MiniGameKit::Log("Dots: " + power->GetData()->clientId + " power-up fired" +
                             (dot ? " at " + std::to_string(dot->GetLocation().x) + "," + std::to_string(dot->GetLocation().y)
                                  : std::string()));
            MiniGameKit::Play(power->Kind() == DotRules::PowerKind::Shuffle ? &VLAudio::AudioSoundList::globalSwoosh
                                                                            : &VLAudio::AudioSoundList::chainSaw);
        },
        self);
    DotfallEvents::ShuffleCompleted.Subscribe(
        [self] {
            // This is where input returns after the shuffle that OnTurnComplete starts, since that
            // path locks it again. A shuffle that finishes after the round has ended leaves it
            // locked.
            if (self->m_input && !self->m_over) self->m_input->UpdateInputState(true);
        },
        self);
    // Comes last so that the handlers, the bar and the panel exist before a board can raise an
    // event or refresh the score.
    game->StartRound(0);
}

// Has to name every event that BuildScene subscribes to, as the events live on after this object
// and their handlers hold a raw pointer to it.
void DotsGame::OnDestroy() {
    DotfallEvents::DotSelected.UnsubscribeOwner(this);
    DotfallEvents::DotsUnselected.UnsubscribeOwner(this);
    DotfallEvents::DotPopped.UnsubscribeOwner(this);
    DotfallEvents::ResolveStarted.UnsubscribeOwner(this);
    DotfallEvents::TurnComplete.UnsubscribeOwner(this);
    DotfallEvents::PowerUpCreated.UnsubscribeOwner(this);
    DotfallEvents::ShuffleCompleted.UnsubscribeOwner(this);
    PowerUp::Performed.UnsubscribeOwner(this);
}

void DotsGame::StartRound(size_t boardIndex) {
    if (m_content.boards.empty()) {
        MiniGameKit::Log("Dots: no boards");
        return;
    }
    // Wraps past the end: with three boards, winning the last one asks for index 3 and gets board
    // 0.
    m_board = boardIndex % m_content.boards.size();
    const DotsBoard& board = m_content.boards[m_board];
    // Destroyed at once, not at the end of the frame, so the old grid, controller and input
    // handler are gone before their replacements are built in this same call.
    if (m_round) engine::Object::DestroyImmediate(m_round.get());
    ++m_roundNumber;
    m_score = 0;
    m_movesLeft = board.moves;
    m_chainPops = 0;
    m_over = false;
    // Seeded before BuildRound, so the random draws made while building start from the same point
    // each time this board is played.
    engine::Random::InitState(board.seed);
    BuildRound(board);
    if (m_bar.title) m_bar.title->SetText(board.name);
    MiniGameKit::Log("Dots: round " + std::to_string(m_roundNumber) + " on " + board.name + " (" +
                     std::to_string(board.columns) + "x" + std::to_string(board.rows) + "), " +
                     std::to_string(board.moves) + " moves, target " + std::to_string(board.target));
    MiniGameKit::Log("Dots: board " + BoardText());
    RefreshHud();
}

// Assembles one round in dependency order: grid, line, factory, controller, power-ups, starting
// dots and finally input. All of it hangs below the round's root, so destroying m_round is enough
// to remove it.
void DotsGame::BuildRound(const DotsBoard& board) {
    MiniGameKit::BoardFrame frame = MiniGameKit::BuildBoard(m_parts.canvas->transform(), board.columns, board.rows,
                                                            kBoardArea, kBoardY, 0.86f, kDotTemplate);
    m_round = Handle<engine::GameObject>(frame.round->gameObject());
    Handle<VLGrid::Grid> grid = frame.grid;
    Handle<engine::UI::RectTransform> round = frame.round;
    const float size = frame.size;
    Handle<engine::UI::RectTransform> gridRect = grid->GetComponent<engine::UI::RectTransform>();

    Handle<engine::UI::RectTransform> lineRect = UIFactory::CreateRect("Line", gridRect->transform(), {10.0f, 10.0f});
    Handle<LineController> line = lineRect->gameObject()->AddComponent<LineController>();
    Handle<engine::GameObject> lineTemplate = engine::Templates::Load(kLineTemplate);
    Handle<ChainLine> segment = lineTemplate ? lineTemplate->GetComponent<ChainLine>() : nullptr;
    // A fifth of the cell size, but at least 10: a size of 120 gives 24, while 40 would give 8 and
    // is raised to 10.
    if (segment) segment->thickness = std::max(10.0f, size * 0.2f);
    line->SetLineTemplate(segment);

    Handle<engine::GameObject> host = engine::GameObject::Create("DotsController");
    host->transform()->SetParent(round->transform(), false);
    Handle<DotfallFactory> factory = host->AddComponent<DotfallFactory>();
    auto catalogue = std::make_shared<VLGrid::ElementFactoryData>();
    catalogue->m_clientId = board.name;
    // Order and repeats in the board's letters carry over to the catalogue; a letter without a
    // kind is skipped.
    for (char letter : board.kinds)
        if (DotDataPtr kind = m_content.Kind(letter)) catalogue->dataList.push_back(kind);
    factory->SetFactoryData({catalogue});
    m_controller = host->AddComponent<DotfallController>();
    m_controller->SetGrid(grid);
    m_controller->SetElementFactory(Handle<VLGrid::ElementFactory>(factory.get()));
    m_controller->SetLine(line);
    Handle<PowerUpManager> manager = host->AddComponent<PowerUpManager>();
    manager->SetDotGrid(m_controller);
    manager->SetPowerUps({AddPowerUp<PowerUpEncapsulate>(*host, DotRules::PowerKind::Loop, false),
                          AddPowerUp<PowerUpKillColumn>(*host, DotRules::PowerKind::Column, true),
                          AddPowerUp<PowerUpKillRow>(*host, DotRules::PowerKind::Row, true),
                          AddPowerUp<PowerUpKillSquare>(*host, DotRules::PowerKind::Square, true),
                          AddPowerUp<PowerUpKillRandom>(*host, DotRules::PowerKind::Random, true)});
    // Called once the manager has both its grid and its list of power-ups.
    manager->ConfigurePowerUps();
    m_controller->SetPowerUpManager(manager);
    // AddPowerUp returns the base type, so the handle is cast back to the class it was created
    // with. The shuffle is kept out of the manager's list above; OnTurnComplete fires it directly.
    m_shuffle = Handle<PowerUpShuffle>(dynamic_cast<PowerUpShuffle*>(
        AddPowerUp<PowerUpShuffle>(*host, DotRules::PowerKind::Shuffle, false).get()));
    m_shuffle->Configure(m_controller, manager);
    m_finder = host->AddComponent<MoveFinder>();
    m_finder->SetGrid(m_controller);

    std::vector<DotDataPtr> starting;
    // An unknown letter goes in as null and is not skipped here, because dropping it would shift
    // all later cells by one.
    for (char letter : MiniGameKit::StartCells(board.start, board.columns, board.columns * board.rows))
        starting.push_back(m_content.Kind(letter));
    m_controller->SetStartingKinds(std::move(starting));
    // Runs after the setters, when the controller has its grid, factory, line, power-ups and
    // starting kinds.
    m_controller->SetUpBoard();
    MiniGameKit::ScaleSlots(*grid, size, kDotSize);

    // Added last, so a drag cannot reach a half-built board. Being new each round, the handler
    // does not inherit the lock that EndRound put on the old one.
    m_input = host->AddComponent<VLGrid::InputHandlerUI>();
    m_input->SetGrid(grid);
    m_input->SetController(Handle<VLGrid::BaseGridController>(m_controller.get()));
    m_input->SetCanvas(m_parts.canvas);
}

std::string DotsGame::BoardText() const {
    std::string text;
    if (!m_controller) return text;
    const int32_t width = m_controller->GetWidth(), height = m_controller->GetHeight();
    // Counts down from the highest row, so row 0 is printed last; a slash separates the rows.
    for (int32_t r = height - 1; r >= 0; --r) {
        for (int32_t c = 0; c < width; ++c) {
            Handle<Dot> dot = m_controller->GetDot(c, r);
            char letter = '?';
            // Matches by data object, not by id, so a dot is recognised when it holds the very
            // entry from the content. A missing or unmatched dot stays a question mark.
            for (const auto& [id, data] : m_content.kinds)
                if (dot && dot->GetData() == data) letter = id;
            // Shifts a capital to its small letter, so a red dot shown as R would read r once it
            // is a power-up. This relies on ids being capitals; an unmatched power-up comes out as
            // an underscore.
            if (dot && dot->IsPowerUp()) letter = static_cast<char>(letter - 'A' + 'a');
            text += letter;
        }
        if (r > 0) text += '/';
    }
    return text;
}

void DotsGame::RefreshHud() {
    if (m_content.boards.empty()) return;
    const DotsBoard& board = m_content.boards[m_board];
    if (m_bar.left) m_bar.left->SetText("Score " + std::to_string(m_score) + " / " + std::to_string(board.target));
    // Clamped for display only; m_movesLeft itself may drop below zero.
    if (m_bar.right) m_bar.right->SetText("Moves " + std::to_string(std::max(m_movesLeft, 0)));
}

void DotsGame::OnTurnComplete() {
    if (m_over) return;
    MiniGameKit::Log("Dots: turn over, score " + std::to_string(m_score) + ", board " + BoardText());
    // Checked before looking for a move, so the last turn ends the round without a shuffle.
    // Reaching the target does not end it early: the score is compared in EndRound, once the moves
    // are used up.
    if (m_movesLeft <= 0) {
        EndRound();
        return;
    }
    if (m_input) m_input->UpdateInputState(true);
    if (m_finder && !m_finder->IsThereAMove(true) && m_shuffle) {
        MiniGameKit::Log("Dots: no chain left, shuffling");
        // Input was opened just above and is closed again for the length of the shuffle;
        // ShuffleCompleted reopens it.
        if (m_input) m_input->UpdateInputState(false);
        m_shuffle->PerformPowerUp(nullptr);
    }
}

void DotsGame::EndRound() {
    // Set first, because the event handlers test it: from here on, late pops add no score and
    // later resolves take no moves.
    m_over = true;
    if (m_input) m_input->UpdateInputState(false);
    const DotsBoard& board = m_content.boards[m_board];
    const bool won = m_score >= board.target;
    MiniGameKit::Log("Dots: round over on " + board.name + ", score " + std::to_string(m_score) + " of " +
                     std::to_string(board.target) + (won ? ", won" : ", lost"));
    MiniGameKit::Play(won ? &VLAudio::AudioSoundList::levelComplete : &VLAudio::AudioSoundList::levelFail);
    // May be one past the last board, which StartRound wraps round. The button's closure copies
    // this value, so the choice is fixed when the panel opens.
    const size_t next = won ? m_board + 1 : m_board;
    m_panel.Show(won ? "Well done!" : "Out of moves",
                 "You popped " + std::to_string(m_score) + " dots.\nTarget: " + std::to_string(board.target),
                 won ? "Next board" : "Try again", [this, next] {
                     MiniGameKit::Play(&VLAudio::AudioSoundList::globalButtonPositive);
                     StartRound(next);
                 });
}
