/*
 * Turns the command line into a ProgramOptions value in one pass from left to right. Arguments are
 * matched by their exact text, and an option with a value takes the argument after it. Small
 * parsers check numbers, the time server and web addresses, and accept a text only as a whole,
 * never a good start with a bad rest. The first bad argument ends the pass with a message in error
 * and no options at all, so a half-filled value never reaches the caller. An option given twice
 * keeps its last value.
 */
#include "app/program/ProgramOptions.h"

#include <charconv>

namespace app {

namespace {

// Passes only when the conversion uses up the whole text: "12" is fine, "12x" stops before the
// end, "" reports an error, and "-1" converts but fails the range test. A number too large for int
// fails through ec.
bool ParseFrameCount(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// "host" or "host:port"; an address with several colons (IPv6) takes no port here.
bool ParseServer(const std::string& text, std::string& host, std::optional<uint16_t>& port) {
    // Host and port are written before the checks, so they may have changed even when the answer
    // is false. The caller has to drop them then, as ParseProgramOptions does by returning
    // nullopt.
    host = text;
    // Forgets the port of an earlier --ntp-server: "a:99" followed by "b" must leave no port.
    port.reset();
    size_t colon = text.rfind(':');
    // The first and the last colon are the same one only when there is exactly one. "::1" has two
    // and stays whole as the host.
    if (colon != std::string::npos && text.find(':') == colon) {
        const std::string portText = text.substr(colon + 1);
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        // "host:" fails here too, because an empty port text gives the conversion nothing to read.
        // The upper bound keeps the cast to uint16_t from cutting off digits.
        if (ec != std::errc() || ptr != portText.data() + portText.size() || value == 0 || value > 65535) return false;
        port = static_cast<uint16_t>(value);
        // Drops the colon and the port: in "time:123" the colon is at 4, which leaves "time".
        host.resize(colon);
    }
    // Refuses an empty text, and also ":123", whose host is empty once the port is cut off.
    return !host.empty();
}

// The range test also turns away the special values from_chars can read: "inf" is above the upper
// bound, and "nan" fails every comparison. "0.5" passes, "0" does not.
bool ParseSeconds(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out > 0.0 && out <= 3600.0;
}

bool IsHttpAddress(const std::string& text) {
    for (const std::string scheme : {"http://", "https://"})
        if (text.size() > scheme.size() && text.compare(0, scheme.size(), scheme) == 0) return true;
    return false;
}

}  // namespace

// Expects args without the program's name. On success error is left untouched, so it means
// something only after nullopt.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args, std::string& error) {
    ProgramOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop's own step then passes over it: with "--frames" at 0
        // and "5" at 1, the next round starts at 2. The following argument is taken whatever it
        // looks like, so "--data-dir --headless" names a folder "--headless".
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            int frames = 0;
            if (!ParseFrameCount(*v, frames)) {
                error = "--frames takes a whole number >= 0";
                return std::nullopt;
            }
            // A stored 0 is not the same as no --frames, since the field is optional.
            options.frames = frames;
        } else if (arg == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            // An empty value is accepted and leaves the field as if the option had not been given.
            options.dataDir = *v;
        } else if (arg == "--content-dir") {
            const std::string* v = value("--content-dir");
            if (!v) return std::nullopt;
            options.contentDir = *v;
        } else if (arg == "--ntp-server") {
            const std::string* v = value("--ntp-server");
            if (!v) return std::nullopt;
            if (!ParseServer(*v, options.ntpHost, options.ntpPort)) {
                error = "--ntp-server takes HOST or HOST:PORT";
                return std::nullopt;
            }
        } else if (arg == "--input") {
            const std::string* v = value("--input");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--input takes a file";
                return std::nullopt;
            }
            options.inputScript = *v;
        } else if (arg == "--open-notification") {
            const std::string* v = value("--open-notification");
            if (!v) return std::nullopt;
            // An empty value still counts as given: the optional then holds an empty string
            // instead of nothing.
            options.openNotification = *v;
        } else if (arg == "--location-key") {
            const std::string* v = value("--location-key");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--location-key takes a key";
                return std::nullopt;
            }
            options.locationKey = *v;
        } else if (arg == "--ads-sdk-key") {
            const std::string* v = value("--ads-sdk-key");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--ads-sdk-key takes a key";
                return std::nullopt;
            }
            options.adsSdkKey = *v;
        } else if (std::string* address = arg == "--analytics-endpoint" ? &options.analyticsEndpoint
                                          : arg == "--liveops-content"  ? &options.liveOpsContent
                                          : arg == "--data-sheet-host"  ? &options.dataSheetHost
                                                                        : nullptr) {
            // Every remote address is an option of its own, and only http or https.
            const std::string* v = value(arg.c_str());
            if (!v) return std::nullopt;
            if (!IsHttpAddress(*v)) {
                // arg is still the option's own name, because it was bound before value() moved i
                // on.
                error = arg + " takes an http:// or https:// address";
                return std::nullopt;
            }
            *address = *v;
        } else if (arg == "--request-timeout") {
            const std::string* v = value("--request-timeout");
            if (!v) return std::nullopt;
            double seconds = 0.0;
            if (!ParseSeconds(*v, seconds)) {
                error = "--request-timeout takes seconds, more than 0 and at most 3600";
                return std::nullopt;
            }
            options.requestTimeout = seconds;
        } else if (arg == "--minigame") {
            const std::string* v = value("--minigame");
            if (!v) return std::nullopt;
            // RegisterMiniGameScene knows the same two names, so a new mini-game has to be added
            // in both places.
            if (*v != "dots" && *v != "merge") {
                error = "--minigame takes dots or merge";
                return std::nullopt;
            }
            options.minigame = *v;
        } else if (arg == "--sound") {
            options.sound = true;
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--dev-log") {
            options.devLog = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still ends in an error instead of
            // the help.
            options.showHelp = true;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

const char* ProgramUsage() {
    // Nothing ties this text to the parser; a new option has to be added here by hand.
    return "usage: timber-tumble [--headless] [--frames N] [--data-dir DIR] [--content-dir DIR] [--dev-log]\n"
           "                     [--offline] [--ntp-server HOST[:PORT]] [--open-notification DATA]\n"
           "                     [--location-key KEY] [--analytics-endpoint URL] [--data-sheet-host URL]\n"
           "                     [--liveops-content URL] [--request-timeout SECONDS] [--input FILE] [--sound]\n"
           "                     [--ads-sdk-key KEY]\n"
           "  --input FILE  headless: pointer events, one a line: frame finger down|move|up x y\n"
           "                (pixels, y up; frame 1 is the first)\n"
           "  --sound       headless: play the sound on the audio device, in real time\n"
           "  --minigame dots|merge  play a grid mini-game instead of the plank game\n";
}

}  // namespace app
