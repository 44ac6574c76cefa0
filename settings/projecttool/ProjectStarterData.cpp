/*
 * Turns the server's JSON text into a ProjectStarterData. CreateFromJSON decodes the text and
 * passes the root object to FromJson, which walks the sections with a Read overload for each kind
 * of field; nested records go through a reader function for their own members. A mismatch is
 * skipped without an error, so a record full of defaults is a valid result.
 */
#include "settings/projecttool/ProjectStarterData.h"

#include "core/json/JsonSerializer.h"

namespace {

using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

// Points into the table, so the result is good only while the table lives and is not changed.
const JsonValue* Member(const JsonTable& table, const char* name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

void Read(const JsonTable& table, const char* name, std::string& into) {
    const JsonValue* value = Member(table, name);
    if (value && value->AsString()) into = *value->AsString();
}

void Read(const JsonTable& table, const char* name, bool& into) {
    const JsonValue* value = Member(table, name);
    if (value && value->AsBool()) into = *value->AsBool();
}

// Adds to what the list already holds; here the lists start empty. The entries ["a", 1, "b"] give
// "a" and "b", so positions can shift against the source.
void Read(const JsonTable& table, const char* name, std::vector<std::string>& into) {
    const JsonValue* value = Member(table, name);
    if (!value || !value->AsList()) return;
    for (const JsonValue& item : *value->AsList())
        if (const std::string* text = item.AsString()) into.push_back(*text);
}

// A nested record: read from its object when the member is one.
template <typename Record, typename Reader>
void Read(const JsonTable& table, const char* name, Record& into, Reader reader) {
    const JsonValue* value = Member(table, name);
    if (value && value->AsTable()) reader(*value->AsTable(), into);
}

void ReadToolTips(const JsonTable& table, ToolTips& into) { Read(table, "toolTips", into.toolTips); }

void ReadConfig(const JsonTable& table, ProjectConfigSettings& into) {
    // configName is a list of texts, unlike the fields after it, so the overload for lists is
    // chosen; a plain text there leaves it empty.
    Read(table, "configName", into.configName);
    Read(table, "companyName", into.companyName);
    Read(table, "bundleIDAndroid", into.bundleIDAndroid);
    Read(table, "bundleIDIOS", into.bundleIDIOS);
    Read(table, "projectDefinitions", into.projectDefinitions);
    Read(table, "generateNewKeyStore", into.generateNewKeyStore);
}

void ReadDesktop(const JsonTable& table, DesktopToolSettings& into) {
    Read(table, "desktopToolTips", into.desktopToolTips, ReadToolTips);
}

void ReadEditor(const JsonTable& table, EditorToolSettings& into) {
    Read(table, "facebookWindowSettings", into.facebookWindowSettings,
         [](const JsonTable& t, FacebookWindowSettings& s) {
             Read(t, "className", s.className);
             Read(t, "link", s.link);
         });
    Read(table, "keystoreSettings", into.keystoreSettings,
         [](const JsonTable& t, KeystoreSettings& s) { Read(t, "passSuffix", s.passSuffix); });
    Read(table, "editorToolTips", into.editorToolTips, ReadToolTips);
}

}  // namespace

ProjectStarterData ProjectStarterData::FromJson(const JsonTable& table) {
    ProjectStarterData data;
    if (const JsonValue* configs = Member(table, "projectConfigSettings"); configs && configs->AsList()) {
        for (const JsonValue& item : *configs->AsList()) {
            // Only objects become entries: [{"companyName": "A"}, 5] gives one config, with
            // companyName "A" and generateNewKeyStore false.
            if (!item.AsTable()) continue;
            ProjectConfigSettings config;
            ReadConfig(*item.AsTable(), config);
            data.projectConfigSettings.push_back(std::move(config));
        }
    }
    Read(table, "desktopToolSettings", data.desktopToolSettings, ReadDesktop);
    Read(table, "editorToolSettings", data.editorToolSettings, ReadEditor);
    return data;
}

std::optional<ProjectStarterData> ProjectStarterData::CreateFromJSON(const std::string& json) {
    bool decoded = false;
    const JsonValue root = JsonSerializer::JsonDecode(json, decoded);
    if (!decoded || !root.AsTable()) return std::nullopt;
    // The strings are copied into the record, so nothing refers to root once it goes away.
    return FromJson(*root.AsTable());
}
