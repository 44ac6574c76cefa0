/*
 * Routes engine log lines to one replaceable sink, or to stderr while none is set. The three level
 * helpers all go through Write, which copies the shared pointer to the current sink under the lock
 * and calls it after the lock is released. SetSink swaps that pointer under the same lock.
 */
#include "engine/runtime/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const Log::Sink>& SinkSlot() {
    static std::shared_ptr<const Log::Sink> sink;
    return sink;
}

void DefaultSink(LogLevel level, const std::string& text) {
    if (level == LogLevel::Message) return;
    static std::mutex stderrMutex;
    std::lock_guard<std::mutex> lock(stderrMutex);
    std::fprintf(stderr, "[engine] %s: %s\n", level == LogLevel::Warning ? "Warning" : "Error", text.c_str());
}

}  // namespace

void Log::Message(const std::string& text) { Write(LogLevel::Message, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    // Holding its own reference keeps the sink alive for this call even if SetSink replaces it
    // meanwhile.
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = SinkSlot();
    }
    try {
        // Called outside the lock so a sink may log or replace itself.
        if (sink && *sink) (*sink)(level, text);
        else DefaultSink(level, text);
    } catch (...) {
        // A failing sink must not take its caller down.
    }
}

void Log::SetSink(Sink sink) {
    std::shared_ptr<const Sink> next;
    // An empty function leaves next null, which sends Write back to DefaultSink.
    if (sink) next = std::make_shared<const Sink>(std::move(sink));
    std::lock_guard<std::mutex> lock(SinkMutex());
    SinkSlot() = std::move(next);
}

}  // namespace engine
