/*
 * Casts small hand-built spells on small boards and checks hit points, graveyards, game phase and
 * messages. The effects of a card run in order and share the unit targeted at the cast, so a later
 * effect may meet a target that an earlier one, or something else, has already removed. Drawing
 * several cards suspends that sequence on a timer; tests then advance the pacer and call drain to
 * let the resumed work run before they look. Messages are mostly compared as whole lists, which
 * fixes their order and rules out extra ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "activation_fixture.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using namespace acttest;

// Prefix of the messages effects write. The line announcing a champion's defeat is matched without
// it.
const std::string kArrow = "  \u2192 ";

// The immunity comes from a passive effect on the card itself, unlike the "damage_immune" ability,
// which a test grants to a unit through a buff.
std::shared_ptr<CardModel> immuneCard(const std::string& name, std::int64_t hp) {
    auto card = makeUnitCard(name, hp);
    card->effects.push_back(makeEffect("passive", "immunity"));
    return card;
}

std::shared_ptr<CardModel> structureCard(const std::string& name) {
    auto card = makeUnitCard(name, 10);
    card->stats->isStructure = true;
    return card;
}

TEST(SpellEffectExecutorTest, OnlyOnPlayEffectsRunAndUnknownKeywordsAreLogged) {
    SpellHarness h;
    auto enemy = h.match.add("Enemy", Player::player2, {3, 3}, 10);
    // Its trigger is on_attack, so casting must pass over it. If it ran, Enemy would end at 10 - 5
    // - 2 = 3 instead of 8.
    CardEffect later = spellEffect("damage", "target_unit", 5, "on_attack");
    auto card =
        makeSpell("Mixed", {later, spellEffect("frobnicate", "target_unit"), spellEffect("damage", "target_unit", 2)});
    h.cast(card, enemy);
    EXPECT_EQ(enemy->currentHp, 8);
    EXPECT_TRUE(h.logged("[SpellEffect]   -> Skipped (trigger != on_play)"));
    EXPECT_TRUE(h.logged("[SpellEffect] Unknown spell effect: frobnicate"));
    // The skipped and the unknown effect leave traces in the log but no message, and the unknown
    // one does not stop the damage that follows it.
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kArrow + "Dealt 2 damage to Enemy (10 \u2192 8)"}));
}

TEST(SpellEffectExecutorTest, SingleTargetDamageAgainstPlainImmuneAndProtectedUnits) {
    struct Case {
        const char* name;
        bool immunityPassive;
        bool damageImmune;
        std::int64_t hp;
        std::vector<std::string> messages;
        std::int64_t hpAfter;
        bool removed;
    };
    // The two protections differ: the immunity passive turns the spell away with its own message,
    // while a damage-immune unit is still reported as dealt 4 damage, with its hit points
    // unchanged. In the lethal row 3 - 4 stops at 0 rather than going negative.
    const Case cases[] = {
        {"plain", false, false, 10, {kArrow + "Dealt 4 damage to Foe (10 \u2192 6)"}, 6, false},
        {"immunity passive", true, false, 10, {kArrow + "Foe is immune to spell effects!"}, 10, false},
        {"damage immune", false, true, 10, {kArrow + "Dealt 4 damage to Foe (10 \u2192 10)"}, 10, false},
        {"lethal",
         false,
         false,
         3,
         {kArrow + "Dealt 4 damage to Foe (3 \u2192 0)", kArrow + "Foe was destroyed!"},
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpellHarness h;
        auto card = c.immunityPassive ? immuneCard("Foe", c.hp) : makeUnitCard("Foe", c.hp);
        auto foe = h.match.addWithCard(card, Player::player2, {3, 3});
        if (c.damageImmune) foe->addBuff(BuffDebuffInstance{.name = "Shielded", .grantedAbilities = {"damage_immune"}});
        h.cast(makeSpell("Bolt", {spellEffect("damage", "target_enemy_unit", 4)}), foe);
        EXPECT_EQ(h.messages(), c.messages);
        EXPECT_EQ(foe->currentHp, c.hpAfter);
        EXPECT_EQ(h.state().units.contains(foe->position), !c.removed);
        EXPECT_EQ(zonesOf(h.state(), card), 1);
    }
}

TEST(SpellEffectExecutorTest, VisibleAreaDamageSkipsStructuresHiddenAndImmuneUnitsAndRemovesAfterAllHits) {
    SpellHarness h;
    auto plain = h.match.add("Plain", Player::player2, {3, 3}, 10);
    h.match.addWithCard(structureCard("Wall"), Player::player2, {3, 4});
    h.match.addWithCard(immuneCard("Warded", 10), Player::player2, {3, 5});
    auto weak = h.match.add("Weak", Player::player2, {3, 6}, 3);
    auto hidden = h.match.add("Hidden", Player::player2, {9, 9}, 10);
    auto last = h.match.add("Last", Player::player2, {3, 7}, 2);
    // Sight is written by hand for row 3, columns 3 to 7, which leaves only Hidden at (9, 9) out
    // of view.
    auto& seen = h.state().visiblePositions[Player::player1];
    for (int col = 3; col <= 7; ++col) seen.insert(Position{3, col});

    h.cast(makeSpell("Storm", {spellEffect("damage_all_visible_enemies", "all_visible_enemies", 4)}));
    // The destroyed lines follow all the damage lines: fallen units are removed after the last
    // hit, so Last is still struck although Weak dropped to 0 before it.
    EXPECT_EQ(h.messages(), (std::vector<std::string>{
                                kArrow + "Dealt 4 damage to Plain (10 \u2192 6)",
                                kArrow + "Dealt 4 damage to Weak (3 \u2192 0)",
                                kArrow + "Dealt 4 damage to Last (2 \u2192 0)",
                                kArrow + "Weak was destroyed!",
                                kArrow + "Last was destroyed!",
                            }));
    EXPECT_TRUE(h.logged("[SpellDamage]   -> Filtering out 1 structure(s) from AOE"));
    // Six enemies less the structure make 5, and Hidden is out of sight, which leaves 4. Warded is
    // immune, so three are hit.
    EXPECT_TRUE(h.logged("[SpellDamage]   -> Vision-based AOE: 4 visible of 5 total enemies"));
    EXPECT_TRUE(h.logged("[SpellDamage]   -> 1 unit(s) are immune to spells"));
    EXPECT_EQ(hidden->currentHp, 10);
    EXPECT_EQ(plain->currentHp, 6);
    EXPECT_EQ(h.state().player2->graveyard, (std::vector<CardPtr>{weak->card, last->card}));
    EXPECT_EQ(h.state().units.size(), 4u);

    // Every enemy, structures too when the target text names them.
    h.messages().clear();
    // This effect does not depend on sight, so Hidden is hit too and goes from 10 to 9.
    h.cast(makeSpell("Quake", {spellEffect("damage_all_enemies", "all_enemies_and_structures", 1)}));
    EXPECT_EQ(h.messages().size(), 3u);  // Plain, Wall, Hidden; Warded is immune
    EXPECT_EQ(hidden->currentHp, 9);
}

TEST(SpellEffectExecutorTest, AreaDamageWithNothingVisibleAndUnknownTargetsFizzle) {
    SpellHarness h;
    h.match.add("Foe", Player::player2, {3, 3}, 10);
    // Nothing has been marked visible to the caster, so the first effect finds no one. The second
    // still runs and reports its own failure, and Foe is never touched.
    h.cast(
        makeSpell("Storm", {spellEffect("damage_all_visible_enemies", "", 4), spellEffect("damage", "somewhere", 4)}));
    EXPECT_EQ(h.messages(),
              (std::vector<std::string>{kArrow + "No visible enemies to damage!",
                                        kArrow + "Damage effect fizzled: unknown target type \"somewhere\""}));
    EXPECT_TRUE(h.logged("[SpellDamage]   -> isSingleTarget=false, isAllEnemies=false"));
}

TEST(SpellEffectExecutorTest, KillingTheChampionEndsTheMatchOnceAndNotifies) {
    struct Case {
        const char* name;
        CardEffect first;
        CardEffect second;
    };
    // In both rows the first effect already kills the champion: 5 damage against 5 hit points, or
    // destroy. The second then meets a fallen champion, and must not bury the card again, end the
    // match again or repeat the defeat message.
    const Case cases[] = {
        {"area damage twice", spellEffect("damage_all_enemies", "all_enemies", 5),
         spellEffect("damage_all_enemies", "all_enemies", 5)},
        {"destroy", spellEffect("destroy", "target_unit"), spellEffect("damage", "target_unit", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpellHarness h;
        // Set to a running phase so that the change to gameOver can be seen.
        h.state().phase = GamePhase::mainPhase;
        auto champion = h.match.add("Boss", Player::player2, {1, 7}, 5, 0, 0, UnitCategory::champion);
        h.state().player2->championUnit = champion;
        h.cast(makeSpell("End", {c.first, c.second}), champion);
        EXPECT_EQ(h.state().units.contains(champion->position), false);
        EXPECT_EQ(h.state().player2->graveyard.size(), 1u);
        EXPECT_EQ(h.state().phase, GamePhase::gameOver);
        EXPECT_EQ(h.gameOvers, 1);
        EXPECT_EQ(std::count(h.messages().begin(), h.messages().end(), "P2's Champion was defeated!"), 1);
    }
}

TEST(SpellEffectExecutorTest, HealPrioritiesAndTies) {
    SpellHarness h;
    auto a = h.match.add("A", Player::player1, {12, 5}, 10);
    auto b = h.match.add("B", Player::player1, {12, 6}, 10);
    auto foe = h.match.add("Foe", Player::player2, {3, 3}, 10);
    a->currentHp = 4;
    b->currentHp = 4;
    foe->currentHp = 1;
    // The all-allies effect wins over a single target text.
    h.cast(makeSpell("Mend", {spellEffect("heal_all_allies", "target_unit", 3)}), foe);
    // Both allies rise from 4 to 7. The enemy passed as the target is ignored and stays at 1.
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kArrow + "Healed A for 3 HP", kArrow + "Healed B for 3 HP"}));
    EXPECT_EQ(foe->currentHp, 1);

    h.messages().clear();
    h.cast(makeSpell("Touch", {spellEffect("heal_lowest_ally", "", 2)}));  // tie at 7: the last unit wins
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kArrow + "Healed B for 2 HP"}));

    // A unit at 0 HP still on its cell is dying, not the most hurt.
    h.messages().clear();
    auto dying = h.match.add("Dying", Player::player1, {12, 7}, 10);
    dying->currentHp = 0;
    h.cast(makeSpell("Touch", {spellEffect("heal_lowest_ally", "", 2)}));
    // Among the living, A at 7 is lower than B at 9, so A gets the heal.
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kArrow + "Healed A for 2 HP"}));
    EXPECT_EQ(dying->currentHp, 0);
    h.state().units.erase(dying->position);

    h.messages().clear();
    a->currentHp = 10;
    h.cast(makeSpell("Heal", {spellEffect("heal", "target_unit", 5), spellEffect("heal", "target_unit", 5),
                              spellEffect("heal_target", "", 5)}),
           b);
    // B is at 9 of 10, so the first heal of 5 restores just 1 point, and the next two find it
    // full. heal_target reaches the chosen unit even with an empty target text.
    EXPECT_EQ(h.messages(),
              (std::vector<std::string>{kArrow + "Healed B for 1 HP (9 \u2192 10)", kArrow + "B is already at full HP",
                                        kArrow + "B is already at full HP"}));
    h.messages().clear();
    // Cast without a unit: "target_unit" has nothing to point at, and "all_graves" is not a target
    // a heal accepts. Both end in the same message.
    h.cast(makeSpell("Heal", {spellEffect("heal", "target_unit", 5), spellEffect("heal", "all_graves", 5)}));
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kArrow + "Heal fizzled: no valid target",
                                                      kArrow + "Heal fizzled: no valid target"}));
}

TEST(SpellEffectExecutorTest, DrawPausesBetweenCardsAndLaterEffectsWaitBehindIt) {
    SpellHarness h(false, 2);
    auto foe = h.match.add("Foe", Player::player2, {3, 3}, 10);
    h.cast(makeSpell("Insight", {spellEffect("draw_cards", "", 3), spellEffect("damage", "target_unit", 1)}), foe);
    EXPECT_EQ(h.state().player1->hand.size(), 1u);
    EXPECT_EQ(foe->currentHp, 10);
    // One millisecond short of the 200 ms pause, so the second card must not have arrived yet.
    h.pacer.advance(199ms);
    drain();
    EXPECT_EQ(h.state().player1->hand.size(), 1u);
    h.pacer.advance(1ms);
    drain();
    EXPECT_EQ(h.state().player1->hand.size(), 2u);
    EXPECT_EQ(foe->currentHp, 10);
    // The second pause has to pass as well before the damage runs. The spell asks for 3 cards but
    // only two are drawn; the third attempt adds no message and does not block the effect behind
    // it.
    h.pacer.advance(200ms);
    drain();
    EXPECT_EQ(foe->currentHp, 9);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kArrow + "Drew a card", kArrow + "Drew a card",
                                                      kArrow + "Dealt 1 damage to Foe (10 \u2192 9)"}));
}

TEST(SpellEffectExecutorTest, TargetKilledDuringADrawPauseCountsAsAbsent) {
    SpellHarness h;
    auto foe = h.match.add("Foe", Player::player2, {3, 3}, 10);
    h.cast(makeSpell("Insight", {spellEffect("draw_cards", "", 2), spellEffect("destroy", "target_unit")}), foe);
    // The first card is already drawn and the sequence is waiting, so the target leaves the board
    // mid-spell. The spell still holds a pointer to it, so destroy must go by the board, or the
    // card would reach the graveyard twice.
    h.state().removeUnit(foe);
    h.pacer.advance(200ms);
    drain();
    EXPECT_EQ(h.state().player2->graveyard.size(), 1u);  // removed once
    EXPECT_EQ(h.messages().size(), 2u);                  // the two draws only
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

using namespace std::chrono_literals;
using namespace acttest;

TEST(SpellEffectExecutorTest, EndOfTheMatchStopsEffectsWaitingBehindADraw) {
    SpellHarness h;
    MatchLifetime lifetime;
    auto foe = h.match.add("Foe", Player::player2, {3, 3}, 10);
    auto card = makeSpell("Insight", {spellEffect("draw_cards", "", 2), spellEffect("damage", "target_unit", 1)});
    auto activation = std::make_shared<const CardActivation>(
        CardActivation{.card = card, .player = Player::player1, .type = CardActivationType::spell, .targetUnit = foe});
    // Started directly rather than through h.cast, so that the effects run under a token this test
    // can end itself.
    detach(h.spells->executeSpellEffects(activation, lifetime.token()), "test", lifetime.token());
    drain();
    // Ended after the first draw, while the sequence waits for the second.
    lifetime.reset();
    // Far longer than the 200 ms pause, so anything still able to resume would have done so. The
    // hand keeps its one card and Foe its 10 hit points.
    h.pacer.advance(1000ms);
    drain();
    EXPECT_EQ(h.state().player1->hand.size(), 1u);
    EXPECT_EQ(foe->currentHp, 10);
}

}  // namespace
}  // namespace veyra
