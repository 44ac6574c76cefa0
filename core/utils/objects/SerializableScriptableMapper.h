#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/utils/objects/GenericConfig.h"
#include "core/utils/objects/SerializableScriptableObject.h"
#include "core/utils/TypeName.h"

// The list of every client-id asset of the game, read from the configuration
// asset "SerializableScriptableMapper":
//
//   {"m_lookupTable": [
//       {"type": "LevelVariantData", "m_clientId": "Level_1_Easy", ...fields...},
//       {"type": "LevelVariantData", "path": "Levels/Level_1_Hard"}   // fields in their own asset
//   ]}
//
// "type" names a type registered with RegisterType; entries of unknown types
// or that fail to read are skipped with a warning.
class SerializableScriptableMapper : public VLGameCore::GenericConfig<SerializableScriptableMapper> {
public:
    static constexpr const char* TypeName = "SerializableScriptableMapper";

    using ObjectPtr = std::shared_ptr<SerializableScriptableObject>;
    using Factory = std::function<ObjectPtr()>;

    // Makes entries of that type readable from the asset (registering again replaces).
    static void RegisterType(const std::string& typeName, Factory factory);
    template <class T>
    static void RegisterType() {
        RegisterType(ZUDiru::Utils::TypeNameOf<T>(), [] { return std::make_shared<T>(); });
    }
    static void ClearTypesForTests();

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;

    // First listed entry that is a T with exactly that client id; null when none.
    template <class T>
    std::shared_ptr<T> FindObject(const std::string& clientId) const {
        for (const ObjectPtr& entry : m_lookupTable) {
            auto typed = std::dynamic_pointer_cast<T>(entry);
            if (typed && typed->ClientId() == clientId) return typed;
        }
        return nullptr;
    }

    // First listed entry that is a T and satisfies match; null when none.
    template <class T, class Match>
    std::shared_ptr<T> FindObject(Match&& match) const
        requires std::is_invocable_r_v<bool, Match&, const T&>
    {
        for (const ObjectPtr& entry : m_lookupTable) {
            auto typed = std::dynamic_pointer_cast<T>(entry);
            if (typed && match(static_cast<const T&>(*typed))) return typed;
        }
        return nullptr;
    }

    // The listed entries that are a T, in list order.
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllObjectsOfType() const {
        std::vector<std::shared_ptr<T>> found;
        for (const ObjectPtr& entry : m_lookupTable)
            if (auto typed = std::dynamic_pointer_cast<T>(entry)) found.push_back(std::move(typed));
        return found;
    }

    // Appends obj unless a T with its client id is listed already.
    template <class T>
    void RegisterObject(const std::shared_ptr<T>& obj) {
        if (!obj || FindObject<T>(obj->ClientId())) return;
        m_lookupTable.push_back(obj);
    }

    // Removes the first occurrence of obj.
    void RemoveObject(const SerializableScriptableObject* obj);

    const std::vector<ObjectPtr>& LookupTable() const { return m_lookupTable; }

private:
    std::vector<ObjectPtr> m_lookupTable;
};
