#pragma once

namespace Look {

// The survey's screen while its page is open in the browser: a toolbar with
// the view's tint and its done button, over the game's backdrop.
void RegisterSurveyView();

}  // namespace Look
