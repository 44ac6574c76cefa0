#include "core/extensions/Vector3Ext.h"

#include <cmath>

#include "core/extensions/ExtMath.h"

namespace VLGameplay {

float Vector3Ext::AngleSigned(engine::Vector3 a, engine::Vector3 b, engine::Vector3 normal) {
    const float y = engine::Vector3::Dot(normal, engine::Vector3::Cross(a, b));
    const float x = engine::Vector3::Dot(a, b);
    const float degrees = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))) * ExtMath::kRad2Deg;
    // atan2 of a negative zero gives -180; the range is open at that end.
    return degrees <= -180.0f ? 180.0f : degrees;
}

engine::Vector3 Vector3Ext::RotateAround(engine::Vector3 point, engine::Vector3 origin, engine::Quaternion rotation) {
    return rotation * (point - origin) + origin;
}

}  // namespace VLGameplay
