/*
 * Answers a component's transform, name and tag queries from its GameObject. With no object
 * attached, the transform is null, name and tag are empty, and CompareTag is false even for an
 * empty tag.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Static because name() and tag() return references that must outlive the call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}
}  // namespace

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

const std::string& Component::name() const { return m_gameObject ? m_gameObject->name() : EmptyString(); }

const std::string& Component::tag() const { return m_gameObject ? m_gameObject->tag() : EmptyString(); }

bool Component::CompareTag(const std::string& tag) const { return m_gameObject && m_gameObject->CompareTag(tag); }

}  // namespace engine
