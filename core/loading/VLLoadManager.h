#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace VLGameCore::Interface {
class GameCoreInterface;
}

namespace VLGameCore::LoadGame {

// The loading gate: keeps the loading screen on the main canvas while some
// object still holds it. When the last registered object unregisters, the
// screen goes, LoadScreenClosedEvent is raised, and the gate stays closed for
// the process.
//
// The wait for the first settings (VLLoadGameSettings) runs on the screen;
// without a screen (no template or no canvas) it runs on a small persistent
// object of its own, so the time-out still comes and an offline start-up
// goes on.
class VLLoadManager {
public:
    static constexpr const char* TIMER_OBJECT_NAME = "VLLoadGameSettings";

    VLLoadManager();
    ~VLLoadManager();
    VLLoadManager(const VLLoadManager&) = delete;
    VLLoadManager& operator=(const VLLoadManager&) = delete;

    // canvasObject: the object that carries the main UI canvas; either may be missing.
    void Initialise(engine::Handle<Interface::GameCoreInterface> gameCoreInterface,
                    engine::Handle<engine::GameObject> canvasObject);
    // A registered object is ignored.
    void AddObject(engine::Object* object);
    // Then checks whether the gate can close, registered or not.
    void UnregisterObject(engine::Object* object);
    void CheckIfAllObjectsDone();

    bool IsLoadingScreenFinished() const { return m_loadingScreenFinished; }
    bool IsRegistered(const engine::Object* object) const;
    size_t RegisteredCount() const { return m_objectsRegistered.size(); }
    // The screen, or none (never made, or closed).
    engine::Handle<engine::GameObject> GetLoadScreen() const { return m_loadScreen; }
    // The object that runs the settings wait: the screen, or the stand-in without one.
    engine::Handle<engine::GameObject> GetWaitObject() const;

private:
    std::vector<engine::Handle<engine::Object>> m_objectsRegistered;
    engine::Handle<engine::GameObject> m_loadScreen;
    engine::Handle<engine::GameObject> m_timerObject;
    bool m_loadingScreenFinished = false;
};

}  // namespace VLGameCore::LoadGame
