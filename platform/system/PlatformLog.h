#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Where the platform layer reports its own failures. It cannot use the
// game's logger (that lives above us), so the program plugs one in here.
class PlatformLog {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    // nullptr restores the default: warnings and errors go to stderr.
    static void SetSink(Sink sink);

    static void Write(Level level, std::string_view text);
    static void Info(std::string_view text) { Write(Level::Info, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }
};

} // namespace platform
