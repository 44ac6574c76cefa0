#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ProgramOptions {
    bool headless = false;
    // Headless only: frames to step before quitting; none = until a signal.
    std::optional<int> frames;
    std::string dataDir;
    std::string contentDir;
    bool devLog = false;
    // No internet reachability is reported to the services.
    bool offline = false;
    // Time server for network time (--ntp-server HOST[:PORT]); none by default.
    std::string ntpHost;
    std::optional<uint16_t> ntpPort;
    // The run starts as if opened from a notification carrying this data (--open-notification DATA).
    std::optional<std::string> openNotification;
    // API key of the location SDK (--location-key KEY); none by default, and without one it never starts.
    std::string locationKey;
    // The ad-mediation account's SDK key (--ads-sdk-key KEY); none by default. Never logged.
    std::string adsSdkKey;
    // Where analytics batches go (--analytics-endpoint URL, http or https); none by
    // default, so events wait in the offline store unless the remote settings name one.
    std::string analyticsEndpoint;
    // Real seconds an HTTP exchange of the request queue may take (--request-timeout SECONDS); the queue's own by default.
    std::optional<double> requestTimeout;
    // Base address of the data-sheet host (--data-sheet-host URL); none by default.
    std::string dataSheetHost;
    // Where the LiveOps documents are downloaded from (--liveops-content URL); none by default,
    // so the shipped documents (or the local copy of an earlier download) are used.
    std::string liveOpsContent;
    // Headless only: timed pointer events to play (--input FILE, see InputScript).
    std::string inputScript;
    // Headless only: play the sound on the audio device too (--sound), frames paced in real time.
    bool sound = false;
    // Opens a grid mini-game instead of the plank game (--minigame dots|merge).
    std::string minigame;
    bool showHelp = false;
};

// Parses the command line; on a bad argument fills error and answers nullopt.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args, std::string& error);

const char* ProgramUsage();

}  // namespace app
