#pragma once

#include "platform/store/IPreferenceStore.h"

#include <memory>

namespace platform {

// The process's current preference store: the one place the rest of the
// program reaches it. Starts as an empty in-memory store; the program
// installs the SQLite store at start-up.
class Prefs {
public:
    // nullptr installs a fresh in-memory store.
    static void SetStore(std::shared_ptr<IPreferenceStore> store);
    static std::shared_ptr<IPreferenceStore> Store();
    // A fresh in-memory store (tests).
    static void Reset() { SetStore(nullptr); }
};

} // namespace platform
