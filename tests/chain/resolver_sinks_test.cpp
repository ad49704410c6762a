/*
 * Checks that resolving effects sends the right effect requests, numbers and overlays to real
 * feedback controllers, and that attaching those controllers leaves the match itself unchanged.
 * SinkBoard plugs the controllers into the resolver; after a link has run, its helpers turn the
 * controllers' records into plain strings to compare. The table test runs one link per fresh
 * board, while the last test plays the same script on a board with controllers and on one without.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "async/pacer.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "resolver_fixture.h"

namespace veyra {
namespace {

using chaintest::j;
using chaintest::ResolverBoard;

// The real feedback controllers over a manual pacer, so nothing expires
// while a test looks; effect ids are read from the effect controller's
// request lines, which it writes for known and unknown ids alike.
struct SinkBoard : ResolverBoard {
    Pacer pacer{Pacer::Mode::manual};
    VfxDatabase database{nullptr};
    VfxController vfx{database, pacer, clock};
    HitsplatController hitsplats{pacer, clock};
    UnitOverlayController overlays{clock};
    std::vector<std::string> vfxLines;

    SinkBoard() {
        vfx.onLog = [this](const std::string& line) { vfxLines.push_back(line); };
        resolver.vfxController = &vfx;
        resolver.hitsplatController = &hitsplats;
        resolver.unitOverlayController = &overlays;
    }

    std::vector<std::string> requestedEffects() const {
        // The id is the text between this prefix and the first comma, so a line going on with
        // bolt_hit and a comma gives bolt_hit. With no comma the rest of the line is taken.
        const std::string head = "[VfxController] playEffect: request.effectId=";
        std::vector<std::string> ids;
        for (const auto& line : vfxLines)
            if (line.rfind(head, 0) == 0) ids.push_back(line.substr(head.size(), line.find(',') - head.size()));
        return ids;
    }
    // "rawDamage 5 @Knight_1", oldest first.
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (const auto& [id, event] : hitsplats.activeHitsplats())
            out.push_back(std::string(valueName(event.type)) + " " + std::to_string(event.amount) + " @" + event.unitId);
        return out;
    }
};

TEST(ResolverSinksTest, HandlersFeedTheRealControllers) {
    struct Case {
        std::string label;
        std::function<ChainLink(ResolverBoard&)> setup;
        std::vector<std::string> effects;
        std::vector<std::string> numbers;
        std::vector<std::string> overlayIds;
    };
    // Builds a caster whose card names both an impact and an apply effect, so the damage and
    // shield cases can show which of the two a handler picks.
    auto impactCard = [](ResolverBoard& b) {
        auto card = std::make_shared<CardModel>(*chaintest::makeCard("bolt", "Bolt", 5));
        card->vfxConfig = j(R"({"impact_vfx_id": "bolt_hit", "apply": {"vfx_id": "bolt_shield"}})");
        return b.add("Caster", Player::player1, Position(8, 8), 5, UnitCategory::unit, card);
    };
    const std::vector<Case> cases = {
        {"deal_damage: the card's impact effect from the source, a raw number even when immune",
         [&](ResolverBoard& b) {
             auto orc = b.add("Orc", Player::player2, Position(2, 2), 9);
             // Immunity would hide a number taken from HP lost; the expected 4 is the link's raw
             // amount.
             orc->statuses.push_back("damage_immune");
             return b.link("deal_damage", 4, orc, impactCard(b));
         },
         {"bolt_hit"}, {"rawDamage 4 @Orc_1"}, {}},
        {"area damage: no effect, numbers only above 0",
         [](ResolverBoard& b) {
             // Orc's fire defence of 9 outweighs the 3 damage, so it gets no number, while Imp
             // takes the full 3.
             b.add("Orc", Player::player2, Position(2, 2), 9)->setManifestDef("fire", 9);
             b.add("Imp", Player::player2, Position(2, 3), 9);
             return b.link("deal_damage_area", j(R"({"damage": 3, "damage_type": "fire"})"));
         },
         {}, {"rawDamage 3 @Imp_2"}, {}},
        {"heal_target: fallback effect and the HP gained",
         [](ResolverBoard& b) {
             auto knight = b.add("Knight", Player::player1, Position(2, 2), 10);
             // At 8 of 10 HP a heal of 5 has room for 2, and 2 is the number shown.
             knight->currentHp = 8;
             return b.link("heal_target", 5, knight);
         },
         {"heal_burst"}, {"healing 2 @Knight_1"}, {}},
        {"sacrifice: a damage number",
         [](ResolverBoard& b) { return b.link("sacrifice_hp_draw", 2, nullptr, b.add("Mystic", Player::player1, Position(2, 2), 5)); },
         {}, {"damage 2 @Mystic_1"}, {}},
        {"apply_debuff: its badge and its apply effect",
         [](ResolverBoard& b) {
             return b.link("apply_debuff", j(R"({"name": "Rot", "dot_damage": 1, "max_stacks": 3, "vfx_apply": "rot_fx"})"),
                           b.add("Orc", Player::player2, Position(2, 2), 9));
         },
         {"rot_fx"}, {}, {"Orc_1_status_bd_1700000000000_0"}},
        {"apply_buff merged: the kept record's badge",
         [](ResolverBoard& b) {
             auto orc = b.add("Orc", Player::player2, Position(2, 2), 9);
             // A buff of the same name is already there, so the new one merges into it and the
             // badge carries the old record's id, kept, not a generated one.
             orc->addBuff(BuffDebuffInstance{.id = "kept", .name = "Might", .maxStacks = 4});
             return b.link("apply_buff", j(R"({"name": "Might"})"), orc);
         },
         {}, {}, {"Orc_1_buff_kept"}},
        {"apply_shield: ring and the card's apply effect",
         [&](ResolverBoard& b) {
             // The caster is source and target at once, and as the value names no effect of its
             // own, the card's apply effect is used.
             auto caster = impactCard(b);
             return b.link("apply_shield", j(R"({"amount": 3})"), caster, caster);
         },
         {"bolt_shield"}, {}, {"Caster_1_shield_shield_1700000000000_0"}},
        {"buff_adjacent new form: one request per ally",
         [](ResolverBoard& b) {
             // Left and Up touch Banner from two sides, which gives two requests with the same id;
             // requestedEffects keeps duplicates so they can be counted.
             auto banner = b.add("Banner", Player::player1, Position(5, 5), 9);
             b.add("Left", Player::player1, Position(5, 4), 9);
             b.add("Up", Player::player1, Position(4, 5), 9);
             return b.link("buff_adjacent", j(R"({"name": "Rally", "vfx_apply": "rally_fx"})"), nullptr, banner);
         },
         {"rally_fx", "rally_fx"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new board per case restarts unit numbers and generated ids, which lets the table spell
        // out ids such as Orc_1.
        SinkBoard b;
        b.run(c.setup(b));
        EXPECT_EQ(b.requestedEffects(), c.effects);
        EXPECT_EQ(b.numbers(), c.numbers);
        std::vector<std::string> overlayIds;
        for (const auto& [id, overlay] : b.overlays.allOverlays()) overlayIds.push_back(id);
        EXPECT_EQ(overlayIds, c.overlayIds);
    }
}

TEST(ResolverSinksTest, OverlaysCarryTheKeptRecordsStacks) {
    SinkBoard b;
    auto orc = b.add("Orc", Player::player2, Position(2, 2), 9);
    // The link below gives no max_stacks, so the expected maximum of 3 is this record's; the
    // second Rot merges in and brings the stacks to 2.
    orc->addDebuff(BuffDebuffInstance{.id = "old", .type = BuffDebuffType::debuff, .name = "Rot", .maxStacks = 3});
    b.run(b.link("apply_debuff", j(R"({"name": "Rot", "dot_damage": 2})"), orc));
    const auto& overlay = b.overlays.allOverlays().at(UnitOverlay::makeId(orc->id, UnitOverlayType::status, "old"));
    EXPECT_EQ(overlay.currentValue, 2);
    EXPECT_EQ(overlay.maxValue, 3);
}

TEST(ResolverSinksTest, TheMatchChangesTheSameWithAndWithoutSinks) {
    // Every handler that talks to a sink, run on two identical boards.
    const std::vector<std::pair<std::string, std::string>> links = {
        {"deal_damage", "4"}, {"damage_all_enemies", "2"}, {"damage_all_visible_enemies", "2"},
        {"deal_damage_area", R"({"damage": 2})"}, {"heal_target", "3"}, {"heal_all_allies", "2"},
        {"heal_lowest_ally", "2"}, {"heal_adjacent", "2"}, {"apply_buff", R"({"name": "B", "stats": {"atk": 1}})"},
        {"apply_debuff", R"({"name": "D", "stats": {"def": -1}})"}, {"apply_shield", R"({"amount": 2})"},
        {"grant_damage_immunity", "null"}, {"cleanse_debuffs", "null"}, {"damage_killer", "3"},
        {"buff_adjacent", R"({"name": "R", "vfx_apply": "x"})"}, {"sacrifice_hp_draw", "1"},
    };
    // Takes the base type by reference, so one script drives both kinds of board. The links run in
    // sequence on the same units, and an early difference would carry on into later messages.
    auto play = [&](ResolverBoard& b) {
        auto hero = b.add("Hero", Player::player1, Position(5, 5), 12);
        hero->currentHp = 6;
        auto ally = b.add("Ally", Player::player1, Position(5, 6), 12);
        ally->currentHp = 3;
        auto orc = b.add("Orc", Player::player2, Position(4, 5), 12);
        b.add("Imp", Player::player2, Position(9, 9), 12);
        b.state->visiblePositions[Player::player1] = {Position(4, 5)};
        std::vector<std::string> messages;
        for (const auto& [action, value] : links) {
            // find gives 0 when the action starts with the word, so heals, buffs and immunity go
            // to Ally and the others, apply_shield among them, go to Orc.
            const bool onAlly = action.find("heal") == 0 || action.find("apply_buff") == 0 || action == "grant_damage_immunity";
            messages.push_back(b.run(b.link(action, j(value), onAlly ? ally : orc, hero)).message);
        }
        // A unit at 5 HP with two buffs and nothing else would add its id and :5/2/0/0, so the
        // final boards are compared as well as the messages.
        std::string state;
        for (const auto& [cell, unit] : b.state->units)
            state += unit->id + ":" + std::to_string(unit->currentHp) + "/" + std::to_string(unit->buffs.size()) + "/" +
                     std::to_string(unit->debuffs.size()) + "/" + std::to_string(unit->shields.size()) + " ";
        messages.push_back(state);
        return messages;
    };
    ResolverBoard bare;
    SinkBoard withSinks;
    EXPECT_EQ(play(bare), play(withSinks));
    // Without these two checks the comparison would also pass if the controllers had received
    // nothing.
    EXPECT_FALSE(withSinks.hitsplats.activeHitsplats().empty());
    EXPECT_FALSE(withSinks.requestedEffects().empty());
}

}  // namespace
}  // namespace veyra
