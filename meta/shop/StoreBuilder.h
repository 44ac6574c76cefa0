#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "settings/models/store/ContainerType.h"

namespace engine {
class Transform;
}
namespace engine::UI {
class Button;
class Text;
}  // namespace engine::UI
namespace Balancy::Models::SmartObjects {
class GameStore;
class StorePage;
class StoreSlot;
}  // namespace Balancy::Models::SmartObjects
namespace Balancy::Models::Store {
class Product;
}

// Which templates a container type uses: the group its cells share and the
// cell, and how many cells one group takes (-1: no limit).
class StoreLayoutData {
public:
    using ContainerType = Balancy::Models::Store::ContainerType;
    struct Wrapper {
        ContainerType type = ContainerType::FULL_SIZE;
        std::string layoutGroupTemplate;  // empty: cells go straight under the root
        std::string cellTemplate;
        int32_t maxContainersPerLayout = 1;
    };

    // A later wrapper of the same type replaces an earlier one.
    void SetWrappers(const std::vector<Wrapper>& wrappers);
    int32_t GetMaxContainersPerLayoutForContainerType(ContainerType type) const;
    std::string GetLayoutGroupForContainerType(ContainerType type) const;
    std::string GetCellForContainerType(ContainerType type) const;

private:
    const Wrapper* Find(ContainerType type) const;
    std::map<ContainerType, Wrapper> m_wrappers;
};

// Lays the store's slots out as cells, consecutive cells of one container
// type in shared groups.
class StoreBuilder : public engine::Behaviour {
public:
    using Product = std::shared_ptr<const Balancy::Models::Store::Product>;
    using Slot = std::shared_ptr<const Balancy::Models::SmartObjects::StoreSlot>;
    using Page = std::shared_ptr<const Balancy::Models::SmartObjects::StorePage>;

    StoreBuilder() = default;
    StoreBuilder(const StoreBuilder&) = default;

    virtual void Build(const std::shared_ptr<const Balancy::Models::SmartObjects::GameStore>& store) = 0;
    virtual void ConfigSlotProduct(const Product& product, const Slot& slot);

    void ConfigSlot(const Slot& slot);
    void ResetLayout();
    engine::Transform* GetLayoutForProduct(const Product& product);
    engine::Transform* GetRoot();

    void SetRoot(engine::Handle<engine::Transform> root) { m_rootLayout = root; }
    void SetLayoutData(std::shared_ptr<const StoreLayoutData> data) { m_layoutData = std::move(data); }

protected:
    engine::Handle<engine::Transform> m_rootLayout;
    std::shared_ptr<const StoreLayoutData> m_layoutData;
    engine::Handle<engine::Transform> m_lastLayoutGroup;
    Balancy::Models::Store::ContainerType m_lastContainerType = Balancy::Models::Store::ContainerType::FULL_SIZE;
    int32_t m_typeCounter = 0;
};

// A page tab: its page's name on a button; not pressable while its page shows.
class StorePageTab : public engine::Behaviour {
public:
    using Page = StoreBuilder::Page;

    StorePageTab() = default;
    StorePageTab(const StorePageTab&) = default;

    void SetParts(engine::Handle<engine::UI::Button> button, engine::Handle<engine::UI::Text> name) {
        m_button = button;
        m_name = name;
    }
    // How the tab shows whether its page is on screen.
    void SetLook(std::function<void(bool selected)> look) { m_look = std::move(look); }
    void Config(const Page& page, std::function<void(const Page&)> onPressed);
    void Toggle(bool selected);
    const Page& GetPage() const { return m_page; }
    engine::Handle<engine::UI::Button> GetButton() const { return m_button; }

private:
    engine::Handle<engine::UI::Button> m_button;
    engine::Handle<engine::UI::Text> m_name;
    Page m_page;
    std::function<void(const Page&)> m_onPressed;
    std::function<void(bool)> m_look;
    bool m_listening = false;
};

// One page at a time behind a row of tabs.
class StoreBuilderTabs : public StoreBuilder {
public:
    StoreBuilderTabs() = default;
    StoreBuilderTabs(const StoreBuilderTabs&) = default;

    void SetTabs(std::string tabTemplate, engine::Handle<engine::Transform> tabsLayout) {
        m_tabTemplate = std::move(tabTemplate);
        m_tabsLayout = tabsLayout;
    }
    void SetDefaultPageIndex(int32_t index) { m_defaultPageIndex = index; }

    void Build(const std::shared_ptr<const Balancy::Models::SmartObjects::GameStore>& store) override;
    void DisplayPage(const Page& page);
    void DisplayPage(const std::string& name);
    void DisplayPage(int32_t index);
    const Page& DisplayedPage() const { return m_displayed; }
    const std::vector<engine::Handle<StorePageTab>>& Tabs() const { return m_tabs; }

private:
    std::string m_tabTemplate;
    engine::Handle<engine::Transform> m_tabsLayout;
    int32_t m_defaultPageIndex = 0;
    // The page shown last: a rebuild (after a purchase) stays on it.
    int32_t m_shownIndex = -1;
    std::vector<engine::Handle<StorePageTab>> m_tabs;
    Page m_displayed;
};

// Every page one below the other, each under a divider with its name.
class StoreBuilderVertical : public StoreBuilder {
public:
    StoreBuilderVertical() = default;
    StoreBuilderVertical(const StoreBuilderVertical&) = default;

    // The divider's first text shows the page's name.
    void SetDividerTemplate(std::string path) { m_dividerTemplate = std::move(path); }
    void Build(const std::shared_ptr<const Balancy::Models::SmartObjects::GameStore>& store) override;

private:
    std::string m_dividerTemplate;
};

// A page's localised name: its name as a text key, else the name itself.
std::string LocalisedStoreText(const std::string& keyOrText);
