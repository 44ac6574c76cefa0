/*
 * Checks rotation and matrix maths first, then the transforms of parented objects. The maths tests
 * use plain TEST, as they need no engine, while the transform tests run on the engine fixture.
 * World values are derived from local ones through the parent, so the expected numbers follow from
 * scaling, then rotating, then moving a local point. The last test covers the order of siblings
 * and of scene roots.
 */
#include <cmath>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/math/Math.h"

using namespace engine;
using namespace enginetest;

namespace {

// Compares each component within a tolerance, since float trigonometry seldom gives exact values.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EngineMathTest, EulerConventionAndRoundTrip) {
    // Yaw 90 turns forward into right (y up, z forward, left-handed).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // A positive pitch tips forward downwards, and a positive roll on the next line lifts right
    // upwards.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 45, 5}, Vector3{0, 270, 180}, Vector3{80, 10, 300}}) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // Rotations are compared instead of angles because different Euler triples can describe
        // the same rotation, for example a pitch of 350 and one of -10.
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << ToString(e) << " -> " << ToString(back);
    }
    // Well away from a pitch of 90 the angles themselves must come back, with a looser tolerance
    // for the conversion both ways.
    ExpectNear(Quaternion::Euler(30, 40, 50).eulerAngles(), {30, 40, 50}, 1e-3f);
}

TEST(EngineMathTest, MatrixInverseAndSlerp) {
    // The scale differs per axis, so an inverse that mixes up the order of scale and rotation
    // would not give the identity.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({5, -1, 2})), {5, -1, 2});
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

class EngineTransformTest : public EngineTest {};

TEST_F(EngineTransformTest, WorldValuesFollowParents) {
    auto parent = GameObject::Create("p");
    auto child = GameObject::Create("c");
    Transform* p = parent->transform();
    Transform* c = child->transform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    c->SetParent(p, false);
    c->SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved
    // by 10 along x, which gives (12, 0, 0).
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->lossyScale(), {2, 2, 2});
    ExpectNear(c->localToWorldMatrix().GetPosition(), {12, 0, 0});

    c->SetPosition({10, 5, 0});
    // The way back: the offset from the parent is (0, 5, 0), the yaw leaves it unchanged, and
    // dividing by the scale of 2 gives 2.5.
    ExpectNear(c->localPosition(), {0, 2.5f, 0});
    ExpectNear(p->InverseTransformPoint({10, 5, 0}), {0, 2.5f, 0});
}

TEST_F(EngineTransformTest, SetParentKeepsOrDropsWorldPosition) {
    auto parent = GameObject::Create("p");
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    a->transform()->SetPosition({1, 1, 0});
    b->transform()->SetPosition({1, 1, 0});

    // With true the world position and rotation stay, so the local values have to absorb the
    // parent's move and roll.
    a->transform()->SetParent(parent->transform(), true);
    ExpectNear(a->transform()->position(), {1, 1, 0});
    EXPECT_TRUE(a->transform()->rotation() == Quaternion::identity());

    b->transform()->SetParent(parent->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 1, 0});
    // The local values are kept instead: the roll of 90 turns (1, 1, 0) into (-1, 1, 0), and
    // adding the parent's (5, 0, 0) gives (4, 1, 0).
    ExpectNear(b->transform()->position(), {4, 1, 0});
}

TEST_F(EngineTransformTest, SiblingOrder) {
    auto parent = GameObject::Create("p");
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    auto c = GameObject::Create("c");
    for (auto* t : {a->transform(), b->transform(), c->transform()}) t->SetParent(parent->transform());
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
    // The order becomes c, a, b, so a moves from index 0 to 1.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, giving c, b, a.
    a->transform()->SetSiblingIndex(99);
    EXPECT_EQ(parent->transform()->GetChild(2), a->transform());
    // Reading past the last child gives null, whereas setting such an index is clamped.
    EXPECT_EQ(parent->transform()->GetChild(3), nullptr);
    // Last among its siblings, also for a child without children of its own.
    c->transform()->SetAsLastSibling();
    EXPECT_EQ(parent->transform()->GetChild(2), c->transform());

    // Roots keep an order of their own within the scene.
    auto r1 = GameObject::Create("r1");
    EXPECT_EQ(r1->transform()->GetSiblingIndex(), 1);  // after "p"
    r1->transform()->SetAsFirstSibling();
    // The new first place must also show in the scene's own list of roots, not just in the index.
    EXPECT_EQ(r1->scene().GetRootGameObjects().front(), r1.get());
}

}  // namespace
