/*
 * Keeps a list of the objects that still hold the start-up back and takes the loading screen down
 * once that list is empty. Initialise puts the settings wait either on the screen or on a separate
 * timer object; AddObject and UnregisterObject then edit the list, and unregistering ends in the
 * check that may close the gate. Closing happens once, because the finished flag is set there and
 * not cleared again. An object that must hold the gate has to be added before the last other
 * holder leaves.
 */
#include "core/loading/VLLoadManager.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/VLLoadEvents.h"
#include "core/facade/GameCoreInterface.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/utils/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace VLGameCore::LoadGame {

using ZUDiru::Debugging::Debugger;

namespace {

void Log(const std::string& text) { Debugger::Log(text, ::SharedSystems::LOADING); }

// The pointer is dereferenced, so it must not be null; both callers test it first.
std::string FullTypeName(const engine::Object* object) { return ZUDiru::Utils::DemangledTypeName(typeid(*object)); }

bool Same(const engine::Handle<engine::Object>& entry, const engine::Object* object) {
    return entry.get() == object;
}

}  // namespace

VLLoadManager::VLLoadManager() = default;
VLLoadManager::~VLLoadManager() = default;

void VLLoadManager::Initialise(engine::Handle<Interface::GameCoreInterface> gameCoreInterface,
                               engine::Handle<engine::GameObject> canvasObject) {
    Log("VLLoadManager Initialise");
    Interface::GameCoreInterface* gameCore = gameCoreInterface.get();
    // Without a game core the template stays empty, which leads to the timer object below.
    engine::Handle<engine::GameObject> screenTemplate = gameCore ? gameCore->GetLoadingScreenPrefab() : nullptr;
    if (screenTemplate && canvasObject) {
        m_loadScreen = engine::Object::Instantiate(screenTemplate.get(), canvasObject->transform());
        if (engine::GameObject* screen = m_loadScreen.get()) {
            screen->AddComponent<VLLoadGameSettings>();
            engine::Object::DontDestroyOnLoad(screen);
            // Returning here keeps a second VLLoadGameSettings from being made on the timer
            // object.
            return;
        }
        Debugger::Warning("VLLoadManager the loading screen could not be made; waiting without it.",
                          ::SharedSystems::LOADING);
    }
    // Without a screen nothing would ever time the wait for settings out, and
    // an offline start-up would wait for them for ever.
    m_timerObject = engine::GameObject::Create(TIMER_OBJECT_NAME);
    if (engine::GameObject* timer = m_timerObject.get()) {
        engine::Object::DontDestroyOnLoad(timer);
        timer->AddComponent<VLLoadGameSettings>();
    }
}

bool VLLoadManager::IsRegistered(const engine::Object* object) const {
    if (!object) return false;
    return std::any_of(m_objectsRegistered.begin(), m_objectsRegistered.end(),
                       [object](const engine::Handle<engine::Object>& entry) { return Same(entry, object); });
}

void VLLoadManager::AddObject(engine::Object* object) {
    // Adding an object twice keeps one entry, so a single UnregisterObject releases it however
    // often it was added.
    if (!object || IsRegistered(object)) return;
    Log("VLLoadManager Added object to a list " + FullTypeName(object));
    m_objectsRegistered.emplace_back(object);
}

void VLLoadManager::UnregisterObject(engine::Object* object) {
    if (object && IsRegistered(object)) {
        Log("VLLoadManager Removed object from a list " + FullTypeName(object));
        m_objectsRegistered.erase(std::remove_if(m_objectsRegistered.begin(), m_objectsRegistered.end(),
                                                 [object](const engine::Handle<engine::Object>& entry) {
                                                     return Same(entry, object);
                                                 }),
                                  m_objectsRegistered.end());
    }
    // Runs even when nothing was removed: a call with null or an unknown object closes the gate if
    // the list is already empty.
    CheckIfAllObjectsDone();
}

void VLLoadManager::CheckIfAllObjectsDone() {
    if (!m_objectsRegistered.empty() || m_loadingScreenFinished) return;
    Log("VLLoadManager all objects are unregistered, self destructing.");
    // Set before the destroying and the event, so that a handler which unregisters something
    // meanwhile comes back into this check and returns at once.
    m_loadingScreenFinished = true;
    if (engine::GameObject* screen = m_loadScreen.get()) engine::Object::Destroy(screen);
    if (engine::GameObject* timer = m_timerObject.get()) engine::Object::Destroy(timer);
    // Both handles are emptied before the event, so its subscribers already get no screen and no
    // wait object from the getters.
    m_loadScreen.Reset();
    m_timerObject.Reset();
    Events::VLLoadEvents::SendLoadScreenClosedEvent();
}

engine::Handle<engine::GameObject> VLLoadManager::GetWaitObject() const {
    return m_loadScreen ? m_loadScreen : m_timerObject;
}

}  // namespace VLGameCore::LoadGame
