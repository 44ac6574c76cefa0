#include "meta/home/BrushvaleTabToolbarButton.h"

#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleSettings.h"

bool BrushvaleTabToolbarButton::MustBeLocked() const {
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    if (!settings || !settings->IsBrushvaleEnabled()) return true;
    return Vorlen::CurrentLevel() + 1 < settings->BrushvaleUnlockLevel();
}
