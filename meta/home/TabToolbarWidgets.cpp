/*
 * Holds three separate views driven by TabToolbarEvents: a bar that follows the selection and the
 * drag, a badge that counts notifications, and a message shown for a locked tab. The bar and the
 * message listen only while enabled; the badge listens from Awake to OnDestroy, so its count does
 * not depend on being enabled. Subscriptions capture this and are removed by owner, which must
 * happen before the object goes. Movement runs as tweens on the moved object, and a new bar move
 * or message first kills the one before.
 */
#include "meta/home/TabToolbarWidgets.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "meta/home/TabToolbarConfig.h"
#include "meta/home/TabToolbarEvents.h"

using engine::UI::RectTransform;

// --- Selection bar ---

void SelectionRect::Awake() {
    m_rectTransform = GetComponent<RectTransform>();
    if (!m_parentTransform) {
        if (engine::Transform* parent = transform()->parent())
            m_parentTransform = parent->gameObject()->GetComponent<RectTransform>();
    }
}

void SelectionRect::Config(engine::Handle<RectTransform> parent, float unselectedWidth, float selectedWidth) {
    m_parentTransform = parent;
    m_unselectedWidth = unselectedWidth;
    m_rectTransform = GetComponent<RectTransform>();
    if (RectTransform* own = m_rectTransform.get()) own->SetSizeDelta({selectedWidth, own->sizeDelta().y});
}

void SelectionRect::OnEnable() {
    TabToolbarEvents::TabChange.Subscribe(
        [this](int index, bool immediately) {
            m_selectedTabIndex = index;
            MoveTo(static_cast<float>(index), immediately);
        },
        this);
    // The amount is an offset from the selected tab: tab 1 dragged by 0.25 puts the bar at 1.25.
    // The index stays 1, so a cancelled swipe knows where to return.
    TabToolbarEvents::Dragged.Subscribe(
        [this](float amount) { MoveTo(static_cast<float>(m_selectedTabIndex) + amount, false); }, this);
    TabToolbarEvents::SwipeCancelled.Subscribe([this] { MoveTo(static_cast<float>(m_selectedTabIndex), false); }, this);
}

void SelectionRect::OnDisable() {
    TabToolbarEvents::TabChange.UnsubscribeOwner(this);
    TabToolbarEvents::Dragged.UnsubscribeOwner(this);
    TabToolbarEvents::SwipeCancelled.UnsubscribeOwner(this);
}

void SelectionRect::LateUpdate() {
    const RectTransform* parent = m_parentTransform.get();
    // The starting width of -1 matches no real layout, so the first pass with a tab count and a
    // parent sets the bar up; later ones act only when the width changes. A parent 1000 wide with
    // 5 tabs gives shares of 200.
    if (m_tabCount <= 0 || !parent || parent->rect().width == m_laidOutWidth) return;
    m_laidOutWidth = parent->rect().width;
    const float share = m_laidOutWidth / static_cast<float>(m_tabCount);
    Config(m_parentTransform, share, share);
    MoveTo(static_cast<float>(m_selectedTabIndex), true);
}

engine::Vector2 SelectionRect::CalculatePosition(float position) const {
    const RectTransform* own = m_rectTransform.get();
    const RectTransform* parent = m_parentTransform.get();
    if (!own || !parent) return {};
    const float parentWidth = parent->rect().width;
    // Avoids dividing by zero before the parent has a width; the bar stays where it is.
    if (parentWidth <= 0.0f) return own->anchoredPosition();
    // Converts a left edge into an anchored position by adding the pivot offset and removing the
    // anchor's. With parent 1000, tab and bar 200, pivot and anchor 0.5, position 2 gives 100 +
    // (0.4 - 0.5) * 1000 = 0, which puts the left edge at 400.
    const float x = own->pivot().x * own->rect().width +
                    (m_unselectedWidth * position / parentWidth - own->anchorMin().x) * parentWidth;
    return {x, own->anchoredPosition().y};
}

void SelectionRect::MoveTo(float position, bool immediately) {
    RectTransform* own = m_rectTransform.get();
    if (!own) return;
    const engine::Vector2 target = CalculatePosition(position);
    // An older slide left running would keep writing its own position over this one, even after an
    // immediate jump.
    engine::tween::DOKill(own);
    const TabToolbarConfig* config = TabToolbarConfig::Instance();
    if (immediately || !config) {
        own->SetAnchoredPosition(target);
        return;
    }
    engine::tween::DOAnchorPos(own, target, config->highlightAnimDuration).SetEase(config->highlightEase);
}

// --- Badge ---

void TabNotification::Awake() {
    TabToolbarEvents::AddNotification.Subscribe(
        [this](int tab, bool sticky) {
            if (tab != m_tab) return;
            m_notifications.push_back(sticky);
            Refresh();
        },
        this);
    TabToolbarEvents::ClearNotification.Subscribe(
        [this](int tab) {
            if (tab != m_tab) return;
            m_notifications.clear();
            Refresh();
        },
        this);
    TabToolbarEvents::TabChange.Subscribe(
        [this](int tab, bool) {
            if (tab != m_tab) return;
            // Each entry is its sticky flag, so erasing false drops the ordinary ones: {true,
            // false, false} becomes {true} and the badge shows 1.
            std::erase(m_notifications, false);
            Refresh();
        },
        this);
    Refresh();
}

void TabNotification::OnDestroy() {
    TabToolbarEvents::AddNotification.UnsubscribeOwner(this);
    TabToolbarEvents::ClearNotification.UnsubscribeOwner(this);
    TabToolbarEvents::TabChange.UnsubscribeOwner(this);
}

void TabNotification::Refresh() {
    const bool shown = !m_notifications.empty();
    if (engine::GameObject* badge = m_notificationObject.get()) badge->SetActive(shown);
    // Twelve entries show "9" while Pending still returns 12. A hidden badge keeps its old text
    // until it is shown again.
    if (engine::UI::Text* text = m_text.get(); text && shown)
        text->SetText(m_notifications.size() > 9 ? "9" : std::to_string(m_notifications.size()));
}

// --- Locked message ---

void LockedPopUp::Awake() {
    if (!m_transform) m_transform = GetComponent<RectTransform>();
    if (RectTransform* message = m_transform.get())
        m_canvasGroup = message->gameObject()->GetComponent<engine::UI::CanvasGroup>();
}

void LockedPopUp::OnEnable() {
    // A message on this same object is left alone, because hiding it would switch this component
    // off too.
    if (RectTransform* message = m_transform.get(); message && message->gameObject() != gameObject())
        message->gameObject()->SetActive(false);
    TabToolbarEvents::LockedTabClicked.Subscribe(
        [this](int tab) {
            // The message counts as showing until its fade-out has ended, so taps before then do
            // not restart it.
            if (!IsShowing() && (m_tab < 0 || tab == m_tab)) Activate();
        },
        this);
}

void LockedPopUp::OnDisable() { TabToolbarEvents::LockedTabClicked.UnsubscribeOwner(this); }

bool LockedPopUp::IsShowing() const {
    const RectTransform* message = m_transform.get();
    return message && message->gameObject()->activeSelf();
}

void LockedPopUp::Activate() {
    RectTransform* message = m_transform.get();
    if (!message) return;
    engine::tween::DOKill(message);
    message->SetAnchoredPosition(m_startPos);
    message->gameObject()->SetActive(true);
    engine::Handle<LockedPopUp> self(this);
    engine::tween::DOAnchorPos(message, m_finalPos, m_animationTime)
        .SetEase(engine::tween::Ease::InOutQuad)
        .OnComplete([self] {
            // The delay takes the message as its target, so the DOKill in Activate also cancels a
            // pending fade. With the default times the rise takes 0.5 s, the wait 0.8 s and the
            // fade 0.3 s, 1.6 s in all.
            if (LockedPopUp* popUp = self.get())
                engine::tween::DOTween::Delay(popUp->m_delayAfterAnimation, [self] {
                    if (LockedPopUp* later = self.get()) later->FadeAway();
                }).SetTarget(popUp->m_transform.get());
        });
    if (engine::UI::CanvasGroup* group = m_canvasGroup.get(); group && m_doFade) {
        // Ends an earlier fade before alpha restarts at 0, so two fades do not write to the same
        // group.
        engine::tween::DOKill(group);
        group->SetAlpha(0.0f);
        engine::tween::DOFade(group, 1.0f, m_fadeInTime);
    }
}

void LockedPopUp::FadeAway() {
    RectTransform* message = m_transform.get();
    if (!message) return;
    engine::UI::CanvasGroup* group = m_canvasGroup.get();
    if (!m_doFade || !group) {
        message->gameObject()->SetActive(false);
        return;
    }
    engine::Handle<engine::GameObject> object(message->gameObject());
    engine::tween::DOFade(group, 0.0f, m_fadeOutTime).OnComplete([object] {
        if (engine::GameObject* hidden = object.get()) hidden->SetActive(false);
    });
}
