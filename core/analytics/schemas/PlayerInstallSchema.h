#pragma once

#include "core/analytics/schemas/ClosedSchema.h"

namespace VLAnalytics::Analytics {

// "player_install": sent once per install by the analytics hub.
class PlayerInstallSchema : public ClosedSchema {
public:
    PlayerInstallSchema();
    ~PlayerInstallSchema() override;
};

}  // namespace VLAnalytics::Analytics
