#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

// Shows a chosen number of repeated UI items: copies of the item template
// are added under the group until there are enough, then the first Count
// children are switched on and the rest off. Items are never removed.
class UIResizableGroup : public engine::Behaviour {
public:
    UIResizableGroup() = default;
    explicit UIResizableGroup(int32_t itemCount) : m_itemCount(itemCount) {}
    UIResizableGroup(const UIResizableGroup&) = default;

    int32_t Count() const { return m_itemCount; }
    // A different value is stored and the items are laid out again.
    void SetCount(int32_t count);

    engine::Handle<engine::GameObject> itemTemplate() const { return m_itemTemplate; }
    void SetItemTemplate(engine::Handle<engine::GameObject> item) { m_itemTemplate = std::move(item); }
    // Null: the component's own transform.
    engine::Handle<engine::Transform> groupTransform() const { return m_groupTransform; }
    void SetGroupTransform(engine::Handle<engine::Transform> group) { m_groupTransform = std::move(group); }

    // The authoring defaults: the group is the own transform when missing, the
    // template the group's first child when missing or not a child of the group.
    void OnValidate();
    void Layout();

protected:
    void Start() override { Layout(); }

private:
    engine::Handle<engine::GameObject> m_itemTemplate;
    engine::Handle<engine::Transform> m_groupTransform;
    int32_t m_itemCount = 0;
};
