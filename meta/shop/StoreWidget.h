#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

class StoreBuilder;
namespace VLAnalytics::Analytics {
class ShopScreenDataPacket;
}

// The shop: builds the LiveOps default store through its builder, shows the
// spinner while a purchase runs, and builds the store again after a
// real-money purchase. Counts the screen's taps for the analytics.
class StoreWidget : public engine::Behaviour {
public:
    StoreWidget() = default;
    StoreWidget(const StoreWidget&) = default;

    void SetBuilder(engine::Handle<StoreBuilder> builder) { m_builder = builder; }
    void SetSpinner(engine::Handle<engine::GameObject> spinner) { m_spinner = spinner; }
    void Build();
    bool SpinnerShown() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Handle<StoreBuilder> m_builder;
    engine::Handle<engine::GameObject> m_spinner;
    std::shared_ptr<VLAnalytics::Analytics::ShopScreenDataPacket> m_packet;
    bool m_built = false;
};
