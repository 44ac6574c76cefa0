#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "settings/liveops/BaseModel.h"

namespace Balancy {

// Every model parsed from the LiveOps documents, by id and by type.
//
// A document is {"models": [...]}; each entry is a table with "$type" (the
// model type name, e.g. "Gameplay.ChestReward"), "$id" (unique across all
// documents) and the model's fields. Every parsed model resolves by id,
// whether or not some section or id list names it. Entries with an unknown
// type, without an id or with an id already taken are left out and reported.
class ModelStore {
public:
    // (name, text) pairs, parsed in this order.
    using Documents = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<const ModelStore> Parse(const Documents& documents);

    // The store references resolve against: the one of the latest preparation.
    static std::shared_ptr<const ModelStore> Current();
    static void SetCurrent(std::shared_ptr<const ModelStore> store);

    std::shared_ptr<const Models::BaseModel> Find(const std::string& id) const;

    // The model with that id when it is a T (or derives from it); null for an
    // empty id, an id not in the data and a model of another type.
    template <class T>
    std::shared_ptr<const T> Get(const std::string& id) const {
        if (id.empty()) return nullptr;
        return std::dynamic_pointer_cast<const T>(Find(id));
    }

    // One entry per id, in order, null where an id does not resolve; empty when there is no id list.
    template <class T>
    std::vector<std::shared_ptr<const T>> GetAll(const std::optional<std::vector<std::string>>& ids) const {
        std::vector<std::shared_ptr<const T>> models;
        if (!ids) return models;
        models.reserve(ids->size());
        for (const std::string& id : *ids) models.push_back(Get<T>(id));
        return models;
    }

    // Every model whose type is exactly T, in document order.
    template <class T>
    std::vector<std::shared_ptr<const T>> List() const {
        std::vector<std::shared_ptr<const T>> models;
        for (const auto& model : OfType(T::kTypeName)) {
            if (auto typed = std::dynamic_pointer_cast<const T>(model)) models.push_back(std::move(typed));
        }
        return models;
    }

    // The first model whose type is exactly T; null when there is none.
    template <class T>
    std::shared_ptr<const T> Singleton() const {
        const auto& models = OfType(T::kTypeName);
        return models.empty() ? nullptr : std::dynamic_pointer_cast<const T>(models.front());
    }

    std::size_t Count() const { return m_byId.size(); }
    std::size_t CountOfType(std::string_view typeName) const { return OfType(typeName).size(); }
    // What was wrong with the documents, one line each (also logged as warnings).
    const std::vector<std::string>& Problems() const { return m_problems; }
    // Every reference, of every model, whose id is not empty and does not resolve to its model type.
    std::vector<std::string> DanglingReferences() const;

private:
    const std::vector<std::shared_ptr<const Models::BaseModel>>& OfType(std::string_view typeName) const;
    void AddDocument(const std::string& name, const std::string& text);
    void AddProblem(std::string problem);

    std::unordered_map<std::string, std::shared_ptr<const Models::BaseModel>> m_byId;
    std::map<std::string, std::vector<std::shared_ptr<const Models::BaseModel>>, std::less<>> m_byType;
    std::vector<std::shared_ptr<const Models::BaseModel>> m_inOrder;
    std::vector<std::string> m_problems;
};

// Typed lookups against the current store, as the reference fields use them.
class ModelLookup {
public:
    template <class T>
    static std::shared_ptr<const T> Find(const std::string& id) {
        auto store = ModelStore::Current();
        return store ? store->Get<T>(id) : nullptr;
    }
    template <class T>
    static std::vector<std::shared_ptr<const T>> FindAll(const std::optional<std::vector<std::string>>& ids) {
        auto store = ModelStore::Current();
        if (store) return store->GetAll<T>(ids);
        return std::vector<std::shared_ptr<const T>>(ids ? ids->size() : 0);
    }
};

// Walks the reference fields of models and notes the ones that do not resolve.
class ReferenceCheck {
public:
    explicit ReferenceCheck(const ModelStore& store) : m_store(store) {}

    void Enter(const Models::BaseModel& model, std::string_view field = {});
    void Leave();

    template <class T>
    void Ref(const char* name, const std::string& id) {
        if (!id.empty() && !m_store.Get<T>(id)) Dangling(name, id, T::kTypeName);
    }
    template <class T>
    void Refs(const char* name, const std::optional<std::vector<std::string>>& ids) {
        if (!ids) return;
        for (const std::string& id : *ids) {
            if (id.empty() || !m_store.Get<T>(id)) Dangling(name, id, T::kTypeName);
        }
    }

    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    void Dangling(const char* name, const std::string& id, std::string_view typeName);

    const ModelStore& m_store;
    std::vector<std::string> m_path;
    std::vector<std::string> m_problems;
};

}  // namespace Balancy
