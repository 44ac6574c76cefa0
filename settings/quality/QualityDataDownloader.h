#pragma once

#include <optional>
#include <string>

#include "engine/scene/Handle.h"
#include "settings/datasheets/LoadDataFromServer.h"
#include "settings/liveops/DataEditor.h"

class QualityDataHandler;
class QualitySettingsManager;

// The device-quality sheet: its version comes from the LiveOps data, its
// table replaces the device table and the quality level is chosen again.
class QualityDataDownloader : public LoadDataFromServer {
public:
    static constexpr const char* SYSTEM_NAME = "Quality";

    QualityDataDownloader();

    // The handler and the manager on this object unless set.
    void SetHandler(engine::Handle<QualityDataHandler> handler) { m_handler = std::move(handler); }
    void SetManager(engine::Handle<QualitySettingsManager> manager) { m_manager = std::move(manager); }

    Balancy::ModelPtr<Balancy::Models::VLDataSheets::QualityDataSheetSettings> GetDataSheetSettings() const;

protected:
    std::optional<std::string> GetDataSheetVersion() override;
    bool DataLoaded(const ZUDiru::Utils::JsonTable* data) override;

private:
    QualityDataHandler* Handler();
    QualitySettingsManager* Manager();

    engine::Handle<QualityDataHandler> m_handler;
    engine::Handle<QualitySettingsManager> m_manager;
};
