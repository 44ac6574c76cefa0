/*
 * Builds read-only settings trees for tests from a short description. A test adjusts a Remote, and
 * Tree turns it into nested snapshots, each filled by a lambda while it can still be changed.
 * CustomEvent makes a single custom event entry in the same way.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/GameSettings.h"
#include "core/settings/services/AppsFlyer.h"
#include "core/settings/services/AppsFlyerCustomEvents.h"
#include "core/settings/services/GDPR.h"
#include "core/settings/services/UserConsentForms.h"

namespace consenttest {

struct Remote {
    // False leaves out the whole consent forms section, and the other consent fields then have no
    // effect. With gdprEnabled false the section is there but switched off.
    bool gdprPresent = true;
    bool gdprEnabled = true;
    std::vector<std::string> euCountries = {"DE", "FR", "GB"};
    std::optional<std::string> privacyLink = std::string("https://example.org/privacy");
    // The attribution section; none unless set.
    std::function<void(VLGameSettings::StoredAppsFlyer&)> attribution;
};

inline VLGameSettings::Section<VLGameSettings::AppsFlyerCustomEvents> CustomEvent(const std::string& name,
                                                                                  std::vector<int32_t> values = {},
                                                                                  bool enabled = true) {
    return VLGameSettings::MakeSnapshot<VLGameSettings::StoredAppsFlyerCustomEvents>(
        [&](VLGameSettings::StoredAppsFlyerCustomEvents& entry) {
            entry.SetEventName(name);
            entry.SetEnabled(enabled);
            // An empty list leaves the values unset instead of storing an empty list. The
            // parameter is moved from, so the lambda is good for one run.
            if (!values.empty()) entry.SetEventValues(VLGameSettings::MakeList(std::move(values)));
        });
}

inline std::shared_ptr<const VLGameSettings::GameSettings> Tree(const Remote& remote) {
    using namespace VLGameSettings;
    return MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
        if (remote.gdprPresent) {
            tree.SetUserConsentForms(MakeSnapshot<StoredUserConsentForms>([&](StoredUserConsentForms& forms) {
                forms.SetGDPR(MakeSnapshot<StoredGDPR>([&](StoredGDPR& gdpr) {
                    gdpr.SetEnabled(remote.gdprEnabled);
                    std::vector<Text> codes(remote.euCountries.begin(), remote.euCountries.end());
                    gdpr.SetEuCountries(MakeList(std::move(codes)));
                    // Without a link the field stays unset, which is not the same as a link with
                    // no text.
                    if (remote.privacyLink) gdpr.SetPrivacyPolicyLink(*remote.privacyLink);
                }));
            }));
        }
        // Calling an empty std::function would throw, so the section is built only if a function
        // was given. A function that does nothing still yields a section.
        if (remote.attribution)
            tree.SetAppsFlyer(MakeSnapshot<StoredAppsFlyer>([&](StoredAppsFlyer& section) { remote.attribution(section); }));
    });
}

}  // namespace consenttest
