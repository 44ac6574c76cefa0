/*
 * Keeps the rooms in play order, gates the build pop-up, and runs the lifetime of an additive
 * scene and a pool of effects. Load requests are counted: the first starts an async load, later
 * ones reuse it, and the last release starts a countdown that Update runs before unloading. Flags
 * for a load or unload in flight keep scene operations from overlapping, and the completion
 * callbacks act on what is wanted when they land, not on what was wanted when they were started.
 */
#include "meta/decoration/BrushvaleManager.h"

#include "core/progress/BaseBank.h"
#include "engine/camera/Camera.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "meta/bank/GameBank.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleEvents.h"
#include "meta/decoration/BrushvalePopUps.h"
#include "meta/decoration/BrushvaleRooms.h"
#include "presentation/popups/PopUpBase.h"
#include "settings/callbacks/MySmartObjectsEvents.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/profiles/records/BrushvaleProfileData.h"

namespace {

constexpr int kPrewarmedEffects = 10;

// Missing settings count as disabled.
bool BrushvaleEnabled() {
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    return settings && settings->IsBrushvaleEnabled();
}

// Without a bank the balance reads as 0, which keeps the build pop-up closed.
int64_t PaintPoints() {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    return bank ? bank->FetchCurrentMoney(BrushvaleManager::BRUSHVALE_CURRENCY_ID) : 0;
}

}  // namespace

// The rooms are set up both here and on the event, so they are filled whichever finds them ready
// first; the later call returns early once the list has entries. A container or material set
// beforehand is kept.
void BrushvaleManager::Init() {
    m_initialisedToken = Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Subscribe(
        [this] { SetupOrderedBrushvales(); }, this);
    if (!m_brushvaleContainer) m_brushvaleContainer = BrushvaleRooms::ShippedContainer();
    if (!m_lockedMaterial) m_lockedMaterial = BrushvaleRooms::LockedMaterial();
    SetupOrderedBrushvales();
    if (!m_paintableCompleteVFX && engine::Templates::IsRegistered(BrushvaleRooms::COMPLETE_VFX)) {
        engine::Handle<engine::GameObject> effect = engine::Templates::Load(BrushvaleRooms::COMPLETE_VFX);
        if (effect) SetPaintableCompleteVFX(effect->GetComponent<engine::ParticleSystem>().get());
    }
}

void BrushvaleManager::OnDestroy() {
    MonoSingleton::OnDestroy();
    // The subscribed lambda captures this, so it has to be gone before the object is.
    Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.UnsubscribeOwner(this);
}

void BrushvaleManager::SetBrushvaleContainer(std::shared_ptr<::BrushvaleContainer> container) {
    m_brushvaleContainer = std::move(container);
    // SetupOrderedBrushvales refuses to refill a list that has entries, so the old rooms are
    // cleared first.
    m_orderedBrushvales.clear();
    m_brushvaleCount = 0;
    SetupOrderedBrushvales();
}

void BrushvaleManager::SetPaintableCompleteVFX(engine::ParticleSystem* effectTemplate) {
    m_paintableCompleteVFX = effectTemplate;
    // The playing list goes together with the pool, so that elements of the old pool are not
    // handed back to the new one. A null template leaves no pool, and SpawnPaintableCompleteVFX
    // then does nothing.
    m_playingEffects.clear();
    m_paintableCompleteVFXPool.reset();
    if (effectTemplate) {
        m_paintableCompleteVFXPool = std::make_unique<VLGameCore::Pool<engine::ParticleSystem>>(
            true, effectTemplate, kPrewarmedEffects, transform());
    }
}

void BrushvaleManager::SetupOrderedBrushvales() {
    if (!m_orderedBrushvales.empty() || !m_brushvaleContainer) return;
    auto ordered = m_brushvaleContainer->GetOrderedBrushvales();
    // An empty result is not stored, so a later call can try again.
    if (ordered.empty()) return;
    m_orderedBrushvales = std::move(ordered);
    m_brushvaleCount = static_cast<int>(m_orderedBrushvales.size());
}

std::vector<BrushvaleContainer::RoomModel> BrushvaleManager::GetOrderedBrushvaleSettings() const {
    return m_brushvaleContainer ? m_brushvaleContainer->GetOrderedBrushvaleSettings()
                                : std::vector<BrushvaleContainer::RoomModel>{};
}

BrushvaleContainer::RoomModel BrushvaleManager::GetBrushvaleSettings(int index) const {
    return m_brushvaleContainer ? m_brushvaleContainer->GetBrushvaleSettings(index) : nullptr;
}

// The first room in play order whose record is incomplete; -1 stands both for no such room and for
// an empty list.
int BrushvaleManager::ActiveBrushvaleIndex() const {
    for (size_t i = 0; i < m_orderedBrushvales.size(); ++i) {
        if (!BrushvaleBalancyHelper::IsBrushvaleProfileComplete(m_orderedBrushvales[i].id)) return static_cast<int>(i);
    }
    return -1;
}

bool BrushvaleManager::AllBrushvalesComplete() const {
    // The last room is not tested: with a count of 5 only indexes 0 to 3 are checked, so this can
    // be true while ActiveBrushvaleIndex still returns 4. The size test guards the indexing,
    // because SetBrushvaleCount can set a count larger than the list.
    for (int i = 0; i + 1 < m_brushvaleCount && static_cast<size_t>(i) < m_orderedBrushvales.size(); ++i) {
        if (!BrushvaleBalancyHelper::IsBrushvaleProfileComplete(m_orderedBrushvales[static_cast<size_t>(i)].id)) {
            return false;
        }
    }
    return true;
}

void BrushvaleManager::TryShowBrushvaleBuildFlow(std::function<void()> onNextFlowCallback) {
    if (PaintPoints() > 0 && BrushvaleEnabled() && !AllBrushvalesComplete()) {
        // Without the build pop-up in the build the player goes straight on.
        if (engine::Templates::IsRegistered(BUILD_POPUP)) {
            if (engine::Handle<PopUpBrushvale> popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBrushvale>(BUILD_POPUP)) {
                // The callback is moved only once the pop-up exists; each way this fails falls
                // through to the end, where the callback is still intact and runs at once.
                popUp->Config(std::move(onNextFlowCallback));
                return;
            }
        }
    }
    if (onNextFlowCallback) onNextFlowCallback();
}

void BrushvaleManager::CacheBrushvaleWidgetProperties(engine::Handle<engine::Transform> buildButton,
                                                      engine::Handle<engine::UI::RectTransform> rTTransform) {
    m_buildPosTransform = buildButton;
    m_renderTextureRextTransform = rTTransform;
}

void BrushvaleManager::ConfigBrushvaleController(engine::Handle<::BrushvaleController> brushvaleController,
                                                 engine::Handle<engine::Camera> brushvaleCamera) {
    m_brushvaleController = brushvaleController;
    m_brushvaleCamera = brushvaleCamera;
}

engine::Vector3 BrushvaleManager::BrushvaleBuildButtonPosition() const {
    return m_buildPosTransform ? m_buildPosTransform->position() : engine::Vector3::zero();
}

engine::Vector3 BrushvaleManager::BrushvaleRenderTexturePos() const {
    return m_renderTextureRextTransform ? m_renderTextureRextTransform->transform()->localPosition()
                                        : engine::Vector3::zero();
}

engine::Vector2 BrushvaleManager::BrushvaleBuildButtonViewportPoint() const {
    if (!m_buildPosTransform || !m_renderTextureRextTransform) return {0.5f, -0.1f};
    const auto corners = m_renderTextureRextTransform->GetWorldCorners();
    // Corners 0 and 2 are opposite ones. With low (0, 0), high (200, 100) and the button at (100,
    // -10) the result is (0.5, -0.1), the same point returned when a handle is missing or the
    // rectangle has no area.
    const engine::Vector3 low = corners[0];
    const engine::Vector3 high = corners[2];
    const engine::Vector3 at = m_buildPosTransform->position();
    const float w = high.x - low.x, h = high.y - low.y;
    if (w <= 0.0f || h <= 0.0f) return {0.5f, -0.1f};
    return {(at.x - low.x) / w, (at.y - low.y) / h};
}

bool BrushvaleManager::SceneLoaded() const { return m_brushvaleCachedScene.IsValid() && m_brushvaleCachedScene.isLoaded(); }

void BrushvaleManager::LoadBrushvaleScene(BrushvaleState state) {
    // Each call needs its own UnLoadBrushvaleScene. A countdown to removal is cancelled here, and
    // if two requests arrive during one load only the second state is announced.
    ++m_sceneRequests;
    m_isTryingToLoadScene = true;
    m_removalRunning = false;
    m_pendingState = state;
    // A load or removal under way: the scene is announced once when it lands,
    // not loaded a second time beside it.
    if (m_loadInFlight || m_unloadInFlight) return;
    if (SceneLoaded()) {
        OnBrushvaleSceneLoaded(state);
        return;
    }
    StartLoad();
}

void BrushvaleManager::StartLoad() {
    // Remembered before the load so that UnLoadBrushvaleScene can make this scene active again.
    m_previousScene = engine::SceneManager::GetActiveScene();
    engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(BRUSHVALE_SCENE, engine::LoadSceneMode::Additive);
    if (!load.IsValid()) return;
    m_loadInFlight = true;
    // The operation may finish after this object is gone, so the callback holds a handle and
    // checks it before touching members.
    engine::Handle<BrushvaleManager> self(this);
    load.OnCompleted([self](engine::AsyncOperation) {
        if (!self) return;
        self->m_loadInFlight = false;
        self->m_brushvaleCachedScene = engine::SceneManager::GetSceneByName(BRUSHVALE_SCENE);
        if (self->m_isTryingToLoadScene) {
            self->OnBrushvaleSceneLoaded(self->m_pendingState);
        } else {
            // Every widget went away while it loaded: the usual delayed removal.
            self->m_removalRunning = true;
            self->m_removalTimer = 0.0f;
        }
    });
}

void BrushvaleManager::OnBrushvaleSceneLoaded(BrushvaleState state) {
    // Listeners run before the active scene is switched, so a listener must not count on the
    // decoration scene being active yet.
    BrushvaleEvents::SendBrushvaleSceneLoaded(state);
    if (SceneLoaded()) engine::SceneManager::SetActiveScene(m_brushvaleCachedScene);
}

void BrushvaleManager::UnLoadBrushvaleScene() {
    // The count stops at 0, so a surplus release cannot turn it negative and swallow a later
    // request.
    if (m_sceneRequests > 0) --m_sceneRequests;
    // Another widget still shows the scene: it stays as it is.
    if (m_sceneRequests > 0) return;
    // If the load is still under way no countdown starts here; the load's callback sees this flag
    // cleared and starts it.
    m_isTryingToLoadScene = false;
    if (SceneLoaded()) {
        m_removalRunning = true;
        m_removalTimer = 0.0f;
    }
    if (m_previousScene.IsValid() && m_previousScene.isLoaded()) engine::SceneManager::SetActiveScene(m_previousScene);
}

void BrushvaleManager::UnloadNow() {
    // Cleared ahead of the early returns, so Update calls this once per countdown.
    m_removalRunning = false;
    if (!SceneLoaded() || m_isTryingToLoadScene) return;
    engine::AsyncOperation unload = engine::SceneManager::UnloadSceneAsync(m_brushvaleCachedScene);
    if (!unload.IsValid()) return;
    m_unloadInFlight = true;
    engine::Handle<BrushvaleManager> self(this);
    unload.OnCompleted([self](engine::AsyncOperation) {
        if (!self) return;
        self->m_unloadInFlight = false;
        self->m_brushvaleCachedScene = engine::Scene();
        // A widget asked for the scene while it was being removed: load it afresh.
        if (self->m_isTryingToLoadScene) self->StartLoad();
    });
}

void BrushvaleManager::Update() {
    if (m_removalRunning) {
        if (m_isTryingToLoadScene) {
            m_removalRunning = false;
        } else {
            m_removalTimer += engine::Time::deltaTime();
            if (m_removalTimer >= UNLOAD_DELAY_SEC) UnloadNow();
        }
    }
    if (!m_playingEffects.empty()) {
        const float dt = engine::Time::deltaTime();
        // An effect leaves the list when its time is up or its handle has died, and only a live
        // one goes back to the pool. With 1.0 second left and frames of 0.4 it runs 0.6, 0.2, -0.2
        // and is returned on the third. Erasing yields the next iterator, so the loop header does
        // not advance.
        for (auto it = m_playingEffects.begin(); it != m_playingEffects.end();) {
            it->remaining -= dt;
            if (it->remaining > 0.0f && it->effect) {
                ++it;
                continue;
            }
            if (it->effect && m_paintableCompleteVFXPool) m_paintableCompleteVFXPool->ReturnElement(it->effect.get());
            it = m_playingEffects.erase(it);
        }
    }
}

void BrushvaleManager::SpawnPaintableCompleteVFX(engine::Vector3 position) {
    if (!m_paintableCompleteVFXPool) return;
    engine::Handle<engine::ParticleSystem> effect = m_paintableCompleteVFXPool->GetElement();
    if (!effect) return;
    effect->transform()->SetPosition(position);
    effect->Play();
    m_playingEffects.push_back({effect, effect->duration});
}

void BrushvaleManager::AddMoney(int64_t amount) {
    // While the rooms are disabled, or without a bank, the amount is dropped and not kept for
    // later.
    if (!BrushvaleEnabled()) return;
    if (VLGameCore::Bank::BaseBank* bank = GameBank::Bank()) bank->AddMoney(amount, "none", "collect", BRUSHVALE_CURRENCY_ID);
}
