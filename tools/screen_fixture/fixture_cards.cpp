/*
 * Builds a small fixed set of cards in code, so a screen can be shown with known content. The base
 * builder gives a card its id, name and common fields; the others layer stats, a socket or item
 * config, or effects on top, and the catalogue function puts their results together. Nothing is
 * cached: each call makes new card objects.
 */
#include "screen_fixture/fixture_cards.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace veyra::fixturecards {
namespace {

// Letters and digits are lowered and any other character becomes an underscore, so "Tri-Blade"
// gets the id "fixture_tri_blade". Names that differ just in punctuation or case would share an
// id. The cast to unsigned char is needed because isalnum is undefined for negative values.
std::shared_ptr<CardModel> card(const std::string& name, const std::string& type, std::string karma = "neutral") {
    auto made = std::make_shared<CardModel>();
    std::string id = "fixture_";
    for (char c : name) id += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    made->id = id;
    made->name = name;
    made->type = type;
    made->karma = std::move(karma);
    made->cost = 1;
    made->rarity = "common";
    return made;
}

CardStats fighter(std::int64_t hp, std::int64_t atk, std::vector<std::string> manifests) {
    CardStats stats;
    stats.hp = hp;
    stats.atk = atk;
    stats.def = 1;
    stats.speed = 4;
    stats.move = 2;
    stats.attackRange = 1;
    stats.visionRange = 3;
    stats.basicAttackManifests = std::move(manifests);
    return stats;
}

// The isHeroUnit flag is what makes ScreenFixture::placeUnit() record the unit as its owner's
// champion.
std::shared_ptr<CardModel> leader(const std::string& name, std::string karma) {
    auto made = card(name, kCardTypeUnit, std::move(karma));
    made->stats = fighter(30, 4, {"magic"});
    made->stats->isHeroUnit = true;
    made->stats->heroRank = "king";
    return made;
}

// The amount is stored twice, as Json and as an integer; keep the two equal.
CardEffect onPlay(const std::string& effect, std::optional<std::string> target, std::int64_t amount) {
    CardEffect entry;
    entry.trigger = "on_play";
    entry.effect = effect;
    entry.target = std::move(target);
    entry.value = Json(amount);
    entry.intValue = amount;
    return entry;
}

// onPlay() fills in the effect, then its trigger is replaced, so the heal of 1 belongs to the
// start of a turn instead of the play.
std::shared_ptr<CardModel> socketCard(const std::string& name, bool oneShot) {
    auto made = card(name, kCardTypeSocket);
    VeyraSocketConfig config;
    config.oneShot = oneShot;
    made->socketConfig = config;
    CardEffect effect = onPlay("heal_all", std::nullopt, 1);
    effect.trigger = "start_of_turn";
    made->effects = {effect};
    return made;
}

std::shared_ptr<CardModel> item(const std::string& name, bool possessed) {
    auto made = card(name, kCardTypeItem);
    ItemConfig config;
    config.possessed = possessed;
    if (possessed) config.possessedHp = 5;
    made->itemConfig = config;
    return made;
}

}  // namespace

CardCatalogue fixtureCatalogue() {
    CardCatalogue catalogue;
    catalogue.add(leader(kChampion, "white"));
    catalogue.add(leader(kRivalChampion, "black"));

    auto castle = card(kCastle, kCardTypeUnit);
    // Starts from default stats, not from fighter(), which would give the castle a move of 2 and
    // an attack range.
    castle->stats = CardStats{};
    castle->stats->hp = 40;
    castle->stats->isCastle = true;
    catalogue.add(castle);

    auto swordsman = card(kSwordsman, kCardTypeUnit, "white");
    swordsman->stats = fighter(10, 3, {"slash"});
    catalogue.add(swordsman);

    auto triBlade = card(kTriBlade, kCardTypeUnit, "black");
    triBlade->stats = fighter(12, 2, {"slash", "stab", "crush"});
    catalogue.add(triBlade);

    auto tower = card(kTower, kCardTypeUnit);
    tower->stats = CardStats{};
    tower->stats->hp = 15;
    tower->stats->isStructure = true;
    tower->stats->visionRange = 4;
    catalogue.add(tower);

    auto colossus = card(kColossus, kCardTypeUnit);
    colossus->stats = fighter(20, 6, {"crush"});
    // Playing it takes two sacrificed units, which gives a screen a reason to show tribute
    // selection.
    colossus->castCost = CastCost{.type = kCastCostSacrificeUnits, .count = 2};
    catalogue.add(colossus);

    auto smite = card(kSmite, kCardTypeSpell, "white");
    smite->effects = {onPlay("damage", "target_enemy", 3)};
    catalogue.add(smite);

    catalogue.add(socketCard(kSnare, true));
    catalogue.add(socketCard(kBeacon, false));
    catalogue.add(item(kLongsword, false));
    catalogue.add(item(kCursedBlade, true));
    return catalogue;
}

}  // namespace veyra::fixturecards
