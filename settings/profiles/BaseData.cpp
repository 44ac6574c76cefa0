/*
 * Carries a change from a field to the profile storage and back. A new value is reported under the
 * record's path, then the change climbs the parent links until the root marks the storage changed.
 * In the other direction, stored values are converted to the field's type or refused. Attaching
 * and detaching a root walk its record tree, so nested records gain or lose their places with it.
 */
#include "settings/profiles/BaseData.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"

namespace Balancy::Data {

using platform::liveops::ProfileValue;

BaseData::~BaseData() = default;

void BaseData::LinkTo(const std::shared_ptr<BaseData>& parent) { m_parent = parent; }

void BaseData::AttachAt(platform::liveops::ProfileStorage* storage, std::string path) {
    m_storage = storage;
    m_path = std::move(path);
}

void BaseData::NotifyChanged() {
    OnChanged();
    // The link is weak, as the parent already owns this record; a parent that is gone ends the
    // climb.
    if (auto parent = m_parent.lock()) parent->NotifyChanged();
}

void BaseData::OnChanged() {}

void BaseData::ReportChange(const char* storageName, ProfileValue value) {
    // The path already ends in a slash: "profile/" and "Level" give "profile/Level".
    if (m_storage) m_storage->ReportChange(m_path + storageName, std::move(value));
    NotifyChanged();
}

template <>
std::optional<bool> BaseData::FromProfileValue<bool>(const ProfileValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    return std::nullopt;
}

template <>
std::optional<int64_t> BaseData::FromProfileValue<int64_t>(const ProfileValue& value) {
    if (const int32_t* narrow = std::get_if<int32_t>(&value)) return *narrow;
    if (const int64_t* wide = std::get_if<int64_t>(&value)) return *wide;
    return std::nullopt;
}

template <>
std::optional<int32_t> BaseData::FromProfileValue<int32_t>(const ProfileValue& value) {
    std::optional<int64_t> wide = FromProfileValue<int64_t>(value);
    // Checked while still 64 bits wide: 2147483648 is refused here, where a cast first would hide
    // the overflow.
    if (!wide || *wide < std::numeric_limits<int32_t>::min() || *wide > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*wide);
}

template <>
std::optional<Text> BaseData::FromProfileValue<Text>(const ProfileValue& value) {
    // Null is a valid text, so this is a filled optional holding an empty Text, unlike the nullopt
    // for a wrong kind.
    if (std::holds_alternative<std::monostate>(value)) return Text();
    if (const std::string* text = std::get_if<std::string>(&value)) return Text(*text);
    return std::nullopt;
}

// Roots.

// Only the storage's hold on this root goes: the nested records die with it,
// and no virtual call may run in a base destructor.
ParentBaseData::~ParentBaseData() {
    if (m_attachedTo) m_attachedTo->Detach(m_token);
}

void ParentBaseData::Attach(platform::liveops::ProfileStorage& storage, const std::string& userId,
                            const std::string& key) {
    Detach();
    // The destructor detaches, so the serialiser never outlives this root.
    const uint64_t token = storage.Attach(userId, key, [this] {
        std::optional<std::string> text = Serialise();
        // The storage keeps the last good text when this one fails.
        if (!text) throw std::runtime_error("profile root not serialisable");
        return *text;
    });
    // Token 0 means no attachment was made; the root stays detached and only stores values.
    if (token == 0) return;
    m_attachedTo = &storage;
    m_token = token;
    m_userId = userId;
    m_key = key;
    // Must come before the walk below, which reads the storage and path from the record.
    AttachAt(&storage, key + "/");
    AddAllParamsToCache(Path());
}

void ParentBaseData::Detach() {
    if (!m_attachedTo) return;
    m_attachedTo->Detach(m_token);
    m_attachedTo = nullptr;
    m_token = 0;
    // Cleared before the walk, or the nested records would be registered again instead of
    // released.
    AttachAt(nullptr, {});
    // Takes the nested records out of the storage as well.
    AddAllParamsToCache({});
}

std::optional<std::string> ParentBaseData::Serialise() const {
    std::optional<std::string> text = ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(ToJson()));
    if (!text) ZUDiru::Debugging::Debugger::Error("Profile root " + m_key + " could not be written as JSON");
    return text;
}

void ParentBaseData::OnChanged() {
    if (m_attachedTo) m_attachedTo->MarkChanged();
}

}  // namespace Balancy::Data
