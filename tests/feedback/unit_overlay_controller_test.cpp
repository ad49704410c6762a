/*
 * Exercises a controller that keeps per-unit overlays for kill stacks, buffs, debuffs and shields,
 * each under a key of unit id, kind and source id such as u1_status_d1. An update creates an
 * overlay or changes the one under the same key, and a sync brings the set in line with a list of
 * units and drops what they no longer back. The fixture records log lines and the changed signal
 * at once, and stream events after the Qt event loop has run. Tests empty these records between
 * steps, so that expectations cover just the step before them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "feedback/unit_overlay_controller.h"
#include "board_units.h"

namespace veyra::overlay_test {
namespace {

using board_units::cardOf;
using board_units::unitOf;

// A controller on a fake clock that records its lines, events and notifications.
class OverlayFixture : public ::testing::Test {
protected:
    OverlayFixture() : controller(clock) {
        controller.onLog = [this](const std::string& line) { lines.push_back(line); };
        subscription = controller.events().subscribe([this](const UnitOverlayEvent& e) { events.push_back(e.toString()); });
        // The connection names no receiver object, so Qt runs the lambda directly inside the emit,
        // and notified is current without any event processing.
        QObject::connect(&controller, &UnitOverlayController::changed, [this] { ++notified; });
    }
    // Stream events are queued, so the event loop is pumped first. The swap with an empty list
    // makes each call return just what arrived since the previous one.
    std::vector<std::string> takeEvents() {
        QCoreApplication::processEvents();
        return std::exchange(events, {});
    }
    std::vector<std::string> takeLines() { return std::exchange(lines, {}); }

    FakeClock clock;
    UnitOverlayController controller;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    Subscription subscription;
    int notified = 0;
};

TEST_F(OverlayFixture, CreatesThenUpdatesKeepingFirstValues) {
    const std::int64_t created = clock.nowMicros();
    // The arguments are category, debuff id, maximum, stacks and unit. The key's kind is status,
    // not debuff.
    controller.updateDebuffOverlay("poison", "d1", 3, 1, "u1");
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[UnitOverlayController] updateDebuffOverlay: unit=u1, debuff=d1, stacks=1, dot=false",
                               "[UnitOverlayController]   -> Created new debuff overlay"}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"UnitOverlayEvent(UnitOverlayEventType.added, u1_status_d1)"}));
    EXPECT_EQ(notified, 1);

    clock.advanceMicros(5);
    // Same key with another category, maximum and dot flag: the log echoes the new flag, yet the
    // overlay keeps the poison colour, the maximum of 3 and no dot. The stacks go from 1 to 1, and
    // the call still logs, emits an event, notifies and restamps lastUpdated.
    controller.updateDebuffOverlay("curse", "d1", 9, 1, "u1", true);
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[UnitOverlayController] updateDebuffOverlay: unit=u1, debuff=d1, stacks=1, dot=true",
                               "[UnitOverlayController]   -> Updated: 1 -> 1"}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"UnitOverlayEvent(UnitOverlayEventType.updated, u1_status_d1)"}));
    EXPECT_EQ(notified, 2);

    const UnitOverlay& overlay = controller.allOverlays().at("u1_status_d1");
    EXPECT_EQ(overlay.type, UnitOverlayType::status);
    EXPECT_EQ(overlay.maxValue, 3);
    EXPECT_EQ(overlay.color, 0xFF388E3Cu);
    EXPECT_EQ(overlay.buffDebuffConfig, BuffDebuffOverlayConfig::debuff(false));
    EXPECT_EQ(overlay.lastUpdated, created + 5);
}

TEST_F(OverlayFixture, EachKindHasItsIdLookAndLines) {
    auto unit = unitOf(cardOf("Knight"), "p1_u", Position(2, 3));
    controller.updateBuffOverlay("b1", "Physical", 2, 2, "p1_u");
    controller.updateShieldOverlay(10, "s1", 7, "p1_u");
    // The log names the unit by its card, Knight, while the key uses the unit id p1_u. The axe
    // below has a maximum of -1, which is printed as it stands and leaves its colour at the
    // preset's starting value.
    controller.updateKillStackOverlay("item_shadow_blade", 5, 1, *unit, Position(4, 4));
    controller.updateKillStackOverlay("item_axe", -1, 2, *unit);
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[UnitOverlayController] updateBuffOverlay: unit=p1_u, buff=b1, stacks=2",
                               "[UnitOverlayController]   -> Created new buff overlay",
                               "[UnitOverlayController] updateShieldOverlay: unit=p1_u, shield=s1, value=7/10",
                               "[UnitOverlayController]   -> Created new shield overlay",
                               "[UnitOverlayController] updateKillStackOverlay: unit=Knight, item=item_shadow_blade, stacks=1/5",
                               "[UnitOverlayController]   -> Created new overlay",
                               "[UnitOverlayController] updateKillStackOverlay: unit=Knight, item=item_axe, stacks=2/-1",
                               "[UnitOverlayController]   -> Created new overlay"}));
    // Refers to the controller's live map, so lookups made after later updates see the new values.
    const auto& all = controller.allOverlays();
    ASSERT_EQ(controller.overlayCount(), 4);
    const auto& buff = all.at("p1_u_buff_b1");
    EXPECT_EQ(buff.color, 0xFF9E9E9Eu);  // category names are case-sensitive
    EXPECT_EQ(buff.buffDebuffConfig, BuffDebuffOverlayConfig::buff());
    const auto& shield = all.at("p1_u_shield_s1");
    EXPECT_EQ(shield.color, 0xFF00D4FFu);
    EXPECT_EQ(shield.shieldConfig, ShieldOverlayConfig::standard());
    const auto& blade = all.at("p1_u_killStack_item_shadow_blade");
    EXPECT_EQ(blade.killStackConfig, KillStackOverlayConfig::shadowBlade());
    EXPECT_EQ(blade.sourceRow, 4);
    EXPECT_EQ(blade.sourceCol, 4);
    const auto& axe = all.at("p1_u_killStack_item_axe");
    EXPECT_EQ(axe.killStackConfig, KillStackOverlayConfig::defaultPreset());
    EXPECT_EQ(axe.effectiveColor(), 0xFF4B0082u);

    // A later update without a source keeps the cell; with one, replaces it.
    controller.updateKillStackOverlay("item_shadow_blade", 5, 2, *unit);
    EXPECT_EQ(all.at("p1_u_killStack_item_shadow_blade").sourceRow, 4);
    controller.updateKillStackOverlay("item_shadow_blade", 5, 3, *unit, Position(7, 1));
    EXPECT_EQ(all.at("p1_u_killStack_item_shadow_blade").sourceCol, 1);
}

TEST(UnitOverlayTest, KillStackColourAndCategoryColours) {
    struct Case {
        std::int64_t stacks, max;
        std::uint32_t color;
    };
    // The colour runs from 0xFF4B0082 at none to 0xFFFF0044 at full, channel by channel, with the
    // ratio held between 0 and 1. For 2 of 4, red goes halfway from 75 to 255, which is 165
    // (0xA5), and blue halfway from 130 to 68, which is 99 (0x63). A maximum of 0 or -1 gives no
    // usable ratio and yields the starting colour.
    const std::vector<Case> cases = {
        {0, 4, 0xFF4B0082}, {2, 4, 0xFFA50063}, {4, 4, 0xFFFF0044}, {9, 4, 0xFFFF0044},
        {-1, 4, 0xFF4B0082}, {3, 0, 0xFF4B0082}, {3, -1, 0xFF4B0082}, {1, 3, 0xFF87006D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stacks) + "/" + std::to_string(c.max));
        EXPECT_EQ(KillStackOverlayConfig::defaultPreset().getColorForStacks(c.stacks, c.max), c.color);
    }
    // Spelling must match exactly: "curse" has its own colour, "Curse" gets the fallback grey.
    const std::vector<std::pair<std::string, std::uint32_t>> categories = {
        {"physical", 0xFFFF9800}, {"spiritual", 0xFF00BCD4}, {"magical", 0xFF9C27B0}, {"poison", 0xFF388E3C},
        {"disease", 0xFF795548},  {"curse", 0xFF673AB7},     {"Curse", 0xFF9E9E9E},   {"", 0xFF9E9E9E},
    };
    for (const auto& [name, color] : categories) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BuffDebuffOverlayConfig::getCategoryColor(name), color);
    }
    FakeClock clock;
    auto buff = UnitOverlay::buff("b", "physical", 3, 2, "u", clock);
    EXPECT_EQ(buff.effectiveColor(), 0xFFFF9800u);
    EXPECT_EQ(toString(UnitOverlayType::reservedKind4), "UnitOverlayType.reservedKind4");
    // Pins the enum's number, so a kind inserted ahead of shield fails here.
    EXPECT_EQ(static_cast<int>(UnitOverlayType::shield), 5);
}

TEST_F(OverlayFixture, ListsOnlyPositiveValuesButCountsAll) {
    controller.updateBuffOverlay("b1", "magical", 3, 0, "u1");
    controller.updateBuffOverlay("b2", "magical", 3, 2, "u1");
    controller.updateShieldOverlay(5, "s", -1, "u1");
    controller.updateBuffOverlay("b3", "magical", 3, 1, "u2");
    // For u1 the buff at 0 stacks and the shield at -1 are held back, leaving b2. overlayCount()
    // filters by neither value nor unit, so it says 4.
    auto listed = controller.getOverlaysForUnit("u1");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, "u1_buff_b2");
    EXPECT_EQ(controller.overlayCount(), 4);
}

TEST_F(OverlayFixture, RemovesOneOrAllOfAUnitWithoutTouchingPrefixSharingUnits) {
    // "player1_unit_5_3_4" begins with "player1_unit_5_", so a removal that matched keys by that
    // prefix would also take the other unit's buff.
    controller.updateBuffOverlay("b", "magical", 1, 1, "player1_unit_5");
    controller.updateShieldOverlay(5, "s", 5, "player1_unit_5");
    controller.updateBuffOverlay("b", "magical", 1, 1, "player1_unit_5_3_4");
    takeLines();
    takeEvents();
    notified = 0;

    // A miss logs the key it looked for but sends no changed signal.
    controller.removeOverlay("player1_unit_5", "missing", UnitOverlayType::buff);
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"[UnitOverlayController] removeOverlay: key=player1_unit_5_buff_missing"}));
    EXPECT_EQ(notified, 0);

    // Two overlays go, each with its own log line and event, but changed fires once for the batch.
    // For a unit with no overlays, as with "nobody" below, it does not fire.
    controller.removeAllForUnit("player1_unit_5");
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[UnitOverlayController] removeAllForUnit: player1_unit_5",
                               "[UnitOverlayController]   -> Removed: player1_unit_5_buff_b",
                               "[UnitOverlayController]   -> Removed: player1_unit_5_shield_s"}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{
                                "UnitOverlayEvent(UnitOverlayEventType.removed, player1_unit_5_buff_b)",
                                "UnitOverlayEvent(UnitOverlayEventType.removed, player1_unit_5_shield_s)"}));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(controller.overlayCount(), 1);
    EXPECT_TRUE(controller.allOverlays().contains("player1_unit_5_3_4_buff_b"));

    controller.removeAllForUnit("nobody");
    EXPECT_EQ(notified, 1);
    // No such overlay exists, so the rise of notified to 2 comes from the buff's removal alone.
    controller.removeKillStackOverlay("player1_unit_5_3_4", "x");
    controller.removeOverlay("player1_unit_5_3_4", "b", UnitOverlayType::buff);
    EXPECT_EQ(takeLines().back(), "[UnitOverlayController]   -> Removed");
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(controller.overlayCount(), 0);
}

TEST_F(OverlayFixture, SyncAddsUpdatesAndDropsStale) {
    // An item earns a kill-stack overlay through its card's effects: the blade has an entry that
    // pairs on_equipped_unit_kills with gain_stack, while the plain item has none and stays
    // without an overlay though it is equipped too.
    auto bladeCard = cardOf("item_shadow_blade", {{"type", "item"},
                                                  {"effects", Json::array({{{"trigger", "on_equipped_unit_kills"},
                                                                            {"effect", "gain_stack"}}})}});
    auto plainItem = cardOf("item_plain", {{"type", "item"}});
    auto knight = unitOf(cardOf("Knight"), "k", Position(1, 1));
    knight->equippedItems.insert_or_assign(0, std::make_shared<EquippedItem>(bladeCard, EquippedItemOptions{0, 2}));
    knight->equippedItems.insert_or_assign(1, std::make_shared<EquippedItem>(plainItem, EquippedItemOptions{0, 4}));
    // maxStacks is not set for this buff, and the overlay's maximum comes out as 2, equal to its
    // stacks; the poison below sets 5 and keeps it.
    BuffDebuffInstance buff;
    buff.id = "b1";
    buff.category = BuffDebuffCategory::spiritual;
    buff.stacks = 2;
    knight->buffs.push_back(buff);
    BuffDebuffInstance poison;
    poison.id = "d1";
    poison.category = BuffDebuffCategory::poison;
    poison.maxStacks = 5;
    poison.dotDamage = 1;
    knight->debuffs.push_back(poison);
    ShieldInstance ward;
    ward.id = "s1";
    ward.currentValue = 3;
    ward.maxValue = 6;
    // Only the id is set, and the sync gives this shield no overlay.
    ShieldInstance spent;
    spent.id = "s2";
    knight->shields = {ward, spent};

    // Two overlays that the sync must drop: one for a buff that k does not have, one for a unit
    // that is not in the list.
    controller.updateBuffOverlay("old", "magical", 1, 1, "k");
    controller.updateBuffOverlay("b", "magical", 1, 1, "gone");
    takeLines();
    takeEvents();
    notified = 0;

    controller.syncWithGameState({knight});
    const auto& all = controller.allOverlays();
    std::vector<std::string> ids;
    for (const auto& [id, overlay] : all) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"k_killStack_item_shadow_blade", "k_buff_b1", "k_status_d1", "k_shield_s1"}));
    EXPECT_EQ(all.at("k_killStack_item_shadow_blade").maxValue, -1);
    EXPECT_EQ(all.at("k_buff_b1").maxValue, 2);
    EXPECT_EQ(all.at("k_status_d1").maxValue, 5);
    EXPECT_TRUE(all.at("k_status_d1").buffDebuffConfig->hasDot);
    EXPECT_EQ(all.at("k_shield_s1").currentValue, 3);
    auto lines = takeLines();
    EXPECT_EQ(lines.front(), "[UnitOverlayController] syncWithGameState: 1 units");
    EXPECT_EQ(lines[lines.size() - 2], "[UnitOverlayController]   -> Removed stale: k_buff_old");
    EXPECT_EQ(lines.back(), "[UnitOverlayController]   -> Removed stale: gone_buff_b");
    EXPECT_EQ(notified, 5);  // four touched, one for the removals

    // A second sync updates in place and restamps.
    clock.advanceMillis(1);
    controller.syncWithGameState({knight});
    EXPECT_EQ(all.at("k_buff_b1").lastUpdated, clock.nowMicros());
    EXPECT_EQ(notified, 9);

    // Clears the second sync's update events, so the 4 counted below are the removals. They share
    // one signal, which takes notified from 9 to 10.
    takeEvents();
    controller.syncWithGameState({});
    EXPECT_EQ(controller.overlayCount(), 0);
    EXPECT_EQ(takeEvents().size(), 4u);
    EXPECT_EQ(notified, 10);
}

}  // namespace
}  // namespace veyra::overlay_test
