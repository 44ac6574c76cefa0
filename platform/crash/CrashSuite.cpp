/*
 * Answers the start-up dependency check from a stored status and keeps the most recent analytics
 * events in memory. LogEvent stores the event under this file's own lock, releases it, and then
 * hands a one-line text form to CrashReporter::Record. Events are therefore kept even when the
 * reporter writes nothing, and the two locks are never held together by this code.
 */
#include "platform/crash/CrashSuite.h"

#include <charconv>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/crash/CrashReporter.h"

namespace platform::crash {

namespace {

struct State {
    std::mutex mutex;
    DependencyStatus status = DependencyStatus::Available;
    std::deque<CrashSuite::Event> events;
};

// Never destroyed, so calls made during process exit still find a live mutex. This State is
// separate from the reporter's, as each sits in its own file's unnamed namespace.
State& S()
{
    static State* state = new State();
    return *state;
}

std::string ValueText(const std::variant<std::string, double, int64_t>& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    // to_chars ignores the locale and gives the shortest text that reads back as the same number,
    // such as "0.5". No double or int64_t needs more than 24 characters.
    char buffer[32];
    std::to_chars_result result{};
    if (const auto* number = std::get_if<double>(&value))
        result = std::to_chars(buffer, buffer + sizeof buffer, *number);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, std::get<int64_t>(value));
    return std::string(buffer, result.ptr);
}

} // namespace

void CrashSuite::CheckAndFixDependencies(DependencyCallback done)
{
    DependencyStatus status;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        status = s.status;
    }
    // Called without the lock, so the callback may itself use CrashSuite. An empty callback is
    // skipped.
    if (done)
        done(status);
}

void CrashSuite::SetDependencyStatus(DependencyStatus status)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.status = status;
}

const char* CrashSuite::StatusName(DependencyStatus status)
{
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "UnavailableOther";
}

void CrashSuite::LogEvent(std::string_view name, std::vector<Parameter> parameters)
{
    // Builds text like "ad_impression ad_format=banner, value=0.5". This has to come before the
    // parameters are moved into the kept event.
    std::string text(name);
    for (size_t i = 0; i < parameters.size(); ++i) {
        text.append(i == 0 ? " " : ", ").append(parameters[i].name).append("=");
        text.append(ValueText(parameters[i].value));
    }
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.events.push_back(Event{std::string(name), std::move(parameters)});
        while (s.events.size() > MAX_KEPT_EVENTS)
            s.events.pop_front();
    }
    // The reporter trims this text to its breadcrumb limit; the kept event holds the parameters in
    // full.
    CrashReporter::Record("EVENT", text);
}

std::vector<CrashSuite::Event> CrashSuite::LoggedEvents()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // A copy, oldest event first, which later calls to LogEvent do not touch.
    return {s.events.begin(), s.events.end()};
}

void CrashSuite::ResetForTests()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.status = DependencyStatus::Available;
    s.events.clear();
}

} // namespace platform::crash
