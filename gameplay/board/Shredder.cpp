#include "gameplay/board/Shredder.h"

#include <algorithm>
#include <utility>

void Shredder::SetParts(Parts parts) { m_parts = std::move(parts); }

void Shredder::Configure(std::vector<const ColorScheme*> colorSchemes, engine::Vector2Int coordinates) {
    m_colorSchemes = std::move(colorSchemes);
    m_coord = coordinates;
    m_isShredding = false;
    SetMaterials(m_colorSchemes);
}

bool Shredder::CanShred(const Brick&) const { return false; }

bool Shredder::CanShred(const ColorScheme* scheme, bool golden) const {
    if (golden) return true;
    return scheme && std::find(m_colorSchemes.begin(), m_colorSchemes.end(), scheme) != m_colorSchemes.end();
}

void Shredder::OpenGate() {
    if (m_isShredding) return;
    m_isShredding = true;
}

void Shredder::CloseGate() { m_isShredding = false; }

void Shredder::GetHit() { m_isShredding = false; }

void Shredder::StartShredding(const ColorScheme*) {}

void Shredder::StopShredding() { CloseGate(); }

void Shredder::DisableForBooster(bool) {
    if (m_boosterMode) return;
    m_boosterMode = true;
}

void Shredder::ReEnable() {
    if (!m_boosterMode) return;
    m_boosterMode = false;
}

void Shredder::SetMaterials(const std::vector<const ColorScheme*>&) {}

void Shredder::Play(const char*, void (Shredder::*)()) {}

void Shredder::PlayIdle() {}
