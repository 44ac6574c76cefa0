/*
 * Lays out the given root's subtree before returning; a null root does nothing.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) detail::LayoutSubtree(root->transform());
}

}  // namespace engine::UI
