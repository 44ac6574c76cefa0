/*
 * Fills the stored survey section in the constructor from the model's General part, leaving the
 * defaults whole when either is missing.
 */
#include "settings/adapters/game/SurveyAdapter.h"

#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

SurveyAdapter::SurveyAdapter(const std::shared_ptr<const Model>& model) {
    if (!model) return;
    auto general = model->General();
    if (!general) return;
    SetEnabled(general->Enabled());
    SetSurveyUrl(ToText(general->SurveyUrl()));
    SetTimesToShowSurvey(general->TimesToShowSurvey());
    // First and loop thresholds are copied as separate boot and game counts; nothing here compares
    // them.
    SetFirstShowAfterXBoots(general->FirstShowAfterXBoots());
    SetFirstShowAfterXGames(general->FirstShowAfterXGames());
    SetLoopShowAfterXBoots(general->LoopShowAfterXBoots());
    SetLoopShowAfterXGames(general->LoopShowAfterXGames());
}

}  // namespace VLGameSettings
