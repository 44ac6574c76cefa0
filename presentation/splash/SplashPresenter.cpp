/*
 * Hands the splash interface a function that opens the splash pop-up and starts its fade, passing
 * the closing callback on to the pop-up.
 */
#include "presentation/splash/SplashPresenter.h"

#include <utility>

#include "core/debug/Debugger.h"
#include "core/startup/SplashScreenInterface.h"
#include "presentation/splash/SplashScreenUI.h"

void RegisterSplashPresenter() {
    ZUDiru::SplashScreen::SplashScreenInterface::SetPopUpPresenter(
        [](engine::Handle<engine::GameObject> splashPrefab, float splashLength, std::function<void()> onClosed) {
            engine::Handle<ZUDiru::UI::SplashScreenUI> splash =
                ZUDiru::UI::PopUpBase::ShowPopup<ZUDiru::UI::SplashScreenUI>(splashPrefab, std::move(onClosed));
            // Returning false tells the caller that no pop-up was made, so no fade will run.
            if (!splash) return false;
            ZUDiru::Debugging::Debugger::Log("Splash: shown for " + std::to_string(splashLength) + " seconds");
            splash->InitSplash(splashLength);
            return true;
        });
}
