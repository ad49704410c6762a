/*
 * Checks the text and the close controls of the popup that opens for a selected unit, for an own
 * berserked unit and for an enemy. The tests place a unit, shape its fields, the phase or the fog
 * record, and only then select it, so the popup is built from the finished state. Table cases get
 * a fresh rig for each row, which keeps one row's selection from leaking into the next. Closing
 * has to clear the selection as well as the popup.
 */
#include <QTest>

#include "popup_test_support.h"

namespace veyra::popupstest {
namespace {

TEST(UnitInfoPopupsTest, BerserkedLineFollowsPhaseAndTurn) {
    struct Case {
        const char* name;
        GamePhase phase;
        bool isCurrent;
        const char* line;
    };
    // The autonomous line needs both conditions at once: the battle phase alone and being the
    // current unit alone each still give the idle line.
    const Case cases[] = {
        {"main phase", GamePhase::mainPhase, false, "This unit acts on its own"},
        {"battle phase, its turn", GamePhase::battlePhase, true, "Acting autonomously..."},
        {"battle phase, another's turn", GamePhase::battlePhase, false, "This unit acts on its own"},
        {"its turn outside the battle phase", GamePhase::endPhase, true, "This unit acts on its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupRig rig;
        auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
        own->statuses.push_back(kStatusBerserk);
        rig.f.setPhase(c.phase);
        if (c.isCurrent) rig.f.setCurrentBattleUnit(own);
        rig.select(own);
        EXPECT_NE(rig.findText("BERSERKED"), nullptr);
        EXPECT_NE(rig.findText(c.line), nullptr);
    }
}

TEST(UnitInfoPopupsTest, BerserkedStatsCountTheMaxHpBonusAndCloseClearsAll) {
    PopupRig rig;
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
    own->statuses.push_back(kStatusBerserk);
    own->permanentHpBonus = 5;
    own->currentHp = 13;
    own->itemSpeedBonus = 2;
    rig.select(own);
    // The 15 is a card maximum of 10 plus the permanent bonus of 5, and the 6 is a speed of 4 plus
    // the item's 2.
    EXPECT_NE(rig.findText("HP 13/15 • SPD 6"), nullptr);

    ScreenFixture::click(rig.findText("CLOSE"));
    EXPECT_EQ(rig.state().selectedUnit(), nullptr);
    EXPECT_FALSE(rig.f.c().selectedElementRect());
    EXPECT_EQ(rig.popup(), nullptr);
}

TEST(UnitInfoPopupsTest, EnemyShowsWhatTheHumanSideSees) {
    enum class Sight { visible, fogged, foggedWithoutCopy, unknown, unknownWithoutStats };
    struct Case {
        const char* name;
        Sight sight;
        QString text;
    };
    // Each source has its own HP, so a mix-up shows: 17 is the live unit, 12 the fog copy, 20 the
    // card.
    const Case cases[] = {
        {"visible: base ATK, current HP", Sight::visible, "Enemy • ATK 6 / HP 17"},
        {"fogged: the last-known copy", Sight::fogged, "Enemy (Last Known) • ATK 5 / HP 12"},
        {"fogged without a copy", Sight::foggedWithoutCopy, "Enemy (Last Known) • ATK ? / HP ?"},
        {"never seen: the card's values", Sight::unknown, "Enemy (Unknown) • ATK 6 / HP 20"},
        {"never seen, no stats", Sight::unknownWithoutStats, "Enemy (Unknown) • ATK ? / HP ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupRig rig;
        auto enemy = rig.f.placeUnit(cards::kColossus, Player::player2, {2, 2});
        enemy->currentHp = 17;
        enemy->itemAtkBonus = 4;  // never shown: the base ATK is
        GameState& game = rig.f.game();
        // Cell (9, 9) leaves the enemy at (2, 2) out of player 1's sight in every case but the
        // visible one.
        rig.f.setVisibleCells(
            Player::player1, c.sight == Sight::visible ? std::vector<Position>{{2, 2}} : std::vector<Position>{{9, 9}});
        game.lastKnownUnitStates.clear();
        if (c.sight == Sight::fogged) {
            auto copy = enemy->copyForFog();
            copy->atk = 5;
            copy->currentHp = 12;
            game.lastKnownUnitStates.insert_or_assign(enemy->id, copy);
        }
        // An entry with a null copy means seen but without values; no entry at all means never
        // seen.
        if (c.sight == Sight::foggedWithoutCopy) game.lastKnownUnitStates.insert_or_assign(enemy->id, nullptr);
        if (c.sight == Sight::unknownWithoutStats) {
            enemy->card = rig.cardLike(cards::kColossus, [](CardModel& card) { card.stats.reset(); });
        }
        rig.select(enemy, true);
        ASSERT_NE(rig.popup(), nullptr);
        EXPECT_NE(rig.findText(c.text), nullptr);
        EXPECT_NE(rig.findText("Colossus"), nullptr);  // the title names the card in every state
    }
}

TEST(UnitInfoPopupsTest, EnemyCloseButtonClearsTheSelection) {
    PopupRig rig;
    auto enemy = rig.f.placeUnit(cards::kColossus, Player::player2, {7, 8});
    rig.f.setCurrentPlayer(Player::player2);  // any turn
    rig.select(enemy, true);
    auto* close = rig.find<ActionButton>("popupClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "");
    EXPECT_EQ(close->height(), 32);
    ScreenFixture::click(close);
    EXPECT_EQ(rig.state().selectedUnit(), nullptr);
    EXPECT_EQ(rig.popup(), nullptr);
}

}  // namespace
}  // namespace veyra::popupstest
