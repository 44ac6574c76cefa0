/*
 * Holds the thermal status and power-save flag in one mutex-guarded state and tells subscribers
 * when either changes. A setter stores the new value and copies the matching subscriptions under
 * the lock, then delivers to the copies after releasing it. Each copy shares an alive flag with
 * the stored subscription, which is how Unsubscribe and Reset reach notifications already on their
 * way.
 */
#include "platform/system/ThermalMonitor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Either thermal or powerSave is set, not both; the setters use this to pick their targets.
struct Subscription {
    ThermalMonitor::Token token = 0;
    ThermalMonitor::ThermalHandler thermal;
    ThermalMonitor::PowerSaveHandler powerSave;
    ThermalMonitor::Poster poster;
    // Cleared on Unsubscribe, so a notification already posted is dropped.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

struct MonitorState {
    ThermalStatus status = ThermalStatus::None;
    bool powerSave = false;
    bool listening = false;
    // Starts at 1 because 0 is the answer for a refused handler.
    ThermalMonitor::Token nextToken = 1;
    std::vector<Subscription> subscriptions;
};

std::mutex g_mutex;
MonitorState g_state;

ThermalMonitor::Token Add(Subscription subscription)
{
    std::lock_guard lock(g_mutex);
    subscription.token = g_state.nextToken++;
    // Kept in a local because the subscription is moved from before the return.
    const ThermalMonitor::Token token = subscription.token;
    g_state.subscriptions.push_back(std::move(subscription));
    return token;
}

void Deliver(const Subscription& subscription, std::function<void()> call)
{
    auto alive = subscription.alive;
    // The flag is tested when the call runs, not when it is posted. The lambda owns its share of
    // the flag and the handler, so it stays valid after the subscription is erased.
    auto guarded = [alive, call = std::move(call)] {
        if (alive->load())
            call();
    };
    // This covers the poster and a handler run in place. A handler that the poster runs later
    // throws in that later context, outside this try.
    try {
        if (subscription.poster)
            subscription.poster(std::move(guarded));
        else
            guarded();
    } catch (...) {
        // A failing subscriber must not stop the others.
    }
}

} // namespace

const char* ThermalStatusName(ThermalStatus status)
{
    switch (status) {
    case ThermalStatus::None: return "None";
    case ThermalStatus::Light: return "Light";
    case ThermalStatus::Moderate: return "Moderate";
    case ThermalStatus::Severe: return "Severe";
    case ThermalStatus::Critical: return "Critical";
    case ThermalStatus::Emergency: return "Emergency";
    case ThermalStatus::Shutdown: return "Shutdown";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "None";
}

void ThermalMonitor::StartListening()
{
    std::lock_guard lock(g_mutex);
    g_state.listening = true;
}

bool ThermalMonitor::IsListening()
{
    std::lock_guard lock(g_mutex);
    return g_state.listening;
}

ThermalStatus ThermalMonitor::CurrentThermalStatus()
{
    std::lock_guard lock(g_mutex);
    return g_state.status;
}

bool ThermalMonitor::IsPowerSaveMode()
{
    std::lock_guard lock(g_mutex);
    return g_state.powerSave;
}

ThermalMonitor::Token ThermalMonitor::SubscribeThermalStatusChanged(ThermalHandler handler, Poster poster)
{
    if (!handler)
        return 0;
    Subscription subscription;
    subscription.thermal = std::move(handler);
    subscription.poster = std::move(poster);
    return Add(std::move(subscription));
}

ThermalMonitor::Token ThermalMonitor::SubscribePowerSaveModeChanged(PowerSaveHandler handler, Poster poster)
{
    if (!handler)
        return 0;
    Subscription subscription;
    subscription.powerSave = std::move(handler);
    subscription.poster = std::move(poster);
    return Add(std::move(subscription));
}

void ThermalMonitor::Unsubscribe(Token token)
{
    std::lock_guard lock(g_mutex);
    auto& list = g_state.subscriptions;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->token == token) {
            // Clearing the flag also silences copies a setter has already taken; erasing alone
            // would stop only future changes.
            it->alive->store(false);
            list.erase(it);
            // The erase invalidates the iterator, so the loop must end here. An unknown token
            // falls through without effect.
            return;
        }
    }
}

void ThermalMonitor::SetThermalStatus(ThermalStatus status)
{
    std::vector<Subscription> targets;
    {
        std::lock_guard lock(g_mutex);
        if (g_state.status == status)
            return;
        g_state.status = status;
        // The value is stored even when nobody is told, and StartListening does not replay it. If
        // Severe is set before listening starts, setting Severe again afterwards notifies nobody.
        if (!g_state.listening)
            return;
        for (const Subscription& s : g_state.subscriptions)
            if (s.thermal)
                targets.push_back(s);
    }
    // Outside the lock: a handler may read the state or unsubscribe.
    for (const Subscription& s : targets)
        Deliver(s, [handler = s.thermal, status] { handler(status); });
}

void ThermalMonitor::SetPowerSaveMode(bool enabled)
{
    std::vector<Subscription> targets;
    {
        std::lock_guard lock(g_mutex);
        if (g_state.powerSave == enabled)
            return;
        g_state.powerSave = enabled;
        if (!g_state.listening)
            return;
        for (const Subscription& s : g_state.subscriptions)
            if (s.powerSave)
                targets.push_back(s);
    }
    // Handlers run without the lock, since the mutex is not recursive and one that calls back into
    // the monitor would deadlock.
    for (const Subscription& s : targets)
        Deliver(s, [handler = s.powerSave, enabled] { handler(enabled); });
}

void ThermalMonitor::Reset()
{
    std::lock_guard lock(g_mutex);
    // The flags go down before the list is dropped, so posted notifications from before the reset
    // stay silent.
    for (Subscription& s : g_state.subscriptions)
        s.alive->store(false);
    // Token numbers restart at 1, so a token from before the reset may match a newer subscription
    // and must not be used again.
    g_state = MonitorState{};
}

} // namespace platform
