// How a plank leaves the board: shredding into a rim shredder, and the
// booster removals and chainsaw cuts.
#include <algorithm>
#include <string>

#include "core/debug/Debugger.h"
#include "core/facade/GameCoreAccess.h"
#include "core/progress/BaseBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/Key.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/flow/GameplayEvents.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Debugging::Debugger;
using namespace engine::tween;

namespace {

// Both log sites append the shader property name to this text, so the log names the property that
// was looked up.
constexpr const char* kMissingProperty = "Material does not have a property with the name: ";

BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

// Runs `then` after `seconds` of game time, unless the plank is gone by then.
void After(Brick* brick, float seconds, std::function<void()> then) {
    // The callback holds a handle, not the raw pointer, so a plank destroyed during the wait reads
    // as null when the delay ends.
    engine::Handle<Brick> self(brick);
    DOTween::Delay(seconds, [self, then = std::move(then)] {
        if (self.get()) then();
    }).SetLink(brick->gameObject());
}

}  // namespace

// The property follows the end of the mesh that leads. A horizontal plank runs from its anchor
// toward higher columns, a vertical one from its anchor toward lower rows, so direction +1 leads
// with the far end on the first and with the anchor end on the second. That is why the two cases
// are mirrored.
std::string Brick::GetShaderProperty(int32_t direction) const {
    if (m_swipeDirection == SwipeState::Vertical) return direction > 0 ? FILL_DIRECTION_LEFT : FILL_DIRECTION_RIGHT;
    return direction > 0 ? FILL_DIRECTION_RIGHT : FILL_DIRECTION_LEFT;
}

// Runs as a chain: the slide ends, a short wait follows, then OnShredded, Shred and LeaveBoard.
// The removed mark and the disabled collider come first, so no booster can take the plank while it
// slides.
void Brick::StartShredding(Shredder* shredder, int32_t direction) {
    m_isRemoved = true;
    if (engine::BoxCollider* collider = m_parts.collider.get()) collider->SetEnabled(false);
    engine::Handle<Shredder> shredderHandle(shredder);
    if (shredder) shredder->StartShredding(Color());
    BoardFeedback::Sound(&VLAudio::AudioSoundList::shredderOn);

    const BoardConfig& config = BoardConfig::Get();
    // Longer planks spend less time per cell. With a modifier of 0.5 and size 3, k is 1 / (1 + 0.5
    // * 2) = 0.5, so the slide takes 1.5 cell times instead of 3. Size 1 gives k = 1 for every
    // modifier.
    const float k = 1.0f / (1.0f + config.ShreddingSpeedSizeModifier() * static_cast<float>(m_size - 1));
    const float duration = config.ShredMoveDurPerTile() * static_cast<float>(m_size) * k;
    const float effectDelay = 0.085f * k;

    // A plank whose material cannot fade still goes into the shredder: the
    // shred must end, or the plank would stay moving for ever.
    const std::string property = GetShaderProperty(direction);
    engine::Renderer* renderer = m_parts.meshRenderer.get();
    std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    const bool canFade = material && material->HasProperty(property);
    if (!canFade) Debugger::Error(kMissingProperty + property);

    // The shake acts on the child object, so it does not fight the slide, which moves the plank's
    // own object.
    if (engine::GameObject* visual = m_parts.visual.get()) {
        DOShakePosition(visual->transform(), duration, engine::Vector3(0.0f, 0.0f, config.ShredStrength()),
                        config.ShredVibrato(), config.ShredRandomness(), false, config.ShredFadeOut())
            .SetDelay(duration / 5.0f);
    }
    if (canFade) DOFloat(material, 0.0f, property, duration).SetEase(config.ShredEase()).SetDelay(effectDelay);

    const int32_t pulses = m_size * config.HapticBurstCountPerTile();
    if (pulses > 0) Vorlen::TriggerHapticsBurst(pulses, 0.1f, Vorlen::HapticType::HEAVY);

    engine::Handle<Brick> self(this);
    // The target is the plank's own length away: a plank of size 2 anchored at column 4 and pushed
    // with +1 ends at anchor column 6, clear of the cells it stood on.
    MoveBrick(CalculateNewPos(direction, m_size), duration, config.ShredEase(), [self, shredderHandle, effectDelay] {
        Brick* brick = self.get();
        if (!brick) return;
        // The fade starts effectDelay late and lasts as long as the slide, so the same wait after
        // the slide lets it finish before the plank is destroyed.
        After(brick, effectDelay, [self, shredderHandle] {
            if (Brick* b = self.get()) b->OnShredded(shredderHandle.get());
        });
    });
}

void Brick::OnShredded(Shredder* shredder) {
    // The shredder may be gone by now; the plank leaves the board either way.
    if (shredder) shredder->StopShredding();
    Shred();
}

namespace {

// A plank the chainsaw split leaves as two pieces sharing one record: its
// golden reward and its key belong to the plank, so only the last piece to
// leave pays them.
bool IsLastPiece(BoardManager* board, const Brick& brick) {
    // Without a board or a record no other piece can be found, so the plank counts as the last
    // one.
    if (!board || !brick.Data()) return true;
    for (const engine::Handle<Brick>& other : board->RemainingBlocks()) {
        const Brick* b = other.get();
        // Pieces are matched by the identity of the shared record, not by its contents, so two
        // planks with equal data in separate records are not taken for one.
        if (b && b != &brick && b->Data() == brick.Data()) return false;
    }
    return true;
}

void PayGoldenReward() {
    ZUDiru::Umbrella::GameCoreAccess* core = ZUDiru::Umbrella::GameCore();
    VLGameCore::Bank::BaseBank* bank = core && core->Bank() ? core->Bank()->BaseBank() : nullptr;
    if (!bank) {
        Debugger::Warning("Golden plank shredded without a bank: no reward paid");
        return;
    }
    bank->AddMoney(static_cast<int64_t>(BoardConfig::Get().GoldReward()), "none", "collect", "");
}

}  // namespace

// Going through a shredder costs a move.
void Brick::Shred() { LeaveBoard(true); }

// A booster removal costs no move; a charge still held for a leg under way is given back.
void Brick::Explode() { LeaveBoard(false); }

void Brick::LeaveBoard(bool chargeMove) {
    // Cleared once: a plank taken by the axe and reached by a shred (or the
    // other way round) must not pay, count or raise its events twice.
    if (m_hasLeft) return;
    m_hasLeft = true;
    m_isRemoved = true;
    BoardManager* board = Board();
    if (board) board->RemoveBrick(this);
    const bool lastPiece = IsLastPiece(board, *this);
    if (lastPiece && m_isGolden) PayGoldenReward();
    if (lastPiece && (StateFlags() & FLAG_KEY) != 0) {
        // Unlock detaches the key from the plank and starts its flight, so it has to run before
        // the plank's object is destroyed below.
        if (Key* key = m_parts.key.get()) key->Unlock();
        else Debugger::Error("Key plank without a key");
        BoardFeedback::CountMove("unlock");
    } else {
        BoardFeedback::CountMove("shred");
    }
    GameplayEvents::SendClearedBlockEvent(this);
    // Cleared before the finished-move event, so a listener that asks this plank finds it no
    // longer moving.
    m_isMoving = false;
    GameplayEvents::SendFinishedMoveEvent();
    if (chargeMove) ChargeMove();
    else if (m_holdsCharge) ReleaseCharge();
    // Last, because the steps above still use the plank's members and its object.
    engine::Object::Destroy(gameObject());
}

// A frozen plank passes this test: ice does not stop a booster, and ChainsawCut breaks it when the
// plank stays.
bool Brick::CanUseAxe() const { return m_lockCount <= 0 && !m_isRemoved && !m_isMoving && !m_hasLeft; }

bool Brick::CanChainsawCut(int32_t row) const {
    if (!CanUseAxe()) return false;
    return std::any_of(m_coords.begin(), m_coords.end(), [row](engine::Vector2Int c) { return c.y == row; });
}

// Call it only when CanChainsawCut(row) holds: the row is not checked here, and a long vertical
// plank that matches neither of the first two cases below loses its lowest cell. Horizontal and
// single-cell planks go whole.
void Brick::ChainsawCut(int32_t row, int32_t direction, float shredSpeedModifier) {
    const BoardConfig& config = BoardConfig::Get();
    if (m_swipeDirection != SwipeState::Vertical || m_size <= 1) {
        const std::string property = GetShaderProperty(direction);
        engine::Renderer* renderer = m_parts.meshRenderer.get();
        std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
        const bool canFade = material && material->HasProperty(property);
        // The saw has passed: the plank goes even when its look cannot fade.
        if (!canFade) Debugger::Error(kMissingProperty + property);
        engine::Handle<Brick> self(this);
        // Keeps other boosters off the plank during the fade. Explode still works afterwards,
        // because LeaveBoard tests m_hasLeft and not this mark.
        m_isRemoved = true;
        if (m_swipeDirection != SwipeState::Vertical) {
            // The modifier multiplies the time, so a larger value is slower: 0.2 s per tile, size
            // 3 and modifier 0.5 give 0.3 s.
            const float duration = config.ShredMoveDurPerTile() * static_cast<float>(m_size) * shredSpeedModifier;
            if (canFade) {
                DOFloat(material, 0.0f, property, duration).OnComplete([self] {
                    if (Brick* b = self.get()) b->Explode();
                });
            } else {
                After(this, duration, [self] { self->Explode(); });
            }
        } else {
            // A single vertical cell is not faded and ignores the modifier; it goes after a fixed
            // 0.1 s.
            After(this, 0.1f, [self] { self->Explode(); });
        }
        return;
    }

    // A vertical plank crossing the row is shortened and stays.
    if (m_isFrozen) BreakIce();
    // Copies, because the cells change below while the old lowest cell is still needed to place
    // the piece that is cut free.
    const engine::Vector2Int anchor = m_coords.front();
    const engine::Vector2Int lowest = m_coords.back();
    // Takes the collider box from the template of the new size and the mesh from the config.
    // Whatever cannot be found stays as it was. It runs before SetCoordinates so the cells are set
    // with the new size in place.
    auto resize = [this, &config](int32_t size) {
        m_size = size;
        const std::string path = config.GetBrickPrefabWithSize(size);
        engine::Handle<engine::GameObject> prefab = path.empty() ? nullptr : engine::Templates::Load(path);
        engine::Handle<Brick> templateBrick = prefab ? prefab->GetComponent<Brick>() : nullptr;
        engine::BoxCollider* from = templateBrick ? templateBrick->m_parts.collider.get() : nullptr;
        if (engine::BoxCollider* collider = m_parts.collider.get(); collider && from) {
            collider->SetSize(from->size());
            collider->SetCenter(from->center());
        }
        if (engine::MeshFilter* filter = m_parts.meshFilter.get())
            if (auto mesh = config.GetBrickMeshWithSize(size)) filter->SetSharedMesh(mesh);
    };
    BoardManager* board = Board();
    if (anchor.y == row) {
        // Top cell cut: rows 5, 4, 3 cut at row 5 leave rows 4 and 3. The anchor drops by one, so
        // the object must move with it.
        resize(m_size - 1);
        SetCoordinates(anchor.x, anchor.y - 1);
        if (board) transform()->SetPosition(board->GetBrickPosition(anchor.x, anchor.y - 1));
    } else if (m_size == 3 && m_coords[1].y == row) {
        // Middle cell cut: rows 5, 4, 3 cut at row 4 leave this plank on row 5 and a copy on row
        // 3. The copy gets the same record, which is how IsLastPiece knows the two belong
        // together.
        resize(1);
        SetCoordinates(anchor.x, anchor.y);
        if (board) {
            if (Brick* copy = board->DuplicateBrick(lowest.x, lowest.y, this)) copy->m_data = m_data;
        }
    } else {
        // Lowest cell cut: the anchor stays, so the object does not move.
        resize(m_size - 1);
        SetCoordinates(anchor.x, anchor.y);
    }
}
