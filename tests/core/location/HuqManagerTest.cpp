/*
 * Checks when the location manager may start recording, by varying the settings tree, the device
 * region, the tracking consent and the API key, then counting running recorders and log lines.
 * Publish puts a device and a settings source on the facade, and the settings-updated event that a
 * test sends afterwards makes the manager act on them. The key and the consent are static, so they
 * can be set before or after a manager exists. The last test goes through the real start-up
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/location/HuqManager.h"
#include "core/location/VLHuqAndroidNative.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/services/Huq.h"
#include "tests/core/startup/BootedSdk.h"

using ZUDiru::Huq::HuqManager;
using ZUDiru::Native::Huq::VLHuqAndroidNative;
using VLGameSettings::GameSettingsEvents;

namespace {

constexpr const char* kKey = "0f8e6a52-3c1b-4d7e-9a40-5b2c8d1e7f36";

// Returns the region exactly as given, so "gb" stays lower case and "" stands for a device that
// knows no region.
class RegionDevice : public ZUDiru::Utils::DeviceSettings {
public:
    explicit RegionDevice(std::string region) : m_region(std::move(region)) {}
    std::string GetRegion() override { return m_region; }

private:
    std::string m_region;
};

// The defaults describe settings that allow a start: section present, switched on, "GB" listed. A
// test overrides only the leading fields it needs, so Remote{true, false} is a present but
// disabled section and Remote{false} is no section.
struct Remote {
    bool present = true;
    bool enabled = true;
    std::optional<std::vector<std::string>> countries = std::vector<std::string>{"GB"};
};

// Keeps three kinds of missing apart: present = false leaves out the whole section, countries =
// nullopt leaves the list unset, and an empty vector stores a list with nothing in it.
std::shared_ptr<const VLGameSettings::GameSettings> Tree(const Remote& remote) {
    return VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([&](VLGameSettings::StoredGameSettings& tree) {
        if (!remote.present) return;
        tree.SetHuq(VLGameSettings::MakeSnapshot<VLGameSettings::StoredHuq>([&](VLGameSettings::StoredHuq& huq) {
            huq.SetEnabled(remote.enabled);
            if (remote.countries) {
                std::vector<VLGameSettings::Text> list(remote.countries->begin(), remote.countries->end());
                huq.SetHuqCountries(VLGameSettings::MakeList(std::move(list)));
            }
        }));
    });
}

// The location manager on its own, over the facade's device region and settings tree.
class HuqManagerTest : public sdktest::BootedSdkTest {
protected:
    // No settings-updated event is sent here. The callers send it themselves once their HuqManager
    // exists.
    void Publish(const std::string& region, const Remote& remote) {
        ZUDiru::Debugging::Debugger::Init();
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("DeviceSettingsManager");
        engine::Handle<ZUDiru::Utils::DeviceSettingsManager> device =
            go->AddComponent<ZUDiru::Utils::DeviceSettingsManager>(std::make_unique<RegionDevice>(region));
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, device, nullptr, nullptr, nullptr,
                                                 {}, nullptr, {});
        engine::Handle<sdktest::FixedSettingsInterface> settings =
            engine::GameObject::Create("Settings")->AddComponent<sdktest::FixedSettingsInterface>();
        // Holding on to the source lets SetRemote swap the tree later under the same settings
        // manager.
        m_settingsSource = settings->source;
        m_settingsSource->tree = Tree(remote);
        m_settings = std::make_unique<VLGameSettings::GameSettingsManager>();
        m_settings->Initialise(settings);
        ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(m_settings.get());
    }
    // Swaps the tree silently; the caller still has to send the update event.
    void SetRemote(const Remote& remote) { m_settingsSource->tree = Tree(remote); }

    // The facade is given a raw pointer to this manager, so the fixture keeps it alive.
    std::unique_ptr<VLGameSettings::GameSettingsManager> m_settings;
    std::shared_ptr<sdktest::FixedSettingsInterface::Source> m_settingsSource;
};

}  // namespace

TEST_F(HuqManagerTest, StartsOnceWhenSettingsRegionConsentAndKeyAllAllowIt) {
    VLHuqAndroidNative::SetApiKey(kKey);
    // The device says "gb" while the list says "GB", so the start below also shows that letter
    // case does not block a match.
    Publish("gb", Remote{});
    HuqManager huq;
    EXPECT_FALSE(huq.IsRecording());

    // Settings and region allow it, but tracking is not allowed until consent says so.
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_FALSE(huq.IsRecording());
    EXPECT_FALSE(Logged("HUQ is now Initialised"));

    // Consent coming after the settings update starts the recorder at once, without a second
    // update.
    HuqManager::SetTrackingAllowed(true);
    EXPECT_TRUE(huq.IsRecording());
    EXPECT_EQ(platform::location::HandsetRecorder::RecordingCount(), 1);
    // Repeating either trigger must not start a second recorder or log the start again, so both
    // counts stay at 1.
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    HuqManager::SetTrackingAllowed(true);
    EXPECT_EQ(platform::location::HandsetRecorder::RecordingCount(), 1);
    EXPECT_EQ(CountLogged("MESSAGE CORE :: HUQ is now Initialised"), 1);

    // Consent withdrawn: the recorder stops; given again: it runs again.
    HuqManager::SetTrackingAllowed(false);
    EXPECT_FALSE(huq.IsRecording());
    EXPECT_EQ(platform::location::HandsetRecorder::RecordingCount(), 0);
    HuqManager::SetTrackingAllowed(true);
    EXPECT_TRUE(huq.IsRecording());

    // The key is a secret: no log line carries it.
    for (const std::string& line : Lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

TEST_F(HuqManagerTest, WithoutAKeyItNeverStartsAndSaysSoOnce) {
    // Region, settings and consent all allow a start here; only the key is left unset.
    Publish("GB", Remote{});
    HuqManager::SetTrackingAllowed(true);
    HuqManager huq;
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    // Taking consent away and giving it back offers another occasion to start, yet the warning is
    // still counted once.
    HuqManager::SetTrackingAllowed(false);
    HuqManager::SetTrackingAllowed(true);
    EXPECT_FALSE(huq.IsRecording());
    EXPECT_EQ(platform::location::HandsetRecorder::RecordingCount(), 0);
    EXPECT_EQ(CountLogged("WARNING CORE :: HUQ not started: no API key is set"), 1);
    EXPECT_FALSE(Logged("HUQ is now Initialised"));
}

TEST_F(HuqManagerTest, OnlyTheFirstSettingsUpdateDecides) {
    struct Case {
        const char* name;
        std::string region;
        Remote remote;
    };
    // Each row breaks one condition and leaves the rest in order, so that condition alone explains
    // the refusal. "FR", for instance, meets the default list {"GB"}.
    const std::vector<Case> cases = {
        {"disabled", "GB", Remote{true, false}},
        {"region not listed", "FR", Remote{}},
        {"no region", "", Remote{}},
        {"empty country list", "GB", Remote{true, true, std::vector<std::string>{}}},
        {"no country list", "GB", Remote{true, true, std::nullopt}},
        {"no section", "GB", Remote{false}},
    };
    for (const Case& c : cases) {
        // Key and consent are static, so they are set again after the reset and no row leans on
        // the one before.
        ResetAll();
        VLHuqAndroidNative::SetApiKey(kKey);
        HuqManager::SetTrackingAllowed(true);
        Publish(c.region, c.remote);
        HuqManager huq;
        GameSettingsEvents::SendGameSettingsUpdatedEvent();
        EXPECT_FALSE(huq.IsRecording()) << c.name;
        // A later update that would allow it changes nothing in this run.
        SetRemote(Remote{});
        GameSettingsEvents::SendGameSettingsUpdatedEvent();
        EXPECT_FALSE(huq.IsRecording()) << c.name;
        EXPECT_EQ(platform::location::HandsetRecorder::RecordingCount(), 0) << c.name;
    }
}

TEST_F(HuqManagerTest, TheStartUpMakesItFirstAndAnEmptyKeyIsTheDefault) {
    // Neither key nor consent is touched before booting, so the checks below see the values a
    // plain start has.
    engine::Handle<ZUDiru::Bootstrap> bootstrap = Boot();
    ASSERT_NE(bootstrap->GetHuqManager(), nullptr);
    EXPECT_FALSE(VLHuqAndroidNative::HasApiKey());
    EXPECT_FALSE(HuqManager::IsTrackingAllowed());
}
