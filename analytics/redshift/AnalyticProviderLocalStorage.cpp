#include "analytics/redshift/AnalyticProviderLocalStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <unordered_set>
#include <utility>

#include "core/analytics/AnalyticParameterTypes.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/save/buckets/services/BucketAnalyticsProviderLocalStorage.h"

namespace VLAnalytics::Analytics {

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;
using Bucket = ZUDiru::SaveData::BucketAnalyticsProviderLocalStorage;

namespace {

constexpr int32_t kChannel = SharedSystems::ANALYTICS_V2;

// The core access when it holds save data with this store's bucket.
ZUDiru::Umbrella::CoreAccess* SaveAccess() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    return core && core->BucketKeyExists(Bucket::ITEM_COUNT) ? core : nullptr;
}

// Shortest text that reads back as exactly this double.
std::string ExactText(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::optional<double> ParseExact(const std::string& text) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A number read back in the kind its parameter takes (the codec types numbers
// by their text: a whole float reads as an integer, a decimal as a float).
void RetypeNumber(const std::string& name, JsonValue& value) {
    if (!value.IsNumber()) return;
    const AnalyticParameterTypes::BaseParameterType* parameter = AnalyticParameterTypes::FindByName(name);
    if (!parameter) return;
    using Type = AnalyticParameterTypes::ValueType;
    switch (parameter->Type()) {
        case Type::Float:
            if (!value.IsFloat()) value = JsonValue(value.ToFloat());
            break;
        case Type::Double:
            if (!value.IsDouble()) value = JsonValue(value.ToDouble());
            break;
        case Type::Int64:
            if (value.IsInt32()) value = JsonValue(static_cast<int64_t>(*value.AsInt32()));
            break;
        case Type::Int32:
            if (value.IsInt64() && value.ToInt64() >= INT32_MIN && value.ToInt64() <= INT32_MAX)
                value = JsonValue(static_cast<int32_t>(value.ToInt64()));
            break;
        default:
            break;
    }
}

}  // namespace

std::optional<std::string> AnalyticProviderLocalStorage::EncodePage(const Table& table) {
    Table exact;
    for (const auto& [name, value] : table) {
        if (const double* number = value.AsDouble(); number && std::isfinite(*number))
            exact.insert_or_assign(name, JsonValue(ExactText(*number)));
    }
    if (exact.empty()) return JsonSerializer::JsonEncode(JsonValue(table));
    Table marked = table;
    marked.insert_or_assign(DOUBLES_MEMBER, JsonValue(std::move(exact)));
    return JsonSerializer::JsonEncode(JsonValue(std::move(marked)));
}

std::optional<AnalyticProviderLocalStorage::Table> AnalyticProviderLocalStorage::DecodePage(const std::string& text) {
    if (text.empty()) return std::nullopt;
    JsonValue decoded = JsonSerializer::JsonDecode(text);
    Table* table = decoded.AsTable();
    if (!table) return std::nullopt;
    std::optional<Table> exact;
    if (auto marker = table->find(DOUBLES_MEMBER); marker != table->end()) {
        if (const Table* texts = marker->second.AsTable()) exact = *texts;
        table->erase(DOUBLES_MEMBER);
    }
    if (table->empty()) return std::nullopt;
    for (auto& [name, value] : *table) RetypeNumber(name, value);
    if (exact) {
        for (const auto& [name, number] : *exact) {
            auto member = table->find(name);
            const std::string* written = number.AsString();
            if (member == table->end() || !written) continue;
            if (std::optional<double> value = ParseExact(*written)) member->second = JsonValue(*value);
        }
    }
    return std::move(*table);
}

void AnalyticProviderLocalStorage::Initialise() {
    if (m_loaded) return;
    ZUDiru::Umbrella::CoreAccess* core = SaveAccess();
    if (!core) return;
    m_loaded = true;

    const int32_t count = std::max(0, core->GetInt(Bucket::ITEM_COUNT, 0));
    std::vector<Stored> saved;
    saved.reserve(static_cast<size_t>(count));
    size_t skipped = 0;
    for (int32_t page = 0; page < count; ++page) {
        try {
            std::string text = core->GetString(Bucket::ITEM_JSON, "", std::to_string(page));
            std::optional<Table> table = DecodePage(text);
            if (!table) {
                ++skipped;
                continue;
            }
            saved.push_back(Stored{m_nextId++, std::move(text), std::move(*table)});
        } catch (const std::exception& e) {
            ++skipped;
            Debugger::Error(std::string("AnalyticProviderLocalStorage GetAllEvents() has thrown exception: ") +
                            e.what());
        }
    }
    if (skipped > 0)
        Debugger::Error("AnalyticProviderLocalStorage GetAllEvents() hashtable is null or empty: " +
                        std::to_string(skipped) + " unreadable pages dropped");

    // Pages given before save data was there come after the saved ones.
    std::vector<Stored> early = std::move(m_pages);
    m_pages = std::move(saved);
    m_savedPages = static_cast<size_t>(count);
    const size_t firstChanged = skipped > 0 ? 0 : m_pages.size();
    for (Stored& page : early) m_pages.push_back(std::move(page));
    if (m_pages.size() > static_cast<size_t>(MAX_PAGES)) {
        DropOldest(m_pages.size() - static_cast<size_t>(MAX_PAGES));
        return;
    }
    if (firstChanged < m_pages.size() || m_savedPages != m_pages.size()) WritePagesFrom(firstChanged);
    Debugger::Log("AnalyticProviderLocalStorage Initialise() m_numPages: " + std::to_string(m_pages.size()), kChannel);
}

AnalyticProviderLocalStorage::PageId AnalyticProviderLocalStorage::SaveEvent(const Table& table) {
    std::vector<PageId> ids = SaveEvent(std::vector<Table>{table});
    return ids.empty() ? 0 : ids.front();
}

std::vector<AnalyticProviderLocalStorage::PageId> AnalyticProviderLocalStorage::SaveEvent(
    const std::vector<Table>& tables) {
    Initialise();
    std::vector<PageId> ids;
    const size_t first = m_pages.size();
    for (const Table& table : tables) {
        try {
            std::optional<std::string> text = EncodePage(table);
            if (!text) {
                Debugger::Error("SaveEvents has thrown exception: an event could not be encoded");
                continue;
            }
            m_pages.push_back(Stored{m_nextId, std::move(*text), table});
            ids.push_back(m_nextId++);
        } catch (const std::exception& e) {
            Debugger::Error(std::string("SaveEvents has thrown exception: ") + e.what());
        }
    }
    if (m_pages.size() > static_cast<size_t>(MAX_PAGES)) {
        DropOldest(m_pages.size() - static_cast<size_t>(MAX_PAGES));
    } else {
        WritePagesFrom(first);
    }
    Debugger::Log("AnalyticProviderLocalStorage SaveEvent() m_numPages: " + std::to_string(m_pages.size()), kChannel);
    return ids;
}

std::vector<AnalyticProviderLocalStorage::Page> AnalyticProviderLocalStorage::GetAllEvents() {
    Initialise();
    std::vector<Page> pages;
    pages.reserve(m_pages.size());
    for (const Stored& stored : m_pages) pages.push_back(Page{stored.id, stored.table});
    return pages;
}

void AnalyticProviderLocalStorage::RemovePages(const std::vector<PageId>& ids) {
    Initialise();
    if (ids.empty()) return;
    const std::unordered_set<PageId> gone(ids.begin(), ids.end());
    size_t first = m_pages.size();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (gone.count(m_pages[i].id)) {
            first = i;
            break;
        }
    }
    if (first == m_pages.size()) return;
    std::erase_if(m_pages, [&gone](const Stored& page) { return gone.count(page.id) > 0; });
    WritePagesFrom(first);
}

int32_t AnalyticProviderLocalStorage::PageCount() {
    Initialise();
    return static_cast<int32_t>(m_pages.size());
}

bool AnalyticProviderLocalStorage::Contains(PageId id) const {
    return std::any_of(m_pages.begin(), m_pages.end(), [id](const Stored& page) { return page.id == id; });
}

void AnalyticProviderLocalStorage::DropOldest(size_t count) {
    count = std::min(count, m_pages.size());
    if (count == 0) return;
    Debugger::Warning("AnalyticProviderLocalStorage keeps at most " + std::to_string(MAX_PAGES) +
                          " events; the oldest " + std::to_string(count) + " dropped",
                      kChannel);
    m_pages.erase(m_pages.begin(), m_pages.begin() + static_cast<std::ptrdiff_t>(count));
    WritePagesFrom(0);
}

void AnalyticProviderLocalStorage::WritePagesFrom(size_t first) {
    if (!m_loaded) return;  // kept in memory until save data is there
    ZUDiru::Umbrella::CoreAccess* core = SaveAccess();
    if (!core) return;
    try {
        for (size_t page = first; page < m_pages.size(); ++page)
            core->SetString(Bucket::ITEM_JSON, m_pages[page].text, std::to_string(page));
        core->SetInt(Bucket::ITEM_COUNT, static_cast<int32_t>(m_pages.size()));
        // Texts past the count would be ignored; they need not stay in the save.
        for (size_t page = m_pages.size(); page < m_savedPages; ++page)
            core->DeleteKey(Bucket::ITEM_JSON, std::to_string(page));
        m_savedPages = m_pages.size();
    } catch (const std::exception& e) {
        Debugger::Error(std::string("SaveEvents has thrown exception: ") + e.what());
    }
}

}  // namespace VLAnalytics::Analytics
