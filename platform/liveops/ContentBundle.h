#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::liveops {

// A set of LiveOps documents with where it came from: the local copy's file
// format. One file, written atomically, so a copy is always one whole set.
//
//   timber-tumble liveops content 1
//   source <shipped|remote>
//   fingerprint <hex>
//   version <deploy version>
//   document <name> <byte count>
//   <bytes>
//   ...
//   checksum <SHA-256 hex of everything above this line>
struct ContentBundle {
    enum class Source { Shipped, Remote };

    Source source = Source::Shipped;
    // Of the shipped documents the set was made from (empty for a remote set).
    std::string fingerprint;
    int32_t version = 0;
    std::map<std::string, std::string> documents;

    std::string Serialize() const;
    // Nullopt for anything but a whole, well-formed file (and `error` says why).
    static std::optional<ContentBundle> Parse(std::string_view text, std::string* error = nullptr);

    // SHA-256 hex over the names, sizes and texts of the documents and the version.
    static std::string Fingerprint(const std::map<std::string, std::string>& documents, int32_t version);
};

} // namespace platform::liveops
