// What the hand and the card dialog promise for shipped cards that once
// promised more than the match would take: a 3-cost card at 0 or 1 Flow, an
// item whose equip cost comes on top of its card cost, and the heal spell
// that had nothing to heal.
#include <QAbstractButton>

#include <fstream>

#include "hand_test_rig.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/card_detail_dialog.h"

namespace veyra::handtest {
namespace {

// A shipped card read from its file (the shared asset bundle stays as the
// other screen tests expect it).
CardPtr shippedCard(const std::string& path) {
    std::ifstream file(std::string(VEYRA_SOURCE_DIR) + "/assets/cards/" + path + ".json");
    if (!file) throw std::runtime_error("no shipped card " + path);
    return std::make_shared<const CardModel>(CardModel::fromJson(Json::parse(file)));
}

// The dialog's Play button of hand card `index`: its text and whether it can
// be pressed; "" when the dialog offers none.
std::pair<QString, bool> dialogPlay(HandRig& rig, int index) {
    ScreenFixture::doubleClick(rig.card(index));
    ScreenFixture::processEvents();
    std::pair<QString, bool> result{"", false};
    if (QWidget* dialog = rig.dialog()) {
        if (auto* play = qobject_cast<QAbstractButton*>(ScreenFixture::findByName(dialog, "cardDetailPlay")))
            result = {play->text(), play->isEnabled()};
        ScreenFixture::click(ScreenFixture::findByName(dialog, "cardDetailClose"));
        ScreenFixture::processEvents();
    }
    rig.f.selection().clearSelection();
    ScreenFixture::processEvents();
    return result;
}

TEST(HandPlayPromiseTest, AThreeCostCardNeitherGlowsNorPlaysBelowThreeFlow) {
    struct Case {
        std::int64_t flow;
        bool damagedAlly;
        bool starPlayable, temperancePlayable;
    };
    // Temperance heals and cleanses an ally: with every ally at full HP it
    // has no target even when it is affordable.
    const bool kStar = false;
    for (const Case& c : {Case{0, true, false, false}, Case{1, true, false, false}, Case{3, false, true, false},
                          Case{3, true, true, true}}) {
        for (const bool temperance : {kStar, true}) {
            SCOPED_TRACE("flow " + std::to_string(c.flow) + (c.damagedAlly ? ", a damaged ally" : ", allies unhurt") +
                         (temperance ? ", Temperance" : ", The Star"));
            HandRig rig;
            rig.f.game().units.clear();
            const UnitPtr ally = rig.f.placeUnit(cards::kSwordsman, Player::player1, {12, 6});
            if (c.damagedAlly) ally->currentHp = ally->maxHp() - 2;
            rig.f.setFlow(Player::player1, c.flow);
            rig.setHandCards({shippedCard("major_arcana/arcana_17_the_star"), shippedCard("major_arcana/arcana_14_temperance")});
            const int i = temperance ? 1 : 0;
            const bool playable = temperance ? c.temperancePlayable : c.starPlayable;
            const HandCardLook& look = rig.hand->look().looks.at(static_cast<std::size_t>(i));
            EXPECT_EQ(look.isPlayable, playable);
            EXPECT_EQ(look.glowColor, playable ? std::optional(palette::greenAccent) : std::nullopt);
            EXPECT_EQ(look.isDimmed, c.flow < 3);
            // The dialog offers Play for the unit card only; pressable when it
            // can be played, not merely labelled by the Flow.
            const auto [text, enabled] = dialogPlay(rig, i);
            EXPECT_EQ(text, temperance ? QString() : QString(c.flow < 3 ? "Can't Afford" : "Play"));
            EXPECT_EQ(enabled, !temperance && playable);
        }
    }
}

TEST(HandPlayPromiseTest, AnItemIsAffordableOnlyAtItsCardAndEquipCost) {
    // Sword of Dawn: 2 for the card and 1 to equip.
    const CardPtr sword = shippedCard("minor_arcana/item_sword_of_dawn");
    ASSERT_EQ(sword->cost, 2);
    ASSERT_EQ(sword->itemConfig->equipCost, 1);
    for (const std::int64_t flow : {2, 3}) {
        SCOPED_TRACE("flow " + std::to_string(flow));
        HandRig rig;
        rig.f.setFlow(Player::player1, flow);
        rig.setHandCards({sword});
        const CardPlay play = rig.f.selection().handCardPlay(sword);
        EXPECT_EQ(play.cost, 3);
        const HandCardLook& look = rig.hand->look().looks.at(0);
        EXPECT_EQ(look.canAfford, flow >= 3);
        EXPECT_EQ(look.isDimmed, flow < 3);
        EXPECT_EQ(look.isPlayable, play.playable);
        if (flow < 3) { EXPECT_FALSE(look.isPlayable); }
        // An item is aimed from the hand's popup: the dialog offers no Play.
        EXPECT_EQ(dialogPlay(rig, 0).first, QString());
    }
}

TEST(HandPlayPromiseTest, MendingLightsPlayWaitsForADamagedAlly) {
    // "Your unit with the lowest HP heals 3 HP": nothing to heal, nothing to
    // play, though the Flow is there.
    const CardPtr mending = shippedCard("minor_arcana/spell_white_074");
    ASSERT_EQ(mending->name, "Mending Light");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged ally" : "every ally unhurt");
        HandRig rig;
        rig.f.setFlow(Player::player1, 8);
        rig.f.game().units.clear();
        const UnitPtr ally = rig.f.placeUnit(cards::kSwordsman, Player::player1, {12, 6});
        if (damaged) ally->currentHp = ally->maxHp() - 3;
        rig.setHandCards({mending});
        const HandCardLook& look = rig.hand->look().looks.at(0);
        EXPECT_EQ(look.isPlayable, damaged);
        EXPECT_FALSE(look.isDimmed);
        // A spell is aimed from the hand's popup: the dialog offers no Play.
        EXPECT_EQ(dialogPlay(rig, 0), std::make_pair(QString(), false));
        EXPECT_EQ(rig.f.selection().handCardPlay(mending).reason, damaged ? "" : "No damaged allies to heal");
    }
}

}  // namespace
}  // namespace veyra::handtest
