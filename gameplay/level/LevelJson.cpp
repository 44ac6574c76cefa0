/*
 * Translates levels and generator parameters to and from JSON, and lays JSON out as readable text.
 * Reading stops at the first problem, describes it in the caller's error string and returns no
 * result; on success that string is left untouched. ReadLevel takes the grid first, because its
 * size limits how many rim records and robots are accepted. Only the form and amount of the data
 * are judged here: planks and cells enter the model unchecked, so overlaps and bad positions
 * survive for the validator to report.
 */
#include "gameplay/level/LevelJson.h"

#include <cmath>
#include <utility>

#include "core/json/JsonSerializer.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "gameplay/level/LevelValidator.h"

using ZUDiru::Utils::JsonList;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

namespace {

std::string CellText(engine::Vector2Int c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// A whole number, or nullopt for anything else (a fraction is not a cell count).
std::optional<int32_t> ReadInt(const JsonValue* json) {
    if (!json || !json->IsNumber()) return std::nullopt;
    if (json->IsInteger()) {
        const int64_t v = json->ToInt64();
        // The range is checked in 64 bits, before narrowing could turn a huge number into a
        // plausible one.
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    const double d = json->ToDouble();
    // A number stored as 3.0 counts as whole, while 2.5 does not. The range test must come before
    // the cast, which is undefined for a value that does not fit.
    if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(d);
}

std::optional<float> ReadFloat(const JsonValue* json) {
    if (!json || !json->IsNumber()) return std::nullopt;
    const float f = json->ToFloat();
    // Refuses a number that is not finite once held as a float.
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

// A reference may be a bare name or a table holding m_clientId. Anything else gives an empty id,
// which ResolveColor takes as no colour.
std::string IdOf(const JsonValue& json) {
    if (json.IsString()) return json.GetString();
    if (const JsonValue* id = json.Find("m_clientId")) return id->GetString();
    return {};
}

// An empty or null name is no colour; a name that resolves to nothing is an error.
bool ResolveColor(const JsonValue* json, const LevelJson::ColorResolver& colors, std::shared_ptr<ColorScheme>& out,
                  std::string& error, const std::string& where) {
    // Cleared first, so the caller never keeps an earlier colour when the name is empty or
    // unknown.
    out = nullptr;
    if (!json || json->IsNull()) return true;
    const std::string id = IdOf(*json);
    if (id.empty()) return true;
    // Without a resolver every non-empty name counts as unknown and fails the read.
    out = colors ? colors(id) : nullptr;
    if (!out) {
        error = where + " names the colour \"" + id + "\", which is no known colour scheme";
        return false;
    }
    return true;
}

// No colour is written as null, which ResolveColor reads back as no colour.
JsonValue ColorName(const std::shared_ptr<ColorScheme>& scheme) {
    return scheme ? JsonValue(scheme->ClientId()) : JsonValue(nullptr);
}

// Reads the size first, then planks, then blocked cells. Either list may be absent, which leaves
// it empty, but a value of another type is an error.
std::optional<GridModel> ReadGrid(const JsonValue& json, const LevelJson::ColorResolver& colors, std::string& error) {
    const std::optional<int32_t> width = ReadInt(json.Find("m_width"));
    const std::optional<int32_t> height = ReadInt(json.Find("m_height"));
    if (!width || !height) {
        error = "the grid needs whole-number m_width and m_height";
        return std::nullopt;
    }
    // Everything built below (the rim, the cell scans) grows with the sizes, so
    // they are judged before anything is made of them.
    constexpr int32_t kMaxSide = LevelValidator::kMaxGridSide;
    if (*width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide) {
        error = "the grid is " + std::to_string(*width) + " x " + std::to_string(*height) + "; each side must be 1 to " +
                std::to_string(kMaxSide);
        return std::nullopt;
    }
    // One cell per entry is the ceiling for both lists below, so an oversized list is refused
    // before its entries are read.
    const size_t cells = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    GridModel grid(*width, *height);
    if (const JsonValue* objects = json.Find("m_gridObjects")) {
        if (!objects->IsList()) {
            error = "m_gridObjects is not a list";
            return std::nullopt;
        }
        // Planks cover a cell each at least and never share one.
        if (objects->AsList()->size() > cells) {
            error = "the grid lists " + std::to_string(objects->AsList()->size()) + " planks; a " +
                    std::to_string(*width) + " x " + std::to_string(*height) + " grid holds at most " +
                    std::to_string(cells);
            return std::nullopt;
        }
        int32_t index = 0;
        for (const JsonValue& entry : *objects->AsList()) {
            const std::string where = "plank " + std::to_string(index);
            const std::optional<engine::Vector2Int> pos = LevelJson::ReadCell(entry.Find("m_gridPos"));
            if (!entry.IsTable() || !pos) {
                error = where + " has no m_gridPos [x, y]";
                return std::nullopt;
            }
            // An absent size means 1, but an unreadable one becomes 0 and is carried into the
            // plank. The read goes on, and GridModel::CanPlaceObject refuses such a plank later.
            const int32_t w = entry.Find("m_width") ? ReadInt(entry.Find("m_width")).value_or(0) : 1;
            const int32_t h = entry.Find("m_height") ? ReadInt(entry.Find("m_height")).value_or(0) : 1;
            // Without m_direction the shape decides: 1 x 3 is vertical, 3 x 1 horizontal, and a
            // single cell horizontal. A stored direction wins and is not compared with the shape
            // here.
            BrickObject::DirectionType direction =
                h > w ? BrickObject::DirectionType::Vertical : BrickObject::DirectionType::Horizontal;
            if (const JsonValue* d = entry.Find("m_direction")) {
                const std::optional<int32_t> value = ReadInt(d);
                // Checked before the cast, so no value outside the two directions reaches the
                // enum.
                if (!value || (*value != 0 && *value != 1)) {
                    error = where + " has m_direction other than 0 (horizontal) or 1 (vertical)";
                    return std::nullopt;
                }
                direction = static_cast<BrickObject::DirectionType>(*value);
            }
            auto brick = std::make_shared<BrickObject>();
            brick->Restore(*pos, w, h, direction);
            if (const JsonValue* flags = entry.Find("m_stateFlags")) {
                const std::optional<int32_t> value = ReadInt(flags);
                // Negative flags are refused; which bits are set is not looked at here.
                if (!value || *value < 0) {
                    error = where + " has unreadable m_stateFlags";
                    return std::nullopt;
                }
                brick->SetStateFlags(*value);
            }
            std::shared_ptr<ColorScheme> scheme;
            if (!ResolveColor(entry.Find("m_colorScheme"), colors, scheme, error, where + " at " + CellText(*pos)))
                return std::nullopt;
            brick->SetColorScheme(std::move(scheme));
            // Appended in file order, which matters because lookups return the first object
            // covering a cell.
            grid.AppendUnchecked(std::move(brick));
            ++index;
        }
    }
    if (const JsonValue* blocked = json.Find("m_blockedCells")) {
        if (!blocked->IsList()) {
            error = "m_blockedCells is not a list";
            return std::nullopt;
        }
        // Repeated cells count towards this limit as well, since the entries are not compared with
        // each other.
        if (blocked->AsList()->size() > cells) {
            error = "the grid lists " + std::to_string(blocked->AsList()->size()) + " blocked cells; it has only " +
                    std::to_string(cells);
            return std::nullopt;
        }
        for (const JsonValue& entry : *blocked->AsList()) {
            const std::optional<engine::Vector2Int> cell = LevelJson::ReadCell(&entry);
            if (!cell) {
                error = "a blocked cell is not [x, y]";
                return std::nullopt;
            }
            grid.AppendBlockedUnchecked(*cell);
        }
    }
    return grid;
}

std::string Compact(const JsonValue& json) {
    // If encoding fails, the text "null" stands in, so the output around it keeps its shape.
    return ZUDiru::Utils::JsonSerializer::JsonEncode(json, false).value_or("null");
}

// Tables open up with their members in insertion order; a list of tables
// takes one element a line; everything else stays on one line.
void FormatInto(const JsonValue& json, const std::string& indent, std::string& out) {
    if (const JsonTable* table = json.AsTable(); table && !table->empty()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, value] : *table) {
            out += indent + "  " + Compact(JsonValue(key)) + ": ";
            FormatInto(value, indent + "  ", out);
            // The counter goes up before the comparison, so each member but the last gets a comma.
            out += ++i < table->size() ? ",\n" : "\n";
        }
        out += indent + "}";
        return;
    }
    // Only the first element is examined, and it decides the layout for the whole list.
    if (const JsonList* list = json.AsList(); list && !list->empty() && (*list)[0].IsTable()) {
        out += "[\n";
        for (size_t i = 0; i < list->size(); ++i) {
            out += indent + "  " + Compact((*list)[i]);
            out += i + 1 < list->size() ? ",\n" : "\n";
        }
        out += indent + "]";
        return;
    }
    // Empty tables and empty lists end up here too, as do plain values and lists that do not start
    // with a table.
    out += Compact(json);
}

}  // namespace

std::string LevelJson::Format(const JsonValue& json) {
    std::string out;
    FormatInto(json, "", out);
    return out + "\n";
}

LevelJson::ColorResolver LevelJson::MapperResolver() {
    return [](const std::string& clientId) -> std::shared_ptr<ColorScheme> {
        // The mapper is looked up at each call, not when the resolver is made, so a resolver may
        // be created before the mapper exists. With no mapper the answer is null, and ResolveColor
        // reports the name as unknown.
        SerializableScriptableMapper* mapper = SerializableScriptableMapper::Instance();
        return mapper ? mapper->FindObject<ColorScheme>(clientId) : nullptr;
    };
}

// Accepts [2, 5] or {"x": 2, "y": 5}. Both coordinates must be whole numbers, and a list must have
// exactly two elements. Negative or distant cells pass, since the grid is not known here.
std::optional<engine::Vector2Int> LevelJson::ReadCell(const JsonValue* json) {
    if (!json) return std::nullopt;
    if (const JsonList* list = json->AsList()) {
        if (list->size() != 2) return std::nullopt;
        const auto x = ReadInt(&(*list)[0]);
        const auto y = ReadInt(&(*list)[1]);
        if (!x || !y) return std::nullopt;
        return engine::Vector2Int(*x, *y);
    }
    if (json->IsTable()) {
        const auto x = ReadInt(json->Find("x"));
        const auto y = ReadInt(json->Find("y"));
        if (!x || !y) return std::nullopt;
        return engine::Vector2Int(*x, *y);
    }
    return std::nullopt;
}

// Writes the list form, the shorter of the two that ReadCell accepts.
JsonValue LevelJson::WriteCell(engine::Vector2Int cell) { return JsonValue(JsonList{JsonValue(cell.x), JsonValue(cell.y)}); }

std::optional<engine::Color> LevelJson::ReadColor(const JsonValue* json) {
    if (!json) return std::nullopt;
    if (const JsonList* list = json->AsList()) {
        if (list->size() < 3 || list->size() > 4) return std::nullopt;
        // Alpha starts at 1, so a list of three channels gives an opaque colour.
        float channel[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < list->size(); ++i) {
            const auto v = ReadFloat(&(*list)[i]);
            // In a list, an unreadable alpha fails the whole colour; in the table form below it
            // falls back to 1.
            if (!v) return std::nullopt;
            channel[i] = *v;
        }
        return engine::Color(channel[0], channel[1], channel[2], channel[3]);
    }
    if (json->IsTable()) {
        const auto r = ReadFloat(json->Find("r"));
        const auto g = ReadFloat(json->Find("g"));
        const auto b = ReadFloat(json->Find("b"));
        if (!r || !g || !b) return std::nullopt;
        const float a = json->Find("a") ? ReadFloat(json->Find("a")).value_or(1.0f) : 1.0f;
        // Channels are passed on as read, without clamping to 0 to 1.
        return engine::Color(*r, *g, *b, a);
    }
    return std::nullopt;
}

// Writes the table form with all four channels, so ReadColor never needs its default alpha for it.
JsonValue LevelJson::WriteColor(engine::Color color) {
    JsonTable table;
    table["r"] = color.r;
    table["g"] = color.g;
    table["b"] = color.b;
    table["a"] = color.a;
    return JsonValue(std::move(table));
}

std::optional<LevelModel> LevelJson::ReadLevel(const JsonValue& json, const ColorResolver& colors, std::string& error,
                                               bool deriveMissingRim) {
    if (!json.IsTable()) {
        error = "the level is not a JSON object";
        return std::nullopt;
    }
    const JsonValue* gridJson = json.Find("m_gridModel");
    if (!gridJson || !gridJson->IsTable()) {
        error = "the level has no m_gridModel";
        return std::nullopt;
    }
    std::optional<GridModel> grid = ReadGrid(*gridJson, colors, error);
    if (!grid) return std::nullopt;
    // The size is taken now because the grid is moved into the level just below, and the rim
    // checks still need it.
    const int32_t width = grid->Width();
    const int32_t height = grid->Height();
    // A level of the given size; its own rim is replaced below by what was stored.
    LevelModel level(std::move(*grid));

    const JsonValue* eaters = json.Find("m_brickEaters");
    if (eaters && !eaters->IsList()) {
        error = "m_brickEaters is not a list";
        return std::nullopt;
    }
    // The expected number of rim records follows from the size. More than that is an error, but
    // fewer are accepted here and left for the validator.
    const size_t rimCount = static_cast<size_t>(LevelModel::RimCount(width, height));
    if (eaters && eaters->AsList()->size() > rimCount) {
        error = "the rim lists " + std::to_string(eaters->AsList()->size()) + " shredder records; a " +
                std::to_string(width) + " x " + std::to_string(height) + " grid needs " + std::to_string(rimCount);
        return std::nullopt;
    }
    // With no stored rim the caller chooses: deriveMissingRim keeps the rim the level made for
    // itself, otherwise an empty one is restored, so the absence stays visible in the result.
    if (eaters || !deriveMissingRim) {
        std::vector<std::shared_ptr<BrickEater>> rim;
        if (eaters) {
            int32_t index = 0;
            for (const JsonValue& entry : *eaters->AsList()) {
                const std::string where = "shredder " + std::to_string(index);
                const std::optional<engine::Vector2Int> pos = ReadCell(entry.Find("GridPos"));
                if (!entry.IsTable() || !pos) {
                    error = where + " has no GridPos [x, y]";
                    return std::nullopt;
                }
                auto eater = std::make_shared<BrickEater>(*pos);
                if (const JsonValue* list = entry.Find("ColorSchemes")) {
                    if (!list->IsList()) {
                        error = where + " has ColorSchemes that are not a list";
                        return std::nullopt;
                    }
                    for (const JsonValue& name : *list->AsList()) {
                        std::shared_ptr<ColorScheme> scheme;
                        if (!ResolveColor(&name, colors, scheme, error, where + " at " + CellText(*pos)))
                            return std::nullopt;
                        // Empty and null names are skipped, so a shredder can end up with fewer
                        // colours than its list has entries.
                        if (scheme) eater->ColorSchemes.push_back(std::move(scheme));
                    }
                }
                // An absent flag leaves the record's own default in place.
                if (const JsonValue* flag = entry.Find("IsBlockerWayPoint")) eater->IsBlockerWayPoint = flag->GetBool();
                rim.push_back(std::move(eater));
                ++index;
            }
        }
        // The rim goes in before the robots are handled, so UpdateBlockerBots below works on a
        // level whose rim is already settled.
        level.RestoreRim(std::move(rim));
    }
    const JsonValue* bots = json.Find("m_blockerBots");
    if (bots && !bots->IsList()) {
        error = "m_blockerBots is not a list";
        return std::nullopt;
    }
    // A robot patrols between two shredders of its own.
    if (bots && bots->AsList()->size() > rimCount / 2) {
        error = "the level lists " + std::to_string(bots->AsList()->size()) + " blocker robots; its rim has room for " +
                std::to_string(rimCount / 2);
        return std::nullopt;
    }
    // An empty list is not the same as an absent one: empty restores a level without robots,
    // absent lets the level work them out itself.
    if (bots) {
        std::vector<LevelModel::BlockerBot> list;
        for (const JsonValue& entry : *bots->AsList()) {
            const auto a = ReadCell(entry.Find("wayPoint0"));
            const auto b = ReadCell(entry.Find("wayPoint1"));
            if (!a || !b) {
                error = "a blocker robot needs wayPoint0 and wayPoint1 as [x, y]";
                return std::nullopt;
            }
            // The two cells are stored as given; whether they lie on the rim is not checked here.
            list.push_back({*a, *b});
        }
        level.RestoreBlockerBots(std::move(list));
    } else {
        level.UpdateBlockerBots();
    }
    return level;
}

// Writes the layout ReadLevel expects, under the same keys. The rim and robot lists are written
// even when empty, so reading the text back restores them as they were and derives neither. Keys
// are added in the order Format will show them.
JsonValue LevelJson::WriteLevel(const LevelModel& level) {
    JsonList objects;
    for (const auto& brick : level.Bricks()) {
        JsonTable entry;
        entry["m_gridPos"] = WriteCell(brick->GridPos());
        entry["m_width"] = brick->Width();
        entry["m_height"] = brick->Height();
        // Stored as 0 or 1, the two values ReadGrid accepts.
        entry["m_direction"] = static_cast<int32_t>(brick->Direction());
        entry["m_stateFlags"] = brick->StateFlags();
        entry["m_colorScheme"] = ColorName(brick->ColorScheme());
        objects.emplace_back(std::move(entry));
    }
    JsonList blocked;
    for (engine::Vector2Int cell : level.BlockedCells()) blocked.push_back(WriteCell(cell));
    JsonTable grid;
    grid["m_width"] = level.Width();
    grid["m_height"] = level.Height();
    grid["m_gridObjects"] = JsonValue(std::move(objects));
    grid["m_blockedCells"] = JsonValue(std::move(blocked));

    JsonList eaters;
    for (const auto& eater : level.BrickEaters()) {
        // Null records are left out, so the list may be shorter than the rim in memory.
        if (!eater) continue;
        JsonList names;
        for (const auto& scheme : eater->ColorSchemes) names.push_back(ColorName(scheme));
        JsonTable entry;
        entry["GridPos"] = WriteCell(eater->GridPos);
        entry["ColorSchemes"] = JsonValue(std::move(names));
        entry["IsBlockerWayPoint"] = eater->IsBlockerWayPoint;
        eaters.emplace_back(std::move(entry));
    }
    JsonList bots;
    for (const auto& bot : level.BlockerBots()) {
        JsonTable entry;
        entry["wayPoint0"] = WriteCell(bot.wayPoint0);
        entry["wayPoint1"] = WriteCell(bot.wayPoint1);
        bots.emplace_back(std::move(entry));
    }
    JsonTable table;
    table["m_gridModel"] = JsonValue(std::move(grid));
    table["m_brickEaters"] = JsonValue(std::move(eaters));
    table["m_blockerBots"] = JsonValue(std::move(bots));
    return JsonValue(std::move(table));
}

bool LevelJson::ReadParams(const JsonValue& json, const ColorResolver& colors, GameGeneratorParams& params,
                           std::string& error) {
    // Reset first, so keys absent from the JSON get their defaults and not values from an earlier
    // read. After a failure the parameters may be partly filled.
    params = GameGeneratorParams{};
    if (!json.IsTable()) {
        error = "the generator parameters are not a JSON object";
        return false;
    }
    if (const JsonValue* seed = json.Find("seed")) params.seed = seed->GetString();
    if (const JsonValue* list = json.Find("colorSchemes")) {
        if (!list->IsList()) {
            error = "the generator palette is not a list";
            return false;
        }
        for (const JsonValue& name : *list->AsList()) {
            std::shared_ptr<ColorScheme> scheme;
            if (!ResolveColor(&name, colors, scheme, error, "the generator palette")) return false;
            // The palette is kept whole, repeats and all; GameGenerator::UsablePalette reduces it
            // when a level is generated.
            if (scheme) params.colorSchemes.push_back(std::move(scheme));
        }
    }
    // An absent key succeeds and keeps the default of 0. Negative whole numbers are let through as
    // well.
    auto count = [&](const char* key, int32_t& out) {
        if (const JsonValue* v = json.Find(key)) {
            const auto n = ReadInt(v);
            if (!n) {
                error = std::string("the generator's ") + key + " is not a whole number";
                return false;
            }
            out = *n;
        }
        return true;
    };
    // Evaluation stops at the first failure, so the error names the first bad count in this order.
    if (!count("blocksOfSize1", params.blocksOfSize1) || !count("blocksOfSize2", params.blocksOfSize2) ||
        !count("blocksOfSize3", params.blocksOfSize3))
        return false;
    if (const JsonValue* v = json.Find("gateColorDistribution")) {
        const auto f = ReadFloat(v);
        if (!f) {
            error = "the generator's gateColorDistribution is not a number";
            return false;
        }
        // Stored without a range check. GameGenerator::Generate thins the gates only for values
        // below 1, so anything from 1 up keeps all shared colours.
        params.gateColorDistribution = *f;
    }
    return true;
}

// The counterpart of ReadParams, with the same keys. A null palette entry is written as null and
// dropped when read back, so the palette can come back shorter.
JsonValue LevelJson::WriteParams(const GameGeneratorParams& params) {
    JsonList palette;
    for (const auto& scheme : params.colorSchemes) palette.push_back(ColorName(scheme));
    JsonTable table;
    table["seed"] = params.seed;
    table["colorSchemes"] = JsonValue(std::move(palette));
    table["blocksOfSize1"] = params.blocksOfSize1;
    table["blocksOfSize2"] = params.blocksOfSize2;
    table["blocksOfSize3"] = params.blocksOfSize3;
    table["gateColorDistribution"] = params.gateColorDistribution;
    return JsonValue(std::move(table));
}
