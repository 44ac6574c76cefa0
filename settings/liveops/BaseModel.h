#pragma once

#include <string>
#include <string_view>

namespace Balancy {
class ModelReader;
class ReferenceCheck;
}  // namespace Balancy

namespace Balancy::Models {

// A colour of a model: red, green, blue, alpha, each 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const Color&) const = default;
};

// Base of every LiveOps model: its id in the LiveOps data and its fields, read
// once from a document and never changed afterwards. A model held inside
// another (not a document entry of its own) has an empty id.
class BaseModel {
public:
    virtual ~BaseModel();

    const std::string& Id() const { return m_id; }
    // The document type name, e.g. "Gameplay.ChestReward".
    virtual std::string_view TypeName() const = 0;

    // Fills the fields from a model table; wrong kinds and unknown fields go to the reader's report.
    void Load(const ModelReader& reader);
    void SetId(std::string id) { m_id = std::move(id); }

    // Reports every reference field (also those of held models) to the check.
    virtual void CheckReferences(ReferenceCheck& check) const = 0;

protected:
    virtual void ReadFields(const ModelReader& reader) = 0;

private:
    std::string m_id;
};

}  // namespace Balancy::Models
