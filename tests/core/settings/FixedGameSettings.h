/*
 * Gives tests a settings plug-in whose tree they set directly: the plug-in hands out the same
 * shared source that the test holds, so a tree swapped in the source is what the next read
 * returns.
 */
#pragma once

#include <memory>
#include <utility>

#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/IGameSettings.h"
#include "engine/scene/Handle.h"

namespace settingstest {

// A settings source whose tree a test can swap.
class FixedSettings : public VLGameSettings::IGameSettings {
public:
    void Initialise(engine::Handle<VLGameSettings::GameSettingsInterface>) override {}
    void DoOnApplicationPause(bool) override {}
    // Null until a test sets a tree. Readers who already hold the old tree keep it alive after a
    // swap.
    std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings() override { return tree; }
    std::shared_ptr<const VLGameSettings::GameSettings> tree;
};

// The settings plug-in over such a source.
class SettingsPlugin : public VLGameSettings::GameSettingsInterface {
public:
    explicit SettingsPlugin(std::shared_ptr<FixedSettings> source) : m_source(std::move(source)) {}
    std::shared_ptr<VLGameSettings::IGameSettings> GetGameSettingsServer() override { return m_source; }

private:
    std::shared_ptr<FixedSettings> m_source;
};

}  // namespace settingstest
