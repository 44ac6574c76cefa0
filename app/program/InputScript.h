#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace app {

// Timed pointer events for a scripted run, one a line:
//
//   frame finger down|move|up x y
//
// frame: the engine frame (1 = the first) whose input snapshot sees the
// event; finger: 0 to 9; x, y: pixels of the headless screen (720 x 1280),
// y up. On a screen of another size (a window) the points are scaled to it,
// so a script made headless lands on the same controls in a window of the
// same shape. Blank lines and lines starting with '#' are skipped. Lines need
// not be in frame order (they are sorted, keeping the file order within a
// frame).
class InputScript {
public:
    struct Event {
        int32_t frame = 0;
        int32_t finger = 0;
        engine::PointerAction action = engine::PointerAction::Down;
        float x = 0.0f;
        float y = 0.0f;
    };

    // The script of the text; nullopt with the line number and reason in error.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    const std::vector<Event>& Events() const { return m_events; }
    // The frame of the last event (0 when empty).
    int32_t LastFrame() const;

    // Feeds the events of frames up to this one that were not fed yet, scaled
    // from the headless screen to a screen of this size.
    void FeedUpTo(int32_t frame, int32_t screenWidth, int32_t screenHeight);
    // Installs the script as the engine's input feed (the script is copied).
    void InstallAsFeed() const;

private:
    std::vector<Event> m_events;
    size_t m_next = 0;
};

}  // namespace app
