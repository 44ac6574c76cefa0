#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_IDFA_PROPERTIES(X) \
    X(bool, Enabled)                      \
    X(bool, SoftForceAccept)              \
    X(bool, ShowSoftMessage)              \
    X(bool, UseVorlenStyleOnSoft)         \
    X(bool, ShowOnOldOS)

// The tracking-consent prompt and its soft pre-prompt. Read-only once built.
class IDFA {
public:
    virtual ~IDFA();

    VLGAMESETTINGS_IDFA_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// IDFA over plain stored values, each at its type's default until set.
class StoredIDFA : public IDFA {
public:
    VLGAMESETTINGS_IDFA_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_IDFA_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
