/*
 * Gives live-ops tests a fixture whose content and data paths lie in one temporary directory and
 * whose platform log lines are kept for searching. A derived fixture that overrides SetUp or
 * TearDown must call the ones here, since they create the content folder, install the log sink and
 * remove it again.
 */
#pragma once

#include "platform/files/Files.h"
#include "platform/system/PlatformLog.h"
#include "tests/platform/files/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A shipped content folder and a data folder per test, and the platform log captured.
class LiveOpsFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformLog::SetSink([this](platform::PlatformLog::Level level, std::string_view text) {
            logs.emplace_back(level, std::string(text));
        });
        std::filesystem::create_directories(Content());
    }
    // The sink holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { platform::PlatformLog::SetSink(nullptr); }

    std::filesystem::path Content() const { return m_dir.Path() / "content"; }
    // Gives just the path; SetUp creates the content folder but not this one.
    std::filesystem::path Data() const { return m_dir.Path() / "data"; }

    void Ship(const std::string& name, const std::string& text) const
    {
        ASSERT_TRUE(platform::Files::WriteAtomic(Content() / name, text));
    }

    bool Logged(platform::PlatformLog::Level level, const std::string& fragment) const
    {
        for (const auto& [l, text] : logs) {
            if (l == level && text.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::pair<platform::PlatformLog::Level, std::string>> logs;

private:
    TempDir m_dir;
};
