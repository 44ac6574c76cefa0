/*
 * Ties the mediation SDK singleton to the engine by giving it a host of callbacks for frame, time
 * and density, then calling its Update from a frame hook. The subscription token sits in a
 * function-local static and doubles as the installed flag, with zero meaning not installed.
 */
#include "ads/mediation/MediationSdkHost.h"

#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Screen.h"
#include "engine/time/Time.h"
#include "platform/mediation/MediationSdk.h"

namespace VLAds::Ads {

namespace {

engine::EventToken& PumpToken() {
    static engine::EventToken token = 0;
    return token;
}

}  // namespace

void MediationSdkHost::Install() {
    // Subscribed afresh each time: an engine reset drops the frame hooks.
    auto& pump = engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate);
    // The old token goes first, otherwise a second Install would pump the SDK twice a frame.
    pump.Unsubscribe(PumpToken());
    platform::mediation::MediationSdk::Host host;
    host.frame = [] { return static_cast<int64_t>(engine::Time::frameCount()); };
    host.now = [] { return engine::Time::realtimeSinceStartup(); };
    // A 320 dpi screen gives a density of 2.0.
    host.screenDensity = [] { return engine::Screen::dpi() / 160.0f; };
    platform::mediation::MediationSdk::Instance().SetHost(std::move(host));
    PumpToken() = pump.Subscribe([] {
        platform::mediation::MediationSdk::Instance().Update();
    });
}

bool MediationSdkHost::IsInstalled() { return PumpToken() != 0; }

void MediationSdkHost::ResetForTests() {
    engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Unsubscribe(PumpToken());
    PumpToken() = 0;
    platform::mediation::MediationSdk::ResetInstanceForTests();
}

}  // namespace VLAds::Ads
