/*
 * Measures the time and taps since its last reset and writes them with the sound, haptics and
 * music switches. The switches are read at fill time, so they show the state when the table is
 * built, not when the view opened.
 */
#include "gameplay/analytics/SettingsDataPacket.h"

#include "core/facade/Umbrella.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/haptics/HapticsAccess.h"

using ZUDiru::Utils::JsonValue;

void SettingsDataPacket::ResetValues() {
    m_startTime = Now();
    m_taps = 0;
}

void SettingsDataPacket::FillHashTable(Table& table) {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    ZUDiru::Umbrella::HapticsAccess* haptics = ZUDiru::Umbrella::Haptics();
    Table settings;
    settings.insert_or_assign("duration", JsonValue(SecondsSince(m_startTime)));
    settings.insert_or_assign("taps", JsonValue(m_taps));
    // The null test comes first, so a missing service gives false without being called.
    settings.insert_or_assign("sound_on", JsonValue(audio != nullptr && audio->SFXEnabled()));
    settings.insert_or_assign("haptics_on", JsonValue(haptics != nullptr && haptics->GetEnabled()));
    settings.insert_or_assign("music_on", JsonValue(audio != nullptr && audio->MusicEnabled()));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(settings)));
}
