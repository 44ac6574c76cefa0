#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Math.h"

namespace engine {

enum class PointerAction { Down, Move, Up };

// Pointer input per finger. The window (or a test) feeds raw events at any
// time; Engine::Step takes a snapshot at the start of each frame, so "went
// down" and "went up" are true for exactly one frame. A press and release
// within one frame reads as down, held and up in that frame.
// Positions are in pixels, y up. FeedPointer is thread safe; the reads are main thread.
class Input {
public:
    static constexpr int32_t kMaxPointers = 10;

    // Asked at the start of every snapshot, before it is taken, with the
    // frame's number (Time::frameCount): a scripted source feeds that frame's
    // events here. Main thread; Clear drops it.
    using Feed = std::function<void(int32_t frame)>;
    static void SetFeed(Feed feed);

    // Fingers outside [0, kMaxPointers) are ignored.
    static void FeedPointer(int32_t finger, PointerAction action, float x, float y);

    static bool GetPointerDown(int32_t finger);
    static bool GetPointer(int32_t finger);
    static bool GetPointerUp(int32_t finger);
    static Vector2 PointerPosition(int32_t finger);
    // Fingers held in this frame's snapshot.
    static int32_t PointerCount();
    // Releases every finger without an "up"; reads are false until pressed again.
    static void ResetInputAxes();
    static void Clear();
};

}  // namespace engine
