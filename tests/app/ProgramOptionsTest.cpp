/*
 * Checks the command line parser: a full set of options comes back filled in, while a missing
 * value, a negative or half-numeric frame count or an unknown flag gives no options and an error
 * text.
 */
#include <gtest/gtest.h>

#include "app/ProgramOptions.h"

namespace {

using app::ParseProgramOptions;

TEST(ProgramOptions, ReadsEveryOption) {
    std::string error;
    auto options = ParseProgramOptions(
        {"--headless", "--frames", "600", "--data-dir", "/tmp/d", "--content-dir", "/tmp/c", "--dev-log"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 600);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->contentDir, "/tmp/c");
    EXPECT_TRUE(options->devLog);
}

TEST(ProgramOptions, RefusesBadArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "12x"}, {"--data-dir"}, {"--bogus"},
    };
    for (const auto& args : bad) {
        // Fresh for each case, so an earlier message cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(ParseProgramOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
