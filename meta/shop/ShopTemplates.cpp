/*
 * Builds the shop's interface in code and registers the builders under template paths, so that
 * rows, cells, tabs and price cells can be instantiated by name. RegisterAll must therefore run
 * before the shop is filled. LayoutData pairs container types with row and cell paths, and
 * BuildShopPage hands that table to the page's StoreBuilderTabs. The build functions create the
 * objects first and then pass handles to the components through SetParts and similar setters,
 * leaving many texts empty for those components or for localisation to fill.
 */
#include "meta/shop/ShopTemplates.h"

#include <string>

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "meta/market/PurchaseConfirmPopUp.h"
#include "meta/shop/ItemWithAmountCell.h"
#include "meta/shop/RewardWidget.h"
#include "meta/shop/ShopAnalytics.h"
#include "meta/shop/ShopNotifications.h"
#include "meta/shop/StoreBuilder.h"
#include "meta/shop/StoreProductCell.h"
#include "meta/shop/StoreWidget.h"
#include "presentation/look/Kit.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/templates/TemplateWiring.h"
#include "presentation/vorlen/Vorlen.h"
#include "presentation/widgets/CoinWidget.h"
#include "settings/models/store/ContainerType.h"

using Balancy::Models::Store::ContainerType;
using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::UI::Button;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::UIFactory;
using Look::ButtonStyle;
using Look::EmbossedText;
using Look::GameTemplates;
using Look::Kit;
using Look::Pin;
using Look::Place;
using Look::ShapeGraphic;
using Look::Theme;

namespace {

constexpr float kRowWidth = 1000.0f;
// Index 0 stands for no badge, hence the transparent colour and the empty key. Colours and keys
// share their order, so a new badge needs an entry at the same index in both lists.
constexpr Color kBadgeColours[StoreProductCell::kBadgeCount] = {
    {0, 0, 0, 0},           {0.93f, 0.33f, 0.24f, 1}, {0.67f, 0.38f, 0.92f, 1}, {0.33f, 0.64f, 0.92f, 1},
    {0.45f, 0.78f, 0.26f, 1}, {0.95f, 0.55f, 0.15f, 1}, {0.85f, 0.25f, 0.55f, 1}, {0.30f, 0.70f, 0.30f, 1}};
// An entry left out at the end would become a null pointer.
const char* const kBadgeKeys[StoreProductCell::kBadgeCount] = {
    "", "Shop.Badge.Popular", "Shop.Badge.Best", "Shop.Badge.New", "Shop.Badge.Great",
    "Shop.Badge.Limited", "Shop.Badge.Once", "Shop.Badge.Free"};

// Alpha stays as it is; a factor of 0.8 turns a red of 0.93 into 0.744.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The graphic comes back without shapes; the caller adds them, or hands it on to a component still
// empty.
Handle<ShapeGraphic> Shapes(const std::string& name, Transform* parent, Vector2 size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    return rect->gameObject()->AddComponent<ShapeGraphic>();
}

// Lays the object's children side by side, centred, at their own sizes.
void CentredRow(const Handle<RectTransform>& rect, float spacing) {
    Handle<engine::UI::HorizontalLayoutGroup> group = rect->gameObject()->AddComponent<engine::UI::HorizontalLayoutGroup>();
    group->SetSpacing(spacing);
    group->SetChildAlignment(engine::UI::TextAnchor::MiddleCenter);
    // With control and forced expansion both off, the group only positions its children. Otherwise
    // it could stretch the cells away from the sizes their templates give them.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
}

Handle<GameObject> BuildRow(float height, float spacing) {
    Handle<RectTransform> row = UIFactory::CreateRect("Row", nullptr, {kRowWidth, height});
    CentredRow(row, spacing);
    return Handle<GameObject>(row->gameObject());
}

// The price on a buy button: the store's text, "Free", a video, or coins.
Handle<PriceWidget> BuildPrice(Transform* button, float width) {
    // The groups for real money, free, ads and soft prices lie over each other in the same area of
    // the button. PriceWidget receives a handle to each, so that one can be shown in place of
    // another.
    Handle<RectTransform> root = UIFactory::CreateStretched("Price", button);
    Handle<PriceWidget> widget = root->gameObject()->AddComponent<PriceWidget>();
    PriceWidget::Parts parts;
    const Color shade{0.05f, 0.3f, 0.0f, 0.7f};
    Handle<RectTransform> real = UIFactory::CreateStretched("RealMoney", root->transform());
    Handle<EmbossedText> realText = Kit::Label(real->transform(), "Text", "", 58, Color::white(), {width, 100.0f}, shade);
    parts.realMoneyGroup = Handle<GameObject>(real->gameObject());
    parts.realMoneyText = Handle<Text>(realText);
    Handle<RectTransform> free = UIFactory::CreateStretched("Free", root->transform());
    Handle<EmbossedText> freeText = Kit::Label(free->transform(), "Text", "", 58, Color::white(), {width, 100.0f}, shade);
    GameTemplates::Localise(Handle<Text>(freeText), "Shop.Free");
    parts.freeGroup = Handle<GameObject>(free->gameObject());
    Handle<RectTransform> ads = UIFactory::CreateStretched("Ads", root->transform());
    Handle<ShapeGraphic> video = Shapes("Video", ads->transform(), {70.0f, 70.0f});
    // Offsets are fractions of the button width: at 270 the icon moves to -81 and the label, 162
    // wide, to 37.8, which keeps the two apart.
    Place(video, {-width * 0.3f, 4.0f});
    video->AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, {70.0f, 52.0f}, 10.0f), Color::white());
    // Three points form a play mark with its tip to the right.
    video->AddShape({{-10.0f, -14.0f}, {-10.0f, 14.0f}, {14.0f, 0.0f}}, Color(0.25f, 0.55f, 0.15f, 1.0f));
    // Buttons narrower than 300 take the smaller font: the 270 wide ones of the full and third
    // cells get 42, the 380 wide one of the half cell gets 52.
    Handle<EmbossedText> watch =
        Kit::Label(ads->transform(), "Text", "", width < 300.0f ? 42 : 52, Color::white(), {width * 0.6f, 100.0f}, shade);
    Place(watch, {width * 0.14f, 4.0f});
    GameTemplates::Localise(Handle<Text>(watch), "Shop.Watch");
    parts.adsGroup = Handle<GameObject>(ads->gameObject());
    Handle<RectTransform> soft = UIFactory::CreateRect("Soft", root->transform(), {width, 100.0f});
    CentredRow(soft, 0.0f);
    // The soft price row starts empty. The widget gets it as its layout, along with the path of
    // the price cell template.
    parts.layout = Handle<Transform>(soft->transform());
    Handle<RectTransform> loader = Kit::Spinner(root->transform(), 70.0f);
    // Of the parts built here only the loader starts hidden; the groups stay active until
    // something switches them.
    loader->gameObject()->SetActive(false);
    parts.loader = Handle<GameObject>(loader->gameObject());
    widget->SetParts(parts);
    widget->SetTemplates(ShopTemplates::kPriceCell, "");
    return widget;
}

// A product card: a cream tile, its badge, title, picture, reward and buy button.
struct CellLook {
    // RegisterAll fills these fields by position, so adding or moving one in the middle shifts the
    // values after it.
    Vector2 size;
    int titleFont;
    // Side of the square picture, from which the halo's size is derived as well.
    float picture;
    Vector2 pictureAt;
    Vector2 titleAt;
    // Also the width of the reward row, before its scale is applied.
    float titleWidth;
    Vector2 rewardAt;
    Vector2 buttonSize;
    Vector2 buttonAt;
    // The looks registered in RegisterAll all replace this default with 0.6.
    float rewardScale = 0.8f;
};

Handle<GameObject> BuildCell(const CellLook& look) {
    Handle<Image> card = UIFactory::CreateImage("ProductCell", nullptr, Theme::kCream, look.size, 44.0f);
    card->SetGradient(Theme::kCreamBottom);
    card->SetOutline(8.0f, Theme::kPanelEdge);
    card->SetShadow(24.0f, Theme::kPanelShadow);
    Transform* t = card->transform();
    StoreProductCell::Parts parts;

    // The corner radius is half the side, which makes the halo a circle: a picture of 180 gives a
    // side of 207 and a radius of 103.5.
    Handle<Image> halo = UIFactory::CreateImage("Halo", t, {1.0f, 0.97f, 0.85f, 1.0f}, {look.picture * 1.15f, look.picture * 1.15f},
                                                look.picture * 0.575f);
    halo->SetGradient({0.97f, 0.86f, 0.62f, 1.0f});
    // Decoration ignores raycasts, so that it does not take touches meant for the button or for
    // scrolling.
    halo->SetRaycastTarget(false);
    Place(halo, look.pictureAt);
    // Nothing is drawn into the picture here; the cell receives the empty graphic together with
    // its side length.
    parts.featureImage = Shapes("Picture", t, {look.picture, look.picture});
    parts.featureSize = look.picture;
    Place(parts.featureImage, look.pictureAt);

    Handle<EmbossedText> title =
        Kit::Label(t, "Title", "", look.titleFont, Theme::kRibbonBottom, {look.titleWidth, 70.0f}, {1.0f, 1.0f, 1.0f, 0.6f});
    Place(title, look.titleAt);
    parts.title = Handle<Text>(title);

    Handle<RectTransform> reward = UIFactory::CreateRect("Reward", t, {look.titleWidth, 210.0f});
    // The scale shrinks the row with everything in it, while the layout still counts in unscaled
    // units: a width of 440 at 0.6 appears as 264.
    reward->transform()->SetLocalScale({look.rewardScale, look.rewardScale, 1.0f});
    Place(reward, look.rewardAt);
    CentredRow(reward, 0.0f);
    parts.rewardWidget = reward->gameObject()->AddComponent<RewardWidget>();
    parts.rewardWidget->SetLayout(Handle<Transform>(reward->transform()));

    Handle<Button> buy = Kit::GlossyButton(t, "BuyButton", "", ButtonStyle::Green, look.buttonSize);
    Place(buy, look.buttonAt);
    // The price widget takes the place of the button's own label. The lookup comes before
    // BuildPrice adds further texts, so the one found is the label.
    if (Handle<Text> label = buy->GetComponentInChildren<Text>()) label->gameObject()->SetActive(false);
    parts.priceWidget = BuildPrice(buy->transform(), look.buttonSize.x);
    parts.purchaseButton = buy->gameObject()->AddComponent<StorePurchaseButton>();
    parts.purchaseButton->SetButton(buy);

    // The slot's badge across the top-left corner.
    for (size_t i = 1; i < StoreProductCell::kBadgeCount; ++i) {
        // The loop starts at 1, so parts.badges[0] stays an empty handle. Each tag is built
        // hidden, and showing the right one is left to the holder of the parts.
        Handle<Image> tag = UIFactory::CreateImage("Badge" + std::to_string(i), t, kBadgeColours[i], {210.0f, 64.0f}, 32.0f);
        tag->SetGradient(Darker(kBadgeColours[i], 0.8f));
        tag->SetOutline(5.0f, Darker(kBadgeColours[i], 0.55f));
        tag->SetRaycastTarget(false);
        // The anchor is the card's top-left corner; 105 is half the tag's width, which brings the
        // left edge of a centred tag level with the card's.
        Pin(tag->rectTransform(), {0.0f, 1.0f}, {105.0f, -8.0f});
        Handle<EmbossedText> text = Kit::Label(tag->transform(), "Text", "", 36, Color::white(), {210.0f, 64.0f});
        text->rectTransform()->SetFullStretch();
        GameTemplates::Localise(Handle<Text>(text), kBadgeKeys[i]);
        tag->gameObject()->SetActive(false);
        parts.badges[i] = Handle<GameObject>(tag->gameObject());
    }
    // A red dot while the product can be paid from the inventory.
    Handle<Image> dot = UIFactory::CreateImage("Notification", t, Theme::kRibbonTop, {54.0f, 54.0f}, 27.0f);
    dot->SetOutline(6.0f, Color::white());
    dot->SetRaycastTarget(false);
    Pin(dot->rectTransform(), {1.0f, 1.0f}, {-16.0f, -16.0f});
    // The dot needs no SetActive call here, because NotificationWidget hides its object in Awake.
    parts.notificationWidget = dot->gameObject()->AddComponent<NotificationWidget>();

    // Attached once every part exists, since SetParts takes the whole set in one call.
    Handle<StoreProductCell> cell = card->gameObject()->AddComponent<StoreProductCell>();
    cell->SetParts(parts);
    return Handle<GameObject>(card->gameObject());
}

// Builds one icon and amount pair for a soft price. Both start empty and go to ItemWithAmountCell,
// so the same template serves different items.
Handle<GameObject> BuildPriceCell() {
    Handle<RectTransform> root = UIFactory::CreateRect("PriceCell", nullptr, {200.0f, 100.0f});
    Handle<ShapeGraphic> icon = Shapes("Icon", root->transform(), {64.0f, 64.0f});
    Place(icon, {-58.0f, 4.0f});
    Handle<EmbossedText> amount =
        Kit::Label(root->transform(), "Amount", "", 56, Color::white(), {140.0f, 90.0f}, {0.05f, 0.3f, 0.0f, 0.7f});
    Place(amount, {30.0f, 4.0f});
    Handle<ItemWithAmountCell> cell = root->gameObject()->AddComponent<ItemWithAmountCell>();
    cell->SetIcon(icon);
    cell->SetAmountText(Handle<Text>(amount));
    return Handle<GameObject>(root->gameObject());
}

Handle<GameObject> BuildPageTab() {
    const Look::ButtonColours wood = Look::ColoursOf(ButtonStyle::Wood);
    const Look::ButtonColours orange = Look::ColoursOf(ButtonStyle::Orange);
    Handle<Image> pill = UIFactory::CreateImage("PageTab", nullptr, wood.top, {300.0f, 110.0f}, 55.0f);
    pill->SetGradient(wood.bottom);
    pill->SetOutline(6.0f, wood.edge);
    Handle<Button> button = pill->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(pill);
    engine::UI::Selectable::ColorBlock colours = button->colors();
    // StorePageTab::Toggle disables the button of the selected tab. A white disabled tint keeps
    // that tab from looking greyed out and leaves its colours to the look callback.
    colours.disabledColor = Color::white();
    button->SetColors(colours);
    Handle<EmbossedText> name = Kit::Label(pill->transform(), "Name", "", 46, Theme::kTitle, {300.0f, 110.0f});
    name->rectTransform()->SetFullStretch();
    Handle<StorePageTab> tab = pill->gameObject()->AddComponent<StorePageTab>();
    tab->SetParts(button, Handle<Text>(name));
    // The callback outlives this function, so it holds the colour sets by value and the pill by
    // handle, which gives null once the image is gone.
    tab->SetLook([pill, wood, orange](bool selected) {
        if (Image* image = pill.get()) {
            const Look::ButtonColours& c = selected ? orange : wood;
            image->SetColor(c.top);
            image->SetGradient(c.bottom);
            image->SetOutline(6.0f, c.edge);
        }
    });
    return Handle<GameObject>(pill->gameObject());
}

// The core takes the success callback first and the failure callback second. Both only show a
// pop-up here, and without a core the press does nothing.
void OnRestorePressed() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    if (!core) return;
    core->RestorePurchases([] { Vorlen::ShowPopUpInfo(nullptr, Vorlen::GetLocalisedText("Shop.Restored")); },
                           [] { Vorlen::ShowPopUpInfo(nullptr, Vorlen::GetLocalisedText("Shop.RestoreFailed")); });
}

}  // namespace

// The table is built on the first call and then shared as const, so callers get the same object
// each time.
std::shared_ptr<const StoreLayoutData> ShopTemplates::LayoutData() {
    static const std::shared_ptr<const StoreLayoutData> data = [] {
        auto layout = std::make_shared<StoreLayoutData>();
        // The last number is how many cells fit in a row: a third HALF_WIDTH product in succession
        // opens a second row. A container type not listed here gets no cell, because StoreBuilder
        // finds an empty template path for it.
        layout->SetWrappers({{ContainerType::FULL_SIZE, kRowFull, kCellFull, 1},
                             {ContainerType::HALF_WIDTH, kRowHalf, kCellHalf, 2},
                             {ContainerType::THIRD_WIDTH, kRowThird, kCellThird, 3}});
        return layout;
    }();
    return data;
}

// Returns the page with an empty product column and no tabs; StoreBuilderTabs adds both when its
// Build runs.
Handle<RectTransform> ShopTemplates::BuildShopPage(Transform* parent) {
    Handle<RectTransform> page = UIFactory::CreateStretched("ShopPage", parent);
    Transform* t = page->transform();

    Handle<EmbossedText> title = Kit::Label(t, "Title", "", Theme::kTitleFont, Theme::kTitle, {700.0f, 140.0f});
    Pin(title->rectTransform(), {0.5f, 1.0f}, {0.0f, -110.0f});
    GameTemplates::Localise(Handle<Text>(title), "Shop.Title");

    Kit::CoinPillParts coins = Kit::CoinPill(t, 340.0f);
    Pin(coins.pill->rectTransform(), {1.0f, 1.0f}, {-210.0f, -250.0f});
    Handle<VLUserInterface::CoinWidget> coinWidget = coins.pill->gameObject()->AddComponent<VLUserInterface::CoinWidget>();
    coinWidget->SetCurrencyID("coin");
    coinWidget->SetCurrentMoney(Handle<GameObject>(coins.amount->gameObject()));

    Handle<RectTransform> tabs = UIFactory::CreateRect("PageTabs", t, {kRowWidth, 120.0f});
    Pin(tabs, {0.5f, 1.0f}, {0.0f, -390.0f});
    // Tabs are 300 wide, so three of them with gaps of 24 take 948 of the row's 1000, while four
    // would need 1272.
    CentredRow(tabs, 24.0f);

    Handle<engine::UI::ScrollRect> scroll = UIFactory::CreateScrollView("Products", t, {kRowWidth, 1000.0f}, true, 36.0f);
    Handle<RectTransform> scrollRect = scroll->gameObject()->GetComponent<RectTransform>();
    // Stretches the view with the page, replacing the height of 1000 given above. The height
    // becomes the page's minus 640 and the centre moves down by 170, which leaves 490 free at the
    // top for title, coins and tabs and 150 at the bottom for the restore button.
    scrollRect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    scrollRect->SetPivot({0.5f, 0.5f});
    scrollRect->SetSizeDelta({kRowWidth, -640.0f});
    scrollRect->SetAnchoredPosition({0.0f, -170.0f});
    Transform* content = scroll->transform()->Find("Viewport/Content");
    // Without a Viewport/Content child the products go directly under the scroll object.
    if (!content) content = scroll->transform();
    if (Handle<engine::UI::VerticalLayoutGroup> column = content->gameObject()->GetComponent<engine::UI::VerticalLayoutGroup>())
        column->SetPadding({0, 0, 24, 24});

    Handle<Button> restore = Kit::GlossyButton(t, "RestoreButton", "", ButtonStyle::Wood, {520.0f, 110.0f});
    Pin(restore->rectTransform(), {0.5f, 0.0f}, {0.0f, 90.0f});
    if (Handle<Text> label = restore->GetComponentInChildren<Text>()) {
        label->SetFontSize(44);
        GameTemplates::Localise(label, "Shop.Restore");
    }
    restore->onClick().AddListener([] { OnRestorePressed(); });

    // While a purchase runs: a veil with a spinner over the page.
    Handle<Image> veil = UIFactory::CreatePanel("Spinner", t, Theme::kDimmer);
    Kit::Spinner(veil->transform(), 160.0f);
    // Hidden at first; StoreWidget receives the veil below through SetSpinner.
    veil->gameObject()->SetActive(false);

    Handle<StoreBuilderTabs> builder = page->gameObject()->AddComponent<StoreBuilderTabs>();
    // The root must be set before anything is displayed. Without it the builder falls back to its
    // own transform, the page, and ResetLayout would remove the title, the tabs and the other
    // children.
    builder->SetRoot(Handle<Transform>(content));
    builder->SetLayoutData(LayoutData());
    builder->SetTabs(kPageTab, Handle<Transform>(tabs->transform()));
    Handle<StoreWidget> widget = page->gameObject()->AddComponent<StoreWidget>();
    // StoreWidget knows the builder only as a StoreBuilder, so the choice of the tabbed layout is
    // made here.
    widget->SetBuilder(Handle<StoreBuilder>(builder.get()));
    widget->SetSpinner(Handle<GameObject>(veil->gameObject()));
    // Neither category nor badge is set here, so the manager watches Category::Default and has no
    // tab badge until SetCategory and SetBadge are called on it.
    page->gameObject()->AddComponent<ShopNotificationManager>();
    page->gameObject()->AddComponent<ShopPurchaseAnalytics>();
    page->gameObject()->AddComponent<ShopAnalytics>();
    return page;
}

void ShopTemplates::RegisterAll() {
    // Each row is as high as the cells it hosts: 330, 560 and 520.
    engine::Templates::Register(kRowFull, [] { return BuildRow(330.0f, 0.0f); });
    // Two half cells fill the row exactly: 480 + 40 + 480 = 1000.
    engine::Templates::Register(kRowHalf, [] { return BuildRow(560.0f, 40.0f); });
    // Three third cells take 3 * 316 + 2 * 25 = 998 of the 1000.
    engine::Templates::Register(kRowThird, [] { return BuildRow(520.0f, 25.0f); });
    engine::Templates::Register(kCellFull, [] {
        // The wide card reads from left to right: picture at x -370, title and reward near the
        // middle, button at 325. With its width of 270 the button ends at 460, inside the card's
        // half width of 490.
        return BuildCell({{980.0f, 330.0f}, 52, 180.0f, {-370.0f, 0.0f}, {-60.0f, 95.0f}, 440.0f, {-70.0f, -40.0f},
                          {270.0f, 130.0f}, {325.0f, -30.0f}, 0.6f});
    });
    engine::Templates::Register(kCellHalf, [] {
        // The narrower cards stack their parts instead: title at y 215, picture at 75, reward at
        // -75 and button at -205, within a half height of 280.
        return BuildCell({{480.0f, 560.0f}, 50, 190.0f, {0.0f, 75.0f}, {0.0f, 215.0f}, 440.0f, {0.0f, -75.0f},
                          {380.0f, 120.0f}, {0.0f, -205.0f}, 0.6f});
    });
    engine::Templates::Register(kCellThird, [] {
        // Same stacking as the half cell, with a smaller title font and picture to suit the width
        // of 316.
        return BuildCell({{316.0f, 520.0f}, 34, 160.0f, {0.0f, 65.0f}, {0.0f, 195.0f}, 290.0f, {0.0f, -80.0f},
                          {270.0f, 110.0f}, {0.0f, -192.0f}, 0.6f});
    });
    engine::Templates::Register(kPageTab, &BuildPageTab);
    engine::Templates::Register(kPriceCell, &BuildPriceCell);
    engine::Templates::Register(PurchaseConfirmPopUp::PREFAB_PATH, &PurchaseConfirmPopUp::BuildTemplate);
}
