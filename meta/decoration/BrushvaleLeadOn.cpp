/*
 * Chooses where the player goes after a won level, returning false when the level-complete screen
 * should start the next level itself; past the unlock level the choice and nextLevel pass to the
 * manager, which may still run nextLevel at once.
 */
#include "meta/decoration/BrushvaleLeadOn.h"

#include "engine/scene/Templates.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvalePopUps.h"
#include "meta/levelcomplete/LevelCompleteScreen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleSettings.h"

void BrushvaleLeadOn::Install() {
    LevelCompleteScreen::SetLeadOnHook(&BrushvaleLeadOn::LeadOn);
    LevelCompleteScreen::SetLeadOnContext("brushvale");
}

bool BrushvaleLeadOn::LeadOn(int32_t wonLevel, std::function<void()> nextLevel) {
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    if (!settings || !settings->IsBrushvaleEnabled()) return false;
    // The level just won is the current level index while the screen shows.
    const int32_t next = wonLevel + 1;
    const int32_t unlock = settings->BrushvaleUnlockLevel();
    // With an unlock level of 10, winning 9 shows the unlock pop-up, winning 8 returns false and
    // winning 10 goes on to the build flow.
    if (next == unlock) {
        if (!engine::Templates::IsRegistered(PopUpBrushvaleUnlocked::PREFAB_PATH)) return false;
        return static_cast<bool>(ZUDiru::UI::PopUpBase::ShowPopup<PopUpBrushvaleUnlocked>(PopUpBrushvaleUnlocked::PREFAB_PATH));
    }
    if (next < unlock) return false;
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (!manager) return false;
    manager->TryShowBrushvaleBuildFlow(std::move(nextLevel));
    return true;
}
