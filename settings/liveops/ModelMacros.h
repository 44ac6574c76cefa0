#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/liveops/BaseModel.h"
#include "settings/liveops/ModelReader.h"
#include "settings/liveops/ModelStore.h"

// Every model lists its fields once, as X(Kind, Type, Name); BALANCY_MODEL
// expands the list into the getters, the members, the reading and the
// reference check. Kinds:
//   Value    a value held in the model (flag, number, text, colour, enumeration, list of them)
//   Held     a model held in this one; null when absent
//   HeldList a list of held models
//   Ref      a reference: the id is stored, the getter resolves it at each call
//            (null for an empty id, an id not in the data or a model of another type);
//            Name##Id() gives the id itself
//   Refs     a list of references: the getter builds a new list at each call, one
//            entry per id (null where it does not resolve), empty without an id list;
//            Name##Ids() gives the ids

#define BALANCY_GETTER_Value(Type, Name) \
    const Type& Name() const { return m_##Name; }
#define BALANCY_GETTER_Held(Type, Name) \
    const std::shared_ptr<const Type>& Name() const { return m_##Name; }
#define BALANCY_GETTER_HeldList(Type, Name) \
    const std::vector<std::shared_ptr<const Type>>& Name() const { return m_##Name; }
#define BALANCY_GETTER_Ref(Type, Name)                                      \
    std::shared_ptr<const Type> Name() const {                              \
        return ::Balancy::ModelLookup::Find<Type>(m_##Name);                \
    }                                                                       \
    const std::string& Name##Id() const { return m_##Name; }
#define BALANCY_GETTER_Refs(Type, Name)                                     \
    std::vector<std::shared_ptr<const Type>> Name() const {                 \
        return ::Balancy::ModelLookup::FindAll<Type>(m_##Name);             \
    }                                                                       \
    const std::optional<std::vector<std::string>>& Name##Ids() const { return m_##Name; }

#define BALANCY_MEMBER_Value(Type, Name) Type m_##Name{};
#define BALANCY_MEMBER_Held(Type, Name) std::shared_ptr<const Type> m_##Name;
#define BALANCY_MEMBER_HeldList(Type, Name) std::vector<std::shared_ptr<const Type>> m_##Name;
#define BALANCY_MEMBER_Ref(Type, Name) std::string m_##Name;
#define BALANCY_MEMBER_Refs(Type, Name) std::optional<std::vector<std::string>> m_##Name;

#define BALANCY_READ_Value(Type, Name) reader.ReadValue(#Name, m_##Name);
#define BALANCY_READ_Held(Type, Name) reader.ReadHeld<Type>(#Name, m_##Name);
#define BALANCY_READ_HeldList(Type, Name) reader.ReadHeldList<Type>(#Name, m_##Name);
#define BALANCY_READ_Ref(Type, Name) reader.ReadRef(#Name, m_##Name);
#define BALANCY_READ_Refs(Type, Name) reader.ReadRefs(#Name, m_##Name);

#define BALANCY_CHECK_Value(Type, Name)
#define BALANCY_CHECK_Held(Type, Name)           \
    if (m_##Name) {                              \
        check.Enter(*m_##Name, #Name);           \
        m_##Name->CheckReferences(check);        \
        check.Leave();                           \
    }
#define BALANCY_CHECK_HeldList(Type, Name)       \
    for (const auto& held : m_##Name) {          \
        if (!held) continue;                     \
        check.Enter(*held, #Name);               \
        held->CheckReferences(check);            \
        check.Leave();                           \
    }
#define BALANCY_CHECK_Ref(Type, Name) check.Ref<Type>(#Name, m_##Name);
#define BALANCY_CHECK_Refs(Type, Name) check.Refs<Type>(#Name, m_##Name);

#define BALANCY_FIELD_GETTER(Kind, Type, Name) BALANCY_GETTER_##Kind(Type, Name)
#define BALANCY_FIELD_MEMBER(Kind, Type, Name) BALANCY_MEMBER_##Kind(Type, Name)
#define BALANCY_FIELD_READ(Kind, Type, Name) BALANCY_READ_##Kind(Type, Name)
#define BALANCY_FIELD_CHECK(Kind, Type, Name) BALANCY_CHECK_##Kind(Type, Name)

// A field list with no fields.
#define BALANCY_NO_FIELDS(X)

// The body of a model class deriving from Base, with its document type name and field list.
#define BALANCY_DERIVED_MODEL(TypeNameText, Base, FIELDS)                                    \
public:                                                                                      \
    static constexpr std::string_view kTypeName = TypeNameText;                              \
    std::string_view TypeName() const override { return kTypeName; }                         \
    FIELDS(BALANCY_FIELD_GETTER)                                                             \
    void CheckReferences(::Balancy::ReferenceCheck& check) const override {                 \
        Base::CheckReferences(check);                                                        \
        (void)check;                                                                         \
        FIELDS(BALANCY_FIELD_CHECK)                                                          \
    }                                                                                        \
                                                                                             \
protected:                                                                                   \
    void ReadFields(const ::Balancy::ModelReader& reader) override {                        \
        Base::ReadFields(reader);                                                            \
        (void)reader;                                                                        \
        FIELDS(BALANCY_FIELD_READ)                                                           \
    }                                                                                        \
                                                                                             \
private:                                                                                     \
    FIELDS(BALANCY_FIELD_MEMBER)

// The body of a model class deriving directly from Balancy::Models::BaseModel.
#define BALANCY_MODEL(TypeNameText, FIELDS)                                                  \
public:                                                                                      \
    static constexpr std::string_view kTypeName = TypeNameText;                              \
    std::string_view TypeName() const override { return kTypeName; }                         \
    FIELDS(BALANCY_FIELD_GETTER)                                                             \
    void CheckReferences(::Balancy::ReferenceCheck& check) const override {                 \
        (void)check;                                                                         \
        FIELDS(BALANCY_FIELD_CHECK)                                                          \
    }                                                                                        \
                                                                                             \
protected:                                                                                   \
    void ReadFields(const ::Balancy::ModelReader& reader) override {                        \
        (void)reader;                                                                        \
        FIELDS(BALANCY_FIELD_READ)                                                           \
    }                                                                                        \
                                                                                             \
private:                                                                                     \
    FIELDS(BALANCY_FIELD_MEMBER)
