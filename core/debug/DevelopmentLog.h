#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ZUDiru::Debugging {

// Optional log file for development runs. Lines may come from any thread;
// each is flushed at once so a crash keeps everything written before it.
class DevelopmentLog {
public:
    // Moves an existing current log in the folder aside as the previous one (replacing an
    // older previous log) and starts a fresh file. Null on failure, with the reason in error.
    static std::unique_ptr<DevelopmentLog> Open(const std::string& folder, std::string& error);

    // Appends "{epochMs} :: {severity} :: {channel} :: {text}".
    void WriteLine(int64_t epochMs, std::string_view severity, std::string_view channel,
                   std::string_view text);

    const std::string& Path() const { return m_path; }

private:
    explicit DevelopmentLog(std::string path);

    std::string m_path;
    std::mutex m_mutex;
    std::ofstream m_out;
};

}  // namespace ZUDiru::Debugging
