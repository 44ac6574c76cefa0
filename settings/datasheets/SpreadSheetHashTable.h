#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "settings/datasheets/CsvConversion.h"

namespace platform {
class HttpClient;
}

// A sheet fetched as CSV and held as its column table. One request at a time.
class SpreadSheetHashTable : public engine::Behaviour {
public:
    using ColumnTable = CsvConversion::ColumnTable;
    using Success = std::function<void()>;
    using Failed = std::function<void(const std::string& error)>;

    // The last sheet fetched; a failed request leaves it as it was.
    ColumnTable Data;

    // False while a request is under way (or the object is inactive); otherwise
    // starts fetching the address (SpreadSheetUtility) and answers true. The
    // CSV becomes Data, then `success` runs; a failed request or a sheet that
    // does not convert runs `failed` with the reason. Neither runs once the
    // object is disabled or destroyed.
    bool GetData(const std::string& csvUrl, Success success, Failed failed);
    bool IsRequesting() const { return m_requesting; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<platform::HttpClient> m_client;
    bool m_requesting = false;
};
