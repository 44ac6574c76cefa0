/*
 * Gives the engine tests a common base that starts each one from a reset engine, steps time by
 * hand and collects the log. Recorder components append their hook calls to one shared trace, and
 * a test takes that trace and compares it with the expected order. TakeTrace empties the trace as
 * it reads, so each comparison covers just what happened since the last one.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/time/Time.h"

namespace enginetest {

// Hook calls of Recorder components, as "name.Hook" entries.
inline std::vector<std::string>& Trace() {
    // A static inside an inline function is one object for the whole program, so all test files
    // that include this header share the same trace.
    static std::vector<std::string> trace;
    return trace;
}

// A clean engine per test with a manual clock, and the log captured.
// Reset runs again in TearDown so no callback of this test outlives its locals.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // Cleared after Reset, so entries from hooks that the reset may set off do not leak into
        // the test.
        Trace().clear();
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& text) { logs.emplace_back(level, text); });
    }
    void TearDown() override {
        engine::Engine::Reset();
        Trace().clear();
        // The sink captures `this`, so it has to go before the fixture is destroyed.
        engine::Log::SetSink(nullptr);
    }

    static void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }

    // Looks through everything logged since SetUp and matches part of the text, so a test need not
    // know the full message.
    bool Logged(engine::LogLevel level, const std::string& fragment) const {
        for (const auto& [l, text] : logs)
            if (l == level && text.find(fragment) != std::string::npos) return true;
        return false;
    }
    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& entry : logs)
            if (entry.first == level) ++n;
        return n;
    }

    std::vector<std::pair<engine::LogLevel, std::string>> logs;
};

class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string l = "R") : label(std::move(l)) {}
    std::string label;

protected:
    // Entries have the form "A.Update". The focus and pause hooks add their argument, as in
    // "A.Focus(true)".
    void Note(const char* hook) { Trace().push_back(label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Trace().push_back(label + ".Focus(" + (f ? "true" : "false") + ")"); }
    void OnApplicationPause(bool p) override { Trace().push_back(label + ".Pause(" + (p ? "true" : "false") + ")"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

// A do-nothing behaviour that hosts tasks.
class Host : public engine::Behaviour {};

inline engine::Handle<Recorder> MakeRecorder(const std::string& label, bool active = true) {
    auto go = engine::GameObject::Create(label);
    // Must come before AddComponent, which runs Awake and OnEnable at once on an active object.
    if (!active) go->SetActive(false);
    return go->AddComponent<Recorder>(label);
}

inline std::vector<std::string> TakeTrace() {
    auto t = std::move(Trace());
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    Trace().clear();
    return t;
}

}  // namespace enginetest
