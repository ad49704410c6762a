/*
 * Checks which content the info panel picks for a selection, and what model each panel builder
 * returns for units, tiles and cards. The first test fills a MatchSelection and asks
 * chooseInfoPanelContent for a kind and label. The others call the build functions directly and
 * read the returned InfoPanelModel back section by section. Tests that depend on the board, sight
 * or player names use a ScreenFixture and hand its game over through ippContext, while the rest
 * use loose cards and units, mostly with an empty context. Units and vision have to be in their
 * final state before build is called, since the checks read finished texts and colours from the
 * model.
 */
#include <gtest/gtest.h>

#include "match/setup_executor.h"
#include "model/board/tile.h"
#include "model/match/player_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel/info_panel_content.h"
#include "ui/views/info_panel/info_panel_sections.h"
#include "ui/views/info_panel/info_panel_test_support.h"
#include "ui/views/views_test_support.h"

namespace veyra {
namespace {

namespace fc = fixturecards;
using infopaneltest::hasSection;
using infopaneltest::kindOf;
using infopaneltest::sectionKinds;
using infopaneltest::sectionsOf;

using Kind = InfoPanelContent::Kind;

// The viewer is player1 wherever this is used, so player1's units are expected in blue and
// player2's in red. The context takes the address of the fixture's game, so use it only while the
// fixture is alive.
InfoPanelContext ippContext(ScreenFixture& f) { return InfoPanelContext{&f.game(), Player::player1}; }

// Cases set several selection fields at once, so the expected kind shows which rule outranks
// which. A set-up prompt beats everything, a unit beats a viewed card, and a viewed card beats a
// tile. A rule whose data is missing is passed over instead of leaving the panel empty.
TEST(InfoPanelContentTest, TheFirstRuleThatAppliesWins) {
    struct Case {
        const char* name;
        GamePhase phase;
        SetupSubPhase sub;
        bool castleCard;
        // The enemyFlag field sets isEnemySelected and enemyOwner picks the owner of the placed
        // unit. They are separate so that a case can make them disagree, and both are read only
        // when unit is true.
        bool unit, enemyFlag, enemyOwner, handCard, viewing, tile, emptyPosition;
        Kind expected;
        // An expected nullopt means that the content must carry no label at all.
        std::optional<std::string> label;
    };
    // The rows are positional, so a new flag in Case has to be added at the same place in each
    // row. The last two rows show that the flag alone decides the kind: player1's unit with the
    // flag gives enemyUnit, and player2's unit without it gives ownUnit.
    const Case cases[] = {
        {"set-up champion over everything", GamePhase::setup, SetupSubPhase::placeChampion, true, true, false, false,
         true, true, true, false, Kind::viewingCard, "Place Your Champion"},
        {"set-up castle with a castle card", GamePhase::setup, SetupSubPhase::placeCastle, true, true, false, false,
         false, false, false, false, Kind::viewingCard, "Place Your Castle"},
        {"set-up castle without one falls through", GamePhase::setup, SetupSubPhase::placeCastle, false, false, false,
         false, false, false, true, false, Kind::tile, std::nullopt},
        {"set-up complete falls through", GamePhase::setup, SetupSubPhase::complete, true, false, false, false, true,
         false, false, false, Kind::handCard, std::nullopt},
        {"unit over viewed card", GamePhase::mainPhase, SetupSubPhase::complete, true, true, false, false, false, true,
         false, false, Kind::ownUnit, std::nullopt},
        {"viewed card over tile", GamePhase::mainPhase, SetupSubPhase::complete, true, false, false, false, false,
         true, true, false, Kind::viewingCard, "Player"},
        {"empty position falls through to the tile", GamePhase::mainPhase, SetupSubPhase::complete, true, false,
         false, false, false, false, true, true, Kind::tile, std::nullopt},
        {"empty position alone: placeholder", GamePhase::mainPhase, SetupSubPhase::complete, true, false, false, false,
         false, false, false, true, Kind::placeholder, std::nullopt},
        {"the enemy flag on an own unit", GamePhase::mainPhase, SetupSubPhase::complete, true, true, true, false,
         false, false, false, false, Kind::enemyUnit, std::nullopt},
        {"an enemy's unit without the flag", GamePhase::mainPhase, SetupSubPhase::complete, true, true, false, true,
         false, false, false, false, Kind::ownUnit, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps the selection, the hand and a removed castle card from
        // leaking into the next one.
        ScreenFixture f;
        f.setPhase(c.phase);
        // The set-up step is kept in the set-up executor, apart from the game phase, so both must
        // be set before the content is chosen.
        f.c().gameManagerForTesting().setupExecutor()->subPhase = c.sub;
        // Without a castle card the castle prompt has nothing to show, and the choice moves on. In
        // the third case it ends at the selected tile.
        if (!c.castleCard) f.game().player1->castleCard = nullptr;
        // One card is dealt so that the hand index 0 set below refers to a card that exists.
        f.setHand(Player::player1, {fc::kSmite});
        MatchSelection& s = f.selection();
        if (c.unit) {
            UnitPtr unit = f.placeUnit(fc::kSwordsman, c.enemyOwner ? Player::player2 : Player::player1, Position(7, 2));
            // The selection refers to a unit by its position, so the unit has to be on the board
            // before the content is chosen.
            s.selectedPosition = unit->position;
            s.isEnemySelected = c.enemyFlag;
        }
        // No unit is placed at (3, 3), so this is a selected position with nobody on it. It would
        // overwrite the position set in the unit block, and no case sets both flags.
        if (c.emptyPosition) s.selectedPosition = Position(3, 3);
        if (c.handCard) s.selectedHandIndex = 0;
        if (c.viewing) {
            s.viewingCard = f.card(fc::kBeacon);
            // The owner text comes back as the content's label, which is why "viewed card over
            // tile" expects "Player". When a unit wins over the viewed card, the label is empty
            // again.
            s.viewingCardOwner = "Player";
        }
        if (c.tile) s.selectedTile = Position(5, 5);

        const InfoPanelContent content = chooseInfoPanelContent(s, f.c().view());
        EXPECT_EQ(content.kind, c.expected);
        EXPECT_EQ(content.label, c.label);
        // Only the first case has this label. Its selection also holds kBeacon as the viewed card,
        // so comparing the card shows that the prompt offers the champion card and not the one
        // being viewed.
        if (c.label == std::optional<std::string>("Place Your Champion")) {
            EXPECT_EQ(content.card, f.game().player1->championCard);
        }
    }
}

// A player2 unit can reach this panel when isEnemySelected is unset, as the first test shows. The
// panel therefore names the side from the unit's owner and the context's player: "Your Unit" in
// blue, or "Enemy Unit" in red without a veil.
TEST(InfoPanelContentTest, OwnUnitPanelMarksTheSideAndShowsTheLiveValues) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    UnitPtr own = f.placeUnit(fc::kSwordsman, Player::player1, Position(7, 2));
    UnitPtr other = f.placeUnit(fc::kTriBlade, Player::player2, Position(7, 4));
    own->currentHp = 7;
    own->setManifestAtk("slash", 3);

    const InfoPanelModel mine = OwnUnitPanel::build(*own, ippContext(f));
    const auto header = sectionsOf<InfoPanelNameHeader>(mine).at(0);
    EXPECT_EQ(header.title, "Swordsman");
    EXPECT_EQ(header.subtitle, "Your Unit");
    EXPECT_EQ(header.subtitleColor, palette::blue);
    EXPECT_EQ(sectionsOf<InfoPanelPortrait>(mine).at(0).color, palette::blue);
    EXPECT_EQ(sectionsOf<CoreStatsRow>(mine).at(0).badges[0].value, "7/10");
    EXPECT_TRUE(hasSection<LevelSection>(mine));
    EXPECT_EQ(sectionsOf<AttackTypesDisplay>(mine).at(0).entries, QStringList{"Slash (3\u2694 Range 1)"});

    const InfoPanelModel theirs = OwnUnitPanel::build(*other, ippContext(f));
    EXPECT_EQ(sectionsOf<InfoPanelNameHeader>(theirs).at(0).subtitle, "Enemy Unit");
    EXPECT_EQ(sectionsOf<InfoPanelNameHeader>(theirs).at(0).subtitleColor, palette::red);
    EXPECT_FALSE(theirs.veil);
}

// The badge needs two facts from two places: the hero flag in the card's stats and the sign on the
// unit itself. Either one alone gives no badge.
TEST(InfoPanelContentTest, OwnUnitPanelTheZodiacBadgeOnlyForAHeroWithASign) {
    struct Case {
        const char* name;
        bool hero;
        std::optional<std::string> sign;
        bool badge;
    };
    const Case cases[] = {{"hero with a sign", true, "leo", true},
                          {"hero without a sign", true, std::nullopt, false},
                          {"non-hero with a sign", false, "leo", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = viewstest::makeCard("z", kCardTypeUnit);
        // The card's stats are optional, so they need a value before hp and isHeroUnit can be
        // written through the arrow.
        card->stats = CardStats{};
        card->stats->hp = 10;
        card->stats->isHeroUnit = c.hero;
        auto unit = viewstest::makeUnit(card, Player::player1, UnitCategory::unit, 10);
        unit->zodiacSign = c.sign;
        const InfoPanelModel model = OwnUnitPanel::build(*unit, InfoPanelContext{});
        EXPECT_EQ(hasSection<ZodiacBadge>(model), c.badge);
    }
}

// A card with effects shows those in place of its description, even when the description is filled
// in. ViewingCardPanel follows another rule and shows both, as
// DescriptionAgainstEffectsPerCardPanel checks.
TEST(InfoPanelContentTest, DescriptionOnlyWithoutEffectsInTheUnitPanels) {
    auto card = viewstest::makeCard("d", kCardTypeUnit);
    card->description = "Guards the gate.";
    auto unit = viewstest::makeUnit(card, Player::player1, UnitCategory::unit, 3);
    const InfoPanelModel plain = OwnUnitPanel::build(*unit, InfoPanelContext{});
    EXPECT_EQ(sectionsOf<DescriptionSection>(plain).at(0).text, "Guards the gate.");
    EXPECT_FALSE(hasSection<EffectsSection>(plain));
    // Without stats: current HP over 0.
    EXPECT_EQ(sectionsOf<CoreStatsRow>(plain).at(0).badges[0].value, "3/0");
    EXPECT_FALSE(hasSection<LevelSection>(plain));

    auto withEffects = viewstest::makeCard("e", kCardTypeUnit);
    withEffects->description = "Guards the gate.";
    // The headline joins the trigger, with its first letter capitalised, and the unchanged effect
    // id, so "passive" and "guard" become "Passive: guard".
    withEffects->effects = {CardEffect{.trigger = "passive", .effect = "guard"}};
    const InfoPanelModel effects =
        OwnUnitPanel::build(*viewstest::makeUnit(withEffects, Player::player1, UnitCategory::unit, 3), InfoPanelContext{});
    EXPECT_FALSE(hasSection<DescriptionSection>(effects));
    EXPECT_EQ(sectionsOf<EffectsSection>(effects).at(0).effects.at(0).headline, "Passive: guard");
}

// One enemy passes through three states in the same fixture: in sight, out of sight with a
// recorded copy, and out of sight with no record. Each step starts from what the previous one left
// behind, so the order matters: the copy is recorded in sight, then the visible cells are
// narrowed, then the record is erased.
TEST(InfoPanelContentTest, EnemyPanelFollowsWhatTheHumanSees) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    // This unit gives player1 sight of the enemy two cells away. Later its own cell is the only
    // one left visible.
    UnitPtr watcher = f.placeUnit(fc::kSwordsman, Player::player1, Position(7, 2));
    UnitPtr enemy = f.placeUnit(fc::kTriBlade, Player::player2, Position(7, 4));
    BuffDebuffInstance buff;
    buff.name = "Fury";
    buff.sourceName = "Drum";
    enemy->addBuff(buff);
    enemy->statuses = {"waterlogged"};
    f.recalculateVision();  // the copy now holds the buff and status too

    const InfoPanelModel visible = EnemyUnitPanel::build(*enemy, ippContext(f));
    const auto visibleHeader = sectionsOf<InfoPanelNameHeader>(visible).at(0);
    EXPECT_EQ(visibleHeader.subtitle, "Enemy Unit (Visible)");
    EXPECT_EQ(visibleHeader.subtitleColor, palette::red);
    EXPECT_FALSE(visibleHeader.italic);
    EXPECT_FALSE(visible.veil);
    EXPECT_TRUE(hasSection<ModifierSection>(visible));
    EXPECT_TRUE(hasSection<StatusEffectsDisplay>(visible));
    // The level is left out for an enemy even in full sight, whereas OwnUnitPanel shows a
    // LevelSection for the Swordsman.
    EXPECT_FALSE(hasSection<LevelSection>(visible));

    // Out of sight with a recorded copy: the copy's values, marked.
    f.game().lastKnownUnitStates.at(enemy->id)->currentHp = 5;
    // Leaving only the watcher's cell visible hides the enemy at (7, 4) without moving it or
    // touching its record.
    f.setVisibleCells(Player::player1, {watcher->position});
    const InfoPanelModel fogged = EnemyUnitPanel::build(*enemy, ippContext(f));
    const auto foggedHeader = sectionsOf<InfoPanelNameHeader>(fogged).at(0);
    EXPECT_EQ(foggedHeader.subtitle, "Enemy Unit (Last Known)");
    EXPECT_EQ(foggedHeader.subtitleColor, palette::orange);
    EXPECT_TRUE(foggedHeader.italic);
    EXPECT_EQ(fogged.veil, (PanelVeil{palette::atPercent(palette::black, 30), IconId::eyeOff}));
    // Only the recorded copy was set to 5 HP and the live unit was left alone, so "5/12" shows
    // that the current HP is read from the copy.
    EXPECT_EQ(sectionsOf<CoreStatsRow>(fogged).at(0).badges[0].value, "5/12");
    // The copy still carries the buff and the status, so both sections are missing because of the
    // fog and not for lack of data.
    EXPECT_FALSE(hasSection<ModifierSection>(fogged));
    EXPECT_FALSE(hasSection<StatusEffectsDisplay>(fogged));
    EXPECT_TRUE(hasSection<AttackTypesDisplay>(fogged));

    // Never seen: the card's values, nothing marked.
    f.game().lastKnownUnitStates.erase(enemy->id);
    const InfoPanelModel unknown = EnemyUnitPanel::build(*enemy, ippContext(f));
    EXPECT_EQ(sectionsOf<InfoPanelNameHeader>(unknown).at(0).subtitle, "Enemy Unit (Unknown)");
    EXPECT_EQ(unknown.veil, (PanelVeil{palette::atPercent(palette::black, 50), IconId::helpOutline}));
    // The badges run HP, SPD, MOV, VIS. For an unknown enemy the HP is the card's plain 12, with
    // no current value and slash before it, since that would give away the unit's state.
    const CoreStatsRow cardStats = sectionsOf<CoreStatsRow>(unknown).at(0);
    EXPECT_EQ(cardStats.badges[0].value, "12");
    EXPECT_EQ(cardStats.badges[1].value, "4");
    EXPECT_EQ(cardStats.badges[3].value, "3");
    for (const auto& badge : cardStats.badges) EXPECT_EQ(badge.modification, StatModification::none);
    // The attack list shows the unit's live ATK in every state.
    enemy->setManifestAtk("slash", 9);
    EXPECT_EQ(sectionsOf<AttackTypesDisplay>(EnemyUnitPanel::build(*enemy, ippContext(f))).at(0).entries.at(0),
              "Slash (9\u2694 Range 1)");
}

// These units are made but never placed on the fixture's board, so there is no record of them and
// the panel falls back to the card. A speed or move that the card leaves out prints "?", while a
// vision of 99 prints the infinity sign.
TEST(InfoPanelContentTest, AnUnknownEnemyShowsQuestionMarksAndUnlimitedVisionFromItsCard) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    auto farSight = viewstest::makeCard("far", kCardTypeUnit);
    farSight->stats = CardStats{};
    farSight->stats->hp = 6;
    farSight->stats->visionRange = 99;
    auto unit = viewstest::makeUnit(farSight, Player::player2, UnitCategory::unit, 6);
    const CoreStatsRow row = sectionsOf<CoreStatsRow>(EnemyUnitPanel::build(*unit, ippContext(f))).at(0);
    EXPECT_EQ(row.badges[0].value, "6");
    EXPECT_EQ(row.badges[1].value, "?");
    EXPECT_EQ(row.badges[2].value, "?");
    EXPECT_EQ(row.badges[3].value, "\u221e");

    // This card has no stats at all, so even HP prints "?" although the unit has 6. The last
    // argument gives the unit 2 ATK of its own, which is what fills the ManifestStats row.
    auto bare = viewstest::makeUnit(viewstest::makeCard("bare", kCardTypeUnit), Player::player2,
                                    UnitCategory::unit, 6, 2);
    const InfoPanelModel model = EnemyUnitPanel::build(*bare, ippContext(f));
    for (const auto& badge : sectionsOf<CoreStatsRow>(model).at(0).badges) EXPECT_EQ(badge.value, "?");
    // In place of the card rows, the unit's own rows, marked as buffed.
    EXPECT_EQ(sectionsOf<ManifestStats>(model).at(0).rows.at(0).entries.at(0).modification, StatModification::buffed);
}

// A bonus of 0 leaves a "fire" key on the unit without any attack value, and the key alone must
// not bring up the section. The manifest box behaves differently: buildUnitManifestStats still
// returns a row for such a unit.
TEST(InfoPanelContentTest, NoAttackSectionForAZeroOnlyEnemy) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    auto unit = viewstest::makeUnit(viewstest::makeCard("zero", kCardTypeUnit), Player::player2, UnitCategory::unit, 3);
    unit->socketManifestAtkBonus["fire"] = 0;
    EXPECT_FALSE(hasSection<AttackTypesDisplay>(EnemyUnitPanel::build(*unit, ippContext(f))));
}

// The tile's type name is upper-cased without adding a separator, so riverOcean reads
// "RIVEROCEAN". Effect ids are joined with a comma, or replaced by "None" when there are none. A
// position off the board is accepted too and yields "UNKNOWN" with the help icon.
TEST(InfoPanelContentTest, TilePanelTextsAndPreviewRule) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    f.setTile(Position(4, 6), TileType::grass);
    const InfoPanelModel empty = TilePanel::build(Position(4, 6), ippContext(f));
    EXPECT_TRUE(empty.fixedSizes);
    EXPECT_EQ(sectionsOf<TileTypeName>(empty).at(0).text, "GRASS");
    EXPECT_EQ(sectionsOf<TerrainPicture>(empty).at(0).position, "(4, 6)");
    EXPECT_EQ(sectionsOf<TileInfoBox>(empty).at(0),
              (TileInfoBox{"Position: (4, 6)", "Effects: None"}));
    EXPECT_FALSE(hasSection<TileUnitCaption>(empty));

    f.setTile(Position(4, 7), TileType::riverOcean);
    f.game().tiles.at(Position(4, 7)).effects = {"fire", "smoke"};
    const InfoPanelModel effects = TilePanel::build(Position(4, 7), ippContext(f));
    EXPECT_EQ(sectionsOf<TileTypeName>(effects).at(0).text, "RIVEROCEAN");
    EXPECT_EQ(sectionsOf<TileInfoBox>(effects).at(0).effectsLine, "Effects: fire, smoke");

    const InfoPanelModel offBoard = TilePanel::build(Position(40, 40), ippContext(f));
    EXPECT_EQ(sectionsOf<TileTypeName>(offBoard).at(0).text, "UNKNOWN");
    EXPECT_EQ(sectionsOf<TerrainPicture>(offBoard).at(0).icon, IconId::helpOutline);
    EXPECT_EQ(sectionsOf<TileInfoBox>(offBoard).at(0).effectsLine, "Effects: None");
}

// The preview is checked with both player2 units in sight and then with only player1's own cell
// visible. Fog treats the two differently: a building stays on the tile as last known, while a
// unit disappears from it.
TEST(InfoPanelContentTest, TilePreviewOfOwnVisibleFoggedBuildingAndUnseenUnits) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    UnitPtr own = f.placeUnit(fc::kSwordsman, Player::player1, Position(7, 2));
    UnitPtr enemy = f.placeUnit(fc::kTriBlade, Player::player2, Position(7, 4));
    UnitPtr tower = f.placeUnit(fc::kTower, Player::player2, Position(7, 5));
    own->setManifestAtk("slash", 3);
    own->setManifestAtk("stab", 9);  // larger, and second

    const auto ownPreview = sectionsOf<TileUnitPreview>(TilePanel::build(own->position, ippContext(f))).at(0);
    EXPECT_EQ(ownPreview.name, "Swordsman");
    // The preview shows slash's 3, which is neither the highest value (9) nor the sum (12).
    EXPECT_EQ(ownPreview.atk, "3");
    EXPECT_EQ(ownPreview.def, "0");
    EXPECT_EQ(ownPreview.sideColor, palette::blue);
    EXPECT_EQ(ownPreview.karmaIcon, IconId::sun);

    const InfoPanelModel seen = TilePanel::build(enemy->position, ippContext(f));
    EXPECT_EQ(sectionsOf<TileUnitCaption>(seen).at(0).text, "Unit on Tile:");
    EXPECT_EQ(sectionsOf<TileUnitPreview>(seen).at(0).sideColor, palette::red);

    // Out of sight: the recorded building is previewed, the unit is not.
    f.setVisibleCells(Player::player1, {own->position});
    const InfoPanelModel building = TilePanel::build(tower->position, ippContext(f));
    // The checks below are about a last known building, so they mean something only if the tower
    // really is fogged for player1. The assertion ends the test here if it is not.
    ASSERT_TRUE(f.game().isBuildingFogged(tower->position, Player::player1));
    EXPECT_EQ(sectionsOf<TileUnitCaption>(building).at(0),
              (TileUnitCaption{"Unit on Tile: (Last Known)", palette::orange}));
    // The preview must refer to the recorded building and not to the live tower. It holds the unit
    // weakly, hence the lock, so the record has to stay in the game while the preview is in use.
    EXPECT_EQ(sectionsOf<TileUnitPreview>(building).at(0).unit.unit.lock(), f.game().getLastKnownBuilding(tower->position));
    EXPECT_FALSE(hasSection<TileUnitPreview>(TilePanel::build(enemy->position, ippContext(f))));
}

// Makes a bare card of the given type with a predictable id and name. Tests add stats, configs and
// costs themselves, so the absence of one can be checked simply by not setting it.
std::shared_ptr<CardModel> ippCard(const std::string& type) {
    auto card = viewstest::makeCard("c_" + type, type);
    card->name = "Test " + type;
    return card;
}

// The type picks the colour, the icon and the wording, and the count fills in the number and the
// plural: 2 gives "Discard 2 cards", 1 gives "Discard 1 card". A description replaces the text but
// keeps the type's colour and icon. A discard count of 0 and the type none give no box.
TEST(InfoPanelContentTest, CastCostBoxByTypeCountAndDescription) {
    struct Case {
        const char* name;
        CastCost cost;
        std::optional<CastCostSection> expected;
    };
    const Case cases[] = {
        {"discard two", CastCost{.type = kCastCostDiscardCards, .count = 2},
         CastCostSection{palette::orange, IconId::binOutline, "Discard 2 cards"}},
        {"discard one", CastCost{.type = kCastCostDiscardCards, .count = 1},
         CastCostSection{palette::orange, IconId::binOutline, "Discard 1 card"}},
        {"discard none", CastCost{.type = kCastCostDiscardCards, .count = 0}, std::nullopt},
        {"tribute", CastCost{.type = kCastCostSacrificeUnits, .count = 2},
         CastCostSection{palette::red, IconId::groupRemove, "Tribute 2 units"}},
        {"hp", CastCost{.type = kCastCostPayHp, .count = 3}, CastCostSection{palette::pink, IconId::heart, "Pay 3 HP"}},
        {"other kind", CastCost{.type = "exile", .count = 1},
         CastCostSection{palette::yellow, IconId::warning, "exile: 1"}},
        {"described", CastCost{.type = kCastCostDiscardCards, .count = 2, .description = "Lose two cards"},
         CastCostSection{palette::orange, IconId::binOutline, "Lose two cards"}},
        {"none", CastCost{.type = kCastCostNone, .count = 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = ippCard(kCardTypeSpell);
        card->castCost = c.cost;
        const auto shown = sectionsOf<CastCostSection>(HandCardPanel::build(*card));
        // Turning the list into an optional lets one comparison cover both a missing box and a
        // wrong one.
        EXPECT_EQ(shown.empty() ? std::nullopt : std::optional<CastCostSection>(shown.at(0)), c.expected);
    }
}

// An item's slot type goes in front of its type in upper case, so "armor" gives "ARMOR ITEM", and
// an item without a config is just "ITEM". A type that has no icon of its own, here "relic", gets
// the help icon.
TEST(InfoPanelContentTest, CardTypeLineIconsAndBadges) {
    auto armor = ippCard(kCardTypeItem);
    armor->itemConfig = ItemConfig{};
    armor->itemConfig->slotType = "armor";
    EXPECT_EQ(sectionsOf<CardTypeLabel>(HandCardPanel::build(*armor)).at(0).text, "ARMOR ITEM");
    EXPECT_EQ(sectionsOf<CardTypeLabel>(HandCardPanel::build(*ippCard(kCardTypeItem))).at(0).text, "ITEM");
    EXPECT_EQ(cardIcon(*armor), IconId::storageBox);
    EXPECT_EQ(cardIcon(*ippCard(kCardTypeSpell)), IconId::wand);
    EXPECT_EQ(cardIcon(*ippCard(kCardTypeVeyraSocket)), IconId::boltCircle);
    EXPECT_EQ(cardIcon(*ippCard("relic")), IconId::helpOutline);
    EXPECT_EQ(cardIcon(*ippCard(kCardTypeUnit)), IconId::person);

    struct Case {
        const char* name;
        // With nullopt the socket gets no config at all, which is not the same as false: a missing
        // config is shown as a one-shot trigger, and only an explicit false gives "CONTINUOUS".
        std::optional<bool> oneShot;
        CardBadge badge;
    };
    const Case cases[] = {
        {"continuous", false, CardBadge{palette::cyan, IconId::infinity, "CONTINUOUS", "Passive effect while socketed"}},
        {"one-shot", true, CardBadge{palette::amber, IconId::bolt, "TRIGGER", "One-shot activation"}},
        {"no config", std::nullopt, CardBadge{palette::amber, IconId::bolt, "TRIGGER", "One-shot activation"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto socket = ippCard(kCardTypeSocket);
        if (c.oneShot) socket->socketConfig = VeyraSocketConfig{.oneShot = *c.oneShot};
        EXPECT_EQ(sectionsOf<CardBadge>(HandCardPanel::build(*socket)).at(0), c.badge);
        EXPECT_EQ(sectionsOf<CardBadge>(ViewingCardPanel::build(*socket, std::nullopt, InfoPanelContext{})).at(0),
                  c.badge);
    }
}

// The subtitle depends on whether the item has its own HP: 3 gives "HP: 3 - Unique", and no value
// gives "Unique equipped item". Unlike the socket badge, which both card panels show, this one is
// absent from the viewed card.
TEST(InfoPanelContentTest, PossessedBadgeInTheHandPanelOnly) {
    struct Case {
        std::optional<std::int64_t> hp;
        QString subtitle;
    };
    for (const auto& c : {Case{3, "HP: 3 - Unique"}, Case{std::nullopt, "Unique equipped item"}}) {
        SCOPED_TRACE(c.subtitle.toStdString());
        auto item = ippCard(kCardTypeItem);
        item->itemConfig = ItemConfig{};
        item->itemConfig->possessed = true;
        item->itemConfig->possessedHp = c.hp;
        const auto badges = sectionsOf<CardBadge>(HandCardPanel::build(*item));
        // The size is asserted first because badges[0] must not be read from an empty list.
        ASSERT_EQ(badges.size(), 1u);
        EXPECT_EQ(badges[0].title, "POSSESSED");
        EXPECT_EQ(badges[0].subtitle, c.subtitle);
        EXPECT_FALSE(hasSection<CardBadge>(ViewingCardPanel::build(*item, std::nullopt, InfoPanelContext{})));
    }
}

// A card whose play takes more Flow than its face shows says so under its
// type, in the hand's panel and the viewed card's alike.
TEST(InfoPanelContentTest, TheFullCostLineWhenAPlayCostsMoreThanTheFace) {
    struct Case {
        const char* name;
        const char* type;
        // The total Flow for the play, or nullopt when the caller passes none. For an item the
        // line splits it into the face cost and the rest, so 3 against a face of 2 reads "2 + 1 to
        // equip". A spell names only the total, and a total equal to the face gives no line.
        std::optional<std::int64_t> fullCost;
        std::optional<QString> line;
    };
    const Case cases[] = {
        {"an item and its equip cost", kCardTypeItem, 3, "3 Flow to play: 2 + 1 to equip"},
        {"an item free to equip", kCardTypeItem, std::nullopt, std::nullopt},
        {"a full cost no higher than the face", kCardTypeItem, 2, std::nullopt},
        {"a spell asked for more", kCardTypeSpell, 4, "4 Flow to play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = ippCard(c.type);
        // The expected lines in the table are all worked out against this face cost of 2.
        card->cost = 2;
        const InfoPanelModel hand = HandCardPanel::build(*card, c.fullCost);
        const InfoPanelModel viewed = ViewingCardPanel::build(*card, std::nullopt, InfoPanelContext{}, c.fullCost);
        for (const InfoPanelModel& model : {hand, viewed}) {
            const auto lines = sectionsOf<FullPlayCostLine>(model);
            EXPECT_EQ(lines.empty() ? std::nullopt : std::optional(lines.at(0).text), c.line);
        }
    }
}

// A suit has two sources: a spell takes it from the card, a unit card from its stats. The "hearts"
// set on the unit card therefore stays hidden, even once stats exist without a suit. A suit with
// no known symbol, such as "stars", still gets its chip, with "?" as the symbol.
TEST(InfoPanelContentTest, CardSuitSymbolAndVisionRules) {
    auto unitCard = ippCard(kCardTypeUnit);
    unitCard->suit = "hearts";  // a unit card takes its stats' suit only
    const KarmaSuitRow noStats = sectionsOf<KarmaSuitRow>(HandCardPanel::build(*unitCard)).at(0);
    EXPECT_FALSE(noStats.suit);
    EXPECT_FALSE(hasSection<CardLevelDisplay>(HandCardPanel::build(*unitCard)));
    EXPECT_FALSE(hasSection<CoreStatsRow>(HandCardPanel::build(*unitCard)));

    unitCard->stats = CardStats{};
    unitCard->stats->hp = 8;
    unitCard->stats->itemSlots = 1;
    EXPECT_FALSE(sectionsOf<KarmaSuitRow>(HandCardPanel::build(*unitCard)).at(0).suit);  // stats without a suit
    unitCard->stats->suit = "stars";
    EXPECT_EQ(sectionsOf<KarmaSuitRow>(HandCardPanel::build(*unitCard)).at(0).suit->symbol, "?");
    unitCard->stats->suit = "spades";
    EXPECT_EQ(sectionsOf<KarmaSuitRow>(HandCardPanel::build(*unitCard)).at(0).suit->symbol, "\u2660");

    auto spell = ippCard(kCardTypeSpell);
    spell->suit = "clubs";
    EXPECT_EQ(sectionsOf<KarmaSuitRow>(HandCardPanel::build(*spell)).at(0).suit->symbol, "\u2663");

    struct VisionCase {
        std::optional<std::int64_t> range;
        QString shown;
    };
    // A vision of 99 prints the infinity sign, a missing one falls back to 5, and other values
    // print as they are. A missing speed has no such fallback and prints "?".
    for (const auto& c : {VisionCase{99, "\u221e"}, VisionCase{std::nullopt, "5"}, VisionCase{4, "4"}}) {
        SCOPED_TRACE(c.shown.toStdString());
        unitCard->stats->visionRange = c.range;
        const CoreStatsRow row = sectionsOf<CoreStatsRow>(HandCardPanel::build(*unitCard)).at(0);
        EXPECT_EQ(row.badges[3].value, c.shown);
        EXPECT_EQ(row.badges[1].value, "?");  // no speed
    }
    EXPECT_TRUE(hasSection<ItemSlotsDisplay>(HandCardPanel::build(*unitCard)));
    // The card still has its one item slot here, so the section is missing because of the panel
    // and not because of the data.
    EXPECT_FALSE(hasSection<ItemSlotsDisplay>(ViewingCardPanel::build(*unitCard, std::nullopt, InfoPanelContext{})));
}

// One card goes through both panels. The hand panel drops the description in favour of the effects
// and puts the flavour text in quotes, while the viewed card shows description and effects
// together and leaves the flavour text out.
TEST(InfoPanelContentTest, DescriptionAgainstEffectsPerCardPanel) {
    auto card = ippCard(kCardTypeSpell);
    card->description = "Burns.";
    card->flavorText = "Hot";
    card->effects = {CardEffect{.trigger = "on_play", .effect = "damage"}};
    const InfoPanelModel hand = HandCardPanel::build(*card);
    EXPECT_FALSE(hasSection<DescriptionSection>(hand));
    EXPECT_EQ(sectionsOf<FlavorTextSection>(hand).at(0).text, "\"Hot\"");
    const InfoPanelModel viewing = ViewingCardPanel::build(*card, std::nullopt, InfoPanelContext{});
    EXPECT_TRUE(hasSection<DescriptionSection>(viewing));
    EXPECT_TRUE(hasSection<EffectsSection>(viewing));
    EXPECT_FALSE(hasSection<FlavorTextSection>(viewing));
}

TEST(InfoPanelContentTest, HandPanelOrderKeepsBothGapsAroundAnAbsentCastCost) {
    auto card = ippCard(kCardTypeSpell);
    const InfoPanelModel hand = HandCardPanel::build(*card);
    // portrait, gap 8, name, type, gap 4, (no cost), gap 4, karma row, gap 8
    ASSERT_GE(hand.sections.size(), 8u);
    // Index 4 is the gap before the cast cost and index 5 the gap after it, so the karma row stays
    // at index 6 when there is no cost. A different section at one of these indices makes std::get
    // throw, which also fails the test.
    EXPECT_EQ(std::get<PanelGap>(hand.sections[4]), (PanelGap{4, false}));
    EXPECT_EQ(std::get<PanelGap>(hand.sections[5]), (PanelGap{4, false}));
    EXPECT_TRUE(std::holds_alternative<KarmaSuitRow>(hand.sections[6]));
    const InfoPanelModel viewing = ViewingCardPanel::build(*card, std::nullopt, InfoPanelContext{});
    // The kinds are compared as one ordered list, so a section that moves or appears unasked, such
    // as a cast cost, fails the check as well.
    EXPECT_EQ(sectionKinds(viewing),
              (std::vector<std::size_t>{kindOf<OwnerLabel>(), kindOf<InfoPanelPortrait>(), kindOf<CardNameWithCost>(),
                                        kindOf<CardTypeLabel>(), kindOf<KarmaSuitRow>()}));
}

// The colour follows from comparing the owner text with the name of the context's player: a match
// is blue and another text is red. Without an owner the label is "Card Preview" in blue.
TEST(InfoPanelContentTest, OwnerLabelTextAndColour) {
    ScreenFixture f;
    const std::string player1 = f.game().player1->name;
    const std::string player2 = f.game().player2->name;
    // Owners are told apart by name alone, so with equal names the blue and the red case could not
    // both hold.
    ASSERT_NE(player1, player2);
    struct Case {
        std::optional<std::string> owner;
        OwnerLabel expected;
    };
    const Case cases[] = {
        {std::nullopt, OwnerLabel{"Card Preview", palette::blue}},
        {player1, OwnerLabel{QString::fromStdString(player1 + "'s Card"), palette::blue}},
        {player2, OwnerLabel{QString::fromStdString(player2 + "'s Card"), palette::red}},
        {std::string("Place Your Champion"), OwnerLabel{"Place Your Champion's Card", palette::red}},
        {std::string("Place Your Castle"), OwnerLabel{"Place Your Castle's Card", palette::red}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner.value_or("none"));
        const InfoPanelModel model = ViewingCardPanel::build(*f.card(fc::kSmite), c.owner, ippContext(f));
        EXPECT_EQ(sectionsOf<OwnerLabel>(model).at(0), c.expected);
    }
}

}  // namespace
}  // namespace veyra
