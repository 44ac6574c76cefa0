/*
 * Drives a fill image and a count text, either from the rewards or from the home screen's source.
 * Set and the TweenFiller overloads choose the target, and Update moves the fill there frame by
 * frame. Immediate changes clear m_tweening so that a running tween cannot overwrite them.
 */
#include "meta/levelcomplete/PrizeProgressWidget.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "meta/home/GiftProgress.h"
#include "meta/levelcomplete/RewardsManager.h"

void PrizeProgressWidget::SetText(int32_t count) { SetText(count, RewardsManager::GetLevelModifier()); }

void PrizeProgressWidget::SetText(int32_t count, int32_t needed) {
    if (engine::UI::Text* text = m_text.get()) text->SetText(std::to_string(count) + "/" + std::to_string(needed));
}

void PrizeProgressWidget::ShowHomeSource() {
    m_tweening = false;
    const std::optional<GiftBoxProgress> progress = HomeGiftProgress::Current();
    if (!progress) {
        // An inactive object gets no updates; activating it runs OnEnable, which reads the source
        // again if so configured.
        gameObject()->SetActive(false);
        return;
    }
    if (engine::UI::Image* filler = m_filler.get())
        filler->SetFillAmount(static_cast<float>(progress->filled) / static_cast<float>(progress->needed));
    SetText(progress->filled, progress->needed);
}

float PrizeProgressWidget::Fill() const {
    engine::UI::Image* filler = m_filler.get();
    return filler ? filler->fillAmount() : 0.0f;
}

void PrizeProgressWidget::Set(int32_t level) {
    if (m_readsHomeSource) {
        ShowHomeSource();
        return;
    }
    engine::UI::Image* filler = m_filler.get();
    if (!filler) return;
    m_tweening = false;
    filler->SetFillAmount(RewardsManager::GetBoxRewardProgress(level));
    SetText(RewardsManager::GetCurrentProgressLevel(level));
}

void PrizeProgressWidget::TweenFiller() {
    if (!m_filler) return;
    if (m_readsHomeSource) {
        ShowHomeSource();
        return;
    }
    const float target = RewardsManager::GetBoxRewardProgress();
    m_from = Fill();
    m_elapsed = 0.0f;
    m_tweening = true;
    // Progress grows within a round, so a target below the current fill means a new round. From
    // 0.4 to 0.6 is a plain tween; from 0.8 to 0 runs to full instead.
    if (m_from <= target) {
        m_to = target;
        m_textAtEnd = -1;
        SetText(RewardsManager::GetCurrentProgressLevel());
    } else {
        // The bar has wrapped: a box was earned, so it fills up first.
        m_to = 1.0f;
        // Held back until the bar is full; -1 means no text is due at the end.
        m_textAtEnd = RewardsManager::GetLevelModifier();
    }
}

void PrizeProgressWidget::TweenFiller(float fill) {
    m_tweening = false;
    if (engine::UI::Image* filler = m_filler.get()) filler->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    SetText(RewardsManager::GetCurrentProgressLevel());
}

void PrizeProgressWidget::OnEnable() {
    if (m_configureOnEnable) Set(-1);
}

void PrizeProgressWidget::Update() {
    if (!m_tweening) return;
    engine::UI::Image* filler = m_filler.get();
    if (!filler) {
        m_tweening = false;
        return;
    }
    m_elapsed += engine::Time::deltaTime();
    const float t = std::min(1.0f, m_elapsed / TWEEN_FILLER_DURATION);
    // Eases out: halfway through the time, three quarters of the distance is covered, so 0.4 to
    // 0.6 stands at 0.55.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    filler->SetFillAmount(m_from + (m_to - m_from) * eased);
    if (t < 1.0f) return;
    m_tweening = false;
    if (m_textAtEnd >= 0) SetText(m_textAtEnd);
}
