#include "core/json/JsonSerializer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "core/debug/Debugger.h"
#include "core/json/JsonNumbers.h"
#include "core/json/Utf8.h"

namespace ZUDiru::Utils {

// The reader fills values in place; each one it fills is still null.
struct JsonReaderAccess {
   // Texts up to this long live inside the std::string.
   static constexpr size_t kLocalText = std::string().capacity();

   template <typename T>
   static void Set(JsonValue& value, T scalar) noexcept {
      new (&value) JsonValue(scalar);  // a null value has nothing to end
   }

   static void SetText(JsonValue& value, std::string_view text) {
      new (&value.string_) std::string(text);
      value.type_ = JsonType::String;
   }

   static JsonList& MakeList(JsonValue& value) noexcept {
      new (&value.list_) JsonValue::ListSlot{JsonList(), nullptr};
      value.type_ = JsonType::List;
      return value.list_.items;
   }

   static JsonTable& MakeTable(JsonValue& value) noexcept {
      new (&value.table_) JsonValue::TableSlot{JsonTable(), nullptr};
      value.type_ = JsonType::Table;
      return value.table_.entries;
   }

   // Collects, element by element, whether a container being read can be
   // sealed: its elements own nothing but sealed subtrees of one chunk.
   class Seal {
   public:
      void Add(const JsonValue& value) noexcept {
         switch (value.type_) {
            case JsonType::String:
               m_ok = m_ok && value.string_.capacity() <= kLocalText;
               break;
            case JsonType::List:
               if (value.list_.items.capacity() != 0) AddSealed(value, value.list_.chunk);
               break;
            case JsonType::Table:
               if (value.table_.entries.capacity() != 0) AddSealed(value, value.table_.chunk);
               break;
            default:
               break;
         }
      }

      void AddName(const std::string& name) noexcept { m_ok = m_ok && name.capacity() <= kLocalText; }

      // The container is finished.
      void Close(JsonValue& value) noexcept {
         if (!m_ok) return;
         JsonMemory::Chunk* chunk = nullptr;
         if (value.type_ == JsonType::List) {
            if (value.list_.items.capacity() == 0) return;
            chunk = JsonMemory::ChunkOf(value.list_.items.data());
            value.list_.chunk = chunk;
         } else {
            const JsonTable& table = value.table_.entries;
            // A large table's index is memory of its own.
            if (table.capacity() == 0 || table.size() > JsonTable::kIndexThreshold) return;
            chunk = JsonMemory::ChunkOf(table.begin());
            value.table_.chunk = chunk;
         }
         if (!chunk || (m_chunk && m_chunk != chunk)) return;
         value.flags_ = JsonValue::kSealed;
         value.blocks_ = m_blocks + 1;
      }

   private:
      void AddSealed(const JsonValue& value, JsonMemory::Chunk* chunk) noexcept {
         if (!(value.flags_ & JsonValue::kSealed) || (m_chunk && m_chunk != chunk) || m_blocks >= kMaxBlocks) {
            m_ok = false;
            return;
         }
         m_chunk = chunk;
         m_blocks += value.blocks_;
      }

      static constexpr uint32_t kMaxBlocks = uint32_t{1} << 30;
      JsonMemory::Chunk* m_chunk = nullptr;  // of the sealed elements
      uint32_t m_blocks = 0;
      bool m_ok = true;
   };
};

namespace {

using Access = JsonReaderAccess;

constexpr size_t kBuilderCapacity = 2000;

// ---- Character classes -----------------------------------------------------

enum : uint8_t {
   kSpace = 1,        // skipped between tokens
   kNumber = 2,       // 0-9 + - . e E
   kStringPlain = 4,  // copied as is inside a string being read
   kWritePlain = 8,   // written as is inside a string (0x20..0x7E but " and \)
};

struct CharTable {
   uint8_t bits[256] = {};
   constexpr CharTable() {
      for (int c : {' ', '\t', '\n', '\r'}) bits[c] |= kSpace;
      for (int c = '0'; c <= '9'; ++c) bits[c] |= kNumber;
      for (int c : {'+', '-', '.', 'e', 'E'}) bits[c] |= kNumber;
      for (int c = 0; c < 0x80; ++c) {
         if (c != '"' && c != '\\') bits[c] |= kStringPlain;
      }
      for (int c = 0x20; c <= 0x7E; ++c) {
         if (c != '"' && c != '\\') bits[c] |= kWritePlain;
      }
   }
   bool Is(char c, uint8_t kind) const { return (bits[static_cast<uint8_t>(c)] & kind) != 0; }
};
constexpr CharTable kChars;

int HexDigit(char c) {
   if (c >= '0' && c <= '9') return c - '0';
   if (c >= 'a' && c <= 'f') return c - 'a' + 10;
   if (c >= 'A' && c <= 'F') return c - 'A' + 10;
   return -1;
}

// ---- Reading ---------------------------------------------------------------

// One pass over the text, no exceptions on the way: every failure answers
// false and the caller discards what was read.
class Reader {
public:
   explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

   // context: a hash of the path to this value (member names and list
   // levels), which picks the room guessed for a container.
   bool ParseValue(JsonValue& out, uint32_t context = 0) {
      SkipSpace();
      if (p_ == end_) return false;
      return ParseToken(out, context);
   }

private:
   // The value at p_ (not the end, not a space).
   bool ParseToken(JsonValue& out, uint32_t context) {
      switch (*p_) {
         case '{':
            return ParseObject(out, context);
         case '[':
            return ParseArray(out, context);
         case '"':
            return ParseString([&out](std::string_view text) { Access::SetText(out, text); });
         case '-':
         case '0':
         case '1':
         case '2':
         case '3':
         case '4':
         case '5':
         case '6':
         case '7':
         case '8':
         case '9':
            return ParseNumber(out);
         // The words only count when enough characters remain; what follows them is not checked.
         case 't':
            if (Remaining() >= 4 && std::memcmp(p_, "true", 4) == 0) {
               p_ += 4;
               Access::Set(out, true);
               return true;
            }
            return false;
         case 'f':
            if (Remaining() >= 5 && std::memcmp(p_, "false", 5) == 0) {
               p_ += 5;
               Access::Set(out, false);
               return true;
            }
            return false;
         case 'n':
            if (Remaining() >= 4 && std::memcmp(p_, "null", 4) == 0) {
               p_ += 4;
               return true;
            }
            return false;
         default:
            return false;  // end of input, a closing brace or bracket, a colon or a comma
      }
   }

   size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

   // Locals in the scanning loops: a char read may alias p_ itself, which
   // would make the compiler keep storing it.
   void SkipSpace() {
      const char* p = p_;
      const char* const end = end_;
      if (p != end && static_cast<uint8_t>(*p) > ' ') return;  // compact text: the usual case
      while (p != end && kChars.Is(*p, kSpace)) ++p;
      p_ = p;
   }

   static uint32_t Mix(uint32_t context, uint32_t value) {
      uint32_t h = (context ^ value) * 0x9E3779B1u;
      return h ^ (h >> 15);
   }

   // Length and three bytes of a name: cheap, and enough to tell most names
   // of one object apart.
   static uint64_t NamePrint(std::string_view name) {
      uint64_t print = name.size();
      if (!name.empty()) {
         print |= static_cast<uint64_t>(static_cast<uint8_t>(name[0])) << 32;
         print |= static_cast<uint64_t>(static_cast<uint8_t>(name[name.size() - 1])) << 40;
         print |= static_cast<uint64_t>(static_cast<uint8_t>(name[name.size() / 2])) << 48;
      }
      return print;
   }

   // Capped, so one huge list cannot make every later one at its path reserve as much.
   uint32_t Guess(uint32_t context) const { return std::min(guesses_[context & (kGuesses - 1)], kMaxGuess); }
   // The larger of this count and a fading memory of earlier ones: sizes at
   // one path vary, and room to spare costs less than growing.
   void Remember(uint32_t context, size_t count) {
      uint32_t& guess = guesses_[context & (kGuesses - 1)];
      const uint32_t faded = guess - guess / 4;
      guess = std::max(static_cast<uint32_t>(std::min<size_t>(count, kMaxGuess)), faded);
   }

   // Whether a container of its own block (not carved: slack there costs
   // nothing more) is worth moving into a smaller one. Growing leaves up to
   // half the room unused, so guesses may too: trimming moves every element.
   static bool TooRoomy(size_t capacity, size_t size) { return capacity > 2 * size + 2; }

   // Out of the way of the reading loops.
   template <typename Container>
   [[gnu::noinline, gnu::cold]] static void Trim(Container& container) {
      container.shrink_to_fit();
   }

   // Commas between members are optional and extra ones are skipped; a later
   // member with the same name replaces the value of the earlier one.
   //
   // Members are read straight into the table (nothing else appends to it
   // meanwhile, so the entry being read stays put). Its room is guessed from
   // the last container read at the same path: neighbours tend to look alike.
   bool ParseObject(JsonValue& out, uint32_t context) {
      // Remote input must not be able to exhaust the stack.
      if (depth_ >= JsonSerializer::kMaxDepth) return false;
      ++depth_;
      ++p_;  // {
      JsonTable& table = Access::MakeTable(out);
      const uint32_t shape = Mix(context, 0x7B);
      table.reserve(Guess(shape));
      bool ok = false;
      Access::Seal seal;
      // Two one-bit filters over the names so far: a name can repeat one only
      // when both its bits are set already.
      uint64_t seenA = 0;
      uint64_t seenB = 0;
      bool suspect = false;
      while (true) {
         SkipSpace();
         if (p_ == end_) break;
         char c = *p_;
         if (c == ',') {
            ++p_;
            continue;
         }
         if (c == '}') {
            ++p_;
            ok = true;
            break;
         }
         if (c != '"') break;  // a name that is not a string
         // The entry is added with its name before the colon is checked; a
         // failure discards the whole table anyway.
         uint64_t nameHash = 0;
         // The name is looked at in the text: the new copy's bytes may not be readable yet.
         const bool named = ParseString([&table, &nameHash](std::string_view name) {
            nameHash = NamePrint(name) * 0x9E3779B97F4A7C15ull;
            table.emplace_back_unique(name);
         });
         if (!named) break;
         const uint64_t bitA = uint64_t{1} << (nameHash >> 58);
         const uint64_t bitB = uint64_t{1} << ((nameHash >> 52) & 63);
         suspect |= (seenA & bitA) != 0 && (seenB & bitB) != 0;
         seenA |= bitA;
         seenB |= bitB;
         auto& entry = table.end()[-1];
         SkipSpace();
         if (p_ == end_ || *p_ != ':') break;
         ++p_;
         SkipSpace();
         if (p_ == end_ || !ParseToken(entry.second, Mix(context, static_cast<uint32_t>(nameHash >> 32)))) break;
         seal.AddName(entry.first);
         seal.Add(entry.second);
      }
      if (ok) {
         Remember(shape, table.size());
         const bool duplicates = suspect && HasDuplicateName(table);
         if (duplicates) MergeDuplicates(table);
         if (TooRoomy(table.capacity(), table.size()) && !JsonMemory::ChunkOf(table.begin())) Trim(table);
         // The seal counted the replaced values too.
         if (!duplicates) seal.Close(out);
      }
      --depth_;
      return ok;
   }

   // A later member replaces the value of an earlier one of the same name.
   [[gnu::noinline, gnu::cold]] static void MergeDuplicates(JsonTable& table) {
      JsonTable merged;
      merged.reserve(table.size());
      for (auto& [name, value] : table) merged.insert_or_assign(name, std::move(value));
      table.swap(merged);
   }

   // Names rarely repeat, so members are added without lookups and checked
   // once at the end when the filters suspect a repeat. Small objects compare
   // a cheap fingerprint pairwise; large ones hash.
   [[gnu::noinline]] bool HasDuplicateName(const JsonTable& table) {
      const size_t count = table.size();
      if (count < 2) return false;
      const auto* entries = table.begin();
      if (count <= kPairwiseLimit) {
         uint64_t prints[kPairwiseLimit];
         for (size_t i = 0; i < count; ++i) {
            const std::string& name = entries[i].first;
            const uint64_t print = NamePrint(name);
            for (size_t j = 0; j < i; ++j) {
               if (prints[j] == print && entries[j].first == name) return true;
            }
            prints[i] = print;
         }
         return false;
      }
      size_t capacity = 64;
      while (capacity < count * 2) capacity *= 2;
      slots_.assign(capacity, 0);
      std::hash<std::string> hash;
      for (size_t i = 0; i < count; ++i) {
         const std::string& name = entries[i].first;
         size_t slot = hash(name) & (capacity - 1);
         while (slots_[slot] != 0) {
            if (entries[slots_[slot] - 1].first == name) return true;
            slot = (slot + 1) & (capacity - 1);
         }
         slots_[slot] = static_cast<uint32_t>(i + 1);
      }
      return false;
   }

   // Elements are read straight into the list, its room guessed like a table's.
   bool ParseArray(JsonValue& out, uint32_t context) {
      if (depth_ >= JsonSerializer::kMaxDepth) return false;
      ++depth_;
      ++p_;  // [
      JsonList& list = Access::MakeList(out);
      const uint32_t shape = Mix(context, 0x5B);
      list.reserve(Guess(shape));
      bool ok = false;
      Access::Seal seal;
      while (true) {
         SkipSpace();
         if (p_ == end_) break;
         char c = *p_;
         if (c == ',') {
            ++p_;
            continue;
         }
         if (c == ']') {
            ++p_;
            ok = true;
            break;
         }
         JsonValue& item = list.emplace_back();
         if (!ParseToken(item, shape)) break;
         seal.Add(item);
      }
      if (ok) {
         Remember(shape, list.size());
         if (TooRoomy(list.capacity(), list.size()) && !JsonMemory::ChunkOf(list.data())) Trim(list);
         seal.Close(out);
      }
      --depth_;
      return ok;
   }

   // Past the ASCII that needs no care (anything but a quote, a backslash or
   // a byte of 0x80 and above), eight bytes at a time.
   static const char* SkipPlain(const char* p, const char* end) {
      constexpr uint64_t kOnes = 0x0101010101010101ull;
      constexpr uint64_t kHigh = 0x8080808080808080ull;
      while (end - p >= 8) {
         uint64_t word;
         std::memcpy(&word, p, 8);
         uint64_t quote = word ^ (kOnes * '"');
         uint64_t slash = word ^ (kOnes * '\\');
         // A byte is flagged when it is zero after the xor, or has its top bit.
         uint64_t hits = ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | word;
         hits &= kHigh;
         if (hits != 0) return p + (std::countr_zero(hits) >> 3);
         p += 8;
      }
      while (p != end && kChars.Is(*p, kStringPlain)) ++p;
      return p;
   }

   bool ReadHex4(const char* at, char32_t& out) const {
      char32_t value = 0;
      for (int k = 0; k < 4; ++k) {
         int digit = HexDigit(at[k]);
         if (digit < 0) return false;
         value = (value << 4) | static_cast<char32_t>(digit);
      }
      out = value;
      return true;
   }

   // Text without escapes or non-ASCII bytes is copied in one piece. Bytes
   // that are not valid UTF-8 become U+FFFD, as the writer writes them, so a
   // text reads and writes back the same.
   // The text goes to emit(std::string_view) once complete, so the caller
   // can construct it where it is to stay.
   template <typename Emit>
   bool ParseString(Emit&& emit) {
      const char* start = p_ + 1;  // after the opening quote
      const char* const end = end_;
      const char* p = SkipPlain(start, end);
      if (p == end) return false;
      if (*p == '"') {
         p_ = p + 1;
         emit(std::string_view(start, static_cast<size_t>(p - start)));
         return true;
      }
      p_ = p;
      std::string_view text;
      if (!ParseEscapedString(start, text)) return false;
      emit(text);
      return true;
   }

   // Escapes and broken bytes, p_ at the first of them: the text is built in
   // a buffer of our own (no step writes more than its plain run or four
   // bytes) and out is left viewing it.
   [[gnu::noinline]] bool ParseEscapedString(const char* start, std::string_view& out) {
      const char* const p = p_;
      Builder text(scratch_);
      text.Append(start, static_cast<size_t>(p - start));
      while (true) {
         if (p_ == end_) return false;
         char c = *p_;
         if (c == '"') {
            ++p_;
            break;
         }
         if (c != '\\') {
            if (static_cast<uint8_t>(c) < 0x80) {
               const char* run = p_;
               const char* next = SkipPlain(run, end_);
               text.Append(run, static_cast<size_t>(next - run));
               p_ = next;
               continue;
            }
            size_t pos = 0;
            if (Utf8::Next(std::string_view(p_, Remaining()), pos) == Utf8::kReplacement) {
               text.CodePoint(Utf8::kReplacement);  // also for a well-formed U+FFFD
            } else {
               text.Append(p_, pos);
            }
            p_ += pos;
            continue;
         }
         ++p_;
         if (p_ == end_) return false;
         c = *p_++;
         switch (c) {
            case '"': text.Byte('"'); break;
            case '\\': text.Byte('\\'); break;
            case '/': text.Byte('/'); break;
            case 'b': text.Byte('\b'); break;
            case 'f': text.Byte('\f'); break;
            case 'n': text.Byte('\n'); break;
            case 'r': text.Byte('\r'); break;
            case 't': text.Byte('\t'); break;
            case 'u': {
               // \u escapes are UTF-16 code units; a surrogate pair becomes one code point.
               char32_t unit = 0;
               if (Remaining() < 4 || !ReadHex4(p_, unit)) return false;
               p_ += 4;
               if (unit >= 0xD800 && unit <= 0xDBFF) {
                  char32_t low = 0;
                  if (Remaining() < 6 || p_[0] != '\\' || p_[1] != 'u' || !ReadHex4(p_ + 2, low) || low < 0xDC00 ||
                      low > 0xDFFF) {
                     return false;
                  }
                  p_ += 6;
                  unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
               } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                  return false;  // low surrogate without its high half
               }
               text.CodePoint(unit);
               break;
            }
            default:
               break;  // unknown escape: both characters dropped
         }
      }
      out = text.View();
      return true;
   }

   // Appends to a reusable byte buffer with one capacity check per step.
   class Builder {
   public:
      explicit Builder(std::vector<char>& buffer) : m_buffer(buffer) {
         if (m_buffer.size() < kBuilderCapacity) m_buffer.resize(kBuilderCapacity);
         m_at = m_buffer.data();
         m_end = m_at + m_buffer.size();
      }
      void Append(const char* bytes, size_t count) {
         Room(count);
         std::memcpy(m_at, bytes, count);
         m_at += count;
      }
      void Byte(char c) {
         Room(1);
         *m_at++ = c;
      }
      void CodePoint(char32_t cp) {
         Room(4);
         char* p = m_at;
         if (cp < 0x80) {
            *p++ = static_cast<char>(cp);
         } else if (cp < 0x800) {
            *p++ = static_cast<char>(0xC0 | (cp >> 6));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
         } else if (cp < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (cp >> 12));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
         } else {
            *p++ = static_cast<char>(0xF0 | (cp >> 18));
            *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
         }
         m_at = p;
      }
      std::string_view View() const {
         return std::string_view(m_buffer.data(), static_cast<size_t>(m_at - m_buffer.data()));
      }

   private:
      void Room(size_t count) {
         if (static_cast<size_t>(m_end - m_at) >= count) return;
         const size_t used = static_cast<size_t>(m_at - m_buffer.data());
         size_t size = m_buffer.size();
         while (size - used < count) size *= 2;
         m_buffer.resize(size);
         m_at = m_buffer.data() + used;
         m_end = m_buffer.data() + size;
      }

      std::vector<char>& m_buffer;
      char* m_at;
      char* m_end;
   };

   // The longest run of number characters. With a point or an exponent it is
   // a float (a double only beyond the float range either way, so a written
   // double reads back); otherwise an integer typed by its length in
   // characters, the sign counted.
   bool ParseNumber(JsonValue& out) { return ParsePlainNumber(out) || ParseOtherNumber(out); }

   bool ParseOtherNumber(JsonValue& out) {
      const char* start = p_;
      const char* p = start;
      const char* const end = end_;
      bool fraction = false;
      while (p != end && kChars.Is(*p, kNumber)) {
         fraction |= *p == '.' || *p == 'e' || *p == 'E';
         ++p;
      }
      p_ = p;
      std::string_view run(start, static_cast<size_t>(p - start));
      if (fraction) return ParseFraction(run, out);

      size_t i = run[0] == '-' ? 1 : 0;
      if (i == run.size()) return false;
      while (i < run.size() && run[i] == '0') ++i;  // leading zeros
      uint64_t magnitude = 0;
      size_t significant = 0;
      for (; i < run.size(); ++i, ++significant) {
         unsigned d = static_cast<unsigned>(run[i] - '0');
         if (d > 9) return false;
         if (significant == 19) return false;  // beyond 64 bits
         magnitude = magnitude * 10 + d;
      }
      StoreInteger(run.size(), run[0] == '-', magnitude, out);
      return magnitude <= 9223372036854775807ull + (run[0] == '-' ? 1 : 0);
   }

   static void StoreInteger(size_t length, bool negative, uint64_t magnitude, JsonValue& out) {
      if (length < 10) {
         int32_t value = static_cast<int32_t>(magnitude);
         Access::Set(out, negative ? -value : value);
         return;
      }
      int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
      if (length <= 11 && magnitude <= 2147483647u) {
         Access::Set(out, static_cast<int32_t>(value));
      } else {
         Access::Set(out, value);
      }
   }

   // The value of eight digit bytes, the first the most significant.
   static uint64_t EightDigits(uint64_t word) {
      word -= 0x3030303030303030ull;
      word = (word * 10) + (word >> 8);
      return (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
              (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
             32;
   }

   // Accumulates the decimal digits at p into m (eight at a time; a shorter
   // run in one step too) and returns the first position after them. m is
   // only meaningful for at most 19 significant digits.
   static const char* Digits(const char* p, const char* end, uint64_t& m) {
      static constexpr uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
      while (end - p >= 8) {
         uint64_t word;
         std::memcpy(&word, p, 8);
         // A byte is 0x30..0x39 when both its nibble tests give 3; only the
         // lowest failing byte is exact (carries run upwards), which is all
         // that counts.
         const uint64_t other =
             ((word & 0xF0F0F0F0F0F0F0F0ull) | (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ^
             0x3333333333333333ull;
         if (other == 0) {
            m = m * 100000000 + EightDigits(word);
            p += 8;
            continue;
         }
         const int count = std::countr_zero(other) >> 3;
         if (count != 0) {
            // The digits moved to the top, '0's below them as leading zeros.
            const int shift = 8 * (8 - count);
            m = m * kScale[count] + EightDigits((word << shift) | (0x3030303030303030ull >> (64 - shift)));
            p += count;
         }
         return p;
      }
      while (p != end && static_cast<unsigned>(*p - '0') < 10) {
         m = m * 10 + static_cast<unsigned>(*p - '0');
         ++p;
      }
      return p;
   }

   // The common shapes in one pass: -?digits(.digits)?([eE][+-]?digits)? with
   // at most 19 significant digits, a float in the normal range. Anything
   // else leaves the position alone and answers false for the general path.
   bool ParsePlainNumber(JsonValue& out) {
      const char* s = p_;
      const char* const end = end_;
      const bool negative = *s == '-';
      if (negative) ++s;
      uint64_t m = 0;
      const char* digits = s;
      for (const char* stop = end - s > 3 ? s + 3 : end; s != stop && static_cast<unsigned>(*s - '0') < 10; ++s) {
         m = m * 10 + static_cast<unsigned>(*s - '0');
      }
      if (s - digits == 3) s = Digits(s, end, m);
      const size_t intDigits = static_cast<size_t>(s - digits);
      if (s == end || !kChars.Is(*s, kNumber)) {
         if (intDigits == 0 || intDigits > 18) return false;
         StoreInteger(static_cast<size_t>(s - p_), negative, m, out);
         p_ = s;
         return true;
      }
      int exp10 = 0;
      size_t fracDigits = 0;
      if (*s == '.') {
         ++s;
         const char* frac = s;
         s = Digits(s, end, m);
         fracDigits = static_cast<size_t>(s - frac);
         exp10 = -static_cast<int>(fracDigits);
      }
      if (intDigits + fracDigits == 0) return false;
      if (intDigits + fracDigits > 19) {
         // m holds the digits only when at most 19 follow the leading zeros.
         size_t zeros = 0;
         for (const char* z = digits; z != s && (*z == '0' || *z == '.'); ++z) zeros += *z == '0';
         if (intDigits + fracDigits - zeros > 19) return false;
      }
      if (s != end && (*s == 'e' || *s == 'E')) {
         ++s;
         bool expNegative = false;
         if (s != end && (*s == '+' || *s == '-')) {
            expNegative = *s == '-';
            ++s;
         }
         const char* expDigits = s;
         int exponent = 0;
         while (s != end && static_cast<unsigned>(*s - '0') < 10 && exponent < 10000) {
            exponent = exponent * 10 + (*s - '0');
            ++s;
         }
         if (s == expDigits) return false;
         exp10 += expNegative ? -exponent : exponent;
      }
      if (s != end && kChars.Is(*s, kNumber)) return false;
      float value = 0.0f;
      if (!JsonNumbers::FastFloat(m, exp10, value)) return false;
      Access::Set(out, negative ? -value : value);
      p_ = s;
      return true;
   }

   static bool ParseFraction(std::string_view run, JsonValue& out) {
      float value = 0.0f;
      switch (JsonNumbers::ParseFloat(run, value)) {
         case JsonNumbers::FloatResult::Ok:
            Access::Set(out, value);
            return true;
         case JsonNumbers::FloatResult::TooLarge:
         case JsonNumbers::FloatResult::TooSmall: {
            // Only a double written by this codec gets here; it reads back as one
            // rather than failing the whole document or turning into zero.
            double wide = 0.0;
            if (!JsonNumbers::ParseDouble(run, wide)) return false;
            if (wide == 0.0) {
               Access::Set(out, std::signbit(wide) ? -0.0f : 0.0f);
            } else {
               Access::Set(out, wide);
            }
            return true;
         }
         case JsonNumbers::FloatResult::Invalid:
            break;
      }
      return false;
   }

   const char* p_;
   const char* end_;
   int depth_ = 0;
   std::vector<char> scratch_;  // ParseString's buffer
   static constexpr size_t kPairwiseLimit = 24;
   static constexpr uint32_t kGuesses = 512;  // contexts are mixed: their low bits spread evenly
   static constexpr uint32_t kMaxGuess = 1024;
   uint32_t guesses_[kGuesses] = {};
   std::vector<uint32_t> slots_;  // HasDuplicateName's hash set
};

JsonValue Decode(std::string_view text, bool& success) {
   success = true;
   try {
      JsonMemory::ReadScope memory(text.size());
      Reader reader(text);
      JsonValue value;
      if (reader.ParseValue(value)) {
         return value;
      }
   } catch (const std::exception& e) {
      Debugging::Debugger::Error(std::string("JsonSerializer: decoding failed: ") + e.what());
   }
   success = false;
   return JsonValue();
}

// ---- Writing ---------------------------------------------------------------

// Writes into one growing buffer; each piece reserves its worst case first,
// then writes without further checks.
class Writer {
public:
   Writer() : begin_(Allocate(kBuilderCapacity)), cur_(begin_), end_(begin_ + kBuilderCapacity) {}
   ~Writer() { std::free(begin_); }
   Writer(const Writer&) = delete;
   Writer& operator=(const Writer&) = delete;

   // level: indent level of pretty tables; depth: containers entered so far.
   bool WriteValue(const JsonValue& value, bool pretty, int level, int depth) {
      switch (value.Type()) {
         case JsonType::Null:
            Put("null", 4);
            return true;
         case JsonType::Bool:
            if (*value.AsBool()) {
               Put("true", 4);
            } else {
               Put("false", 5);
            }
            return true;
         case JsonType::Int32:
            Reserve(JsonNumbers::kMaxIntegerText);
            cur_ += JsonNumbers::FormatInteger(*value.AsInt32(), cur_);
            return true;
         case JsonType::Int64:
            Reserve(JsonNumbers::kMaxIntegerText);
            cur_ += JsonNumbers::FormatInteger(*value.AsInt64(), cur_);
            return true;
         case JsonType::Float:
            WriteDouble(static_cast<double>(*value.AsFloat()));
            return true;
         case JsonType::Double:
            WriteDouble(*value.AsDouble());
            return true;
         case JsonType::String:
            WriteString(*value.AsString());
            return true;
         case JsonType::List:
            return WriteList(*value.AsList(), depth + 1);
         case JsonType::Table:
            return pretty ? WritePrettyTable(*value.AsTable(), level, depth + 1)
                          : WriteCompactTable(*value.AsTable(), depth + 1);
      }
      return false;
   }

   std::string Take() const { return std::string(begin_, cur_); }

private:
   static char* Allocate(size_t size) {
      char* buffer = static_cast<char*>(std::malloc(size));
      if (!buffer) throw std::bad_alloc();
      return buffer;
   }

   void Reserve(size_t count) {
      if (static_cast<size_t>(end_ - cur_) >= count) return;
      size_t used = static_cast<size_t>(cur_ - begin_);
      size_t capacity = static_cast<size_t>(end_ - begin_);
      while (capacity - used < count) capacity *= 2;
      char* grown = static_cast<char*>(std::realloc(begin_, capacity));
      if (!grown) throw std::bad_alloc();
      begin_ = grown;
      cur_ = grown + used;
      end_ = grown + capacity;
   }

   void Put(const char* text, size_t count) {
      Reserve(count);
      std::memcpy(cur_, text, count);
      cur_ += count;
   }

   void Put(char c) {
      Reserve(1);
      *cur_++ = c;
   }

   // JSON has no NaN or infinity.
   void WriteDouble(double value) {
      if (!std::isfinite(value)) {
         Put("null", 4);
         return;
      }
      Reserve(JsonNumbers::kMaxDoubleText);
      cur_ += JsonNumbers::FormatDouble(value, cur_);
   }

   // The top bit of each byte of the word that cannot be written as it is:
   // below 0x20, 0x7F and above, a quote or a backslash. Exact for the lowest
   // flagged byte, which is all the caller uses.
   static uint64_t SpecialBytes(uint64_t word) {
      constexpr uint64_t kOnes = 0x0101010101010101ull;
      constexpr uint64_t kHigh = 0x8080808080808080ull;
      uint64_t quote = word ^ (kOnes * '"');
      uint64_t slash = word ^ (kOnes * '\\');
      uint64_t del = word ^ (kOnes * 0x7F);
      uint64_t hits = (word - kOnes * 0x20) | ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) |
                      ((del - kOnes) & ~del) | word;
      return hits & kHigh;
   }

   static char* EscapedUnit(char* p, char32_t unit) {
      static constexpr char kHex[] = "0123456789abcdef";
      p[0] = '\\';
      p[1] = 'u';
      p[2] = kHex[(unit >> 12) & 0xF];
      p[3] = kHex[(unit >> 8) & 0xF];
      p[4] = kHex[(unit >> 4) & 0xF];
      p[5] = kHex[unit & 0xF];
      return p + 6;
   }

   // Escapes count UTF-16 code units: a character beyond U+FFFF is written as
   // its surrogate pair. Broken UTF-8 is written as U+FFFD. A byte takes at
   // most six characters, so each chunk reserves six per byte (and one
   // character's worth for a sequence running past the chunk).
   void WriteString(std::string_view text) {
      constexpr size_t kChunk = 4096;
      Put('"');
      const char* s = text.data();
      const size_t n = text.size();
      size_t i = 0;
      while (i < n) {
         const size_t chunkEnd = std::min(n, i + kChunk);
         Reserve((chunkEnd - i) * 6 + 12);
         char* p = cur_;
         while (i < chunkEnd) {
            // Eight bytes are stored at once (the reserve leaves room) and the
            // position moves past those that need no escape.
            while (chunkEnd - i >= 8) {
               uint64_t word;
               std::memcpy(&word, s + i, 8);
               std::memcpy(p, &word, 8);
               uint64_t special = SpecialBytes(word);
               if (special != 0) {
                  size_t plain = static_cast<size_t>(std::countr_zero(special) >> 3);
                  i += plain;
                  p += plain;
                  break;
               }
               i += 8;
               p += 8;
            }
            if (i == chunkEnd) break;
            size_t run = i;
            while (run < chunkEnd && kChars.Is(s[run], kWritePlain)) ++run;
            if (run != i) {
               std::memcpy(p, s + i, run - i);
               p += run - i;
               i = run;
               if (i == chunkEnd) break;
            }
            uint8_t c = static_cast<uint8_t>(s[i]);
            if (c < 0x80) {
               ++i;
               switch (c) {
                  case '"': p[0] = '\\'; p[1] = '"'; p += 2; break;
                  case '\\': p[0] = '\\'; p[1] = '\\'; p += 2; break;
                  case '\b': p[0] = '\\'; p[1] = 'b'; p += 2; break;
                  case '\f': p[0] = '\\'; p[1] = 'f'; p += 2; break;
                  case '\n': p[0] = '\\'; p[1] = 'n'; p += 2; break;
                  case '\r': p[0] = '\\'; p[1] = 'r'; p += 2; break;
                  case '\t': p[0] = '\\'; p[1] = 't'; p += 2; break;
                  default: p = EscapedUnit(p, c); break;
               }
               continue;
            }
            char32_t cp = Utf8::Next(text, i);
            if (cp < 0x10000) {
               p = EscapedUnit(p, cp);
            } else {
               char32_t offset = cp - 0x10000;
               p = EscapedUnit(p, 0xD800 + (offset >> 10));
               p = EscapedUnit(p, 0xDC00 + (offset & 0x3FF));
            }
         }
         cur_ = p;
      }
      Put('"');
   }

   // Elements are always compact, whatever the pretty flag.
   bool WriteList(const JsonList& list, int depth) {
      if (depth > JsonSerializer::kMaxDepth) return false;
      Put('[');
      const size_t count = list.size();
      for (size_t i = 0; i < count; ++i) {
         if (i + 1 < count) Prefetch(list[i + 1]);
         if (i != 0) Put(", ", 2);
         if (!WriteValue(list[i], false, 0, depth)) return false;
      }
      Put(']');
      return true;
   }

   bool WriteCompactTable(const JsonTable& table, int depth) {
      if (depth > JsonSerializer::kMaxDepth) return false;
      Put('{');
      const auto* entry = table.begin();
      const auto* end = table.end();
      for (; entry != end; ++entry) {
         if (entry + 1 != end) Prefetch(entry[1].second);
         if (entry != table.begin()) Put(", ", 2);
         WriteString(entry->first);
         Put(':');
         if (!WriteValue(entry->second, false, 0, depth)) return false;
      }
      Put('}');
      return true;
   }

   // The next element's own memory lies elsewhere on the heap: ask for it
   // while this one is written.
   static void Prefetch(const JsonValue& value) {
      switch (value.Type()) {
         case JsonType::String: __builtin_prefetch(value.AsString()->data()); break;
         case JsonType::List: __builtin_prefetch(value.AsList()->data()); break;
         case JsonType::Table: __builtin_prefetch(value.AsTable()->begin()); break;
         default: break;
      }
   }

   // Names sorted by bytes so the layout does not depend on the device.
   bool WritePrettyTable(const JsonTable& table, int level, int depth) {
      if (depth > JsonSerializer::kMaxDepth) return false;
      std::vector<const JsonTable::value_type*> members;
      members.reserve(table.size());
      for (const auto& entry : table) members.push_back(&entry);
      std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->first < b->first; });

      Put("{\n", 2);
      bool first = true;
      for (const auto* entry : members) {
         if (!first) Put(",\n", 2);
         first = false;
         size_t indent = static_cast<size_t>(3 * (level + 1));
         Reserve(indent);
         std::memset(cur_, ' ', indent);
         cur_ += indent;
         WriteString(entry->first);
         Put(": ", 2);
         if (!WriteValue(entry->second, true, level + 1, depth)) return false;
      }
      size_t indent = static_cast<size_t>(3 * level);
      Reserve(indent + 2);
      *cur_++ = '\n';
      std::memset(cur_, ' ', indent);
      cur_ += indent;
      *cur_++ = '}';
      return true;
   }

   char* begin_;
   char* cur_;
   char* end_;
};

// ---- Beautify --------------------------------------------------------------

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
   std::string out;
   out.reserve(text.size());
   size_t pos = 0;
   while (true) {
      size_t hit = text.find(from, pos);
      if (hit == std::string::npos) break;
      out.append(text, pos, hit - pos);
      out.append(to);
      pos = hit + from.size();
   }
   out.append(text, pos, std::string::npos);
   text = std::move(out);
}

// The first line holding a '{' with a '}' after it: from that '{' to the last
// '}' of the line (a greedy "{.*}" whose '.' stops at line feeds).
bool FindBraceSpan(const std::string& text, size_t& begin, size_t& end) {
   size_t lineStart = 0;
   while (lineStart <= text.size()) {
      size_t lineEnd = text.find('\n', lineStart);
      if (lineEnd == std::string::npos) lineEnd = text.size();
      std::string_view line(text.data() + lineStart, lineEnd - lineStart);
      size_t open = line.find('{');
      size_t close = line.rfind('}');
      if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
         begin = lineStart + open;
         end = lineStart + close + 1;
         return true;
      }
      lineStart = lineEnd + 1;
   }
   return false;
}

std::string Beautify(const std::string& text) {
   // Each failed attempt unwraps one pair of braces; the bound keeps
   // pathological input from taking quadratic time.
   constexpr int kMaxUnwrap = JsonSerializer::kMaxDepth;
   std::vector<std::pair<std::string, std::string>> wrappers;
   std::string current = text;
   std::string result;
   while (true) {
      size_t begin = 0;
      size_t end = 0;
      if (!FindBraceSpan(current, begin, end)) {
         result = std::move(current);
         break;
      }
      std::string json = current.substr(begin, end - begin);
      ReplaceAll(json, "\"{", "{");
      ReplaceAll(json, "}\"", "}");
      ReplaceAll(json, "\\", "");
      std::optional<std::string> pretty = JsonSerializer::JsonEncode(JsonSerializer::JsonDecode(json), true);
      if (pretty && *pretty != "null") {
         result = current.substr(0, begin) + *pretty + current.substr(end);
         break;
      }
      if (static_cast<int>(wrappers.size()) >= kMaxUnwrap) {
         result = std::move(current);
         break;
      }
      wrappers.emplace_back(current.substr(0, begin) + "{", "}" + current.substr(end));
      current = json.substr(1, json.size() - 2);
   }
   for (auto it = wrappers.rbegin(); it != wrappers.rend(); ++it) {
      result = it->first + result + it->second;
   }
   return result;
}

}  // namespace

JsonValue JsonSerializer::JsonDecode(const std::string& json) {
   bool success = true;
   return Decode(json, success);
}

JsonValue JsonSerializer::JsonDecode(const std::string* json) {
   if (!json) return JsonValue();
   return JsonDecode(*json);
}

JsonValue JsonSerializer::JsonDecode(const std::string& json, bool& success) { return Decode(json, success); }

JsonValue JsonSerializer::JsonDecode(const std::vector<uint8_t>& bytes) {
   // The reader replaces broken UTF-8 in texts itself; anywhere else a
   // non-ASCII byte is no token either way.
   std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
   if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
   bool success = true;
   return Decode(raw, success);
}

std::optional<std::string> JsonSerializer::JsonEncode(const JsonValue& value, bool pretty) {
   try {
      Writer writer;
      if (!writer.WriteValue(value, pretty, 0, 0)) return std::nullopt;
      return writer.Take();
   } catch (const std::exception& e) {
      Debugging::Debugger::Error(std::string("JsonSerializer: encoding failed: ") + e.what());
      return std::nullopt;
   }
}

std::string JsonSerializer::BeautifyJsonSubstring(const std::string& text) {
   try {
      return Beautify(text);
   } catch (const std::exception& e) {
      Debugging::Debugger::Error(std::string("JsonSerializer: beautify failed: ") + e.what());
      return text;
   }
}

}  // namespace ZUDiru::Utils
