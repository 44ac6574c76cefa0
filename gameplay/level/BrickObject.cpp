#include "gameplay/level/BrickObject.h"

void BrickObject::SetSize(int32_t width, int32_t height) {
    GridObject::SetSize(width, height);
    UpdateDirection();
}

void BrickObject::UpdateDirection() {
    if (m_width == m_height) {
        m_direction = m_direction == DirectionType::Horizontal ? DirectionType::Vertical : DirectionType::Horizontal;
    } else {
        m_direction = m_height > m_width ? DirectionType::Vertical : DirectionType::Horizontal;
    }
}

std::shared_ptr<BrickObject> BrickObject::FlipX(int32_t gridHeight) const {
    auto copy = CopyBrick();
    // The lowest model cell becomes the top board cell: the board anchors a
    // vertical plank at its top end and lays it toward lower rows.
    copy->m_gridPos.y = gridHeight - 1 - m_gridPos.y;
    return copy;
}
