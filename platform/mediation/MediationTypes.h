#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::mediation {

// The formats the mediation SDK serves; their names are the SDK's own.
enum class AdFormat : int32_t { Interstitial, Rewarded, Banner, Native };

// "INTER", "REWARDED", "BANNER", "NATIVE".
const char* FormatName(AdFormat format);

// What the SDK knows of one loaded ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;  // FormatName of the ad unit's format
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // set when the ad is shown
    std::string creativeIdentifier;
    double revenue = 0.0;  // US dollars for this impression; 0 when unknown
    std::string revenuePrecision;  // "exact", "estimated", "publisher_defined" or "undefined"
};

enum class ErrorCode : int32_t {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    AdDisplayFailed = -4205,
    NotInitialised = -5602,
};

// "NoFill", "NetworkTimeout", ...
const char* ErrorCodeName(ErrorCode code);

struct AdError {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;

    int32_t CodeValue() const { return static_cast<int32_t>(code); }
    const char* CodeName() const { return ErrorCodeName(code); }
};

struct Reward {
    std::string label;
    int32_t amount = 0;
};

struct NetworkInfo {
    std::string name;
    std::string adapterVersion;
    std::string sdkVersion;
};

// Handed to the initialised callback.
struct SdkConfiguration {
    std::string countryCode;
    std::vector<NetworkInfo> networks;
};

enum class BannerPosition : int32_t { TopCenter, BottomCenter };

struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Rgba&) const = default;
};

// The parts of a native ad a game lays out itself.
struct NativeAssets {
    std::string title;
    std::string body;
    std::string callToAction;
    std::string advertiser;
};

// How the next load of an ad unit turns out.
struct LoadScript {
    enum class Outcome { Fill, NoFill, Failure };
    Outcome outcome = Outcome::Fill;
    // Real seconds from the load call to its callback (never inside the call).
    double latencySeconds = 0.0;
    // Fill: what the loaded ad reports (the ad unit and format are filled in).
    std::string networkName = "Stand-in Network";
    double revenue = 0.001;
    std::string revenuePrecision = "estimated";
    // Failure: why.
    ErrorCode error = ErrorCode::NetworkError;
};

// How the next show of an ad unit's ad turns out.
struct ShowScript {
    // The ad fails to display (it is used up all the same).
    bool displayFails = false;
    // Seconds after display at which the viewer closes the ad; none: the
    // viewer decides (the presentation's close button, or the end card
    // closing by itself).
    std::optional<double> closeAfterSeconds;
    // The viewer taps the ad once, this long after display.
    std::optional<double> clickAfterSeconds;
    // Rewarded ads: when the reward callback comes for a video watched to its end.
    enum class RewardTiming { BeforeHidden, AfterHidden, Never };
    RewardTiming reward = RewardTiming::BeforeHidden;
    // AfterHidden: seconds between the hidden and the reward callbacks.
    double rewardDelaySeconds = 0.0;
};

// Whether and when the SDK reports that it is initialised.
struct InitScript {
    bool reportsInitialised = true;
    double latencySeconds = 0.0;
};

}  // namespace platform::mediation
