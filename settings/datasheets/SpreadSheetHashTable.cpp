/*
 * Fetches a sheet as CSV through a task of this component and puts the converted table into Data.
 * GetData wraps the caller's callbacks in two of its own, which clear the requesting flag before
 * they pass the outcome on. Disabling the object stops the task and clears the flag as well.
 */
#include "settings/datasheets/SpreadSheetHashTable.h"

#include <optional>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/requests/MainThreadHttp.h"
#include "platform/http/HttpClient.h"
#include "settings/datasheets/SpreadSheetUtility.h"

namespace {

using ZUDiru::Debugging::Debugger;

}  // namespace

bool SpreadSheetHashTable::GetData(const std::string& csvUrl, Success success, Failed failed) {
    if (m_requesting || !isActiveAndEnabled()) return false;
    if (!m_client) m_client = ZUDiru::CoreRequests::MakeMainThreadHttpClient();

    // The task stops with this behaviour, so the callbacks never outlive it.
    auto converted = [this, success = std::move(success), failed](const std::string& text) {
        // Cleared before any callback runs, so a callback may itself call GetData again.
        m_requesting = false;
        std::string failure;
        std::optional<ColumnTable> table = CsvConversion::ToColumnTable(text, std::string(), &failure);
        if (!table) {
            Debugger::Error(failure);
            if (failed) failed(failure);
            return;
        }
        Data = std::move(*table);
        if (success) success();
    };
    auto refused = [this, failed = std::move(failed)](const std::string& error) {
        m_requesting = false;
        if (failed) failed(error);
    };
    // Set before the task starts: should the task end at once, its callback clears the flag, and
    // setting it afterwards would block later requests.
    m_requesting = true;
    const engine::Coroutine task = StartCoroutine(
        SpreadSheetUtility::SendCsvDataRequest(m_client, csvUrl, std::move(converted), std::move(refused)));
    if (!task.IsValid()) {
        m_requesting = false;
        return false;
    }
    return true;
}

void SpreadSheetHashTable::OnDisable() {
    // Disabling alone would leave the task running: stop it and its request, so
    // a later GetData may start again.
    StopAllCoroutines();
    if (m_client) m_client->CancelAll();
    m_requesting = false;
}

void SpreadSheetHashTable::OnDestroy() { m_client.reset(); }
