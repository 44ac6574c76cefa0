/*
 * Checks which planks a shredder accepts, how its colours spread over gate and door slots, and how
 * its gate animation and booster markers follow the calls made on it. Make builds a complete
 * shredder by hand and passes the pieces over with SetParts; Configure then gives it colours and a
 * cell. Gate calls change IsShredding at once, while the animator state is read after at least one
 * frame, so the tests step Frames between a call and the state they expect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/level/ColorScheme.h"
#include "presentation/animation/AnimatorHelper.h"
#include "tests/engine/runtime/EngineFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;

namespace {

class ShredderTest : public enginetest::EngineTest {
protected:
    // Shared by the whole fixture because colours are matched by object, not by value: a shredder
    // and a plank agree when they point to the same ColorScheme.
    std::shared_ptr<ColorScheme> red = std::make_shared<ColorScheme>("Red", Color(0.9f, 0.2f, 0.2f, 1.0f));
    std::shared_ptr<ColorScheme> blue = std::make_shared<ColorScheme>("Blue", Color(0.2f, 0.3f, 0.9f, 1.0f));
    std::shared_ptr<ColorScheme> green = std::make_shared<ColorScheme>("Green", Color(0.2f, 0.8f, 0.3f, 1.0f));
    std::shared_ptr<ColorScheme> yellow = std::make_shared<ColorScheme>("Yellow", Color(0.9f, 0.8f, 0.2f, 1.0f));

    // A shredder with `slots` gate and door slots, an animated gate and both markers.
    Handle<Shredder> Make(int slots) {
        // Builds the hierarchy first and calls SetParts last, when every slot and marker exists.
        // The gate slots hang under the animated gate object, while the door slots hang under the
        // root and so do not move with the gate.
        auto root = GameObject::Create("Shredder");
        auto shredder = root->AddComponent<Shredder>();
        Shredder::Parts parts;
        auto gate = GameObject::Create("Gate");
        gate->transform()->SetParent(root->transform(), false);
        gate->AddComponent<engine::Animator>(std::string(Shredder::ANIMATOR_PATH));
        parts.animatorHelper = gate->AddComponent<AnimatorHelper>();
        // The helper is given the five state names the shredder plays, the same ones that
        // GateState later reads back from layer 0.
        parts.animatorHelper->SetStates({Shredder::ANIM_SHREDDER_IDLE, Shredder::ANIM_SHREDDER_OPENGATE,
                                         Shredder::ANIM_SHREDDER_CLOSEGATE, Shredder::ANIM_SHREDDER_SHRED,
                                         Shredder::ANIM_SHREDDER_HIT});
        for (int i = 0; i < slots; ++i) {
            auto g = GameObject::Create("GateSlot");
            g->transform()->SetParent(gate->transform(), false);
            parts.gateSlots.push_back(g->AddComponent<engine::Renderer>());
            auto d = GameObject::Create("DoorSlot");
            d->transform()->SetParent(root->transform(), false);
            parts.doorSlots.push_back(d->AddComponent<engine::Renderer>());
        }
        // Loops over pointers to the two fields, so that each new marker can be written back into
        // parts. Markers start inactive, the state the booster test expects before anything is
        // shown.
        for (auto* marker : {&parts.arrowModel, &parts.xModel}) {
            auto m = GameObject::Create("Marker");
            m->transform()->SetParent(root->transform(), false);
            m->SetActive(false);
            *marker = m;
        }
        shredder->SetParts(parts);
        return shredder;
    }
    std::string GateState(Shredder& s) { return s.GetParts().animatorHelper->GetCurrentStateName(0); }
};

TEST_F(ShredderTest, AcceptsItsColoursAndAnyGoldenPlank) {
    auto shredder = Make(2);
    shredder->Configure(std::vector<std::shared_ptr<ColorScheme>>{red, blue}, {6, 3});
    struct Case {
        const ColorScheme* scheme;
        bool golden;
        bool accepted;
    };
    // Gold overrides colour entirely: a golden plank passes with an unlisted colour and even with
    // a null one, while a plain plank with a null colour is refused.
    const std::vector<Case> cases = {
        {red.get(), false, true},   {blue.get(), false, true}, {green.get(), false, false},
        {green.get(), true, true},  {nullptr, false, false},   {nullptr, true, true},
    };
    for (const auto& c : cases) EXPECT_EQ(shredder->CanShred(c.scheme, c.golden), c.accepted);
    // Another asset of the same name and colour is another colour.
    auto redCopy = std::make_shared<ColorScheme>("Red", red->Color());
    EXPECT_FALSE(shredder->CanShred(redCopy.get(), false));
    EXPECT_EQ(shredder->Coordinates(), engine::Vector2Int(6, 3));
}

TEST_F(ShredderTest, ColoursFillEveryGateAndDoorSlot) {
    struct Case {
        int slots;
        std::vector<std::shared_ptr<ColorScheme>> colours;
        std::vector<int> expected;  // index into colours per slot
    };
    // A slot takes the colour of its own index, and slots beyond the list repeat the last colour:
    // three slots with red and blue give red, blue, blue. With more colours than slots, the extra
    // ones are not shown.
    const std::vector<Case> cases = {
        {3, {red}, {0, 0, 0}},
        {3, {red, blue}, {0, 1, 1}},
        {2, {red, blue, green, yellow}, {0, 1}},
    };
    for (const auto& c : cases) {
        auto shredder = Make(c.slots);
        shredder->Configure(c.colours, {-1, 0});
        for (int i = 0; i < c.slots; ++i) {
            // Compares material pointers, so ShredderMaterial has to return the same shared
            // instance on each call for the slots to match.
            auto want = c.colours[c.expected[i]]->ShredderMaterial();
            EXPECT_EQ(shredder->GetParts().gateSlots[i]->sharedMaterial(), want) << c.slots << " slot " << i;
            EXPECT_EQ(shredder->GetParts().doorSlots[i]->sharedMaterial(), want) << c.slots << " slot " << i;
        }
    }
}

TEST_F(ShredderTest, GateOpensForTheFirstPlankAndClosesBackToIdle) {
    auto shredder = Make(1);
    shredder->Configure(std::vector<std::shared_ptr<ColorScheme>>{red}, {2, -1});
    Frames(1);
    shredder->OpenGate();
    EXPECT_TRUE(shredder->IsShredding());
    Frames(1);
    // The gate is still in its opening state two frames on, and StartShredding is what moves it to
    // the shred state.
    EXPECT_EQ(GateState(*shredder), Shredder::ANIM_SHREDDER_OPENGATE);
    // A second plank heading in while the gate is open does not restart it.
    shredder->OpenGate();
    Frames(1);
    EXPECT_EQ(GateState(*shredder), Shredder::ANIM_SHREDDER_OPENGATE);
    shredder->StartShredding(red.get());
    Frames(1);
    EXPECT_EQ(GateState(*shredder), Shredder::ANIM_SHREDDER_SHRED);
    shredder->StopShredding();
    EXPECT_FALSE(shredder->IsShredding());
    Frames(1);
    EXPECT_EQ(GateState(*shredder), Shredder::ANIM_SHREDDER_CLOSEGATE);
    // Thirty frames are enough for the closing clip to end and fall back to idle without a further
    // call.
    Frames(30);
    EXPECT_EQ(GateState(*shredder), Shredder::ANIM_SHREDDER_IDLE);

    // Both calls land in the same frame and the later one wins: the hit ends shredding at once and
    // replaces the opening animation before it is seen.
    shredder->OpenGate();
    shredder->GetHit();
    EXPECT_FALSE(shredder->IsShredding());
    Frames(1);
    EXPECT_EQ(GateState(*shredder), Shredder::ANIM_SHREDDER_HIT);
    Frames(30);
    EXPECT_EQ(GateState(*shredder), Shredder::ANIM_SHREDDER_IDLE);
}

TEST_F(ShredderTest, GateStillWorksWithoutAnAnimator) {
    auto root = GameObject::Create("Bare");
    auto shredder = root->AddComponent<Shredder>();
    // Uses the overload that takes raw colour pointers. SetParts is not called, so there are no
    // slots, animator or markers; the shredding and booster flags must still change correctly
    // without them.
    shredder->Configure(std::vector<const ColorScheme*>{red.get()}, {0, -1});
    shredder->OpenGate();
    shredder->StartShredding(red.get());
    shredder->StopShredding();
    EXPECT_FALSE(shredder->IsShredding());
    shredder->DisableForBooster(true);
    EXPECT_TRUE(shredder->BoosterMode());
    shredder->ReEnable();
    EXPECT_FALSE(shredder->BoosterMode());
}

TEST_F(ShredderTest, BoosterMarkerShowsOnceAndReEnableHidesIt) {
    auto shredder = Make(1);
    auto arrow = shredder->GetParts().arrowModel;
    auto cross = shredder->GetParts().xModel;
    shredder->ReEnable();  // nothing shown: nothing to do
    EXPECT_FALSE(arrow->activeSelf());

    shredder->DisableForBooster(true);
    // The first call fixes which marker is shown. Asking for the cross now must not swap or
    // restart the arrow; a change needs ReEnable in between.
    shredder->DisableForBooster(false);  // already showing: ignored
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_FALSE(cross->activeSelf());
    // The marker is active at once but starts at zero scale, so it is invisible until its growth
    // begins.
    EXPECT_EQ(arrow->transform()->localScale(), engine::Vector3::zero());
    Frames(30);  // grown in after its delay, then bobbing
    EXPECT_NEAR(arrow->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_GT(arrow->transform()->localPosition().z, 0.0f);

    shredder->ReEnable();
    EXPECT_FALSE(arrow->activeSelf());
    // Hiding puts the scale back to one rather than leaving whatever the running animation had
    // reached.
    EXPECT_EQ(arrow->transform()->localScale(), engine::Vector3::one());
    shredder->DisableForBooster(false);
    EXPECT_TRUE(cross->activeSelf());
    // Unlike the arrow, which settles at scale 1, the cross is larger than 1 at this point of its
    // animation.
    Frames(40);
    EXPECT_GT(cross->transform()->localScale().x, 1.0f);
}

}  // namespace
