#pragma once

#include <optional>
#include <string>

// The player's A/B-test memberships as analytics events.
class ABAnalytics {
public:
    static constexpr const char* EVENT_NAME = "ab_test";

    // One "ab_test" event (test name in string slot 0, variant in slot 1),
    // opened under a key and closed at once. Nothing when either name is
    // absent or analytics is not up.
    static void SendABTestData(const std::optional<std::string>& testName,
                               const std::optional<std::string>& variantName);
};
