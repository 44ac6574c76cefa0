/*
 * Chooses the document set the game runs with and keeps it on disk as one bundle file. Load reads
 * the shipped files and their fingerprint first, then decides between the local copy and the
 * shipped set; Adopt later replaces the set with a downloaded one. Both leave the result in
 * m_current, which the getters read and WriteLocalCopy saves. A validator has to be set before
 * Load to have a say in that choice.
 */
#include "platform/liveops/DocumentStore.h"

#include "platform/files/Files.h"
#include "platform/liveops/LiveOpsIds.h"
#include "platform/system/PlatformLog.h"

#include <charconv>
#include <utility>

namespace platform::liveops {

namespace fs = std::filesystem;

// A refused name is logged and left out, so its file is not read. Accepted names become file names
// and entries in the bundle, where Parse applies the same id check.
DocumentStore::DocumentStore(fs::path contentFolder, fs::path dataFolder, std::vector<std::string> names)
    : m_contentFolder(std::move(contentFolder)), m_dataFolder(std::move(dataFolder))
{
    for (auto& name : names) {
        if (IsSafeId(name))
            m_names.push_back(std::move(name));
        else
            PlatformLog::Error("LiveOps: refusing a document name that is not a plain id");
    }
}

std::optional<int32_t> DocumentStore::ParseVersion(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::nullopt;
    // One past the last visible character. from_chars must stop exactly there, so "12 3" and "12a"
    // give nullopt, and so does a negative number.
    std::size_t end = text.find_last_not_of(" \t\r\n") + 1;
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end || value < 0)
        return std::nullopt;
    return value;
}

std::optional<std::string> DocumentStore::Document(const std::string& name) const
{
    auto it = m_current.documents.find(name);
    if (it == m_current.documents.end())
        return std::nullopt;
    return it->second;
}

void DocumentStore::ReadShipped()
{
    m_shipped.clear();
    for (const auto& name : m_names) {
        std::string error;
        auto text = Files::ReadAll(m_contentFolder / (name + ".json"), &error);
        if (text)
            m_shipped.emplace(name, std::move(*text));
        else
            PlatformLog::Warning("LiveOps: shipped document missing: " + error);
    }
    // Zero stands for a missing or unreadable version file.
    m_shippedVersion = 0;
    if (auto text = Files::ReadAll(m_contentFolder / kVersionFile)) {
        if (auto version = ParseVersion(*text))
            m_shippedVersion = *version;
        else
            PlatformLog::Warning("LiveOps: shipped version file is not a number");
    }
    // Computed last, since it covers both the texts and the version just read.
    m_shippedFingerprint = ContentBundle::Fingerprint(m_shipped, m_shippedVersion);
}

void DocumentStore::Load()
{
    ReadShipped();

    std::optional<ContentBundle> local;
    if (Files::Exists(LocalCopyPath())) {
        std::string error;
        if (auto text = Files::ReadAll(LocalCopyPath(), &error))
            local = ContentBundle::Parse(*text, &error);
        if (!local)
            PlatformLog::Warning("LiveOps: local copy unusable (" + error + "); using the shipped documents");
    }

    // An earlier build may have kept a downloaded set the game cannot use.
    if (local && local->source == ContentBundle::Source::Remote) {
        if (const std::string refusal = Refusal(*local); !refusal.empty()) {
            PlatformLog::Warning("LiveOps: local copy unusable (" + refusal + "); using the shipped documents");
            local.reset();
        }
    }
    // A copy of shipped documents is good only while the build ships the same texts and version;
    // otherwise the fingerprints differ and the shipped set wins. A downloaded copy is kept
    // whatever the fingerprint.
    const bool localUsable =
        local && (local->source == ContentBundle::Source::Remote || local->fingerprint == m_shippedFingerprint);
    if (localUsable) {
        m_current = std::move(*local);
        m_origin = "local copy";
        // A document declared since the copy was made comes from the shipped set.
        bool completed = false;
        for (const auto& [name, text] : m_shipped) {
            // emplace leaves a document that is already present untouched, so this only fills
            // gaps.
            if (m_current.documents.emplace(name, text).second)
                completed = true;
        }
        if (completed)
            WriteLocalCopy();
        return;
    }

    m_current = ContentBundle{};
    m_current.source = ContentBundle::Source::Shipped;
    m_current.fingerprint = m_shippedFingerprint;
    m_current.version = m_shippedVersion;
    m_current.documents = m_shipped;
    m_origin = "shipped documents";
    WriteLocalCopy();
}

int32_t DocumentStore::Adopt(std::map<std::string, std::string> documents, int32_t version)
{
    // Counted before the old set is replaced. Going from a and b to a changed a and c gives 3: a
    // differs, c is new, b is gone.
    int32_t changed = 0;
    for (const auto& [name, text] : documents) {
        auto it = m_current.documents.find(name);
        if (it == m_current.documents.end() || it->second != text)
            ++changed;
    }
    for (const auto& [name, text] : m_current.documents) {
        if (documents.find(name) == documents.end())
            ++changed;
    }
    m_current.source = ContentBundle::Source::Remote;
    m_current.fingerprint.clear();
    m_current.version = version;
    m_current.documents = std::move(documents);
    m_origin = "downloaded documents";
    WriteLocalCopy();
    return changed;
}

std::string DocumentStore::Refusal(const ContentBundle& copy) const
{
    if (!m_validator)
        return {};
    for (const auto& [name, text] : copy.documents) {
        bool valid = true;
        // A check that throws counts as a refusal, so Load falls back to the shipped documents.
        try {
            valid = m_validator(name, text);
        } catch (...) {
            valid = false;
        }
        if (!valid)
            return name + ".json is not a valid document";
    }
    return {};
}

// A failed write is only logged: the set in memory stays in use, and the next Load works from
// whatever copy is on disk.
void DocumentStore::WriteLocalCopy()
{
    std::string error;
    if (!Files::CreateDirectories(m_dataFolder, &error) ||
        !Files::WriteAtomic(LocalCopyPath(), m_current.Serialize(), &error))
        PlatformLog::Error("LiveOps: cannot keep the local copy: " + error);
}

} // namespace platform::liveops
