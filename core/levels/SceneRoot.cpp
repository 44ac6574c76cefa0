/*
 * Places a scene's root at the end of the chain kept by SceneHandler, then extends that chain. The
 * offsets are stored unturned and rotated on each read, so StartPoint and EndPoint follow the
 * root's current rotation. OnEnable relies on this and must turn, move and register in that order.
 */
#include "core/levels/SceneRoot.h"

#include <cmath>

#include "core/levels/SceneHandler.h"
#include "engine/scene/Transform.h"

namespace VLLevels {

using engine::Quaternion;
using engine::Vector3;

engine::Vector3 SceneRoot::EndPoint() const { return transform()->rotation() * m_endPosition; }
engine::Vector3 SceneRoot::StartPoint() const { return transform()->rotation() * m_startPosition; }
engine::Vector3 SceneRoot::EndPointForward() const { return transform()->rotation() * m_endPointForward; }

engine::Vector3 SceneRoot::EndPointEditor() const { return transform()->position() + m_endPosition; }
void SceneRoot::SetEndPointEditor(Vector3 worldPoint) { m_endPosition = worldPoint - transform()->position(); }
engine::Vector3 SceneRoot::StartPointEditor() const { return transform()->position() + m_startPosition; }
void SceneRoot::SetStartPointEditor(Vector3 worldPoint) { m_startPosition = worldPoint - transform()->position(); }

Quaternion SceneRoot::LookRotation(Vector3 forward) {
    const Vector3 f = forward.normalized();
    // A zero vector has no direction to build axes from.
    if (f.sqrMagnitude() == 0.0f) return Quaternion::identity();
    Vector3 r = Vector3::Cross(Vector3::up(), f);
    // Looking straight up or down: any right-hand axis will do.
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3::forward(), f);
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u needs no normalizing.
    const Vector3 u = Vector3::Cross(f, r);
    // Columns right, up, forward of the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Dividing by the largest quaternion component keeps s well away from zero. Forward (0, 0, -1)
    // has trace -1 and its largest diagonal in m11, so s = 4 and q = (0, 1, 0, 0), a half turn
    // about up.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

void SceneRoot::OnEnable() {
    // Instance() would create a handler, so Exist() is asked first; without one the root stays
    // where it was authored.
    if (!SceneHandler::Exist()) return;
    SceneHandler* handler = SceneHandler::Instance();
    if (!handler) return;
    engine::Transform* t = transform();
    if (handler->IsUsingOrientation()) t->SetRotation(LookRotation(handler->OrientationForNextRoot()));
    // With the next position at z = 100 and a turned start offset of -20, the root goes to z = 120
    // and its start point lands on 100.
    t->SetPosition(handler->PositionForNextRoot() - StartPoint());
    handler->RegisterRoot(this);
}

}  // namespace VLLevels
