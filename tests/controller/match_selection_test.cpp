/*
 * Tests MatchSelection, the record of what the user has selected, hovered, opened or begun to
 * target. It reaches the match through a callback and announces changes through a second one, so
 * StateHarness supplies a small match for the first and a counter for the second. FilledState
 * builds on that to find out which fields a mutator touches, and the later tests follow single
 * behaviours through sequences of calls. Two rules run through them: units are matched by the cell
 * they stand on rather than by object, and hand cards are held as indices that must be read
 * against the current hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controller/match_selection.h"
#include "controller_fixture.h"

namespace veyra {
namespace {

using controllertest::makeCard;
using controllertest::SmallMatch;

// Both callbacks capture this, so the harness must stay where it was built: a copied or moved one
// would still read the old match and raise the old counter.
struct StateHarness {
    SmallMatch match;
    int reports = 0;
    MatchSelection state{[this] { return match.state.get(); }, [this] { ++reports; }};
};

// Every field of the state set to a value that no mutator writes, so that a
// mutator's effect is the list of fields that differ afterwards.
struct FilledState : StateHarness {
    std::shared_ptr<UnitOnBoard> unit = match.add("Knight", Player::player1, {1, 1});
    CardPtr viewed = makeCard("Viewed");
    CardPtr spell = makeCard("Spell", "spell");
    CardPtr tribute = makeCard("Tribute");

    // Writes the fields directly instead of through mutators, so the report counter is still 0
    // when a test case begins. isSpectatorMode is the one compared field not set here; it keeps
    // its initial false.
    FilledState() {
        state.selectedPosition = Position{1, 1};
        state.isEnemySelected = true;
        state.selectedHandIndex = 3;
        state.selectedTile = Position{2, 2};
        state.showMoves = true;
        state.showAttacks = true;
        state.showDebugOverlay = false;
        state.viewingCard = viewed;
        state.viewingCardOwner = "Owner";
        state.hoveredPosition = Position{3, 3};
        state.hoveredCardIndex = 4;
        state.spellTargetingCard = spell;
        state.validSpellTargets = {unit};
        state.visionMode = SpectatorVisionMode::player2Vision;
        state.selectedSocketSlot = 4;
        state.showingAttackTypeSelection = true;
        state.showingItemsMenu = true;
        state.showingUnitAbilitiesMenu = true;
        state.selectedDiscardCardIndex = 2;
        state.battleAbilityUnit = unit;
        state.validBattleAbilityPositions = {Position{5, 5}};
        state.validBattleAbilityTargets = {unit};
        state.isBattleAbilityUnitTargeting = true;
        state.tributeCard = tribute;
        state.validTributeTargets = {unit};
        state.selectedTributes = {unit};
        state.requiredTributeCount = 2;
        state.currentBattleUnit = unit;
        state.selectedAttackManifest = "fire";
    }

    // Compares each field with the value the constructor gave it and returns the names of those
    // that differ. A mutator that writes the value already there goes unseen. A new field in
    // MatchSelection needs a line both here and in the constructor, or changes to it are not
    // noticed.
    std::vector<std::string> changedFields() const {
        const MatchSelection& s = state;
        const std::vector<std::pair<const char*, bool>> unchanged = {
            {"selectedPosition", s.selectedPosition == Position{1, 1}},
            {"isEnemySelected", s.isEnemySelected},
            {"selectedHandIndex", s.selectedHandIndex == 3},
            {"selectedTile", s.selectedTile == Position{2, 2}},
            {"showMoves", s.showMoves},
            {"showAttacks", s.showAttacks},
            {"showDebugOverlay", !s.showDebugOverlay},
            {"viewingCard", s.viewingCard == viewed},
            {"viewingCardOwner", s.viewingCardOwner == "Owner"},
            {"hoveredPosition", s.hoveredPosition == Position{3, 3}},
            {"hoveredCardIndex", s.hoveredCardIndex == 4},
            {"spellTargetingCard", s.spellTargetingCard == spell},
            {"validSpellTargets", s.validSpellTargets == std::vector<std::shared_ptr<UnitOnBoard>>{unit}},
            {"isSpectatorMode", !s.isSpectatorMode},
            {"visionMode", s.visionMode == SpectatorVisionMode::player2Vision},
            {"selectedSocketSlot", s.selectedSocketSlot == 4},
            {"showingAttackTypeSelection", s.showingAttackTypeSelection},
            {"showingItemsMenu", s.showingItemsMenu},
            {"showingUnitAbilitiesMenu", s.showingUnitAbilitiesMenu},
            {"selectedDiscardCardIndex", s.selectedDiscardCardIndex == 2},
            {"battleAbilityUnit", s.battleAbilityUnit == unit},
            {"validBattleAbilityPositions", s.validBattleAbilityPositions == std::vector<Position>{{5, 5}}},
            {"validBattleAbilityTargets", s.validBattleAbilityTargets == std::vector<std::shared_ptr<UnitOnBoard>>{unit}},
            {"isBattleAbilityUnitTargeting", s.isBattleAbilityUnitTargeting},
            {"tributeCard", s.tributeCard == tribute},
            {"validTributeTargets", s.validTributeTargets == std::vector<std::shared_ptr<UnitOnBoard>>{unit}},
            {"selectedTributes", s.selectedTributes == std::vector<std::shared_ptr<UnitOnBoard>>{unit}},
            {"requiredTributeCount", s.requiredTributeCount == 2},
            {"currentBattleUnit", s.currentBattleUnit == unit},
            {"selectedAttackManifest", s.selectedAttackManifest == "fire"},
        };
        std::vector<std::string> out;
        for (const auto& [name, same] : unchanged) {
            if (!same) out.emplace_back(name);
        }
        return out;
    }
};

using Fields = std::vector<std::string>;

TEST(MatchSelectionTest, EachMutatorSetsAndClearsItsFieldsAndReportsOnce) {
    // Never added to the match, and placed on a cell other than that of the filled unit, so
    // selecting it has to change selectedPosition.
    const auto other = std::make_shared<UnitOnBoard>(makeCard("Other"), "Other", Player::player2, Position{6, 6});
    const CardPtr card = makeCard("Next");
    // Selecting something drops the unit's modes and its picked attack type.
    const Fields selection = {"selectedPosition", "isEnemySelected", "selectedHandIndex", "selectedTile",
                              "showMoves", "showAttacks", "selectedAttackManifest"};
    // Starting a battle ability goes further than a plain selection: it also closes the three
    // menus and drops the viewed card.
    const Fields abilitySelection = {"selectedPosition", "isEnemySelected", "selectedHandIndex", "selectedTile",
                                     "showMoves", "showAttacks", "showingAttackTypeSelection", "showingItemsMenu",
                                     "showingUnitAbilitiesMenu", "viewingCard", "viewingCardOwner",
                                     "selectedAttackManifest"};
    // What clearSelection drops even when told to keep the viewed card: modes, menus and every
    // half-finished targeting. The position, hand index and tile are not in this list and survive;
    // the plain clearSelection adds them.
    const Fields pending = {"showMoves", "showAttacks", "spellTargetingCard", "validSpellTargets",
                            "selectedSocketSlot", "showingAttackTypeSelection", "showingItemsMenu",
                            "showingUnitAbilitiesMenu", "selectedDiscardCardIndex", "battleAbilityUnit",
                            "validBattleAbilityPositions", "validBattleAbilityTargets",
                            "isBattleAbilityUnitTargeting", "tributeCard", "validTributeTargets",
                            "selectedTributes", "requiredTributeCount", "selectedAttackManifest"};
    const auto join = [](Fields a, const Fields& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each row lists only fields whose value ends up different, so a flag that was already true is
    // left out when the mutator should leave it true. That is why showItemsMenu does not list
    // showingItemsMenu, and why isBattleAbilityUnitTargeting appears for targeting cells but not
    // for targeting units. Toggles start from true: toggleAttacks is expected to turn attack mode
    // off here, not on.
    const struct {
        const char* name;
        std::function<void(MatchSelection&)> op;
        Fields changed;
    } cases[] = {
        {"selectUnit", [&](auto& s) { s.selectUnit(other, false); }, selection},
        {"selectCard", [&](auto& s) { s.selectCard(0); }, selection},
        {"setViewingCard", [&](auto& s) { s.setViewingCard(card, "P2"); },
         join(selection, {"viewingCard", "viewingCardOwner"})},
        {"selectTile", [&](auto& s) { s.selectTile({7, 7}); }, join(selection, {"viewingCard", "viewingCardOwner"})},
        {"setHoveredPosition", [&](auto& s) { s.setHoveredPosition(std::nullopt); }, {"hoveredPosition"}},
        {"setHoveredCardIndex", [&](auto& s) { s.setHoveredCardIndex(0); }, {"hoveredCardIndex"}},
        {"toggleMoves", [&](auto& s) { s.toggleMoves(); }, {"showMoves", "showAttacks"}},
        {"toggleAttacks", [&](auto& s) { s.toggleAttacks(); },
         {"showMoves", "showAttacks", "showingAttackTypeSelection", "selectedAttackManifest"}},
        {"showAttackTypeSelection", [&](auto& s) { s.showAttackTypeSelection(); },
         {"showMoves", "showAttacks", "showingItemsMenu", "selectedAttackManifest"}},
        {"selectAttackType", [&](auto& s) { s.selectAttackType("ice"); },
         {"showMoves", "showingAttackTypeSelection", "selectedAttackManifest"}},
        {"cancelAttackTypeSelection", [&](auto& s) { s.cancelAttackTypeSelection(); },
         {"showingAttackTypeSelection"}},
        {"showItemsMenu", [&](auto& s) { s.showItemsMenu(); },
         {"showMoves", "showAttacks", "showingAttackTypeSelection"}},
        {"hideItemsMenu", [&](auto& s) { s.hideItemsMenu(); }, {"showingItemsMenu"}},
        {"showUnitAbilitiesMenu", [&](auto& s) { s.showUnitAbilitiesMenu(); },
         {"showMoves", "showAttacks", "showingAttackTypeSelection", "showingItemsMenu", "selectedDiscardCardIndex"}},
        {"hideUnitAbilitiesMenu", [&](auto& s) { s.hideUnitAbilitiesMenu(); },
         {"showingUnitAbilitiesMenu", "selectedDiscardCardIndex"}},
        {"selectAbilityDiscardCard", [&](auto& s) { s.selectAbilityDiscardCard(0); }, {"selectedDiscardCardIndex"}},
        {"startSpellTargeting", [&](auto& s) { s.startSpellTargeting(card, {}); },
         {"selectedPosition", "isEnemySelected", "selectedTile", "showMoves", "showAttacks", "viewingCard",
          "viewingCardOwner", "spellTargetingCard", "validSpellTargets", "selectedAttackManifest"}},
        {"cancelSpellTargeting", [&](auto& s) { s.cancelSpellTargeting(); },
         {"selectedHandIndex", "viewingCard", "viewingCardOwner", "spellTargetingCard", "validSpellTargets",
          "selectedSocketSlot"}},
        {"selectSocketedCardForCast out of range", [&](auto& s) { s.selectSocketedCardForCast(9); },
         join(selection, {"spellTargetingCard", "validSpellTargets", "selectedSocketSlot"})},
        {"startBattleAbilityTargeting", [&](auto& s) { s.startBattleAbilityTargeting(other, {{8, 8}}); },
         join(abilitySelection, {"battleAbilityUnit", "validBattleAbilityPositions", "validBattleAbilityTargets",
                                 "isBattleAbilityUnitTargeting"})},
        {"startBattleAbilityUnitTargeting", [&](auto& s) { s.startBattleAbilityUnitTargeting(other, {other}); },
         join(abilitySelection, {"battleAbilityUnit", "validBattleAbilityPositions", "validBattleAbilityTargets"})},
        {"cancelBattleAbilityTargeting", [&](auto& s) { s.cancelBattleAbilityTargeting(); },
         {"battleAbilityUnit", "validBattleAbilityPositions", "validBattleAbilityTargets",
          "isBattleAbilityUnitTargeting"}},
        {"startTributeSelection", [&](auto& s) { s.startTributeSelection(card, {other}, 1); },
         join(selection, {"showingAttackTypeSelection", "showingItemsMenu", "showingUnitAbilitiesMenu",
                          "tributeCard", "validTributeTargets", "selectedTributes", "requiredTributeCount"})},
        {"cancelTributeSelection", [&](auto& s) { s.cancelTributeSelection(); },
         {"tributeCard", "validTributeTargets", "selectedTributes", "requiredTributeCount"}},
        {"clearSelection keeping the viewed card", [&](auto& s) { s.clearSelection(true); }, pending},
        {"clearSelection", [&](auto& s) { s.clearSelection(); },
         join(pending, {"selectedPosition", "isEnemySelected", "selectedHandIndex", "selectedTile", "viewingCard",
                        "viewingCardOwner"})},
        {"enableSpectatorMode", [&](auto& s) { s.enableSpectatorMode(); }, {"isSpectatorMode", "visionMode"}},
        {"setVisionMode", [&](auto& s) { s.setVisionMode(SpectatorVisionMode::player1Vision); }, {"visionMode"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, so no mutator sees what an earlier one left behind.
        FilledState filled;
        c.op(filled.state);
        Fields got = filled.changedFields();
        Fields want = c.changed;
        // The expected lists are joined from parts in no particular order, so both sides are
        // sorted before they are compared.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        // One call gives one report, even for a mutator that resets a dozen fields. A mutator
        // built from other reporting mutators would have to avoid reporting twice.
        EXPECT_EQ(filled.reports, 1);
    }
}

TEST(MatchSelectionTest, ReadsTheSelectionByCell) {
    StateHarness h;
    const auto knight = h.match.add("Knight", Player::player1, {10, 4});
    h.state.selectUnit(knight);
    EXPECT_EQ(h.state.selectedUnit(), knight);
    // The unit walks away: the selection stays on the cell, which is empty.
    h.match.move(knight, {9, 4});
    // Only the cell was stored by selectUnit, so the lookup finds nobody at {10, 4} once the
    // knight stands on {9, 4}.
    EXPECT_EQ(h.state.selectedUnit(), nullptr);
    // Whoever enters the cell is selected now.
    const auto rogue = h.match.add("Rogue", Player::player2, {10, 4});
    EXPECT_EQ(h.state.selectedUnit(), rogue);

    // The count is taken here to show that setSelectedUnit, unlike selectUnit, stays silent.
    const int reports = h.reports;
    h.state.setSelectedUnit(knight);
    // The position comes from where the unit stands now, {9, 4}, not from where it was first
    // selected.
    EXPECT_EQ(h.state.selectedPosition, (Position{9, 4}));
    h.state.setSelectedUnit(nullptr);
    EXPECT_EQ(h.state.selectedPosition, std::nullopt);
    EXPECT_EQ(h.reports, reports);

    // Before the match exists nothing is found.
    MatchSelection early([] { return nullptr; }, nullptr);
    // Both callbacks are of no use here, one returning null and the other being empty, so the
    // mutators must cope with a missing listener and the readers with a missing match.
    early.selectUnit(knight);
    early.selectCard(0);
    EXPECT_EQ(early.selectedUnit(), nullptr);
    EXPECT_EQ(early.selectedCard(), nullptr);
    EXPECT_TRUE(early.currentHand().empty());
}

TEST(MatchSelectionTest, HandCardsReadAsNullOutsideTheHand) {
    StateHarness h;
    // A reference into the player state, so the changes below alter the hand that the selection
    // reads.
    auto& hand = h.match.state->player1->hand;
    hand = {makeCard("A"), makeCard("B"), makeCard("C")};
    h.state.selectCard(2);
    h.state.setHoveredCardIndex(1);
    EXPECT_EQ(h.state.selectedCard(), hand[2]);
    EXPECT_EQ(h.state.hoveredCard(), hand[1]);
    // Shrinks the hand to one card while the stored indices stay at 2 and 1. Both now lie past the
    // end, and the readers must notice that at the time of reading.
    hand.resize(1);
    EXPECT_EQ(h.state.selectedCard(), nullptr);
    EXPECT_EQ(h.state.hoveredCard(), nullptr);
    h.state.selectCard(-1);
    EXPECT_EQ(h.state.selectedCard(), nullptr);

    // The hand is the human side's.
    MatchSelection moon([&] { return h.match.state.get(); }, nullptr, Player::player2);
    // Only player 2 gets this card, so reading "Z" at index 0 shows that the third constructor
    // argument decides whose hand is used.
    h.match.state->player2->hand = {makeCard("Z")};
    moon.selectCard(0);
    EXPECT_EQ(moon.selectedCard()->name, "Z");
    EXPECT_EQ(moon.humanPlayerState(), h.match.state->player2.get());
}

TEST(MatchSelectionTest, HandIndicesFollowTheCardsWhenOneLeavesTheHand) {
    using Index = std::optional<std::int64_t>;
    // The first three indices are the state before the removal and the After ones the state
    // expected from it; viewedKept tells whether the viewed card survives.
    struct Case {
        std::int64_t removed;
        Index selected, hovered, discard;
        Index selectedAfter, hoveredAfter, discardAfter;
        bool viewedKept;
    };
    const Index none;
    for (const Case& c : {
             // Below all three: each moves down by one.
             Case{0, 2, 3, 4, 1, 2, 3, true},
             // Equal to the selected one: the whole selection goes.
             Case{2, 2, 3, 4, none, 2, none, false},
             // Equal to the hovered and the discard choice: both are dropped.
             Case{3, 1, 3, 3, 1, none, none, true},
             // Above all three: nothing moves.
             Case{5, 2, 3, 4, 2, 3, 4, true},
             // Nothing held: nothing to follow.
             Case{0, none, none, none, none, none, none, true},
         }) {
        SCOPED_TRACE(c.removed);
        StateHarness h;
        // Set directly, so that the single report counted below can only come from
        // handCardRemoved. The test deals no cards, as the method is judged on indices alone.
        h.state.selectedHandIndex = c.selected;
        h.state.hoveredCardIndex = c.hovered;
        h.state.selectedDiscardCardIndex = c.discard;
        h.state.viewingCard = makeCard("Viewed");
        // Take the second case: removing 2 hits the selected card, so the selection, the discard
        // choice and the viewed card all go. The discard index 4 becomes none rather than 3, while
        // the hovered index 3 still moves down to 2.
        h.state.handCardRemoved(c.removed);
        EXPECT_EQ(h.state.selectedHandIndex, c.selectedAfter);
        EXPECT_EQ(h.state.hoveredCardIndex, c.hoveredAfter);
        EXPECT_EQ(h.state.selectedDiscardCardIndex, c.discardAfter);
        EXPECT_EQ(h.state.viewingCard != nullptr, c.viewedKept);
        // Reported even when no index changed, as in the last two cases.
        EXPECT_EQ(h.reports, 1);
    }
}

TEST(MatchSelectionTest, SocketSlotShowsItsCardAndIgnoresSlotsOutsideTheRow) {
    StateHarness h;
    const auto trap = makeCard("Trap", "trap");
    // The trap is put into the hand first, as it is from there that the player sockets it into
    // slot 2.
    h.match.state->player1->hand.push_back(trap);
    ASSERT_TRUE(h.match.state->player1->socketCard(trap, 2, 1));
    h.state.selectSocketedCardForCast(2);
    EXPECT_EQ(h.state.viewingCard, trap);
    EXPECT_EQ(h.state.viewingCardOwner, "P1");
    // Three slots without a card: one below the row, one in which nothing was socketed, and one
    // above.
    for (std::int64_t slot : {-1, 1, 5}) {
        SCOPED_TRACE(slot);
        // Needed for the null check below: choosing a slot without a card leaves the viewed card
        // as it was, so the trap from slot 2 would otherwise still be showing.
        h.state.clearSelection();
        h.state.selectSocketedCardForCast(slot);
        // The slot number is stored even when it leads to no card, so a set selectedSocketSlot
        // does not prove that there is something to cast.
        EXPECT_EQ(h.state.selectedSocketSlot, slot);
        EXPECT_EQ(h.state.viewingCard, nullptr);
    }
}

TEST(MatchSelectionTest, TributeToggleMatchesByCellAndRespectsTheCount) {
    StateHarness h;
    const auto a = h.match.add("A", Player::player1, {12, 1});
    const auto b = h.match.add("B", Player::player1, {12, 2});
    const auto c = h.match.add("C", Player::player1, {12, 3});
    const auto outsider = h.match.add("Outsider", Player::player1, {12, 4});
    // Two tributes are required and three units qualify; the outsider stands on the board but is
    // not offered.
    h.state.startTributeSelection(makeCard("Dragon"), {a, b, c}, 2);
    int reports = h.reports;

    // A unit that is no valid target is ignored altogether, without even a report.
    h.state.toggleTributeSelection(outsider);
    EXPECT_TRUE(h.state.selectedTributes.empty());
    EXPECT_EQ(h.reports, reports);

    h.state.toggleTributeSelection(a);
    h.state.toggleTributeSelection(b);
    // Full: the tap changes nothing but is still reported.
    h.state.toggleTributeSelection(c);
    EXPECT_EQ(h.state.selectedTributes, (std::vector<std::shared_ptr<UnitOnBoard>>{a, b}));
    // Three taps, three reports: a and b were added, and the tap on c was refused because two were
    // already picked.
    EXPECT_EQ(h.reports, reports + 3);

    // A different object on a picked cell (a fresh copy of A) counts as A.
    const auto copyOfA = std::make_shared<UnitOnBoard>(a->card, "A", Player::player1, Position{12, 1});
    EXPECT_TRUE(h.state.isValidTributeTarget(copyOfA));
    // Toggling a picked unit removes it. The copy stands on {12, 1} like a, so it takes a out and
    // leaves b.
    h.state.toggleTributeSelection(copyOfA);
    EXPECT_EQ(h.state.selectedTributes, (std::vector<std::shared_ptr<UnitOnBoard>>{b}));

    // Battle-ability targets match by cell too: after the target moved, its
    // old cell no longer matches.
    h.state.startBattleAbilityUnitTargeting(a, {c});
    EXPECT_TRUE(h.state.isValidBattleAbilityTarget(c));
    // Stands on the cell c is about to leave, without being added to the match, to tell a match by
    // object from a match by cell.
    const auto standIn = std::make_shared<UnitOnBoard>(c->card, "C2", Player::player1, Position{12, 3});
    h.match.move(c, {11, 3});
    // The target list still holds c, whose cell is now {11, 3}. The comparison uses that current
    // cell, so {12, 3} is no longer a target although it was when targeting began.
    EXPECT_FALSE(h.state.isValidBattleAbilityTarget(standIn));
    EXPECT_TRUE(h.state.isValidBattleAbilityTarget(c));
}

TEST(MatchSelectionTest, VisionPlayerFollowsTheModeOnlyForSpectators) {
    StateHarness h;
    // Player 2 is chosen so that the non-spectator row with player1Vision can tell the two sources
    // apart: following the mode would give player 1, following the human side gives player 2.
    h.state.humanPlayer = Player::player2;
    // An empty vision stands for seeing through no single player's eyes, which only a spectator
    // with showAll gets.
    const struct {
        bool spectator;
        SpectatorVisionMode mode;
        std::optional<Player> vision;
    } cases[] = {
        {false, SpectatorVisionMode::showAll, Player::player2},
        {false, SpectatorVisionMode::player1Vision, Player::player2},
        {true, SpectatorVisionMode::showAll, std::nullopt},
        {true, SpectatorVisionMode::player1Vision, Player::player1},
        {true, SpectatorVisionMode::player2Vision, Player::player2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.mode) + (c.spectator ? " spectator" : ""));
        // The flag is set directly because enableSpectatorMode also changes the vision mode, and
        // each row is meant to fix the two independently.
        h.state.isSpectatorMode = c.spectator;
        h.state.setVisionMode(c.mode);
        EXPECT_EQ(h.state.visionPlayer(), c.vision);
    }
}

TEST(MatchSelectionTest, PickedAttackTypeLivesUntilTheModeOrSelectionChanges) {
    StateHarness h;
    const auto knight = h.match.add("Knight", Player::player1, {10, 4});
    h.state.selectUnit(knight);
    h.state.showAttackTypeSelection();
    // Picking a type also ends the choosing step, while attack mode stays on with the picked type.
    h.state.selectAttackType("fire");
    EXPECT_EQ(h.state.selectedAttackManifest, "fire");
    EXPECT_TRUE(h.state.showAttacks);
    // Switching to moves turns attack mode off.
    h.state.toggleMoves();
    // Moves and attacks exclude each other, so turning one on turns the other off. The picked type
    // itself outlasts this switch; it is dropped on the way back into attack mode.
    EXPECT_FALSE(h.state.showAttacks);
    EXPECT_TRUE(h.state.showMoves);
    // Re-entering attack mode plainly forgets the picked type.
    h.state.toggleAttacks();
    EXPECT_EQ(h.state.selectedAttackManifest, std::nullopt);

    h.state.selectAttackType("ice");
    // Selecting the very unit that is already selected is enough to drop the pick, so a type must
    // be chosen after the unit and not before.
    h.state.selectUnit(knight);
    EXPECT_EQ(h.state.selectedAttackManifest, std::nullopt);
    h.state.selectAttackType("ice");
    // Keeping the viewed card does not keep the attack type: it belongs to the pending action,
    // which is cleared either way.
    h.state.clearSelection(true);
    EXPECT_EQ(h.state.selectedAttackManifest, std::nullopt);
}

}  // namespace
}  // namespace veyra
