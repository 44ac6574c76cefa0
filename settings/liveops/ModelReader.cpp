/*
 * Copies the members of one JSON table into typed model fields, leaving a field untouched when its
 * member is missing, null or unusable. The ReadValue, ReadRef and ReadRefs overloads fetch the
 * member through Field or List, convert it, and send a mismatch through Problem to the reporter.
 * Field also records the name asked for, so UnreadFields is meaningful only after the model has
 * done its reading. The reader refers to the table without owning it, so the table must outlive
 * the reader.
 */
#include "settings/liveops/ModelReader.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Balancy {

using ZUDiru::Utils::JsonList;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

namespace {

// Accepts a 64-bit value when it fits: 5 passes, 3000000000 is above 2147483647 and fails. On
// failure out is not written, which is how the caller's default survives.
bool ToInt32(const JsonValue& value, int32_t& out) {
    if (const int32_t* v = value.AsInt32()) {
        out = *v;
        return true;
    }
    if (const int64_t* v = value.AsInt64()) {
        if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(*v);
        return true;
    }
    return false;
}

bool ToFloat(const JsonValue& value, float& out) {
    if (!value.IsNumber()) return false;
    // NaN is the fallback for a failed conversion, so that the finite test below refuses it too.
    const double wide = value.ToDouble(std::numeric_limits<double>::quiet_NaN());
    // The range is checked before narrowing because casting a double beyond the float range is
    // undefined; 1e39, for example, is refused since a float ends near 3.4e38.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(wide);
    return true;
}

}  // namespace

ModelReader::ModelReader(const JsonTable& table, std::string context, Reporter report)
    : m_table(table), m_context(std::move(context)), m_report(std::move(report)) {}

void ModelReader::Report(const std::string& problem) const {
    // An empty std::function throws when called, so a reader without a reporter simply stays
    // silent.
    if (m_report) m_report(m_context + ": " + problem);
}

void ModelReader::Problem(const char* name, const char* expected) const {
    Report(std::string("field \"") + name + "\" is not " + expected + "; left at its default");
}

const JsonValue* ModelReader::Field(const char* name) const {
    // Marked before the lookup, so a member that is null or of the wrong kind still counts as read
    // and does not show up in UnreadFields.
    m_read.insert(name);
    const JsonValue* value = m_table.contains(name) ? &m_table.at(name) : nullptr;
    return value && !value->IsNull() ? value : nullptr;
}

const JsonList* ModelReader::List(const char* name) const {
    const JsonValue* value = Field(name);
    if (!value) return nullptr;
    // A null result makes the callers return before they clear their output, so a non-list value
    // keeps the default list.
    if (!value->IsList()) Problem(name, "a list");
    return value->AsList();
}

void ModelReader::ReadValue(const char* name, bool& out) const {
    const JsonValue* value = Field(name);
    if (!value) return;
    if (const bool* v = value->AsBool())
        out = *v;
    else
        Problem(name, "a flag");
}

void ModelReader::ReadValue(const char* name, int32_t& out) const {
    const JsonValue* value = Field(name);
    if (value && !ToInt32(*value, out)) Problem(name, "a 32-bit integer");
}

void ModelReader::ReadValue(const char* name, int64_t& out) const {
    const JsonValue* value = Field(name);
    if (!value) return;
    if (const int32_t* v = value->AsInt32())
        out = *v;
    else if (const int64_t* w = value->AsInt64())
        out = *w;
    else
        Problem(name, "an integer");
}

void ModelReader::ReadValue(const char* name, float& out) const {
    const JsonValue* value = Field(name);
    if (value && !ToFloat(*value, out)) Problem(name, "a number");
}

void ModelReader::ReadValue(const char* name, std::string& out) const {
    const JsonValue* value = Field(name);
    if (!value) return;
    if (const std::string* v = value->AsString())
        out = *v;
    else
        Problem(name, "a text");
}

void ModelReader::ReadValue(const char* name, Models::Color& out) const {
    const JsonValue* value = Field(name);
    if (!value) return;
    const JsonTable* table = value->AsTable();
    // Filled apart from out, so that a bad channel cannot leave a half-read colour. All four
    // channels are required: a table with only r, g and b is reported and the old colour stays.
    Models::Color colour;
    bool ok = table != nullptr;
    for (auto [channel, target] : {std::pair{"r", &colour.r}, std::pair{"g", &colour.g}, std::pair{"b", &colour.b},
                                   std::pair{"a", &colour.a}}) {
        // Also keeps the next line from using a null table.
        if (!ok) break;
        ok = table->contains(channel) && ToFloat(table->at(channel), *target);
    }
    if (ok)
        out = colour;
    else
        Problem(name, "a colour {\"r\", \"g\", \"b\", \"a\"}");
}

void ModelReader::ReadValue(const char* name, std::vector<int32_t>& out) const {
    const JsonList* list = List(name);
    if (!list) return;
    // A list that is present replaces the default entirely, even when it is empty. Bad elements
    // are skipped, one report each, so [1, "x", 3] gives 1, 3 and later elements move up.
    out.clear();
    for (const JsonValue& element : *list) {
        int32_t v = 0;
        if (ToInt32(element, v))
            out.push_back(v);
        else
            Problem(name, "a list of 32-bit integers");
    }
}

void ModelReader::ReadValue(const char* name, std::vector<float>& out) const {
    const JsonList* list = List(name);
    if (!list) return;
    out.clear();
    for (const JsonValue& element : *list) {
        float v = 0.0f;
        if (ToFloat(element, v))
            out.push_back(v);
        else
            Problem(name, "a list of numbers");
    }
}

void ModelReader::ReadValue(const char* name, std::vector<std::string>& out) const {
    const JsonList* list = List(name);
    if (!list) return;
    out.clear();
    for (const JsonValue& element : *list) {
        if (const std::string* v = element.AsString())
            out.push_back(*v);
        else
            Problem(name, "a list of texts");
    }
}

void ModelReader::ReadRef(const char* name, std::string& id) const {
    const JsonValue* value = Field(name);
    if (!value) return;
    if (const std::string* v = value->AsString())
        id = *v;
    else
        Problem(name, "an id text");
}

void ModelReader::ReadRefs(const char* name, std::optional<std::vector<std::string>>& ids) const {
    const JsonList* list = List(name);
    if (!list) return;
    // Engages the optional before any element is read, so an empty list in the data stays distinct
    // from an absent one, which remains nullopt.
    ids.emplace();
    for (const JsonValue& element : *list) {
        if (const std::string* v = element.AsString()) {
            ids->push_back(*v);
        } else {
            // Keeps the place, so the list keeps its length and order.
            Problem(name, "a list of id texts");
            // An empty id resolves to null, so ["a", 5, "b"] becomes "a", "", "b" and "b" keeps
            // index 2.
            ids->emplace_back();
        }
    }
}

// Covers this table only; held models are loaded through readers of their own, with their own
// record of names.
std::vector<std::string> ModelReader::UnreadFields() const {
    std::vector<std::string> unread;
    for (const auto& [key, value] : m_table) {
        if (key == "$type" || key == "$id" || m_read.count(key)) continue;
        unread.push_back(key);
    }
    return unread;
}

}  // namespace Balancy
