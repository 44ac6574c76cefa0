/*
 * Works out the tab's lock from the settings and the current level, and refreshes it when the
 * smart objects report they are initialized.
 */
#include "meta/home/BrushvaleTabToolbarButton.h"

#include "presentation/vorlen/Vorlen.h"
#include "settings/callbacks/MySmartObjectsEvents.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleSettings.h"

bool BrushvaleTabToolbarButton::MustBeLocked() const {
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    if (!settings || !settings->IsBrushvaleEnabled()) return true;
    // An unlock level of 10 opens at level index 9, as 9 + 1 is not below 10.
    return Vorlen::CurrentLevel() + 1 < settings->BrushvaleUnlockLevel();
}

void BrushvaleTabToolbarButton::Awake() {
    Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Subscribe([this] { Refresh(); }, this);
}

void BrushvaleTabToolbarButton::OnDestroy() {
    Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.UnsubscribeOwner(this);
}
