#include "settings/liveops/Main.h"

#include <filesystem>
#include <utility>

#include "engine/runtime/FrameHooks.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "platform/liveops/LiveOpsClient.h"
#include "settings/liveops/DataEditor.h"

namespace Balancy {

namespace {

engine::EventToken& PumpToken() {
    static engine::EventToken token = 0;
    return token;
}

}  // namespace

void Main::Init(platform::liveops::Config configuration) {
    Init(platform::liveops::LiveOpsClient::Instance(), std::move(configuration));
}

void Main::Init(platform::liveops::LiveOpsClient& client, platform::liveops::Config configuration) {
    DataEditor::Init(client);
    PrepareOtherPlugins();

    configuration.documents = DataEditor::DocumentNames();
    configuration.validateDocument = &DataEditor::IsValidDocument;
    if (configuration.contentFolder.empty())
        configuration.contentFolder = std::filesystem::path(engine::Resources::ContentRoot()) / "LiveOps";

    // Callbacks arrive in the frame after the one that queued them.
    platform::liveops::LiveOpsClient::Host host = client.GetHost();
    host.frame = [] { return static_cast<int64_t>(engine::Time::frameCount()); };
    client.SetHost(std::move(host));
    // Stepped where the dispatcher hands work over, after the frame's Starts
    // and Updates: a component that woke in this frame hears the callbacks.
    auto& pumpPhase = engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate);
    pumpPhase.Unsubscribe(PumpToken());
    PumpToken() = pumpPhase.Subscribe([&client] { client.Update(); });

    client.Init(std::move(configuration));
}

void Main::PrepareOtherPlugins() {}

void Main::ResetForTests() {
    engine::FrameHooks::On(engine::FramePhase::AfterLateUpdate).Unsubscribe(PumpToken());
    PumpToken() = 0;
}

}  // namespace Balancy
