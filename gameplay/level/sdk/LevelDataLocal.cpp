/*
 * Answers level questions from two scene lists, with the current order choosing the list: LEVELS
 * uses the simple one, the other orders the multi one. The looped level buffer goes along with
 * each lookup by level, and SetOrder caps it to the length of the chosen list. A list that was not
 * set is no error and leads to an empty, zero or null answer. Traces are written when the order is
 * set and when scenes are asked for.
 */
#include "gameplay/level/sdk/LevelDataLocal.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "engine/runtime/Log.h"

namespace VLGameplay {

using ZUDiru::Debugging::Debugger;

namespace {

void LoadingTrace(const std::string& text) { engine::Log::Message("<LOADING BUG> " + text); }

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    // The separator depends on the text gathered so far, so none leads the line: "A" and "B"
    // become "A, B".
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

// Reads m_order, so its answer switches lists as soon as the order changes.
int32_t LevelDataLocal::CountOfListInUse() const {
    if (m_order == OrderType::LEVELS) return m_simpleList ? m_simpleList->GetLevelCount() : 0;
    return m_multiList ? m_multiList->GetLevelCount() : 0;
}

void LevelDataLocal::SetOrder(OrderType order) {
    // Has to be stored before the buffer is capped, because CountOfListInUse picks its list by
    // m_order.
    m_order = order;
    LoadingTrace("SetOrder order=" + std::to_string(static_cast<int32_t>(order)));
    const int32_t before = m_loopedLevelBuffer;
    // The buffer can only shrink here: 20 with a list of 12 levels becomes 12, and 5 stays 5. With
    // no list set it becomes 0. The capped value replaces the configured one, so a later change to
    // a longer list does not bring the old value back.
    m_loopedLevelBuffer = std::min(m_loopedLevelBuffer, CountOfListInUse());
    LoadingTrace("UpdateLoopedLevelBuffer buffer=" + std::to_string(before) + " -> " +
                 std::to_string(m_loopedLevelBuffer));
}

std::vector<std::string> LevelDataLocal::GetScenesInternal(int32_t level, int32_t stage) {
    std::vector<std::string> names;
    // References to scenes that do not exist are left out silently, so positions in the result are
    // not stage or chunk numbers.
    auto add = [&names](const SceneReference& scene) {
        if (scene.Exists()) names.push_back(scene.GetName());
    };
    switch (m_order) {
        case OrderType::LEVELS:
            if (m_simpleList) {
                add(m_simpleList->startScene);
                add(m_simpleList->GetScene(level, m_loopedLevelBuffer));
                add(m_simpleList->finalScene);
            }
            break;
        case OrderType::LEVELS_WITH_STAGES:
            if (m_multiList) {
                add(m_multiList->startScene);
                const auto scenes = m_multiList->GetScenes(level, m_loopedLevelBuffer);
                // A stage out of range adds nothing, but the start and final scenes are still
                // returned.
                if (stage >= 0 && stage < static_cast<int32_t>(scenes.size())) add(scenes[static_cast<size_t>(stage)]);
                add(m_multiList->finalScene);
            }
            break;
        case OrderType::LEVELS_WITH_CHUNKS:
            if (m_multiList) {
                add(m_multiList->startScene);
                const auto scenes = m_multiList->GetScenes(level, m_loopedLevelBuffer);
                for (size_t i = 0; i < scenes.size(); ++i) {
                    // The scene goes between chunks, not before the first or after the last. Three
                    // chunks A, B and C give start, A, inbetween, B, inbetween, C, final. The
                    // stage number plays no part in this order.
                    if (i > 0) add(m_multiList->inbetweenScene);
                    add(scenes[i]);
                }
                add(m_multiList->finalScene);
            }
            break;
        default:
            break;
    }
    LoadingTrace("GetScenesInternal level=" + std::to_string(level) + " stage=" + std::to_string(stage) +
                 " scenes=[" + Join(names) + "]");
    return names;
}

// Counts the level's own stages or chunks. The start, inbetween and final scenes that
// GetScenesInternal adds are not included, so a level of three chunks has size 3 though it may
// load seven scenes.
int32_t LevelDataLocal::GetLevelSizeInternal(int32_t level) {
    if (m_order == OrderType::LEVELS) return 1;
    return m_multiList ? static_cast<int32_t>(m_multiList->GetScenes(level, m_loopedLevelBuffer).size()) : 0;
}

std::optional<std::string> LevelDataLocal::GetUniqueIdInternal(int32_t level, int32_t stage) {
    if (m_order == OrderType::LEVELS && m_simpleList) return m_simpleList->GetScene(level, m_loopedLevelBuffer).GetName();
    if (m_order == OrderType::LEVELS_WITH_CHUNKS && m_multiList) {
        // Here the stage number selects a chunk. One outside the level falls through to nullopt.
        const auto scenes = m_multiList->GetScenes(level, m_loopedLevelBuffer);
        if (stage >= 0 && stage < static_cast<int32_t>(scenes.size())) return scenes[static_cast<size_t>(stage)].GetName();
    }
    return std::nullopt;
}

int32_t LevelDataLocal::GetLevelCount() { return CountOfListInUse(); }

std::shared_ptr<SerializableScriptableObject> LevelDataLocal::GetLevelCustomDataAsset(int32_t level) {
    if (m_order == OrderType::LEVELS) {
        // The list hands back a plain pointer that may be null, so it is tested before customData
        // is read. What leaves the method is a shared pointer.
        const auto* data = m_simpleList ? m_simpleList->GetSceneData(level, m_loopedLevelBuffer) : nullptr;
        return data ? data->customData : nullptr;
    }
    if (m_order == OrderType::LEVELS_WITH_STAGES || m_order == OrderType::LEVELS_WITH_CHUNKS) {
        const auto* data = m_multiList ? m_multiList->GetSceneData(level, m_loopedLevelBuffer) : nullptr;
        return data ? data->customData : nullptr;
    }
    return nullptr;
}

// The stage has no influence: the record describes the whole level. A missing list gives nullopt
// quietly, while an order without such records also logs an error.
std::optional<GameRequests::Level> LevelDataLocal::GetSeverLevelData(int32_t level, int32_t stage) {
    (void)stage;
    if (m_order == OrderType::LEVELS)
        return m_simpleList ? m_simpleList->GetLevelData(level, m_loopedLevelBuffer) : std::nullopt;
    if (m_order == OrderType::LEVELS_WITH_CHUNKS)
        return m_multiList ? m_multiList->GetLevelData(level, m_loopedLevelBuffer) : std::nullopt;
    Debugger::Error("unsupported order type");
    return std::nullopt;
}

// The filter is dropped after the error line, so the two lists go on answering unfiltered.
void LevelDataLocal::ApplyDataFilter(FilterByClientId) { Debugger::Error("Can only use function with Orrin"); }
void LevelDataLocal::ApplyStageFilter(FilterByClientId) { Debugger::Error("Can only use function with Orrin"); }

}  // namespace VLGameplay
