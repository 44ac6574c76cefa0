/*
 * Each sender raises the static event of the same name and does nothing else, so order and
 * repetition are up to the caller. The events live as long as the process, so ResetForTests drops
 * handlers that one test would leave to the next.
 */
#include "settings/server/BalancyBootstrapEvents.h"

void BalancyBootstrapEvents::SendLoadingInternalStatus(int32_t status) { LoadingInternalStatus.Invoke(status); }

void BalancyBootstrapEvents::SendDocumentsLoaded() { DocumentsLoaded.Invoke(); }

void BalancyBootstrapEvents::SendProfileDataLoaded() { ProfileDataLoaded.Invoke(); }

void BalancyBootstrapEvents::SendEverythingLoaded() { EverythingLoaded.Invoke(); }

void BalancyBootstrapEvents::SendProfileWasReset() { ProfileWasReset.Invoke(); }

void BalancyBootstrapEvents::ResetForTests() {
    LoadingInternalStatus.Clear();
    DocumentsLoaded.Clear();
    ProfileDataLoaded.Clear();
    EverythingLoaded.Clear();
    ProfileWasReset.Clear();
}
