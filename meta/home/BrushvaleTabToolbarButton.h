#pragma once

#include "meta/home/TabToolbar.h"

// The rooms tab's lock: locked while the rooms are switched off (or their
// settings are not loaded) and while the current level index plus one is
// below the rooms' unlock level.
class BrushvaleTabToolbarButton : public LockTabUntilLevel {
public:
    static constexpr const char* TypeName = "BrushvaleTabToolbarButton";

    BrushvaleTabToolbarButton() = default;
    BrushvaleTabToolbarButton(const BrushvaleTabToolbarButton&) = default;
    bool MustBeLocked() const override;

protected:
    // Also when shown again and when the LiveOps data come after the first frame.
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;
};
