/*
 * Turns pointer events that arrive at any moment into a view that holds still for a frame.
 * FeedPointer records into raw under the mutex, InputSnapshot copies raw to frame and clears the
 * edge flags, and the getters read frame alone. Between snapshots, readers see a change only when
 * ResetInputAxes or Clear wipes the state.
 */
#include "engine/input/Input.h"

#include <array>
#include <mutex>

#include "engine/runtime/EngineInternal.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

struct RawFinger {
    bool held = false;
    // Kept apart from held, because a press and release between two snapshots leaves held false
    // and would otherwise go unseen.
    bool wentDown = false;  // since the last snapshot
    bool wentUp = false;
    Vector2 position;
};

struct FingerState {
    bool down = false;
    bool held = false;
    bool up = false;
    Vector2 position;
};

struct InputState {
    std::mutex mutex;
    std::array<RawFinger, Input::kMaxPointers> raw{};
    std::array<FingerState, Input::kMaxPointers> frame{};
    Input::Feed feed;  // main thread only
};

InputState& S() {
    static InputState s;
    return s;
}

bool Valid(int32_t finger) { return finger >= 0 && finger < Input::kMaxPointers; }

}  // namespace

namespace detail {
void InputSnapshot() {
    InputState& s = S();
    // Outside the lock: the feed calls FeedPointer.
    if (s.feed) {
        // Calls a copy, so a feed that calls SetFeed or Clear does not destroy the function while
        // it runs.
        Input::Feed feed = s.feed;
        feed(Time::frameCount());
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    for (size_t i = 0; i < s.raw.size(); ++i) {
        RawFinger& r = s.raw[i];
        FingerState& f = s.frame[i];
        f.down = r.wentDown;
        f.up = r.wentUp;
        // After a quick tap r.held is already false, but wentDown still makes the finger read as
        // held for this one frame.
        f.held = r.held || r.wentDown;
        f.position = r.position;
        r.wentDown = false;
        r.wentUp = false;
    }
}
}  // namespace detail

void Input::SetFeed(Feed feed) { S().feed = std::move(feed); }

void Input::FeedPointer(int32_t finger, PointerAction action, float x, float y) {
    if (!Valid(finger)) return;
    InputState& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    RawFinger& r = s.raw[static_cast<size_t>(finger)];
    r.position = {x, y};
    switch (action) {
        case PointerAction::Down:
            // A repeated Down while held raises no second edge, just as an Up without a press
            // raises none.
            if (!r.held) r.wentDown = true;
            r.held = true;
            break;
        case PointerAction::Up:
            if (r.held) r.wentUp = true;
            r.held = false;
            break;
        case PointerAction::Move:
            break;
    }
}

bool Input::GetPointerDown(int32_t finger) {
    if (!Valid(finger)) return false;
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().frame[static_cast<size_t>(finger)].down;
}

bool Input::GetPointer(int32_t finger) {
    if (!Valid(finger)) return false;
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().frame[static_cast<size_t>(finger)].held;
}

bool Input::GetPointerUp(int32_t finger) {
    if (!Valid(finger)) return false;
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().frame[static_cast<size_t>(finger)].up;
}

Vector2 Input::PointerPosition(int32_t finger) {
    if (!Valid(finger)) return {};
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().frame[static_cast<size_t>(finger)].position;
}

int32_t Input::PointerCount() {
    std::lock_guard<std::mutex> lock(S().mutex);
    int32_t n = 0;
    for (const auto& f : S().frame)
        if (f.held) ++n;
    return n;
}

void Input::ResetInputAxes() {
    std::lock_guard<std::mutex> lock(S().mutex);
    for (auto& f : S().frame) f.down = f.held = f.up = false;
    // With held cleared here, the later Up of a finger still on the screen raises no edge.
    for (auto& r : S().raw) r.held = r.wentDown = r.wentUp = false;
}

void Input::Clear() {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Resets positions too, which ResetInputAxes leaves alone.
    S().raw = {};
    S().frame = {};
    S().feed = nullptr;
}

}  // namespace engine
