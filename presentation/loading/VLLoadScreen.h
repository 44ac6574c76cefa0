#pragma once

#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace VLLocalisation::Localisation {
class TextWrapper;
}

namespace VLGameCore::LoadGame {

// On the loading-screen template: puts the localised loading text
// ("LoadingScreen.Loading") on the screen's text on its first frame.
class VLLoadScreen : public engine::Behaviour {
public:
    static constexpr const char* LOADING_TEXT_KEY = "LoadingScreen.Loading";

    VLLoadScreen() = default;
    VLLoadScreen(const VLLoadScreen&) = default;

    // Template set-up.
    void SetLoadingText(engine::Handle<VLLocalisation::Localisation::TextWrapper> text) {
        m_loadingText = std::move(text);
    }
    engine::Handle<VLLocalisation::Localisation::TextWrapper> GetLoadingText() const { return m_loadingText; }

protected:
    void Start() override;

private:
    engine::Handle<VLLocalisation::Localisation::TextWrapper> m_loadingText;
};

}  // namespace VLGameCore::LoadGame
