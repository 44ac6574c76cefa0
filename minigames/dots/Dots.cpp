/*
 * Runs the dots board from drag to settled board. Pointer events reach SelectDot, which asks
 * DotRules about a fresh Board() snapshot and keeps the selected dots, their positions and the
 * drawn line in step. On release the chain either is cancelled or pops, and a coroutine then
 * waits, lets dots fall, refills the gaps and gives power-ups their turn. Power-ups can queue
 * further resolves, and TurnComplete is sent once none is pending. Dots carry their own data and
 * power-up state through all this.
 */
#include "minigames/dots/Dots.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/dots/PowerUps.h"
#include "presentation/look/ShapeGraphic.h"

using engine::Handle;
using engine::Vector2Int;
using engine::Vector3;

DotRules::Thresholds DotfallConfigData::Thresholds() const {
    // The values are matched by position, so their order must follow the fields of
    // DotRules::Thresholds; two swapped counts would still compile.
    return {minSelectedRequirement, encapsulateMinDots, killColumnDotsToActivate, killRowDotsToActivate,
            killSquareDotsToActivate, killRandomDotsToActivate, killRandomDotsToPop};
}

void DotfallEvents::ResetForTests() {
    DotSelected.Clear();
    DotPopped.Clear();
    DotsUnselected.Clear();
    ResolveStarted.Clear();
    TurnComplete.Clear();
    ShuffleStarted.Clear();
    ShuffleCompleted.Clear();
    GridInitialised.Clear();
    PowerUpCreated.Clear();
}

// --- Dot ---------------------------------------------------------------------------------

void Dot::SetParts(Handle<engine::GameObject> visual, Handle<engine::UI::Image> image) {
    m_visual = visual;
    m_image = image;
}

// Gives the dot new data. Power-up data is laid over the dot's own kind, which stays in m_data;
// plain data replaces the kind and clears all power-up state. Data of another type, null included,
// is logged and leaves the dot's data and flags as they were.
void Dot::OccupySlot(VLGrid::DataPtr data) {
    if (m_onConfigure) m_onConfigure(this);
    auto typed = std::dynamic_pointer_cast<const DotData>(data);
    if (!typed) {
        engine::Log::Error("Dot: the data is no dot data");
        return;
    }
    m_slotElementData = typed;
    if (typed->powerUp) {
        m_powerUpData = typed;
        m_powerUp = true;
    } else {
        m_powerUp = false;
        m_onSelect = nullptr;
        m_powerUpData = nullptr;
        m_powerUpAction = nullptr;
        m_data = typed;
        if (m_visual) m_visual->SetActive(true);
    }
    m_onPowerUpActivated = nullptr;
    m_selected = false;
    m_popped = false;
    // Ends any pop still waiting: a PopLater started with token 4 finds 5 when it wakes and stops,
    // so it cannot hide the new dot.
    ++m_popToken;
    // A wildcard keeps the colour the dot had before.
    if (!typed->wildCard) SetColor(typed->color);
}

void Dot::Configure(VLGrid::DataPtr data, Vector2Int location) {
    OccupySlot(std::move(data));
    m_location = location;
    // OccupySlot keeps the action when it is given power-up data, so a full configuration drops it
    // here.
    m_powerUpAction = nullptr;
}

void Dot::SetColor(engine::Color colour) {
    m_color = colour;
    if (m_image) m_image->SetColor(colour);
}

void Dot::AddPowerUp(PowerUpAction action) {
    // The dot's own visual stays hidden until OccupySlot brings plain data and shows it again.
    if (m_visual) m_visual->SetActive(false);
    m_powerUpAction = std::move(action);
    m_powerUp = true;
}

void Dot::Selected(bool selected) {
    m_selected = selected;
    if (m_onSelect) m_onSelect(selected);
    DotfallEvents::SendDotSelected(this, selected);
}

void Dot::PopPowerUp(bool byPlayer) {
    // The action is taken out before it runs, so popping the dot again from inside it cannot run
    // it twice, and an action it installs is not wiped afterwards. The explicit null is needed
    // because a moved-from std::function has no specified content.
    PowerUpAction action = std::move(m_powerUpAction);
    m_powerUpAction = nullptr;
    // The flag is turned round: the action receives true when the pop did not come from the
    // player.
    if (action) action(this, !byPlayer);
}

namespace {
// The token pointer leads into the dot itself, so the handle has to be tested before it is read.
engine::Task PopLater(Handle<Dot> dot, float delay, int32_t token, const int32_t* current) {
    co_await engine::WaitForSeconds(delay);
    // The dot took new data meanwhile: that pop is over.
    if (!dot || *current != token) co_return;
    // A dot that gained a power-up during the delay stays visible and is not reported as popped.
    if (!dot->IsPowerUp()) {
        dot->PopAnimation();
        DotfallEvents::SendDotPopped(dot.get());
    }
}
}  // namespace

// A power-up action comes first, then the activation callback, and only a dot with neither pops in
// the ordinary way. The first two return without setting m_popped here.
void Dot::Pop(float delay, bool byPlayer) {
    if (m_popped) return;
    if (m_powerUpAction) {
        PopPowerUp(byPlayer);
        return;
    }
    if (m_onPowerUpActivated) {
        // Calls a copy, because the callback may replace or clear m_onPowerUpActivated, for
        // instance through OccupySlot, while it is still running.
        std::function<void(Dot*)> stacked = m_onPowerUpActivated;
        stacked(this);
        return;
    }
    // Set at once, not after the delay: a second Pop is ignored and Board() already reports the
    // dot as popped.
    m_popped = true;
    StartCoroutine(PopLater(Handle<Dot>(this), delay, m_popToken, &m_popToken));
}

void Dot::PopAnimation() {
    if (m_visual) m_visual->SetActive(false);
}

bool Dot::IsWildCard() const { return (m_data && m_data->wildCard) || (m_powerUpData && m_powerUpData->wildCard); }

// Clears the two flags alone. Data, power-up state and the pop token stay, so a pop already
// waiting still runs.
void Dot::Reset() {
    m_selected = false;
    m_popped = false;
}

// The kind stays at its default, since a dot does not know its place in the catalogue;
// DotfallController::Board fills it in. The powerUpWild flag looks at the dot's own kind, not at
// the carried power-up.
DotRules::DotCell Dot::Cell() const {
    DotRules::DotCell cell;
    cell.colour = m_color;
    cell.wild = IsWildCard();
    cell.powerUp = m_powerUp;
    cell.powerUpWild = m_powerUp && m_data && m_data->wildCard;
    cell.popped = m_popped;
    return cell;
}

// --- Line --------------------------------------------------------------------------------

void ChainLine::SetStart(Vector3 p) {
    m_start = p;
    Rebuild();
}

void ChainLine::SetEnd(Vector3 p) {
    m_end = p;
    Rebuild();
}

void ChainLine::SetColor(engine::Color colour) {
    m_colour = colour;
    Rebuild();
}

void ChainLine::Rebuild() {
    Handle<Look::ShapeGraphic> shape = GetComponent<Look::ShapeGraphic>();
    if (!shape) return;
    // The segment is drawn in the drawer's space: the object stays at the drawer's origin.
    transform()->SetLocalPosition(Vector3::zero());
    // Every setter rebuilds the segment, so the old shape has to go before the new one is added.
    shape->Clear();
    const engine::Vector2 a{m_start.x, m_start.y}, b{m_end.x, m_end.y};
    const engine::Vector2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Converts radians to degrees.
    const float angle = std::atan2(d.y, d.x) * 57.29578f;
    const engine::Vector2 centre = (a + b) * 0.5f;
    engine::Color shade = m_colour;
    shade.r *= 0.7f;
    shade.g *= 0.7f;
    shade.b *= 0.7f;
    // The box is longer by one thickness, so the centres of its round ends lie on the two points.
    // From (0,0) to (3,4) with thickness 1 it is 6 by 1, centred on (1.5, 2) at about 53.13
    // degrees. Equal points give a round spot.
    shape->AddShape(Look::ShapeGraphic::RoundedRect(centre, {length + thickness, thickness}, thickness / 2.0f, angle),
                    m_colour, shade);
}

void LineController::SetLineTemplate(Handle<ChainLine> line) {
    m_line = line;
    // A null template also drops the pool, after which UpdatePositions draws nothing.
    m_pool = line ? std::make_unique<VLGrid::Pool<ChainLine>>(true, line.get(), 10, transform()) : nullptr;
}

// Segment k runs from position k to position k + 1, and the last one shrinks to its own start
// until UpdateInput stretches it. Segments are added here but not removed; RemoveLastWaypoint and
// Reset do that.
void LineController::UpdatePositions(const std::vector<Vector3>& positions, Dot* dot) {
    if (!m_pool) return;
    for (size_t k = 0; k < positions.size(); ++k) {
        if (k >= m_lines.size()) {
            Handle<ChainLine> line = m_pool->GetElement(transform(), false);
            if (!line) return;
            m_lines.push_back(line);
        }
        Handle<ChainLine>& line = m_lines[k];
        line->SetStart(positions[k]);
        // A wildcard takes the colour of the first segment, so a red chain stays red. A coloured
        // dot recolours every segment, so a chain begun on a wildcard turns red once a red dot
        // joins.
        const bool wildKind = dot && dot->GetData() && dot->GetData()->wildCard;
        const engine::Color colour = wildKind && positions.size() > 1 && m_lines[0] ? m_lines[0]->Colour()
                                     : dot                                        ? dot->GetColor()
                                                                                  : engine::Color::white();
        line->SetColor(colour);
        if (k > 0 && m_lines[k - 1]) m_lines[k - 1]->SetEnd(positions[k]);
    }
    if (!m_lines.empty() && m_lines.back()) m_lines.back()->SetEnd(m_lines.back()->Start());
}

void LineController::UpdateInput(Vector3 position) {
    if (!m_lines.empty() && m_lines.back()) m_lines.back()->SetEnd(position);
}

void LineController::RemoveLastWaypoint() {
    if (m_lines.empty()) return;
    if (m_lines.back() && m_pool) m_pool->ReturnElement(m_lines.back().get());
    m_lines.pop_back();
}

void LineController::Reset() {
    for (Handle<ChainLine>& line : m_lines)
        if (line && m_pool) m_pool->ReturnElement(line.get());
    m_lines.clear();
}

// --- Controller --------------------------------------------------------------------------

void DotfallController::Start() {
    // The board may have been set up before Start runs; dealing again would replace its dots.
    if (!m_setUp) SetUpBoard();
}

DotDataPtr DotfallController::RandomDotData() const {
    std::vector<DotDataPtr> datas = GetDotDatas();
    if (datas.empty()) return nullptr;
    // The upper bound is the list size, so Range has to exclude it for the index to stay valid.
    return datas[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(datas.size())))];
}

void DotfallController::SetUpBoard() {
    m_setUp = true;
    m_configData = DotfallConfigRef::Instance();
    // Starts from fresh game data; the power-ups are cleared further down, once the dots are
    // configured.
    m_gameData = GameData{};
    if (!m_grid) {
        engine::Log::Error("DotfallController: no grid");
        return;
    }
    m_grid->Initialize();
    const int32_t width = GetWidth(), height = GetHeight();
    for (int32_t i = 0; i < width; ++i) {
        for (int32_t j = 0; j < height; ++j) {
            Handle<Dot> dot = GetDot(i, j);
            if (!dot) continue;
            const size_t index = static_cast<size_t>(i + j * width);
            // Starting kinds are stored as column + row * width: with 6 columns, column 2 of row 1
            // is entry 8. A null or absent entry gets a random kind.
            DotDataPtr data = index < m_startingKinds.size() && m_startingKinds[index] ? m_startingKinds[index]
                                                                                        : RandomDotData();
            dot->Configure(data, {i, j});
        }
    }
    if (m_powerUpManager) m_powerUpManager->ClearAllPowerUps();
    // Sent last, so that listeners find every dot configured.
    DotfallEvents::SendGridInitialised();
}

Handle<Dot> DotfallController::GetDot(Vector3 localPosition) const {
    Handle<VLGrid::Slot> slot = m_grid ? m_grid->GetSlot(localPosition) : nullptr;
    // Null for a position without a slot and for a slot that is not a Dot, so callers have to test
    // the result.
    return Handle<Dot>(dynamic_cast<Dot*>(slot.get()));
}

Handle<Dot> DotfallController::GetDot(int32_t x, int32_t y) const {
    Handle<VLGrid::Slot> slot = m_grid ? m_grid->GetSlot(x, y) : nullptr;
    return Handle<Dot>(dynamic_cast<Dot*>(slot.get()));
}

int32_t DotfallController::GetWidth() const { return m_grid ? m_grid->Columns() : 0; }
int32_t DotfallController::GetHeight() const { return m_grid ? m_grid->Rows() : 0; }

// The outer list is by column, so a dot is read as dots[x][y]. Slots without a dot stay in as
// null, which keeps the rows aligned.
std::vector<std::vector<Handle<Dot>>> DotfallController::GetDots() const {
    std::vector<std::vector<Handle<Dot>>> dots(static_cast<size_t>(std::max(GetWidth(), 0)));
    for (int32_t i = 0; i < GetWidth(); ++i)
        for (int32_t j = 0; j < GetHeight(); ++j) dots[static_cast<size_t>(i)].push_back(GetDot(i, j));
    return dots;
}

std::vector<DotDataPtr> DotfallController::GetDotDatas() const {
    std::vector<DotDataPtr> out;
    if (!m_elementFactory || !m_elementFactory->SelectedData()) return out;
    // Entries that are not dot data are skipped. The position in the resulting list is the kind
    // number Board() hands to the rules.
    for (const VLGrid::DataPtr& data : m_elementFactory->SelectedData()->dataList)
        if (auto dot = std::dynamic_pointer_cast<const DotData>(data)) out.push_back(dot);
    return out;
}

int32_t DotfallController::minSelectedRequirement() const {
    return m_configData ? m_configData->minSelectedRequirement : DotfallConfigData{}.minSelectedRequirement;
}

// Builds a new snapshot on each call, so it shows the dots as they are at that moment and later
// changes do not reach it. A slot without a dot keeps the default cell.
DotRules::DotBoard DotfallController::Board() const {
    DotRules::DotBoard board(GetWidth(), GetHeight());
    const std::vector<DotDataPtr> kinds = GetDotDatas();
    for (int32_t i = 0; i < board.width; ++i) {
        for (int32_t j = 0; j < board.height; ++j) {
            Handle<Dot> dot = GetDot(i, j);
            if (!dot) continue;
            DotRules::DotCell& cell = board.At({i, j});
            cell = dot->Cell();
            // Kinds are catalogue entries; a kind from elsewhere (a layout) counts by itself.
            auto found = std::find(kinds.begin(), kinds.end(), dot->GetData());
            // Adding the cell index makes the number unique, so such a dot matches no other kind:
            // with 6 columns, column 2 of row 1 gives 1008.
            cell.kind = found != kinds.end() ? static_cast<int32_t>(found - kinds.begin())
                                             : 1000 + i + j * board.width;
        }
    }
    return board;
}

namespace {
std::vector<DotRules::Cell> CellsOf(const std::vector<Handle<Dot>>& dots) {
    std::vector<DotRules::Cell> cells;
    for (const Handle<Dot>& dot : dots)
        if (dot) cells.push_back(dot->GetLocation());
    return cells;
}
}  // namespace

bool DotfallController::IsAcceptableChain(const std::vector<Handle<Dot>>& dots) const {
    if (!m_configData) {
        engine::Log::Error("m_configData is null");
        return false;
    }
    return DotRules::IsAcceptableChain(Board(), CellsOf(dots), m_configData->minSelectedRequirement);
}

// Keeps m_positions, m_selectedDots and the line equally long: each step adds to or removes from
// all of them. A null dot changes no selection but still redraws the line.
void DotfallController::SelectDot(Dot* dot) {
    if (dot) {
        switch (DotRules::SelectStep(Board(), CellsOf(m_selectedDots), dot->GetLocation())) {
            case DotRules::ChainStep::StepBack:
                m_positions.pop_back();
                if (m_line) m_line->RemoveLastWaypoint();
                if (m_selectedDots.back()) m_selectedDots.back()->Selected(false);
                m_selectedDots.pop_back();
                // StepBack needs a chain of at least two, so a dot is left to become the last one.
                m_selectedDot = m_selectedDots.back();
                break;
            case DotRules::ChainStep::Append:
                m_positions.push_back(dot->transform()->localPosition());
                m_selectedDots.push_back(Handle<Dot>(dot));
                m_selectedDot = dot;
                dot->Selected(true);
                break;
            case DotRules::ChainStep::Ignore: break;
        }
    }
    if (m_selectedDot && m_line) m_line->UpdatePositions(m_positions, m_selectedDot.get());
}

void DotfallController::PointerMoved(VLGrid::Slot* slot, Vector3 position) {
    if (m_selectedDot && m_grid) {
        // The line's free end stays within one slot pitch of the last dot.
        const float reach = m_grid->GetSpacing() + static_cast<float>(m_grid->GetGridData().slotSize.x);
        const Vector3 from = m_selectedDot->transform()->localPosition();
        const Vector3 d = position - from;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // With a reach of 100, a pointer 250 to the right of the last dot puts the end 100 to its
        // right, in the same direction.
        if (length > reach && length > 0.0f) position = from + d * (reach / length);
    }
    SelectDot(dynamic_cast<Dot*>(slot));
    // Has to follow SelectDot, whose redraw shrinks the last segment back to its start.
    if (m_line) m_line->UpdateInput(position);
}

void DotfallController::OnPressed(VLGrid::Slot* slot, Vector3 position) { PointerMoved(slot, position); }
void DotfallController::OnDragged(VLGrid::Slot* slot, Vector3 position) { PointerMoved(slot, position); }

void DotfallController::OnReleased(VLGrid::Slot*, Vector3) {
    // The chain alone decides; the slot under the pointer at release is not looked at.
    if (IsAcceptableChain(m_selectedDots)) ProcessSelection();
    else CancelInput();
}

void DotfallController::ProcessSelection() {
    // A copy, so the list being popped stays intact even if something called during the pops
    // resets the selection.
    std::vector<Handle<Dot>> chain = m_selectedDots;
    PopDots(chain);
    Reset();
}

void DotfallController::CancelInput() {
    // Must come before Reset, which empties the list of dots to tell.
    UnselectDots();
    Reset();
    DotfallEvents::SendDotsUnselected();
}

void DotfallController::UnselectDots() {
    for (Handle<Dot>& dot : m_selectedDots)
        if (dot) dot->Selected(false);
}

void DotfallController::Reset() {
    if (m_line) m_line->Reset();
    m_positions.clear();
    m_selectedDots.clear();
    m_selectedDot = nullptr;
}

// Pops the dots one after another in chain order. With a start delay of 0.1 and a step of 0.05,
// four dots pop at 0.1, 0.15, 0.2 and 0.25, and the resolve waits for the last delay plus the
// animation. A refused chain just ends the turn.
void DotfallController::PopDots(const std::vector<Handle<Dot>>& dots) {
    if (!IsAcceptableChain(dots)) {
        DotfallEvents::SendTurnComplete();
        return;
    }
    // The config is known to exist here, because IsAcceptableChain refuses every chain without
    // one.
    const float start = m_configData->m_popStartDelayTime, step = m_configData->m_popDelayTime;
    float delay = start;
    for (size_t k = 0; k < dots.size(); ++k) {
        delay = start + step * static_cast<float>(k);
        if (dots[k]) dots[k]->Pop(delay, true);
    }
    if (m_powerUpManager) m_powerUpManager->CheckForPowerUps(dots);
    // A resolve already running reads the board only after its wait, so it picks up these dots as
    // well.
    if (!m_resolveRunning) StartResolve(delay + m_configData->m_popAnimationTime);
}

void DotfallController::StartResolve(float time) {
    // Set before the coroutine starts, so a further PopDots does not begin a second resolve.
    m_resolveRunning = true;
    StartCoroutine(ResolveTask(Handle<DotfallController>(this), time));
}

// The handle is tested after each wait, since the controller can be destroyed in the meantime.
// m_resolveInProgress spans the whole run of linked resolves, so ResolveStarted is sent once,
// while m_resolveRunning covers just this wait and the falls' launch.
engine::Task DotfallController::ResolveTask(Handle<DotfallController> self, float time) {
    if (!self->m_resolveInProgress) {
        self->m_resolveInProgress = true;
        DotfallEvents::SendResolveStarted();
    }
    co_await engine::WaitForSeconds(time);
    if (!self) co_return;
    self->RunResolve();
    // Cleared before the settling wait, so a queued resolve can start without waiting for the dots
    // to land.
    self->m_resolveRunning = false;
    const float settle = self->m_animateTime;
    co_await engine::WaitForSeconds(settle);
    if (self) self->PostResolveActions();
}

void DotfallController::RunResolve() {
    using namespace engine::tween;
    const DotRules::DotBoard board = Board();
    const DotRules::Resolve resolve = DotRules::ResolveFalls(board);
    const int32_t width = board.width;
    // Refill indices refer to cells before the falls, and the swaps below move the slots, so the
    // dots are noted first.
    std::vector<Handle<Dot>> before(board.cells.size());
    for (int32_t i = 0; i < width; ++i)
        for (int32_t j = 0; j < board.height; ++j) before[static_cast<size_t>(i + j * width)] = GetDot(i, j);
    const VLGrid::GridData& layout = m_grid->GetGridData();
    auto& slots = m_grid->Slots();
    // The falls must run in this order: a later one can land in a row that an earlier swap has
    // just freed.
    for (const DotRules::Fall& fall : resolve.falls) {
        Handle<VLGrid::Slot>& upper = slots[static_cast<size_t>(fall.column)][static_cast<size_t>(fall.fromRow)];
        Handle<VLGrid::Slot>& lower = slots[static_cast<size_t>(fall.column)][static_cast<size_t>(fall.toRow)];
        Handle<Dot> falling(dynamic_cast<Dot*>(upper.get()));
        Handle<Dot> popped(dynamic_cast<Dot*>(lower.get()));
        if (!falling || !popped) continue;
        // The dots themselves change places in the grid, not their data, so their stored locations
        // have to be updated to match.
        std::swap(upper, lower);
        falling->SetLocation({fall.column, fall.toRow});
        popped->SetLocation({fall.column, fall.fromRow});
        popped->transform()->SetLocalPosition(layout.GetSlotLocalPosition(fall.column, fall.fromRow));
        // An earlier move still running would pull the dot towards its old place.
        DOTween::Kill(falling->transform());
        falling->Fall();
        Handle<Dot> settled = falling;
        DOLocalMove(falling->transform(), layout.GetSlotLocalPosition(fall.column, fall.toRow), m_animateTime)
            .SetEase(m_fallEase)
            .OnComplete([settled] {
                if (settled) settled->Settle();
            });
    }
    m_disabledDots.clear();
    const float pitch = m_grid->GetSpacing() + static_cast<float>(layout.slotSize.y);
    // One common starting height for all refills: 8 rows at a pitch of 100 give 400 + 50 = 450.
    const float top = static_cast<float>(GetHeight()) * 0.5f * pitch + 0.5f * pitch;
    for (int32_t index : resolve.refills) {
        Handle<Dot> dot = before[static_cast<size_t>(index)];
        if (!dot) continue;
        m_disabledDots.push_back(dot);
        // New data also clears m_popped; without that, the next resolve would treat the dot as a
        // gap again.
        dot->OccupySlot(RandomDotData());
        dot->gameObject()->SetActive(true);
        // The location is read after the falls, so the dot drops to the place its swaps gave it at
        // the top of the column.
        const Vector3 home = layout.GetSlotLocalPosition(dot->GetLocation().x, dot->GetLocation().y);
        DOTween::Kill(dot->transform());
        dot->transform()->SetLocalPosition({home.x, top, home.z});
        Handle<Dot> settled = dot;
        DOLocalMove(dot->transform(), home, m_animateTime).SetEase(m_fallEase).OnComplete([settled] {
            if (settled) settled->Settle();
        });
        dot->Fall();
    }
}

// Decides whether the turn goes on. If the first call queues or starts a resolve, the next wave is
// not asked yet; that resolve comes back here through ResolveTask. The turn completes only when
// both calls leave nothing pending.
void DotfallController::PostResolveActions() {
    if (m_powerUpManager) m_powerUpManager->TriggerPowerUps();
    if (m_queueResolveTime != 0.0f || m_resolveRunning) return;
    if (m_powerUpManager) m_powerUpManager->TriggerNextWavePowerUps();
    if (m_queueResolveTime != 0.0f || m_resolveRunning) return;
    m_resolveInProgress = false;
    DotfallEvents::SendTurnComplete();
}

void DotfallController::QueueResolve(float time) {
    // The longest request wins: 0.4, 0.9 and 0.6 lead to one resolve after 0.9.
    m_queueResolveTime = std::max(m_queueResolveTime, time);
    // One waiting coroutine serves all requests; later ones merely raise the time.
    if (m_queueWaiting) return;
    m_queueWaiting = true;
    StartCoroutine(QueueResolveTask(Handle<DotfallController>(this)));
}

engine::Task DotfallController::QueueResolveTask(Handle<DotfallController> self) {
    // Waiting for the end of the frame gathers all requests made in it into one resolve.
    co_await engine::WaitForEndOfFrame();
    // Requests made while a resolve runs wait for it, so none is lost.
    while (self && self->m_resolveRunning) co_await engine::WaitForNextFrame();
    if (!self) co_return;
    self->m_queueWaiting = false;
    // The time is taken and zeroed before the resolve starts, so later requests count towards a
    // new one and PostResolveActions does not see a stale value.
    const float time = self->m_queueResolveTime;
    self->m_queueResolveTime = 0.0f;
    self->StartResolve(time);
}
