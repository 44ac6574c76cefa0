/*
 * Renders the canvas above the core canvas through a short-lived camera into a temporary target,
 * reads the pixels back, crops them into two textures and shows each on a new image object under
 * the parent. It all happens within one SplitUI call. The members record what the running split
 * has borrowed or changed, so that Cleanup can undo it from a failed step, from the normal end or
 * from the component's destruction.
 */
#include "core/uitools/UISplitter.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/extensions/objects/TextureExtensions.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"

using ZUDiru::Debugging::Debugger;
using engine::Handle;
using engine::Vector2;

namespace {

// Builds one image object whose rectangle is set by its anchors alone: with zero offset and zero
// size delta it fills the anchor box and follows the parent's size. Gives a null handle when the
// object or one of its components cannot be made.
Handle<engine::UI::RectTransform> MakeHalf(const char* name, engine::Transform* parent,
                                           std::shared_ptr<engine::Texture2D> texture, Vector2 anchorMin,
                                           Vector2 anchorMax, Vector2 pivot) {
    Handle<engine::GameObject> go = engine::GameObject::Create(name);
    if (!go) return {};
    go->transform()->SetParent(parent, false);
    Handle<engine::UI::RectTransform> rect = go->AddComponent<engine::UI::RectTransform>();
    Handle<engine::UI::RawImage> image = go->AddComponent<engine::UI::RawImage>();
    if (!rect || !image) return {};
    image->SetTexture(std::move(texture));
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    return rect;
}

}  // namespace

UISplitter::Halves UISplitter::SplitUI(engine::Transform* parent) {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    // Without a core the null canvas goes on to the other overload, whose own checks report it.
    Handle<engine::GameObject> coreCanvas = core ? core->GetCanvas() : Handle<engine::GameObject>();
    return SplitUI(parent, coreCanvas.get());
}

UISplitter::Halves UISplitter::SplitUI(engine::Transform* parent, engine::GameObject* coreCanvas) {
    // A nested call, for instance from code that runs during the render, would overwrite the
    // members of the outer split. This exit leaves Cleanup out because that state belongs to the
    // outer call.
    if (isSplitting()) {
        Debugger::Warning("UISplitter: a split is already under way");
        return {};
    }
    if (!parent) {
        Debugger::Warning("UISplitter: no parent for the split images");
        return {};
    }
    engine::Transform* canvasParent = coreCanvas && coreCanvas->transform() ? coreCanvas->transform()->parent() : nullptr;
    Handle<engine::UI::Canvas> canvas =
        canvasParent ? canvasParent->gameObject()->GetComponent<engine::UI::Canvas>() : Handle<engine::UI::Canvas>();
    if (!canvas) {
        Debugger::Warning("UISplitter: no canvas above the core canvas to snapshot");
        return {};
    }
    // From here on the members hold state, so each failing exit calls Cleanup, except the one
    // where the component itself is gone.
    m_coreCanvas = canvas;
    m_parentTransform = parent;
    m_previousCanvasWorldCamera = canvas->worldCamera();

    const engine::Rect pixels = canvas->pixelRect();
    // Fractions of a pixel are cut off, so a canvas less than one pixel wide or high counts as
    // having no area.
    const int32_t width = static_cast<int32_t>(pixels.width);
    const int32_t height = static_cast<int32_t>(pixels.height);
    if (width <= 0 || height <= 0) {
        Debugger::Warning("UISplitter: the canvas has no area to snapshot");
        Cleanup();
        return {};
    }
    m_tempRenderTexture =
        engine::RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::ARGB32);
    if (!m_tempRenderTexture) {
        Cleanup();
        return {};
    }

    Handle<engine::GameObject> cameraObject = engine::GameObject::Create("CanvasCamera");
    m_snapshotCamera = cameraObject ? cameraObject->AddComponent<engine::Camera>() : Handle<engine::Camera>();
    if (!m_snapshotCamera) {
        // Cleanup finds the object only through the camera, so an object that got no camera has to
        // be destroyed here.
        if (cameraObject) engine::Object::Destroy(cameraObject.get());
        Cleanup();
        return {};
    }
    const int32_t layer = canvas->gameObject()->layer();
    m_snapshotCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    m_snapshotCamera->SetBackgroundColor(engine::Color::clear());
    // Only the canvas's own layer is drawn: layer 5 gives the mask 1 << 5 = 32. A layer outside 0
    // to 31 gives an empty mask, since a shift by 32 or more is undefined.
    m_snapshotCamera->SetCullingMask(layer >= 0 && layer < 32 ? static_cast<int32_t>(1u << layer) : 0);
    m_snapshotCamera->SetTargetTexture(m_tempRenderTexture);
    canvas->SetWorldCamera(m_snapshotCamera);
    // Tells Cleanup that there is a camera to put back; on earlier exits it leaves the canvas's
    // camera as it is.
    m_canvasCameraSwapped = true;

    // Taken before the render, because afterwards the raw this pointer could not show whether the
    // component still exists.
    Handle<UISplitter> self(this);
    m_snapshotCamera->Render();
    // Whatever ran inside the render may have destroyed this component; its
    // OnDestroy has then cleaned up and nothing of it may be touched.
    if (!self) return {};
    if (!m_coreCanvas || !m_parentTransform || !m_tempRenderTexture) {
        Debugger::Warning("UISplitter: the canvas or the parent went during the snapshot");
        Cleanup();
        return {};
    }
    // ReadPixels is given no source, so the target has to be the active one first. Cleanup clears
    // the active target again.
    engine::RenderTexture::SetActive(m_tempRenderTexture);

    auto snapshot = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
    if (!snapshot->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0,
                              false)) {
        Cleanup();
        return {};
    }
    snapshot->Apply();
    // Integer division keeps the cut on a whole pixel and both halves equally wide: a width of
    // 1081 gives 540 each, the right half starting at 540.
    const float half = static_cast<float>(width / 2);
    const float h = static_cast<float>(height);
    std::shared_ptr<engine::Texture2D> left = TextureExtensions::CropTexture(snapshot.get(), {0.0f, 0.0f, half, h});
    std::shared_ptr<engine::Texture2D> right = TextureExtensions::CropTexture(snapshot.get(), {half, 0.0f, half, h});
    if (!left || !right) {
        Debugger::Warning("UISplitter: the snapshot could not be cut in two");
        Cleanup();
        return {};
    }

    Halves halves;
    // The anchor boxes meet at x = 0.5, and each pivot lies on the outer edge, 0 on the left and 1
    // on the right.
    halves[0] = MakeHalf("LeftSplit", parent, std::move(left), {0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f});
    halves[1] = MakeHalf("RightSplit", parent, std::move(right), {0.5f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f});
    // Success releases the split state too; until then isSplitting would turn the next call away.
    Cleanup();
    return halves;
}

// Looks only at the target and the camera, the two things that must be given back. The canvas and
// parent handles are set slightly earlier and need no more than a reset.
bool UISplitter::isSplitting() const { return m_tempRenderTexture != nullptr || m_snapshotCamera != nullptr; }

void UISplitter::OnDestroy() { Cleanup(); }

// A component that never woke gets no OnDestroy.
UISplitter::~UISplitter() {
    if (isSplitting()) Cleanup();
}

// Each step tests its own state and then clears it, so a second call finds nothing to do. The
// camera goes before the target it draws into.
void UISplitter::Cleanup() {
    if (engine::Camera* camera = m_snapshotCamera.get()) {
        // The camera goes with its object, so no empty "CanvasCamera" stays
        // behind; it lets go of the pooled target before it is handed out again.
        camera->SetTargetTexture(nullptr);
        if (camera->gameObject()) engine::Object::Destroy(camera->gameObject());
    }
    m_snapshotCamera.Reset();
    if (m_tempRenderTexture) {
        // The target must not stay active once it is back in the pool. Another active target is
        // left untouched.
        if (engine::RenderTexture::active() == m_tempRenderTexture) engine::RenderTexture::SetActive(nullptr);
        engine::RenderTexture::ReleaseTemporary(m_tempRenderTexture);
        m_tempRenderTexture.reset();
    }
    if (m_canvasCameraSwapped) {
        // The canvas may have gone during the split, and then there is nothing to restore.
        if (engine::UI::Canvas* canvas = m_coreCanvas.get()) canvas->SetWorldCamera(m_previousCanvasWorldCamera);
        m_canvasCameraSwapped = false;
    }
    m_previousCanvasWorldCamera.Reset();
    m_coreCanvas.Reset();
    m_parentTransform.Reset();
}
