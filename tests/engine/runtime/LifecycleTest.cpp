/*
 * Pins down the life of objects and components: the order of their hooks, when deferred and
 * immediate destruction take effect, and how lookups, parenting and scenes treat inactive or dying
 * objects. Tests act on the scene, run a frame and compare the trace of hook calls left by
 * Recorder components. Awake and OnEnable run inside the call that activates a component, whereas
 * Start waits for a frame, so many tests take the trace both before and after stepping. Several
 * tests destroy objects from inside hooks, because there the destruction code is entered again
 * before it has finished.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

class EngineLifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TakeTrace();
    }
    // Frames without fixed steps, so traces stay short.
    static void Frame() {
        // With a fixed step this long, 0.01 seconds never add up to one, so FixedUpdate stays out
        // of the trace.
        Time::SetFixedDeltaTime(1000.0f);
        Engine::Step(0.01);
    }
};

TEST_F(EngineLifecycleTest, HookOrderFromCreationToDestroy) {
    auto r = MakeRecorder("A");
    EXPECT_THAT(TakeTrace(), ElementsAre("A.Awake", "A.OnEnable"));  // inside AddComponent, no Start

    Engine::Step(0.02);
    // Start comes before the first FixedUpdate, and the initial focus message follows the other
    // passes of the first frame.
    EXPECT_THAT(TakeTrace(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.Focus(true)"));

    Engine::Step(0.02);
    EXPECT_THAT(TakeTrace(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));

    Object::Destroy(r->gameObject());
    EXPECT_TRUE(r);  // still there until the end of the frame
    Engine::Step(0.02);
    // The object still gets a full frame of updates; destruction comes after LateUpdate.
    EXPECT_THAT(TakeTrace(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
    EXPECT_FALSE(r);
}

class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    Handle<Recorder> spawned;

protected:
    void Update() override {
        Recorder::Update();
        // The handle reads null until the first spawn, so this adds one component and not one per
        // frame.
        if (!spawned) spawned = gameObject()->AddComponent<Recorder>("B");
    }
};

TEST_F(EngineLifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>("S");
    TakeTrace();
    Frame();
    // B wakes in the middle of S.Update, because AddComponent runs those hooks at once. It has not
    // started yet, so it gets no LateUpdate this frame, but the focus message does reach it.
    EXPECT_THAT(TakeTrace(), ElementsAre("S.Start", "S.Update", "B.Awake", "B.OnEnable", "S.LateUpdate", "S.Focus(true)",
                                         "B.Focus(true)"));
    Frame();
    // B starts before any Update of this frame, then follows S in each pass.
    EXPECT_THAT(TakeTrace(), ElementsAre("B.Start", "S.Update", "B.Update", "S.LateUpdate", "B.LateUpdate"));
}

// Only Update, so the other passes learn to pass it by.
class UpdateOnly : public Behaviour {
public:
    explicit UpdateOnly(std::string l) : label(std::move(l)) {}
    std::string label;

protected:
    void Update() override { Trace().push_back(label + ".Update"); }
};

TEST_F(EngineLifecycleTest, PassesKeepTheirBehavioursThroughDisablingDestroyingAndCompaction) {
    auto quiet = GameObject::Create("quiet")->AddComponent<Host>();  // no hooks at all
    auto a = GameObject::Create("a")->AddComponent<UpdateOnly>("A");
    auto b = MakeRecorder("B");
    auto c = GameObject::Create("c")->AddComponent<UpdateOnly>("C");
    Frame();
    // The extra frames let the passes find out which hooks each behaviour has before the trace
    // that counts.
    Frame();
    TakeTrace();
    Frame();
    EXPECT_THAT(TakeTrace(), ElementsAre("A.Update", "B.Update", "C.Update", "B.LateUpdate"));

    // The registry closes up behind the destroyed ones; the others keep what was learnt of them.
    Object::Destroy(quiet.get());
    Object::Destroy(a.get());
    // This frame still updates A, since the destroys take effect at its end. The trace is dropped
    // and the next frame shows the result.
    Frame();
    TakeTrace();
    Frame();
    EXPECT_THAT(TakeTrace(), ElementsAre("B.Update", "C.Update", "B.LateUpdate"));

    b->SetEnabled(false);
    c->gameObject()->SetActive(false);
    Frame();
    // C leaves no entry as it records nothing but Update, and neither of them is updated while
    // switched off.
    EXPECT_THAT(TakeTrace(), ElementsAre("B.OnDisable"));
    b->SetEnabled(true);
    c->gameObject()->SetActive(true);
    TakeTrace();
    Frame();
    // The old order returns, and B.Start does not appear again: a behaviour starts once, however
    // often it is switched off and on.
    EXPECT_THAT(TakeTrace(), ElementsAre("B.Update", "C.Update", "B.LateUpdate"));
}

TEST_F(EngineLifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    auto r = MakeRecorder("A", /*active=*/false);
    Frame();
    EXPECT_TRUE(TakeTrace().empty());

    r->gameObject()->SetActive(true);
    EXPECT_THAT(TakeTrace(), ElementsAre("A.Awake", "A.OnEnable"));
    Frame();
    EXPECT_THAT(TakeTrace(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));

    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    EXPECT_THAT(TakeTrace(), ElementsAre("A.OnDisable", "A.OnEnable"));  // no second Awake or Start
    Frame();
    EXPECT_THAT(TakeTrace(), ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(EngineLifecycleTest, ChildUnderInactiveParentWaitsForTheParent) {
    auto parent = GameObject::Create("P");
    parent->SetActive(false);
    auto child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>("C");
    // The child's own flag stays true; it is the inactive parent that keeps it from waking, even
    // when a component is added.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(TakeTrace().empty());

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_THAT(TakeTrace(), ElementsAre("C.Awake", "C.OnEnable"));
}

TEST_F(EngineLifecycleTest, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    auto go = GameObject::Create("D");
    // Deactivated first, so the component can be disabled before Awake and OnEnable would run.
    go->SetActive(false);
    auto r = go->AddComponent<Recorder>("D");
    r->SetEnabled(false);
    go->SetActive(true);
    // Awake depends on the object being active and OnEnable on the component being enabled, so
    // just the first runs.
    EXPECT_THAT(TakeTrace(), ElementsAre("D.Awake"));
    Frame();
    EXPECT_THAT(TakeTrace(), ElementsAre("D.Focus(true)"));  // messages reach disabled behaviours
    r->SetEnabled(true);
    EXPECT_THAT(TakeTrace(), ElementsAre("D.OnEnable"));
    Frame();
    EXPECT_THAT(TakeTrace(), ElementsAre("D.Start", "D.Update", "D.LateUpdate"));
}

TEST_F(EngineLifecycleTest, HandlesReadNullAfterDestroyImmediate) {
    auto parent = GameObject::Create("P");
    auto child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto rc = child->AddComponent<Recorder>("C");
    // A handle to a base type must go null along with the original, although it has a different
    // static type.
    Handle<Behaviour> asBase = rc;
    Handle<Transform> t = child->transform();
    TakeTrace();

    // Takes the whole tree down before it returns, so the child, its component and its transform
    // are gone without a frame.
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(t);
    EXPECT_TRUE(rc == nullptr);
    EXPECT_THAT(TakeTrace(), ElementsAre("C.OnDisable", "C.OnDestroy"));
    EXPECT_FALSE(GameObject::Find("C"));
}

TEST_F(EngineLifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto go = GameObject::Create("G");
    auto a = go->AddComponent<Recorder>("A");
    auto b = go->AddComponent<Recorder>("B");
    TakeTrace();
    Object::Destroy(a);
    // Both requests are waiting in the same frame, and the count below shows that OnDestroy still
    // runs once.
    Object::Destroy(a);  // twice: one destroy
    Engine::Step(0.01);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(go);
    EXPECT_EQ(go->GetComponent<Recorder>(), b.get());
    auto trace = TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.OnDestroy"), 1);

    // An object cannot exist without its transform, so this is refused with an error in the log.
    Object::Destroy(go->transform());
    EXPECT_TRUE(Logged(LogLevel::Error, "Transform"));
}

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("update failed"); }
};

TEST_F(EngineLifecycleTest, ThrowingHookIsLoggedAndOthersStillRun) {
    GameObject::Create("T")->AddComponent<Thrower>();
    MakeRecorder("A");
    TakeTrace();
    // The thrower was created first, so A.Update in the trace shows that the pass carried on after
    // the exception.
    Engine::Step(0.01);
    EXPECT_TRUE(Logged(LogLevel::Error, "update failed"));
    auto trace = TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "A.Update"), trace.end());
}

class Marker : public Behaviour {};
class OtherMarker : public Behaviour {};

TEST_F(EngineLifecycleTest, FindsByNameTypeChildrenAndParents) {
    auto first = GameObject::Create("Item");
    auto second = GameObject::Create("Item");
    auto m1 = first->AddComponent<Marker>();
    auto m2 = second->AddComponent<Marker>();
    first->SetActive(false);

    // Lookups pass over inactive objects unless told otherwise, so the second Item is found
    // although the first is older. With `true`, m1 comes first again.
    EXPECT_EQ(GameObject::Find("Item"), second.get());
    EXPECT_EQ(Object::FindObjectOfType<Marker>(), m2.get());
    EXPECT_EQ(Object::FindObjectOfType<Marker>(true), m1.get());
    EXPECT_EQ(Object::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_FALSE(Object::FindObjectOfType<OtherMarker>());

    auto root = GameObject::Create("Root");
    auto mid = GameObject::Create("Mid");
    auto leaf = GameObject::Create("Leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto leafMarker = leaf->AddComponent<OtherMarker>();
    auto rootMarker = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), leafMarker.get());
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), rootMarker.get());
    // A name with slashes is a path from a root object, while Transform::Find takes a path below
    // itself, so Root is left out there.
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf.get());
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());

    mid->SetActive(false);
    EXPECT_FALSE(root->GetComponentInChildren<OtherMarker>());
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(true), leafMarker.get());
    // The markers on Root and Leaf. Transforms are not behaviours and do not count.
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 2u);
    EXPECT_FALSE(GameObject::Find("Leaf"));
    // Leaf itself was not switched off, but an inactive parent on the way hides it from both kinds
    // of search.
    EXPECT_FALSE(GameObject::Find("Root/Mid/Leaf"));
}

TEST_F(EngineLifecycleTest, DeferredDestroysRequestedInOnDestroyRunInTheSameFrame) {
    struct Chain : public Behaviour {
        Handle<GameObject> next;
        // Runs while the end-of-frame destroys are being worked through, so this request joins a
        // queue already in use and must still be handled in the same frame.
        void OnDestroy() override { Object::Destroy(next); }
    };
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    Object::Destroy(a);
    Engine::Step(0.01);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(EngineLifecycleTest, DestroyingTheParentFromADyingChildsHooksIsSafe) {
    struct KillsParent : public Recorder {
        using Recorder::Recorder;
        bool inDisable = true;
        void OnDisable() override {
            Recorder::OnDisable();
            // The parent's tree includes the child whose destruction is under way, so the same
            // object is reached a second time from within its own hook.
            if (inDisable) Object::DestroyImmediate(transform()->parent()->gameObject());
        }
        void OnDestroy() override {
            Recorder::OnDestroy();
            if (!inDisable) Object::DestroyImmediate(transform()->parent()->gameObject());
        }
    };
    for (bool inDisable : {true, false}) {
        SCOPED_TRACE(inDisable ? "from OnDisable" : "from OnDestroy");
        auto parent = GameObject::Create("p");
        parent->AddComponent<Recorder>("p");
        auto child = GameObject::Create("c");
        child->transform()->SetParent(parent->transform());
        // The flag is set before anything is destroyed, so one class can try both hooks.
        child->AddComponent<KillsParent>("c")->inDisable = inDisable;
        child->AddComponent<Recorder>("c2");
        TakeTrace();
        Object::DestroyImmediate(child);
        EXPECT_FALSE(child);
        // The parent is checked after a frame, so the test accepts its destruction being finished
        // then and not within the call.
        Frame();
        EXPECT_FALSE(parent);
        auto trace = TakeTrace();
        // Exactly one call each: none lost when the destruction is entered again, and none
        // repeated when both paths reach the same component.
        for (const char* hook : {"p.OnDestroy", "c.OnDestroy", "c2.OnDestroy", "c2.OnDisable"})
            EXPECT_EQ(std::count(trace.begin(), trace.end(), hook), 1) << hook;
    }
}

TEST_F(EngineLifecycleTest, ComponentWhoseOnDisableDestroysItsObjectIsSafe) {
    struct KillsOwner : public Recorder {
        using Recorder::Recorder;
        void OnDisable() override {
            Recorder::OnDisable();
            Object::DestroyImmediate(gameObject());
        }
    };
    auto go = GameObject::Create("o");
    auto c = go->AddComponent<KillsOwner>("k");
    TakeTrace();
    Object::DestroyImmediate(c);
    EXPECT_FALSE(c);
    EXPECT_FALSE(go);
    // Destroying the component starts the destruction of its owner, which contains that same
    // component, yet each hook runs once.
    EXPECT_THAT(TakeTrace(), ElementsAre("k.OnDisable", "k.OnDestroy"));
}

TEST_F(EngineLifecycleTest, ReparentingRefusesCyclesAndDyingObjects) {
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    // Would make a loop of a and b, so SetParent returns false and leaves the hierarchy as it was.
    // An object as its own parent is the shortest such loop.
    EXPECT_FALSE(a->transform()->SetParent(b->transform()));
    EXPECT_FALSE(a->transform()->SetParent(a->transform()));
    EXPECT_EQ(a->transform()->parent(), nullptr);

    struct Escaper : public Behaviour {
        Handle<Transform> target;
        // Tries to move its object to a living parent while the old tree is being destroyed. If
        // that worked, a destroyed object would end up as a child of `safe`.
        void OnDestroy() override { transform()->SetParent(target); }
    };
    auto safe = GameObject::Create("safe");
    b->AddComponent<Escaper>()->target = safe->transform();
    Object::DestroyImmediate(a);
    EXPECT_FALSE(b);  // could not slip out of the dying tree
    EXPECT_EQ(safe->transform()->childCount(), 0);
}

TEST_F(EngineLifecycleTest, DontDestroyOnLoadNeedsARootObject) {
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    // Refused for a child, because it lives in the same scene as its root; it stays there and a
    // warning is logged.
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(Logged(LogLevel::Warning, "root GameObjects"));
    EXPECT_NE(child->scene(), SceneManager::PersistentScene());

    // A component stands for its object here, and the child moves along with its root.
    Object::DontDestroyOnLoad(root->AddComponent<Marker>());
    EXPECT_EQ(root->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(child->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(SceneManager::PersistentScene().name(), "DontDestroyOnLoad");
}

}  // namespace
