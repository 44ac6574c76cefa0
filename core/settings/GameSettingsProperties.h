#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VLGameSettings {

// The value kinds of the settings tree. Each defaults to false, 0 or null.
using Text = std::optional<std::string>;  // may be null
// May be null. Shared between trees and never changed once built.
template <class T>
using List = std::shared_ptr<const std::vector<T>>;
// A nested section; may be null.
template <class T>
using Section = std::shared_ptr<const T>;

template <class T>
List<T> MakeList(std::vector<T> items) {
    return std::make_shared<const std::vector<T>>(std::move(items));
}

// Builds one snapshot: only fill sees it writable, everyone after reads it.
template <class T, class Fill>
std::shared_ptr<const T> MakeSnapshot(Fill&& fill) {
    auto value = std::make_shared<T>();
    std::forward<Fill>(fill)(*value);
    return value;
}

}  // namespace VLGameSettings

// Every settings type lists its properties once, as X(Type, Name); these
// expand such a list into a getter and a setter per property, and the stored
// form's field. Readers hold const snapshots, so only the adapter that builds
// a tree (through MakeSnapshot) can reach the setters.
#define VLGAMESETTINGS_ABSTRACT(Type, Name) \
    virtual Type Name() const = 0;          \
    virtual void Set##Name(Type value) = 0;

#define VLGAMESETTINGS_STORED_DECLARE(Type, Name) \
    Type Name() const override;                   \
    void Set##Name(Type value) override;

#define VLGAMESETTINGS_STORED_FIELD(Type, Name) Type m_##Name{};

#define VLGAMESETTINGS_STORED_DEFINE(Class, Type, Name)               \
    Type Class::Name() const { return m_##Name; }                     \
    void Class::Set##Name(Type value) { m_##Name = std::move(value); }
