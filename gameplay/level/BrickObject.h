#pragma once

#include <cstdint>
#include <memory>

#include "gameplay/level/ColorScheme.h"
#include "gameplay/level/GridObject.h"

// One plank of a level: 1 to 3 cells long, one cell wide, sliding along its
// direction only.
class BrickObject : public GridObject {
public:
    enum class DirectionType : int32_t { Horizontal = 0, Vertical = 1 };
    enum StateFlag : int32_t { None = 0, Frozen = 1, Locked = 2, Key = 4, Golden = 8 };

    BrickObject() = default;
    BrickObject(int32_t width, int32_t height, DirectionType direction = DirectionType::Horizontal)
        : GridObject(width, height), m_direction(direction) {}

    std::shared_ptr<GridObject> Copy() const override { return CopyBrick(); }
    std::shared_ptr<BrickObject> CopyBrick() const { return std::make_shared<BrickObject>(*this); }

    // Sets the size, then the direction follows the shape; a square (1 x 1)
    // flips whatever direction it had.
    void SetSize(int32_t width, int32_t height) override;
    void UpdateDirection();

    // A copy with y mirrored to gridHeight - 1 - y (the board counts its rows
    // the other way and anchors vertical planks at their top end).
    std::shared_ptr<BrickObject> FlipX(int32_t gridHeight) const;

    const std::shared_ptr<::ColorScheme>& ColorScheme() const { return m_colorScheme; }
    void SetColorScheme(std::shared_ptr<::ColorScheme> scheme) { m_colorScheme = std::move(scheme); }
    DirectionType Direction() const { return m_direction; }
    int32_t StateFlags() const { return m_stateFlags; }
    void SetStateFlags(int32_t flags) { m_stateFlags = flags; }
    bool HasFlag(StateFlag flag) const { return (m_stateFlags & flag) != 0; }
    void SetFlag(StateFlag flag, bool on) { m_stateFlags = on ? (m_stateFlags | flag) : (m_stateFlags & ~flag); }
    bool IsFrozen() const { return HasFlag(Frozen); }
    bool IsLocked() const { return HasFlag(Locked); }
    bool IsKey() const { return HasFlag(Key); }
    bool IsGolden() const { return HasFlag(Golden); }
    // The long side, 1 to 3.
    int32_t Length() const { return m_width > m_height ? m_width : m_height; }

    // Reading a stored level: the stored size and direction as they are,
    // without the direction rule of SetSize (a 1 x 1 plank would flip).
    void Restore(engine::Vector2Int pos, int32_t width, int32_t height, DirectionType direction) {
        m_gridPos = pos;
        m_width = width;
        m_height = height;
        m_direction = direction;
    }

    BrickObject(const BrickObject&) = default;
    BrickObject& operator=(const BrickObject&) = default;

private:
    std::shared_ptr<::ColorScheme> m_colorScheme;
    DirectionType m_direction = DirectionType::Horizontal;
    int32_t m_stateFlags = 0;
};
