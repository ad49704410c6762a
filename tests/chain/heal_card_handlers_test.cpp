/*
 * Runs the healing, drawing, sacrifice, discard and negation keywords through tables of cases. A
 * case holds a label, a setup that fills a board and returns the link to resolve, the expected
 * message and result data, and sometimes a check on the board afterwards. Setup and check share
 * only the board, so checks find units by cell. Healing is bounded by the unit's maximum HP, and a
 * unit at 0 HP gains nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resolver_fixture.h"

namespace veyra {
namespace {

using chaintest::HandlerCase;
using chaintest::j;
using chaintest::makeCard;
using chaintest::ResolverBoard;
using chaintest::runHandlerCases;

// Looks the unit up on the board again, so it shows the state the handler left behind. The cell
// must be occupied.
std::int64_t hpAt(ResolverBoard& b, Position cell) { return b.state->units.at(cell)->currentHp; }

TEST(HealHandlersTest, HealsWithinTheCap) {
    runHandlerCases({
        {"target capped at its maximum",
         [](ResolverBoard& b) {
             // The unit starts at 8 and its card gives a maximum of 10, so only 2 of the 5 points
             // asked for fit. The message reports what was gained.
             auto unit = b.add("Knight", Player::player1, Position(3, 3), 8, UnitCategory::unit, makeCard("k", "Knight", 10));
             return b.link("heal_target", 5, unit);
         },
         "Healed Knight for 2 HP", "", [](ResolverBoard& b) { EXPECT_EQ(hpAt(b, Position(3, 3)), 10); }},
        {"permanent max-HP bonus raises the cap",
         [](ResolverBoard& b) {
             auto unit = b.add("Knight", Player::player1, Position(3, 3), 8, UnitCategory::unit, makeCard("k", "Knight", 10));
             // Raises the cap to 10 + 2 = 12, so from 8 HP the same heal of 5 now yields 4.
             unit->permanentHpBonus = 2;
             return b.link("heal_target", 5, unit);
         },
         "Healed Knight for 4 HP", ""},
        {"full HP still a success",
         [](ResolverBoard& b) { return b.link("heal_target", 3, b.add("Knight", Player::player1, Position(3, 3), 10)); },
         "Healed Knight for 0 HP", ""},
        {"a card without stats gains nothing",
         [](ResolverBoard& b) {
             // The unit stands at 4 HP, but a card without stats gives no room to heal, so the
             // effect reports 0 HP instead of fizzling.
             return b.link("heal_target", 3, b.add("Spirit", Player::player1, Position(3, 3), 4, UnitCategory::unit, makeCard("s", "Spirit", -1)));
         },
         "Healed Spirit for 0 HP", ""},
        {"target gone", [](ResolverBoard& b) { return b.link("heal_target", 3); }, "Effect fizzled: Target no longer exists", ""},
        {"equipped unit",
         [](ResolverBoard& b) {
             auto unit = b.add("Knight", Player::player1, Position(3, 3), 10);
             // Lowering the HP after the unit is added leaves its maximum at 10, so 4 + 3 = 7 fits
             // and the full amount is gained.
             unit->currentHp = 4;
             return b.link("heal_equipped_unit", j(R"({"amount": 3})"), unit);
         },
         "Healed Knight for 3 HP (Health Potion)", R"({"healed": 3})"},
        {"equipped unit gone", [](ResolverBoard& b) { return b.link("heal_equipped_unit", 3); },
         "Effect fizzled: Equipped unit no longer exists", ""},
        {"adjacent allies by default 2, walls included, enemies untouched",
         [](ResolverBoard& b) {
             // Only Wall gains. Full is at its maximum and is not counted, Foe is on the other
             // side, Far is two cells away, and the priest at 3 HP does not heal itself. With no
             // amount on the link the heal is 2, so Wall goes from 5 to 7.
             auto priest = b.add("Priest", Player::player1, Position(5, 5), 10);
             b.add("Wall", Player::player1, Position(4, 5), 10, UnitCategory::building)->currentHp = 5;
             b.add("Full", Player::player1, Position(6, 6), 10);
             b.add("Foe", Player::player2, Position(5, 6), 10)->currentHp = 1;
             b.add("Far", Player::player1, Position(5, 7), 10)->currentHp = 1;
             priest->currentHp = 3;
             return b.link("heal_adjacent", std::nullopt, nullptr, priest);
         },
         "Priest healed 1 adjacent allies for 2 HP", "",
         [](ResolverBoard& b) {
             EXPECT_EQ(hpAt(b, Position(4, 5)), 7);
             EXPECT_EQ(hpAt(b, Position(5, 6)), 1);
             EXPECT_EQ(hpAt(b, Position(5, 7)), 1);
             EXPECT_EQ(hpAt(b, Position(5, 5)), 3);
             EXPECT_TRUE(b.logged("[EffectResolver] Healed Wall for 2 HP"));
         }},
        {"adjacent with nobody to heal",
         [](ResolverBoard& b) { return b.link("heal_adjacent", 2, nullptr, b.add("Priest", Player::player1, Position(5, 5))); },
         "Priest heal resolved but no adjacent allies to heal", ""},
        {"adjacent from a socket has no source",
         [](ResolverBoard& b) { return b.link("heal_adjacent", 2); }, "Effect fizzled: Source unit no longer exists", ""},
        {"all allies: the amount asked is reported, buildings skipped",
         [](ResolverBoard& b) {
             // A can gain only 1 point, from 9 to 10, yet the message names the 4 asked for,
             // unlike the single-target heal. B is full and is left out of the count.
             b.add("A", Player::player1, Position(1, 1), 10)->currentHp = 9;
             b.add("B", Player::player1, Position(1, 2), 10);
             b.add("Tower", Player::player1, Position(1, 3), 10, UnitCategory::building)->currentHp = 1;
             b.add("Foe", Player::player2, Position(1, 4), 10)->currentHp = 1;
             return b.link("heal_all_allies", 4);
         },
         "Healed 1 allies for 4 HP", "",
         [](ResolverBoard& b) {
             EXPECT_EQ(hpAt(b, Position(1, 1)), 10);
             EXPECT_EQ(hpAt(b, Position(1, 3)), 1);
             EXPECT_EQ(hpAt(b, Position(1, 4)), 1);
         }},
        {"lowest ally: first of a tie, never the source, champions included",
         [](ResolverBoard& b) {
             // Source and Tower are lowest at 1 HP but are passed over, one as the source and the
             // other as a building. That leaves a tie at 2 HP, which the champion FirstTwo wins.
             // With no amount on the link the heal is 1.
             auto source = b.add("Source", Player::player1, Position(0, 0), 10);
             source->currentHp = 1;
             b.add("Four", Player::player1, Position(1, 1), 10)->currentHp = 4;
             b.add("FirstTwo", Player::player1, Position(1, 2), 10, UnitCategory::champion)->currentHp = 2;
             b.add("SecondTwo", Player::player1, Position(1, 3), 10)->currentHp = 2;
             b.add("Tower", Player::player1, Position(1, 4), 10, UnitCategory::building)->currentHp = 1;
             return b.link("heal_lowest_hp_ally", std::nullopt, nullptr, source);
         },
         "Healed FirstTwo (lowest HP ally) for 1 HP", "",
         [](ResolverBoard& b) { EXPECT_EQ(hpAt(b, Position(1, 3)), 2); }},
        {"lowest ally of the link's side without a source; nobody there",
         [](ResolverBoard& b) {
             // Without a source the side comes from the link, so a hurt enemy is no candidate.
             b.add("Foe", Player::player2, Position(1, 1), 10)->currentHp = 1;
             return b.link("heal_lowest_ally", 3);
         },
         "No ally to heal", ""},
    });
}

// A unit at 0 HP is dead and only waits for its removal; no heal and no HP
// gain brings it back, and the lowest-ally heal looks past it.
TEST(HealHandlersTest, ADyingUnitStaysDead) {
    const Position dyingCell(1, 1);
    auto dying = [dyingCell](ResolverBoard& b) {
        auto unit = b.add("Dying", Player::player1, dyingCell, 10, UnitCategory::champion);
        // Set after the unit is added, so it has room to heal up to 10. A handler that looked only
        // at the cap would raise it.
        unit->currentHp = 0;
        return unit;
    };
    // The last two rows still resolve instead of fizzling: heal_target reports 0 HP and
    // buff_target reports its +2 HP, but the current HP stays at 0 in both.
    runHandlerCases({
        {"all allies", [&](ResolverBoard& b) {
             dying(b);
             // Gives the handler someone it may heal: 5 + 3 = 8. The count of 1 shows that the
             // dying unit is not counted either.
             b.add("Hurt", Player::player1, Position(1, 2), 10)->currentHp = 5;
             return b.link("heal_all_allies", 3);
         },
         "Healed 1 allies for 3 HP", "",
         [&](ResolverBoard& b) {
             EXPECT_EQ(hpAt(b, dyingCell), 0);
             EXPECT_EQ(hpAt(b, Position(1, 2)), 8);
         }},
        {"lowest ally", [&](ResolverBoard& b) {
             // At 0 HP the dying champion would be the lowest of all, so it must be ruled out
             // before the lowest is chosen.
             dying(b);
             b.add("Hurt", Player::player1, Position(1, 2), 10)->currentHp = 5;
             return b.link("heal_lowest_ally", 3);
         },
         "Healed Hurt (lowest HP ally) for 3 HP", "", [&](ResolverBoard& b) { EXPECT_EQ(hpAt(b, dyingCell), 0); }},
        {"lowest ally with only the dying one", [&](ResolverBoard& b) {
             dying(b);
             return b.link("heal_lowest_ally", 3);
         },
         "No ally to heal", ""},
        {"adjacent", [&](ResolverBoard& b) {
             dying(b);
             return b.link("heal_adjacent", 2, nullptr, b.add("Priest", Player::player1, Position(1, 2)));
         },
         "Priest heal resolved but no adjacent allies to heal", "", [&](ResolverBoard& b) { EXPECT_EQ(hpAt(b, dyingCell), 0); }},
        {"target", [&](ResolverBoard& b) { return b.link("heal_target", 4, dying(b)); }, "Healed Dying for 0 HP", "",
         [&](ResolverBoard& b) { EXPECT_EQ(hpAt(b, dyingCell), 0); }},
        {"lasting HP gain", [&](ResolverBoard& b) { return b.link("buff_target", j(R"({"hp": 2})"), dying(b)); },
         "Buffed Dying: +2 HP", "", [&](ResolverBoard& b) { EXPECT_EQ(hpAt(b, dyingCell), 0); }},
    });
}

TEST(CardHandlersTest, DrawDiscardAndSacrifice) {
    // Cards get the ids d0, d1 and so on in the order they enter the deck, which lets a check tell
    // which card moved.
    auto deckOf = [](ResolverBoard& b, Player player, int n) {
        for (int i = 0; i < n; ++i) b.side(player).deck.push_back(makeCard("d" + std::to_string(i), "Deck " + std::to_string(i)));
    };
    runHandlerCases({
        {"draw from a short deck",
         [&](ResolverBoard& b) {
             deckOf(b, Player::player1, 1);
             return b.link("draw_cards", 3);
         },
         "Drew 1 cards", R"({"drawn": 1})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.side(Player::player1).hand.size(), 1u);
             // Counts the one card really drawn, not the three asked for.
             EXPECT_EQ(b.side(Player::player1).cardsDrawnThisTurn, 1);
         }},
        {"sacrifice and draw",
         [&](ResolverBoard& b) {
             deckOf(b, Player::player1, 3);
             // The one number on the link sets both the HP paid and the cards drawn: 5 - 2 = 3 HP
             // left, and two of the three cards.
             return b.link("sacrifice_hp_draw", 2, nullptr, b.add("Mystic", Player::player1, Position(4, 4), 5));
         },
         "Mystic sacrificed 2 HP and drew 2 cards", R"({"sacrificed": 2, "drawn": 2})",
         [](ResolverBoard& b) {
             EXPECT_EQ(hpAt(b, Position(4, 4)), 3);
             EXPECT_TRUE(b.logged("[SacrificeHpDraw] Mystic sacrificed 2 HP (5 → 3)"));
             EXPECT_TRUE(b.logged("[SacrificeHpDraw] Mystic drew 2 cards"));
         }},
        {"a fatal sacrifice draws nothing and goes below 0",
         [&](ResolverBoard& b) {
             deckOf(b, Player::player1, 3);
             auto mystic = b.add("Mystic", Player::player1, Position(4, 4), 2);
             // Paying HP is not treated as damage, so this status does not hold it back. The HP
             // falls to 2 - 3 = -1 with no stop at 0, the unit leaves the board, and no card is
             // drawn although three are ready.
             mystic->statuses.push_back("damage_immune");
             return b.link("sacrifice_hp_draw", 3, nullptr, mystic);
         },
         "Mystic sacrificed 3 HP and died!", R"({"sacrificed": 3, "drawn": 0, "died": true})",
         [](ResolverBoard& b) {
             EXPECT_TRUE(b.state->units.empty());
             EXPECT_TRUE(b.side(Player::player1).hand.empty());
             ASSERT_EQ(b.side(Player::player1).graveyard.size(), 1u);
             EXPECT_TRUE(b.logged("[SacrificeHpDraw] Mystic sacrificed 3 HP (2 → -1)"));
             EXPECT_TRUE(b.logged("[SacrificeHpDraw] Mystic died from sacrifice!"));
         }},
        {"sacrifice without a source", [](ResolverBoard& b) { return b.link("sacrifice_hp_draw", 1); },
         "Effect fizzled: No source unit to sacrifice HP from", ""},
        {"discard moves nothing", [](ResolverBoard& b) { return b.link("discard_cards"); },
         "Must discard 1 cards (TODO: implement discard selection)", R"({"discardCount": 1})"},
        {"forced discard takes the opponent's first card",
         [&](ResolverBoard& b) {
             // The hand is filled by drawing, d0 first and then d1. The discard takes the front of
             // the hand, so d0 ends in the graveyard and one card remains.
             deckOf(b, Player::player2, 2);
             b.side(Player::player2).drawCard();
             b.side(Player::player2).drawCard();
             return b.link("discard_one_card");
         },
         "Forced opponent to discard Deck 0", R"({"discardedCard": "d0"})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.side(Player::player2).hand.size(), 1u);
             EXPECT_EQ(b.side(Player::player2).graveyard.at(0)->id, "d0");
         }},
        {"forced discard of an empty hand", [](ResolverBoard& b) { return b.link("discard_one_card"); },
         "Opponent has no cards to discard", ""},
        {"negate effect", [](ResolverBoard& b) { return b.link("negate_effect"); }, "Effect negated", R"({"negatedEffect": true})"},
        {"negate attack", [](ResolverBoard& b) { return b.link("negate_attack"); }, "Attack negated", R"({"negatedAttack": true})"},
        {"negate spell", [](ResolverBoard& b) { return b.link("negate_spell"); }, "Spell negated", R"({"negatedSpell": true})"},
    });
}

}  // namespace
}  // namespace veyra
