#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "core/json/JsonValue.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "core/utils/objects/SerializableScriptableObject.h"

// A link to a client-id asset that persists only the client id and finds the
// asset through the mapper when read. The asset itself is held weakly, so a
// reference never keeps an asset alive that the mapper has let go.
template <class T>
class SerializableScriptableReference {
    static_assert(std::is_base_of_v<SerializableScriptableObject, T>, "T must be a SerializableScriptableObject");

public:
    SerializableScriptableReference() = default;
    // From an asset: its client id (empty for no asset) and the link.
    SerializableScriptableReference(const std::shared_ptr<T>& obj)
        : m_clientId(obj ? obj->ClientId() : std::string()), m_serverObjectRef(obj) {}

    // From serialised data: the "m_clientId" entry; linked on first read.
    static SerializableScriptableReference FromJson(const ZUDiru::Utils::JsonValue& json) {
        SerializableScriptableReference reference;
        if (const ZUDiru::Utils::JsonValue* id = json.Find("m_clientId")) reference.m_clientId = id->GetString();
        return reference;
    }
    // Exactly one entry, "m_clientId".
    ZUDiru::Utils::JsonValue ToJson() {
        OnBeforeSerialize();
        ZUDiru::Utils::JsonTable table;
        table["m_clientId"] = m_clientId;
        return ZUDiru::Utils::JsonValue(std::move(table));
    }

    const std::string& ClientId() const { return m_clientId; }
    std::string ToString() const { return m_clientId; }

    // The asset, relinked by client id when the link is gone or stale; null when none matches.
    std::shared_ptr<T> Value() const {
        std::shared_ptr<T> linked = m_serverObjectRef.lock();
        if (!linked || linked->ClientId() != m_clientId) {
            linked = Resolve();
            m_serverObjectRef = linked;
        }
        return linked;
    }
    operator std::shared_ptr<T>() const { return Value(); }
    // Whether the current link is alive; no relinking.
    explicit operator bool() const { return !m_serverObjectRef.expired(); }

    bool operator==(const SerializableScriptableObject* other) const { return Value().get() == other; }
    bool operator==(const std::shared_ptr<SerializableScriptableObject>& other) const {
        return Value().get() == other.get();
    }

    // Keeps the stored id in step with the link before the owner is written.
    void OnBeforeSerialize() {
        if (std::shared_ptr<T> linked = m_serverObjectRef.lock()) m_clientId = linked->ClientId();
        else if (!m_clientId.empty()) m_serverObjectRef = Resolve();
    }
    void OnAfterDeserialize() {}

private:
    std::shared_ptr<T> Resolve() const {
        // An empty id names nothing, even if some asset lacks an id.
        if (m_clientId.empty()) return nullptr;
        SerializableScriptableMapper* mapper = SerializableScriptableMapper::Instance();
        return mapper ? mapper->template FindObject<T>(m_clientId) : nullptr;
    }

    std::string m_clientId;
    mutable std::weak_ptr<T> m_serverObjectRef;
};
