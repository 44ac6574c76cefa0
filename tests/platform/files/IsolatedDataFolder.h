#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/files/DataFolder.h"
#include "tests/platform/files/TempDir.h"

// Points the data folder of a whole test program at a private temporary
// folder, so no test reads or writes the player's own (the request cache that
// the start-up object reads and writes among them). Register it once per
// program with ::testing::AddGlobalTestEnvironment.
class IsolatedDataFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<TempDir>();
        platform::DataFolder::SetPath(m_dir->Path());
    }
    void TearDown() override
    {
        platform::DataFolder::Reset();
        m_dir.reset();
    }

private:
    std::unique_ptr<TempDir> m_dir;
};
