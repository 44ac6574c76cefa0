/*
 * Turns code points into UTF-8 bytes and back, and checks or repairs UTF-8 text. Sanitize and
 * IsValid both walk their input with Next, which advances the shared position by at least one
 * byte, so the loops end on any input. Next reports a malformed sequence with the same value that
 * a properly encoded U+FFFD decodes to, so both callers look at the consumed bytes to tell the two
 * apart.
 */
#include "core/json/Utf8.h"

#include <cstdint>

namespace ZUDiru::Utils::Utf8 {

// Writes one to four bytes by the size of cp, which is taken as given with no check for surrogates
// or the upper limit. U+20AC takes the three-byte branch and gives E2 82 AC.
void Append(std::string& out, char32_t cp) {
   if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
   } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
   } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
   } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
   }
}

// Decodes the code point at pos and advances past it. A malformed sequence
// gives U+FFFD and skips its longest valid-looking prefix (at least a byte),
// so each broken sequence is replaced once.
char32_t Next(std::string_view s, size_t& pos) {
   // Reads through uint8_t because plain char may be signed, which would break the range tests.
   // pos must be below s.size() on entry.
   auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
   uint8_t lead = byte(pos);
   if (lead < 0x80) {
      ++pos;
      return lead;
   }
   int trail = 0;
   char32_t cp = 0;
   uint8_t lo = 0x80;
   uint8_t hi = 0xBF;
   if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
      cp = lead & 0x1F;
   } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0) lo = 0xA0;  // overlong
      if (lead == 0xED) hi = 0x9F;  // surrogates
   } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      cp = lead & 0x07;
      if (lead == 0xF0) lo = 0x90;  // overlong
      if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
   } else {
      // Stray continuation bytes, C0, C1 and F5 to FF can't start a sequence, so one byte is
      // skipped.
      ++pos;
      return kReplacement;
   }
   size_t i = pos + 1;
   for (int k = 0; k < trail; ++k, ++i) {
      if (i >= s.size() || byte(i) < lo || byte(i) > hi) {
         // The offending byte is left unread, since it may start the next character: E2 82 41
         // gives one replacement, then 'A'.
         pos = i;
         return kReplacement;
      }
      cp = (cp << 6) | (byte(i) & 0x3F);
      // The narrowed range applies to the first trailing byte only.
      lo = 0x80;
      hi = 0xBF;
   }
   pos = i;
   return cp;
}

std::string Sanitize(std::string_view s) {
   std::string out;
   out.reserve(s.size());
   size_t pos = 0;
   while (pos < s.size()) {
      size_t start = pos;
      char32_t cp = Next(s, pos);
      // Length alone can't identify a genuine U+FFFD: a truncated four-byte sequence such as F0 90
      // 80 also consumes three bytes.
      if (cp == kReplacement && !(pos - start == 3 && s.compare(start, 3, "\xEF\xBF\xBD") == 0)) {
         Append(out, kReplacement);
      } else {
         out.append(s, start, pos - start);
      }
   }
   return out;
}

bool IsValid(std::string_view s) {
   size_t pos = 0;
   while (pos < s.size()) {
      if (static_cast<uint8_t>(s[pos]) < 0x80) {
         ++pos;
         continue;
      }
      const size_t start = pos;
      if (Next(s, pos) == kReplacement && !(pos - start == 3 && s.compare(start, 3, "\xEF\xBF\xBD") == 0))
         return false;
   }
   return true;
}

}  // namespace ZUDiru::Utils::Utf8
