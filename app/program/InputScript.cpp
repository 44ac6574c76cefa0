/*
 * Reads a text script of pointer events and feeds it to the engine's input frame by frame. Load
 * reads the file and leaves the work to Parse, which checks each line and sorts the events by
 * frame. LastFrame and FeedUpTo both rely on that order: one takes the last event, the other moves
 * a cursor forward and never looks back. InstallAsFeed gives the engine a private copy that starts
 * from the first event.
 */
#include "app/program/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/runtime/Screen.h"

namespace app {

namespace {

// Accepts the text only if all of it is a number in range: "12x" stops before the end, and a value
// too big for 32 bits reports an error.
bool ParseInt(const std::string& text, int32_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan", which are no screen positions, hence the isfinite
    // test.
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counts skipped lines as well, so the number in an error matches the one an editor shows.
        ++lineNumber;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string frame, finger, action, x, y, extra;
        words >> frame >> finger >> action >> x >> y;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // The words are read in order, so an empty y means that at least one of the five is
        // missing.
        if (y.empty()) return fail("expected: frame finger down|move|up x y");
        if (words >> extra) return fail("unexpected text after y");
        Event event;
        if (!ParseInt(frame, event.frame) || event.frame < 1) return fail("frame must be a whole number >= 1");
        if (!ParseInt(finger, event.finger) || event.finger < 0 || event.finger >= engine::Input::kMaxPointers)
            return fail("finger must be 0 to " + std::to_string(engine::Input::kMaxPointers - 1));
        if (action == "down") event.action = engine::PointerAction::Down;
        else if (action == "move") event.action = engine::PointerAction::Move;
        else if (action == "up") event.action = engine::PointerAction::Up;
        else return fail("action must be down, move or up");
        if (!ParseFloat(x, event.x) || !ParseFloat(y, event.y)) return fail("x and y must be numbers");
        script.m_events.push_back(event);
    }
    // Stable, so a down and an up in the same frame stay in the order written.
    std::stable_sort(script.m_events.begin(), script.m_events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<InputScript> script = Parse(text.str(), error);
    if (!script) error = path + ", " + error;
    return script;
}

int32_t InputScript::LastFrame() const { return m_events.empty() ? 0 : m_events.back().frame; }

void InputScript::FeedUpTo(int32_t frame, int32_t screenWidth, int32_t screenHeight) {
    // With a default width of 720, a window 540 wide scales by 0.75, so x = 360 lands at 270. A
    // size of zero or less leaves the points unscaled.
    const float sx = screenWidth > 0 ? static_cast<float>(screenWidth) / engine::Screen::kDefaultWidth : 1.0f;
    const float sy = screenHeight > 0 ? static_cast<float>(screenHeight) / engine::Screen::kDefaultHeight : 1.0f;
    // Uses <=, so events of frames that were passed over are still fed, late but in order.
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        const Event& e = m_events[m_next++];
        engine::Input::FeedPointer(e.finger, e.action, e.x * sx, e.y * sy);
    }
}

void InputScript::InstallAsFeed() const {
    // The feed owns this copy through the shared pointer, so it outlives the caller's script, and
    // copies of the lambda share one cursor. Screen size is read at each call, so a resized window
    // is followed.
    auto script = std::make_shared<InputScript>(*this);
    script->m_next = 0;
    engine::Input::SetFeed(
        [script](int32_t frame) { script->FeedUpTo(frame, engine::Screen::width(), engine::Screen::height()); });
}

}  // namespace app
