/*
 * Queues analytics events in the player's save data, one encoded text per event, so they outlast
 * the session. The list m_pages is the working copy, and a page's position in it is its number in
 * the save, so removing a page means rewriting those after it. Initialise loads the saved pages
 * once save data is there; until then new events wait in memory and are placed after the saved
 * ones. Changes go to the save through WritePage or WritePagesFrom, which mark it unsaved, and
 * Persist then asks for the bucket to be saved. Page ids are handed out afresh on each load, while
 * event ids are stored with the page.
 */
#include "analytics/redshift/AnalyticProviderLocalStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <unordered_set>
#include <utility>

#include "core/analytics/AnalyticParameterTypes.h"
#include "core/analytics/schemas/OpenSchema.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/save/buckets/services/BucketAnalyticsProviderLocalStorage.h"
#include "engine/time/Time.h"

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
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer cannot run out. to_chars writes no terminator, hence the length from
    // result.ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::optional<double> ParseExact(const std::string& text) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "1.5x" parses up to the x and is rejected.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A number read back in the kind its parameter takes (the codec types numbers
// by their text: a whole float reads as an integer, a decimal as a float).
void RetypeNumber(const std::string& name, JsonValue& value) {
    if (!value.IsNumber()) return;
    const AnalyticParameterTypes::BaseParameterType* parameter = AnalyticParameterTypes::FindByName(name);
    // A name that is no known parameter keeps the type the codec gave it.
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
            // Narrowed only when the value fits; a larger one stays a 64-bit integer rather than
            // being cut off.
            if (value.IsInt64() && value.ToInt64() >= INT32_MIN && value.ToInt64() <= INT32_MAX)
                value = JsonValue(static_cast<int32_t>(value.ToInt64()));
            break;
        default:
            break;
    }
}

}  // namespace

std::string AnalyticProviderLocalStorage::NewEventId() { return OpenSchema::NewGuid(); }

// The page is the event's own table plus up to three marker members: exact texts of its doubles,
// the event id and the set-aside flag. DecodePage takes the markers out again, so a new marker has
// to be handled in both.
std::optional<std::string> AnalyticProviderLocalStorage::EncodePage(const Table& table, const std::string& eventId,
                                                                    bool setAside) {
    Table exact;
    for (const auto& [name, value] : table) {
        // A double stays in the table as a number and is also noted as exact text, because the
        // codec's own reading may come back as a float. Infinities and NaN get no exact text.
        if (const double* number = value.AsDouble(); number && std::isfinite(*number))
            exact.insert_or_assign(name, JsonValue(ExactText(*number)));
    }
    if (exact.empty() && eventId.empty() && !setAside) return JsonSerializer::JsonEncode(JsonValue(table));
    Table marked = table;
    if (!exact.empty()) marked.insert_or_assign(DOUBLES_MEMBER, JsonValue(std::move(exact)));
    if (!eventId.empty()) marked.insert_or_assign(EVENT_ID_MEMBER, JsonValue(eventId));
    if (setAside) marked.insert_or_assign(SET_ASIDE_MEMBER, JsonValue(true));
    return JsonSerializer::JsonEncode(JsonValue(std::move(marked)));
}

std::optional<AnalyticProviderLocalStorage::Decoded> AnalyticProviderLocalStorage::DecodePage(
    const std::string& text) {
    if (text.empty()) return std::nullopt;
    JsonValue decoded = JsonSerializer::JsonDecode(text);
    Table* table = decoded.AsTable();
    if (!table) return std::nullopt;
    Decoded out;
    std::optional<Table> exact;
    if (auto marker = table->find(DOUBLES_MEMBER); marker != table->end()) {
        // The markers' contents are copied out before the erase that destroys them.
        if (const Table* texts = marker->second.AsTable()) exact = *texts;
        table->erase(DOUBLES_MEMBER);
    }
    if (auto marker = table->find(EVENT_ID_MEMBER); marker != table->end()) {
        if (const std::string* id = marker->second.AsString()) out.eventId = *id;
        table->erase(EVENT_ID_MEMBER);
    }
    if (auto marker = table->find(SET_ASIDE_MEMBER); marker != table->end()) {
        const bool* flag = marker->second.AsBool();
        out.setAside = flag && *flag;
        table->erase(SET_ASIDE_MEMBER);
    }
    // Tested after the markers are gone, so a page holding nothing but markers counts as
    // unreadable.
    if (table->empty()) return std::nullopt;
    // Types are set first and the exact doubles put back second; in the other order a parameter
    // declared as Float would turn a restored double back into a float.
    for (auto& [name, value] : *table) RetypeNumber(name, value);
    if (exact) {
        for (const auto& [name, number] : *exact) {
            auto member = table->find(name);
            const std::string* written = number.AsString();
            // An exact text is used only for a member the event still has; it cannot add a new
            // one.
            if (member == table->end() || !written) continue;
            if (std::optional<double> value = ParseExact(*written)) member->second = JsonValue(*value);
        }
    }
    out.table = std::move(*table);
    return out;
}

// Does nothing until save data is available and can be called again at no cost, which is why the
// page operations start with it. Loading decodes each page, gives ids to those without one,
// appends the pages collected early, and writes back just what changed.
void AnalyticProviderLocalStorage::Initialise() {
    if (m_loaded) return;
    ZUDiru::Umbrella::CoreAccess* core = SaveAccess();
    if (!core) return;
    // Set before the load because WritePage and WritePagesFrom refuse to write while it is false,
    // and the write-back below needs them.
    m_loaded = true;

    // A negative saved count is treated as zero.
    const int32_t count = std::max(0, core->GetInt(Bucket::ITEM_COUNT, 0));
    std::vector<Stored> saved;
    saved.reserve(static_cast<size_t>(count));
    size_t skipped = 0;
    // Pages of an earlier build have no id yet: they get one now, written back below.
    std::vector<size_t> withoutId;
    for (int32_t page = 0; page < count; ++page) {
        try {
            std::string text = core->GetString(Bucket::ITEM_JSON, "", std::to_string(page));
            std::optional<Decoded> decoded = DecodePage(text);
            if (!decoded) {
                ++skipped;
                continue;
            }
            if (decoded->eventId.empty()) {
                decoded->eventId = NewEventId();
                // This is the position in saved, not the page number; the two differ once an
                // unreadable page has been skipped.
                withoutId.push_back(saved.size());
            }
            saved.push_back(Stored{m_nextId++, std::move(decoded->eventId), decoded->setAside, std::move(text),
                                   std::move(decoded->table)});
        } catch (const std::exception& e) {
            ++skipped;
            Debugger::Error(std::string("AnalyticProviderLocalStorage GetAllEvents() has thrown exception: ") +
                            e.what());
        }
    }
    if (skipped > 0)
        Debugger::Error("AnalyticProviderLocalStorage GetAllEvents() hashtable is null or empty: " +
                        std::to_string(skipped) + " unreadable pages dropped");
    for (size_t index : withoutId) {
        Stored& page = saved[index];
        std::optional<std::string> text = EncodePage(page.table, page.eventId, page.setAside);
        // If encoding fails the old text stays, and the new id then lives only in memory.
        if (text) page.text = std::move(*text);
    }

    // Pages given before save data was there come after the saved ones.
    std::vector<Stored> early = std::move(m_pages);
    m_pages = std::move(saved);
    // Kept at the old count, dropped pages included, so WritePagesFrom knows which texts to delete
    // past the new end.
    m_savedPages = static_cast<size_t>(count);
    // A skipped page shifts those after it, so everything is rewritten. With 5 saved pages and
    // number 2 unreadable, the 4 left are written as 0 to 3 and text 4 is deleted.
    size_t firstChanged = skipped > 0 ? 0 : m_pages.size();
    if (!withoutId.empty()) firstChanged = std::min(firstChanged, withoutId.front());
    // Early pages received their ids before the saved ones were loaded, so ids do not follow age;
    // only the position in the list does.
    for (Stored& page : early) m_pages.push_back(std::move(page));
    if (m_pages.size() > static_cast<size_t>(MAX_PAGES)) {
        // Dropping from the front rewrites the list from position 0, which covers the other
        // pending changes too.
        DropOldest(m_pages.size() - static_cast<size_t>(MAX_PAGES));
        return;
    }
    // The size comparison catches the case where no saved page was readable: there is nothing to
    // write, but the count and the old texts still have to go.
    if (firstChanged < m_pages.size() || m_savedPages != m_pages.size()) WritePagesFrom(firstChanged);
    Debugger::Log("AnalyticProviderLocalStorage Initialise() m_numPages: " + std::to_string(m_pages.size()), kChannel);
}

// Adds to the list in memory only; the caller has to follow with CommitFrom. Returns 0 and adds
// nothing when the event cannot be encoded, and gives an event without an id a new one.
AnalyticProviderLocalStorage::PageId AnalyticProviderLocalStorage::Append(const Table& table, std::string eventId) {
    if (eventId.empty()) eventId = NewEventId();
    try {
        std::optional<std::string> text = EncodePage(table, eventId);
        if (!text) {
            Debugger::Error("SaveEvents has thrown exception: an event could not be encoded");
            return 0;
        }
        const PageId id = m_nextId++;
        m_pages.push_back(Stored{id, std::move(eventId), false, std::move(*text), table});
        return id;
    } catch (const std::exception& e) {
        Debugger::Error(std::string("SaveEvents has thrown exception: ") + e.what());
        return 0;
    }
}

// first is the list size before the appends, so normally just the new tail is written. Over the
// limit, pages leave the front, every position shifts and the whole list is rewritten. When all
// appends failed, first equals the size and nothing is written.
void AnalyticProviderLocalStorage::CommitFrom(size_t first) {
    if (m_pages.size() > static_cast<size_t>(MAX_PAGES)) {
        DropOldest(m_pages.size() - static_cast<size_t>(MAX_PAGES));
    } else if (first < m_pages.size()) {
        WritePagesFrom(first);
    }
    Debugger::Log("AnalyticProviderLocalStorage SaveEvent() m_numPages: " + std::to_string(m_pages.size()), kChannel);
}

AnalyticProviderLocalStorage::PageId AnalyticProviderLocalStorage::SaveEvent(const Table& table,
                                                                            std::string eventId) {
    Initialise();
    // Read after Initialise, which may itself have filled the list.
    const size_t first = m_pages.size();
    const PageId id = Append(table, std::move(eventId));
    CommitFrom(first);
    return Contains(id) ? id : 0;
}

std::vector<AnalyticProviderLocalStorage::PageId> AnalyticProviderLocalStorage::SaveEvent(
    const std::vector<Table>& tables) {
    Initialise();
    const size_t first = m_pages.size();
    std::vector<PageId> ids;
    for (const Table& table : tables) {
        if (PageId id = Append(table, "")) ids.push_back(id);
    }
    CommitFrom(first);
    // A batch can be larger than the limit and push out its own first events, so ids that did not
    // survive are not reported.
    std::erase_if(ids, [this](PageId id) { return !Contains(id); });
    return ids;
}

// Pages set aside are left out here, though GetPage still finds them by id.
std::vector<AnalyticProviderLocalStorage::Page> AnalyticProviderLocalStorage::GetAllEvents() {
    Initialise();
    std::vector<Page> pages;
    pages.reserve(m_pages.size());
    for (const Stored& stored : m_pages)
        if (!stored.setAside) pages.push_back(Page{stored.id, stored.eventId, stored.table});
    return pages;
}

std::optional<AnalyticProviderLocalStorage::Page> AnalyticProviderLocalStorage::GetPage(PageId id) {
    Initialise();
    for (const Stored& stored : m_pages)
        if (stored.id == id) return Page{stored.id, stored.eventId, stored.table};
    return std::nullopt;
}

// Unknown and repeated ids are harmless. Pages before the first removed one keep their numbers and
// are not rewritten: removing positions 2 and 4 of 6 writes pages 2 and 3 anew, sets the count to
// 4 and deletes texts 4 and 5.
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

// Keeps the page where it is but takes it out of GetAllEvents and PageCount. Its position does not
// change, so one text is rewritten. An unknown id, or a page already set aside, changes nothing.
void AnalyticProviderLocalStorage::SetAside(PageId id) {
    Initialise();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Stored& page = m_pages[i];
        if (page.id != id || page.setAside) continue;
        std::optional<std::string> text = EncodePage(page.table, page.eventId, true);
        // The text is encoded before the flag is set, so a failure leaves the page in memory and
        // in the save as they were.
        if (!text) return;
        page.setAside = true;
        page.text = std::move(*text);
        WritePage(i);
        // Dropping may erase from the list and make the page reference invalid, so the method
        // returns right after it.
        if (SetAsideCount() > MAX_SET_ASIDE) DropOldestSetAside();
        return;
    }
}

// Counts waiting events only; MAX_PAGES is checked against the full list, set-aside pages
// included.
int32_t AnalyticProviderLocalStorage::PageCount() {
    Initialise();
    return static_cast<int32_t>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const Stored& page) { return !page.setAside; }));
}

int32_t AnalyticProviderLocalStorage::SetAsideCount() {
    Initialise();
    return static_cast<int32_t>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const Stored& page) { return page.setAside; }));
}

bool AnalyticProviderLocalStorage::Contains(PageId id) const {
    return std::any_of(m_pages.begin(), m_pages.end(), [id](const Stored& page) { return page.id == id; });
}

// Goes by position alone, so set-aside pages at the front are dropped like the others.
void AnalyticProviderLocalStorage::DropOldest(size_t count) {
    count = std::min(count, m_pages.size());
    if (count == 0) return;
    Debugger::Warning("AnalyticProviderLocalStorage keeps at most " + std::to_string(MAX_PAGES) +
                          " events; the oldest " + std::to_string(count) + " dropped",
                      kChannel);
    m_pages.erase(m_pages.begin(), m_pages.begin() + static_cast<std::ptrdiff_t>(count));
    WritePagesFrom(0);
}

void AnalyticProviderLocalStorage::DropOldestSetAside() {
    auto oldest = std::find_if(m_pages.begin(), m_pages.end(), [](const Stored& page) { return page.setAside; });
    if (oldest == m_pages.end()) return;
    Debugger::Warning("AnalyticProviderLocalStorage keeps at most " + std::to_string(MAX_SET_ASIDE) +
                          " refused events; the oldest, " + oldest->eventId + ", dropped",
                      kChannel);
    // The position is taken before the erase, which invalidates the iterator.
    const size_t first = static_cast<size_t>(oldest - m_pages.begin());
    m_pages.erase(oldest);
    WritePagesFrom(first);
}

// True when there is nothing unsaved or the save went through. On failure the unsaved mark stays,
// so a later call tries again.
bool AnalyticProviderLocalStorage::Persist() {
    Initialise();
    if (!m_unsavedSince) return true;
    ZUDiru::Umbrella::CoreAccess* core = SaveAccess();
    if (!core || !core->SaveBucketOfKey(Bucket::ITEM_COUNT)) return false;
    m_unsavedSince.reset();
    Debugger::Log("AnalyticProviderLocalStorage saved, pages: " + std::to_string(m_pages.size()), kChannel);
    return true;
}

void AnalyticProviderLocalStorage::MarkUnsaved() {
    // Keeps the time of the first change since the last save; later changes do not push it
    // forward.
    if (!m_unsavedSince) m_unsavedSince = engine::Time::realtimeSinceStartup();
}

void AnalyticProviderLocalStorage::WritePage(size_t index) {
    // A page beyond the saved count has no text in the save yet; WritePagesFrom is what adds it.
    if (!m_loaded || index >= m_savedPages) return;
    ZUDiru::Umbrella::CoreAccess* core = SaveAccess();
    if (!core) return;
    try {
        core->SetString(Bucket::ITEM_JSON, m_pages[index].text, std::to_string(index));
        MarkUnsaved();
    } catch (const std::exception& e) {
        Debugger::Error(std::string("SaveEvents has thrown exception: ") + e.what());
    }
}

// Brings the save in line with the list from position first on: texts, then the count, then
// removal of surplus texts. Pages before first must already match the save.
void AnalyticProviderLocalStorage::WritePagesFrom(size_t first) {
    if (!m_loaded) return;  // kept in memory until save data is there
    ZUDiru::Umbrella::CoreAccess* core = SaveAccess();
    if (!core) return;
    try {
        for (size_t page = first; page < m_pages.size(); ++page)
            core->SetString(Bucket::ITEM_JSON, m_pages[page].text, std::to_string(page));
        // Written after the texts, so if one of them throws while the list is growing, the old
        // count still stands and does not cover a page without text.
        core->SetInt(Bucket::ITEM_COUNT, static_cast<int32_t>(m_pages.size()));
        // Texts past the count would be ignored; they need not stay in the save.
        for (size_t page = m_pages.size(); page < m_savedPages; ++page)
            core->DeleteKey(Bucket::ITEM_JSON, std::to_string(page));
        // Updated only when the writes succeeded; after a failure it keeps the old number, so the
        // next rewrite still knows which surplus texts to delete.
        m_savedPages = m_pages.size();
        MarkUnsaved();
    } catch (const std::exception& e) {
        Debugger::Error(std::string("SaveEvents has thrown exception: ") + e.what());
    }
}

}  // namespace VLAnalytics::Analytics
