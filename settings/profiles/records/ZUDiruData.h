#pragma once

#include "settings/profiles/Record.h"

namespace Balancy::Data {

// The core player data of the LiveOps profile.
class ZUDiruData : public Record<ZUDiruData> {
public:
    static constexpr std::string_view kTypeName = "ZUDiruData";

    // Set on the first profile delivery of an install.
    bool Installed() const { return m_installed; }
    void SetInstalled(bool value) { SetField(m_installed, value, "Installed"); }
    // The inventory's registration gift was given.
    bool GiftedAtRegistration() const { return m_giftedAtRegistration; }
    void SetGiftedAtRegistration(bool value) { SetField(m_giftedAtRegistration, value, "GiftedAtRegistration"); }
    // The generated player id.
    const Text& VorlenPlayerId() const { return m_vorlenPlayerId; }
    void SetVorlenPlayerId(Text value) { SetField(m_vorlenPlayerId, std::move(value), "VorlenPlayerId"); }

    template <class V>
    void Fields(V& v) {
        v.Value("Installed", m_installed, &ZUDiruData::SetInstalled);
        v.Value("GiftedAtRegistration", m_giftedAtRegistration, &ZUDiruData::SetGiftedAtRegistration);
        v.Value("VorlenPlayerId", m_vorlenPlayerId, &ZUDiruData::SetVorlenPlayerId);
    }

private:
    bool m_installed = false;
    bool m_giftedAtRegistration = false;
    Text m_vorlenPlayerId;
};

}  // namespace Balancy::Data
