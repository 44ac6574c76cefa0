#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/runtime/Event.h"
#include "platform/liveops/LiveOpsClient.h"
#include "settings/callbacks/MySmartObjectsEvents.h"
#include "settings/profiles/ProfileRoots.h"

// Type-free side of a root loader, so the registry can keep loaders of every type.
class ITemplatedUserProfile {
public:
    virtual ~ITemplatedUserProfile() = default;
    virtual void Load() = 0;
};

// The loader of one registered profile root type: loads the root of the
// signed-in profile each time the client initialises the player's objects,
// keeps the latest one and runs its callbacks on every successful load.
template <class T>
class TemplatedUserProfile : public ITemplatedUserProfile,
                             public std::enable_shared_from_this<TemplatedUserProfile<T>> {
public:
    using Callback = std::function<void(std::shared_ptr<T>)>;

    // The loader with its handler on the objects-initialised event; it stays for the process.
    static std::shared_ptr<TemplatedUserProfile> Create(Callback onLoaded) {
        auto loader = std::shared_ptr<TemplatedUserProfile>(new TemplatedUserProfile());
        if (onLoaded) loader->m_responseCallback.push_back(std::move(onLoaded));
        std::weak_ptr<TemplatedUserProfile> weak = loader;
        loader->m_token = Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Subscribe([weak] {
            if (auto self = weak.lock()) self->Load();
        });
        return loader;
    }

    ~TemplatedUserProfile() override {
        Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Unsubscribe(m_token);
    }

    // The loaded root; null until the first successful load.
    const std::shared_ptr<T>& UserProfile() const { return m_userProfile; }

    // Local and cloud (the stand-in keeps only the local copy).
    void Load() override {
        std::weak_ptr<TemplatedUserProfile> weak = this->shared_from_this();
        Balancy::ProfileRoots::Load<T>(
            platform::liveops::LiveOpsClient::Instance().ProfileId(), std::string(T::kTypeName),
            [weak](std::shared_ptr<T> root, const Balancy::ProfileRoots::Failure* failure) {
                auto self = weak.lock();
                if (!self) return;
                if (!root) {
                    ZUDiru::Debugging::Debugger::Warning(
                        "Response Data for Object Type : " + std::string(T::kTypeName) +
                            " failed to load with reason of " + (failure ? failure->code : std::string()) +
                            " : " + (failure ? failure->message : std::string()),
                        SharedSystems::PLAYER);
                    return;
                }
                self->m_userProfile = root;
                // A callback may add callbacks; run the ones present now.
                const std::vector<Callback> callbacks = self->m_responseCallback;
                for (const Callback& callback : callbacks)
                    if (callback) callback(root);
            });
    }

private:
    TemplatedUserProfile() = default;

    std::shared_ptr<T> m_userProfile;
    std::vector<Callback> m_responseCallback;
    engine::EventToken m_token = 0;
};
