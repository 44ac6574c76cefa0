#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2Int.h"
#include "gameplay/level/ColorScheme.h"
#include "gameplay/level/GameGeneratorParams.h"
#include "gameplay/level/LevelModel.h"

// The stored form of the level records. Cells are [x, y]; colours are named
// by the client id of their ColorScheme. A variant file, Levels/<clientId>.json:
//
//   {"m_clientId": "Level_001", "m_geometryLevel": {level}, "m_generatedLevel": {level},
//    "m_generatorParams": {params}, "m_playerMoves": 12}
//
// (m_geometryLevel and m_generatorParams may be left out.) A level:
//
//   {"m_gridModel": {"m_width": 4, "m_height": 6,
//                    "m_gridObjects": [{"m_gridPos": [0, 2], "m_width": 1, "m_height": 2,
//                                       "m_direction": 1, "m_stateFlags": 0, "m_colorScheme": "Red"}],
//                    "m_blockedCells": [[3, 5]]},
//    "m_brickEaters": [{"GridPos": [0, -1], "ColorSchemes": ["Red"], "IsBlockerWayPoint": false}, ...],
//    "m_blockerBots": [{"wayPoint0": [-1, 1], "wayPoint1": [-1, 4]}]}
//
// m_direction: 0 horizontal (moves along x), 1 vertical; m_stateFlags: Frozen 1,
// Locked 2, Key 4, Golden 8. Rows count from the top of the board.
// The rim lists all 2 x (width + height) records in LevelModel's order.
// m_blockerBots may be left out: it then follows from the way-point flags.
// Sizes are stored as they are: reading never runs the direction rule of
// BrickObject::SetSize, so a 1 x 1 plank keeps its stored direction.
class LevelJson {
public:
    using ColorResolver = std::function<std::shared_ptr<ColorScheme>(const std::string& clientId)>;

    // Looks colours up in the registered assets (SerializableScriptableMapper).
    static ColorResolver MapperResolver();

    // deriveMissingRim: a level without rim records gets a fresh rim with
    // derived colours (hand-made geometry); otherwise the records are kept as
    // written and the validator judges them.
    static std::optional<LevelModel> ReadLevel(const ZUDiru::Utils::JsonValue& json, const ColorResolver& colors,
                                               std::string& error, bool deriveMissingRim = false);
    static ZUDiru::Utils::JsonValue WriteLevel(const LevelModel& level);

    // {"seed": "K3J9...", "colorSchemes": ["Red", "Blue"], "blocksOfSize1": 2, "blocksOfSize2": 4,
    //  "blocksOfSize3": 2, "gateColorDistribution": 1.0}
    static bool ReadParams(const ZUDiru::Utils::JsonValue& json, const ColorResolver& colors,
                           GameGeneratorParams& params, std::string& error);
    static ZUDiru::Utils::JsonValue WriteParams(const GameGeneratorParams& params);

    // {"r": .., "g": .., "b": .., "a": ..} (a defaults to 1) or [r, g, b(, a)].
    static std::optional<engine::Color> ReadColor(const ZUDiru::Utils::JsonValue* json);
    static ZUDiru::Utils::JsonValue WriteColor(engine::Color color);
    // The stored text: members in record order, one plank or shredder record a line.
    static std::string Format(const ZUDiru::Utils::JsonValue& json);
    // [x, y] or {"x": .., "y": ..}.
    static std::optional<engine::Vector2Int> ReadCell(const ZUDiru::Utils::JsonValue* json);
    static ZUDiru::Utils::JsonValue WriteCell(engine::Vector2Int cell);
};
