/*
 * Checks the decoration rules that need no widgets: which rooms play and in what order, how
 * progress is rounded, how the scene is held and released, and how a room dresses its objects.
 * Most tests take the manager from the fixture, change profile records or ship a small LiveOps
 * order, and read the outcome back through the manager or the balancy helper. Time is driven by
 * counted frames with a fixed step, so a delay is tested by the product of the two. A test with
 * its own order must ship it before it takes the manager, because shipping boots the game again.
 */
#include "engine/render/Material.h"
#include "tests/meta/decoration/BrushvaleFixture.h"

namespace {

using brushvaletest::BrushvaleTest;
using Balancy::Data::VLBrushvaleData;

std::vector<std::string> Ids(const std::vector<BrushvaleTemplate>& rooms) {
    std::vector<std::string> ids;
    for (const auto& room : rooms) ids.push_back(room.id);
    return ids;
}

TEST_F(BrushvaleTest, TheShippedRoomsPlayInTheLiveOpsOrderThenThePlaceholder) {
    BrushvaleManager& manager = Manager();
    EXPECT_EQ(Ids(manager.GetOrderedBrushvales()),
              (std::vector<std::string>{"room_cabin", "room_workshop", "room_porch", "room_placeholder"}));
    EXPECT_EQ(manager.BrushvaleCount(), 4);
    // The placeholder is a room without LiveOps settings. That leaves three settings for four
    // rooms, and index 3 answers null instead of failing.
    ASSERT_EQ(manager.GetOrderedBrushvaleSettings().size(), 3u);
    EXPECT_EQ(manager.GetBrushvaleSettings(2)->BrushvaleID(), "room_porch");
    EXPECT_EQ(manager.GetBrushvaleSettings(3), nullptr);

    // Every configured paintable is in its room's template, and each template
    // builds a room of walls, floor and furniture with exactly those paintables.
    for (const auto& model : manager.GetOrderedBrushvaleSettings()) {
        for (const auto& entry : model->PaintableConfiguration()) {
            ASSERT_TRUE(entry);
            EXPECT_TRUE(manager.BrushvaleContainer()->PaintableExistsLocally(entry->PaintableID(), model->BrushvaleID()))
                << entry->PaintableID();
        }
    }
    for (const auto& room : manager.GetOrderedBrushvales()) {
        engine::Handle<engine::GameObject> built = engine::Object::Instantiate(room.path);
        ASSERT_TRUE(built) << room.path;
        engine::Handle<Brushvale> brushvale = built->GetComponent<Brushvale>();
        ASSERT_TRUE(brushvale);
        EXPECT_EQ(brushvale->BrushvaleID(), room.id);
        std::vector<std::string> paintables;
        for (const auto& p : brushvale->Paintables()) paintables.push_back(p->PaintableID());
        // Compares the order as well as the names, so the template's list and the built room must
        // agree entry by entry.
        EXPECT_EQ(paintables, room.paintableIDs);
        EXPECT_GE(built->GetComponentsInChildren<engine::MeshRenderer>().size(), 10u) << room.id;
    }
}

TEST_F(BrushvaleTest, RoomsWithoutATemplateAreLeftOut) {
    // The order holds three kinds of entry: a room with a model but no template, a good room, and
    // a reference to a model that does not exist. Only the good one survives, and the placeholder
    // is still added behind it.
    ShipOrder(R"({"models": [
      {"$type": "VLBrushvale.PaintableData", "$id": "p.a", "PaintableID": "porch_deck", "PaintableCost": 5},
      {"$type": "VLBrushvale.BrushvaleData", "$id": "r.gone", "BrushvaleID": "room_gone", "PaintableConfiguration": ["p.a"]},
      {"$type": "VLBrushvale.BrushvaleData", "$id": "r.porch", "BrushvaleID": "room_porch", "PaintableConfiguration": ["p.a"]},
      {"$type": "VLBrushvale.BrushvaleSettings", "$id": "s", "IsBrushvaleEnabled": true, "BrushvaleUnlockLevel": 1,
       "BrushvaleOrder": ["r.gone", "r.porch", "r.missing"]}]})");
    EXPECT_EQ(Ids(Manager().GetOrderedBrushvales()), (std::vector<std::string>{"room_porch", "room_placeholder"}));
    EXPECT_EQ(Manager().BrushvaleCount(), 2);
}

TEST_F(BrushvaleTest, NoKnownRoomLeavesThePlaceholderAloneAndNeverOffersTheBuildFlow) {
    ShipOrder(R"({"models": [
      {"$type": "VLBrushvale.BrushvaleData", "$id": "r.gone", "BrushvaleID": "room_gone", "PaintableConfiguration": []},
      {"$type": "VLBrushvale.BrushvaleSettings", "$id": "s", "IsBrushvaleEnabled": true, "BrushvaleUnlockLevel": 1,
       "BrushvaleOrder": ["r.gone"]}]})");
    BrushvaleManager& manager = Manager();
    EXPECT_EQ(manager.BrushvaleCount(), 1);
    // With the placeholder as the only room there is nothing left to paint, so everything counts
    // as complete from the start.
    EXPECT_TRUE(manager.AllBrushvalesComplete());
    EXPECT_EQ(BrushvaleBalancyHelper::GetCurrentBrushvaleProgress(), 0);
    Give(50);
    int next = 0;
    // Fifty points are in the bank, yet the callback runs before the call returns: without a room
    // to paint, the points alone do not open the pop-up.
    manager.TryShowBrushvaleBuildFlow([&] { ++next; });
    EXPECT_EQ(next, 1);
}

TEST_F(BrushvaleTest, TheActiveRoomIsTheFirstIncompleteRecordAndTheProgressRoundsHalvesToEven) {
    BrushvaleManager& manager = Manager();
    EXPECT_EQ(manager.ActiveBrushvaleIndex(), 0);
    EXPECT_FALSE(manager.AllBrushvalesComplete());
    // The active room is found through its record, which is made on demand, so even these
    // read-only questions leave at least one record in the profile.
    const size_t grown = RoomRecords();
    EXPECT_GE(grown, 1u) << "looking up the active room adds its record";

    // The cabin costs 10 + 15 + 10 + 20 = 55: 11 painted is 20 %, 4 is 7.27 %.
    struct Case {
        int floor, walls;
        int percent;
    };
    // Percent is painted points over the room's cost: 10 + 1 = 11 of 55 is 20, 4 of 55 is 7.27 and
    // gives 7, and 10 + 15 = 25 of 55 is 45.45 and gives 45.
    for (const Case& c : {Case{0, 0, 0}, Case{10, 1, 20}, Case{4, 0, 7}, Case{10, 15, 45}}) {
        BrushvaleBalancyHelper::GetPaintableDataForId("room_cabin", "cabin_floor")->SetAmountPainted(c.floor);
        BrushvaleBalancyHelper::GetPaintableDataForId("room_cabin", "cabin_walls")->SetAmountPainted(c.walls);
        EXPECT_EQ(BrushvaleBalancyHelper::GetCurrentBrushvaleProgress(), c.percent) << c.floor << "+" << c.walls;
    }
    // A complete record reports 100 whatever its paintables hold.
    CompleteRoom("room_cabin");
    EXPECT_EQ(manager.ActiveBrushvaleIndex(), 1);
    CompleteRoom("room_workshop");
    BrushvaleBalancyHelper::GetPaintableDataForId("room_porch", "porch_deck");
    CompleteRoom("room_porch");
    EXPECT_EQ(manager.ActiveBrushvaleIndex(), 3) << "the placeholder's record stays incomplete";
    EXPECT_TRUE(manager.AllBrushvalesComplete());
    // Completion of the real rooms does not carry over to the figure: it belongs to the active
    // room, now the placeholder, whose record is incomplete and has nothing painted.
    EXPECT_EQ(BrushvaleBalancyHelper::GetCurrentBrushvaleProgress(), 0);

    // The records are the profile's: they come back after a restart.
    Frames(2);
    // The bank and manager of the first run are taken down by hand, since the restart builds new
    // ones over the saved profile.
    if (bank) bank->Dispose();
    bank.reset();
    BrushvaleManager::ResetForTests();
    Restart();
    EXPECT_EQ(Manager().ActiveBrushvaleIndex(), 3);
    EXPECT_EQ(BrushvaleBalancyHelper::GetPaintableDataForId("room_cabin", "cabin_walls")->AmountPainted(), 15);
}

TEST_F(BrushvaleTest, HalfAPercentGoesToTheEvenNeighbour) {
    // 1 of 8 points is 12.5 %, 3 of 8 is 37.5 %.
    ShipOrder(R"({"models": [
      {"$type": "VLBrushvale.PaintableData", "$id": "p.a", "PaintableID": "porch_deck", "PaintableCost": 8},
      {"$type": "VLBrushvale.BrushvaleData", "$id": "r.porch", "BrushvaleID": "room_porch", "PaintableConfiguration": ["p.a"]},
      {"$type": "VLBrushvale.BrushvaleSettings", "$id": "s", "IsBrushvaleEnabled": true, "BrushvaleUnlockLevel": 1,
       "BrushvaleOrder": ["r.porch"]}]})");
    Manager();
    auto deck = BrushvaleBalancyHelper::GetPaintableDataForId("room_porch", "porch_deck");
    deck->SetAmountPainted(1);
    // The two cases are needed together: rounding halves up would turn 12.5 into 13, and cutting
    // off the fraction would turn 37.5 into 37. Only rounding to even gives both 12 and 38.
    EXPECT_EQ(BrushvaleBalancyHelper::GetCurrentBrushvaleProgress(), 12);
    deck->SetAmountPainted(3);
    EXPECT_EQ(BrushvaleBalancyHelper::GetCurrentBrushvaleProgress(), 38);
}

TEST_F(BrushvaleTest, TheBuildFlowNeedsPaintPointsAndARoomToPaint) {
    BrushvaleManager& manager = Manager();
    int next = 0;
    manager.TryShowBrushvaleBuildFlow([&] { ++next; });
    EXPECT_EQ(next, 1) << "no points";
    // A caller may pass no callback; with no points this takes the path that would otherwise call
    // it at once.
    manager.TryShowBrushvaleBuildFlow(nullptr);

    // With points and a room the pop-up takes the callback for when it closes.
    Give(5);
    manager.TryShowBrushvaleBuildFlow([&] { ++next; });
    // Still 1 from the call without points: the flow now holds the callback and has not run it.
    EXPECT_EQ(next, 1);
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1);
}

TEST_F(BrushvaleTest, ASecondLoadDuringTheLoadAddsNoSecondSceneAndAnnouncesTheLatestState) {
    std::vector<BrushvaleState> announced;
    BrushvaleEvents::OnBrushvaleSceneLoaded.Subscribe([&](BrushvaleState s) { announced.push_back(s); });
    BrushvaleManager& manager = Manager();
    // Remembered so that the end of the test can tell whether the scene active before the load is
    // active again.
    const engine::Scene main = engine::SceneManager::GetActiveScene();
    manager.LoadBrushvaleScene(BrushvaleState::PREVIEW);
    // No frame runs between the two requests, so the second arrives while the first load is
    // pending. It replaces the state to announce and starts no load of its own, which is why BUILD
    // is the only announcement.
    manager.LoadBrushvaleScene(BrushvaleState::BUILD);
    Frames(4);
    EXPECT_EQ(ScenesNamed(BrushvaleManager::BRUSHVALE_SCENE), 1);
    EXPECT_EQ(announced, (std::vector<BrushvaleState>{BrushvaleState::BUILD}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), BrushvaleManager::BRUSHVALE_SCENE);

    // Loaded already: announced at once, nothing more loaded.
    manager.LoadBrushvaleScene(BrushvaleState::PREVIEW);
    // Checked before another frame runs, so this announcement has to come from inside the call.
    EXPECT_EQ(announced.size(), 2u);
    Frames(2);
    EXPECT_EQ(ScenesNamed(BrushvaleManager::BRUSHVALE_SCENE), 1);
    // Three loads were requested above, so three releases are needed to drop the last hold. The
    // main scene is active again straight after the third, without waiting for a frame.
    manager.UnLoadBrushvaleScene();
    manager.UnLoadBrushvaleScene();
    manager.UnLoadBrushvaleScene();
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), main);
}

TEST_F(BrushvaleTest, TheSceneGoesTenSecondsAfterTheLastWidgetUnlessAnotherAskedMeanwhile) {
    BrushvaleManager& manager = Manager();
    manager.LoadBrushvaleScene(BrushvaleState::PREVIEW);  // widget A
    Frames(3);
    manager.LoadBrushvaleScene(BrushvaleState::PREVIEW);  // widget B
    manager.UnLoadBrushvaleScene();                       // A goes; B still shows the rooms
    // 48 frames of 0.25 make 12 seconds, longer than the delay. The scene stays because two
    // requests against one release still leave one hold.
    Frames(48, 0.25);
    EXPECT_TRUE(DecorationLoaded());

    manager.UnLoadBrushvaleScene();  // B goes too
    // 36 frames of 0.25 are 9 seconds, just inside the ten-second delay that began with the last
    // release.
    Frames(36, 0.25);
    EXPECT_TRUE(DecorationLoaded()) << "9 seconds";
    // A request within the delay keeps the same scene.
    const engine::Scene kept = engine::SceneManager::GetSceneByName(BrushvaleManager::BRUSHVALE_SCENE);
    manager.LoadBrushvaleScene(BrushvaleState::BUILD);
    // Twelve more seconds carry the clock well past the first deadline, so a removal that the new
    // request had failed to cancel would show here. Comparing the scene itself also rules out an
    // unload followed by a reload.
    Frames(48, 0.25);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(BrushvaleManager::BRUSHVALE_SCENE), kept);

    // A paused game keeps it; time running removes it after 10 seconds.
    manager.UnLoadBrushvaleScene();
    // 60 steps of 0.25 would be 15 seconds, but the delay follows scaled time, so none of it
    // counts while the scale is 0.
    engine::Time::SetTimeScale(0.0f);
    Frames(60, 0.25);
    EXPECT_TRUE(DecorationLoaded());
    engine::Time::SetTimeScale(1.0f);
    // 38 steps make 9.5 seconds of running time and the scene is still there; 6 more bring it to
    // 11, past the ten.
    Frames(38, 0.25);
    EXPECT_TRUE(DecorationLoaded());
    Frames(6, 0.25);
    EXPECT_FALSE(DecorationLoaded());
    EXPECT_EQ(ScenesNamed(BrushvaleManager::BRUSHVALE_SCENE), 0);

    // Loaded afresh on the next request.
    manager.LoadBrushvaleScene(BrushvaleState::PREVIEW);
    Frames(4);
    EXPECT_EQ(ScenesNamed(BrushvaleManager::BRUSHVALE_SCENE), 1);
}

TEST_F(BrushvaleTest, ARoomTakesItsPlaceLocksAfterTheActiveOneAndShowsUnpaintedObjectsLocked) {
    BrushvaleManager& manager = Manager();
    auto floor = BrushvaleBalancyHelper::GetPaintableDataForId("room_cabin", "cabin_floor");
    floor->SetAmountPainted(10);
    // With the floor marked complete, the walls become the first incomplete object, which is what
    // the active paintable is checked against below.
    floor->SetIsComplete(true);

    engine::Handle<engine::GameObject> cabinObject = engine::Object::Instantiate("Brushvale/room_cabin");
    engine::Handle<engine::GameObject> porchObject = engine::Object::Instantiate("Brushvale/room_porch");
    engine::Handle<Brushvale> cabin = cabinObject->GetComponent<Brushvale>();
    engine::Handle<Brushvale> porch = porchObject->GetComponent<Brushvale>();
    Frames(1);
    // The argument is the room's place in the play order. Place 0 is the active room here, and
    // place 2 lies behind it and is therefore locked.
    cabin->Config(0);
    porch->Config(2);
    ASSERT_EQ(cabin->OrderedPaintables().size(), 4u);
    EXPECT_FALSE(cabin->IsComplete());
    EXPECT_EQ(cabin->GetActivePaintable()->PaintableID(), "cabin_walls");
    EXPECT_EQ(cabin->GetBrushvaleName(), "Cosy Cabin");

    const auto locked = manager.LockedMaterial();
    auto lockedCount = [&](const engine::Handle<engine::GameObject>& root) {
        size_t count = 0;
        // Unpainted objects wear the locked colour (their fill at 0), rooms the locked material itself.
        for (const auto& r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            const auto material = r->sharedMaterial();
            // The comparison gives 0 or 1 for each renderer. Matching on colour as well as
            // identity catches materials that are separate objects but look locked, and the null
            // check protects the colour lookup.
            count += material == locked || (material && material->color() == locked->color());
        }
        return count;
    };
    const size_t all = porchObject->GetComponentsInChildren<engine::MeshRenderer>().size();
    EXPECT_EQ(lockedCount(porchObject), all) << "a room after the active one is locked";
    const size_t cabinAll = cabinObject->GetComponentsInChildren<engine::MeshRenderer>().size();
    const size_t cabinLocked = lockedCount(cabinObject);
    EXPECT_GT(cabinLocked, 0u) << "unpainted objects";
    EXPECT_LT(cabinLocked, cabinAll) << "the painted floor and the decor in their colours";
    for (const auto& r : cabinObject->GetComponentsInChildren<engine::MeshRenderer>()) {
        // A search from the end limited to position 0 matches only at the start, so this picks the
        // objects whose names begin with Board.
        if (r->gameObject()->name().rfind("Board", 0) == 0) {
            EXPECT_NE(r->sharedMaterial(), locked);
        }
    }

    // The placeholder has nothing to paint and counts as complete.
    engine::Handle<engine::GameObject> placeholder = engine::Object::Instantiate("Brushvale/room_placeholder");
    placeholder->GetComponent<Brushvale>()->Config(3);
    EXPECT_TRUE(placeholder->GetComponent<Brushvale>()->IsComplete());
    // With no paintables there is no active one, so callers get an empty handle and must test it
    // before use.
    EXPECT_FALSE(placeholder->GetComponent<Brushvale>()->GetActivePaintable());
}

TEST_F(BrushvaleTest, AConfiguredPaintableTheTemplateLacksIsLeftOut) {
    // The deck exists in the porch template and the swing does not, so the configured list of two
    // shrinks to one while the room itself stays in play.
    ShipOrder(R"({"models": [
      {"$type": "VLBrushvale.PaintableData", "$id": "p.a", "PaintableID": "porch_deck", "PaintableCost": 5},
      {"$type": "VLBrushvale.PaintableData", "$id": "p.b", "PaintableID": "porch_swing", "PaintableCost": 5},
      {"$type": "VLBrushvale.BrushvaleData", "$id": "r.porch", "BrushvaleID": "room_porch", "PaintableConfiguration": ["p.a", "p.b"]},
      {"$type": "VLBrushvale.BrushvaleSettings", "$id": "s", "IsBrushvaleEnabled": true, "BrushvaleUnlockLevel": 1,
       "BrushvaleOrder": ["r.porch"]}]})");
    Manager();
    engine::Handle<engine::GameObject> porchObject = engine::Object::Instantiate("Brushvale/room_porch");
    engine::Handle<Brushvale> porch = porchObject->GetComponent<Brushvale>();
    Frames(1);
    porch->Config(0);
    ASSERT_EQ(porch->OrderedPaintables().size(), 1u);
    EXPECT_EQ(porch->OrderedPaintables()[0]->PaintableID(), "porch_deck");
    // The template's other paintables are switched off.
    size_t active = 0;
    // Adds up the active flags. The full list keeps each paintable of the template, while the
    // ordered list holds just the configured ones.
    for (const auto& p : porch->Paintables()) active += p->gameObject()->activeSelf();
    EXPECT_EQ(active, 1u);
}

TEST_F(BrushvaleTest, ACompletionEffectPlaysAndGoesBackToThePoolAfterItsDuration) {
    BrushvaleManager& manager = Manager();
    manager.SpawnPaintableCompleteVFX({1.0f, 2.0f, 3.0f});
    std::vector<engine::Handle<engine::ParticleSystem>> playing;
    for (const auto& e : manager.gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
        // The pool's idle effects are children of the manager too, so only an active object counts
        // as playing.
        if (e->gameObject()->activeSelf()) playing.push_back(e);
    }
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->transform()->position(), (engine::Vector3{1.0f, 2.0f, 3.0f}));
    // 5 steps of 0.25 are 1.25 seconds, enough for the effect to end. The handle is still usable
    // afterwards because the object is switched off for reuse and not destroyed.
    Frames(5, 0.25);
    EXPECT_FALSE(playing[0]->gameObject()->activeSelf());
}

}  // namespace
