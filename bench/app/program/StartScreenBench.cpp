// Times one headless frame of the start screen as the program shows it: the
// whole start-up runs (offline, a fresh data folder), then frames are stepped
// while the start screen and its preview board stand. Each frame is a whole
// engine step, the display list included; "frame_share" is the share of the
// 16.7 ms budget it uses.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/scenes/Scenes.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneManager.h"
#include "platform/files/DataFolder.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "presentation/install/PresentationInstallers.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

bool Shows(const std::string& text) {
    for (const auto& c : engine::render::LastDisplayList().commands)
        if (c.kind == engine::render::DrawKind::Text && c.text == text) return true;
    return false;
}

// The program up to its start screen, once for the whole run (the
// benchmark function may be called more than once).
bool StartScreen() {
    static char folder[] = "/tmp/tt-bench-XXXXXX";
    if (!mkdtemp(folder)) return false;
    platform::DataFolder::SetPath(folder);
    platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
    platform::Reachability::SetInternetReachable(false);
    engine::Screen::SetSize(414, 736);
    engine::Engine::AddLoadHook([] { ZUDiru::Utils::ActionsDispatcher::Initialize(); });
    RegisterPresentationInstallers();
    app::RegisterScenes();
    engine::Engine::Boot(app::kFirstScene);
    int frames = 0;
    while (!(engine::SceneManager::GetActiveScene().name() == "MainScene" && Shows("Play")) && frames < 3000) {
        engine::Engine::Step(kFrame);
        ++frames;
    }
    // The screen's entrance settles.
    for (int i = 0; i < 120; ++i) engine::Engine::Step(kFrame);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return Shows("Play");
}

void BM_HeadlessFrameStartScreen(benchmark::State& state) {
    static const bool ready = StartScreen();
    if (!ready) {
        state.SkipWithError("the start screen did not show");
        return;
    }
    for (auto _ : state) engine::Engine::Step(kFrame);
    state.counters["commands"] = static_cast<double>(engine::render::LastDisplayList().commands.size());
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrameStartScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
