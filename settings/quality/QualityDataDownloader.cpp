/*
 * Feeds the downloaded sheet to the handler and then has the manager choose the quality level
 * again. The version comes from the LiveOps settings. DataLoaded needs a handler, but works
 * without a manager as long as the handler already has its table.
 */
#include "settings/quality/QualityDataDownloader.h"

#include "settings/quality/QualityDataHandler.h"
#include "settings/quality/QualitySettingsManager.h"

QualityDataDownloader::QualityDataDownloader() { SetSystem(SYSTEM_NAME); }

Balancy::ModelPtr<Balancy::Models::VLDataSheets::QualityDataSheetSettings>
QualityDataDownloader::GetDataSheetSettings() const {
    return Balancy::DataEditor::VLDataSheets::QualityDataSheetSettings();
}

std::optional<std::string> QualityDataDownloader::GetDataSheetVersion() {
    auto settings = GetDataSheetSettings();
    if (!settings) return std::nullopt;
    return settings->Version();
}

bool QualityDataDownloader::DataLoaded(const ZUDiru::Utils::JsonTable* data) {
    QualityDataHandler* handler = Handler();
    QualitySettingsManager* manager = Manager();
    if (!handler) return false;
    // The handler fills the table the manager chooses from.
    if (manager && !handler->Settings) handler->Settings = manager->GetQualityTable();
    // A refused sheet leaves the level as it is, since the manager is not called.
    if (!handler->ParseData(data, false)) return false;
    if (manager) manager->SetQualitySettings();
    return true;
}

QualityDataHandler* QualityDataDownloader::Handler() {
    // Asks for the component only while the handle is empty, so one given by SetHandler is kept.
    if (!m_handler) m_handler = GetComponent<QualityDataHandler>();
    return m_handler.get();
}

QualitySettingsManager* QualityDataDownloader::Manager() {
    if (!m_manager) m_manager = GetComponent<QualitySettingsManager>();
    return m_manager.get();
}
