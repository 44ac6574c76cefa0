#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/objects/SerializableScriptableObject.h"
#include "gameplay/level/sdk/GameRequestsLevel.h"
#include "gameplay/level/sdk/SceneReference.h"

namespace VLGameplay {

// The position that plays for levelIndex in a list of length levels when the
// last buffer ones loop: indexes below the length as they are, later ones
// cycle through the last buffer levels. A buffer of 0 or less, or one longer
// than the list, loops the whole list; a negative index plays the first
// level; -1 for an empty list.
int32_t LoopedLevelIndex(int32_t levelIndex, int32_t loopedLevelBuffer, int32_t length);

// Scene data records hold a configuration asset of the game's choosing.
template <class T>
std::shared_ptr<T> CustomDataAs(const std::shared_ptr<SerializableScriptableObject>& data) {
    return std::dynamic_pointer_cast<T>(data);
}

// Levels of one scene each.
class SimpleSceneListData {
public:
    struct SceneData {
        SceneReference scene;
        std::shared_ptr<SerializableScriptableObject> customData;
        template <class T>
        std::shared_ptr<T> GetCustomData() const {
            return CustomDataAs<T>(customData);
        }
    };

    virtual ~SimpleSceneListData() = default;

    SceneReference startScene;
    SceneReference finalScene;
    std::vector<SceneData> levels;

    int32_t LoopedLevel(int32_t levelIndex, int32_t loopedLevelBuffer) const;
    // Empty when the list holds no level.
    virtual SceneReference GetScene(int32_t levelIndex, int32_t loopedLevelBuffer) const;
    virtual int32_t GetLevelCount() const { return static_cast<int32_t>(levels.size()); }
    // Not available for scene lists: an error line and none.
    virtual std::optional<GameRequests::Level> GetLevelData(int32_t level, int32_t loopedLevelBuffer) const;
    virtual const SceneData* GetSceneData(int32_t levelIndex, int32_t loopedLevelBuffer) const;
};

// Levels of several scenes (stages or chunks).
class MultiSceneListData {
public:
    struct SceneData {
        std::string clientId;
        std::vector<SceneReference> scenes;
        std::shared_ptr<SerializableScriptableObject> customData;
        template <class T>
        std::shared_ptr<T> GetCustomData() const {
            return CustomDataAs<T>(customData);
        }
    };

    virtual ~MultiSceneListData() = default;

    bool isDifficultyScaleData = false;
    std::shared_ptr<class StageDifficultyData> stageDifficultyData;
    SceneReference startScene;
    SceneReference inbetweenScene;
    SceneReference finalScene;
    std::vector<SceneData> levels;

    virtual int32_t LoopedLevel(int32_t levelIndex, int32_t loopedLevelBuffer) const;
    // Empty when the list holds no level.
    virtual std::vector<SceneReference> GetScenes(int32_t levelIndex, int32_t loopedLevelBuffer) const;
    virtual const SceneData* GetSceneData(int32_t levelIndex, int32_t loopedLevelBuffer) const;
    virtual std::string GetClientId(int32_t levelIndex, int32_t loopedLevelBuffer) const;
    virtual int32_t GetLevelCount() const { return static_cast<int32_t>(levels.size()); }
    // Not available for scene lists: an error line and none.
    virtual std::optional<GameRequests::Level> GetLevelData(int32_t level, int32_t loopedLevelBuffer) const;
};

// Difficulty names per stage; kept with the lists, read by nothing.
class StageDifficultyData {
public:
    struct LevelDifficulty {
        std::vector<int32_t> difficulties;
    };
    std::vector<std::string> difficultyList{"Easy", "Easy medium", "Medium", "Medium Hard", "Hard"};
    std::vector<LevelDifficulty> levels;
};

}  // namespace VLGameplay
