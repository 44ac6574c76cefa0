/*
 * Turns a level index that may run past the end of a finite list into the record that plays for
 * it. Both list classes hand their level count to LoopedLevelIndex, GetSceneData turns the
 * resulting position into a pointer into levels, and the getters copy a field out of that record.
 * An empty list travels the same path as -1, then null, then an empty result.
 */
#include "gameplay/level/sdk/SceneListData.h"

#include "core/debug/Debugger.h"

namespace VLGameplay {

using ZUDiru::Debugging::Debugger;

int32_t LoopedLevelIndex(int32_t levelIndex, int32_t loopedLevelBuffer, int32_t length) {
    if (length <= 0) return -1;
    if (levelIndex < 0) return 0;
    if (levelIndex < length) return levelIndex;
    // Past the end: a buffer beyond the list would reach in front of its start.
    const int32_t buffer = loopedLevelBuffer <= 0 || loopedLevelBuffer > length ? length : loopedLevelBuffer;
    // With 10 levels and a buffer of 3, index 10 gives 7 + 0 = 7, index 12 gives 9 and index 13 is
    // back at 7. The buffer is at least 1 here, so the modulo never divides by zero.
    return length - buffer + static_cast<int32_t>((static_cast<int64_t>(levelIndex) - length) % buffer);
}

int32_t SimpleSceneListData::LoopedLevel(int32_t levelIndex, int32_t loopedLevelBuffer) const {
    return LoopedLevelIndex(levelIndex, loopedLevelBuffer, GetLevelCount());
}

const SimpleSceneListData::SceneData* SimpleSceneListData::GetSceneData(int32_t levelIndex,
                                                                        int32_t loopedLevelBuffer) const {
    const int32_t index = LoopedLevel(levelIndex, loopedLevelBuffer);
    // The pointer leads into the vector itself, so adding or removing levels can leave it
    // dangling. The index is bounded by GetLevelCount, which is virtual: an override must not
    // report more than levels holds.
    return index < 0 ? nullptr : &levels[static_cast<size_t>(index)];
}

SceneReference SimpleSceneListData::GetScene(int32_t levelIndex, int32_t loopedLevelBuffer) const {
    const SceneData* data = GetSceneData(levelIndex, loopedLevelBuffer);
    return data ? data->scene : SceneReference();
}

std::optional<GameRequests::Level> SimpleSceneListData::GetLevelData(int32_t, int32_t) const {
    Debugger::Error("SimpleSceneListData.GetLevelData is not implemented");
    return std::nullopt;
}

int32_t MultiSceneListData::LoopedLevel(int32_t levelIndex, int32_t loopedLevelBuffer) const {
    return LoopedLevelIndex(levelIndex, loopedLevelBuffer, GetLevelCount());
}

const MultiSceneListData::SceneData* MultiSceneListData::GetSceneData(int32_t levelIndex,
                                                                      int32_t loopedLevelBuffer) const {
    const int32_t index = LoopedLevel(levelIndex, loopedLevelBuffer);
    return index < 0 ? nullptr : &levels[static_cast<size_t>(index)];
}

std::vector<SceneReference> MultiSceneListData::GetScenes(int32_t levelIndex, int32_t loopedLevelBuffer) const {
    const SceneData* data = GetSceneData(levelIndex, loopedLevelBuffer);
    return data ? data->scenes : std::vector<SceneReference>{};
}

std::string MultiSceneListData::GetClientId(int32_t levelIndex, int32_t loopedLevelBuffer) const {
    const SceneData* data = GetSceneData(levelIndex, loopedLevelBuffer);
    // An empty id can mean an empty list or a record without an id.
    return data ? data->clientId : std::string();
}

std::optional<GameRequests::Level> MultiSceneListData::GetLevelData(int32_t, int32_t) const {
    Debugger::Error("MultiSceneListData.GetLevelData is not implemented");
    return std::nullopt;
}

}  // namespace VLGameplay
