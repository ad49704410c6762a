// Pictures of the match screen at the two screen sizes a person plays on, at
// each step of a match: the set-up, the mulligan, the main phase with a hand
// card chosen and with the champion chosen, a spell aiming, the battle phase
// and the game's end. Written only when VEYRA_MATCH_PICTURES names a folder,
// for a person to look at; the run checks only that each step was reached.
#include <gtest/gtest.h>

#include <QDir>

#include "model/unit/unit_on_board.h"
#include "ui/end_to_end/end_to_end_support.h"
#include "ui/match_screen/hand/hand_area_widget.h"

namespace veyra::end_to_end {
namespace {

using namespace std::chrono_literals;

struct PictureWalk {
    QString folder;
    QString prefix;
    StoryMatch& story;

    void grab(const char* step) const {
        const QString file = QDir(folder).filePath(prefix + "_" + step + ".png");
        EXPECT_TRUE(story.host->grab().save(file)) << file.toStdString();
    }
};

void walkDebugMatch(const QString& folder, QSize size) {
    StoryMatch story(TestMatch::debugMatch(), 5, size);
    const PictureWalk walk{folder, QStringLiteral("debug_%1x%2").arg(size.width()).arg(size.height()), story};
    ASSERT_TRUE(playPastIntro(story, "pictures"));
    story.match.advance(1200ms);
    walk.grab("1_start");
    // The set-up and the mulligan, whichever comes first, then the other.
    bool setUpSeen = false;
    bool mulliganSeen = false;
    auto opening = story.match.playUntil(
        [&] {
            if (!setUpSeen && story.body()->layerWidget(BodyLayer::setupBanner) && !setupCells(story).empty()) {
                setUpSeen = true;
                walk.grab("2_setup");
            }
            if (!mulliganSeen && story.body()->layerWidget(BodyLayer::mulliganBanner)) {
                mulliganSeen = true;
                story.match.advance(500ms);
                walk.grab("2_mulligan");
            }
            if (story.c().gameManagerForTesting().isInMulliganPhase()) {
                if (QAbstractButton* keep = story.shownButton("KEEP HAND")) ScreenFixture::click(keep);
            } else if (story.game().phase == GamePhase::setup) {
                if (const auto cells = setupCells(story); !cells.empty()) ScreenFixture::clickCell(story.board(), cells.front());
            }
            return story.game().phase == GamePhase::mainPhase;
        },
        60s, "pictures");
    ASSERT_TRUE(opening) << opening.report;
    auto main = storiesReachMainPhase(story, "pictures");
    ASSERT_TRUE(main) << main.report;
    story.match.advance(500ms);

    // A hand card chosen, as a person taps it.
    auto* hand = story.body()->findChild<HandAreaWidget*>();
    ASSERT_NE(hand, nullptr);
    QWidget* firstCard = nullptr;
    for (QWidget* child : hand->findChildren<QWidget*>())
        if (child->isVisible() && child->objectName().startsWith("handCard")) {
            firstCard = child;
            break;
        }
    if (firstCard) story.tap(firstCard);
    story.match.advance(300ms);
    walk.grab("3_main_hand_card");

    // The champion chosen: the detail panel at its fullest.
    story.c().clearSelection();
    story.match.advance(100ms);
    if (const UnitPtr champion = story.match.human().championUnit) story.tapCell(champion->position);
    story.match.advance(300ms);
    walk.grab("4_main_champion");
    // The same at the narrowest detail panel a saved layout has held.
    const double panelPercent = story.match.settings.infoPanelPercent();
    story.match.settings.setInfoPanelPercent(10.6);
    story.match.advance(300ms);
    walk.grab("4_main_champion_narrow_panel");
    story.match.settings.setInfoPanelPercent(panelPercent);
    story.match.advance(100ms);
    story.c().clearSelection();
    story.match.advance(100ms);

    // A spell aims at the enemy champion.
    const Player enemy = story.match.selection().humanPlayer == Player::player1 ? Player::player2 : Player::player1;
    CardPtr spell;
    for (const CardPtr& card : story.match.human().hand)
        if (card && card->type == "spell") spell = card;
    if (!spell)
        for (const CardPtr& card : story.match.human().deck)
            if (card && card->type == "spell") spell = card;
    if (spell && story.game().playerState(enemy).championUnit) {
        story.match.selection().startSpellTargeting(spell, {story.game().playerState(enemy).championUnit});
        story.match.advance(300ms);
        walk.grab("5_targeting");
        story.c().cancelTargeting();
        story.match.advance(100ms);
    }

    // The battle phase, on the human's first unit's turn.
    ScreenFixture::click(story.host->endTurnButton());
    const Player human = story.match.selection().humanPlayer;
    auto battle = story.match.playUntil(
        [&] {
            return story.game().phase == GamePhase::battlePhase &&
                   story.body()->layerWidget(BodyLayer::battlePhaseBanner) != nullptr &&
                   !story.c().course().announcedPhase && story.game().currentPlayer == human;
        },
        120s, "pictures");
    ASSERT_TRUE(battle) << battle.report;
    story.match.advance(300ms);
    walk.grab("6_battle");

    // The end: the enemy's champion falls.
    if (const UnitPtr champion = story.game().playerState(enemy).championUnit) {
        champion->currentHp = 0;
        story.game().phase = GamePhase::gameOver;
        story.c().handleGameOver();
        story.match.advance(1s);
        walk.grab("7_game_over");
    }
}

TEST(MatchPictures, TheDebugMatchAtEachStepAndBothScreenSizes) {
    const QString folder = qEnvironmentVariable("VEYRA_MATCH_PICTURES");
    if (folder.isEmpty()) GTEST_SKIP() << "set VEYRA_MATCH_PICTURES to a folder to write the pictures";
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        walkDebugMatch(folder, size);
    }
}

}  // namespace
}  // namespace veyra::end_to_end
