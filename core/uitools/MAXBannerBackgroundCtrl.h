#pragma once

#include "engine/scene/Behaviour.h"

// Marks a banner background that must stay hidden: whenever it would show
// (its first frame, each enable) it switches its own object off.
class MAXBannerBackgroundCtrl : public engine::Behaviour {
public:
    MAXBannerBackgroundCtrl() = default;
    MAXBannerBackgroundCtrl(const MAXBannerBackgroundCtrl&) = default;

protected:
    void OnEnable() override { Hide(); }
    void Start() override { Hide(); }

private:
    void Hide() {
        if (gameObject() && gameObject()->activeSelf()) gameObject()->SetActive(false);
    }
};
