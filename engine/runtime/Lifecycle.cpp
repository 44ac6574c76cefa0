/*
 * Registers, wakes, runs, copies and destroys objects and their behaviours, with one registry as
 * the shared state. Entries sit in creation-order arrays; a destroy only nulls its slot and
 * Compact closes the gaps later, so passes can walk by index while callbacks add or destroy
 * things. Changes to enabled or active state end in Refresh, which compares the wanted state with
 * the last message sent and queues Start for the next RunStart. Callbacks may destroy the very
 * object being handled, so the loops hold handles and check them again after a call.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>

#include "engine/scene/Behaviour.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

// One open BeginConstruction. Objects registered while it is the innermost batch are collected
// here, as handles so that one destroyed meanwhile simply resolves to null.
struct Batch {
    bool asTemplate = false;
    std::vector<Handle<GameObject>> objects;
};

// Per behaviour, beside it in the registry: whether the per-frame passes run
// it, and the hooks it was seen to have none of (so the passes skip it
// without touching it).
constexpr uint8_t kRunnable = 1;  // started, enabled and active
constexpr uint8_t kNoFixedUpdate = 2;
constexpr uint8_t kNoUpdate = 4;
constexpr uint8_t kNoLateUpdate = 8;

// The m_registryIndex of an object or behaviour is its slot here. Code that moves an entry must
// update that index, and must move the hooks byte together with its behaviour.
struct Registry {
    std::vector<GameObject*> objects;     // creation order; null slots until compacted
    std::vector<Behaviour*> behaviours;   // creation order; null slots until compacted
    std::vector<uint8_t> hooks;           // beside behaviours
    size_t deadObjects = 0;
    size_t deadBehaviours = 0;
    std::vector<Handle<Behaviour>> pendingStart;
    std::vector<Handle<Object>> pendingDestroy;
    // Ancestors of a tree that is being destroyed right now; taken when that destroy ends.
    std::vector<Handle<GameObject>> destroyAfter;
    // Counts the DestroyGameObjectNow calls now running inside one another; destroyAfter is
    // emptied when it falls back to zero.
    int destroyDepth = 0;
    std::vector<Batch> batches;
    // Number of passes now walking the behaviours. Compact does nothing while it is above zero,
    // since shifting slots would make a pass skip or repeat entries.
    int iterating = 0;
    // Only rises, so an object given a fresh number sorts after the existing roots.
    int64_t nextRootOrder = 1;
};

Registry& R() {
    static Registry r;
    return r;
}

// Counts down in the destructor, so the count is also right when a pass is left by an exception,
// and nested passes add up.
struct IterationGuard {
    IterationGuard() { ++R().iterating; }
    ~IterationGuard() { --R().iterating; }
};

Behaviour* AsBehaviour(Component* c) { return dynamic_cast<Behaviour*>(c); }

// Carries one bit from the base hook back to RunPass, which clears it before the call and reads it
// right after.
thread_local bool t_emptyHookRan = false;

// Changes the kRunnable bit alone, so what was learnt about empty hooks survives disabling and
// enabling.
void SyncRunnable(size_t index, bool runnable) {
    uint8_t& mark = R().hooks[index];
    mark = static_cast<uint8_t>(runnable ? (mark | kRunnable) : (mark & ~kRunnable));
}

// Nulls the slot instead of erasing it, because erasing would shift the index of every later
// behaviour. A hooks byte of 0 makes RunPass skip the slot.
void Unregister(size_t index) {
    Registry& r = R();
    r.behaviours[index] = nullptr;
    r.hooks[index] = 0;
    ++r.deadBehaviours;
}

// Takes a snapshot of handles, because the callbacks run by the callers may add or remove
// components. A behaviour added meanwhile is not in the list; Attach wakes it itself if its object
// is active.
std::vector<Handle<Behaviour>> BehavioursOf(GameObject* go) {
    std::vector<Handle<Behaviour>> out;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* b = AsBehaviour(go->GetComponentAt(i))) out.emplace_back(b);
    return out;
}

// Confines an exception to the one callback that threw it, so the loop or destroy around it
// carries on.
template <class F>
void SafeCall(const Object* target, const char* hookName, F&& f) {
    try {
        f();
    } catch (...) {
        Log::Error(std::string("Exception in ") + hookName + " of '" + target->name() + "': " +
                   DescribeException(std::current_exception()));
    }
}

// Maps the anchors of an original tree to the anchors of its copy while components are copied.
struct CloneContext {
    // An anchor made ahead for a component copy starts unbound and can be claimed once; the anchor
    // of an object or transform that already exists is entered as bound.
    struct Slot {
        std::shared_ptr<ObjectAnchor> anchor;
        bool bound = false;
    };
    std::unordered_map<const ObjectAnchor*, Slot> map;
};
// Set only while CloneTree copies components. At other times RemapAnchor returns its argument
// unchanged.
thread_local CloneContext* t_clone = nullptr;

}  // namespace

// Rethrows the exception to find its type. A null pointer, or something not derived from
// std::exception, gives the fixed text.
std::string DescribeException(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
    }
    return "unknown exception";
}

std::shared_ptr<ObjectAnchor> AnchorOf(const Object* object) { return object ? object->m_anchor : nullptr; }

// Redirects references that stay inside the copied tree and leaves the others alone. If A with
// child B is copied, a reference to B becomes one to the copy of B, while a reference to an object
// outside the tree still means that object.
std::shared_ptr<ObjectAnchor> RemapAnchor(const std::shared_ptr<ObjectAnchor>& anchor) {
    if (!t_clone || !anchor) return anchor;
    auto it = t_clone->map.find(anchor.get());
    return it == t_clone->map.end() ? anchor : it->second.anchor;
}

// Bound by Object's copy constructor to the pre-made anchor of the copy.
std::shared_ptr<ObjectAnchor> TakeCloneAnchor(const ObjectAnchor* source) {
    if (!t_clone || !source) return nullptr;
    auto it = t_clone->map.find(source);
    if (it == t_clone->map.end() || it->second.bound) return nullptr;
    // Each anchor is handed out once, so two copies of the same source cannot share one; a second
    // request gets null.
    it->second.bound = true;
    return it->second.anchor;
}

// ---- registration ----

void Lifecycle::RegisterObject(GameObject* go) {
    Registry& r = R();
    go->m_registryIndex = r.objects.size();
    r.objects.push_back(go);
    go->m_scene = SceneForNewObject();
    go->m_rootOrder = r.nextRootOrder++;
    // The m_constructing flag holds back Awake and OnEnable in Attach, Refresh and
    // HierarchyChanged until the outermost EndConstruction clears it.
    if (!r.batches.empty()) {
        go->m_constructing = true;
        r.batches.back().objects.emplace_back(go);
    }
}

const std::vector<GameObject*>& Lifecycle::Objects() { return R().objects; }

Handle<Component> Lifecycle::Attach(GameObject* go, Component* component, Component::Cloner cloner) {
    // Takes ownership first, so a component refused below is deleted on return.
    std::unique_ptr<Component> owned(component);
    if (!go || go->m_destroying) {
        Log::Error("AddComponent: the object '" + (go ? go->name() : std::string()) + "' is being destroyed");
        return {};
    }
    component->m_gameObject = go;
    component->m_cloner = cloner;
    go->m_components.push_back(std::move(owned));
    go->m_memo.valid = false;
    // Made before Awaken, because Awake may destroy the component; the caller then gets a handle
    // that resolves to null.
    Handle<Component> handle(component);
    if (auto* b = AsBehaviour(component)) {
        Registry& r = R();
        b->m_registryIndex = r.behaviours.size();
        r.behaviours.push_back(b);
        r.hooks.push_back(0);
        if (!go->m_constructing && go->m_activeInHierarchy) Awaken(b);
    }
    return handle;
}

// ---- activation ----

void Lifecycle::Awaken(Behaviour* b) {
    // Awake runs at most once. The flag is set before the call so that a callback toggling the
    // object cannot run it again, and the handle shows whether the behaviour outlived its own
    // Awake.
    Handle<Behaviour> h(b);
    if (!b->m_awoken) {
        b->m_awoken = true;
        SafeCall(b, "Awake", [b] { b->Awake(); });
        if (!h) return;
    }
    Refresh(b);
}

// The m_enableSent flag records the last message sent, so OnEnable and OnDisable strictly
// alternate and a call that changes nothing sends nothing. It is updated before the callback, so a
// nested Refresh sees the new state.
void Lifecycle::Refresh(Behaviour* b) {
    GameObject* go = b->gameObject();
    bool want = b->m_awoken && b->m_enabled && !b->m_destroying && go && go->m_activeInHierarchy &&
                !go->m_destroying && !go->m_constructing;
    if (want && !b->m_enableSent) {
        b->m_enableSent = true;
        MarkRunnable(b);
        // Guards against queueing twice. A behaviour enabled, disabled and enabled again before
        // the next RunStart has a single entry.
        if (!b->m_started && !b->m_startQueued) {
            b->m_startQueued = true;
            R().pendingStart.emplace_back(b);
        }
        SafeCall(b, "OnEnable", [b] { b->OnEnable(); });
    } else if (!want && b->m_enableSent) {
        b->m_enableSent = false;
        MarkRunnable(b);
        SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

// Must be called whenever m_started or m_enableSent changes, because RunPass looks at this mark
// before it touches the behaviour.
void Lifecycle::MarkRunnable(Behaviour* b) { SyncRunnable(b->m_registryIndex, b->m_started && b->m_enableSent); }

void Lifecycle::EmptyHookRan() { t_emptyHookRan = true; }

void Lifecycle::SetActive(GameObject* go, bool value) {
    if (go->m_activeSelf == value) return;
    if (go->m_destroying) return;
    go->m_activeSelf = value;
    HierarchyChanged(go);
}

void Lifecycle::SetEnabled(Behaviour* b, bool value) {
    if (b->m_enabled == value) return;
    b->m_enabled = value;
    Refresh(b);
}

// Works in two rounds: first all flags below root are updated, then the messages go out, so a
// callback already sees the final state of the whole tree. If a root is switched off, a child that
// is itself on goes from active to inactive and gets OnDisable, while a child that was already off
// does not change and gets nothing.
void Lifecycle::HierarchyChanged(GameObject* root) {
    struct Change {
        Handle<GameObject> object;
        bool active;
    };
    std::vector<Change> changes;
    std::vector<GameObject*> order;
    Collect(root, order);
    // Parents come before children in this order, so the parent's flag read below is already up to
    // date.
    for (GameObject* o : order) {
        Transform* parent = o->m_transform->m_parent;
        // A root counts as having an active parent, unless it is a template, which keeps the whole
        // template tree inactive.
        bool parentActive = parent ? parent->gameObject()->m_activeInHierarchy : !o->m_isTemplate;
        bool now = o->m_activeSelf && parentActive;
        if (now == o->m_activeInHierarchy) continue;
        o->m_activeInHierarchy = now;
        if (!o->m_constructing && !o->m_destroying) changes.push_back({Handle<GameObject>(o), now});
    }
    for (const Change& change : changes) {
        GameObject* o = change.object.get();
        if (!o || o->m_destroying) continue;
        for (const Handle<Behaviour>& bh : BehavioursOf(o)) {
            if (o->m_activeInHierarchy != change.active) break;  // toggled again by a callback
            Behaviour* b = bh.get();
            if (!b) continue;
            if (change.active) {
                Awaken(b);
            } else {
                // Deactivating an object ends the tasks of its behaviours before OnDisable.
                // SetEnabled goes straight to Refresh and does not stop them.
                TasksStopAllFor(b);
                Refresh(b);
            }
            if (!change.object) break;
        }
    }
}

void Lifecycle::SetSceneRecursive(GameObject* go, int32_t scene) {
    std::vector<GameObject*> tree;
    Collect(go, tree);
    for (GameObject* o : tree) o->m_scene = scene;
    // Gives the object a new number, so it comes last among the roots of the scene it joins.
    TouchRootOrder(go);
}

void Lifecycle::TouchRootOrder(GameObject* go) { go->m_rootOrder = R().nextRootOrder++; }

std::vector<GameObject*> Lifecycle::RootsOfScene(int32_t scene) {
    std::vector<GameObject*> roots;
    for (GameObject* o : R().objects)
        if (o && !o->m_destroying && o->m_scene == scene && !o->m_transform->m_parent) roots.push_back(o);
    // Registry order is creation order, which no longer matches once TouchRootOrder has moved a
    // root, so the roots are sorted.
    std::sort(roots.begin(), roots.end(),
              [](const GameObject* a, const GameObject* b) { return a->m_rootOrder < b->m_rootOrder; });
    return roots;
}

// Looks at the object's active state and not at m_enabled, so a disabled behaviour on an active
// object can still host tasks. The reason is written only if why is not null.
bool Lifecycle::CanHostTasks(const Behaviour* b, std::string* why) {
    const GameObject* go = b->gameObject();
    if (!go || b->m_destroying || go->m_destroying) {
        if (why) *why = "is being destroyed";
        return false;
    }
    if (!go->m_activeInHierarchy || go->m_constructing) {
        if (why) *why = "is inactive";
        return false;
    }
    return true;
}

// Depth first, with a parent always ahead of its children. HierarchyChanged and CloneTree need
// that order, and the destroy walks it backwards to delete children first.
void Lifecycle::Collect(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->m_transform->m_children) Collect(child->gameObject(), out);
}

// Walks up from node, so a node counts as part of its own tree, and a null node gives false.
bool Lifecycle::IsInTree(const GameObject* root, const GameObject* node) {
    for (const Transform* t = node ? node->m_transform : nullptr; t; t = t->m_parent)
        if (t->gameObject() == root) return true;
    return false;
}

// ---- destruction ----

void Lifecycle::Destroy(Object* object) {
    if (!object) return;
    // Tested before the Component branch, since a Transform is also a component and would be
    // queued there.
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the Transform component is not allowed; destroy its GameObject instead");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // A repeated request is dropped, so an object is queued only once however often Destroy is
        // called.
        if (go->m_destroyPending || go->m_destroying) return;
        go->m_destroyPending = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->m_destroyPending || c->m_destroying) return;
        c->m_destroyPending = true;
    }
    R().pendingDestroy.emplace_back(object);
}

void Lifecycle::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
    } else if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the Transform component is not allowed; destroy its GameObject instead");
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void Lifecycle::ProcessDeferredDestroys() {
    Registry& r = R();
    // Destroys requested by OnDestroy are taken in the same frame; a chain that
    // never ends is cut and resumed next frame.
    for (int pass = 0; pass < 16 && !r.pendingDestroy.empty(); ++pass) {
        // The list is moved out so that destroys requested by callbacks go into a fresh one
        // instead of disturbing this loop. An entry that already went with its parent's tree
        // resolves to null and is skipped.
        auto list = std::move(r.pendingDestroy);
        r.pendingDestroy.clear();
        for (const Handle<Object>& h : list)
            if (Object* o = h.get()) DestroyImmediate(o);
    }
}

// Runs in stages over the whole tree: OnDisable for all, OnDestroy for all, unlinking from the
// parent, then deletion. Callbacks can therefore still reach every object of the tree, since none
// is deleted before the last callback has returned.
void Lifecycle::DestroyGameObjectNow(GameObject* go) {
    if (go->m_destroying) return;
    std::vector<GameObject*> tree;
    Collect(go, tree);
    Registry& r = R();
    // A hook of a dying descendant asked for this: deleting the tree now would
    // pull it from under the destroy that is still running.
    if (std::any_of(tree.begin(), tree.end(), [](const GameObject* o) { return o->m_destroying; })) {
        // Example: B is a child of A, and B's OnDestroy destroys A at once. The tree of A contains
        // the dying B, so A waits here; when the destroy of B ends, A is destroyed without it.
        r.destroyAfter.emplace_back(go);
        return;
    }
    ++r.destroyDepth;
    for (GameObject* o : tree) o->m_destroying = true;
    // While m_destroying is set nothing can add, remove or reparent in this
    // tree, so the raw pointers stay valid through the callbacks.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->m_components.size(); ++i)
            if (auto* b = AsBehaviour(o->m_components[i].get())) {
                TasksStopAllFor(b);
                if (b->m_enableSent) {
                    b->m_enableSent = false;
                    MarkRunnable(b);
                    SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
                }
            }
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->m_components.size(); ++i)
            if (auto* b = AsBehaviour(o->m_components[i].get())) {
                TasksStopAllFor(b);
                // A behaviour that was never awakened, for example on an object that was never
                // active, goes without OnDestroy.
                if (b->m_awoken && !b->m_destroyCalled) {
                    b->m_destroyCalled = true;
                    SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
                }
            }
    // Only the top of the tree has a parent that lives on, so only this link has to be cut.
    if (Transform* parent = go->m_transform->m_parent) {
        auto& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go->m_transform), siblings.end());
        go->m_transform->m_parent = nullptr;
    }
    // Backwards, so children are deleted before their parents. The anchors are nulled before the
    // memory goes, which makes remaining handles resolve to null instead of pointing at freed
    // objects.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->m_components) {
            c->m_anchor->object = nullptr;
            if (auto* b = AsBehaviour(c.get())) Unregister(b->m_registryIndex);
        }
        o->DropComponents();
        r.objects[o->m_registryIndex] = nullptr;
        ++r.deadObjects;
        o->m_anchor->object = nullptr;
        delete o;
    }
    // Only the outermost destroy handles the waiting ancestors. Destroying one may park further
    // objects, hence the loop until the list stays empty.
    if (--r.destroyDepth == 0) {
        while (!r.destroyAfter.empty()) {
            auto after = std::move(r.destroyAfter);
            r.destroyAfter.clear();
            for (const auto& h : after)
                if (GameObject* o = h.get()) DestroyGameObjectNow(o);
        }
    }
}

void Lifecycle::DestroyComponentNow(Component* c) {
    GameObject* go = c->m_gameObject;
    // If the whole object is being destroyed, that destroy already takes care of this component.
    if (!go || go->m_destroying || c->m_destroying) return;
    c->m_destroying = true;
    // OnDisable or OnDestroy may destroy the object itself, which deletes this component; c and b
    // must not be touched again unless this handle still resolves.
    Handle<Component> alive(c);
    if (auto* b = AsBehaviour(c)) {
        TasksStopAllFor(b);
        if (b->m_enableSent) {
            b->m_enableSent = false;
            MarkRunnable(b);
            SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (alive && b->m_awoken && !b->m_destroyCalled) {
            b->m_destroyCalled = true;
            SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
        if (alive) TasksStopAllFor(b);
    }
    // A callback may have destroyed the whole object, and this component with it.
    if (!alive) return;
    auto& list = go->m_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    // Kept alive until the function returns, so the list, the registry and the anchor are all
    // updated before the destructor runs.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    go->m_memo.valid = false;
    if (auto* b = AsBehaviour(c)) Unregister(b->m_registryIndex);
    c->m_anchor->object = nullptr;
}

void Lifecycle::DestroyRootsWhere(const std::function<bool(GameObject*)>& match) {
    // Callbacks may create objects; repeat a few times so those go too.
    for (int pass = 0; pass < 8; ++pass) {
        // Handles are needed because the callbacks of one root may destroy another that is still
        // in this list.
        std::vector<Handle<GameObject>> roots;
        for (GameObject* o : R().objects)
            if (o && !o->m_destroying && !o->m_transform->m_parent && match(o)) roots.emplace_back(o);
        if (roots.empty()) return;
        for (const auto& h : roots)
            if (GameObject* o = h.get()) DestroyGameObjectNow(o);
    }
}

void Lifecycle::DestroyEverything() {
    // Matches templates as well, since they are ordinary roots in the registry.
    DestroyRootsWhere([](GameObject*) { return true; });
}

// ---- construction batches ----

void Lifecycle::BeginConstruction(bool asTemplate) { R().batches.push_back(Batch{asTemplate, {}}); }

std::vector<Handle<GameObject>> Lifecycle::EndConstruction() {
    Registry& r = R();
    if (r.batches.empty()) return {};
    // Popped before anything is awakened, so an object created by an Awake below does not join
    // this batch.
    Batch batch = std::move(r.batches.back());
    r.batches.pop_back();
    if (batch.asTemplate) {
        for (const auto& h : batch.objects)
            if (GameObject* o = h.get()) {
                o->m_constructing = false;
                o->m_isTemplate = true;
                o->m_scene = kTemplateScene;
            }
        // The template mark makes these roots inactive together with all below them. No callback
        // results, because none of these behaviours has been sent OnEnable.
        for (const auto& h : batch.objects)
            if (GameObject* o = h.get(); o && !o->m_transform->m_parent) HierarchyChanged(o);
        return std::move(batch.objects);
    }
    if (!r.batches.empty()) {
        // Nested build: the outermost one wakes everything up.
        auto& outer = r.batches.back().objects;
        // The objects keep m_constructing and join the outer batch. With 3 objects here and 5
        // outside, all 8 are awakened together by the outermost call, or become templates if that
        // batch is one.
        outer.insert(outer.end(), batch.objects.begin(), batch.objects.end());
        return std::move(batch.objects);
    }
    // The flag is cleared on all objects before the first Awake, so an Awake that switches on a
    // later object of the batch has its normal effect.
    for (const auto& h : batch.objects)
        if (GameObject* o = h.get()) o->m_constructing = false;
    for (const auto& h : batch.objects) {
        GameObject* o = h.get();
        if (!o || o->m_destroying || !o->m_activeInHierarchy) continue;
        for (const Handle<Behaviour>& bh : BehavioursOf(o)) {
            // The handle is tested before o is read, because the previous Awake may have destroyed
            // the object.
            if (!h || !o->m_activeInHierarchy) break;
            if (Behaviour* b = bh.get()) Awaken(b);
        }
    }
    return std::move(batch.objects);
}

void Lifecycle::DestroyBatchObjects(const std::vector<Handle<GameObject>>& objects) {
    for (const auto& h : objects)
        if (GameObject* o = h.get(); o && !o->m_destroying) DestroyGameObjectNow(o);
}

void Lifecycle::MarkTemplateRoot(GameObject* go, const std::string& path) { go->m_templatePath = path; }

const std::string& Lifecycle::TemplatePath(const GameObject* go) { return go->m_templatePath; }

// Copies in rounds: anchors for the component copies, then bare objects with their transforms,
// then the components, and last the activation. Everything a component may refer to in the tree
// thus has an anchor before the first component is copied.
Handle<GameObject> Lifecycle::CloneTree(GameObject* original, Transform* parent, bool worldPositionStays) {
    std::vector<GameObject*> tree;
    Collect(original, tree);
    CloneContext context;
    // Components get pre-made anchors that their copy constructors bind to;
    // objects and transforms are made first and map to their own anchors.
    for (GameObject* o : tree)
        for (const auto& c : o->m_components)
            if (c.get() != o->m_transform) context.map[c->m_anchor.get()] = {std::make_shared<ObjectAnchor>(), false};

    // Holds messages back until the copy is complete, so an Awake never sees a half-built tree.
    BeginConstruction(false);
    std::unordered_map<const GameObject*, GameObject*> copies;
    for (GameObject* o : tree) {
        GameObject* n = GameObject::Create(o->m_name).get();
        context.map[o->m_anchor.get()] = {n->m_anchor, true};
        context.map[o->m_transform->m_anchor.get()] = {n->m_transform->m_anchor, true};

        n->m_tag = o->m_tag;
        n->m_layer = o->m_layer;
        n->m_activeSelf = o->m_activeSelf;
        n->m_transform->m_localPosition = o->m_transform->m_localPosition;
        n->m_transform->m_localRotation = o->m_transform->m_localRotation;
        n->m_transform->m_localScale = o->m_transform->m_localScale;
        if (o != original) {
            // The parent was copied earlier in this loop, so the lookup succeeds. The link is
            // written directly, which keeps the copied local position, rotation and scale as they
            // are.
            GameObject* np = copies.at(o->m_transform->m_parent->gameObject());
            n->m_transform->m_parent = np->m_transform;
            np->m_transform->m_children.push_back(n->m_transform);
            n->m_scene = np->m_scene;
        }
        copies[o] = n;
    }
    t_clone = &context;
    for (GameObject* o : tree) {
        GameObject* n = copies.at(o);
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c == o->m_transform) continue;
            // A component that cannot be copied, or whose copying throws, is left out with an
            // error and the rest of the tree is still cloned.
            if (!c->m_cloner) {
                Log::Error("Instantiate: a component of '" + o->m_name + "' cannot be copied and was left out");
                continue;
            }
            Component* copy = nullptr;
            try {
                copy = c->m_cloner(*c);
            } catch (...) {
                Log::Error("Instantiate: copying a component of '" + o->m_name +
                           "' failed: " + DescribeException(std::current_exception()));
                continue;
            }
            Attach(n, copy, c->m_cloner);
        }
    }
    // Cleared before any callback of the copies runs, so handles copied there are not redirected.
    t_clone = nullptr;

    GameObject* root = copies.at(original);
    root->m_name = original->m_name + "(Clone)";
    // The root has no parent yet, so the original's world values can be set on it directly;
    // SetParent then gets the same flag. Without the flag the copied local values are kept.
    if (worldPositionStays) {
        root->m_transform->SetPosition(original->m_transform->position());
        root->m_transform->SetRotation(original->m_transform->rotation());
        root->m_transform->m_localScale = original->m_transform->lossyScale();
    }
    Handle<GameObject> result(root);
    // Brings the active flags in line with the copied m_activeSelf values. It sends no messages,
    // as the copies are still marked as constructing.
    HierarchyChanged(root);
    if (parent) root->m_transform->SetParent(parent, worldPositionStays);
    EndConstruction();
    return result;
}

// ---- per-frame passes ----

void Lifecycle::RunStart() {
    Registry& r = R();
    // The queue is moved out first, so a behaviour enabled by a Start in this loop gets its own
    // Start in the next frame.
    auto list = std::move(r.pendingStart);
    r.pendingStart.clear();
    IterationGuard guard;
    for (const Handle<Behaviour>& h : list) {
        Behaviour* b = h.get();
        if (!b) continue;
        b->m_startQueued = false;
        // One that was disabled after being queued is passed over. Its queued flag is already
        // cleared, so enabling it later queues it again.
        if (b->m_started || !b->m_enableSent) continue;
        // Set before the call, so a behaviour whose Start throws still counts as started and takes
        // part in the per-frame passes.
        b->m_started = true;
        MarkRunnable(b);
        SafeCall(b, "Start", [b] { b->Start(); });
    }
}

void Lifecycle::RunPass(void (Behaviour::*hook)(), const char* name, uint8_t noneMark) {
    Registry& r = R();
    IterationGuard guard;
    // Read once, so behaviours added by a callback are not visited in this pass. Slots are reached
    // by index, because adding one may reallocate the vectors.
    size_t count = r.behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        // For Update the mask is 1 | 4 = 5. A byte of 1 or 3 gives 1 and runs, 5 gives 5 and is
        // skipped as having no Update, and 4 gives 4 and is skipped as not runnable.
        if ((r.hooks[i] & (kRunnable | noneMark)) != kRunnable) continue;
        Behaviour* b = r.behaviours[i];
        if (!b || !b->m_started || !b->m_enableSent) continue;
        t_emptyHookRan = false;
        SafeCall(b, name, [b, hook] { (b->*hook)(); });
        // Only the base hook says so; the slot is still this behaviour's (nothing compacts mid-pass).
        if (t_emptyHookRan && r.behaviours[i] == b) r.hooks[i] |= noneMark;
        t_emptyHookRan = false;
    }
}

void Lifecycle::RunFixedUpdate() { RunPass(&Behaviour::FixedUpdate, "FixedUpdate", kNoFixedUpdate); }
void Lifecycle::RunUpdate() { RunPass(&Behaviour::Update, "Update", kNoUpdate); }
void Lifecycle::RunLateUpdate() { RunPass(&Behaviour::LateUpdate, "LateUpdate", kNoLateUpdate); }

namespace {
// Checks only that the object is active; the callers test m_awoken and m_destroying themselves.
// Disabled behaviours are included, so they too receive focus, pause and quit messages.
template <class F>
void ForEachAwakeBehaviour(F&& f) {
    Registry& r = R();
    IterationGuard guard;
    size_t count = r.behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = r.behaviours[i];
        if (!b) continue;
        const GameObject* go = b->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        f(b);
    }
}
}  // namespace

void Lifecycle::SendFocus(bool hasFocus) {
    ForEachAwakeBehaviour([hasFocus](Behaviour* b) {
        if (!b->m_awoken || b->m_destroying) return;
        SafeCall(b, "OnApplicationFocus", [b, hasFocus] { b->OnApplicationFocus(hasFocus); });
    });
}

void Lifecycle::SendPause(bool paused) {
    ForEachAwakeBehaviour([paused](Behaviour* b) {
        if (!b->m_awoken || b->m_destroying) return;
        SafeCall(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    });
}

void Lifecycle::SendQuit() {
    ForEachAwakeBehaviour([](Behaviour* b) {
        if (!b->m_awoken || b->m_destroying) return;
        SafeCall(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    });
}

// ---- housekeeping ----

void Lifecycle::Compact() {
    Registry& r = R();
    // Skipping is harmless: the null slots stay and the dead counts keep their values, so a later
    // call does the work.
    if (r.iterating > 0) return;
    if (r.deadObjects > 0) {
        // The write index never passes the read index, so entries can be moved in place and keep
        // their order. Slots A, null, B become A, B: B moves from index 2 to 1 and the size drops
        // to 2.
        size_t w = 0;
        for (GameObject* o : r.objects)
            if (o) {
                o->m_registryIndex = w;
                r.objects[w++] = o;
            }
        r.objects.resize(w);
        r.deadObjects = 0;
    }
    if (r.deadBehaviours > 0) {
        size_t w = 0;
        for (size_t i = 0; i < r.behaviours.size(); ++i)
            if (Behaviour* b = r.behaviours[i]) {
                b->m_registryIndex = w;
                r.hooks[w] = r.hooks[i];
                r.behaviours[w++] = b;
            }
        r.behaviours.resize(w);
        r.hooks.resize(w);
        r.deadBehaviours = 0;
    }
}

void Lifecycle::ResetRegistries() {
    Registry& r = R();
    r.pendingStart.clear();
    r.pendingDestroy.clear();
    r.destroyAfter.clear();
    r.batches.clear();
    // Comes after the objects have been destroyed, and removes the null slots they left.
    Compact();
}

// Stops as soon as visit returns true. Templates are always skipped, and objects registered by
// visit itself are not reached because the count is taken beforehand.
void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit) {
    const auto& objects = Lifecycle::Objects();
    size_t count = objects.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = objects[i];
        if (!o || o->isTemplate()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (size_t k = 0; k < o->componentCount(); ++k)
            if (visit(o->GetComponentAt(k))) return;
    }
}

}  // namespace engine::detail
