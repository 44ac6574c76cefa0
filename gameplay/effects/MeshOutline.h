#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class Renderer;
}  // namespace engine

namespace VLGameCore {

// An outline around one object and its children: each listed renderer's
// meshes drawn again with a fill and a mask material of the chosen mode, in
// a colour and a width, for every camera of the frame, from the render
// pipeline's begin-frame hook. The fill pushes the mesh out along smoothed
// normals, made once per mesh and kept in its texture channel 3.
class MeshOutline : public engine::Behaviour {
public:
    enum class Mode : int32_t {
        OutlineAll = 0,
        OutlineVisible = 1,
        OutlineHidden = 2,
        OutlineAndSilhouette = 3,
        SilhouetteOnly = 4,
    };

    struct RenderData {
        engine::Handle<engine::Renderer> renderer;
        std::shared_ptr<engine::Mesh> sharedMesh;
    };

    struct MaterialModeData {
        std::shared_ptr<engine::Material> outlineMaskMaterial;
        std::shared_ptr<engine::Material> outlineFillMaterial;
    };

    static constexpr const char* MATERIALS_PATH = "MeshOutline/Materials/";
    static constexpr const char* OUTLINE_COLOR = "_OutlineColor";
    static constexpr const char* OUTLINE_WIDTH = "_OutlineWidth";
    static constexpr const char* Z_TEST = "_ZTest";
    // The texture channel the smoothed normals are kept in.
    static constexpr int32_t SMOOTH_NORMALS_CHANNEL = 3;

    MeshOutline() = default;
    MeshOutline(const MeshOutline& other);

    Mode OutlineMode() const { return m_outlineMode; }
    void SetOutlineMode(Mode mode);
    engine::Color OutlineColor() const { return m_outlineColor; }
    void SetOutlineColor(engine::Color color);
    float OutlineWidth() const { return m_outlineWidth; }
    void SetOutlineWidth(float width);
    bool recalculateNormals() const { return m_recalculateNormals; }
    void SetRecalculateNormals(bool value) { m_recalculateNormals = value; }
    bool IsInitialised() const { return m_isInitialised; }

    const std::vector<RenderData>& renderDatas() const { return m_renderDatas; }
    void SetRenderDatas(std::vector<RenderData> datas) { m_renderDatas = std::move(datas); }

    // The material table (shared by every outline) when missing, the property
    // blocks and the smoothed normals; false when the materials cannot be loaded.
    bool Initialise();
    // Lists every mesh renderer (with a mesh) and skinned renderer of the
    // object and its children, inactive ones too. Template builders call it
    // after Initialise, as the editor's reset does.
    void PopulateRendererList();
    void UpdateMaterialProperties();
    // The animation system applied animated properties: the materials follow.
    void OnDidApplyAnimationProperties() { m_updateMaterialsFlag = true; }

    static std::vector<engine::Vector3> SmoothNormals(const engine::Mesh& mesh);
    void LoadSmoothNormals();
    static std::shared_ptr<engine::Mesh> GetTempBakeMesh();

    // The depth tests of a mode's (mask, fill) materials.
    static std::pair<int32_t, int32_t> DepthTests(Mode mode);
    static const char* ModeName(Mode mode);
    // The shared material table (empty until the first successful Initialise).
    static const std::map<Mode, MaterialModeData>& materials() { return s_materials; }
    static void ResetForTests();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RenderMeshOutline(const std::vector<engine::Camera*>& cameras);
    static bool LoadMaterials();

    Mode m_outlineMode = Mode::OutlineAll;
    engine::Color m_outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_outlineWidth = 2.0f;
    bool m_recalculateNormals = false;
    std::vector<RenderData> m_renderDatas;

    std::shared_ptr<engine::Material> m_outlineMaskMaterial;
    std::shared_ptr<engine::Material> m_outlineFillMaterial;
    bool m_updateMaterialsFlag = false;
    std::unique_ptr<engine::MaterialPropertyBlock> m_propertyBlockFill;
    std::unique_ptr<engine::MaterialPropertyBlock> m_propertyBlockMask;
    bool m_isInitialised = false;
    engine::EventToken m_beginToken = 0;
    engine::EventToken m_endToken = 0;

    // Weak, so a mesh freed and another made at its address are told apart.
    static inline std::set<std::weak_ptr<engine::Mesh>, std::owner_less<>> s_registeredMeshes;
    static inline std::map<Mode, MaterialModeData> s_materials;
    static inline int32_t s_nextBakedMeshAvailable = 0;
    static inline std::vector<std::shared_ptr<engine::Mesh>> s_bakedMeshList;
};

}  // namespace VLGameCore
