/*
 * Turns finished chains into power-ups, runs their effects and searches the board for moves. The
 * manager offers a chain to its power-ups in turn; one that accepts usually marks the last dot and
 * gives it an action. That action, when called, does not run the effect but queues it with the
 * manager, and a later trigger call performs the whole wave. Most effects ask DotRules which cells
 * to pop and when, then have the controller queue a resolve. Power-ups need their grid and manager
 * set first, which the manager does on its first check.
 */
#include "minigames/dots/PowerUps.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/math/Random.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Graphic.h"

using engine::Handle;
using engine::Vector2Int;
using engine::Vector3;

namespace {
// An index from 0 to n - 1. For n of 0 or less it gives 0, which is no valid index into an empty
// list, so callers must test for emptiness themselves.
int32_t Pick(int32_t n) { return n > 0 ? engine::Random::Range(0, n) : 0; }
}  // namespace

// --- Markers -----------------------------------------------------------------------------

void PowerUpVisual::Configure(Dot* dot, const DotDataPtr& powerUpData) {
    if (!dot) return;
    // A wild-card marker keeps its own colour. Missing data counts as not wild, so the marker is
    // then tinted like the dot.
    if (!powerUpData || !powerUpData->wildCard) SetColour(dot->GetColor());
    transform()->SetParent(dot->transform(), false);
    // A pooled marker may still carry the placement from its last use, so position and rotation
    // are cleared relative to the new parent.
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(engine::Quaternion::identity());
}

// Finishes at once, as there is nothing to play here. The callback is what returns the marker to
// its pool, so a variant that animates first must still call it at the end.
void PowerUpVisual::Activate(std::function<void(PowerUpVisual*)> onFinished) {
    if (onFinished) onFinished(this);
}

void PowerUpVisualUI::SetColour(engine::Color colour) {
    if (m_image) m_image->SetColor(colour);
}

// --- Power-up base -----------------------------------------------------------------------

void PowerUp::SetMarkerTemplate(std::string path) {
    m_powerUpPrefab = std::move(path);
    // Drops the pool built from the former template; the next power-up dot builds one from the new
    // path.
    m_powerUps.reset();
}

void PowerUp::EnsurePool() {
    // A template that is not registered yet is no error: nothing is built, and the next power-up
    // dot tries again.
    if (m_powerUps || m_powerUpPrefab.empty() || !engine::Templates::IsRegistered(m_powerUpPrefab)) return;
    Handle<engine::GameObject> object = engine::Templates::Load(m_powerUpPrefab);
    Handle<PowerUpVisual> marker = object ? object->GetComponent<PowerUpVisual>() : nullptr;
    if (!marker) {
        engine::Log::Error("PowerUp: the marker template " + m_powerUpPrefab + " has no marker");
        return;
    }
    m_powerUps = std::make_unique<VLGrid::Pool<PowerUpVisual>>(true, marker.get(), 3, transform());
}

// Until this has run, Board() is empty and both Activate() and RunEffect() return without doing
// anything.
void PowerUp::Configure(Handle<DotfallController> grid, Handle<PowerUpManager> manager) {
    m_grid = grid;
    m_powerUpManager = manager;
}

// Each call takes a new snapshot, so a board kept in a variable does not follow later pops or kind
// changes.
DotRules::DotBoard PowerUp::Board() const { return m_grid ? m_grid->Board() : DotRules::DotBoard{}; }

// Keeps the chain's order but leaves out null handles, so the result can be shorter than the input
// and indexes need not match.
std::vector<DotRules::Cell> PowerUp::Cells(const std::vector<Handle<Dot>>& dots) const {
    std::vector<DotRules::Cell> cells;
    for (const Handle<Dot>& dot : dots)
        if (dot) cells.push_back(dot->GetLocation());
    return cells;
}

bool PowerUp::IsListTheSameDot(const std::vector<Handle<Dot>>& dots) const {
    return DotRules::IsListTheSameDot(Board(), Cells(dots));
}

bool PowerUp::HasBeenActivated(const std::vector<Handle<Dot>>& dots) {
    const std::shared_ptr<DotfallConfigData>& config = DotfallConfigRef::Instance();
    // The last dot must exist because it is the one that becomes the power-up.
    if (!config || dots.empty() || !dots.back()) return false;
    // The rules get their chance from outside: the callback draws 0 or 1 and counts 1 as true.
    const DotRules::PowerUpAnswer answer = DotRules::AskPowerUp(Kind(), Board(), Cells(dots), config->Thresholds(),
                                                                [] { return engine::Random::Range(0, 2) == 1; });
    // The two answers are separate: makesDot places the power-up, while the returned yes tells the
    // manager to stop asking others.
    if (answer.makesDot) ConfigureDotForPowerUp(dots.back().get());
    return answer.yes;
}

void PowerUp::ConfigureDotForPowerUp(Dot* dot) {
    if (!dot) return;
    if (!dot->IsPowerUp()) {
        MakePowerUpDot(dot);
        return;
    }
    // A second power-up on the dot waits: when the first one's effect pops the dot, it takes this one.
    Handle<PowerUp> self(this);
    // The callback may run much later, so it holds a handle and does nothing if this power-up is
    // gone by then.
    dot->StackPowerUp([self](Dot* d) {
        if (self) self->MakePowerUpDot(d);
    });
}

void PowerUp::MakePowerUpDot(Dot* dot) {
    // Read before OccupySlot() puts the power-up's data on the dot; otherwise the chain's colour
    // could not be restored below.
    const engine::Color colour = dot->GetColor();
    dot->OccupySlot(m_powerUp);
    Handle<PowerUp> self(this);
    dot->AddPowerUp([self](Dot* d, bool nextWave) {
        if (self) self->Activate(d, nextWave);
    });
    if (!m_powerUp || !m_powerUp->wildCard) dot->SetColor(colour);
    EnsurePool();
    if (m_powerUps) {
        // The marker is only decoration: without a pool or a free marker the dot still gets its
        // action and the event is still sent.
        Handle<PowerUpVisual> marker = m_powerUps->GetElement(transform(), false);
        if (marker) {
            marker->Configure(dot, m_powerUp);
            m_powerUpRefs[dot] = marker;
            // When the dot is configured for a new use, its marker must go back, or it would stay
            // on a dot that is no longer a power-up.
            dot->SetCallbackOnConfigure([self](Dot* d) {
                if (self) self->ClearPowerUpVisual(d);
            });
        }
    }
    DotfallEvents::SendPowerUpWasCreated(dot);
}

void PowerUp::DeconfigureDot(Dot* dot) {
    if (!dot) return;
    // Dequeued first, so an effect already waiting in the current wave does not run for a dot that
    // has lost its power-up.
    if (m_powerUpManager) m_powerUpManager->DequeuePowerUp(dot);
    ClearPowerUpVisual(dot);
    // Puts the plain kind back in place of the power-up's data.
    dot->OccupySlot(dot->GetData());
}

// Can be called for a dot without a marker: the lookup finds nothing and only the callback is
// removed.
void PowerUp::ClearPowerUpVisual(Dot* dot) {
    auto it = m_powerUpRefs.find(dot);
    if (it != m_powerUpRefs.end()) {
        if (it->second && m_powerUps) m_powerUps->ReturnElement(it->second.get());
        m_powerUpRefs.erase(it);
    }
    if (dot) dot->SetCallbackOnConfigure(nullptr);
}

Handle<PowerUpVisual> PowerUp::GetPowerUpVisual(Dot* dot) const {
    auto it = m_powerUpRefs.find(dot);
    return it != m_powerUpRefs.end() ? it->second : nullptr;
}

void PowerUp::ActivatePowerUpVisual(Dot* dot) {
    Handle<PowerUpVisual> marker = GetPowerUpVisual(dot);
    if (!marker) return;
    // Forgotten before the marker plays. From here on only the callback below returns it, so
    // clearing the dot or the whole board in the meantime cannot return it a second time.
    m_powerUpRefs.erase(dot);
    Handle<PowerUp> self(this);
    marker->Activate([self](PowerUpVisual* visual) {
        if (self && self->m_powerUps && visual) self->m_powerUps->ReturnElement(visual);
    });
}

// The dots keep their configure callbacks, which do no harm later: they find no entry and just
// remove themselves.
void PowerUp::ClearAllVisuals() {
    for (auto& [dot, marker] : m_powerUpRefs)
        if (marker && m_powerUps) m_powerUps->ReturnElement(marker.get());
    m_powerUpRefs.clear();
}

void PowerUp::PopDot(Dot* dot, float delay) const {
    if (dot) dot->Pop(delay, false);
}

// Only queues the effect. With nextWave the entry goes to the separate list that
// TriggerNextWavePowerUps() runs.
void PowerUp::Activate(Dot* dot, bool nextWave) {
    if (!m_powerUpManager || !dot) return;
    Handle<PowerUp> self(this);
    PowerUpManager::Action action = [self](Dot* d) {
        if (self) self->PerformPowerUp(d);
    };
    if (nextWave) m_powerUpManager->QueuePowerUpForNextWave(std::move(action), dot);
    else m_powerUpManager->QueuePowerUp(std::move(action), dot);
}

// The shared first part of an effect: tell the listeners, pop the power-up's own dot at once,
// start its marker. Subclasses call it before they pop other dots, and it queues no resolve
// itself.
void PowerUp::PerformPowerUp(Dot* dot) {
    if (!dot) return;
    Performed.Invoke(this, dot);
    dot->Pop(0.0f, true);
    ActivatePowerUpVisual(dot);
}

void PowerUp::RunEffect(const DotRules::Effect& effect) {
    if (!m_grid) return;
    // A cell without a dot yields null, which PopDot() ignores.
    for (const DotRules::TimedPop& pop : effect.pops) PopDot(m_grid->GetDot(pop.cell.x, pop.cell.y).get(), pop.delay);
    // The pops above carry delays and are still running, so the resolve is put off by the time the
    // rules worked out for them.
    m_grid->QueueResolve(effect.resolveTime);
}

// --- The power-ups -----------------------------------------------------------------------

bool PowerUpEncapsulate::HasBeenActivated(const std::vector<Handle<Dot>>& dots) {
    const std::shared_ptr<DotfallConfigData>& config = DotfallConfigRef::Instance();
    if (!config || !m_grid || dots.empty()) return false;
    const DotRules::DotBoard board = Board();
    const std::vector<DotRules::Cell> chain = Cells(dots);
    // Only the yes is used, and no random source is given: this power-up marks no dot but acts at
    // once on the dots inside the loop.
    if (!DotRules::AskPowerUp(Kind(), board, chain, config->Thresholds(), nullptr).yes) return false;
    m_encircledDots.clear();
    for (const DotRules::Cell& c : DotRules::EnclosedCells(board, chain))
        if (Handle<Dot> dot = m_grid->GetDot(c.x, c.y)) m_encircledDots.push_back(dot);
    // The enclosed dots take the kind of the chain's first dot before they pop; if that is missing
    // they keep their own.
    const DotDataPtr kind = dots.front() ? dots.front()->GetData() : nullptr;
    // One shared delay for all enclosed dots, growing with the chain: 6 dots at 0.05 seconds give
    // 0.3.
    const float delay = config->m_popDelayTime * static_cast<float>(dots.size());
    for (Handle<Dot>& dot : m_encircledDots) {
        if (!dot) continue;
        if (kind) dot->OccupySlot(kind);
        dot->Pop(delay, false);
    }
    return true;
}

void PowerUpKillColumn::PerformPowerUp(Dot* dot) {
    PowerUp::PerformPowerUp(dot);
    const std::shared_ptr<DotfallConfigData>& config = DotfallConfigRef::Instance();
    if (!dot || !config) return;
    // Board() is read after the base call, so the rules see the state left by popping the
    // power-up's own dot.
    RunEffect(DotRules::ColumnEffect(Board(), dot->GetLocation(), config->m_popDelayTime, config->m_popAnimationTime));
}

void PowerUpKillRow::PerformPowerUp(Dot* dot) {
    PowerUp::PerformPowerUp(dot);
    const std::shared_ptr<DotfallConfigData>& config = DotfallConfigRef::Instance();
    if (!dot || !config) return;
    // Unlike the column, the row is timed from the pop delay alone.
    RunEffect(DotRules::RowEffect(Board(), dot->GetLocation(), config->m_popDelayTime));
}

void PowerUpKillSquare::PerformPowerUp(Dot* dot) {
    PowerUp::PerformPowerUp(dot);
    const std::shared_ptr<DotfallConfigData>& config = DotfallConfigRef::Instance();
    if (!dot || !config) return;
    // The square gets no pop delay, only the animation time.
    RunEffect(DotRules::SquareEffect(Board(), dot->GetLocation(), config->m_popAnimationTime));
}

void PowerUpKillRandom::PerformPowerUp(Dot* dot) {
    PowerUp::PerformPowerUp(dot);
    const std::shared_ptr<DotfallConfigData>& config = DotfallConfigRef::Instance();
    if (!dot || !config) return;
    // The rules pick the victims through Pick, so this file decides the source of chance and the
    // rules stay free of it.
    RunEffect(DotRules::RandomEffect(Board(), dot->GetLocation(), config->killRandomDotsToPop, config->m_popDelayTime,
                                     &Pick));
}

void PowerUpHammer::PerformPowerUp(Dot* dot) {
    PowerUp::PerformPowerUp(dot);
    const std::shared_ptr<DotfallConfigData>& config = DotfallConfigRef::Instance();
    // The hammer hits nothing but its own dot, popped by the base call, so it just waits for that
    // animation before the resolve.
    if (m_grid && config) m_grid->QueueResolve(config->m_popAnimationTime);
}

// Leaves out the base call on purpose of its effect: the board is rewritten in place, with no pop
// and no resolve. The dot passed in goes only to the event.
void PowerUpLayoutLoader::PerformPowerUp(Dot* dot) {
    if (!m_layout || !m_grid) return;
    Performed.Invoke(this, dot);
    const int32_t width = m_grid->GetWidth(), height = m_grid->GetHeight();
    // Also needed by the clamps below, whose upper bound would otherwise be less than 0.
    if (width <= 0 || height <= 0) return;
    for (const LayoutData::DotSetupData& entry : m_layout->layout) {
        // Entries outside the board move to its edge: on a board 6 wide, x = 9 becomes 5. If two
        // entries land on one cell, the later kind replaces the earlier.
        Handle<Dot> dot = m_grid->GetDot(std::clamp(entry.location.x, 0, width - 1), std::clamp(entry.location.y, 0, height - 1));
        if (!dot || !entry.data) continue;
        // The kind goes in before the power-up, because a power-up that is not wild takes the
        // colour it finds on the dot.
        dot->OccupySlot(entry.data);
        if (!entry.powerUpData || !m_powerUpManager) continue;
        if (Handle<PowerUp> power = m_powerUpManager->FindPowerUpByData(entry.powerUpData))
            power->ConfigureDotForPowerUp(dot.get());
    }
}

void PowerUpShuffle::PerformPowerUp(Dot* dot) {
    // A second shuffle during a running one is ignored; two would fight over the same dots.
    if (m_shuffling || !m_grid) return;
    Performed.Invoke(this, dot);
    m_shuffling = true;
    StartCoroutine(ShuffleTask(Handle<PowerUpShuffle>(this)));
}

engine::Task PowerUpShuffle::ShuffleTask(Handle<PowerUpShuffle> self) {
    using namespace engine::tween;
    DotfallEvents::SendShuffleStarted();
    Handle<DotfallController> grid = self->m_grid;
    // A copy, not a reference, so the settings stay alive and unchanged in identity through the
    // waits even if the scene sets another object.
    const std::shared_ptr<DotfallConfigData> config = DotfallConfigRef::Instance();
    if (!grid || !config || grid->GetWidth() <= 0 || grid->GetHeight() <= 0) {
        // Every started shuffle that stops here must free the flag, or no later one could begin.
        if (self) self->m_shuffling = false;
        DotfallEvents::SendShuffleCompleted();
        co_return;
    }
    const auto dots = grid->GetDots();
    const std::vector<DotDataPtr> kinds = grid->GetDotDatas();
    const int32_t width = grid->GetWidth(), height = grid->GetHeight();
    const Handle<Dot> top = dots[static_cast<size_t>(Pick(width))][static_cast<size_t>(Pick(height))];
    for (const auto& column : dots) {
        for (const Handle<Dot>& dot : column) {
            if (!dot) continue;
            const Vector3 target = dot == top ? config->shuffleGatheringPosition + config->shuffleTopDotOffset
                                              : config->shuffleGatheringPosition;
            // Ends any movement still running on the dot, so that two tweens do not drive the same
            // position.
            DOTween::Kill(dot->transform());
            DOLocalMove(dot->transform(), target, config->shuffleMoveToCenterTime);
        }
    }
    co_await engine::WaitForSeconds(config->shuffleMoveToCenterTime + config->shuffleStayTime);
    // The scene may have gone during the wait, so both handles are tested again.
    if (!self || !grid) co_return;
    std::optional<std::vector<DotRules::Cell>> chain =
        DotRules::PickShuffleChain(grid->Board(), grid->minSelectedRequirement(), &Pick);
    if (!chain) engine::Log::Warning("Shuffle: the board is too small for a chain; the dots are dealt at random");
    // One kind for the whole chain, so that the new deal contains a run of equal dots to connect.
    const DotDataPtr chainKind = kinds.empty() ? nullptr : kinds[static_cast<size_t>(Pick(static_cast<int32_t>(kinds.size())))];
    const VLGrid::GridData& layout = grid->GetGrid()->GetGridData();
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            Handle<Dot> dot = grid->GetDot(x, y);
            if (!dot) continue;
            const bool onChain = chain && std::find(chain->begin(), chain->end(), DotRules::Cell{x, y}) != chain->end();
            // Chain cells are overwritten even if they hold a power-up, since a gap would break
            // the run. Elsewhere power-ups survive the shuffle and plain dots get a random kind.
            if (onChain && chainKind) dot->OccupySlot(chainKind);
            else if (!dot->IsPowerUp() && !kinds.empty()) dot->OccupySlot(grid->RandomDotData());
            Vector3 home = layout.GetSlotLocalPosition(x, y);
            // Takes back the depth offset that the top dot was given while gathered.
            home.z = 0.0f;
            DOTween::Kill(dot->transform());
            DOLocalMove(dot->transform(), home, config->shuffleMoveBackTime);
        }
    }
    co_await engine::WaitForSeconds(config->shuffleMoveBackTime);
    if (self) self->m_shuffling = false;
    DotfallEvents::SendShuffleCompleted();
}

// --- Manager -----------------------------------------------------------------------------

void PowerUpManager::ConfigurePowerUps() {
    m_configured = true;
    for (Handle<PowerUp>& power : m_powerUps)
        if (power) power->Configure(m_dotGrid, Handle<PowerUpManager>(this));
}

void PowerUpManager::CheckForPowerUps(const std::vector<Handle<Dot>>& dots) {
    // Set-up happens on first use, so a chain can be checked without a separate call to
    // ConfigurePowerUps().
    if (!m_configured) ConfigurePowerUps();
    // List order is priority: the first power-up that answers yes ends the search, and those after
    // it are not asked.
    for (Handle<PowerUp>& power : m_powerUps)
        if (power && power->HasBeenActivated(dots)) break;
}

void PowerUpManager::QueuePowerUp(Action action, Dot* dot) {
    // Actions and dots are parallel lists: entry i of one belongs to entry i of the other, so both
    // must change together.
    m_actions.push_back(std::move(action));
    m_dots.push_back(Handle<Dot>(dot));
}

void PowerUpManager::QueuePowerUpForNextWave(Action action, Dot* dot) {
    m_nextWaveActions.push_back(std::move(action));
    m_nextWayDots.push_back(Handle<Dot>(dot));
    // Keeps the dot shown as selected while it waits for its wave.
    if (dot) dot->Selected(true);
}

// Looks in the current wave only and removes the first entry of the dot.
void PowerUpManager::DequeuePowerUp(Dot* dot) {
    for (size_t i = 0; i < m_dots.size(); ++i) {
        if (m_dots[i].get() != dot) continue;
        m_dots.erase(m_dots.begin() + static_cast<std::ptrdiff_t>(i));
        m_actions.erase(m_actions.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void PowerUpManager::Trigger(std::vector<Action>& actions, std::vector<Handle<Dot>>& dots) {
    // Entries appended while the wave runs are run in the same pass.
    for (size_t i = 0; i < actions.size(); ++i) {
        // Copied because the action may queue another power-up, and the growing list could move
        // its elements while this one is running.
        Action action = actions[i];
        // The dot may have been destroyed since it was queued; the action then receives null.
        Handle<Dot> dot = i < dots.size() ? dots[i] : nullptr;
        if (action) action(dot.get());
    }
    // Cleared only after the pass. If the first of 2 entries queues a third, the loop reaches it
    // at i = 2 before the lists are emptied.
    actions.clear();
    dots.clear();
}

void PowerUpManager::TriggerPowerUps() { Trigger(m_actions, m_dots); }
void PowerUpManager::TriggerNextWavePowerUps() { Trigger(m_nextWaveActions, m_nextWayDots); }

// Drops both waves without running them, then takes the markers off the board.
void PowerUpManager::ClearAllPowerUps() {
    m_actions.clear();
    m_dots.clear();
    m_nextWaveActions.clear();
    m_nextWayDots.clear();
    for (Handle<PowerUp>& power : m_powerUps)
        if (power) power->ClearAllVisuals();
}

Handle<PowerUp> PowerUpManager::FindPowerUpByData(const DotDataPtr& data) const {
    for (const Handle<PowerUp>& power : m_powerUps)
        if (power && power->GetData() == data) return power;
    return nullptr;
}

void PowerUpManager::ActivatePowerUpVisual(Dot* dot) {
    if (!dot || !dot->GetPowerUpData()) {
        engine::Log::Error("This dot is not a power up");
        return;
    }
    Handle<PowerUp> power = FindPowerUpByData(dot->GetPowerUpData());
    if (!power) {
        engine::Log::Error("Power up " + dot->GetPowerUpData()->clientId + " not found on the list.");
        return;
    }
    power->ActivatePowerUpVisual(dot);
}

// --- Move finder -------------------------------------------------------------------------

bool MoveFinder::TakeBoard(bool recordSize) {
    // Reset once per public call, so all start cells of one search share a single step count.
    m_recursiveFuncRuns = 0;
    if (!m_grid) {
        engine::Log::Error("MoveFinder: no dots controller");
        return false;
    }
    m_board = m_grid->Board();
    // Searches over the full board record its size; a search from one point leaves the recorded
    // area as it was.
    if (recordSize) {
        m_width = m_board.width;
        m_height = m_board.height;
    }
    return m_board.width > 0 && m_board.height > 0;
}

void MoveFinder::Search(Vector2Int start) {
    // Only the area of the last full search counts.
    if (start.x < 0 || start.y < 0 || start.x >= m_width || start.y >= m_height) return;
    DotRules::PathSearch search;
    // The count is carried in and back out, so the cap limits the total work of many starts, not
    // each start alone.
    search.steps = m_recursiveFuncRuns;
    DotRules::FindPathsFrom(m_board, start, m_grid ? m_grid->minSelectedRequirement() : 3, search, m_cap);
    m_recursiveFuncRuns = search.steps;
    // Adds to the paths found so far; callers empty the list when they want a fresh result.
    for (auto& path : search.paths) m_allPaths.push_back(std::move(path));
    if (search.capped)
        ZUDiru::Debugging::Debugger::Log("Reached the max", SharedSystems::Systems::GAME_CORE,
                                         ZUDiru::Debugging::Debugger::WHITE);
}

bool MoveFinder::IsThereAMove(bool countPowerUp) {
    if (!TakeBoard(true)) return false;
    return DotRules::IsThereAMove(m_board, countPowerUp);
}

// The colour is not used: paths are gathered from each cell, whatever its kind.
std::vector<std::vector<Vector2Int>> MoveFinder::FindAllMoves(engine::Color) {
    m_allPaths.clear();
    if (!TakeBoard(true)) return m_allPaths;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x) Search({x, y});
    return m_allPaths;
}

std::vector<std::vector<Vector2Int>> MoveFinder::FindMoveFromPoint(Vector2Int point, engine::Color) {
    m_allPaths.clear();
    if (!TakeBoard(false)) return m_allPaths;
    Search(point);
    return m_allPaths;
}

std::optional<std::vector<Vector2Int>> MoveFinder::FindMove(int32_t desiredChainLength) {
    if (!TakeBoard(true)) return std::nullopt;
    std::vector<int32_t> remaining;
    // Each cell is packed into one number: with a width of 6, column 2, row 3 becomes 2 + 3 * 6 =
    // 20, and below 20 % 6 = 2 and 20 / 6 = 3 give it back.
    for (int32_t x = 0; x < m_width; ++x)
        for (int32_t y = 0; y < m_height; ++y) remaining.push_back(x + y * m_width);
    while (!remaining.empty()) {
        // Start cells are drawn at random and removed, so each is tried at most once and the loop
        // must end.
        const size_t pick = static_cast<size_t>(Pick(static_cast<int32_t>(remaining.size())));
        const int32_t number = remaining[pick];
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
        m_allPaths.clear();
        Search({number % m_width, number / m_width});
        for (const auto& path : m_allPaths)
            if (static_cast<int32_t>(path.size()) == desiredChainLength) return path;
        // With no path of the exact length, a longer one is cut: for a desired length of 3, a path
        // of 5 gives its first 3 cells, which are still connected.
        for (const auto& path : m_allPaths)
            if (static_cast<int32_t>(path.size()) > desiredChainLength)
                return std::vector<Vector2Int>(path.begin(), path.begin() + desiredChainLength);
    }
    // Reached when no start cell gave a path of at least the desired length.
    return std::nullopt;
}
