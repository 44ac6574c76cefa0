#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/collections/Pool.h"
#include "core/utils/objects/MonoSingleton.h"
#include "engine/math/Math.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "meta/decoration/BrushvaleContainer.h"
#include "meta/decoration/BrushvaleState.h"

namespace engine {
class Camera;
class Material;
class ParticleSystem;
class RenderTexture;
class Transform;
}  // namespace engine
namespace engine::UI {
class RectTransform;
}
class BrushvaleController;

// The decoration game: the rooms in play order, the active room, the gate of
// the build pop-up after a level, the additive decoration scene and the
// completion effects.
//
// The scene stays loaded while any decoration widget asks for it: every
// LoadBrushvaleScene is one request, every UnLoadBrushvaleScene gives one back,
// and the scene is removed 10 seconds (scaled time) after the last request
// went, unless a new one came meanwhile.
class BrushvaleManager : public ZUDiru::Utils::MonoSingleton<BrushvaleManager> {
public:
    static constexpr const char* TypeName = "BrushvaleManager";
    static constexpr const char* BRUSHVALE_CURRENCY_ID = "paint_point";
    static constexpr const char* BRUSHVALE_SCENE = "BrushvaleScene";
    static constexpr const char* BUILD_POPUP = "Prefabs/Popups/Popup-Brushvale";
    static constexpr float UNLOAD_DELAY_SEC = 10.0f;

    void Update() override;
    void OnDestroy() override;

    // The rooms of the build; the shipped rooms unless a test set others.
    void SetBrushvaleContainer(std::shared_ptr<::BrushvaleContainer> container);
    ::BrushvaleContainer* BrushvaleContainer() const { return m_brushvaleContainer.get(); }
    void SetLockedMaterial(std::shared_ptr<engine::Material> material) { m_lockedMaterial = std::move(material); }
    const std::shared_ptr<engine::Material>& LockedMaterial() const { return m_lockedMaterial; }
    void SetPaintableCompleteVFX(engine::ParticleSystem* effectTemplate);

    void SetupOrderedBrushvales();
    const std::vector<BrushvaleTemplate>& GetOrderedBrushvales() const { return m_orderedBrushvales; }
    std::vector<BrushvaleContainer::RoomModel> GetOrderedBrushvaleSettings() const;
    BrushvaleContainer::RoomModel GetBrushvaleSettings(int index) const;

    int ActiveBrushvaleIndex() const;
    bool AllBrushvalesComplete() const;
    // After a won level: the build pop-up when there are points to spend and a
    // room to spend them on, else onNext at once.
    void TryShowBrushvaleBuildFlow(std::function<void()> onNextFlowCallback);

    void CacheBrushvaleWidgetProperties(engine::Handle<engine::Transform> buildButton,
                                        engine::Handle<engine::UI::RectTransform> rTTransform);
    void ConfigBrushvaleController(engine::Handle<::BrushvaleController> brushvaleController,
                                   engine::Handle<engine::Camera> brushvaleCamera);
    engine::Handle<::BrushvaleController> BrushvaleController() const { return m_brushvaleController; }
    engine::Vector3 BrushvaleBuildButtonPosition() const;
    engine::Vector3 BrushvaleRenderTexturePos() const;
    // The paint button's place on the widget's picture, as a viewport point of
    // the decoration camera (below 0 when the button sits under the picture).
    engine::Vector2 BrushvaleBuildButtonViewportPoint() const;
    int BrushvaleCount() const { return m_brushvaleCount; }
    void SetBrushvaleCount(int count) { m_brushvaleCount = count; }
    engine::Handle<engine::Camera> BrushvaleCamera() const { return m_brushvaleCamera; }
    void SetBrushvaleCamera(engine::Handle<engine::Camera> camera) { m_brushvaleCamera = camera; }

    void LoadBrushvaleScene(BrushvaleState state);
    void UnLoadBrushvaleScene();
    // Widgets holding the scene.
    int SceneRequests() const { return m_sceneRequests; }
    bool IsTryingToLoadScene() const { return m_isTryingToLoadScene; }

    void SpawnPaintableCompleteVFX(engine::Vector3 position);
    void AddMoney(int64_t amount);

protected:
    void Init() override;

private:
    void OnBrushvaleSceneLoaded(BrushvaleState state);
    void StartLoad();
    void UnloadNow();
    bool SceneLoaded() const;

    std::shared_ptr<::BrushvaleContainer> m_brushvaleContainer;
    std::shared_ptr<engine::Material> m_lockedMaterial;
    engine::Handle<engine::ParticleSystem> m_paintableCompleteVFX;
    std::unique_ptr<VLGameCore::Pool<engine::ParticleSystem>> m_paintableCompleteVFXPool;
    struct PlayingEffect {
        engine::Handle<engine::ParticleSystem> effect;
        float remaining = 0.0f;
    };
    std::vector<PlayingEffect> m_playingEffects;

    engine::Handle<engine::Transform> m_buildPosTransform;
    engine::Handle<engine::UI::RectTransform> m_renderTextureRextTransform;
    engine::Scene m_brushvaleCachedScene;
    engine::Scene m_previousScene;
    bool m_isTryingToLoadScene = false;
    int m_sceneRequests = 0;
    // One load at a time: the state of the latest request is announced when it lands.
    bool m_loadInFlight = false;
    bool m_unloadInFlight = false;
    BrushvaleState m_pendingState = BrushvaleState::PREVIEW;
    bool m_removalRunning = false;
    float m_removalTimer = 0.0f;

    engine::Handle<::BrushvaleController> m_brushvaleController;
    int m_brushvaleCount = 0;
    engine::Handle<engine::Camera> m_brushvaleCamera;
    std::vector<BrushvaleTemplate> m_orderedBrushvales;
    uint64_t m_initialisedToken = 0;
};
