/*
 * Puts the program's static services back to a starting state and gives tests two ways to look at
 * a frame: searching its draw commands for a text, and saving it as a picture. The fixtures run
 * the reset both before and after a test, because singletons, event subscribers and preferences
 * live as long as the process and would carry over into the next test. The picture helper takes
 * the last drawing the frame renderer kept, so a frame has to be stepped before it is called.
 */
#pragma once

// What the tests of the program's own start-up share: a reset of every static
// service between tests, and the pictures a test may paint of its frames.

#include <cstdlib>
#include <string>

#include "analytics/redshift/RedshiftAnalyticsProvider.h"
#include "app/window/Painter.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/consent/GDPRManager.h"
#include "core/debug/Debugger.h"
#include "core/device/DeviceSettings.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/events/VLLoadEvents.h"
#include "core/facade/Umbrella.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/time/NTPServerTimeManager.h"
#include "engine/render/DisplayList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/store/Prefs.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/server/BalancyServerInterface.h"
#include "tests/app/window/PaintCanvas.h"

namespace apptest {

inline void ResetStatics() {
    engine::Engine::Reset();
    ZUDiru::Umbrella::ResetForTests();
    ZUDiru::Events::CoreEvents::ResetForTests();
    ZUDiru::UI::UIEvents::ResetForTests();
    VLGameCore::Events::GameCoreEvents::ResetForTests();
    VLGameCore::Events::VLLoadEvents::ResetForTests();
    VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Clear();
    ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
    ZUDiru::UI::PopUpBase::ResetForTests();
    ZUDiru::Bootstrap::ClearInstallers();
    ZUDiru::Utils::NTPServerTimeManager::ResetForTests();
    VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
    VLAnalytics::Analytics::RedshiftAnalyticsProvider::ResetForTests();
    GameplayEvents::ResetForTests();
    GameManager::ResetForTests();
    Vorlen::ResetForTests();
    ZUDiru::Debugging::Debugger::ResetForTests();
    // A test's opener may capture that test's locals by reference, so it has to be dropped before
    // a later test opens an address.
    engine::Application::SetUrlOpener(nullptr);
    BalancyServerInterface::ResetLiveOpsForTests();
    platform::Prefs::Reset();
    CameraMainController::ResetBoardViewport();
    // Without this, a region forced by one test would decide the consent rules of the next.
    ZUDiru::Utils::DeviceSettings::SetRegionOverride(std::nullopt);
    DEZEZO::GDPR::GDPRManager::ResetForTests();
    platform::consent::ConsentSdk::ResetForTests();
    platform::attribution::AttributionSdk::ResetForTests();
}

// Compares the whole text of one command, so "Level 1" does not match "Level 1 cleared!" or "Level
// 12".
inline bool HasText(const engine::render::DisplayList& list, const std::string& text) {
    for (const auto& c : list.commands)
        if (c.kind == engine::render::DrawKind::Text && c.text == text) return true;
    return false;
}

// With TT_PAINT_LOOK=prefix, paints the last frame's drawing to prefix-name.ppm to look at.
inline void Paint(const std::string& name) {
    const char* prefix = std::getenv("TT_PAINT_LOOK");
    // An unset and an empty variable both mean no pictures.
    if (!prefix || !*prefix) return;
    const engine::render::DisplayList& list = engine::render::LastDisplayList();
    app::testing::PaintCanvas canvas(list.screenWidth, list.screenHeight);
    // A canvas that can't be set up skips the picture without failing the test.
    if (!canvas.ready()) return;
    app::Painter painter;
    painter.Paint(list, canvas.width(), canvas.height());
    canvas.Read();
    canvas.SavePpm(std::string(prefix) + "-" + name + ".ppm");
}

}  // namespace apptest
