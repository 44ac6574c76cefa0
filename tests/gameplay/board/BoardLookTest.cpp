#include "BoardTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "gameplay/board/Key.h"
#include "gameplay/board/Lock.h"

using namespace boardtest;

namespace {

int ActiveLocks(const Brick& brick) {
    int n = 0;
    for (const auto& lock : brick.GetParts().locks)
        if (lock && lock->gameObject()->activeSelf()) ++n;
    return n;
}

}  // namespace

// Every plank look tells its state apart: ice, locks, key and the golden sparkle
// show only where the record asks for them; the colour is the scheme's.
TEST_F(BoardTest, PlankTemplatesShowTheirRecordsState) {
    NewLevel(6, 6);
    Plank(0, 5, 1, false, red);
    Plank(1, 5, 2, false, blue, Brick::FLAG_FROZEN);
    Plank(3, 5, 3, false, red, Brick::FLAG_KEY);
    Plank(0, 3, 3, true, blue, Brick::FLAG_LOCKED);
    Plank(2, 3, 2, false, nullptr, Brick::FLAG_GOLDEN);
    Plank(2, 1, 1, false, blue, Brick::FLAG_KEY);
    DeriveRim();
    Build();
    struct Case {
        engine::Vector2Int cell;
        int size;
        bool frozen, key, golden;
        int locks;
    };
    for (const Case& c : {Case{{0, 5}, 1, false, false, false, 0}, Case{{1, 5}, 2, true, false, false, 0},
                          Case{{3, 5}, 3, false, true, false, 0}, Case{{0, 3}, 3, false, false, false, 2},
                          Case{{2, 3}, 2, false, false, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        Brick* brick = At(c.cell.x, c.cell.y);
        ASSERT_TRUE(brick);
        const Brick::Parts& parts = brick->GetParts();
        EXPECT_EQ(brick->Size(), c.size);
        EXPECT_EQ(parts.frozenVisual->activeSelf(), c.frozen);
        EXPECT_EQ(parts.key->gameObject()->activeSelf(), c.key);
        EXPECT_EQ(parts.goldenMark->activeSelf(), c.golden);
        EXPECT_EQ(ActiveLocks(*brick), c.locks);
        EXPECT_EQ(brick->LockCount(), c.locks);
        // The collider spans the plank's cells; the mesh is the one of its length.
        ASSERT_TRUE(parts.collider);
        EXPECT_GT(parts.collider->size().x, 1.08f * static_cast<float>(c.size - 1) + 0.8f);
        EXPECT_EQ(parts.meshFilter->sharedMesh(), BoardConfig::Get().GetBrickMeshWithSize(c.size));
        // Wood colour: the scheme's, or gold; the fill amounts that shredding eats are present.
        const auto material = parts.meshRenderer->material();
        const engine::Color expected = c.golden ? BoardConfig::Get().GoldenMat()->color()
                                                : (brick->Color() == red.get() ? red : blue)->Color();
        EXPECT_NEAR(material->color().r, expected.r, 0.05f);
        EXPECT_TRUE(material->HasProperty(Brick::FILL_DIRECTION_LEFT));
        EXPECT_TRUE(material->HasProperty(Brick::FILL_DIRECTION_RIGHT));
    }
}
