// The two built-in castle cards, one per side, for a side whose deck brings
// no castle of its own. Every key not written here is absent from the card.
#include "base/json.h"
#include "model/board/board_layout.h"

namespace veyra {

namespace {

// Returns a reference to one shared object that lives until program exit, so callers can hold it
// without copying.
const Json& merchantsStronghold() {
    // Parsed on the first call only; later calls skip straight to the return. The raw string ends
    // at the first closing parenthesis directly followed by a double quote, so no text value in
    // the card may end in a parenthesis.
    static const Json kCard = Json::parse(R"({
        "id": "castle_jack_diamonds",
        "name": "Merchant's Stronghold",
        "type": "unit",
        "subtype": "castle",
        "karma": "neutral",
        "cost": 10,
        "rarity": "legendary",
        "stats": {
            "slashDef": 3, "stabDef": 3, "fireDef": 4, "shockDef": 4, "magicDef": 5,
            "hp": 25, "speed": 0, "move": 0, "visionRange": 5,
            "is_structure": true, "is_castle": true, "isHeroUnit": false,
            "heroRank": "jack", "suit": "diamonds",
            "item_slots": 0, "uses_projectile": false
        },
        "effects": [
            {
                "trigger": "on_game_start",
                "effect": "draw_cards",
                "description": "Trade Routes: Draw 1 extra card at the start of the game.",
                "value": 1
            }
        ],
        "description": "A fortified trading post where information flows like gold. The merchants within ensure you start each battle well-prepared.",
        "card_number": "C06/006",
        "art": {"imagePath": "assets/card_art/minor_arcana/image(13).jpg", "isTemp": true}
    })");
    return kCard;
}

// Same parse-once scheme as the other castle, but the sets of defence keys differ: this card has
// crushDef and poisonDef and leaves out shockDef and magicDef.
const Json& warBastion() {
    // The aura's reach of 2 is written three times, in the description, the target name and the
    // radius, so a change must touch all three. Its value is an object with one bonus per attack
    // type, where the other castle's effect holds a plain number.
    static const Json kCard = Json::parse(R"({
        "id": "castle_queen_clubs",
        "name": "War Bastion",
        "type": "unit",
        "subtype": "castle",
        "karma": "black",
        "cost": 10,
        "rarity": "legendary",
        "stats": {
            "slashDef": 5, "stabDef": 4, "crushDef": 6, "fireDef": 4, "poisonDef": 4,
            "hp": 25, "speed": 0, "move": 0, "visionRange": 3,
            "is_structure": true, "is_castle": true, "isHeroUnit": false,
            "heroRank": "queen", "suit": "clubs",
            "item_slots": 0, "uses_projectile": false
        },
        "effects": [
            {
                "trigger": "passive",
                "effect": "aura_manifest_atk",
                "description": "War Banner: Allies within 2 tiles gain +1 Slash/Stab/Crush ATK.",
                "target": "nearby_allies_range_2",
                "radius": 2,
                "value": {"slashAtk": 1, "stabAtk": 1, "crushAtk": 1}
            }
        ],
        "description": "A fortress built for conquest, not defense. Warriors who fight near its walls strike with enhanced fury.",
        "card_number": "C03/006",
        "art": {"imagePath": "assets/card_art/minor_arcana/image(17).jpg", "isTemp": true}
    })");
    return kCard;
}

}  // namespace

std::shared_ptr<const CardModel> createDefaultCastleCard(Player player) {
    // Both branches are references to const Json, so choosing a card copies no JSON.
    const Json& json = player == Player::player2 ? warBastion() : merchantsStronghold();
    // Each call converts the shared JSON into a separate CardModel, so two sides given the same
    // castle still hold distinct objects.
    return std::make_shared<const CardModel>(CardModel::fromJson(json));
}

}  // namespace veyra
