#include "gameplay/board/LightingPlane.h"

#include "engine/scene/Transform.h"

void LightingPlane::Configure(engine::Vector3 gridSize) {
    transform()->SetLocalScale({gridSize.x + m_sizeOffset.x, gridSize.y + m_sizeOffset.y, gridSize.z + m_sizeOffset.z});
}
