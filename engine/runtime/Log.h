#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Message, Warning, Error };

// Engine-level log sink. Core connects its logger with SetSink; until then
// warnings and errors go to stderr and messages are dropped. Thread safe.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Message(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // An empty sink restores the default one.
    static void SetSink(Sink sink);
};

}  // namespace engine
