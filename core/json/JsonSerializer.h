#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"

namespace ZUDiru::Utils {

// The SDK's JSON reader and writer. Stateless; safe on any thread.
//
// Reading is lenient (commas between members and elements are optional, text
// after the first value is ignored) and types numbers narrowly: a number with
// a decimal point or an exponent is a float (a double only when it lies
// beyond the float range, above or below, so a written double reads back), an
// integer is int32 or int64 by its length. Bytes in texts that are not valid
// UTF-8 read as U+FFFD, as the writer writes them. Nesting deeper than
// kMaxDepth objects/arrays is rejected.
//
// Writing: members separated by ", "; numbers with at most 15 significant
// digits (integers exactly; a double that would round past the largest
// double is rounded toward zero); every character outside 0x20..0x7E escaped.
class JsonSerializer {
public:
   static constexpr int kMaxDepth = 256;

   JsonSerializer() = delete;

   // Null for bad input.
   static JsonValue JsonDecode(const std::string& json);
   // Null text gives null.
   static JsonValue JsonDecode(const std::string* json);
   // success is set to true first and cleared by any failure.
   static JsonValue JsonDecode(const std::string& json, bool& success);
   // UTF-8 bytes; a byte-order mark is skipped, invalid sequences become U+FFFD.
   static JsonValue JsonDecode(const std::vector<uint8_t>& bytes);

   // Pretty: members sorted by name (byte order), one per line, 3-space
   // indent; lists stay on one line. Nullopt when the tree nests deeper than
   // kMaxDepth (the reader would refuse the result).
   static std::optional<std::string> JsonEncode(const JsonValue& value, bool pretty = false);

   // Replaces the brace-delimited JSON span of a log-style text (escaped
   // quotes and embedded JSON strings tolerated) with its pretty form.
   static std::string BeautifyJsonSubstring(const std::string& text);
};

}  // namespace ZUDiru::Utils
