#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"

namespace platform {
class HttpClient;
}

// Fetches a sheet exported as CSV.
class SpreadSheetUtility {
public:
    static constexpr int32_t WEB_REQUEST_TIMEOUT_SEC = 60;
    // How often the task looks whether the request has finished.
    static constexpr int32_t WEB_REQUEST_WAIT_MIL = 500;

    using Succeeded = std::function<void(const std::string& text)>;
    using Failed = std::function<void(const std::string& error)>;

    SpreadSheetUtility() = delete;

    // A task (run it on a behaviour) that GETs the address and looks every
    // WEB_REQUEST_WAIT_MIL of real time whether the answer is in; after
    // WEB_REQUEST_TIMEOUT_SEC it gives up. The body of a 2xx answer goes to
    // `succeeded`; otherwise the error text is logged and goes to `failed`.
    // Exactly one of them is called, unless the task is stopped first.
    static engine::Task SendCsvDataRequest(std::shared_ptr<platform::HttpClient> client, std::string csvUrl,
                                           Succeeded succeeded, Failed failed);
};
