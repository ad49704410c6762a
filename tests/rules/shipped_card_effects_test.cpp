// Every effect of every shipped card, run on its own through the rule system
// that reads it, on a small board: it must change something or produce its
// message. A card whose data the rules do not read (a misspelt key, a value of
// another shape) does nothing and fails here by card and effect. Triggers read
// by systems that do not exist yet (spells, sockets, items, turn flow) are
// left to those systems' own content checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "base/random_source.h"
#include "match_fixture.h"
#include "rules/activated_ability_system.h"
#include "rules/aura_system.h"
#include "rules/battle_ability_system.h"
#include "rules/card_data_check.h"
#include "rules/combat_trigger_system.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules/game_start_system.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"

namespace veyra {
namespace {

// Reads each .json file at any depth below assets/cards and builds a card from it. The root comes
// from the VEYRA_SOURCE_DIR macro, which the build has to define as a string, so the working
// directory of the test process does not matter.
std::vector<CardPtr> shippedCards() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = std::filesystem::path(VEYRA_SOURCE_DIR) / "assets" / "cards";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no specified order. Sorting by path keeps the cards, and with them
    // the list of idle effects in a failure, in the same order on each machine.
    std::sort(files.begin(), files.end());
    std::vector<CardPtr> cards;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        cards.push_back(std::make_shared<const CardModel>(CardModel::fromJson(parseJson(text.str()))));
    }
    return cards;
}

// The card with this one effect only, so each effect is judged alone.
CardPtr withOnly(const CardModel& card, const CardEffect& effect) {
    // The change goes into a copy, so the catalogue card keeps its full effect list. In the copy
    // the effect sits at index 0 whatever its index was before, and runActivatedAbility relies on
    // that when it asks for ability 0.
    auto copy = std::make_shared<CardModel>(card);
    copy->effects = {effect};
    return copy;
}

// A plain unit for the board around the card under test.
UnitPtr extra(const std::string& name, Player owner, Position at, const std::string& karma = "neutral",
              std::optional<std::int64_t> hp = std::nullopt) {
    // The name serves as card id, card name and unit id. Name and karma are pasted into the JSON
    // text without escaping, so neither may hold a quote or a backslash.
    auto card = test::makeCard(R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "karma": ")" + karma +
                               R"(", "stats": {"hp": 10, "def": 1}})");
    auto unit = std::make_shared<UnitOnBoard>(card, name, owner, at);
    if (hp) unit->currentHp = *hp;
    return unit;
}

// Everything one effect run needs: the unit of the card, wounded, among
// wounded allies and enemies on every side.
struct Board {
    std::shared_ptr<GameState> state = test::newMatch();
    UnitPtr subject;
    std::vector<UnitPtr> units;
    UnitPtr foe;

    // Positions are row, then column. The subject stands at (7, 7) with allies above it, to its
    // left and two cells off diagonally, and foes to its right and below right.
    explicit Board(const CardPtr& card) {
        subject = std::make_shared<UnitOnBoard>(card, "subject", Player::player1, Position{7, 7});
        // Leaves room for healing to show: a maximum of 10 starts at 8. The floor of 2 matters for
        // small units, as a maximum of 3 would otherwise start at 1.
        subject->currentHp = std::max<std::int64_t>(2, subject->maxHp() - 2);
        add(subject);
        // Allies share the karma of the card, so an effect that looks for units of its own karma
        // still finds some. The foes keep the neutral default.
        const std::string karma = card->karma;
        add(extra("ally_n", Player::player1, {6, 7}, karma, 3));
        add(extra("ally_w", Player::player1, {7, 6}, karma, 3));
        add(extra("ally_far", Player::player1, {5, 5}, karma, 3));
        foe = extra("foe_e", Player::player2, {7, 8});
        add(foe);
        add(extra("foe_se", Player::player2, {8, 8}));  // the cell below stays free for tokens
        // Player 1 owns the subject and pays for its abilities. Both ability runs pass
        // hand.front(), which is only valid while the hand holds a card.
        PlayerState& alice = *state->player1;
        alice.flow = 10;
        alice.maxFlow = 10;
        test::deal(alice, 3);
    }
    void add(const UnitPtr& unit) {
        // The map is keyed by position, so a second unit on the same cell would push the first out
        // of the state while the units list still held both. Give each added unit its own cell.
        state->units.insert_or_assign(unit->position, unit);
        units.push_back(unit);
    }
    // Looks at both sides, since an effect may land on the subject, an ally or a foe. It sees only
    // that something is there, not where it came from, so it proves an effect worked only on a
    // board made for that one run.
    bool anyAuraOrBuff() const {
        return std::any_of(units.begin(), units.end(), [](const UnitPtr& u) {
            return !u->buffs.empty() || !u->debuffs.empty() || u->auraHealPerTurn > 0 || u->auraDamageReduction > 0;
        });
    }
};

// Sends one effect to the rule system that reads its trigger and reports whether anything came of
// it. Each run builds its own Board, so no wound, buff or spent card carries over to the next
// effect; only the id generator and the random source are shared.
class Runner {
public:
    explicit Runner(const std::vector<CardPtr>& catalogue) {
        // If two cards share an id, the later one in path order wins.
        for (const auto& card : catalogue) byId_[card->id] = card;
    }

    // Nothing when no system here reads the effect; else whether it did something.
    std::optional<bool> run(const CardModel& card, const CardEffect& effect) {
        const CardPtr single = withOnly(card, effect);
        const std::string& trigger = effect.trigger;
        if (trigger == "on_kill") {
            Board b(single);
            return OnKillSystem().processOnKillEffects(*b.subject, *b.foe).hasEffects();
        }
        if (trigger == "on_death") {
            Board b(single);
            // Tries three causes of death in turn, a combat kill by the foe, a spell and a destroy
            // effect, because an effect may answer to only one of them. The first cause that
            // yields something settles it.
            for (DeathContext context : {DeathContext::combat(b.foe), DeathContext{.bySpell = true, .killer = nullptr},
                                         DeathContext{.byDestroy = true, .killer = nullptr}}) {
                if (OnDeathSystem().processOnDeathEffects(*b.subject, context).hasEffects()) return true;
            }
            return false;
        }
        if (trigger == "end_of_battle_phase") {
            Board b(single);
            const auto result = EndOfBattlePhaseSystem(random_).processEndOfBattlePhaseEffects(b.units);
            return !result.heals.empty() || !result.damage.empty();
        }
        if (trigger == "on_attack") {
            Board b(single);
            // The predicate accepts each position it is asked about, so it never holds an effect
            // back.
            return CombatTriggerSystem::processOnAttackEffects(
                       *b.subject, [](const Position&) { return true; }, 1, 1, *b.foe, ids_)
                .hasEffects();
        }
        // The strike-back keywords; other "when_attacked" effects belong to the effect chain.
        if (trigger == "when_attacked" && (effect.effect == "thorns" || effect.effect == "counter_damage")) {
            Board b(single);
            // The subject is the one being struck here, so the foe comes first and the subject
            // last, the reverse of the on_attack and on_hit calls.
            return CombatTriggerSystem::processWhenAttackedEffects(*b.foe, 1, *b.subject).counterDamage > 0;
        }
        // These two passives take effect through hits, so they share the on_hit call instead of
        // going to the aura system.
        const bool onHitPassive = trigger == "passive" && (effect.effect == "apply_debuff" || effect.effect == "poison");
        if (trigger == "on_hit" || onHitPassive) {
            Board b(single);
            return CombatTriggerSystem::processOnHitEffects(*b.subject, 1, 1, 3, *b.foe, ids_).hasEffects();
        }
        // The two enemy reductions are auras as well, but lack the prefix and have to be named one
        // by one.
        const bool aura = trigger == "passive" && (effect.effect.starts_with("aura_") ||
                                                   effect.effect == "enemy_def_reduction" ||
                                                   effect.effect == "enemy_atk_reduction");
        if (aura) {
            Board b(single);
            // The outcome is read from the units afterwards, as the recalculation leaves its
            // results on them.
            AuraSystem().recalculateAuras(b.units, 1, 1);
            return b.anyAuraOrBuff();
        }
        if (trigger == "passive" && effect.effect == "summon_bonus_hp") {
            Board b(single);
            // Asks for one cell in the row below the subject and one in the row above, so a bonus
            // that reaches only one side still shows.
            return GameStartSystem::getSummonBonusHp(b.state->units, {8, 8}, Player::player1).bonusHp > 0 ||
                   GameStartSystem::getSummonBonusHp(b.state->units, {6, 8}, Player::player1).bonusHp > 0;
        }
        if (trigger == kTriggerOnGameStart) {
            Board b(single);
            const auto result = GameStartSystem::processGameStartEffects(*b.subject, "Alice");
            return result.maxFlowBonus > 0 || result.extraCards > 0;
        }
        if (trigger == kTriggerOnTurnStart) {
            Board b(single);
            // Some draws need not come on the first turn, so six turns are tried and one draw is
            // enough. An effect that first draws on turn 7 or later would count as idle.
            for (std::int64_t turn = 1; turn <= 6; ++turn) {
                if (GameStartSystem::processTurnStartEffects(*b.subject, turn, "Alice").cardsToDraw > 0) return true;
            }
            return false;
        }
        if (trigger == kTriggerBattleAbility) return runBattleAbility(single);
        if (trigger == kTriggerActivatedAbility) return runActivatedAbility(single);
        // An empty result differs from false: the caller passes over the effect instead of listing
        // it as idle. A passive or when_attacked effect that matches none of the keywords above
        // ends here too.
        return std::nullopt;
    }

private:
    // Picks a target from the system's own list of valid ones, uses the ability once and then
    // looks for a visible result. Without a valid target the ability is still used with an empty
    // one, so the system itself decides whether it needs one.
    bool runBattleAbility(const CardPtr& card) {
        Board b(card);
        const auto ability = BattleAbilitySystem::getBattleAbility(*b.subject);
        if (!ability) return false;
        std::optional<Position> target;
        if (ability->effect == "summon_token") {
            const auto placements = BattleAbilitySystem::getValidTokenPlacements(*b.subject, *b.state);
            if (!placements.empty()) target = placements.front();
        } else {
            // Anything that is neither a token summon nor heal_target is aimed through the debuff
            // targets.
            const auto found = ability->effect == "heal_target"
                                   ? BattleAbilitySystem::getValidHealTargets(*b.subject, *b.state, *ability)
                                   : BattleAbilitySystem::getValidDebuffTargets(*b.subject, *b.state, *ability);
            if (!found.empty()) target = found.front()->position;
        }
        // Tokens are looked up in the whole shipped catalogue; an unknown id gives a null card.
        const TokenCardLookup lookup = [this](const std::string& id) -> CardPtr {
            auto it = byId_.find(id);
            return it == byId_.end() ? nullptr : it->second;
        };
        const auto result = BattleAbilitySystem::useBattleAbility(*b.subject, *b.state, b.state->player1->hand.front(),
                                                                  target, lookup, ids_);
        // The idle list names only card and effect, so the reason for a refusal is reported here.
        // ADD_FAILURE does not stop the test, and the remaining cards still run.
        if (!result.success) ADD_FAILURE() << card->id << " battle ability refused: " << result.message;
        // Success alone is not enough: a unit must have appeared, HP been healed, or a buff,
        // debuff or aura value be present on the board.
        return result.success && (result.summonedUnit || result.hpHealed > 0 || b.anyAuraOrBuff());
    }

    bool runActivatedAbility(const CardPtr& card) {
        Board b(card);
        std::vector<std::string> lines;
        // The callback holds a reference to lines, so lines must be declared before the system and
        // outlive it.
        ActivatedAbilitySystem system({}, [&lines](const std::string& line) { lines.push_back(line); });
        if (!system.canUseAbility(*b.subject, 0, *b.state, GamePhase::mainPhase).canUse) return false;
        const auto result = system.useAbility(*b.subject, 0, *b.state, b.state->player1->hand.front());
        if (!result.success) return false;
        if (result.flowGained > 0) return true;
        // The effects still waiting for their targeting say what they would do.
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            // A line reading "Would deal 3 " counts and "Would deal 0 " does not. The spaces
            // around the number matter: "Would deal 10 " does not contain "Would deal 0 " and so
            // still counts.
            return (line.find("Would deal ") != std::string::npos && line.find("Would deal 0 ") == std::string::npos) ||
                   line.find("Would apply buff") != std::string::npos;
        });
    }

    std::map<std::string, CardPtr> byId_;
    // Members are initialised in declaration order and ids_ is built from clock_, so clock_ has to
    // stay above it.
    SteppedClock clock_;
    IdGenerator ids_{clock_};
    RandomSource random_{7};
};

TEST(ShippedCardEffectsTest, EveryEffectARuleReadsDoesSomething) {
    const auto cards = shippedCards();
    // A nearly empty catalogue would leave little to judge, so the test stops here unless at least
    // 101 cards were loaded.
    ASSERT_GT(cards.size(), 100u);
    Runner runner(cards);
    // Idle effects are gathered instead of failing one at a time, so a single run names them all.
    std::vector<std::string> idle;
    std::set<std::string> triggersRun;
    for (const auto& card : cards) {
        for (std::size_t i = 0; i < card->effects.size(); ++i) {
            const CardEffect& effect = card->effects[i];
            const auto did = runner.run(*card, effect);
            if (!did) continue;
            // Recorded before the outcome is checked, so the set tells which triggers were run,
            // not which worked. The comparison at the end is exact: a new trigger branch in Runner
            // needs its name added there once a shipped card uses it.
            triggersRun.insert(effect.trigger);
            if (!*did) {
                idle.push_back(card->id + " effects[" + std::to_string(i) + "] " + effect.trigger + "/" +
                               effect.effect);
            }
        }
    }
    EXPECT_EQ(idle, std::vector<std::string>{}) << "these card effects change nothing";
    // Every system above found cards to run.
    EXPECT_EQ(triggersRun, (std::set<std::string>{"activated_ability", "battle_ability", "end_of_battle_phase",
                                                  "on_attack", "on_death", "on_game_start", "on_hit", "on_kill",
                                                  "on_turn_start", "passive", "when_attacked"}));
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

// Six effects go in and four problems come out, in effect order. The last two entries are well
// formed and must add nothing, which shows that good data is not reported.
TEST(CardDataCheckTest, NamesEachEffectAndKeyARuleWouldSkip) {
    const auto card = test::makeCard(R"({"id": "broken", "effects": [
        {"trigger": "battle_ability", "effect": "heal_target", "value": {"heal_amount": "lots"}},
        {"trigger": "on_hit", "effect": "apply_debuff", "value": {"duration": "two"}},
        {"trigger": "passive", "effect": "aura_buff_all", "value": {"def": [1]}},
        {"trigger": "end_of_battle_phase", "effect": "heal_lowest_hp_ally", "value": {"aura_range": "near"}},
        {"trigger": "on_hit", "effect": "apply_debuff", "value": {"duration": 2}},
        {"trigger": "on_kill", "effect": "heal_on_kill", "value": 2}]})");
    // The full texts are compared, so a change of wording or path breaks the test. The first path
    // starts at "$" while the other three start with the card id.
    EXPECT_EQ(cardDataProblems(*card),
              (std::vector<std::string>{
                  "effects[0] battle_ability/heal_target: $.effects[battle_ability].value.heal_amount: expected "
                  "integer, got string",
                  "effects[1] on_hit/apply_debuff: broken.apply_debuff.duration: expected integer, got string",
                  "effects[2] passive/aura_buff_all: broken.effects[2].value.def: expected integer, got array",
                  "effects[3] end_of_battle_phase/heal_lowest_hp_ally: broken.heal_lowest_hp_ally.aura_range: expected "
                  "integer, got string",
              }));
}

// Judges the data instead of the outcome, so a badly typed key can be caught even on an effect
// that still does something through its other keys.
TEST(CardDataCheckTest, EveryShippedCardReadsCleanly) {
    for (const auto& card : shippedCards()) EXPECT_EQ(cardDataProblems(*card), std::vector<std::string>{}) << card->id;
}

}  // namespace
}  // namespace veyra
