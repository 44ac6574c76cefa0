/*
 * Supplies the defaults a backend inherits for the queries it does not override: neutral answers,
 * no buckets, and no effect for consent and analytics. GetServer has no default, so a concrete
 * backend must provide it.
 */
#include "core/facade/ServerInterface.h"

#include "core/save/BucketBase.h"

namespace ZUDiru {

std::string ServerInterface::GetPlayerID() { return ""; }
std::string ServerInterface::GetGameSegmentId() { return ""; }
std::string ServerInterface::GetInstallID() { return ""; }
std::string ServerInterface::GetPlatformID() { return ""; }
std::string ServerInterface::GetPlayerGeoLocation() { return ""; }
bool ServerInterface::GetIsLiveEnvironment() { return false; }
bool ServerInterface::HasPlayer() { return false; }
// Consent changes are dropped unless the backend overrides this.
void ServerInterface::UpdateGDPRConsentRecord(const std::string&, bool, int64_t) {}

std::vector<std::shared_ptr<SaveData::BucketBase>> ServerInterface::GetServerBuckets() { return {}; }

void ServerInterface::AddCustomAnalyticsParams(VLAnalytics::Analytics::BaseSchema&) {}

}  // namespace ZUDiru
