/*
 * Checks IsSafeId against a table of accepted and refused ids.
 */
#include "platform/liveops/LiveOpsIds.h"

#include <gtest/gtest.h>

#include <string>

using platform::liveops::IsSafeId;

TEST(LiveOpsIdsTest, OnlyPlainIdsReachPaths)
{
    struct Case {
        std::string id;
        bool safe;
    };
    // The id with a zero byte needs its explicit length of 5, or the string would end at "nul" and
    // be a plain id. The last two rows pin the length limit: 128 characters pass, 129 do not.
    const Case cases[] = {
        {"LocalUser", true},
        {"u0123456789abcdef", true},
        {"Settings.Core", true},
        {"profile_data-2", true},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"a..b", false},
        {"../etc", false},
        {"a/b", false},
        {"a\\b", false},
        {"/abs", false},
        {"space id", false},
        {std::string("nul\0x", 5), false},
        {"caf\xc3\xa9", false},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeId(c.id), c.safe) << "id: " << c.id;
}
