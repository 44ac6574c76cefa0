#pragma once

#include <memory>
#include <string>

#include "core/settings/game/Connectivity.h"
#include "settings/models/settings/game/Connectivity.h"

namespace VLGameSettings {

// The connection gate: only its pop-up section.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class ConnectivityAdapter : public StoredConnectivity {
public:
    using SectionType = Connectivity;
    using Model = Balancy::Models::Settings::Core::Connectivity;

    explicit ConnectivityAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
