#include "meta/home/GiftProgress.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

namespace {

HomeGiftProgress::Source& TheSource() {
    static HomeGiftProgress::Source source;
    return source;
}

}  // namespace

void HomeGiftProgress::SetSource(Source source) { TheSource() = std::move(source); }

std::optional<GiftBoxProgress> HomeGiftProgress::Current() {
    const Source& source = TheSource();
    if (!source) return std::nullopt;
    std::optional<GiftBoxProgress> progress = source();
    if (!progress) return std::nullopt;
    progress->needed = std::max(progress->needed, 1);
    progress->filled = std::clamp(progress->filled, 0, progress->needed);
    return progress;
}

void HomeGiftBar::Start() {
    if (!m_set) Set(-1);
}

void HomeGiftBar::Set(int32_t) { Show(false); }

void HomeGiftBar::TweenFiller() { Show(true); }

void HomeGiftBar::Show(bool tween) {
    m_set = true;
    const std::optional<GiftBoxProgress> progress = HomeGiftProgress::Current();
    gameObject()->SetActive(progress.has_value());
    if (!progress) return;
    m_shownFill = static_cast<float>(progress->filled) / static_cast<float>(progress->needed);
    if (engine::UI::Text* count = m_count.get())
        count->SetText(std::to_string(progress->filled) + "/" + std::to_string(progress->needed));
    engine::UI::Image* fill = m_fill.get();
    if (!fill) return;
    engine::tween::DOKill(fill);
    if (tween)
        engine::tween::DOFillAmount(fill, m_shownFill, 0.6f);
    else
        fill->SetFillAmount(m_shownFill);
}
