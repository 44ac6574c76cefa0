/*
 * Creates an object that outlives scene changes and listens for the event that everything is
 * loaded. When it fires, the milestone goes out with index 3 and the object is destroyed, which
 * also ends the subscription.
 */
#include "gameplay/analytics/MilestoneBalancyLoaded.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "gameplay/analytics/MilestoneAnalytics.h"
#include "settings/server/BalancyBootstrapEvents.h"

void MilestoneBalancyLoaded::Create() {
    engine::Handle<engine::GameObject> object = engine::GameObject::Create("MilestoneBalancyLoaded");
    object->AddComponent<MilestoneBalancyLoaded>();
}

void MilestoneBalancyLoaded::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::Handle<MilestoneBalancyLoaded> self(this);
    m_token = BalancyBootstrapEvents::EverythingLoaded.Subscribe([self] {
        MilestoneBalancyLoaded* milestone = self.get();
        // The callback holds a handle, not a bare pointer, so a call after the component is gone
        // does nothing.
        if (!milestone) return;
        MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(LOADED, 3);
        engine::Object::Destroy(milestone->gameObject());
    });
}

void MilestoneBalancyLoaded::OnDestroy() {
    BalancyBootstrapEvents::EverythingLoaded.Unsubscribe(m_token);
    m_token = 0;
}
