#include "meta/decoration/Paintable.h"

#include "engine/scene/GameObject.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleRendererController.h"
#include "settings/models/brushvale/PaintableData.h"
#include "settings/profiles/records/PaintableProfileData.h"

void Paintable::Config(const std::string& brushvaleID,
                       const std::shared_ptr<const Balancy::Models::VLBrushvale::PaintableData>& entry) {
    m_brushvaleID = brushvaleID;
    m_requirement = entry ? entry->PaintableCost() : 0;
    auto record = BrushvaleBalancyHelper::GetPaintableDataForId(m_brushvaleID, m_paintableID);
    m_painted = record ? record->AmountPainted() : 0;
    m_received = m_painted;
    m_recordComplete = record && record->IsComplete();
    m_configured = true;
    RefreshLook();
}

void Paintable::OnParticleReached() {
    ++m_received;
    if (IsComplete()) RefreshLook();
}

bool Paintable::IsComplete() const {
    if (!m_configured) return false;
    return m_recordComplete || m_received >= m_requirement;
}

float Paintable::PaintPercentage() const {
    if (m_requirement <= 0) return 1.0f;
    const float share = static_cast<float>(m_received) / static_cast<float>(m_requirement);
    return share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
}

void Paintable::RefreshLook() {
    if (!m_look) m_look = gameObject()->GetComponent<BrushvaleRendererController>();
    if (!m_look) m_look = gameObject()->AddComponent<BrushvaleRendererController>();
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (!IsComplete() && manager) {
        m_look->ShowLocked(manager->LockedMaterial());
    } else {
        m_look->RestoreMaterials();
    }
}
