/*
 * Writes a document set to one text and reads it back, refusing the text unless its trailing
 * checksum matches. Parse first checks the checksum over the whole body, then walks header and
 * documents with one position that NextLine moves on. Document texts are taken by byte count, not
 * by line, so they may hold line breaks or lines that look like headers.
 */
#include "platform/liveops/ContentBundle.h"

#include "platform/encoding/Hash.h"
#include "platform/liveops/LiveOpsIds.h"

#include <charconv>

namespace platform::liveops {

namespace {

constexpr std::string_view kMagic = "timber-tumble liveops content 1";

void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
        *error = std::move(text);
}

// Reads one '\n'-terminated line at pos; nullopt at the end of the text.
std::optional<std::string_view> NextLine(std::string_view text, std::size_t& pos)
{
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

// The value of a "key value" line with exactly that key; false for any other line.
bool Field(const std::optional<std::string_view>& line, std::string_view key, std::string_view& value)
{
    // The length test comes first, so the index of the space after the key is in range. With the
    // key "version", the line "version 7" gives "7", while "versions 7" fails on the missing
    // space.
    if (!line || line->size() <= key.size() || line->substr(0, key.size()) != key || (*line)[key.size()] != ' ')
        return false;
    value = line->substr(key.size() + 1);
    return true;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops before the x and is refused, as are an empty
    // text and a value too large for T.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string ContentBundle::Serialize() const
{
    std::string out;
    out += kMagic;
    out += '\n';
    out += "source ";
    out += source == Source::Remote ? "remote" : "shipped";
    out += '\n';
    // A dash stands for an empty fingerprint; Parse turns it back.
    out += "fingerprint " + (fingerprint.empty() ? std::string("-") : fingerprint) + '\n';
    out += "version " + std::to_string(version) + '\n';
    for (const auto& [name, text] : documents) {
        out += "document " + name + ' ' + std::to_string(text.size()) + '\n';
        out += text;
        out += '\n';
    }
    // The hash covers everything up to and including the line break before this line, the same
    // bytes Parse takes as body.
    out += "checksum " + Hash::ToHex(Hash::Sha256(out)) + '\n';
    return out;
}

std::optional<ContentBundle> ContentBundle::Parse(std::string_view text, std::string* error)
{
    // Searched from the end, since a document's own text may contain a line starting with
    // "checksum".
    const std::size_t checksumAt = text.rfind("\nchecksum ");
    if (checksumAt == std::string_view::npos) {
        SetError(error, "no checksum");
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, checksumAt + 1);
    std::size_t tail = checksumAt + 1;
    std::string_view checksum;
    // Field's argument moves tail past the checksum line, so the next test also refuses any text
    // that follows it.
    if (!Field(NextLine(text, tail), "checksum", checksum) || tail != text.size() ||
        checksum != Hash::ToHex(Hash::Sha256(body))) {
        SetError(error, "checksum mismatch");
        return std::nullopt;
    }

    ContentBundle bundle;
    std::size_t pos = 0;
    if (NextLine(body, pos) != kMagic) {
        SetError(error, "not a content file");
        return std::nullopt;
    }
    std::string_view source;
    if (!Field(NextLine(body, pos), "source", source) || (source != "remote" && source != "shipped")) {
        SetError(error, "bad source");
        return std::nullopt;
    }
    bundle.source = source == "remote" ? Source::Remote : Source::Shipped;
    std::string_view fingerprint;
    std::string_view versionText;
    const bool header = Field(NextLine(body, pos), "fingerprint", fingerprint) &&
                        Field(NextLine(body, pos), "version", versionText);
    const auto version = header ? ParseNumber<int32_t>(versionText) : std::nullopt;
    if (!version) {
        SetError(error, "bad header");
        return std::nullopt;
    }
    bundle.fingerprint = fingerprint == "-" ? std::string() : std::string(fingerprint);
    bundle.version = *version;

    while (pos < body.size()) {
        std::string_view entry;
        const std::size_t space = Field(NextLine(body, pos), "document", entry) ? entry.rfind(' ')
                                                                                  : std::string_view::npos;
        if (space == std::string_view::npos) {
            SetError(error, "bad document line");
            return std::nullopt;
        }
        const std::string_view name = entry.substr(0, space);
        // pos is at the first byte of the text here. With 10 bytes left, 9 is the largest size
        // accepted, because the tenth must be the closing line break; comparing with what is left
        // also avoids an overflow in pos plus size.
        const auto size = ParseNumber<std::size_t>(entry.substr(space + 1));
        // The size must fit what is left, with the closing line break.
        if (!IsSafeId(name) || !size || *size >= body.size() - pos || body[pos + *size] != '\n') {
            SetError(error, "bad document entry");
            return std::nullopt;
        }
        bundle.documents.insert_or_assign(std::string(name), std::string(body.substr(pos, *size)));
        pos += *size + 1;
    }
    return bundle;
}

std::string ContentBundle::Fingerprint(const std::map<std::string, std::string>& documents, int32_t version)
{
    // The size between name and text marks where each text ends, so moving bytes from one document
    // to the next changes the material.
    std::string material = "version " + std::to_string(version) + '\n';
    for (const auto& [name, text] : documents) {
        material += name + ' ' + std::to_string(text.size()) + '\n';
        material += text;
        material += '\n';
    }
    return Hash::ToHex(Hash::Sha256(material));
}

} // namespace platform::liveops
