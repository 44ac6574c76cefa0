/*
 * Turns the store's pages and slots into rows of product cells, either one page at a time behind
 * tabs or all pages in one column. ConfigSlot drops slots without a usable product,
 * GetLayoutForProduct reuses the last row or opens another, and the cell is then instantiated
 * there and set up. The last row, its container type and its cell count carry over from slot to
 * slot, so slots have to be handled in display order.
 */
#include "meta/shop/StoreBuilder.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/shop/StoreProductCell.h"
#include "settings/models/VorlenItem.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/models/smartobjects/GameStore.h"
#include "settings/models/smartobjects/StorePage.h"
#include "settings/models/smartobjects/StoreSlot.h"
#include "settings/models/store/Product.h"

using Balancy::Models::Store::ContainerType;
using engine::Handle;
using engine::Transform;

// Names may be keys or plain text: when the lookup gives nothing or the not-found marker, the
// input itself is returned.
std::string LocalisedStoreText(const std::string& keyOrText) {
    if (keyOrText.empty()) return keyOrText;
    const std::string text = Vorlen::GetLocalisedText(keyOrText);
    return text.empty() || text == "-KEY NOT FOUND-" ? keyOrText : text;
}

namespace {

// Serves the error message only. The names are indexed by the enum's numeric value, so their order
// must follow it; a value beyond the table, such as 11, is printed as a number.
std::string TypeName(ContainerType type) {
    static const char* names[] = {"FULL_SIZE", "HALF_HEIGHT", "HALF_WIDTH", "THIRD_WIDTH",
                                  "HALF_WIDTH_FEATURE_IMAGE", "THIRD_WIDTH_FEATURE_IMAGE", "BEGINNER", "MASTER",
                                  "MEGA", "POPULAR", "SUPER"};
    const auto index = static_cast<size_t>(type);
    return index < std::size(names) ? names[index] : std::to_string(static_cast<int32_t>(type));
}

}  // namespace

void StoreLayoutData::SetWrappers(const std::vector<Wrapper>& wrappers) {
    m_wrappers.clear();
    // A type listed twice keeps its last wrapper.
    for (const Wrapper& wrapper : wrappers) m_wrappers[wrapper.type] = wrapper;
}

// The result points into the map, so it must not be kept across a call to SetWrappers.
const StoreLayoutData::Wrapper* StoreLayoutData::Find(ContainerType type) const {
    auto found = m_wrappers.find(type);
    if (found != m_wrappers.end()) return &found->second;
    ZUDiru::Debugging::Debugger::Error("Container Dictionary doesnt contain container type of " + TypeName(type));
    return nullptr;
}

int32_t StoreLayoutData::GetMaxContainersPerLayoutForContainerType(ContainerType type) const {
    const Wrapper* wrapper = Find(type);
    // An unknown type gets one cell per row; the template getters below return an empty path for
    // it.
    return wrapper ? wrapper->maxContainersPerLayout : 1;
}

std::string StoreLayoutData::GetLayoutGroupForContainerType(ContainerType type) const {
    const Wrapper* wrapper = Find(type);
    return wrapper ? wrapper->layoutGroupTemplate : std::string();
}

std::string StoreLayoutData::GetCellForContainerType(ContainerType type) const {
    const Wrapper* wrapper = Find(type);
    return wrapper ? wrapper->cellTemplate : std::string();
}

Transform* StoreBuilder::GetRoot() { return m_rootLayout ? m_rootLayout.get() : transform(); }

void StoreBuilder::ResetLayout() {
    Transform* root = GetRoot();
    // Runs backwards because detaching a child shifts the ones after it down by an index.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        Transform* child = root->GetChild(i);
        // Out of the layout at once; removed at the end of the frame.
        child->SetParent(nullptr, false);
        engine::Object::Destroy(child->gameObject());
    }
    m_lastLayoutGroup = {};
    m_typeCounter = 0;
}

Transform* StoreBuilder::GetLayoutForProduct(const Product& product) {
    const ContainerType type = product->ContainerType();
    const int32_t limit = m_layoutData ? m_layoutData->GetMaxContainersPerLayoutForContainerType(type) : 1;
    // A limit of -1 means a row never fills up. With a limit of 2, the first of three equal
    // products opens a row, the second joins it and raises the count to 2, and the third opens
    // another because 2 >= 2. A row destroyed in the meantime is replaced too.
    if (m_typeCounter <= 0 || type != m_lastContainerType || (limit != -1 && m_typeCounter >= limit) ||
        !m_lastLayoutGroup) {
        m_typeCounter = 1;
        const std::string group = m_layoutData ? m_layoutData->GetLayoutGroupForContainerType(type) : std::string();
        Transform* parent = GetRoot();
        if (!group.empty()) {
            if (Handle<engine::GameObject> made = engine::Object::Instantiate(group, parent)) parent = made->transform();
        }
        // With no row template, or if instantiation fails, this is the root itself, and the cells
        // go directly under it.
        m_lastLayoutGroup = Handle<Transform>(parent);
        return parent;
    }
    ++m_typeCounter;
    return m_lastLayoutGroup.get();
}

namespace {

// A product whose every reward is a single item the player has (no ads): nothing left to buy.
bool OwnedOut(const Balancy::Models::Store::Product& product) {
    const auto reward = product.Reward();
    // An empty reward or a missing inventory counts as not owned, so the product stays on display.
    if (!reward || reward->Items().empty() || !BalancyInventory::Exist()) return false;
    for (const auto& entry : reward->Items()) {
        const auto item = entry ? entry->Item() : nullptr;
        auto model = std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(item);
        // One entry that can stack, or that the player lacks, is enough to keep the product: a
        // bundle of an owned single item and a stackable one is still shown.
        if (!model || model->MaxStack() != 1 || BalancyInventory::Instance()->GetItemCount(model) <= 0) return false;
    }
    return true;
}

}  // namespace

void StoreBuilder::ConfigSlot(const Slot& slot) {
    if (!slot) return;
    auto product = std::dynamic_pointer_cast<const Balancy::Models::Store::Product>(slot->StoreItem());
    if (!product || OwnedOut(*product)) return;
    ConfigSlotProduct(product, slot);
    // Stored after the cell is placed, since GetLayoutForProduct has to compare the new type with
    // the previous one.
    m_lastContainerType = product->ContainerType();
}

void StoreBuilder::ConfigSlotProduct(const Product& product, const Slot& slot) {
    Transform* parent = GetLayoutForProduct(product);
    const std::string cell = m_layoutData ? m_layoutData->GetCellForContainerType(product->ContainerType()) : "";
    if (cell.empty() || !parent) return;
    Handle<engine::GameObject> made = engine::Object::Instantiate(cell, parent);
    if (!made) return;
    if (Handle<StoreProductCell> component = made->GetComponent<StoreProductCell>()) component->Setup(product, slot);
}

void StorePageTab::Config(const Page& page, std::function<void(const Page&)> onPressed) {
    m_page = page;
    m_onPressed = std::move(onPressed);
    if (engine::UI::Text* name = m_name.get()) name->SetText(page ? LocalisedStoreText(page->Name()) : "");
    // Config can run again on the same tab. The flag keeps it to one listener, which reads the
    // current page and callback when pressed.
    if (engine::UI::Button* button = m_button.get(); button && !m_listening) {
        m_listening = true;
        Handle<StorePageTab> self(this);
        button->onClick().AddListener([self] {
            if (StorePageTab* tab = self.get(); tab && tab->m_onPressed) tab->m_onPressed(tab->m_page);
        });
    }
}

void StorePageTab::Toggle(bool selected) {
    // The selected tab cannot be pressed, so its page is not rebuilt by a second tap.
    if (engine::UI::Button* button = m_button.get()) button->SetInteractable(!selected);
    if (m_look) m_look(selected);
}

void StoreBuilderTabs::Build(const std::shared_ptr<const Balancy::Models::SmartObjects::GameStore>& store) {
    for (const Handle<StorePageTab>& tab : m_tabs)
        if (tab) engine::Object::Destroy(tab->gameObject());
    m_tabs.clear();
    m_displayed = nullptr;
    if (!store) return;
    const auto pages = store->Pages();
    Transform* tabsLayout = m_tabsLayout ? m_tabsLayout.get() : transform();
    Handle<StoreBuilderTabs> self(this);
    for (const auto& page : pages) {
        if (!page) continue;
        Handle<engine::GameObject> made = engine::Object::Instantiate(m_tabTemplate, tabsLayout);
        Handle<StorePageTab> tab = made ? made->GetComponent<StorePageTab>() : Handle<StorePageTab>();
        if (!tab) continue;
        // The callback holds a handle, so a press after the builder is gone does nothing.
        tab->Config(page, [self](const Page& shown) {
            if (StoreBuilderTabs* builder = self.get()) builder->DisplayPage(shown);
        });
        // Null pages and failed tabs are skipped, so an index counts tabs, not the store's pages.
        m_tabs.push_back(tab);
    }
    if (m_tabs.empty()) return;
    // A rebuild returns to the tab shown before; a negative index means that none has been shown
    // yet.
    DisplayPage(m_shownIndex >= 0 ? m_shownIndex : m_defaultPageIndex);
}

// A null page leaves the layout empty and every tab unselected, while m_shownIndex keeps its
// value.
void StoreBuilderTabs::DisplayPage(const Page& page) {
    ResetLayout();
    m_displayed = page;
    if (page)
        for (const auto& slot : page->Slots()) ConfigSlot(slot);
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const Handle<StorePageTab>& tab = m_tabs[i];
        if (!tab) continue;
        tab->Toggle(tab->GetPage() == page);
        if (tab->GetPage() == page) m_shownIndex = static_cast<int32_t>(i);
    }
}

// Compares localised names, so the argument must be in the current language. The first match wins,
// and an unknown name changes nothing.
void StoreBuilderTabs::DisplayPage(const std::string& name) {
    for (const Handle<StorePageTab>& tab : m_tabs) {
        if (tab && tab->GetPage() && LocalisedStoreText(tab->GetPage()->Name()) == name) {
            DisplayPage(tab->GetPage());
            return;
        }
    }
}

void StoreBuilderTabs::DisplayPage(int32_t index) {
    if (m_tabs.empty()) return;
    // With three tabs, -2 shows the first and 7 the third.
    index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(m_tabs.size()) - 1);
    if (const Handle<StorePageTab>& tab = m_tabs[static_cast<size_t>(index)]) DisplayPage(tab->GetPage());
}

// Adds to whatever the root already holds; a fresh list needs ResetLayout first.
void StoreBuilderVertical::Build(const std::shared_ptr<const Balancy::Models::SmartObjects::GameStore>& store) {
    if (!store) return;
    for (const auto& page : store->Pages()) {
        if (!page || page->Slots().empty()) continue;
        if (Handle<engine::GameObject> divider = engine::Object::Instantiate(m_dividerTemplate, GetRoot()))
            if (Handle<engine::UI::Text> name = divider->GetComponentInChildren<engine::UI::Text>())
                name->SetText(LocalisedStoreText(page->Name()));
        // A divider ends the group before it.
        m_lastLayoutGroup = {};
        // With the row handle cleared, the first slot opens a new row even if its type matches and
        // the last row had room.
        for (const auto& slot : page->Slots()) ConfigSlot(slot);
    }
}
