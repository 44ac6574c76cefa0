// Parses and writes the same documents with the SDK codec, RapidJSON (its DOM
// and Writer) and nlohmann::json, then prints the codec's time relative to
// each of the others (below 1 means the codec is faster).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench/core/json/JsonBenchDocuments.h"
#include "core/json/JsonSerializer.h"

namespace {

using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;

// The order here is shared with the parsers and writers arrays in main, which are indexed by the
// same library number. The names are also spelled out again in the ratio loop, so a name changed
// only here finds no time there and reads as 0.
const char* const kLibraries[] = {"codec", "rapidjson", "nlohmann"};

void ParseCodec(benchmark::State& state, const std::string& text) {
   for (auto _ : state) {
      JsonValue value = JsonSerializer::JsonDecode(text);
      benchmark::DoNotOptimize(value);
      // A null value counts as a refusal. The run is then flagged as failed, and RatioReporter
      // leaves it out of the ratios.
      if (value.IsNull()) state.SkipWithError("the codec refused the document");
   }
}

void WriteCodec(benchmark::State& state, const std::string& text) {
   // Decoded once before the loop, so that only the encoding is timed.
   JsonValue value = JsonSerializer::JsonDecode(text);
   for (auto _ : state) {
      std::optional<std::string> out = JsonSerializer::JsonEncode(value);
      benchmark::DoNotOptimize(out);
   }
}

void ParseRapid(benchmark::State& state, const std::string& text) {
   for (auto _ : state) {
      // Built and destroyed within each iteration, so the time includes allocating and freeing the
      // tree, as it does for the value in the other two parsers.
      rapidjson::Document document;
      document.Parse(text.data(), text.size());
      benchmark::DoNotOptimize(document);
      if (document.HasParseError()) state.SkipWithError("RapidJSON refused the document");
   }
}

void WriteRapid(benchmark::State& state, const std::string& text) {
   rapidjson::Document document;
   document.Parse(text.data(), text.size());
   for (auto _ : state) {
      // A fresh buffer each time makes its growth part of the figure, just as the other two
      // writers build a new string per iteration.
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      document.Accept(writer);
      benchmark::DoNotOptimize(buffer.GetString());
   }
}

void ParseNlohmann(benchmark::State& state, const std::string& text) {
   for (auto _ : state) {
      // The nullptr means no parser callback, and false turns exceptions off: bad text gives a
      // discarded value, which is tested below.
      nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
      benchmark::DoNotOptimize(value);
      if (value.is_discarded()) state.SkipWithError("nlohmann::json refused the document");
   }
}

void WriteNlohmann(benchmark::State& state, const std::string& text) {
   nlohmann::json value = nlohmann::json::parse(text);
   for (auto _ : state) {
      std::string out = value.dump();
      benchmark::DoNotOptimize(out);
   }
}

using BenchFunction = void (*)(benchmark::State&, const std::string&);

// Console output as usual; the median CPU time per benchmark is kept for the
// ratios (CPU time and the median are the steadiest on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
   void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& run : runs) {
         if (run.error_occurred) continue;
         // With repetitions the library reports every repetition and then aggregates such as mean
         // and median, of which only the median is kept. With one repetition there is no median,
         // so that single run is taken instead.
         const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
         const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
         if (!median && !single) continue;
         // The key is the registered name without the suffixes the library adds to the full name
         // for settings such as the minimum time, so it matches what Name() builds. Dividing by
         // the unit's multiplier gives seconds: 2.5 ms / 1000 = 0.0025.
         m_seconds[run.run_name.function_name] =
             run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
      ConsoleReporter::ReportRuns(runs);
   }

   double Seconds(const std::string& name) const {
      auto it = m_seconds.find(name);
      // 0 stands for "no figure"; main tests for it before dividing.
      return it == m_seconds.end() ? 0.0 : it->second;
   }

private:
   std::map<std::string, double> m_seconds;
};

// Registration and the ratio lookup both build their names here, so the two must keep using the
// same op, document and library strings.
std::string Name(const char* op, const std::string& document, const char* library) {
   return std::string(op) + "/" + document + "/" + library;
}

}  // namespace

int main(int argc, char** argv) {
   // Five interleaved repetitions unless told otherwise, so a burst of load
   // elsewhere does not land on one library only.
   std::vector<char*> args(argv, argv + argc);
   // Held as named strings because args keeps bare pointers into them, which must stay valid while
   // the arguments are parsed.
   std::string interleave = "--benchmark_enable_random_interleaving=true";
   std::string repetitions = "--benchmark_repetitions=5";
   std::string aggregates = "--benchmark_display_aggregates_only=true";
   // Placed right after the program name and ahead of the caller's own flags: the library reads
   // flags in order and the last one wins, so the command line can override these defaults.
   args.insert(args.begin() + 1, {interleave.data(), repetitions.data(), aggregates.data()});
   int count = static_cast<int>(args.size());
   // Initialize removes the flags it knows and lowers count, so whatever remains after the program
   // name is unrecognised.
   benchmark::Initialize(&count, args.data());
   argc = count;
   argv = args.data();
   if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

   const std::vector<JsonBench::Document> documents = JsonBench::AllDocuments();
   const BenchFunction parsers[] = {ParseCodec, ParseRapid, ParseNlohmann};
   const BenchFunction writers[] = {WriteCodec, WriteRapid, WriteNlohmann};
   for (const JsonBench::Document& document : documents) {
      std::printf("%-9s %8.1f KB\n", document.name.c_str(), document.text.size() / 1024.0);
      for (int op = 0; op < 2; ++op) {
         for (int lib = 0; lib < 3; ++lib) {
            BenchFunction function = op == 0 ? parsers[lib] : writers[lib];
            // Points into documents, which must therefore stay alive and unchanged until
            // RunSpecifiedBenchmarks has returned.
            const std::string* text = &document.text;
            benchmark::RegisterBenchmark(Name(op == 0 ? "Parse" : "Write", document.name, kLibraries[lib]).c_str(),
                                         [function, text](benchmark::State& state) {
                                            function(state, *text);
                                            // The writers are also credited with the size of the
                                            // source text, not of their own output, so the
                                            // throughput of all three libraries rests on the same
                                            // byte count.
                                            state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                                                    static_cast<int64_t>(text->size()));
                                         })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
         }
      }
   }

   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);

   std::printf("\nCodec time / other time (below 1: the codec is faster)\n");
   std::printf("%-10s %-6s %10s %10s\n", "document", "op", "rapidjson", "nlohmann");
   for (const JsonBench::Document& document : documents) {
      for (const char* op : {"Parse", "Write"}) {
         double codec = reporter.Seconds(Name(op, document.name, "codec"));
         double rapid = reporter.Seconds(Name(op, document.name, "rapidjson"));
         double nlohmann = reporter.Seconds(Name(op, document.name, "nlohmann"));
         if (codec <= 0.0) continue;  // filtered out or failed
         // 2 ms for the codec against 4 ms gives 0.50. A library without a time shows 0.00 rather
         // than dividing by zero.
         auto ratio = [codec](double other) { return other > 0.0 ? codec / other : 0.0; };
         std::printf("%-10s %-6s %10.2f %10.2f\n", document.name.c_str(), op, ratio(rapid), ratio(nlohmann));
      }
   }
   benchmark::Shutdown();
   return 0;
}
