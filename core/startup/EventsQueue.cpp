#include "core/startup/EventsQueue.h"

#include <exception>
#include <utility>

#include "core/utils/ActionsDispatcher.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"

namespace ZUDiru {

using Debugging::Debugger;

EventsQueue::EventsQueue() : m_self(std::make_shared<EventsQueue*>(this)) {
    m_splashToken = Events::CoreEvents::OnSplashScreenCompleted.Subscribe(
        [this](bool splash) { OnSplashScreenCompleted(splash); }, this);
}

EventsQueue::~EventsQueue() {
    Events::CoreEvents::OnSplashScreenCompleted.Unsubscribe(m_splashToken);
}

void EventsQueue::OnSplashScreenCompleted(bool) {
    Events::CoreEvents::OnSplashScreenCompleted.Unsubscribe(m_splashToken);
    m_splashToken = 0;
    m_isQueueActive = true;
    TriggerQueue();
}

void EventsQueue::TriggerQueue() {
    if (!m_isQueueActive || m_activeEvent || m_priorityQueue.empty()) return;
    auto first = m_priorityQueue.begin();
    m_activeEvent = first->second;
    m_priorityQueue.erase(first);
    // A copy: the step may end itself (and clear m_activeEvent) while it runs.
    const Event step = *m_activeEvent;
    if (!step.fn) return;
    try {
        step.fn();
    } catch (const std::exception& e) {
        Debugger::Error("Event Queue - Step " + step.name + " failed: " + e.what());
    } catch (...) {
        Debugger::Error("Event Queue - Step " + step.name + " failed: unknown error");
    }
    // A failed step stays the running one: it may still end itself later, and
    // starting the next step on top of it could show two start-up prompts at once.
}

void EventsQueue::Subscribe(const Event& event, int32_t priority) {
    Debugger::Log("Event Queue - Subscribed " + event.name, SharedSystems::CORE);
    if (!event.fn) {
        Debugger::Error("Event Queue - Step " + event.name + " has no operation; not queued");
        return;
    }
    auto held = m_priorityQueue.find(priority);
    if (held != m_priorityQueue.end()) {
        bool queuedAlready = false;
        for (const auto& entry : m_priorityQueue) {
            if (entry.second == event) {
                queuedAlready = true;
                break;
            }
        }
        if (queuedAlready) return;
        Debugger::Error("Event Queue - Priority " + std::to_string(priority) + " already holds " +
                        held->second.name + "; " + event.name + " not queued");
        return;
    }
    m_priorityQueue.emplace(priority, event);
    TriggerQueue();
}

void EventsQueue::Unsubscribe(const Event& event) {
    Debugger::Log("Event Queue - Unsubscribed " + event.name, SharedSystems::CORE);
    if (m_activeEvent && *m_activeEvent == event) {
        m_activeEvent.reset();
        // The next step starts on the next pass, never inside the step that ends.
        Utils::ActionsDispatcher::Initialize();
        std::weak_ptr<EventsQueue*> self = m_self;
        Utils::ActionsDispatcher::Instance()->RunOnMainThread([self] {
            if (auto alive = self.lock()) (*alive)->TriggerQueue();
        });
        return;
    }
    for (auto it = m_priorityQueue.begin(); it != m_priorityQueue.end(); ++it) {
        if (it->second == event) {
            m_priorityQueue.erase(it);
            return;
        }
    }
}

}  // namespace ZUDiru
