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
// are dropped.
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
    // Member of a page's text holding the exact text of each double of the
    // event: the codec reads every decimal back as a float.
    static constexpr const char* DOUBLES_MEMBER = "__page_doubles";

    struct Page {
        PageId id = 0;
        Table table;
    };

    AnalyticProviderLocalStorage() = default;
    AnalyticProviderLocalStorage(const AnalyticProviderLocalStorage&) = delete;
    AnalyticProviderLocalStorage& operator=(const AnalyticProviderLocalStorage&) = delete;

    // Reads the saved pages once save data is reachable; later calls do nothing.
    // Every other operation calls it first.
    void Initialise();
    bool IsInitialised() const { return m_loaded; }

    // Appends pages, dropping the oldest beyond MAX_PAGES. Answers the new
    // pages' ids (a table that cannot be encoded gets none and is lost).
    PageId SaveEvent(const Table& table);
    std::vector<PageId> SaveEvent(const std::vector<Table>& tables);

    // Every page, oldest first.
    std::vector<Page> GetAllEvents();
    // Removes exactly these pages (ids no longer kept are ignored), closing the gap.
    void RemovePages(const std::vector<PageId>& ids);
    int32_t PageCount();
    bool Contains(PageId id) const;

    // A page's text: the table's compact JSON, with DOUBLES_MEMBER when it holds doubles.
    static std::optional<std::string> EncodePage(const Table& table);
    // The table of a page's text, numbers typed as the event had them; none
    // for text that is not a non-empty object.
    static std::optional<Table> DecodePage(const std::string& text);

private:
    struct Stored {
        PageId id = 0;
        std::string text;
        Table table;
    };

    // Writes pages from `first` on and the count, and deletes texts left past the end.
    void WritePagesFrom(size_t first);
    void DropOldest(size_t count);

    std::vector<Stored> m_pages;
    // Page texts present in save data: 0 to this - 1.
    size_t m_savedPages = 0;
    bool m_loaded = false;
    PageId m_nextId = 1;
};

}  // namespace VLAnalytics::Analytics
