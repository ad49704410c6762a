#pragma once

// Card texts used by the card format tests.

namespace veyra::test {

// A unit card holding every key of every record, in writer order, with values
// other than the defaults; writing the card back gives this exact text.
inline constexpr const char* kFullUnitCard = R"({
  "id": "w_knight_of_swords", "name": "Knight of Swords", "type": "unit", "subtype": "knight",
  "unit_subtypes": ["knight", "human"], "karma": "white", "cost": 4, "rarity": "rare", "suit": "spades",
  "stats": {
    "atk": 3, "def": 2,
    "slashAtk": 4, "stabAtk": 0, "crushAtk": -1, "fireAtk": 2, "shockAtk": null, "magicAtk": 1,
    "psychicAtk": null, "voidAtk": 5, "poisonAtk": 6,
    "slashDef": 1, "stabDef": 2, "crushDef": 3, "fireDef": null, "shockDef": 0, "magicDef": 7,
    "psychicDef": 8, "voidDef": null, "poisonDef": 9,
    "healingEffectiveness": 100, "weaponEffectiveness": 0, "slashEffectiveness": 110,
    "stabEffectiveness": null, "crushEffectiveness": 90, "fireEffectiveness": null,
    "shockEffectiveness": 50, "magicEffectiveness": null, "psychicEffectiveness": null,
    "voidEffectiveness": 120, "poisonEffectiveness": -5,
    "hp": 12, "speed": 3, "move": 2, "visionRange": 4, "attackRange": 2, "level": 3,
    "is_structure": true, "is_castle": true, "isHeroUnit": true, "heroRank": "queen",
    "zodiac_sign": "leo", "suit": "hearts", "basicAttackManifests": ["slash", "fire"],
    "item_slots": 2, "item_slot_types": ["weapon", "armor"], "uses_projectile": true,
    "melee_attack_type": "sword", "projectile_attack_type": "arrow",
    "manifestAttackConfigs": {
      "fire": {"range": 3, "is_projectile": true, "gfx_type": "fireball", "sound_type": "whoosh"},
      "slash": {"range": 1, "is_projectile": false, "gfx_type": "sword", "sound_type": null}
    }
  },
  "effects": [
    {
      "trigger": "on_attack", "effect": "apply_debuff", "description": "Burns the target.",
      "target": "enemy_unit", "radius": "2", "value": {"slashAtk": 1, "fireAtk": [1, 2.5]},
      "int_value": 3, "value_map": {"b": true, "a": null},
      "stat_mods": {
        "stat_changes": {"atk": -2, "def": 1}, "duration_type": "battle_based", "duration_value": 2,
        "stackable": true, "stack_type": "add", "max_stacks": 3, "category": "curse",
        "display_name": "Burning", "icon_id": "icon_burn"
      },
      "conditional_values": [
        {"condition": "is_moon", "value": 3, "else_value": {"n": 1}, "description": "more at night"},
        {"condition": null, "value": null, "else_value": null, "description": null}
      ],
      "condition": {"hp_below": 0.5},
      "effect_condition": {"type": "target_has_debuff", "params": {"name": "Burning"}, "description": "if burning"},
      "phase_condition": "moon", "duration": "2 turns", "frequency": "once_per_turn", "max_stacks": 4,
      "cost": {"type": "discard", "count": 1},
      "cost_config": {"type": "pay_flow", "amount": 2, "is_cost": false, "params": {"x": 1}},
      "vfx": {
        "vfx_id": "burn", "duration_ms": 600, "spawn_point": "caster", "scale": 1.5,
        "custom_position": {"x": 0.25, "y": 2.0}, "delay_ms": 100, "follow_target": true, "params": {"tint": "red"}
      },
      "sfx": {
        "sfx_id": "sizzle", "volume": 0.5, "delay_ms": 50, "random_pitch": true, "pitch_variance": 0.2,
        "pitch": 1.1, "positional": false
      },
      "projectile": {
        "type": "fireball", "travel_speed": 800, "trail_vfx_id": "smoke", "homing": true,
        "homing_strength": 0.75, "arc_height": 20, "impact_vfx_id": "boom", "impact_sfx_id": "bang",
        "sprite_id": "fireball_sprite", "scale": 0.5, "rotation": "spin", "spin_speed": 90,
        "piercing": true, "max_pierce": 2
      },
      "abilityVfxConfig": {
        "castEffectId": "cast_glow", "targetEffectId": "hit_glow", "useProjectile": true,
        "delayMs": 200, "scale": 2.0, "colorTint": "#ff0000"
      },
      "chained_effects": null, "chain_condition": "if_killed", "tags": ["burn", "dot"],
      "icon_id": "icon_fire", "dev_notes": "strong", "abilities": ["flying"], "stat": "atk"
    }
  ],
  "description": "A knight.", "flavor_text": "Sharp.", "artist": "A. Painter", "card_number": "W-001",
  "is_major_arcana": false, "special_condition": {"nested": {"list": [1, "two", false]}},
  "lore": "Old.", "strategy_notes": ["Attack first."], "deck_limit": 2, "is_starting_unit": true,
  "ai_tags": {
    "role": "finisher", "priority": 7, "target_preference": ["king", "castle"], "movement": "flanking",
    "threat_level": 8, "must_remove": true, "synergies": ["w_page_of_swords"], "combo_with": "w_ace",
    "cast_timing": "late",
    "conditions": {
      "min_enemies_nearby": 2, "max_friendly_hp_percent": 0.5, "enemy_king_hp_percent_below": 0.25,
      "has_ally_in_range": true, "own_hp_percent_below": 0.75, "min_flow": 3, "min_allies": 1, "max_allies": 4
    },
    "set_priority": 5, "activation_conditions": {"turn": 3},
    "item_ai": {
      "equip_priority_targets": ["champion"], "use_when": {"hp_below": 0.3}, "hold_for_combat": true,
      "protect_item": false, "activate_priority": 6
    }
  },
  "vfx_config": {"equip_vfx_id": "equip_glow", "impact_vfx_id": "impact_spark", "anim": {"speed": 2}},
  "art": {"imagePath": "assets/card_art/minor_arcana/image(13).jpg", "isTemp": true, "artist": "B. Drawer", "variant": "foil"},
  "socket_config": {"one_shot": false, "speed": 3, "triggers_per_turn": 2, "ignition_cost": 1},
  "item_config": {
    "cooldown_turns": 2, "consumable": true, "uses": 3, "equip_cost": 1, "activate_cost": 2,
    "slot_type": "weapon", "unit_restrictions": ["hero_king"], "possessed": true, "possessed_hp": 5,
    "destructible": false, "sacrificeable": true
  },
  "cast_cost": {
    "type": "sacrifice_units", "count": 2,
    "filter": {
      "exclude_champion": true, "exclude_structure": true, "owner": "any",
      "required_subtypes": ["human"], "excluded_subtypes": ["undead"], "min_hp": 1, "max_hp": 10
    },
    "description": "Tribute two humans"
  },
  "basicAttackManifests": ["stab"]
})";

// A card with only the nine required keys.
inline constexpr const char* kMinimalCard = R"({
  "id": "s_minimal", "name": "Minimal", "type": "spell", "karma": "neutral", "cost": 1,
  "rarity": "common", "effects": [], "description": "", "card_number": "S-000"
})";

// The writer's output for kMinimalCard: every key, absent ones as null.
inline constexpr const char* kMinimalCardWritten = R"({
  "id": "s_minimal", "name": "Minimal", "type": "spell", "subtype": null, "unit_subtypes": null,
  "karma": "neutral", "cost": 1, "rarity": "common", "suit": null, "stats": null, "effects": [],
  "description": "", "flavor_text": null, "artist": null, "card_number": "S-000",
  "is_major_arcana": null, "special_condition": null, "lore": null, "strategy_notes": null,
  "deck_limit": null, "is_starting_unit": null, "ai_tags": null, "vfx_config": null, "art": null,
  "socket_config": null, "item_config": null, "cast_cost": null, "basicAttackManifests": null
})";

// One card of each kind, as card files write them (keys left out, other orders).
inline constexpr const char* kCardsOfEveryKind[] = {
    R"({"id": "w_squire", "name": "Squire", "type": "unit", "karma": "white", "cost": 2, "rarity": "common",
        "suit": "diamonds", "card_number": "W-010", "description": "A squire.",
        "stats": {"hp": 5, "slashAtk": 2, "slashDef": 1, "move": 2, "speed": 1, "basicAttackManifests": ["slash"]},
        "effects": [{"trigger": "on_death", "effect": "draw_cards", "value": 1, "target": "self"}]})",
    R"({"id": "b_fireball", "name": "Fireball", "type": "spell", "karma": "black", "cost": 3, "rarity": "uncommon",
        "card_number": "B-020", "description": "Burn.",
        "cast_cost": {"type": "pay_hp", "count": 2},
        "effects": [{"trigger": "on_cast", "effect": "deal_damage", "target": "enemy_unit", "value": "4",
                     "vfx": {"vfx_id": "fireball", "duration_ms": 500},
                     "projectile": {"type": "fireball"}}]})",
    R"({"id": "n_potion", "name": "Potion", "type": "item", "karma": "neutral", "cost": 1, "rarity": "common",
        "card_number": "N-030", "description": "Heal.",
        "item_config": {"consumable": true, "uses": 1, "activate_cost": 0},
        "ai_tags": {"role": "consumable", "item_ai": {"hold_for_combat": true}},
        "effects": [{"trigger": "on_item_activate", "effect": "heal", "int_value": 3, "tags": ["battle_phase_only"]}]})",
    R"({"id": "w_sword", "name": "Sword", "type": "equipment", "karma": "white", "cost": 2, "rarity": "rare",
        "card_number": "W-040", "description": "Sharp.",
        "item_config": {"equip_cost": 1, "slot_type": "weapon", "unit_restrictions": ["hero"]},
        "vfx_config": {"equip_vfx_id": "equip_sword"},
        "effects": [{"trigger": "on_equip", "effect": "stat_buff", "target": "equipped_unit",
                     "stat_mods": {"stat_changes": {"atk": 2}}}]})",
    R"({"id": "b_trap", "name": "Trap", "type": "socket", "karma": "black", "cost": 1, "rarity": "common",
        "card_number": "B-050", "description": "Snap.", "socket_config": {},
        "effects": [{"trigger": "on_enemy_move", "effect": "deal_damage", "value": 2,
                     "cost_config": {"type": "discard"}}]})",
    R"({"id": "n_ward", "name": "Ward", "type": "veyra_socket", "karma": "neutral", "cost": 2, "rarity": "epic",
        "card_number": "N-060", "description": "Guard.", "socket_config": {"one_shot": false, "triggers_per_turn": 1},
        "effects": [{"trigger": "continuous", "effect": "aura_manifest_atk", "value": {"fireAtk": 1},
                     "effect_condition": {"type": "ally_in_range"}}]})",
    R"({"id": "t_wolf", "name": "Wolf", "type": "unit", "karma": "neutral", "cost": 0, "rarity": "token",
        "card_number": "T-001", "description": "", "stats": {"hp": 2, "atk": 1}, "effects": []})",
    R"({"id": "m_the_tower", "name": "The Tower", "type": "spell", "karma": "black", "cost": 5, "rarity": "legendary",
        "card_number": "C16/016", "description": "Ruin.", "is_major_arcana": true,
        "special_condition": {"when": "castle_hit", "count": 3},
        "stats": {"hp": 20, "is_structure": true, "is_castle": true, "crushDef": 2},
        "art": {"imagePath": "assets/card_art/major_arcana/tower.jpg"},
        "effects": [{"trigger": "passive", "effect": "aura", "radius": 2, "conditional_values": [{"value": 1}],
                     "chained_effects": [{"trigger": "passive", "effect": "shake",
                         "chained_effects": [{"trigger": "passive", "effect": "crumble"}]}]}]})",
};

}  // namespace veyra::test
