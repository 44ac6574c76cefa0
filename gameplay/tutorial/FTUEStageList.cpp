/*
 * Turns a JSON document of tutorial stages into specs, and specs into stage objects in the scene.
 * Load reads the text and hands it to Parse, which fills a spec for each usable entry; Build then
 * picks the stage class by the spec's kind and passes the settings on. Built-in kinds go through
 * the two templates below, other kinds through a table of makers shared by the whole program, so
 * RegisterKind has to run before the Build that needs it. The document's order is kept up to the
 * returned stages.
 */
#include "gameplay/tutorial/FTUEStageList.h"

#include <map>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "gameplay/tutorial/GenericFTUEStage.h"
#include "gameplay/tutorial/MovesFTUEStage.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonValue;

namespace {

// A missing key and a value of another type both give the fallback, so a number where text is
// expected reads as empty text.
std::string Str(const JsonValue& json, const char* key, const std::string& fallback = {}) {
    const JsonValue* v = json.Find(key);
    return v && v->IsString() ? v->GetString() : fallback;
}

float Num(const JsonValue& v, float fallback) { return v.IsNumber() ? v.ToFloat(fallback) : fallback; }

// An item that is not a number becomes 0 instead of being dropped, so later items keep their
// places: [4, "x", 2] gives 4, 0, 2. A missing key or a value that is no list gives an empty
// vector, which callers notice by its size.
std::vector<float> Numbers(const JsonValue& json, const char* key) {
    std::vector<float> out;
    const JsonValue* v = json.Find(key);
    if (!v || !v->AsList()) return out;
    for (const JsonValue& item : *v->AsList()) out.push_back(Num(item, 0.0f));
    return out;
}

std::map<std::string, FTUEStageList::Maker>& Makers() {
    // Created on the first call, so a kind can be registered even while other source files are
    // still initialising their statics.
    static std::map<std::string, FTUEStageList::Maker> makers;
    return makers;
}

template <class T>
engine::Handle<T> NewStage(const FTUEStageSpec& spec, engine::Transform* parent) {
    engine::Handle<engine::GameObject> object = engine::GameObject::Create(spec.id);
    if (parent) object->transform()->SetParent(parent, false);
    // The id, level and texts are set only after AddComponent returns; code that runs inside that
    // call still sees the defaults.
    engine::Handle<T> stage = object->AddComponent<T>();
    stage->SetFtueId(spec.id);
    stage->SetFtueLevel(spec.level);
    stage->SetStopInput(spec.stopInput);
    stage->SetDescriptions(spec.descriptions);
    return stage;
}

template <class T>
engine::Handle<T> NewGeneric(const FTUEStageSpec& spec, engine::Transform* parent) {
    engine::Handle<T> stage = NewStage<T>(spec, parent);
    stage->SetHeader(spec.header);
    stage->SetIcon(spec.icon);
    return stage;
}

}  // namespace

std::vector<FTUEStageSpec> FTUEStageList::Parse(const std::string& json) {
    std::vector<FTUEStageSpec> specs;
    bool ok = false;
    JsonValue root = ZUDiru::Utils::JsonSerializer::JsonDecode(json, ok);
    const JsonValue* list = ok ? root.Find("m_ftueStages") : nullptr;
    // A document that cannot be decoded and one without the list end alike: an error line and an
    // empty result.
    if (!list || !list->AsList()) {
        Debugger::Error("FTUEStageList: no stage list");
        return specs;
    }
    for (const JsonValue& entry : *list->AsList()) {
        // An entry that is not a table is dropped without an error line, unlike one that lacks its
        // kind or id.
        if (!entry.IsTable()) continue;
        FTUEStageSpec spec;
        spec.kind = Str(entry, "kind");
        spec.id = Str(entry, "m_ftueID");
        if (spec.kind.empty() || spec.id.empty()) {
            Debugger::Error("FTUEStageList: a stage without kind or id is skipped");
            continue;
        }
        if (const JsonValue* v = entry.Find("m_ftueLevel")) spec.level = v->ToInt32(spec.level);
        if (const JsonValue* v = entry.Find("m_stopInput")) spec.stopInput = v->GetBool(spec.stopInput);
        spec.header = Str(entry, "m_header");
        spec.icon = Str(entry, "m_icon");
        spec.mechanic = Str(entry, "mechanic");
        // Items that are not text are left out and later ones move up, so the first text found is
        // the one a generic pop-up shows.
        if (const JsonValue* v = entry.Find("m_ftueDescriptions"); v && v->AsList())
            for (const JsonValue& text : *v->AsList())
                if (text.IsString()) spec.descriptions.push_back(text.GetString());
        if (const JsonValue* v = entry.Find("m_tutorialDatas"); v && v->AsList()) {
            for (const JsonValue& hand : *v->AsList()) {
                if (!hand.IsTable()) continue;
                HowToPlayFTUEStage::HandTutorialData data;
                const std::vector<float> coord = Numbers(hand, "brickCoord");
                const std::vector<float> euler = Numbers(hand, "euler");
                const std::vector<float> scale = Numbers(hand, "scale");
                // A list that is too short leaves the default in place, and numbers beyond those
                // needed are ignored. The cast cuts toward zero, so 2.9 becomes cell 2.
                if (coord.size() >= 2) data.brickCoord = {static_cast<int32_t>(coord[0]), static_cast<int32_t>(coord[1])};
                if (euler.size() >= 3) data.euler = {euler[0], euler[1], euler[2]};
                if (scale.size() >= 3) data.scale = {scale[0], scale[1], scale[2]};
                // Added even when its lists were unusable: the position in hands is the lesson's
                // step, so dropping one would shift the steps after it.
                spec.hands.push_back(data);
            }
        }
        spec.booster = Str(entry, "m_boosterData");
        spec.popUpHeader = Str(entry, "m_popUpHeader");
        spec.tutorialHeader = Str(entry, "m_tutorialHeader");
        const std::vector<float> brick = Numbers(entry, "m_coordsOfHighlightedBrick");
        if (brick.size() >= 2) spec.highlightedBrick = {static_cast<int32_t>(brick[0]), static_cast<int32_t>(brick[1])};
        if (const JsonValue* v = entry.Find("m_height")) spec.highlightHeight = Num(*v, spec.highlightHeight);
        specs.push_back(std::move(spec));
    }
    return specs;
}

std::vector<FTUEStageSpec> FTUEStageList::Load() {
    std::optional<std::string> text = engine::Resources::LoadText(PATH);
    if (!text) {
        Debugger::Error(std::string("FTUEStageList: missing ") + PATH);
        return {};
    }
    return Parse(*text);
}

std::vector<engine::Handle<FTUEStage>> FTUEStageList::Build(const std::vector<FTUEStageSpec>& specs,
                                                            engine::Transform* parent) {
    std::vector<engine::Handle<FTUEStage>> stages;
    for (const FTUEStageSpec& spec : specs) {
        engine::Handle<FTUEStage> stage;
        if (spec.kind == "HowToPlay") {
            engine::Handle<HowToPlayFTUEStage> howTo = NewGeneric<HowToPlayFTUEStage>(spec, parent);
            howTo->SetTutorialDatas(spec.hands);
            stage = engine::Handle<FTUEStage>(howTo.get());
        } else if (spec.kind == "Moves") {
            stage = engine::Handle<FTUEStage>(NewGeneric<MovesFTUEStage>(spec, parent).get());
        } else if (spec.kind == "Generic") {
            stage = engine::Handle<FTUEStage>(NewGeneric<GenericFTUEStage>(spec, parent).get());
        } else if (auto maker = Makers().find(spec.kind); maker != Makers().end() && maker->second) {
            // Registered kinds come last, so a maker registered under a built-in name is not used
            // here. A null maker counts as an unknown kind.
            stage = maker->second(spec, parent);
        } else {
            Debugger::Error("FTUEStageList: no stage of kind " + spec.kind + " for " + spec.id);
            continue;
        }
        // A maker may return an empty handle; that stage is left out without an error line.
        if (stage) stages.push_back(stage);
    }
    return stages;
}

// Registering a kind again replaces its earlier maker.
void FTUEStageList::RegisterKind(const std::string& kind, Maker maker) { Makers()[kind] = maker; }
