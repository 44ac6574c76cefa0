#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Event.h"

namespace ZUDiru {

// The start-up step queue: services that want the player's attention at
// start-up queue one step per priority. Nothing runs before the splash has
// completed; then the steps run one at a time, lowest priority first. A step
// ends by unsubscribing itself, and the next one starts on the main-thread
// dispatcher's next pass. Main thread only.
class EventsQueue {
public:
    // A step. Two steps are the same when they have the same owner and name
    // (the operation's name, e.g. "TryShowGDPRPopUp"); the name also goes to the log.
    struct Event {
        std::string name;
        const void* owner = nullptr;
        std::function<void()> fn;

        bool operator==(const Event& other) const { return owner == other.owner && name == other.name; }
    };

    EventsQueue();
    ~EventsQueue();
    EventsQueue(const EventsQueue&) = delete;
    EventsQueue& operator=(const EventsQueue&) = delete;

    // A priority that already holds another step is refused with an error line.
    // The same step under the priority it holds is ignored; under a second free
    // priority it is queued (and runs) twice.
    void Subscribe(const Event& event, int32_t priority);
    // Ends the step when it is running (the next starts on the next dispatcher
    // pass); takes it out of the queue when it is waiting.
    void Unsubscribe(const Event& event);

    bool IsQueueActive() const { return m_isQueueActive; }
    bool HasActiveEvent() const { return m_activeEvent.has_value(); }
    size_t PendingCount() const { return m_priorityQueue.size(); }

private:
    void TriggerQueue();
    void OnSplashScreenCompleted(bool splash);

    std::map<int32_t, Event> m_priorityQueue;
    bool m_isQueueActive = false;
    std::optional<Event> m_activeEvent;
    engine::EventToken m_splashToken = 0;
    // Lets a dispatcher pass queued earlier see that this queue is gone.
    std::shared_ptr<EventsQueue*> m_self;
};

}  // namespace ZUDiru
