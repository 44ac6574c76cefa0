#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Where schemas read the values they stamp into events that come from other
// services: the analytics hub's session ids, the progress tracker, the usage
// statistics and the game settings (all through the facade, neutral while a
// service is missing), the platform and the attribution SDK. A hook installed
// here replaces the source of that value; the platform facts and the
// attribution device id come only from hooks. Main thread only.
namespace VLAnalytics::Analytics::AnalyticsCommonParameters {

// Build constants of this game.
inline constexpr const char* kSdkVersion = "9.0.1";
inline constexpr const char* kGameId = "timbertumble";

// Platform facts read into "player_created".
struct DeviceFacts {
    std::string model;
    std::string operatingSystem;
    std::string processorType;
    float screenDpi = 0.0f;
    int32_t screenHeight = 0;  // pixels
    int32_t screenWidth = 0;   // pixels
    int32_t systemMemoryMB = 0;
};

// The usage statistics' device tests, read into "app_session" STARTED.
struct DeviceTestResults {
    float networkBandwidth = 0.0f;
    int32_t availableDiskSpaceMB = 0;
    int32_t availableRamMB = 0;
};

struct Sources {
    // Usage statistics.
    std::function<std::string()> levelClientId;
    std::function<int32_t()> levelAttemptCount;
    std::function<int32_t()> bootCount;
    std::function<float()> stageAverageFrameRate;
    std::function<int64_t()> sessionGameplayMs;
    std::function<int64_t()> sessionAdWatchedMs;
    std::function<DeviceTestResults()> deviceTests;
    // Game settings: XPromo.EnableLowEndDeviceSupportTest.
    std::function<bool()> lowEndDeviceSupportTestEnabled;
    // Platform and attribution SDK.
    std::function<DeviceFacts()> deviceFacts;
    std::function<std::string()> attributionDeviceId;
};

// Replaces the hooks that are set in `sources`; empty hooks keep the current ones.
void Install(const Sources& sources);
// Back to the neutral defaults.
void ResetForTests();

// The analytics hub's SESSION_ID and ENGINE_SESSION_ID.
std::string GameSessionId();
std::string EngineSessionId();

// Progress tracker through the game facade; 0 / false without it.
int32_t CurrentLevel();
int32_t CurrentStage();
int32_t LastActiveLevel();
int32_t LastActiveStage();
bool IsStageActive();

std::string LevelClientId();
int32_t LevelAttemptCount();
int32_t BootCount();
float StageAverageFrameRate();
int64_t SessionGameplayMs();
int64_t SessionAdWatchedMs();
DeviceTestResults DeviceTests();
bool LowEndDeviceSupportTestEnabled();
DeviceFacts GetDeviceFacts();
std::string AttributionDeviceId();

// Saved "PUSH_NOTIFICATION_COUNT" through the core facade (0 without it).
int32_t PushNotificationCount();

}  // namespace VLAnalytics::Analytics::AnalyticsCommonParameters
