#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/runtime/Event.h"
#include "settings/profiles/BaseData.h"
#include "settings/profiles/TemplatedUserProfile.h"

// The registry of the player's LiveOps profile roots by type: register a root
// type at start-up, read the latest loaded root (none until loaded, never
// waiting), hear of each load. Main thread only.
class UserProfile {
public:
    using UserProfileDelegate = std::function<void(std::shared_ptr<Balancy::Data::ParentBaseData>)>;

    // Raised with every root a loader delivers.
    static inline engine::Event<std::shared_ptr<Balancy::Data::ParentBaseData>> OnUserProfileLoaded;

    // A loader for T that loads at every initialisation of the client's
    // objects, and at once when they were initialised before it registered.
    // Registering twice makes two loaders.
    template <class T>
    static void Register() {
        TrackObjectsInitialised();
        auto loader = TemplatedUserProfile<T>::Create(&UserProfile::OnSmartObjectLoaded<T>);
        TemplateReferences().push_back(loader);
        if (ObjectsInitialised()) loader->Load();
    }

    // The latest loaded root of type T; null while none is loaded.
    template <class T>
    static std::shared_ptr<T> Get() {
        auto found = TypeUserProfileInstances().find(std::type_index(typeid(T)));
        if (found == TypeUserProfileInstances().end()) return nullptr;
        return std::static_pointer_cast<T>(found->second);
    }

    // Keeps the root under T (replacing an earlier one) and raises OnUserProfileLoaded.
    template <class T>
    static void OnSmartObjectLoaded(std::shared_ptr<T> root) {
        if (!root) return;
        TypeUserProfileInstances()[std::type_index(typeid(T))] = root;
        OnUserProfileLoaded.Invoke(root);
    }

    // Whether the client has initialised the player's objects in this run.
    // Tracking starts with the first registration (or this call), which the
    // LiveOps start-up makes before the client starts.
    static void TrackObjectsInitialised();
    static bool ObjectsInitialised();

    // Drops roots, loaders, handlers and the tracking (tests).
    static void ResetForTests();

private:
    static std::map<std::type_index, std::shared_ptr<Balancy::Data::ParentBaseData>>& TypeUserProfileInstances();
    static std::vector<std::shared_ptr<ITemplatedUserProfile>>& TemplateReferences();
};
