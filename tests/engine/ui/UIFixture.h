/*
 * Shared helpers for UI tests: builders that put canvases, rectangles and images into the scene,
 * pointer calls that feed input and advance the engine, and probes that record the events reaching
 * an object. A typical test builds its objects, runs a frame, drives a finger through press, move
 * and release, and then compares rectangles or the shared trace. The builders run no frame
 * themselves, so whatever depends on the layout pass needs one before it is checked.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEvents.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace uitest {

// A UI test on the default 720 x 1280 screen.
class UITest : public enginetest::EngineTest {
protected:
    // A root canvas at one canvas unit per pixel unless a scale is given.
    static engine::Handle<engine::UI::Canvas> MakeCanvas(const std::string& name, int32_t sortingOrder = 0,
                                                         float scale = 1.0f) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::UI::RectTransform>();
        auto canvas = go->AddComponent<engine::UI::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        canvas->SetScaleFactor(scale);
        return canvas;
    }

    // A UI object under parent: anchors, pivot, anchored position and size delta.
    static engine::Handle<engine::UI::RectTransform> MakeRect(const std::string& name, engine::Transform* parent,
                                                              engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                                              engine::Vector2 position, engine::Vector2 size,
                                                              engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto go = engine::GameObject::Create(name);
        // Attached before the rectangle exists, keeping local values; the fields set below are
        // then relative to this parent from the start.
        go->transform()->SetParent(parent, false);
        auto rt = go->AddComponent<engine::UI::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    // A raycast-target image covering [x, x+w] x [y, y+h] of a pixel-scaled canvas (lower-left anchored).
    static engine::Handle<engine::UI::Image> MakeBox(const std::string& name, engine::Transform* parent, float x,
                                                     float y, float w, float h,
                                                     engine::Color color = engine::Color::white()) {
        // With anchors and pivot at zero, x and y are the distance from the parent's lower-left
        // corner to the box's own, and w and h are its full size.
        auto rt = MakeRect(name, parent, {0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0});
        return rt->gameObject()->AddComponent<engine::UI::Image>(color);
    }

    // Each pointer step feeds one event and runs one frame, so its effects can be checked on
    // return and successive steps fall in separate frames. Calls with different finger numbers can
    // be interleaved to act as several touches.
    static void Down(float x, float y, int32_t finger = 0) {
        engine::Input::FeedPointer(finger, engine::PointerAction::Down, x, y);
        Frames(1);
    }
    static void MoveTo(float x, float y, int32_t finger = 0) {
        engine::Input::FeedPointer(finger, engine::PointerAction::Move, x, y);
        Frames(1);
    }
    static void Up(float x, float y, int32_t finger = 0) {
        engine::Input::FeedPointer(finger, engine::PointerAction::Up, x, y);
        Frames(1);
    }
    // Takes two frames; press and release share one point, so no movement can turn the tap into a
    // drag.
    static void Tap(float x, float y, int32_t finger = 0) {
        Down(x, y, finger);
        Up(x, y, finger);
    }
};

// Records the pointer events it gets as "name.Event" in the shared trace.
class PointerProbe : public engine::Behaviour,
                     public engine::UI::IPointerDownHandler,
                     public engine::UI::IPointerUpHandler,
                     public engine::UI::IPointerClickHandler,
                     public engine::UI::IPointerEnterHandler,
                     public engine::UI::IPointerExitHandler {
public:
    explicit PointerProbe(std::string label) : m_label(std::move(label)) {}
    void OnPointerDown(engine::UI::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(engine::UI::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(engine::UI::PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(engine::UI::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(engine::UI::PointerEventData&) override { Note("Exit"); }

private:
    // The label keeps several probes apart in the one trace, which also shows the order of events
    // between them.
    void Note(const char* what) { enginetest::Trace().push_back(m_label + "." + what); }
    std::string m_label;
};

// Records a drag in the shared trace and keeps its numbers for checking. Entries carry no label,
// so they do not tell which of several drag probes wrote them.
class DragProbe : public engine::Behaviour,
                  public engine::UI::IBeginDragHandler,
                  public engine::UI::IDragHandler,
                  public engine::UI::IEndDragHandler {
public:
    void OnBeginDrag(engine::UI::PointerEventData& e) override {
        enginetest::Trace().push_back("BeginDrag");
        starts.push_back(e.position);
    }
    void OnDrag(engine::UI::PointerEventData& e) override {
        enginetest::Trace().push_back("Drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(engine::UI::PointerEventData&) override { enginetest::Trace().push_back("EndDrag"); }
    // Gains one entry for each drag begun, while the deltas gain one for each drag event; neither
    // is emptied between drags.
    std::vector<engine::Vector2> starts;
    std::vector<engine::Vector2> deltas;
};

// Compares field by field within 0.001, so a failure shows which number is off, and the text tells
// which case or step it belongs to. Being inline lets several test sources include this header
// without defining the function twice.
inline void ExpectRect(const engine::Rect& r, const engine::Rect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

}  // namespace uitest
