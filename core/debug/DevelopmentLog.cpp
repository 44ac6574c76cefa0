/*
 * Creates a folder, rotates the log found there and appends formatted lines to a fresh one. Open
 * does the folder and file steps and returns an object only once its stream is open. WriteLine
 * relies on that and may then be called from several threads.
 */
#include "core/debug/DevelopmentLog.h"

#include <filesystem>

#include "core/debug/Debugger.h"

namespace ZUDiru::Debugging {

namespace fs = std::filesystem;

DevelopmentLog::DevelopmentLog(std::string path) : m_path(std::move(path)) {}

std::unique_ptr<DevelopmentLog> DevelopmentLog::Open(const std::string& folder, std::string& error) {
    std::error_code ec;
    const fs::path dir(folder);
    fs::create_directories(dir, ec);
    if (ec) {
        error = "could not create folder '" + folder + "': " + ec.message();
        return nullptr;
    }
    const fs::path current = dir / std::string(Debugger::SAVE_FILE);
    const fs::path previous = dir / std::string(Debugger::PREVIOUS_SAVE_FILE);
    if (fs::exists(current, ec)) {
        fs::remove(previous, ec);  // rename over an existing file is not portable
        // A failed remove is ignored, because a rename that still cannot proceed reports its own
        // error below.
        ec.clear();
        fs::rename(current, previous, ec);
        if (ec) {
            error = "could not move '" + current.string() + "' aside: " + ec.message();
            return nullptr;
        }
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<DevelopmentLog> log(new DevelopmentLog(current.string()));
    // Binary mode keeps each '\n' a single byte on Windows too.
    log->m_out.open(current, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!log->m_out.is_open()) {
        error = "could not open '" + current.string() + "'";
        return nullptr;
    }
    return log;
}

void DevelopmentLog::WriteLine(int64_t epochMs, std::string_view severity, std::string_view channel,
                               std::string_view text) {
    std::string line = std::to_string(epochMs);
    line.append(" :: ").append(severity).append(" :: ").append(channel).append(" :: ").append(text);
    line.push_back('\n');
    // The line is built before locking, so threads wait only for the write and flush.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_out.write(line.data(), static_cast<std::streamsize>(line.size()));
    m_out.flush();
}

}  // namespace ZUDiru::Debugging
