/*
 * Routes the platform layer's messages to one process-wide sink. Write copies the sink under a
 * mutex and calls the copy after releasing it, and it falls back to stderr when the sink is empty
 * or throws.
 */
#include "platform/system/PlatformLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

// Built on first use, so static initialisers elsewhere can already log.
PlatformLog::Sink& CurrentSink()
{
    static PlatformLog::Sink sink;
    return sink;
}

void DefaultSink(PlatformLog::Level level, std::string_view text)
{
    if (level == PlatformLog::Level::Info)
        return;
    const char* tag = level == PlatformLog::Level::Error ? "error" : "warning";
    // A string_view need not end in a zero, so the precision bounds the read.
    std::fprintf(stderr, "[platform %s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

} // namespace

void PlatformLog::SetSink(Sink sink)
{
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void PlatformLog::Write(Level level, std::string_view text)
{
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    // Called outside the lock so a sink may log again or swap itself.
    try {
        if (sink)
            sink(level, text);
        else
            DefaultSink(level, text);
    } catch (...) {
        DefaultSink(level, text);
    }
}

} // namespace platform
