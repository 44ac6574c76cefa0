/*
 * Builds JSON texts of four different shapes. Each document function seeds its own Random, feeds
 * the drawn values through a Builder and returns the finished string; AllDocuments calls the four
 * with scaled sizes. Random values are drawn in sequence, so adding, removing or moving a single
 * draw changes everything after it in that document, though not in the others. The Builder takes
 * care of commas only: matching brackets, escaping texts and pairing each key with a value are up
 * to the calling code.
 */
#pragma once

// JSON documents for the codec benchmark and its round-trip tests, generated
// in code from a fixed seed so every run sees the same bytes.
//
// - settings: a LiveOps-like settings document (nested sections, lists of
//   level and store records with texts, integers, decimals and flags);
// - twitter: status records with many short texts full of \u escapes;
// - canada: a polygon collection of long decimal coordinates;
// - citm: tables keyed by numeric ids, many small integer records.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace JsonBench {

struct Document {
   std::string name;
   std::string text;
};

// splitmix64: tiny, fast and the same on every platform.
class Random {
public:
   explicit Random(uint64_t seed) : m_state(seed) {}

   // Advances the state by a fixed odd step and scrambles a copy of it, so nearby states give
   // unrelated results. The arithmetic is unsigned and meant to wrap at 64 bits.
   uint64_t Next() {
      uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
   }

   // [lo, hi]
   int64_t Range(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
   // With 15, the draws 0 to 14 out of 0 to 99 answer true; 0 is never true and 100 always is. One
   // draw is used up whatever the answer.
   bool Chance(int percent) { return Range(0, 99) < percent; }
   // [0, 1)
   double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
   uint64_t m_state;
};

// Appends JSON piece by piece and uses two flags to decide on commas. Open('{'), Key("a"), Int(1),
// Key("b"), Int(2), Close('}') gives {"a":1,"b":2}: the first key follows a bracket and the values
// follow keys, so only the second key gets a comma.
class Builder {
public:
   // The reserve only saves reallocations; the text may grow beyond it.
   explicit Builder(size_t reserve) { m_out.reserve(reserve); }

   // Bypasses Separator and leaves both flags alone, so the caller must supply any comma the text
   // needs.
   Builder& Raw(const std::string& text) {
      m_out += text;
      return *this;
   }
   Builder& Raw(const char* text) {
      m_out += text;
      return *this;
   }
   // The name is written as it stands, so it must need no escaping. m_afterKey makes the next
   // value follow the colon without a comma.
   Builder& Key(const std::string& name) {
      Separator();
      m_out += '"';
      m_out += name;
      m_out += "\":";
      m_first = true;
      m_afterKey = true;
      return *this;
   }
   // A text already escaped for JSON.
   Builder& Str(const std::string& escaped) {
      Separator();
      m_out += '"';
      m_out += escaped;
      m_out += '"';
      return *this;
   }
   Builder& Int(int64_t value) {
      Separator();
      m_out += std::to_string(value);
      return *this;
   }
   // Writes significant digits, not decimals; 17 of them are enough to read the same double back.
   // The value must be finite, as JSON has no infinity or NaN.
   Builder& Num(double value, int digits) {
      Separator();
      // The longest result with 17 digits has 24 characters (sign, point and exponent included),
      // so it fits.
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
      m_out += buffer;
      return *this;
   }
   // Keeps trailing zeros: 0.8 with 2 decimals is 0.80, and 1.0 with 1 is 1.0, which still reads
   // as a decimal where %g would print 1. Meant for moderate values, since text beyond 39
   // characters would be cut.
   Builder& Fixed(double value, int decimals) {
      Separator();
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
      m_out += buffer;
      return *this;
   }
   Builder& Bool(bool value) {
      Separator();
      m_out += value ? "true" : "false";
      return *this;
   }
   Builder& Null() {
      Separator();
      m_out += "null";
      return *this;
   }
   // The bracket is itself a value in its parent, so it may need a comma in front; what comes
   // first inside it does not.
   Builder& Open(char bracket) {
      Separator();
      m_out += bracket;
      m_first = true;
      return *this;
   }
   // No comma is written before a closing bracket, which also makes empty containers come out
   // right. The container just closed is an element of its parent, so the next sibling needs a
   // comma. The bracket is not checked against the one opened.
   Builder& Close(char bracket) {
      m_out += bracket;
      m_first = false;
      return *this;
   }

   size_t Size() const { return m_out.size(); }
   // Moves the text out, so this is the last call on a builder.
   std::string Take() { return std::move(m_out); }

private:
   // Runs before each key, value and opening bracket. Right after a key it only clears that flag;
   // otherwise it writes a comma unless the item is the first in its container.
   void Separator() {
      if (m_afterKey) {
         m_afterKey = false;
      } else if (!m_first) {
         m_out += ',';
      }
      m_first = false;
   }

   std::string m_out;
   bool m_first = true;
   bool m_afterKey = false;
};

// Uses one draw for the length and one per letter. Plain lowercase letters need no escaping, so
// the result can go straight into Key or Str.
inline std::string Word(Random& random, int minLength, int maxLength) {
   static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
   std::string word;
   int64_t length = random.Range(minLength, maxLength);
   for (int64_t i = 0; i < length; ++i) word += kLetters[random.Range(0, 25)];
   return word;
}

inline std::string Sentence(Random& random, int words) {
   std::string text;
   for (int i = 0; i < words; ++i) {
      if (i) text += ' ';
      text += Word(random, 2, 9);
   }
   return text;
}

// Writes six characters, a backslash, a u and four hex digits, plus the terminating null: 7 of the
// 8 bytes. The mask keeps a larger value from printing more digits.
inline std::string Hex4(uint32_t unit) {
   char buffer[8];
   std::snprintf(buffer, sizeof buffer, "\\u%04x", unit & 0xFFFF);
   return buffer;
}

// A short text of mostly escaped CJK characters, some ASCII, the odd emoji
// as a surrogate pair and an escaped slash or quote.
inline std::string EscapedText(Random& random, int units) {
   std::string text;
   for (int i = 0; i < units; ++i) {
      // One draw out of 100 picks the kind of each unit: 55 kana, 15 kanji, 20 a short word, 4
      // emoji, 3 an escaped slash and 3 an escaped quote.
      int64_t kind = random.Range(0, 99);
      if (kind < 55) {
         text += Hex4(static_cast<uint32_t>(random.Range(0x3041, 0x30FF)));  // kana
      } else if (kind < 70) {
         text += Hex4(static_cast<uint32_t>(random.Range(0x4E00, 0x9FA0)));  // kanji
      } else if (kind < 90) {
         text += Word(random, 1, 6);
         text += ' ';
      } else if (kind < 94) {
         // Code points above 0xFFFF need two UTF-16 units in JSON escapes. For 0x1F600 the rest is
         // 0xF600: its upper bits 0x3D give d83d and its lower ten bits 0x200 give de00.
         uint32_t cp = static_cast<uint32_t>(random.Range(0x1F600, 0x1F64F)) - 0x10000;
         text += Hex4(0xD800 + (cp >> 10));
         text += Hex4(0xDC00 + (cp & 0x3FF));
      } else if (kind < 97) {
         text += "\\/";
      } else {
         text += "\\\"";
      }
   }
   return text;
}

// Raw UTF-8 (not escaped), as localised names stand in settings files.
inline std::string Utf8Name(Random& random) {
   // The literal is split before the e because a hex escape takes as many hex digits as follow,
   // and e is one.
   static const char* const kNames[] = {"Caf\xC3\xA9", "Stra\xC3\x9F" "e", "\xE6\x9C\xA8\xE6\x9D\x90", "Fj\xC3\xB6rd",
                                        "\xD0\x9B\xD0\xB5\xD1\x81", "Plank"};
   // The range must match the six names above.
   return std::string(kNames[random.Range(0, 5)]) + " " + Word(random, 3, 8);
}

// Grows by bytes rather than by records: levels fill the text to 60% of the target, store products
// to 90% and localised texts the rest. For 1048576 bytes the first two limits are 629145 and
// 943718.
inline std::string SettingsDocument(size_t targetBytes = 1u << 20) {
   Random random(0x5E771265);
   // The size is tested before each record, so the last one runs past the target; the extra room
   // is for that and the closing brackets.
   Builder b(targetBytes + 4096);
   b.Open('{');
   b.Key("Version").Str("3.14.1");
   b.Key("ModelId").Str("settings_main");
   b.Key("Revision").Int(random.Range(1000, 99999));
   b.Key("Updated").Int(1700000000000 + random.Range(0, 100000000));
   b.Key("Audio").Open('{');
   b.Key("MusicOn").Bool(true).Key("SoundOn").Bool(true).Key("MusicVolume").Fixed(0.8, 2).Key("SoundVolume").Fixed(1.0, 1);
   b.Close('}');
   b.Key("GameCore").Open('{');
   b.Key("TimeoutOnSubsequentBoots").Int(3).Key("ContinueCost").Int(900).Key("ContinueMoves").Int(5);
   b.Key("BoosterPrices").Open('[');
   for (int i = 0; i < 6; ++i) b.Int(random.Range(1, 20) * 100);
   b.Close(']');
   b.Close('}');
   b.Key("Levels").Open('[');
   int level = 0;
   while (b.Size() < targetBytes * 6 / 10) {
      ++level;
      b.Open('{');
      b.Key("Id").Str("level_" + std::to_string(level));
      b.Key("Index").Int(level);
      b.Key("Name").Str(Utf8Name(random));
      b.Key("Moves").Int(random.Range(10, 60));
      // Draws tenths as an integer, so 300 becomes 30.0 and 18000 becomes 1800.0.
      b.Key("ParTime").Fixed(random.Range(300, 18000) / 10.0, 1);
      b.Key("Difficulty").Fixed(random.Unit(), 3);
      b.Key("Hard").Bool(random.Chance(15));
      b.Key("Boosters").Open('[');
      // The count is drawn once, in the loop's start, and then counted down; 0 leaves an empty
      // list.
      for (int64_t k = random.Range(0, 4); k > 0; --k) b.Str("booster_" + Word(random, 3, 7));
      b.Close(']');
      b.Key("Rewards").Open('{');
      b.Key("coin").Int(random.Range(1, 50) * 10);
      // These members are missing from some records, so the objects in the list do not all have
      // the same keys.
      if (random.Chance(30)) b.Key("paint_point").Int(random.Range(1, 5));
      if (random.Chance(10)) b.Key("chest").Str("chest_" + Word(random, 4, 6));
      b.Close('}');
      b.Key("Board").Open('{');
      b.Key("Width").Int(random.Range(5, 9)).Key("Height").Int(random.Range(6, 12));
      b.Key("Planks").Open('[');
      for (int64_t k = random.Range(3, 9); k > 0; --k) {
         b.Open('{');
         b.Key("X").Int(random.Range(0, 8)).Key("Y").Int(random.Range(0, 11)).Key("Length").Int(random.Range(2, 4));
         b.Key("Vertical").Bool(random.Chance(50)).Key("Weight").Fixed(random.Unit() * 4.0, 2);
         b.Close('}');
      }
      b.Close(']');
      b.Close('}');
      b.Close('}');
   }
   b.Close(']');
   b.Key("Store").Open('{');
   int product = 0;
   // Products are members of an object, unlike the levels in their list; the counter keeps their
   // keys distinct.
   while (b.Size() < targetBytes * 9 / 10) {
      ++product;
      b.Key("product_" + std::to_string(product)).Open('{');
      b.Key("Sku").Str("com.timber.tumble." + Word(random, 4, 10));
      // Drawn in cents: 99 becomes 0.99 and 9999 becomes 99.99.
      b.Key("Price").Fixed(random.Range(99, 9999) / 100.0, 2);
      b.Key("Currency").Str("USD");
      b.Key("Coins").Int(random.Range(1, 200) * 50);
      b.Key("Bonus").Fixed(random.Unit() * 0.5, 6);
      b.Key("BestValue").Bool(random.Chance(10));
      b.Key("Description").Str(Sentence(random, static_cast<int>(random.Range(3, 12))));
      // This is where the settings document gets its null values.
      b.Key("Null").Null();
      b.Close('}');
   }
   b.Close('}');
   b.Key("Localised").Open('{');
   int text = 0;
   while (b.Size() < targetBytes) {
      ++text;
      b.Key("TEXT_" + std::to_string(text)).Open('{');
      b.Key("en").Str(Sentence(random, static_cast<int>(random.Range(2, 10))));
      b.Key("de").Str(Utf8Name(random) + " " + Sentence(random, 3));
      b.Close('}');
   }
   b.Close('}');
   b.Close('}');
   return b.Take();
}

inline std::string TwitterLikeDocument(int statuses = 600) {
   Random random(0x7417732);
   Builder b(static_cast<size_t>(statuses) * 1400);
   b.Open('{');
   b.Key("statuses").Open('[');
   for (int i = 0; i < statuses; ++i) {
      // Ids of this size are above 2^53, so a reader that stores numbers as doubles would lose
      // their last digits; id_str holds the same digits as text.
      int64_t id = 505874924095815681 + random.Range(0, 1000000000);
      b.Open('{');
      b.Key("metadata").Open('{').Key("result_type").Str("recent").Key("iso_language_code").Str("ja").Close('}');
      b.Key("created_at").Str("Sun Aug 31 00:29:15 +0000 2014");
      b.Key("id").Int(id);
      b.Key("id_str").Str(std::to_string(id));
      b.Key("text").Str(EscapedText(random, static_cast<int>(random.Range(8, 40))));
      // Str does not escape, so the backslashes before the quotes and slashes are spelled out
      // here.
      b.Key("source").Str("<a href=\\\"http:\\/\\/twitter.com\\/download\\/iphone\\\" rel=\\\"nofollow\\\">Twitter for iPhone<\\/a>");
      b.Key("truncated").Bool(false);
      if (random.Chance(40)) {
         // The member is present in every status, as a number or as null, and the number is lower
         // than the status's own id.
         b.Key("in_reply_to_status_id").Int(id - random.Range(1, 100000));
      } else {
         b.Key("in_reply_to_status_id").Null();
      }
      b.Key("user").Open('{');
      // The upper end does not fit in a signed 32-bit integer.
      int64_t userId = random.Range(1000000, 2800000000);
      b.Key("id").Int(userId).Key("id_str").Str(std::to_string(userId));
      b.Key("name").Str(EscapedText(random, static_cast<int>(random.Range(2, 8))));
      b.Key("screen_name").Str(Word(random, 4, 12));
      // Can ask for 0 units, which gives an empty string.
      b.Key("location").Str(EscapedText(random, static_cast<int>(random.Range(0, 4))));
      b.Key("description").Str(EscapedText(random, static_cast<int>(random.Range(5, 30))));
      b.Key("url").Null();
      b.Key("protected").Bool(false);
      b.Key("followers_count").Int(random.Range(0, 5000));
      b.Key("friends_count").Int(random.Range(0, 5000));
      b.Key("favourites_count").Int(random.Range(0, 20000));
      b.Key("utc_offset").Null();
      b.Key("geo_enabled").Bool(random.Chance(20));
      b.Key("verified").Bool(false);
      b.Key("lang").Str("ja");
      b.Key("profile_background_color").Str("C0DEED");
      b.Key("profile_image_url").Str("http:\\/\\/pbs.twimg.com\\/profile_images\\/" + std::to_string(random.Range(1, 999999)) +
                                     "\\/" + Word(random, 6, 10) + "_normal.jpeg");
      b.Close('}');
      b.Key("geo").Null().Key("coordinates").Null().Key("place").Null();
      b.Key("retweet_count").Int(random.Range(0, 200));
      b.Key("favorite_count").Int(random.Range(0, 200));
      b.Key("entities").Open('{');
      b.Key("hashtags").Open('[');
      for (int64_t k = random.Range(0, 2); k > 0; --k) {
         b.Open('{').Key("text").Str(EscapedText(random, 3)).Key("indices").Open('[');
         // Kept in a variable because the second index is counted from it and must be larger.
         int64_t start = random.Range(0, 100);
         b.Int(start).Int(start + random.Range(2, 10)).Close(']').Close('}');
      }
      b.Close(']');
      b.Key("urls").Open('[').Close(']');
      b.Key("user_mentions").Open('[');
      for (int64_t k = random.Range(0, 2); k > 0; --k) {
         b.Open('{').Key("screen_name").Str(Word(random, 4, 10)).Key("id").Int(random.Range(1000000, 2800000000));
         b.Key("indices").Open('[').Int(0).Int(random.Range(5, 15)).Close(']').Close('}');
      }
      b.Close(']');
      b.Close('}');
      b.Key("favorited").Bool(false).Key("retweeted").Bool(false).Key("lang").Str("ja");
      b.Close('}');
   }
   b.Close(']');
   b.Key("search_metadata").Open('{');
   b.Key("completed_in").Fixed(0.087, 3).Key("max_id").Int(505874924095815681).Key("count").Int(statuses);
   b.Close('}');
   b.Close('}');
   return b.Take();
}

// Writes exactly the given number of points, split into rings of random length. The points form
// one random walk that carries on from ring to ring, and the rings are not closed back to their
// first point.
inline std::string CanadaLikeDocument(int points = 110000) {
   Random random(0xCA7ADA);
   // A point such as [-65.613616999999977,43.420273000000009] takes 41 characters with its comma.
   Builder b(static_cast<size_t>(points) * 42);
   b.Open('{');
   b.Key("type").Str("FeatureCollection");
   b.Key("features").Open('[').Open('{');
   b.Key("type").Str("Feature");
   b.Key("properties").Open('{').Key("name").Str("Canada").Close('}');
   b.Key("geometry").Open('{');
   b.Key("type").Str("Polygon");
   b.Key("coordinates").Open('[');
   double lon = -65.613616999999977;
   double lat = 43.420273000000009;
   int written = 0;
   while (written < points) {
      b.Open('[');
      // The last ring is cut to what is left, so it may have fewer than 20 points.
      int64_t ring = std::min<int64_t>(random.Range(20, 600), points - written);
      for (int64_t k = 0; k < ring; ++k, ++written) {
         // Unit is in [0, 1), so each step lies between -0.01 and just under 0.01.
         lon += (random.Unit() - 0.5) * 0.02;
         lat += (random.Unit() - 0.5) * 0.02;
         b.Open('[').Num(lon, 17).Num(lat, 17).Close(']');
      }
      b.Close(']');
   }
   b.Close(']');
   b.Close('}');
   // Closes the feature object and the list that were opened together above.
   b.Close('}').Close(']');
   b.Close('}');
   return b.Take();
}

// Writes tables of names keyed by id and a list of performances that refers to them. The id
// formulas appear once for the table and once for the reference, so a base, step or count has to
// change in both places.
inline std::string CitmLikeDocument(int performances = 2400) {
   Random random(0xC17A);
   Builder b(static_cast<size_t>(performances) * 700);
   b.Open('{');
   b.Key("areaNames").Open('{');
   // Keys run from 205705993 to 205706025 in steps of 2; the areaId values below use the same
   // formula with 0 to 16, so each one has a name here.
   for (int i = 0; i < 17; ++i) b.Key(std::to_string(205705993 + i * 2)).Str("Arri\\u00e8re-sc\\u00e8ne " + Word(random, 4, 8));
   b.Close('}');
   b.Key("audienceSubCategoryNames").Open('{').Key("337100890").Str("Abonn\\u00e9").Close('}');
   b.Key("blockNames").Open('{').Close('}');
   b.Key("events").Open('{');
   std::vector<int64_t> eventIds;
   for (int i = 0; i < 184; ++i) {
      int64_t id = 138586341 + i * 17;
      // Kept so that performances refer only to events that exist; the draw of 0 to 183 below must
      // match the 184 made here.
      eventIds.push_back(id);
      b.Key(std::to_string(id)).Open('{');
      b.Key("description").Null().Key("id").Int(id).Key("logo").Null();
      b.Key("name").Str(Sentence(random, static_cast<int>(random.Range(1, 5))));
      b.Key("subTopicIds").Open('[');
      // Offsets 0 to 20 match the 21 names written near the end. An id may come up twice in one
      // list.
      for (int64_t k = random.Range(1, 4); k > 0; --k) b.Int(337184262 + random.Range(0, 20));
      b.Close(']');
      b.Key("subjectCode").Null().Key("subtitle").Null();
      b.Key("topicIds").Open('[');
      for (int64_t k = random.Range(1, 3); k > 0; --k) b.Int(324846098 + random.Range(0, 20));
      b.Close(']');
      b.Close('}');
   }
   b.Close('}');
   b.Key("performances").Open('[');
   for (int i = 0; i < performances; ++i) {
      b.Open('{');
      b.Key("eventId").Int(eventIds[static_cast<size_t>(random.Range(0, 183))]);
      b.Key("id").Int(339887544 + i);
      b.Key("logo").Null().Key("name").Null();
      b.Key("prices").Open('[');
      // Drawn once and used for both lists below, so that prices and seat categories carry the
      // same seatCategoryId values.
      int64_t seats = random.Range(1, 5);
      for (int64_t k = 0; k < seats; ++k) {
         // Amounts are multiples of 250, from 2500 to 75000.
         b.Open('{').Key("amount").Int(random.Range(10, 300) * 250).Key("audienceSubCategoryId").Int(337100890);
         b.Key("seatCategoryId").Int(338937295 + k).Close('}');
      }
      b.Close(']');
      b.Key("seatCategories").Open('[');
      for (int64_t k = 0; k < seats; ++k) {
         b.Open('{').Key("areas").Open('[');
         for (int64_t a = random.Range(1, 6); a > 0; --a) {
            b.Open('{').Key("areaId").Int(205705993 + random.Range(0, 16) * 2).Key("blockIds").Open('[').Close(']').Close('}');
         }
         b.Close(']').Key("seatCategoryId").Int(338937295 + k).Close('}');
      }
      b.Close(']');
      b.Key("seatMapImage").Null();
      // A start time in milliseconds plus 0 to 400 whole days of 86400000 ms. The largest offset,
      // 34560000000, needs 64 bits, which Range's return type provides.
      b.Key("start").Int(1372615200000 + random.Range(0, 400) * 86400000);
      b.Key("venueCode").Str("PLEYEL_PLEYEL");
      b.Close('}');
   }
   b.Close(']');
   b.Key("seatCategoryNames").Open('{');
   // Names 64 categories, of which performances use only the first five.
   for (int i = 0; i < 64; ++i) b.Key(std::to_string(338937295 + i)).Str("Cat\\u00e9gorie " + std::to_string(i + 1));
   b.Close('}');
   b.Key("subTopicNames").Open('{');
   for (int i = 0; i < 21; ++i) b.Key(std::to_string(337184262 + i)).Str(Sentence(random, 2));
   b.Close('}');
   b.Key("topicNames").Open('{');
   for (int i = 0; i < 21; ++i) b.Key(std::to_string(324846098 + i)).Str(Sentence(random, 1));
   b.Close('}');
   b.Key("venueNames").Open('{').Key("PLEYEL_PLEYEL").Str("Salle Pleyel").Close('}');
   b.Close('}');
   return b.Take();
}

// scale 1 gives the benchmark's sizes; tests use a fraction.
inline std::vector<Document> AllDocuments(double scale = 1.0) {
   // The extra 1 keeps a tiny scale from giving an empty document; 600 at scale 0.5 becomes 301,
   // and at scale 1 it becomes 601.
   auto scaled = [scale](double n) { return static_cast<int>(n * scale) + 1; };
   return {
       {"settings", SettingsDocument(static_cast<size_t>((1u << 20) * scale) + 1024)},
       {"twitter", TwitterLikeDocument(scaled(600))},
       {"canada", CanadaLikeDocument(scaled(110000))},
       {"citm", CitmLikeDocument(scaled(2400))},
   };
}

}  // namespace JsonBench
