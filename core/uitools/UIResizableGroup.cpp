#include "core/uitools/UIResizableGroup.h"

#include <string>

#include "core/debug/Debugger.h"
#include "engine/scene/Object.h"

using ZUDiru::Debugging::Debugger;

void UIResizableGroup::SetCount(int32_t count) {
    if (count == m_itemCount) return;
    m_itemCount = count;
    Layout();
}

void UIResizableGroup::OnValidate() {
    if (!m_groupTransform) m_groupTransform = transform();
    engine::Transform* group = m_groupTransform.get();
    if (!group) return;
    engine::GameObject* item = m_itemTemplate.get();
    const bool isChild = item && item->transform() && item->transform()->parent() == group;
    if (!isChild && group->childCount() > 0) m_itemTemplate = group->GetChild(0)->gameObject();
}

void UIResizableGroup::Layout() {
    // At run time only the missing values take their defaults: a template set
    // from code may live outside the group.
    if (!m_groupTransform) m_groupTransform = transform();
    engine::Transform* group = m_groupTransform.get();
    if (!group) return;
    if (!m_itemTemplate && group->childCount() > 0) m_itemTemplate = group->GetChild(0)->gameObject();

    while (group->childCount() < m_itemCount) {
        const int32_t before = group->childCount();
        engine::GameObject* item = m_itemTemplate.get();
        if (item) engine::Object::Instantiate(item, group, false);
        // Without a template, or when the copy did not land in the group,
        // another round would never end.
        if (group->childCount() <= before) {
            Debugger::Warning("UIResizableGroup '" + name() + "': cannot add item " + std::to_string(before + 1) +
                              " of " + std::to_string(m_itemCount) +
                              " (no item template, or its copy did not land in the group)");
            break;
        }
    }
    for (int32_t i = 0; i < group->childCount(); ++i) {
        engine::GameObject* child = group->GetChild(i)->gameObject();
        const bool on = i < m_itemCount;
        if (child->activeSelf() != on) child->SetActive(on);
    }
}
