/*
 * Holds the data and objects of a connect-the-dots board: tuning values, dot kinds, the cells, the
 * chain line and the controller that ties them together. A cell carries a plain kind and may also
 * carry a power-up, whose action it stores as a callback, so cells need not know the power-up
 * classes. The controller takes pointer input, keeps the current chain, and offers a board
 * snapshot to the rules and a timed resolve to the power-ups. Tuning and events are static and
 * thus shared by all users in the process.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/utils/collections/Pool.h"
#include "engine/runtime/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2Int.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "minigames/dots/DotRules.h"
#include "minigames/grid/Grid.h"
#include "minigames/grid/GridInput.h"

namespace engine {
class GameObject;
namespace UI {
class Image;
}
}  // namespace engine

class PowerUpManager;

// Tuning of the connect-the-dots mode.
struct DotfallConfigData {
    // Fewest dots that make a move. The move finder and the shuffle read it through the
    // controller.
    int32_t minSelectedRequirement = 3;
    float m_popStartDelayTime = 0.0f;
    // Seconds per step of a staggered pop. The encapsulate power-up multiplies it by the chain
    // length, so a chain of 8 waits 8 * 0.05 = 0.4 seconds.
    float m_popDelayTime = 0.05f;
    // Seconds. The hammer waits this long before its resolve, so a longer pop animation also
    // delays the refill.
    float m_popAnimationTime = 1.0f;
    float powerUpDelayTime = 0.0f;
    int32_t encapsulateMinDots = 4;
    int32_t killColumnDotsToActivate = 6;
    int32_t killRowDotsToActivate = 6;
    int32_t killSquareDotsToActivate = 7;
    int32_t killRandomDotsToActivate = 8;
    int32_t killRandomDotsToPop = 12;
    // The three shuffle times run one after another: with these defaults the kinds change after
    // 0.25 + 0.1 = 0.35 seconds and the shuffle ends after 0.6.
    float shuffleMoveToCenterTime = 0.25f;
    float shuffleStayTime = 0.1f;
    float shuffleMoveBackTime = 0.25f;
    // Used as a local position of the dots, not a world position.
    engine::Vector3 shuffleGatheringPosition{0.0f, 0.0f, 0.0f};
    // Added to the gathering position for one randomly picked dot; the shuffle's way back sets z
    // to 0 again.
    engine::Vector3 shuffleTopDotOffset{0.0f, 0.0f, -0.5f};

    // Built anew at each power-up check, so an edited value counts from the next chain on.
    DotRules::Thresholds Thresholds() const;
};

// The scene's tuning reference; Instance() is none while no scene holds one.
class DotfallConfigRef {
public:
    // Shares ownership with the caller; passing null empties the reference, which readers must
    // expect.
    static void Set(std::shared_ptr<DotfallConfigData> config) { s_config = std::move(config); }
    // Returns a reference to the static pointer itself, so a later Set() shows through it. Code
    // that runs across frames should copy the pointer, as the shuffle does.
    static const std::shared_ptr<DotfallConfigData>& Instance() { return s_config; }

private:
    static inline std::shared_ptr<DotfallConfigData> s_config;
};

// One dot kind or power-up.
class DotData : public VLGrid::SlotElementData {
public:
    engine::Color color = engine::Color::white();
    int32_t image = 0;  // which mark the dot shows
    // A wild-card power-up keeps its own look; any other takes over the colour of the dot it is
    // placed on.
    bool wildCard = false;
    bool powerUp = false;
};
using DotDataPtr = std::shared_ptr<const DotData>;

class Dot;

// The mode's notifications; sent only when someone listens.
struct DotfallEvents {
    // The flag is true when the dot joins the selection and false when it leaves it.
    static inline engine::Event<Dot*, bool> DotSelected;
    static inline engine::Event<Dot*> DotPopped;
    static inline engine::Event<> DotsUnselected;
    static inline engine::Event<> ResolveStarted;
    static inline engine::Event<> TurnComplete;
    static inline engine::Event<> ShuffleStarted;
    // Also sent when a shuffle has to give up at its start, so a listener that blocks input on
    // ShuffleStarted is released in that case too.
    static inline engine::Event<> ShuffleCompleted;
    static inline engine::Event<> GridInitialised;
    // Sent last in the making of a power-up dot, when its action, colour and any marker are
    // already in place.
    static inline engine::Event<Dot*> PowerUpCreated;

    static void SendDotSelected(Dot* dot, bool selected) { DotSelected.Invoke(dot, selected); }
    static void SendDotPopped(Dot* dot) { DotPopped.Invoke(dot); }
    static void SendDotsUnselected() { DotsUnselected.Invoke(); }
    static void SendResolveStarted() { ResolveStarted.Invoke(); }
    static void SendTurnComplete() { TurnComplete.Invoke(); }
    static void SendShuffleStarted() { ShuffleStarted.Invoke(); }
    static void SendShuffleCompleted() { ShuffleCompleted.Invoke(); }
    static void SendGridInitialised() { GridInitialised.Invoke(); }
    static void SendPowerUpWasCreated(Dot* dot) { PowerUpCreated.Invoke(dot); }
    static void ResetForTests();
};

// Each cell of the dots grid.
class Dot : public VLGrid::Slot {
public:
    using PowerUpAction = std::function<void(Dot*, bool nextWave)>;

    void SetParts(engine::Handle<engine::GameObject> visual, engine::Handle<engine::UI::Image> image);
    void OccupySlot(VLGrid::DataPtr data) override;
    // A cell of this board holds a dot throughout, so emptying does nothing and IsEmpty() answers
    // false; whether the dot is gone for now is told by IsPopped().
    void EmptySlot() override {}
    bool IsEmpty() const override { return false; }

    void Configure(VLGrid::DataPtr data, engine::Vector2Int location);
    void SetLocation(engine::Vector2Int location) { m_location = location; }
    engine::Vector2Int GetLocation() const { return m_location; }
    virtual void SetColor(engine::Color colour);
    engine::Color GetColor() const { return m_color; }
    virtual void AddPowerUp(PowerUpAction action);
    virtual void Selected(bool selected);
    // There is room for one waiting power-up: a further call replaces the callback stored before.
    void StackPowerUp(std::function<void(Dot*)> callback) { m_onPowerUpActivated = std::move(callback); }
    void SetSelectCallback(std::function<void(bool)> callback) { m_onSelect = std::move(callback); }
    // One callback at a time; null removes it. Power-ups use it to take back their marker when the
    // dot is configured anew.
    void SetCallbackOnConfigure(std::function<void(Dot*)> callback) { m_onConfigure = std::move(callback); }
    virtual void PopPowerUp(bool byPlayer);
    // The delay is in seconds. A power-up pops its own dot with byPlayer true and the dots it hits
    // with false.
    virtual void Pop(float delay, bool byPlayer);
    virtual void PopAnimation();
    // Fall and Settle are empty hooks for subclasses; the plain dot does nothing in them.
    virtual void Fall() {}
    virtual void Settle() {}

    bool IsWildCard() const;
    void Reset();
    bool IsPopped() const { return m_popped; }
    bool IsPowerUp() const { return m_powerUp; }
    bool IsSelected() const { return m_selected; }
    // The plain kind, kept apart from the power-up data so that taking a power-up off can put this
    // kind back.
    const DotDataPtr& GetData() const { return m_data; }
    const DotDataPtr& GetPowerUpData() const { return m_powerUpData; }
    bool HasPowerUpAction() const { return static_cast<bool>(m_powerUpAction); }
    engine::Handle<engine::GameObject> Visual() const { return m_visual; }
    // The rules' view of this dot.
    DotRules::DotCell Cell() const;

private:
    engine::Handle<engine::GameObject> m_visual;
    engine::Handle<engine::UI::Image> m_image;
    engine::Vector2Int m_location;
    DotDataPtr m_data;
    DotDataPtr m_powerUpData;
    PowerUpAction m_powerUpAction;
    engine::Color m_color = engine::Color::white();
    std::function<void(bool)> m_onSelect;
    std::function<void(Dot*)> m_onPowerUpActivated;
    std::function<void(Dot*)> m_onConfigure;
    bool m_selected = false;
    bool m_popped = false;
    bool m_powerUp = false;
    int32_t m_popToken = 0;
};

// One segment of the chain line, from a dot to the next (or to the pointer).
class ChainLine : public engine::Behaviour {
public:
    void SetStart(engine::Vector3 p);
    void SetEnd(engine::Vector3 p);
    void SetColor(engine::Color colour);
    engine::Vector3 Start() const { return m_start; }
    engine::Vector3 End() const { return m_end; }
    engine::Color Colour() const { return m_colour; }
    float thickness = 26.0f;

private:
    void Rebuild();
    engine::Vector3 m_start, m_end;
    engine::Color m_colour = engine::Color::white();
};

// Draws the chain: one pooled segment per chain dot.
class LineController : public engine::Behaviour {
public:
    void SetLineTemplate(engine::Handle<ChainLine> line);
    void UpdatePositions(const std::vector<engine::Vector3>& positions, Dot* dot);
    void UpdateInput(engine::Vector3 position);
    void RemoveLastWaypoint();
    void Reset();
    const std::vector<engine::Handle<ChainLine>>& Lines() const { return m_lines; }

private:
    engine::Handle<ChainLine> m_line;
    std::vector<engine::Handle<ChainLine>> m_lines;
    std::unique_ptr<VLGrid::Pool<ChainLine>> m_pool;
};

// Adds nothing to the base factory; it only gives this mode a type of its own.
class DotfallFactory : public VLGrid::ElementFactory {};

// Counts are keyed by the kind's address. Two kinds with equal values count separately, and the
// key does not keep its kind alive.
struct GameData {
    std::map<const DotData*, int32_t> dotsCollected;
    int32_t totalDotsCollected = 0;
};

// Power-ups work on the board through this class: they read Board(), pop single dots found with
// GetDot(), then call QueueResolve() with the time those pops need.
class DotfallController : public VLGrid::BaseGridController {
public:
    void SetPowerUpManager(engine::Handle<PowerUpManager> manager) { m_powerUpManager = manager; }
    void SetLine(engine::Handle<LineController> line) { m_line = line; }

    engine::Handle<Dot> GetDot(engine::Vector3 localPosition) const;
    // Column first, then row. The result can be null, so test it before use.
    engine::Handle<Dot> GetDot(int32_t x, int32_t y) const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // Indexed as [column][row], the reverse of the row-wise numbering used for the starting kinds.
    std::vector<std::vector<engine::Handle<Dot>>> GetDots() const;
    std::vector<DotDataPtr> GetDotDatas() const;
    int32_t minSelectedRequirement() const;
    const std::shared_ptr<DotfallConfigData>& Config() const { return m_configData; }
    // The board as the rules see it.
    DotRules::DotBoard Board() const;

    void PopDots(const std::vector<engine::Handle<Dot>>& dots);
    void QueueResolve(float time);
    void PostResolveActions();
    void UnselectDots();
    bool IsAcceptableChain(const std::vector<engine::Handle<Dot>>& dots) const;

    void OnPressed(VLGrid::Slot* slot, engine::Vector3 position) override;
    void OnDragged(VLGrid::Slot* slot, engine::Vector3 position) override;
    void OnReleased(VLGrid::Slot* slot, engine::Vector3 position) override;
    void CancelInput() override;
    void Reset() override;
    virtual void ProcessSelection();

    // A random kind of the catalogue.
    DotDataPtr RandomDotData() const;
    // Refers to the live list, which changes with the selection; copy it to keep it.
    const std::vector<engine::Handle<Dot>>& Chain() const { return m_selectedDots; }
    // ResolveInProgress() and Resolving() read two different flags and are not interchangeable.
    bool ResolveInProgress() const { return m_resolveInProgress; }
    bool Resolving() const { return m_resolveRunning; }
    engine::tween::Ease FallEase() const { return m_fallEase; }
    float AnimateTime() const { return m_animateTime; }
    const GameData& Data() const { return m_gameData; }
    // Set-up at once (the controller does it on its first frame otherwise).
    void SetUpBoard();
    // Starting dots for the first set-up (cells column + row * width); empty: random.
    void SetStartingKinds(std::vector<DotDataPtr> kinds) { m_startingKinds = std::move(kinds); }

protected:
    void Start() override;

private:
    void SelectDot(Dot* dot);
    void PointerMoved(VLGrid::Slot* slot, engine::Vector3 position);
    void StartResolve(float time);
    // Static and given a handle instead of relying on this, so the coroutine can test after a wait
    // whether the controller still exists.
    static engine::Task ResolveTask(engine::Handle<DotfallController> self, float time);
    static engine::Task QueueResolveTask(engine::Handle<DotfallController> self);
    void RunResolve();

    engine::Handle<PowerUpManager> m_powerUpManager;
    engine::Handle<LineController> m_line;
    engine::Handle<Dot> m_selectedDot;
    GameData m_gameData;
    std::vector<engine::Vector3> m_positions;
    std::vector<engine::Handle<Dot>> m_selectedDots;
    engine::tween::Ease m_fallEase = engine::tween::Ease::OutBack;
    float m_animateTime = 0.3f;
    std::vector<engine::Handle<Dot>> m_disabledDots;
    bool m_resolveRunning = false;
    float m_queueResolveTime = 0.0f;
    bool m_queueWaiting = false;
    bool m_resolveInProgress = false;
    bool m_setUp = false;
    // The power-ups read their tuning from DotfallConfigRef, not from here; the two agree only
    // while both hold the same settings.
    std::shared_ptr<DotfallConfigData> m_configData;
    std::vector<DotDataPtr> m_startingKinds;
};
