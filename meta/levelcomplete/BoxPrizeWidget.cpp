/*
 * Runs the gift box from OpenBox to its callback: Update derives the body and lid poses from the
 * same elapsed time, which keeps them in step, and Finish delivers the callback at the end or on
 * destruction.
 */
#include "meta/levelcomplete/BoxPrizeWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/debug/Debugger.h"
#include "engine/time/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/HudSounds.h"

void BoxPrizeWidget::OpenBox(std::function<void()> onPrizeReceived) {
    // A call during an opening is ignored along with its callback; the first one stays in place.
    if (m_opening) return;
    m_onPrizeReceived = std::move(onPrizeReceived);
    m_opening = true;
    m_elapsed = 0.0f;
    HudSounds::PlayOneShot(&VLAudio::AudioSoundList::chestOpened);
}

void BoxPrizeWidget::Update() {
    if (!m_opening) return;
    m_elapsed += engine::Time::deltaTime();
    const float t = std::min(1.0f, m_elapsed / OPEN_DURATION);
    // A shake, a squash, then the lid flies up and tilts away.
    if (engine::UI::RectTransform* box = m_box.get()) {
        // The swing starts with a range of 8 degrees and shrinks to 0 at t = 0.5; at t = 0.25 it
        // is 4.
        const float shake = t < 0.5f ? std::sin(t * 60.0f) * 8.0f * (0.5f - t) * 2.0f : 0.0f;
        box->transform()->SetLocalEulerAngles({0.0f, 0.0f, shake});
        // One full sine wave over the second half: t = 0.75 gives 1.12 wide and 0.88 high, and t =
        // 1 returns to about 1.
        const float squash = t < 0.5f ? 1.0f : 1.0f + 0.12f * std::sin((t - 0.5f) * 6.2832f);
        box->transform()->SetLocalScale({squash, 2.0f - squash, 1.0f});
    }
    if (engine::UI::RectTransform* lid = m_lid.get()) {
        const float lift = t < 0.5f ? 0.0f : (t - 0.5f) * 2.0f;
        lid->SetAnchoredPosition({lift * 60.0f, 70.0f + lift * 120.0f});
        lid->transform()->SetLocalEulerAngles({0.0f, 0.0f, -lift * 35.0f});
    }
    if (t >= 1.0f) Finish();
}

void BoxPrizeWidget::Finish() {
    m_opening = false;
    // Emptied before the call, so a callback that destroys the box or opens it again cannot run
    // twice.
    std::function<void()> callback = std::move(m_onPrizeReceived);
    m_onPrizeReceived = nullptr;
    if (!callback) return;
    try {
        callback();
    } catch (...) {
        ZUDiru::Debugging::Debugger::Error("BoxPrizeWidget: the prize callback failed");
    }
}

void BoxPrizeWidget::OnDestroy() {
    if (m_onPrizeReceived) Finish();
}
