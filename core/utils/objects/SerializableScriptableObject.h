#pragma once

#include <string>
#include <utility>

#include "core/json/JsonValue.h"

// A configuration asset known by its client id (its asset name). Assets are
// shared: the mapper owns them, references hold them weakly.
class SerializableScriptableObject {
public:
    virtual ~SerializableScriptableObject() = default;

    const std::string& ClientId() const { return m_clientId; }
    // Authoring and tests; the running game only reads the id.
    void SetClientId(std::string clientId) { m_clientId = std::move(clientId); }

    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}
    virtual void OnValidate() {}
    virtual std::string FormatToValidClientId(const std::string& clientId) const { return clientId; }

    // Reads "m_clientId"; subclasses read their own fields after calling this.
    // The loader calls OnAfterDeserialize once the fields are in.
    virtual bool FromJson(const ZUDiru::Utils::JsonValue& json) {
        if (!json.IsTable()) return false;
        if (const ZUDiru::Utils::JsonValue* id = json.Find("m_clientId")) m_clientId = id->GetString();
        return true;
    }

protected:
    SerializableScriptableObject() = default;
    SerializableScriptableObject(const SerializableScriptableObject&) = default;
    SerializableScriptableObject& operator=(const SerializableScriptableObject&) = default;

    std::string m_clientId;
};
