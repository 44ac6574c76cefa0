/*
 * Pins two behaviours of the version helper: building the dotted version text to a requested
 * depth, and ordering two version texts number by number. The expected texts spell out the current
 * version, so changing that version means editing this table too.
 */
#include "core/utils/Application.h"

#include <gtest/gtest.h>

using ZUDiru::Utils::Application;

TEST(ApplicationVersionTest, BuildVersionByDepth)
{
    EXPECT_EQ(Application::GetApplicationVersion(), "1.0.0.2375");
    // A depth below 1 still gives one component, and a depth beyond the four real ones pads with
    // ".0", so 6 gives "1.0.0.2375.0.0".
    const std::pair<int32_t, const char*> cases[] = {
        {-3, "1"},         {0, "1"},           {1, "1"},
        {2, "1.0"},        {3, "1.0.0"},       {4, "1.0.0.2375"},
        {5, "1.0.0.2375.0"}, {6, "1.0.0.2375.0.0"},
    };
    for (const auto& [depth, text] : cases)
        EXPECT_EQ(Application::GetApplicationVersion(depth), text) << depth;
}

TEST(ApplicationVersionTest, PrecedesVersionComparesComponentsAsNumbers)
{
    struct Case {
        const char* version;
        const char* other;
        bool precedes;
    };
    // The order is strict, so equal versions give false. "1.2" precedes "1.10" because 2 < 10.
    const Case cases[] = {
        {"1.0.0", "1.0.1", true},
        {"1.0.1", "1.0.0", false},
        {"1.0.0.2375", "1.0.0.2375", false},
        {"1.2", "1.10", true},            // numbers, not text
        {"1.10", "1.9", false},
        {"2.0.0.1", "10.0", true},
        {"1.0.5", "1.0", false},          // components beyond other's are not compared
        {"1.0.0", "1.0.0.1", true},       // a missing component counts as 0
        {"1", "1.0", false},
        {"1.0.0.2375", "1.0.0.2375.0.1", true},
        {"", "0.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application::PrecedesVersion(c.version, c.other), c.precedes) << c.version << " vs " << c.other;
}
