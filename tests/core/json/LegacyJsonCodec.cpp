/*
 * Turns JSON text into a JsonValue tree and back, with a lenient reader and a writer that keeps to
 * plain ASCII. Decoding runs one Reader over the text: it peeks at a token, hands over to the
 * matching parse method and recurses for containers, and a false from any level ends the whole
 * read. Encoding runs one Writer that appends to a single string while walking the tree. Both
 * count nested containers against JsonSerializer::kMaxDepth, so the writer refuses trees too deep
 * for the reader. A Reader or Writer holds the state of a single document and is made anew for
 * each call.
 */
#include "tests/core/json/LegacyJsonCodec.h"

#include "core/json/JsonSerializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>
#include <system_error>

#include "core/json/Utf8.h"

namespace LegacyJson {

using namespace ZUDiru::Utils;

namespace {

// Starting capacity for the reader's string scratch and the writer's output; both grow beyond it
// when needed.
constexpr size_t kBuilderCapacity = 2000;
using Utf8::Append;
using Utf8::Next;

// ---- Reading ---------------------------------------------------------------

enum class Token { None, CurlyOpen, CurlyClose, SquaredOpen, SquaredClose, Colon, Comma, String, Number, True, False, Null };

// Decides only where a number ends, not whether it is well formed. "1-2" is collected as one run
// and then rejected as a whole, instead of being read as 1 followed by -2.
bool IsNumberChar(char c) {
   return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// Returns -1 for a character that is not a hex digit, which ReadHex4 uses as its failure signal.
int HexDigit(char c) {
   if (c >= '0' && c <= '9') return c - '0';
   if (c >= 'a' && c <= 'f') return c - 'a' + 10;
   if (c >= 'A' && c <= 'F') return c - 'A' + 10;
   return -1;
}

// Float text: [sign] digits [. digits] [e [sign] digits], a digit somewhere in
// the mantissa. Overflow fails (and sets tooLarge); underflow reads as zero.
bool ParseFloat(std::string_view run, float& out, bool& tooLarge) {
   tooLarge = false;
   size_t i = 0;
   bool negative = false;
   if (i < run.size() && (run[i] == '+' || run[i] == '-')) {
      negative = run[i] == '-';
      ++i;
   }
   // The scan from here on checks the grammar and estimates the size of the number; from_chars
   // does the actual conversion further down.
   size_t mantissaStart = i;
   size_t intDigits = 0;
   size_t firstSignificant = std::string_view::npos;  // offset from the point, 0 = units
   for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i) {
      ++intDigits;
   }
   for (size_t k = mantissaStart; k < mantissaStart + intDigits; ++k) {
      if (run[k] != '0') {
         firstSignificant = k;
         break;
      }
   }
   // Needed because from_chars reports overflow and underflow with the same error code, and only
   // the size of the number tells them apart.
   long magnitude = 0;  // rough decimal exponent of the value
   if (firstSignificant != std::string_view::npos) {
      // Leading zeros do not count: in "00123" the first non-zero digit is at index 2 of 5, which
      // gives 5 - 2 - 1 = 2, as in 1.23e2.
      magnitude = static_cast<long>(mantissaStart + intDigits - firstSignificant) - 1;
   }
   size_t fracDigits = 0;
   if (i < run.size() && run[i] == '.') {
      ++i;
      for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i, ++fracDigits) {
         if (firstSignificant == std::string_view::npos && run[i] != '0') {
            firstSignificant = i;
            // For "0.005" two fraction digits come before the 5, so the result is -2 - 1 = -3, as
            // in 5e-3.
            magnitude = -static_cast<long>(fracDigits) - 1;
         }
      }
   }
   if (intDigits + fracDigits == 0) {
      return false;
   }
   if (i < run.size() && (run[i] == 'e' || run[i] == 'E')) {
      ++i;
      bool expNegative = false;
      if (i < run.size() && (run[i] == '+' || run[i] == '-')) {
         expNegative = run[i] == '-';
         ++i;
      }
      size_t expStart = i;
      long exponent = 0;
      for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i) {
         // The cap keeps a long run of exponent digits from overflowing the long. 100000 is far
         // outside the range of float and double, so for ordinary mantissas the outcome stays the
         // same.
         exponent = std::min(exponent * 10 + (run[i] - '0'), 100000L);
      }
      // An exponent sign or letter without digits, as in "1e" or "1e+", is an error.
      if (i == expStart) {
         return false;
      }
      magnitude += expNegative ? -exponent : exponent;
   }
   if (i != run.size()) {
      return false;
   }
   // from_chars takes no leading '+'.
   std::string_view digits = run.substr(run[0] == '+' ? 1 : 0);
   float value = 0.0f;
   auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
   if (ec == std::errc::result_out_of_range) {
      // "1e39" has magnitude 39 and counts as too large, so the caller may try a double. "1e-50"
      // has magnitude -50 and falls through to zero.
      if (firstSignificant != std::string_view::npos && magnitude >= 0) {
         tooLarge = true;
         return false;
      }
      // Keeps the sign, so "-1e-400" becomes -0.0f.
      value = negative ? -0.0f : 0.0f;
   } else if (ec != std::errc() || end != digits.data() + digits.size()) {
      return false;
   }
   out = value;
   return true;
}

// Wider than a float: only a double written by this codec gets here, so it
// reads back as one rather than failing the whole document.
bool ParseWideNumber(std::string_view run, double& out) {
   std::string_view digits = run.substr(run[0] == '+' ? 1 : 0);
   auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out, std::chars_format::general);
   // Text beyond the double range, such as "1e400", makes from_chars report an error, and the
   // number is refused.
   return ec == std::errc() && end == digits.data() + digits.size() && std::isfinite(out);
}

// from_chars stops at the first character it cannot use, so the end check is what rejects "1-2"
// after the 1. Values too large for T are reported through ec.
template <typename T>
bool ParseInteger(std::string_view run, T& out) {
   auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), out);
   return ec == std::errc() && end == run.data() + run.size();
}

// Recursive descent over a view of the text, which must outlive the Reader. pos_ moves forward
// through the document, apart from the step back after peeking, and a successful parse leaves it
// just behind the value. After a failure it stays where the error was found, so the Reader is not
// used again.
class Reader {
public:
   explicit Reader(std::string_view text) : text_(text) { scratch_.reserve(kBuilderCapacity); }

   // Peeks first, so the string, number and container parsers start in front of their opening
   // character and consume it themselves. The three words are complete tokens and only need
   // NextToken to step over them. out is assigned only on success.
   bool ParseValue(JsonValue& out) {
      switch (LookAhead()) {
         case Token::String: {
            std::string text;
            if (!ParseString(text)) return false;
            out = JsonValue(std::move(text));
            return true;
         }
         case Token::Number:
            return ParseNumber(out);
         case Token::CurlyOpen:
            return ParseObject(out);
         case Token::SquaredOpen:
            return ParseArray(out);
         case Token::True:
            NextToken();
            out = JsonValue(true);
            return true;
         case Token::False:
            NextToken();
            out = JsonValue(false);
            return true;
         case Token::Null:
            NextToken();
            out = JsonValue();
            return true;
         default:
            return false;
      }
   }

private:
   // Remote input must not be able to exhaust the stack.
   struct DepthGuard {
      // Counts the container on entry and gives the level back on every return path, including the
      // early failures. The comparison is made after counting, so exactly kMaxDepth nested
      // containers pass.
      explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
      ~DepthGuard() { --depth_; }
      bool Exceeded() const { return depth_ > JsonSerializer::kMaxDepth; }
      int& depth_;
   };

   bool AtEnd() const { return pos_ >= text_.size(); }

   void EatWhitespace() {
      while (!AtEnd()) {
         char c = text_[pos_];
         if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
         ++pos_;
      }
   }

   // Restores the position, including any whitespace that was skipped, so peeking can be repeated
   // without effect.
   Token LookAhead() {
      size_t saved = pos_;
      Token token = NextToken();
      pos_ = saved;
      return token;
   }

   // Classifies by the first character. For a string or number just that character is consumed,
   // not the whole value, so those tokens are only useful through LookAhead. Punctuation and words
   // are consumed completely.
   Token NextToken() {
      EatWhitespace();
      if (AtEnd()) return Token::None;
      char c = text_[pos_++];
      switch (c) {
         case '{': return Token::CurlyOpen;
         case '}': return Token::CurlyClose;
         case '[': return Token::SquaredOpen;
         case ']': return Token::SquaredClose;
         case ',': return Token::Comma;
         case '"': return Token::String;
         case ':': return Token::Colon;
         case '-': return Token::Number;
         default:
            if (c >= '0' && c <= '9') return Token::Number;
            break;
      }
      // Undoes the advance so that the word comparison starts at the character just looked at. If
      // no word matches, pos_ stays on that character.
      --pos_;
      std::string_view rest = text_.substr(pos_);
      // The words only count when enough characters remain; what follows them is not checked.
      if (rest.size() >= 5 && rest.substr(0, 5) == "false") {
         pos_ += 5;
         return Token::False;
      }
      if (rest.size() >= 4 && rest.substr(0, 4) == "true") {
         pos_ += 4;
         return Token::True;
      }
      if (rest.size() >= 4 && rest.substr(0, 4) == "null") {
         pos_ += 4;
         return Token::Null;
      }
      return Token::None;
   }

   // Commas are skipped wherever a member could start, so they are optional and may repeat: {"a":1
   // "b":2} and {,"a":1,,} both read. The colon is required, and {"a" 1} fails.
   bool ParseObject(JsonValue& out) {
      DepthGuard guard(depth_);
      if (guard.Exceeded()) return false;
      NextToken();  // {
      JsonTable table;
      while (true) {
         switch (LookAhead()) {
            case Token::Comma:
               NextToken();
               break;
            case Token::CurlyClose:
               NextToken();
               out = JsonValue(std::move(table));
               return true;
            case Token::String: {
               std::string name;
               if (!ParseString(name)) return false;
               if (NextToken() != Token::Colon) return false;
               JsonValue value;
               if (!ParseValue(value)) return false;
               // A later member with the same name wins.
               table.insert_or_assign(std::move(name), std::move(value));
               break;
            }
            default:
               return false;  // end of input, or a name that is not a string
         }
      }
   }

   // Works like ParseObject with commas as mere filler: "[1 2,,3,]" gives 1, 2 and 3. A wrong
   // closer such as } reaches ParseValue through the default case and is refused there.
   bool ParseArray(JsonValue& out) {
      DepthGuard guard(depth_);
      if (guard.Exceeded()) return false;
      NextToken();  // [
      JsonList list;
      while (true) {
         switch (LookAhead()) {
            case Token::None:
               return false;
            case Token::Comma:
               NextToken();
               break;
            case Token::SquaredClose:
               NextToken();
               out = JsonValue(std::move(list));
               return true;
            default: {
               JsonValue value;
               if (!ParseValue(value)) return false;
               list.push_back(std::move(value));
               break;
            }
         }
      }
   }

   // The caller must have checked that four characters remain from at. pos_ is not moved, and out
   // is written only when all four are hex digits.
   bool ReadHex4(size_t at, char32_t& out) const {
      char32_t value = 0;
      for (size_t k = 0; k < 4; ++k) {
         int digit = HexDigit(text_[at + k]);
         if (digit < 0) return false;
         value = (value << 4) | static_cast<char32_t>(digit);
      }
      out = value;
      return true;
   }

   // \u escapes are UTF-16 code units; a surrogate pair becomes one code point.
   bool ParseString(std::string& out) {
      // LookAhead has put the position back in front of any whitespace, so it is skipped again to
      // land on the quote.
      EatWhitespace();
      ++pos_;  // opening quote
      // scratch_ is shared by all strings of the document. Strings do not nest, so a member name
      // has been copied out before its value is parsed.
      scratch_.clear();
      while (true) {
         if (AtEnd()) return false;
         char c = text_[pos_++];
         if (c == '"') break;
         if (c != '\\') {
            // Everything but quote and backslash is copied byte by byte, so UTF-8 sequences pass
            // through unchanged.
            scratch_.push_back(c);
            continue;
         }
         if (AtEnd()) return false;
         c = text_[pos_++];
         switch (c) {
            case '"': scratch_.push_back('"'); break;
            case '\\': scratch_.push_back('\\'); break;
            case '/': scratch_.push_back('/'); break;
            case 'b': scratch_.push_back('\b'); break;
            case 'f': scratch_.push_back('\f'); break;
            case 'n': scratch_.push_back('\n'); break;
            case 'r': scratch_.push_back('\r'); break;
            case 't': scratch_.push_back('\t'); break;
            case 'u': {
               char32_t unit = 0;
               // pos_ does not exceed the text size here, so the unsigned subtraction cannot wrap
               // around. The length test must come first, because ReadHex4 does not check bounds.
               if (text_.size() - pos_ < 4 || !ReadHex4(pos_, unit)) return false;
               pos_ += 4;
               if (unit >= 0xD800 && unit <= 0xDBFF) {
                  char32_t low = 0;
                  if (text_.size() - pos_ < 6 || text_[pos_] != '\\' || text_[pos_ + 1] != 'u' ||
                      !ReadHex4(pos_ + 2, low) || low < 0xDC00 || low > 0xDFFF) {
                     return false;
                  }
                  pos_ += 6;
                  unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
               } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                  return false;  // low surrogate without its high half
               }
               Append(scratch_, unit);
               break;
            }
            default:
               break;  // unknown escape: both characters dropped
         }
      }
      // Copies instead of moving, so scratch_ keeps its reserved buffer for the next string.
      out.assign(scratch_);
      return true;
   }

   bool ParseNumber(JsonValue& out) {
      EatWhitespace();
      size_t start = pos_;
      while (!AtEnd() && IsNumberChar(text_[pos_])) ++pos_;
      // The run is taken as far as number characters go and must then convert completely;
      // otherwise the document fails.
      std::string_view run = text_.substr(start, pos_ - start);

      // A point or exponent makes the number floating, even for whole values: "1.0" is a float
      // while "1" is an int32.
      if (run.find_first_of(".eE") != std::string_view::npos) {
         float value = 0.0f;
         bool tooLarge = false;
         if (ParseFloat(run, value, tooLarge)) {
            out = JsonValue(value);
            return true;
         }
         double wide = 0.0;
         // The second attempt is only for overflow. Malformed text such as "1.2.3" leaves tooLarge
         // false and fails here without it.
         if (!tooLarge || !ParseWideNumber(run, wide)) return false;
         out = JsonValue(wide);
         return true;
      }
      // Integers are typed by their length in characters, the sign counted.
      if (run.size() < 10) {
         // Nine characters hold at most 999999999, which fits an int32, so only malformed text can
         // fail here.
         int32_t value = 0;
         if (!ParseInteger(run, value)) return false;
         out = JsonValue(value);
         return true;
      }
      int64_t value = 0;
      if (!ParseInteger(run, value)) return false;
      // "0000000001" has ten characters and still becomes int32 1, while the same value padded to
      // twelve characters stays int64. The lower bound is one above the int32 minimum, so
      // "-2147483648" is read as int64.
      if (run.size() <= 11 && value >= -2147483647 && value <= 2147483647) {
         out = JsonValue(static_cast<int32_t>(value));
      } else {
         out = JsonValue(value);
      }
      return true;
   }

   std::string_view text_;
   size_t pos_ = 0;
   int depth_ = 0;
   std::string scratch_;
};

// Reads one value and does not look at what follows it. Parse errors and standard exceptions, such
// as a failed allocation, end the same way: success is false and the result null, with the partial
// tree discarded.
JsonValue DecodeText(std::string_view text, bool& success) {
   success = true;
   try {
      Reader reader(text);
      JsonValue value;
      if (reader.ParseValue(value)) {
         return value;
      }
   } catch (const std::exception&) {
   }
   success = false;
   return JsonValue();
}

// ---- Writing ---------------------------------------------------------------

class Writer {
public:
   Writer() { out_.reserve(kBuilderCapacity); }

   // level: indent level of pretty tables; depth: containers entered so far.
   bool WriteValue(const JsonValue& value, bool pretty, int level, int depth) {
      // Scalars cannot fail. Only a container can return false, and it does so when its nesting
      // exceeds the limit.
      switch (value.Type()) {
         case JsonType::Null:
            out_ += "null";
            return true;
         case JsonType::Bool:
            out_ += *value.AsBool() ? "true" : "false";
            return true;
         case JsonType::Int32:
            WriteInteger(*value.AsInt32());
            return true;
         case JsonType::Int64:
            WriteInteger(*value.AsInt64());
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
            // The container is counted as it is entered, so the root is at depth 1 and scalars add
            // nothing. Lists get neither pretty nor level, because their content is written
            // compactly.
            return WriteList(*value.AsList(), depth + 1);
         case JsonType::Table:
            return pretty ? WritePrettyTable(*value.AsTable(), level, depth + 1)
                          : WriteCompactTable(*value.AsTable(), depth + 1);
      }
      return false;
   }

   // Moves the buffer out, so it is called once, after WriteValue has succeeded.
   std::string Take() { return std::move(out_); }

private:
   template <typename T>
   void WriteInteger(T value) {
      // The longest value, the int64 minimum, takes 20 characters, so to_chars cannot run out of
      // room and its error code is not looked at.
      char buffer[24];
      auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
      out_.append(buffer, result.ptr);
   }

   // General format, 15 significant digits, exponent as E+XX / E-XX (the
   // same text as printf's %.15G, independent of the C locale).
   void WriteDouble(double value) {
      if (!std::isfinite(value)) {
         out_ += "null";  // JSON has no NaN or infinity
         return;
      }
      // With 15 digits the longest text has 22 characters: sign, digit, point, 14 more digits and
      // an exponent such as e-308.
      char buffer[32];
      auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
      // to_chars writes a lower-case e. The other output contains no letter e, since NaN and
      // infinity were handled above.
      std::replace(buffer, result.ptr, 'e', 'E');
      out_.append(buffer, result.ptr);
   }

   void WriteEscapedUnit(char32_t unit) {
      static constexpr char kHex[] = "0123456789abcdef";
      char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                        kHex[unit & 0xF]};
      out_.append(escape, sizeof(escape));
   }

   // Escapes count UTF-16 code units: a character beyond U+FFFF is written as
   // its surrogate pair. Broken UTF-8 is written as U+FFFD.
   void WriteString(std::string_view text) {
      out_.push_back('"');
      size_t pos = 0;
      while (pos < text.size()) {
         // Next decodes one code point and advances pos, so the loop moves by characters and not
         // by bytes.
         char32_t cp = Next(text, pos);
         switch (cp) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
               // Printable ASCII goes out as it is. Control characters, 0x7F and everything beyond
               // are escaped, which keeps the output pure ASCII.
               if (cp >= 0x20 && cp <= 0x7E) {
                  out_.push_back(static_cast<char>(cp));
               } else if (cp < 0x10000) {
                  WriteEscapedUnit(cp);
               } else {
                  // The reverse of the reader's pairing: for 0x1F600 the offset is 0xF600, its
                  // upper ten bits give 0xD83D and its lower ten 0xDE00.
                  char32_t offset = cp - 0x10000;
                  WriteEscapedUnit(0xD800 + (offset >> 10));
                  WriteEscapedUnit(0xDC00 + (offset & 0x3FF));
               }
               break;
         }
      }
      out_.push_back('"');
   }

   // Elements are always compact, whatever the pretty flag.
   bool WriteList(const JsonList& list, int depth) {
      // Checked before anything is written and before recursing, so a tree that is too deep also
      // cannot drive the recursion further.
      if (depth > JsonSerializer::kMaxDepth) return false;
      out_.push_back('[');
      bool first = true;
      for (const JsonValue& element : list) {
         if (!first) out_ += ", ";
         first = false;
         // A false here leaves a half-written out_ behind; Encode then drops the Writer together
         // with its text.
         if (!WriteValue(element, false, 0, depth)) return false;
      }
      out_.push_back(']');
      return true;
   }

   // Members keep the table's own order; only WritePrettyTable sorts.
   bool WriteCompactTable(const JsonTable& table, int depth) {
      if (depth > JsonSerializer::kMaxDepth) return false;
      out_.push_back('{');
      bool first = true;
      for (const auto& [name, member] : table) {
         if (!first) out_ += ", ";
         first = false;
         WriteString(name);
         out_.push_back(':');
         if (!WriteValue(member, false, 0, depth)) return false;
      }
      out_.push_back('}');
      return true;
   }

   // Names sorted by bytes so the layout does not depend on the device.
   bool WritePrettyTable(const JsonTable& table, int level, int depth) {
      if (depth > JsonSerializer::kMaxDepth) return false;
      // Sorts pointers, so the members are not copied and the const table keeps its order. The
      // pointers are valid because the table is not changed while it is written.
      std::vector<const JsonTable::value_type*> members;
      members.reserve(table.size());
      for (const auto& entry : table) members.push_back(&entry);
      std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->first < b->first; });

      out_ += "{\n";
      bool first = true;
      for (const auto* entry : members) {
         if (!first) out_ += ",\n";
         first = false;
         // Three spaces per level: members of the root table get 3 and those one table deeper 6.
         // The closing brace below uses level without the + 1, so it lines up with the line that
         // opened the table.
         out_.append(static_cast<size_t>(3 * (level + 1)), ' ');
         WriteString(entry->first);
         out_ += ": ";
         // Passing pretty on is what lets nested tables be laid out too. level grows only here,
         // while depth counts lists as well.
         if (!WriteValue(entry->second, true, level + 1, depth)) return false;
      }
      out_.push_back('\n');
      out_.append(static_cast<size_t>(3 * level), ' ');
      out_.push_back('}');
      return true;
   }

   std::string out_;
};

}  // namespace

ZUDiru::Utils::JsonValue Decode(std::string_view text, bool& success) { return DecodeText(text, success); }

// Returns no text when the tree nests deeper than kMaxDepth. Numbers that JSON cannot express are
// not a failure, as they are written as null.
std::optional<std::string> Encode(const ZUDiru::Utils::JsonValue& value, bool pretty) {
   Writer writer;
   if (!writer.WriteValue(value, pretty, 0, 0)) return std::nullopt;
   return writer.Take();
}

}  // namespace LegacyJson
