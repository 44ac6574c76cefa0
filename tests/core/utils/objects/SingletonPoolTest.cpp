/*
 * Tests singletons, element pools and configuration assets on a running test engine. UtilsTest is
 * the common base: it resets singleton and logger state and gathers logged lines; PoolTest adds a
 * template with two possible parents, and ConfigTest a temporary content folder. Tests act, step
 * the engine with Frames() where a scene load or a deferred destruction has to take effect, then
 * compare pointers, counters and log lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/utils/objects/GenericConfig.h"
#include "core/json/JsonSerializer.h"
#include "core/utils/objects/MonoSingleton.h"
#include "core/utils/collections/Pool.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "core/utils/objects/SerializableScriptableReference.h"
#include "core/utils/objects/Singleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Resources.h"
#include "tests/engine/runtime/EngineFixture.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonValue;

namespace {

class AudioHub : public ZUDiru::Utils::MonoSingleton<AudioHub> {
public:
    // Names the object that Instance() creates and appears in the error lines below, which are
    // compared in full, so a change here must be made in those strings too.
    static constexpr const char* TypeName = "VLAudio.AudioHub";
    static inline int s_inits = 0;

protected:
    // Counting calls lets the tests tell a second initialisation from a second read of the same
    // instance.
    void Init() override { ++s_inits; }
};

class Registry : public ZUDiru::Utils::Singleton<Registry> {
public:
    static inline int s_inits = 0;

protected:
    void Init() override { ++s_inits; }
};

class Plank : public engine::Behaviour {};

// Engine, logger and singleton state fresh for each test; error lines collected.
class UtilsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        // The listener holds a pointer to this fixture, so it must not be called once the test
        // object is gone. It is added after the reset, so the reset cannot affect it.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        AudioHub::ResetForTests();
        // The counter is a static of the test class; without this, counts from an earlier test in
        // the same process would add up.
        AudioHub::s_inits = 0;
        Registry::ResetForTests();
        Registry::s_inits = 0;
    }
    void TearDown() override {
        // The engine stops before the logger is reset, while the lines vector is still alive to
        // receive what the shutdown logs.
        EngineTest::TearDown();
        AudioHub::ResetForTests();
        Debugger::ResetForTests();
    }
    // Compares whole lines, prefix included; a part of a message does not match.
    bool HasLine(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> lines;
};

TEST_F(UtilsTest, InstanceCreatesANamedObjectThatSurvivesASingleLoadAndInitialisesOnce) {
    // The scene builds nothing, so whatever is there after the load was carried over.
    engine::SceneManager::RegisterScene("Next", [] {});
    EXPECT_FALSE(AudioHub::Exist());
    EXPECT_FALSE(engine::GameObject::Find("VLAudio.AudioHub"));

    AudioHub* hub = AudioHub::Instance();
    ASSERT_NE(hub, nullptr);
    // The handle turns false when its object is destroyed, so survival can be checked without
    // touching a dangling pointer.
    engine::Handle<AudioHub> held(hub);
    EXPECT_TRUE(AudioHub::isTemporaryInstance());
    EXPECT_EQ(hub->gameObject()->name(), "VLAudio.AudioHub");
    EXPECT_EQ(AudioHub::Instance(), hub);
    EXPECT_EQ(AudioHub::s_inits, 1);

    engine::SceneManager::LoadScene("Next", engine::LoadSceneMode::Single);
    Frames(2);
    ASSERT_TRUE(held);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Next");
    EXPECT_EQ(AudioHub::Instance(), held.get());
    // Still 1: the load neither replaced the instance nor initialised it again.
    EXPECT_EQ(AudioHub::s_inits, 1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(UtilsTest, SceneSingletonIsFoundAndASecondOneLosesItsComponent) {
    AudioHub* foundDuringBuild = nullptr;
    engine::SceneManager::RegisterScene("Level", [&foundDuringBuild] {
        // First must be placed before Instance() is asked, otherwise Instance() would have to
        // create an object of its own and First would be the duplicate.
        engine::GameObject::Create("First")->AddComponent<AudioHub>();
        // Asked before the placed object has woken up: found, not created.
        foundDuringBuild = AudioHub::Instance();
        engine::GameObject::Create("Second")->AddComponent<AudioHub>();
    });
    engine::SceneManager::LoadScene("Level", engine::LoadSceneMode::Single);
    Frames(1);

    auto first = engine::GameObject::Find("First");
    auto second = engine::GameObject::Find("Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(foundDuringBuild, first->GetComponent<AudioHub>().get());
    EXPECT_EQ(AudioHub::Instance(), foundDuringBuild);
    // Just the duplicate component goes; its object Second is still found above.
    EXPECT_FALSE(second->GetComponent<AudioHub>());
    EXPECT_FALSE(AudioHub::isTemporaryInstance());
    // Two components were added but one Init ran, so the duplicate is turned away before
    // initialising.
    EXPECT_EQ(AudioHub::s_inits, 1);
    EXPECT_TRUE(HasLine("ERROR DEFAULT :: Another instance of VLAudio.AudioHub is already exist! Destroying self..."));
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(UtilsTest, AReplacedSingletonIsInitialisedAndKeptAgain) {
    engine::SceneManager::RegisterScene("Next", [] {});
    AudioHub* hub = AudioHub::Instance();
    ASSERT_NE(hub, nullptr);
    // Destroy is deferred, so a frame has to pass before Exist() can answer false.
    engine::Object::Destroy(hub->gameObject());
    Frames(1);
    EXPECT_FALSE(AudioHub::Exist());

    // A replacement placed by hand wakes up and takes over.
    auto replacement = engine::GameObject::Create("Replacement")->AddComponent<AudioHub>();
    EXPECT_EQ(AudioHub::Instance(), replacement.get());
    // One Init for the created instance and one for the replacement.
    EXPECT_EQ(AudioHub::s_inits, 2);

    // A component placed by hand must outlive a single load just as a created one does.
    engine::SceneManager::LoadScene("Next", engine::LoadSceneMode::Single);
    Frames(1);
    EXPECT_TRUE(replacement);

    // Immediate destruction needs no frame: the next Instance() already builds and initialises a
    // third one.
    engine::Object::DestroyImmediate(replacement->gameObject());
    ASSERT_NE(AudioHub::Instance(), nullptr);
    EXPECT_EQ(AudioHub::s_inits, 3);
}

TEST_F(UtilsTest, NothingIsFoundOrCreatedOnceTheApplicationQuits) {
    AudioHub::Instance();
    engine::Engine::Shutdown();
    // Drops whatever the shutdown logged, so the comparison below sees just the line from
    // Instance().
    lines.clear();

    EXPECT_EQ(AudioHub::Instance(), nullptr);
    EXPECT_FALSE(engine::GameObject::Find("VLAudio.AudioHub"));
    EXPECT_EQ(lines, std::vector<std::string>{
                         "ERROR DEFAULT :: Application is quitting, cannot create instance of VLAudio.AudioHub"});
    EXPECT_EQ(AudioHub::s_inits, 1);
}

TEST_F(UtilsTest, PlainSingletonIsMadeAndInitialisedOnce) {
    // Exist() must answer without creating anything; creation is left to Instance().
    EXPECT_FALSE(Registry::Exist());
    Registry* first = Registry::Instance();
    EXPECT_TRUE(Registry::Exist());
    EXPECT_EQ(Registry::Instance(), first);
    EXPECT_EQ(Registry::s_inits, 1);
}

// ---- pools ----

class PoolTest : public UtilsTest {
protected:
    void SetUp() override {
        UtilsTest::SetUp();
        // The template is itself a live Plank in the scene, so searches by type count it along
        // with the copies.
        auto templateObject = engine::GameObject::Create("Plank");
        prefab = templateObject->AddComponent<Plank>();
        root = engine::GameObject::Create("PoolRoot");
        other = engine::GameObject::Create("Board");
    }
    engine::Transform* Root() const { return root->transform(); }

    engine::Handle<Plank> prefab;
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::GameObject> other;
};

TEST_F(PoolTest, CopiesWaitUnderThePoolAndGrowOnDemand) {
    // The first argument lets the pool make copies once its queue is empty; the third is the
    // number made up front, here 2.
    VLGameCore::Pool<Plank> pool(true, prefab.get(), 2, Root());
    ASSERT_EQ(Root()->childCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Root()->GetChild(i)->gameObject()->name(), "Plank");
        EXPECT_FALSE(Root()->GetChild(i)->gameObject()->activeSelf());
    }

    // A given parent takes the element over, while null leaves it under the pool's own parent, as
    // the parent checks below show.
    auto a = pool.GetElement(other->transform(), false);
    auto b = pool.GetElement(nullptr, false);
    auto c = pool.GetElement();  // queue empty: a new copy
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a.get() != b.get() && b.get() != c.get() && a.get() != c.get());
    EXPECT_EQ(a->transform()->parent(), other->transform());
    EXPECT_EQ(b->transform()->parent(), Root());
    EXPECT_EQ(c->gameObject()->name(), "Plank");
    EXPECT_TRUE(a->gameObject()->activeSelf() && c->gameObject()->activeSelf());

    // This pool may not grow and starts with no copies, so it has nothing to hand out.
    VLGameCore::Pool<Plank> fixed(false, prefab.get(), 0, Root());
    EXPECT_FALSE(fixed.GetElement());
    // The element was made by the other pool. It is accepted all the same, switched off and moved
    // from Board to this pool's parent, and becomes the one element waiting here.
    fixed.ReturnElement(a.get());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), Root());
    EXPECT_EQ(fixed.GetElement().get(), a.get());
    EXPECT_FALSE(fixed.GetElement());
}

TEST_F(PoolTest, RepeatedReturnIsIgnoredByTheGameCorePoolOnly) {
    // With one copy and no growth, a double entry in the queue would show up as a second
    // successful GetElement().
    VLGameCore::Pool<Plank> core(false, prefab.get(), 1, Root());
    auto element = core.GetElement();
    core.ReturnElement(element.get());
    core.ReturnElement(element.get());
    EXPECT_EQ(core.GetElement().get(), element.get());
    EXPECT_FALSE(core.GetElement());

    VLGrid::Pool<Plank> grid(false, prefab.get(), 1, Root());
    auto gridElement = grid.GetElement();
    grid.ReturnElement(gridElement.get());
    // Here the second return is queued as well, so the next two calls hand out the same element
    // twice. Code using this pool must return each element once per hand-out.
    grid.ReturnElement(gridElement.get());
    EXPECT_EQ(grid.GetElement().get(), gridElement.get());
    EXPECT_EQ(grid.GetElement().get(), gridElement.get());
}

TEST_F(PoolTest, ClearDestroysTheWaitingCopiesAndLeavesHandedOutOnes) {
    VLGameCore::Pool<Plank> core(false, prefab.get(), 3, Root());
    // Different parents let each child count below speak for one pool.
    VLGrid::Pool<Plank> grid(false, prefab.get(), 2, other->transform());
    auto out = core.GetElement(nullptr, false);
    // Without a parent given, the element still sits under the root, where it would spoil the
    // child count of 0 expected below.
    out->transform()->SetParent(nullptr);
    core.Clear();
    grid.Clear();
    Frames(1);

    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(other->transform()->childCount(), 0);
    EXPECT_TRUE(out && out->gameObject()->activeSelf());
    // Five copies were made, 3 and 2; the four that were waiting are destroyed.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Plank>(true).size(), 2u);  // the template and the one handed out
    EXPECT_FALSE(core.GetElement());
    // The cleared pool takes elements back afterwards.
    core.ReturnElement(out.get());
    EXPECT_EQ(core.GetElement().get(), out.get());
}

// ---- configuration assets ----

class TuningConfig : public VLGameCore::GenericConfig<TuningConfig> {
public:
    static constexpr const char* TypeName = "TuningConfig";
    float speed = 0.0f;
    // A missing "speed" leaves the field unchanged; success depends on the JSON being a table.
    bool FromJson(const JsonValue& json) override {
        if (const JsonValue* v = json.Find("speed")) speed = v->ToFloat();
        return json.IsTable();
    }
};

class TestVariant : public SerializableScriptableObject {
public:
    static constexpr const char* TypeName = "TestVariant";
    int32_t moves = 0;
    // The base part is read first, and its failure stops the read before moves is touched. A
    // missing "moves" keeps the old value.
    bool FromJson(const JsonValue& json) override {
        if (!SerializableScriptableObject::FromJson(json)) return false;
        if (const JsonValue* v = json.Find("moves")) moves = v->ToInt32();
        return true;
    }
};

class OtherAsset : public SerializableScriptableObject {
public:
    static constexpr const char* TypeName = "OtherAsset";
};

class ConfigTest : public UtilsTest {
protected:
    void SetUp() override {
        UtilsTest::SetUp();
        // Test name and process id keep tests that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("tt_config_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Resources::SetContentRoot(dir.string());
        // Assets cached under an earlier content root must not answer for this one.
        engine::Resources::ClearCache();
        TuningConfig::ResetForTests();
        SerializableScriptableMapper::ResetForTests();
        // Registered types are cleared apart from the mapper itself, so each test has to register
        // what it looks up.
        SerializableScriptableMapper::ClearTypesForTests();
    }
    void TearDown() override {
        TuningConfig::ResetForTests();
        SerializableScriptableMapper::ResetForTests();
        SerializableScriptableMapper::ClearTypesForTests();
        engine::Resources::ClearCache();
        UtilsTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& relative, const std::string& text) const {
        // The stream creates files but not folders, so the parent comes first. The temporary
        // stream closes at the end of its statement, which leaves the file complete for the next
        // read.
        std::filesystem::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative) << text;
    }
    std::filesystem::path dir;
};

TEST_F(ConfigTest, MissingAssetIsAnErrorAndTheNextReadLooksAgainUnderConfigs) {
    EXPECT_EQ(TuningConfig::Instance(), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 matches just a line that begins with the prefix.
    EXPECT_EQ(lines[0].rfind("ERROR DEFAULT :: ", 0), 0u);
    EXPECT_NE(lines[0].find("TuningConfig"), std::string::npos);

    Write("Configs/TuningConfig.json", R"({"speed": 2.5})");
    // Nothing is reset in between, so a failed read must not be remembered.
    TuningConfig* config = TuningConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->speed, 2.5f);
    EXPECT_EQ(TuningConfig::Instance(), config);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ConfigTest, MapperFindsByClientIdAndTypeAndReferencesRelink) {
    SerializableScriptableMapper::RegisterType<TestVariant>();
    SerializableScriptableMapper::RegisterType<OtherAsset>();
    Write("SerializableScriptableMapper.json", R"({"m_lookupTable": [
        {"type": "TestVariant", "m_clientId": "a", "moves": 3},
        {"type": "OtherAsset", "m_clientId": "b"},
        {"type": "Unknown", "m_clientId": "u"},
        {"type": "TestVariant", "path": "Levels/c"}]})");
    Write("Levels/c.json", R"({"m_clientId": "c", "moves": 7})");

    // Types and files have to be in place before this first read, because entries are built from
    // them here.
    SerializableScriptableMapper* mapper = SerializableScriptableMapper::Instance();
    ASSERT_NE(mapper, nullptr);
    // Four entries give three objects: "Unknown" was not registered and is skipped without failing
    // the rest.
    EXPECT_EQ(mapper->LookupTable().size(), 3u);
    auto a = mapper->FindObject<TestVariant>("a");
    auto c = mapper->FindObject<TestVariant>("c");
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->moves, 3);
    EXPECT_EQ(c->moves, 7);
    // The id exists but belongs to an OtherAsset; id and type must both match.
    EXPECT_FALSE(mapper->FindObject<TestVariant>("b"));
    EXPECT_TRUE(mapper->FindObject<OtherAsset>("b"));
    EXPECT_EQ(mapper->FindObject<TestVariant>([](const TestVariant& v) { return v.moves > 5; }), c);
    // The result keeps the order of the table.
    EXPECT_EQ(mapper->GetAllObjectsOfType<TestVariant>(), (std::vector<std::shared_ptr<TestVariant>>{a, c}));

    auto reference = SerializableScriptableReference<TestVariant>::FromJson(
        ZUDiru::Utils::JsonSerializer::JsonDecode(R"({"m_clientId": "a"})"));
    EXPECT_FALSE(reference);  // not linked before the first read
    EXPECT_EQ(reference.Value(), a);
    EXPECT_TRUE(reference);
    EXPECT_TRUE(reference == a.get());
    // The linked asset's id changed: the next read finds the asset that now carries "a".
    a->SetClientId("z");
    c->SetClientId("a");
    // The stored id decides, not the linked object: a now answers to "z", so the old link is given
    // up and the id is looked up again.
    EXPECT_EQ(reference.Value(), c);
    // The id is written out, not the asset, so relinking leaves the JSON unchanged.
    EXPECT_EQ(reference.ToJson(), ZUDiru::Utils::JsonSerializer::JsonDecode(R"({"m_clientId": "a"})"));

    EXPECT_EQ(SerializableScriptableReference<TestVariant>().Value(), nullptr);
    EXPECT_EQ(SerializableScriptableReference<TestVariant>(std::shared_ptr<TestVariant>()).ClientId(), "");
}

}  // namespace
