#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdsProviderBase.h"

namespace VLAds::Ads {

// Provider names to the one instance of each provider kind the ads use.
class AdsProviderChecker {
public:
    AdsProviderChecker() : m_projectProviders(AdsProviderBase::GetAllProjectProviders()) {}

    // For each name, the first kind of that name; unknown names add nothing,
    // a name given twice adds its instance twice.
    std::vector<std::shared_ptr<AdsProviderBase>> GetAvailableProviders(const std::vector<std::string>& names) const {
        std::vector<std::shared_ptr<AdsProviderBase>> found;
        for (const std::string& name : names)
            for (const auto& provider : m_projectProviders)
                if (provider->GetProviderName() == name) {
                    found.push_back(provider);
                    break;
                }
        return found;
    }

    const std::vector<std::shared_ptr<AdsProviderBase>>& ProjectProviders() const { return m_projectProviders; }

private:
    std::vector<std::shared_ptr<AdsProviderBase>> m_projectProviders;
};

}  // namespace VLAds::Ads
