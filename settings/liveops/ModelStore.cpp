/*
 * Builds a store of models from JSON documents, indexes it by id, by type and in reading order,
 * and publishes one store as the current one. Parse feeds the documents to AddDocument, which
 * creates and loads the models and collects problems instead of stopping. References remain plain
 * ids while loading, so an entry may name one that comes later; DanglingReferences is for a
 * finished store, where it walks the models with a ReferenceCheck that tracks the path to each
 * field.
 */
#include "settings/liveops/ModelStore.h"

#include <mutex>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "settings/liveops/ModelFactory.h"
#include "settings/liveops/ModelReader.h"

namespace Balancy {

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;

namespace {

std::mutex g_currentMutex;
std::shared_ptr<const ModelStore> g_current;

}  // namespace

// Returns a counted copy, so a caller keeps its store alive and unchanged in identity even if
// SetCurrent replaces it meanwhile.
std::shared_ptr<const ModelStore> ModelStore::Current() {
    std::lock_guard lock(g_currentMutex);
    return g_current;
}

void ModelStore::SetCurrent(std::shared_ptr<const ModelStore> store) {
    std::lock_guard lock(g_currentMutex);
    // If nobody else holds the previous store, it is destroyed here with the mutex still locked,
    // so model destructors must not call Current or SetCurrent.
    g_current = std::move(store);
}

std::shared_ptr<const ModelStore> ModelStore::Parse(const Documents& documents) {
    auto store = std::make_shared<ModelStore>();
    for (const auto& [name, text] : documents) store->AddDocument(name, text);
    return store;
}

void ModelStore::AddProblem(std::string problem) {
    // Logged first, because the next line moves the text away.
    Debugger::Warning("LiveOps data: " + problem, SharedSystems::SERVER);
    m_problems.push_back(std::move(problem));
}

void ModelStore::AddDocument(const std::string& name, const std::string& text) {
    bool parsed = false;
    const JsonValue root = JsonSerializer::JsonDecode(text, parsed);
    const JsonValue* models = parsed && root.IsTable() ? root.Find("models") : nullptr;
    if (!models || !models->IsList()) {
        AddProblem("document " + name + " is not {\"models\": [...]}; nothing read from it");
        return;
    }
    const auto& entries = *models->AsList();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = "document " + name + " entry " + std::to_string(i);
        const JsonValue* type = entries[i].Find("$type");
        const JsonValue* id = entries[i].Find("$id");
        const auto* table = entries[i].AsTable();
        if (!table || !type || !type->IsString() || !id || !id->IsString() || id->AsString()->empty()) {
            AddProblem(where + ": not a table with a \"$type\" and a \"$id\" text; left out");
            continue;
        }
        const std::string& typeName = *type->AsString();
        const std::string& modelId = *id->AsString();
        auto model = ModelFactory::Create(typeName);
        if (!model) {
            AddProblem(where + ": unknown type " + typeName + "; left out");
            continue;
        }
        // Ids are unique across all types and documents, and the first entry wins. An entry of
        // unknown type was dropped above and does not take its id.
        if (m_byId.count(modelId)) {
            AddProblem(where + ": the id " + modelId + " is taken; left out");
            continue;
        }
        model->SetId(modelId);
        model->Load(ModelReader(*table, typeName + " " + modelId, [this](const std::string& p) { AddProblem(p); }));
        std::shared_ptr<const Models::BaseModel> stored = std::move(model);
        m_byId.emplace(modelId, stored);
        // Filed under the exact "$type" text only, so a model of a derived class is not listed
        // under its base's type name.
        m_byType[typeName].push_back(stored);
        m_inOrder.push_back(std::move(stored));
    }
}

std::shared_ptr<const Models::BaseModel> ModelStore::Find(const std::string& id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

// The result refers into the store, so hold the store's shared_ptr while using it. An unknown type
// gives a shared empty list, not an error.
const std::vector<std::shared_ptr<const Models::BaseModel>>& ModelStore::OfType(std::string_view typeName) const {
    static const std::vector<std::shared_ptr<const Models::BaseModel>> kNone;
    auto it = m_byType.find(typeName);
    return it == m_byType.end() ? kNone : it->second;
}

std::vector<std::string> ModelStore::DanglingReferences() const {
    ReferenceCheck check(*this);
    for (const auto& model : m_inOrder) {
        check.Enter(*model);
        model->CheckReferences(check);
        check.Leave();
    }
    return check.Problems();
}

// A top-level model adds "Type id" to the path and a held one adds its field name, so Dangling can
// report "Type id.Field.Name". Each Enter needs its Leave, or later reports carry a stale prefix.
// List positions are not part of the path.
void ReferenceCheck::Enter(const Models::BaseModel& model, std::string_view field) {
    if (field.empty())
        m_path.push_back(std::string(model.TypeName()) + " " + model.Id());
    else
        m_path.push_back(std::string(field));
}

void ReferenceCheck::Leave() {
    if (!m_path.empty()) m_path.pop_back();
}

void ReferenceCheck::Dangling(const char* name, const std::string& id, std::string_view typeName) {
    std::string where;
    for (const auto& part : m_path) where += (where.empty() ? "" : ".") + part;
    m_problems.push_back(where + "." + name + " -> \"" + id + "\" is no " + std::string(typeName));
}

}  // namespace Balancy
