#pragma once

#include "platform/liveops/ContentBundle.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::liveops {

// The game's LiveOps documents as raw texts, by name, with the local copy that
// keeps them across runs.
//
// Which set is used at start: the local copy when it holds downloaded
// documents, or documents made from the same shipped set as now; otherwise the
// shipped documents (a first start, a damaged copy, or a new build with other
// shipped documents), and the local copy is rewritten from them. A declared
// document the local copy lacks is taken from the shipped ones. A downloaded
// copy with a document the validator refuses counts as damaged.
class DocumentStore {
public:
    static constexpr const char* kVersionFile = "version.txt";
    static constexpr const char* kLocalCopyFile = "content.bundle";

    // `names`: the documents the schema declares, each "<name>.json" under
    // `contentFolder`; the local copy lives in `dataFolder`.
    DocumentStore(std::filesystem::path contentFolder, std::filesystem::path dataFolder,
                  std::vector<std::string> names);

    using Validator = std::function<bool(const std::string& name, const std::string& text)>;
    // The check a downloaded document had to pass; empty: none.
    void SetValidator(Validator validator) { m_validator = std::move(validator); }

    void Load();

    const std::map<std::string, std::string>& Documents() const { return m_current.documents; }
    std::optional<std::string> Document(const std::string& name) const;
    int32_t Version() const { return m_current.version; }
    // "shipped documents", "local copy" or "downloaded documents": what Load or Adopt settled on.
    const std::string& Origin() const { return m_origin; }
    const std::vector<std::string>& Names() const { return m_names; }

    // Replaces every document with a downloaded set and writes the local copy.
    // Returns how many documents differ from the ones replaced.
    int32_t Adopt(std::map<std::string, std::string> documents, int32_t version);

    std::filesystem::path LocalCopyPath() const { return m_dataFolder / kLocalCopyFile; }

    // "1" or " 12\n" -> the number; nullopt for anything else.
    static std::optional<int32_t> ParseVersion(const std::string& text);

private:
    void ReadShipped();
    void WriteLocalCopy();
    // Why a downloaded copy cannot be used, or empty.
    std::string Refusal(const ContentBundle& copy) const;

    std::filesystem::path m_contentFolder;
    std::filesystem::path m_dataFolder;
    std::vector<std::string> m_names;
    std::map<std::string, std::string> m_shipped;
    int32_t m_shippedVersion = 0;
    std::string m_shippedFingerprint;
    ContentBundle m_current;
    std::string m_origin;
    Validator m_validator;
};

} // namespace platform::liveops
