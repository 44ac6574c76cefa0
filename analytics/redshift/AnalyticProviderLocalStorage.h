#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"

namespace VLAnalytics::Analytics {

// The offline event store of the batching provider: one event table per page in
// save data ("item_json" with the page index as sub-key, "item_count" pages in
// use). A page stays until the provider removes it, which it does once the
// server has accepted the batch it went out in; past MAX_PAGES the oldest pages
// are dropped. Each page keeps the event's id with it; a page written without
// one (by an earlier build) gets one when it is read, and keeps it from then on.
// A page the server refuses for good is set aside: kept, marked, and no longer
// handed out; at most MAX_SET_ASIDE of them are kept.
//
// Writing a page changes save data in memory; Persist makes it durable.
//
// The saved pages are read in on first use, so a page written before the
// provider's start step (the first run's install event) never overwrites one
// from an earlier run. Pages given before save data exists are kept in memory
// and written after the saved ones once it does. Main thread only.
class AnalyticProviderLocalStorage {
public:
    using Table = ZUDiru::Utils::JsonTable;
    // Names a page for the life of the process; page indices move as pages go.
    using PageId = uint64_t;

    static constexpr int32_t MAX_PAGES = 500;
    static constexpr int32_t MAX_SET_ASIDE = 50;
    // Members of a page's text beside the event's own. The exact text of each
    // double of the event (the codec reads every decimal back as a float):
    static constexpr const char* DOUBLES_MEMBER = "__page_doubles";
    // The event's id:
    static constexpr const char* EVENT_ID_MEMBER = "__event_id";
    // true on a page set aside:
    static constexpr const char* SET_ASIDE_MEMBER = "__set_aside";

    struct Page {
        PageId id = 0;
        std::string eventId;
        Table table;
    };

    // What a page's text holds.
    struct Decoded {
        Table table;
        // Empty when the text has none.
        std::string eventId;
        bool setAside = false;
    };

    AnalyticProviderLocalStorage() = default;
    AnalyticProviderLocalStorage(const AnalyticProviderLocalStorage&) = delete;
    AnalyticProviderLocalStorage& operator=(const AnalyticProviderLocalStorage&) = delete;

    // Reads the saved pages once save data is reachable; later calls do nothing.
    // Every other operation calls it first.
    void Initialise();
    bool IsInitialised() const { return m_loaded; }

    // Appends a page, dropping the oldest beyond MAX_PAGES. Answers its id, or
    // 0 for a table that cannot be encoded (it is lost). An empty event id draws one.
    PageId SaveEvent(const Table& table, std::string eventId = "");
    std::vector<PageId> SaveEvent(const std::vector<Table>& tables);

    // Every page not set aside, oldest first.
    std::vector<Page> GetAllEvents();
    std::optional<Page> GetPage(PageId id);
    // Removes exactly these pages (ids no longer kept are ignored), closing the gap.
    void RemovePages(const std::vector<PageId>& ids);
    // Keeps the page but hands it out no more; past MAX_SET_ASIDE the oldest set-aside page goes.
    void SetAside(PageId id);
    // Pages handed out (not set aside).
    int32_t PageCount();
    int32_t SetAsideCount();
    bool Contains(PageId id) const;

    // Save data holds pages that have not been made durable yet; since when
    // (real seconds since start-up).
    bool HasUnsavedPages() const { return m_unsavedSince.has_value(); }
    double UnsavedSince() const { return m_unsavedSince.value_or(0.0); }
    // Writes the store's bucket to the preference store now. False (and the
    // pages stay unsaved) when it could not.
    bool Persist();

    // A page's text: the table's compact JSON with the members above.
    static std::optional<std::string> EncodePage(const Table& table, const std::string& eventId = "",
                                                 bool setAside = false);
    // What a page's text holds, numbers typed as the event had them; none for
    // text that is not an object with at least one member of the event's own.
    static std::optional<Decoded> DecodePage(const std::string& text);
    // A new event id: a random GUID text.
    static std::string NewEventId();

private:
    struct Stored {
        PageId id = 0;
        std::string eventId;
        bool setAside = false;
        std::string text;
        Table table;
    };

    // Adds a page in memory only; 0 when the table cannot be encoded.
    PageId Append(const Table& table, std::string eventId);
    // Writes the pages appended from `first` on, dropping the oldest beyond MAX_PAGES.
    void CommitFrom(size_t first);
    // Writes pages from `first` on and the count, and deletes texts left past the end.
    void WritePagesFrom(size_t first);
    // Rewrites one page in place.
    void WritePage(size_t index);
    void DropOldest(size_t count);
    void DropOldestSetAside();
    void MarkUnsaved();

    std::vector<Stored> m_pages;
    // Page texts present in save data: 0 to this - 1.
    size_t m_savedPages = 0;
    bool m_loaded = false;
    PageId m_nextId = 1;
    std::optional<double> m_unsavedSince;
};

}  // namespace VLAnalytics::Analytics
