#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::crash {

// What the suite's dependency check answers.
enum class DependencyStatus : int32_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// Desktop stand-in for the crash-reporting and analytics suite around the
// crash reporter: its start-up check and its analytics events. Events are kept
// (the last MAX_KEPT_EVENTS) and go to the crash report as breadcrumbs. Safe
// on any thread.
class CrashSuite {
public:
    static constexpr const char* EVENT_AD_IMPRESSION = "ad_impression";
    static constexpr const char* PARAMETER_AD_PLATFORM = "ad_platform";
    static constexpr const char* PARAMETER_AD_SOURCE = "ad_source";
    static constexpr const char* PARAMETER_AD_UNIT_NAME = "ad_unit_name";
    static constexpr const char* PARAMETER_AD_FORMAT = "ad_format";
    static constexpr const char* PARAMETER_VALUE = "value";
    static constexpr const char* PARAMETER_CURRENCY = "currency";
    static constexpr std::size_t MAX_KEPT_EVENTS = 64;

    using DependencyCallback = std::function<void(DependencyStatus)>;

    struct Parameter {
        std::string name;
        std::variant<std::string, double, int64_t> value;
    };
    struct Event {
        std::string name;
        std::vector<Parameter> parameters;
    };

    CrashSuite() = delete;

    // The desktop needs nothing installed: the answer (Available unless a test
    // says otherwise) comes at once, on the calling thread. Callers must not
    // rely on either.
    static void CheckAndFixDependencies(DependencyCallback done);
    static void SetDependencyStatus(DependencyStatus status);
    static const char* StatusName(DependencyStatus status);

    static void LogEvent(std::string_view name, std::vector<Parameter> parameters);
    static std::vector<Event> LoggedEvents();

    static void ResetForTests();
};

} // namespace platform::crash
