#include "tests/platform/files/IsolatedDataFolder.h"

namespace {
// The start-up object reads and writes the request cache in the data folder.
[[maybe_unused]] ::testing::Environment* const kIsolatedDataFolder =
    ::testing::AddGlobalTestEnvironment(new IsolatedDataFolder);
}  // namespace
