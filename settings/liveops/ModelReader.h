#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/JsonValue.h"
#include "settings/liveops/BaseModel.h"

namespace Balancy {

// Reads the fields of one model table. A field that is absent or null keeps
// its default; a field of the wrong kind keeps its default and is reported
// (with the model and field named), as is a list element of the wrong kind,
// which is left out.
class ModelReader {
public:
    using Reporter = std::function<void(const std::string& problem)>;

    // context names the model in reports ("Gameplay.ChestReward chest_reward").
    ModelReader(const ZUDiru::Utils::JsonTable& table, std::string context, Reporter report);

    void ReadValue(const char* name, bool& out) const;
    void ReadValue(const char* name, int32_t& out) const;
    void ReadValue(const char* name, int64_t& out) const;
    void ReadValue(const char* name, float& out) const;
    void ReadValue(const char* name, std::string& out) const;
    void ReadValue(const char* name, Models::Color& out) const;
    void ReadValue(const char* name, std::vector<int32_t>& out) const;
    void ReadValue(const char* name, std::vector<float>& out) const;
    void ReadValue(const char* name, std::vector<std::string>& out) const;

    // Enumerations are written as their int32 values.
    template <class E>
        requires std::is_enum_v<E>
    void ReadValue(const char* name, E& out) const {
        int32_t value = static_cast<int32_t>(out);
        ReadValue(name, value);
        out = static_cast<E>(value);
    }

    // A model held in this one: a table.
    template <class T>
    void ReadHeld(const char* name, std::shared_ptr<const T>& out) const {
        const ZUDiru::Utils::JsonValue* value = Field(name);
        if (!value) return;
        const ZUDiru::Utils::JsonTable* table = value->AsTable();
        if (!table) {
            Problem(name, "a table");
            return;
        }
        out = Make<T>(*table, name);
    }

    // A list of held models: a list of tables.
    template <class T>
    void ReadHeldList(const char* name, std::vector<std::shared_ptr<const T>>& out) const {
        const ZUDiru::Utils::JsonList* list = List(name);
        if (!list) return;
        out.clear();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ZUDiru::Utils::JsonTable* table = (*list)[i].AsTable();
            if (!table) {
                Problem(name, "a list of tables");
                continue;
            }
            out.push_back(Make<T>(*table, std::string(name) + "[" + std::to_string(i) + "]"));
        }
    }

    // A reference: the id text. An empty text is no reference.
    void ReadRef(const char* name, std::string& id) const;
    // A list of references: a list of id texts. Absent stays nullopt.
    void ReadRefs(const char* name, std::optional<std::vector<std::string>>& ids) const;

    // Names of the table's members that no read asked for ("$type" and "$id" aside).
    std::vector<std::string> UnreadFields() const;

    void Report(const std::string& problem) const;
    const std::string& Context() const { return m_context; }

private:
    // The member, or null when it is absent or null; marks it read.
    const ZUDiru::Utils::JsonValue* Field(const char* name) const;
    const ZUDiru::Utils::JsonList* List(const char* name) const;
    void Problem(const char* name, const char* expected) const;

    template <class T>
    std::shared_ptr<const T> Make(const ZUDiru::Utils::JsonTable& table, const std::string& field) const {
        auto model = std::make_shared<T>();
        model->Load(ModelReader(table, m_context + "." + field, m_report));
        return model;
    }

    const ZUDiru::Utils::JsonTable& m_table;
    std::string m_context;
    Reporter m_report;
    mutable std::set<std::string> m_read;
};

}  // namespace Balancy
