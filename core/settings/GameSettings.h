#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

class Ads;
class AdMediatorIronsource;
class AdsMediatorMAX;
class AdsMediatorOstrel;
class Audio;
class Analytics;
class AppsFlyer;
class Connectivity;
class GameCore;
class UserConsentForms;
class PushNotifications;
class Rating;
class Survey;
class Huq;
class XPromo;

// The fifteen sections. Each has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(X)                        \
    X(Section<VLGameSettings::Ads>, Ads)                                  \
    X(Section<VLGameSettings::AdMediatorIronsource>, AdSettingsIronSource) \
    X(Section<VLGameSettings::AdsMediatorMAX>, AdsMediatorMAX)            \
    X(Section<VLGameSettings::AdsMediatorOstrel>, AdsMediatorOstrel)      \
    X(Section<VLGameSettings::Audio>, Audio)                              \
    X(Section<VLGameSettings::Analytics>, Analytics)                      \
    X(Section<VLGameSettings::AppsFlyer>, AppsFlyer)                      \
    X(Section<VLGameSettings::Connectivity>, Connectivity)                \
    X(Section<VLGameSettings::GameCore>, GameCore)                        \
    X(Section<VLGameSettings::UserConsentForms>, UserConsentForms)        \
    X(Section<VLGameSettings::PushNotifications>, PushNotifications)      \
    X(Section<VLGameSettings::Rating>, Rating)                            \
    X(Section<VLGameSettings::Survey>, Survey)                            \
    X(Section<VLGameSettings::Huq>, Huq)                                  \
    X(Section<VLGameSettings::XPromo>, XPromo)

// The settings tree: a snapshot of the remote settings, never changed once
// built; a newer tree replaces it as a whole. A section is null in the
// fallback tree, and readers then use their own defaults. Include the header
// of a section to read it.
class GameSettings {
public:
    virtual ~GameSettings();

    VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)

    // A conversion hook for trees; empty, and nothing calls it.
    template <class T>
    void ConvertSettings(T value) const {
        (void)value;
    }
};

// A tree over plain stored sections, each null until set. Fill it through
// MakeSnapshot so that no writable reference outlives the build.
class StoredGameSettings : public GameSettings {
public:
    VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
