// A full save of the game's buckets (the SDK's and the game's own), every
// bucket changed, into the in-memory preference store, so the figure is the
// save store's own CPU work: encoding, gzip, Base64, the log line; the
// preference file's commit is not in it. Also the matching load at start-up and
// one small bucket's gzip on its own. Goal: a full save at most 1 ms of CPU.
//
// The allocator is held where the game's process has it when it saves: glibc
// raises its trim and mapping thresholds once a large mapped block is freed,
// which the game has not done by then. At those starting thresholds a large
// block freed at the top of the heap goes back to the system, so a zlib stream
// set up afresh for each bucket touches new pages each time, as it does in the
// game (measured there at about 100 µs for a small bucket).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save/BucketBase.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/game/ProjectSaveDataInterface.h"
#include "core/utils/Compression.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

namespace {

using ZUDiru::SaveData::BucketPtr;
using ZUDiru::SaveData::KeyBucketTable;
using ZUDiru::SaveData::SaveDataManager;
using ZUDiru::Utils::JsonValue;

// A value of the kind a player's save holds under a key: counters, flags, time
// stamps as text, short ids.
JsonValue ValueFor(const std::string& key, int index) {
    if (key.find("time") != std::string::npos || key.find("duration") != std::string::npos)
        return JsonValue(std::to_string(1798400000000LL + index * 7919LL));
    if (key.find("version") != std::string::npos) return JsonValue(std::string("1.0.0.2375"));
    if (key.find("id") != std::string::npos || key.find("ID") != std::string::npos)
        return JsonValue(std::string("9F86D081884C7D659A2FEAA0C55AD015"));
    if (key.find("revenue") != std::string::npos) return JsonValue(0.0125f * static_cast<float>(index));
    return JsonValue(static_cast<int32_t>(index * 37 % 1000));
}

// Save data as after some play: every registered key of every bucket holds a
// value, with a few sub-keyed entries (level attempts, a consent answer).
struct PlayedSave {
    PlayedSave() {
        engine::Engine::Reset();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        game = engine::GameObject::Create("Game")->AddComponent<ProjectSaveDataInterface>();
        saveData = std::make_unique<SaveDataManager>();
        saveData->Initialise(game.get(), {});
        int index = 1;
        for (const BucketPtr& bucket : saveData->GetBuckets()) {
            KeyBucketTable keys;
            bucket->AddKeys(keys);
            for (const auto& entry : keys) bucket->SetValue(entry.first, ValueFor(entry.first, index++));
        }
        for (int level = 1; level <= 12; ++level)
            saveData->SetInt("LEVEL_ATTEMPT_COUNT", "level_" + std::to_string(level), level % 4);
        saveData->SetBool("agreed_", "1.0", true);
        saveData->SetLong("time_agreed_", "1.0", 1798400000000LL);
        saveData->Save();
    }
    ~PlayedSave() {
        saveData.reset();
        engine::Engine::Reset();
        platform::Prefs::Reset();
    }

    // Marks every bucket changed without changing what it holds (a copy of one
    // value each, far below the timer's own pause and resume).
    void TouchEveryBucket() {
        for (const BucketPtr& bucket : saveData->GetBuckets()) {
            auto& data = bucket->GetData();
            if (data.empty()) continue;
            const auto first = data.begin();
            bucket->SetValue(first->first, first->second);
        }
    }

    size_t StoredBytes() const {
        size_t stored = 0;
        for (const BucketPtr& bucket : saveData->GetBuckets()) stored += store->GetString(bucket->GetBucketKey()).size();
        return stored;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
    engine::Handle<ProjectSaveDataInterface> game;
    std::unique_ptr<SaveDataManager> saveData;
};

void BM_FullSave(benchmark::State& state) {
    PlayedSave save;
    for (auto _ : state) {
        save.TouchEveryBucket();
        save.saveData->Save();
    }
    state.counters["buckets"] = static_cast<double>(save.saveData->GetBuckets().size());
    state.counters["stored_bytes"] = static_cast<double>(save.StoredBytes());
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMicrosecond);

// The heap as a running game leaves it: many small live blocks with small free
// holes between them, which serve the save's small allocations, and a free top.
class GameHeap {
public:
    GameHeap() {
        m_live.reserve(kBlocks);
        std::vector<std::unique_ptr<char[]>> holes;
        holes.reserve(kBlocks);
        for (size_t i = 0; i < 2 * kBlocks; ++i) {
            const size_t size = 16u + (i * 7919u) % 1000u;
            std::unique_ptr<char[]> block(new char[size]);
            block[0] = static_cast<char>(i);
            (i % 2 ? holes : m_live).push_back(std::move(block));
        }
    }

private:
    static constexpr size_t kBlocks = 40000;
    std::vector<std::unique_ptr<char[]>> m_live;
};

// The full save as the game meets it: in that heap, with more memory touched
// between two saves than the caches hold.
void BM_FullSaveCold(benchmark::State& state) {
    PlayedSave save;
    GameHeap heap;
    std::vector<char> elsewhere(32u << 20);
    for (auto _ : state) {
        state.PauseTiming();
        save.TouchEveryBucket();
        for (size_t at = 0; at < elsewhere.size(); at += 64) elsewhere[at] = static_cast<char>(at);
        benchmark::DoNotOptimize(elsewhere.data());
        state.ResumeTiming();
        save.saveData->Save();
    }
}
BENCHMARK(BM_FullSaveCold)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_LoadAllBuckets(benchmark::State& state) {
    PlayedSave save;
    for (auto _ : state) {
        for (const BucketPtr& bucket : save.saveData->GetBuckets()) bucket->LoadFromDisk();
    }
}
BENCHMARK(BM_LoadAllBuckets)->Unit(benchmark::kMicrosecond);

// The 17-byte table of one small bucket: {"RATING_SHOWN":1}.
void BM_CompressSmallBucket(benchmark::State& state) {
    const std::string table = "{\"RATING_SHOWN\":1}";
    for (auto _ : state) {
        std::string packed = ZUDiru::Utils::Compression::CompressStringGZip(table);
        benchmark::DoNotOptimize(packed);
    }
}
BENCHMARK(BM_CompressSmallBucket)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // glibc's starting values, held so that nothing this program frees moves them.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
