#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class RectTransform;
}

// The gift box on the level-complete screen. Opening plays the chest sound and
// the box's opening motion; when it ends the prize callback runs once. A box
// destroyed while its callback is still kept calls it then, so the prize is
// never lost with the view.
class BoxPrizeWidget : public engine::Behaviour {
public:
    static constexpr const char* ANIM_ANIM_PRIZEOPEN_01 = "Anim-PrizeOpen-01";
    static constexpr float OPEN_DURATION = 1.2f;

    BoxPrizeWidget() = default;
    BoxPrizeWidget(const BoxPrizeWidget&) = default;

    // The box body and its lid, moved by the opening.
    void SetParts(engine::Handle<engine::UI::RectTransform> box, engine::Handle<engine::UI::RectTransform> lid) {
        m_box = box;
        m_lid = lid;
    }

    void OpenBox(std::function<void()> onPrizeReceived);
    bool IsOpening() const { return m_opening; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Finish();

    engine::Handle<engine::UI::RectTransform> m_box;
    engine::Handle<engine::UI::RectTransform> m_lid;
    std::function<void()> m_onPrizeReceived;
    bool m_opening = false;
    float m_elapsed = 0.0f;
};
