/*
 * Keeps one replaceable progress callback and tidies what it returns.
 */
#include "meta/home/GiftProgress.h"

#include <algorithm>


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
    // The need is raised first because it is the clamp's upper bound: filled 3 of needed 0 becomes
    // 1 of 1.
    progress->needed = std::max(progress->needed, 1);
    progress->filled = std::clamp(progress->filled, 0, progress->needed);
    return progress;
}
