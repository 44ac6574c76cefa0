#pragma once

#include <cstdint>

#include "engine/runtime/Event.h"

// The LiveOps loading milestones on which the inventory, market and bank
// attach. Handlers run in the order added; a send without handlers does nothing.
class BalancyBootstrapEvents {
public:
    BalancyBootstrapEvents() = delete;

    // The client's start-up progress, 0 to 3.
    static inline engine::Event<int32_t> LoadingInternalStatus;
    // The client is ready (its documents are loaded).
    static inline engine::Event<> DocumentsLoaded;
    // The core profile record was delivered and needed no reset.
    static inline engine::Event<> ProfileDataLoaded;
    // Both of the above have happened; comes again after a later completion.
    static inline engine::Event<> EverythingLoaded;
    // A profile restart has completed.
    static inline engine::Event<> ProfileWasReset;

    static void SendLoadingInternalStatus(int32_t status);
    static void SendDocumentsLoaded();
    static void SendProfileDataLoaded();
    static void SendEverythingLoaded();
    static void SendProfileWasReset();

    static void ResetForTests();
};
