/*
 * Checks how objects are made from registered templates and from living objects. Instantiating by
 * path, or from a loaded template, runs the registered builder again, while instantiating a living
 * object copies its fields and its tree. The fixture's builder counts its runs in builds, and
 * Popup records what its Awake saw, so the tests can tell the two ways apart and check that wiring
 * or copying comes before Awake.
 */
#include <memory>
#include <string>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/scene/Templates.h"

using namespace engine;
using namespace enginetest;

namespace {

class Popup : public Behaviour {
public:
    std::string title;
    std::string titleInAwake;
    // The two handles point to either side of the tree's border because a copy has to treat them
    // differently: this one is redirected to the copied button, the other keeps its target.
    Handle<GameObject> button;      // inside the tree
    Handle<GameObject> outside;     // outside the tree
    int awakes = 0;

protected:
    void Awake() override {
        ++awakes;
        titleInAwake = title;
    }
};

// The deleted copy constructor makes this component impossible to clone, which the copy test needs
// for its error case.
class NotCopyable : public Behaviour {
public:
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
    std::unique_ptr<int> data;
};

class EngineTemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Templates::Register("Prefabs/Popups/PopUp-Settings", [this] {
            ++builds;
            auto root = GameObject::Create("PopUp-Settings");
            auto button = GameObject::Create("Button");
            button->transform()->SetParent(root->transform());
            // The title and button are set after the component is added, so Awake has to wait for
            // the builder to return.
            auto popup = root->AddComponent<Popup>();
            popup->title = "Settings";
            popup->button = button;
            return root;
        });
    }
    int builds = 0;
};

TEST_F(EngineTemplateTest, InstantiateBuildsAFreshCloneUnderTheParent) {
    auto canvas = GameObject::Create("Canvas");
    auto a = Object::Instantiate("Prefabs/Popups/PopUp-Settings", canvas->transform());
    auto b = Object::Instantiate("Prefabs/Popups/PopUp-Settings");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->name(), "PopUp-Settings(Clone)");
    EXPECT_EQ(a->transform()->parent(), canvas->transform());
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_NE(a.get(), b.get());
    auto popup = a->GetComponent<Popup>();
    EXPECT_EQ(popup->titleInAwake, "Settings");  // Awake after the builder wired it
    EXPECT_EQ(popup->awakes, 1);
    // One build for each Instantiate call, so the two popups share no objects.
    EXPECT_EQ(builds, 2);
}

TEST_F(EngineTemplateTest, MissingTemplateIsAnErrorAndANullHandle) {
    EXPECT_FALSE(Object::Instantiate("Prefabs/Nope"));
    EXPECT_FALSE(Templates::Load("Prefabs/Nope"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Prefabs/Nope"));

    // A registered builder may still return a null handle, and Instantiate then gives null as
    // well.
    Templates::Register("Prefabs/Empty", [] { return Handle<GameObject>(); });
    EXPECT_FALSE(Object::Instantiate("Prefabs/Empty"));
}

TEST_F(EngineTemplateTest, LoadedTemplateIsDormantAndInstantiatesThroughItsBuilder) {
    auto t = Templates::Load("Prefabs/Popups/PopUp-Settings");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(t->GetComponent<Popup>()->awakes, 0);
    EXPECT_FALSE(GameObject::Find("PopUp-Settings"));
    // Even with true passed, the search must not return the component of a dormant template.
    EXPECT_FALSE(Object::FindObjectOfType<Popup>(true));
    EXPECT_EQ(Templates::Load("Prefabs/Popups/PopUp-Settings"), t.get());  // built once

    auto copy = Object::Instantiate(t);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "PopUp-Settings(Clone)");
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->GetComponent<Popup>()->awakes, 1);
    // Load built the template once and Instantiate ran the builder a second time. The repeated
    // Load added nothing.
    EXPECT_EQ(builds, 2);
    // Later frames must not wake the template either.
    Frames(2);
    EXPECT_EQ(t->GetComponent<Popup>()->awakes, 0);
}

TEST_F(EngineTemplateTest, CopyOfALiveObjectRedirectsHandlesInsideTheTree) {
    auto outside = GameObject::Create("Outside");
    auto original = Object::Instantiate("Prefabs/Popups/PopUp-Settings");
    auto popup = original->GetComponent<Popup>();
    popup->outside = outside;
    // Differs from the builder's "Settings", so the copy's title shows whether fields were copied
    // or the builder was run again.
    popup->title = "Changed";
    original->AddComponent<NotCopyable>();

    // Passing a component copies its whole game object and returns the matching component on the
    // copy.
    auto copyPopup = Object::Instantiate(popup.get());
    ASSERT_TRUE(copyPopup);
    GameObject* copy = copyPopup->gameObject();
    EXPECT_EQ(copy->name(), "PopUp-Settings(Clone)(Clone)");
    EXPECT_EQ(copyPopup->title, "Changed");
    EXPECT_EQ(copyPopup->titleInAwake, "Changed");
    // The original has 1, which is copied, and the copy's own Awake then makes it 2.
    EXPECT_EQ(copyPopup->awakes, popup->awakes + 1);  // fields are copied, then the copy awakes
    ASSERT_TRUE(copyPopup->button);
    EXPECT_EQ(copyPopup->button->transform()->parent(), copy->transform());  // the copy's own button
    EXPECT_NE(copyPopup->button.get(), popup->button.get());
    EXPECT_EQ(copyPopup->outside, outside.get());
    // The component that cannot be copied is left out and logged, while the rest of the tree is
    // still copied.
    EXPECT_FALSE(copy->GetComponent<NotCopyable>());
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot be copied"));

    Object::DestroyImmediate(original);
    EXPECT_TRUE(copyPopup->button);  // independent of the original
}

}  // namespace
