/*
 * Declares the power-ups of the dots mode, the markers that show them on dots, the manager that
 * queues their effects and a finder that searches the board for chains. The manager and its
 * power-ups hold handles to each other and to the same grid controller, and a power-up is of use
 * only once Configure has given it both. Effects wait in the manager as actions paired with dots,
 * in one queue for the current wave and one for the next. The finder is separate from these and
 * works on a board of its own.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/collections/Pool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "minigames/dots/Dots.h"

namespace engine::UI {
// Only a handle to it is held here, so the name is enough and the UI headers stay out.
class Graphic;
}

// The marker shown on a power-up dot.
class PowerUpVisual : public engine::Behaviour {
public:
    virtual void Configure(Dot* dot, const DotDataPtr& powerUpData);
    virtual void SetColour(engine::Color colour) = 0;
    // Plays the marker; onFinished gets it back when done (at once here).
    virtual void Activate(std::function<void(PowerUpVisual*)> onFinished);
};

// A marker that tints one graphic (its disc) with the dot's colour.
class PowerUpVisualUI : public PowerUpVisual {
public:
    void SetImage(engine::Handle<engine::UI::Graphic> image) { m_image = image; }
    void SetColour(engine::Color colour) override;

private:
    engine::Handle<engine::UI::Graphic> m_image;
};

// Declared ahead because PowerUp keeps a handle to the manager while the manager keeps handles to
// power-ups.
class PowerUpManager;

// Base of the power-ups of the dots mode.
class PowerUp : public engine::Behaviour {
public:
    // Sent when a power-up's effect runs (for the scene's views and sounds).
    static inline engine::Event<PowerUp*, Dot*> Performed;

    void SetPowerUpData(DotDataPtr data) { m_powerUp = std::move(data); }
    // The marker template (a PowerUpVisual on its root); empty for none.
    void SetMarkerTemplate(std::string path);

    // Pure virtual, so PowerUp itself can't be created and each concrete power-up has to name its
    // kind.
    virtual DotRules::PowerKind Kind() const = 0;
    virtual bool HasBeenActivated(const std::vector<engine::Handle<Dot>>& dots);
    virtual void PerformPowerUp(Dot* dot);

    void Configure(engine::Handle<DotfallController> grid, engine::Handle<PowerUpManager> manager);
    const DotDataPtr& GetData() const { return m_powerUp; }
    bool IsListTheSameDot(const std::vector<engine::Handle<Dot>>& dots) const;
    void ConfigureDotForPowerUp(Dot* dot);
    void DeconfigureDot(Dot* dot);
    void ClearPowerUpVisual(Dot* dot);
    engine::Handle<PowerUpVisual> GetPowerUpVisual(Dot* dot) const;
    void ActivatePowerUpVisual(Dot* dot);
    void ClearAllVisuals();
    void PopDot(Dot* dot, float delay) const;
    // Queued for this wave when the player popped the dot, else for the next.
    void Activate(Dot* dot, bool nextWave);

protected:
    void EnsurePool();
    void RunEffect(const DotRules::Effect& effect);
    DotRules::DotBoard Board() const;
    std::vector<DotRules::Cell> Cells(const std::vector<engine::Handle<Dot>>& dots) const;

    DotDataPtr m_powerUp;
    std::string m_powerUpPrefab;
    engine::Handle<DotfallController> m_grid;
    engine::Handle<PowerUpManager> m_powerUpManager;
    // Owned by this power-up alone and destroyed with it. It starts out null, so code that takes a
    // marker from it must make sure first that it exists.
    std::unique_ptr<VLGrid::Pool<PowerUpVisual>> m_powerUps;
    // Keyed by the dot's address, which owns nothing. An entry that outlives its dot could match a
    // new dot placed at the same address, so remove it when the dot gives up its power-up.
    std::map<const Dot*, engine::Handle<PowerUpVisual>> m_powerUpRefs;

private:
    void MakePowerUpDot(Dot* dot);
};

class PowerUpEncapsulate : public PowerUp {
public:
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::Loop; }
    bool HasBeenActivated(const std::vector<engine::Handle<Dot>>& dots) override;

private:
    // Private to this class, where HasBeenActivated is the one method that can fill or read it;
    // the effect itself is left to the base PerformPowerUp.
    std::vector<engine::Handle<Dot>> m_encircledDots;
};

class PowerUpKillColumn : public PowerUp {
public:
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::Column; }
    void PerformPowerUp(Dot* dot) override;
};

class PowerUpKillRow : public PowerUp {
public:
    static constexpr int32_t NUM_TO_ACTIVATE = 6;
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::Row; }
    void PerformPowerUp(Dot* dot) override;
};

class PowerUpKillSquare : public PowerUp {
public:
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::Square; }
    void PerformPowerUp(Dot* dot) override;
};

class PowerUpKillRandom : public PowerUp {
public:
    static constexpr int32_t NUM_DOTS_TO_POP = 12;
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::Random; }
    void PerformPowerUp(Dot* dot) override;
};

class PowerUpHammer : public PowerUp {
public:
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::Hammer; }
    void PerformPowerUp(Dot* dot) override;
};

// A fixed arrangement of dots.
struct LayoutData {
    struct DotSetupData {
        engine::Vector2Int location;
        DotDataPtr data;
        DotDataPtr powerUpData;
    };
    std::vector<DotSetupData> layout;
};

class PowerUpLayoutLoader : public PowerUp {
public:
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::LayoutLoader; }
    void SetLayoutData(std::shared_ptr<const LayoutData> layout) { m_layout = std::move(layout); }
    void PerformPowerUp(Dot* dot) override;

private:
    // Shared and read-only: several loaders can use one layout, and none of them can change it
    // through this pointer.
    std::shared_ptr<const LayoutData> m_layout;
};

// Gathers the dots, deals new kinds with one straight chain among them and puts them back.
class PowerUpShuffle : public PowerUp {
public:
    DotRules::PowerKind Kind() const override { return DotRules::PowerKind::Shuffle; }
    // False for whatever dots are passed, so a chain can't start a shuffle; it has to be asked for
    // through another call.
    bool HasBeenActivated(const std::vector<engine::Handle<Dot>>&) override { return false; }
    void PerformPowerUp(Dot* dot) override;
    bool IsShuffling() const { return m_shuffling; }

private:
    // Static, so there is no implicit this: the task reaches its power-up only through the handle
    // it is given.
    static engine::Task ShuffleTask(engine::Handle<PowerUpShuffle> self);
    bool m_shuffling = false;
};

class PowerUpManager : public engine::Behaviour {
public:
    using Action = std::function<void(Dot*)>;

    // Replaces the whole list without configuring anything. Set the list and the grid before
    // ConfigurePowerUps runs, which is in Start at the latest.
    void SetPowerUps(std::vector<engine::Handle<PowerUp>> powerUps) { m_powerUps = std::move(powerUps); }
    void SetDotGrid(engine::Handle<DotfallController> grid) { m_dotGrid = grid; }
    // Hands every power-up the controller and the manager (done on the first frame otherwise).
    void ConfigurePowerUps();

    void CheckForPowerUps(const std::vector<engine::Handle<Dot>>& dots);
    void QueuePowerUp(Action action, Dot* dot);
    void QueuePowerUpForNextWave(Action action, Dot* dot);
    void DequeuePowerUp(Dot* dot);
    void TriggerPowerUps();
    void TriggerNextWavePowerUps();
    void ClearAllPowerUps();
    engine::Handle<PowerUp> FindPowerUpByData(const DotDataPtr& data) const;
    // Returns the first power-up in list order whose run-time type is exactly T. A class derived
    // from T doesn't match, and asking for an abstract type such as PowerUp finds nothing. The
    // handle is tested before typeid, which throws when given a dereferenced null pointer; the
    // equal types are what make the static_cast valid.
    template <class T>
    engine::Handle<T> GetPowerupOfType() const {
        for (const auto& p : m_powerUps)
            if (p && typeid(*p.get()) == typeid(T)) return engine::Handle<T>(static_cast<T*>(p.get()));
        return nullptr;
    }
    // Plays the marker of the dot's power-up; a dot without one is logged and ignored.
    void ActivatePowerUpVisual(Dot* dot);
    size_t WaveSize() const { return m_actions.size(); }
    size_t NextWaveSize() const { return m_nextWaveActions.size(); }

protected:
    void Start() override { ConfigurePowerUps(); }

private:
    // Static and given both lists by reference, so the same routine can serve either wave.
    static void Trigger(std::vector<Action>& actions, std::vector<engine::Handle<Dot>>& dots);

    std::vector<engine::Handle<PowerUp>> m_powerUps;
    engine::Handle<DotfallController> m_dotGrid;
    // An action takes its dot as an argument, so this list and m_dots belong together by index;
    // add to and remove from both at once. The same goes for the next-wave pair.
    std::vector<Action> m_actions;
    std::vector<engine::Handle<Dot>> m_dots;
    std::vector<Action> m_nextWaveActions;
    std::vector<engine::Handle<Dot>> m_nextWayDots;
    bool m_configured = false;
};

// Searches the board for chains (hints, a check before a shuffle, tests).
class MoveFinder : public engine::Behaviour {
public:
    static constexpr int64_t MAX_RECURSIVE_RUNS = DotRules::kMaxSearchSteps;
    void SetGrid(engine::Handle<DotfallController> grid) { m_grid = grid; }
    bool IsThereAMove(bool countPowerUp);
    std::optional<std::vector<engine::Vector2Int>> FindMove(int32_t desiredChainLength);
    std::vector<std::vector<engine::Vector2Int>> FindAllMoves(engine::Color colour);
    std::vector<std::vector<engine::Vector2Int>> FindMoveFromPoint(engine::Vector2Int point, engine::Color colour);
    int64_t RecursiveRuns() const { return m_recursiveFuncRuns; }
    // Tests lower the cap.
    void SetStepCap(int64_t cap) { m_cap = cap; }

private:
    bool TakeBoard(bool recordSize);
    // Takes only a start cell and returns nothing, so the board, its size, the paths found and the
    // step count pass through the members below. They must be ready before the call, and one
    // finder can't run two searches at a time.
    void Search(engine::Vector2Int start);

    engine::Handle<DotfallController> m_grid;
    DotRules::DotBoard m_board;
    std::vector<std::vector<engine::Vector2Int>> m_allPaths;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int64_t m_recursiveFuncRuns = 0;
    // Starts at the shared limit and can be changed for this finder alone, leaving
    // MAX_RECURSIVE_RUNS as it is.
    int64_t m_cap = MAX_RECURSIVE_RUNS;
};
