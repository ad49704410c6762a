/*
 * Drives whole match screens and checks that tags, colours, names and panels follow the side a
 * player is on: a debug match with the human on either side, an AI-versus-AI match that is only
 * watched, and a bare game body where a tile preview is opened. Two rigs build a screen, bring it
 * to a known point and take it down in order. The tests then click widgets or write game state
 * straight into the controller, notify its listeners, and let events settle before they read.
 * Widgets are found by object name or text, so those strings are part of what is tested.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "ai/ai_personality.h"
#include "base/log.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "screen_fixture/fixture_cards.h"
#include "services/animation_config.h"
#include "ui/match_screen/banners/battle_phase_banner.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/views/info_panel/info_panel_widget.h"
#include "ui/views/player/player_info_card.h"
#include "ui/views/player/player_portrait.h"
#include "ui/views/player/side_palette.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;
namespace fc = fixturecards;

// Reads Qt's text property, so the widget's class need not be known. A missing widget gives
// "(none)", and the comparison then fails with a readable value.
QString textOf(QWidget* root, const char* name) {
    QWidget* found = ScreenFixture::findByName(root, name);
    return found ? found->property("text").toString() : QStringLiteral("(none)");
}

bool showsText(QWidget* root, const QString& text) {
    // Hidden widgets with the same text are passed over, so a label that exists but is not on
    // display does not count. One visible match is enough.
    for (QWidget* found : ScreenFixture::findAllByText(root, text)) {
        if (found->isVisible()) return true;
    }
    return false;
}

// The result refers into the card's portrait frame, so it must not be kept after the body or its
// card is gone.
const PortraitFrameLook& portraitOf(UnifiedGameScreenBody* body, Player side) {
    auto* card = ScreenFixture::findByName<PlayerInfoCard>(
        body, side == Player::player1 ? "playerInfoCard_p1" : "playerInfoCard_p2");
    EXPECT_NE(card, nullptr);
    return card->portraitFrame()->look();
}

// Gives "(none)" for a null personality, so a test can compare names and see from the text that a
// personality was lacking.
std::string characterName(const AIPersonalityPtr& personality) {
    return personality ? personality->character.name : std::string("(none)");
}

// A debug match on the side chosen in the mode dialog, past its intro, at a
// window's size.
struct SideDebugRig {
    // Declared first, so it is destroyed last: the screen below is built on its services.
    HostFixture f;
    LogCapture quiet;
    std::unique_ptr<DebugGameplayScreen> screen;

    explicit SideDebugRig(PlayerSide side) {
        // Only the side varies between rigs. The opponent is always the fixture's first
        // personality, which is why the test can look up the AI's expected name, and the empty
        // deck choice means a random deck.
        screen = std::make_unique<DebugGameplayScreen>(
            f.services, GameModeSelection{std::nullopt, std::string(HostFixture::kFirstPersonality), std::nullopt, side});
        screen->resize(1280, 720);
        screen->show();
        HostFixture::settle();
        // Eight seconds of the fixture's time carry the match past its intro. The test asserts
        // that the intro is over, so a longer one fails there and not in some later check.
        f.advance(8s);
    }
    ~SideDebugRig() {
        // The screen goes while the fixture still exists, and the settle lets what its deletion
        // left queued run before the fixture's own turn comes.
        screen.reset();
        HostFixture::settle();
    }
    UnifiedGameController& c() { return *screen->controller(); }
    GameState& game() { return *c().gameManagerForTesting().gameState(); }
};

// The tags, hues and names of the player column, and the side panel's turn
// badge, follow the side the user chose; the AI goes by its character.
TEST(SidesFollowTheChoice, DebugHostOnEitherSide) {
    struct Case {
        PlayerSide side;
        Player human;
        const char* humanName;
    };
    // With moon the human is player2 under the name "Player 2", and the AI falls to player1, so
    // the AI's portrait is then the one tagged P1 in blue.
    const Case cases[] = {{PlayerSide::sun, Player::player1, "Player"}, {PlayerSide::moon, Player::player2, "Player 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.humanName);
        SideDebugRig t(c.side);
        ASSERT_NE(t.screen->body(), nullptr);
        ASSERT_FALSE(t.c().showingPreBattleIntro());
        ASSERT_EQ(t.c().selection().humanPlayer, c.human);
        ASSERT_EQ(t.game().phase, GamePhase::mulligan);
        const Player ai = c.human == Player::player1 ? Player::player2 : Player::player1;
        const std::string aiName = characterName(t.f.personalities->getPersonality(HostFixture::kFirstPersonality));
        EXPECT_EQ(t.game().playerState(c.human).name, c.humanName);
        EXPECT_EQ(t.game().playerState(ai).name, aiName);

        for (Player side : {Player::player1, Player::player2}) {
            SCOPED_TRACE(side == Player::player1 ? "player 1" : "player 2");
            const PortraitFrameLook& look = portraitOf(t.screen->body(), side);
            const bool second = side == Player::player2;
            EXPECT_EQ(look.tag, second ? "P2" : "P1");
            EXPECT_EQ(look.tagColor, (second ? kRedSide : kBlueSide).shade800);
            // A portrait may leave the name out, so the name is compared only when shown; the tag
            // and its colour must be right either way.
            if (look.showName) {
                EXPECT_EQ(look.name.toStdString(), side == c.human ? std::string(c.humanName) : aiName);
            }
        }

        // The user keeps or redraws the hand, whichever side is current.
        EXPECT_EQ(textOf(t.screen->sidePanel(), "turnBadge"), "YOUR TURN");
        // Keeping the hand has to end the mulligan, which shows that the human's button works for
        // player2 as well as for player1.
        QWidget* keep = ScreenFixture::findByText(t.screen->body(), "KEEP HAND");
        ASSERT_NE(keep, nullptr);
        ScreenFixture::click(keep);
        HostFixture::settle();
        ASSERT_EQ(t.game().phase, GamePhase::setup);
        // And places the pieces.
        EXPECT_EQ(textOf(t.screen->sidePanel(), "turnBadge"), "YOUR TURN");
    }
}

// An AI-versus-AI match, started from the set-up page and paused, at a
// window's size.
struct SpectatorRig {
    HostFixture f;
    LogCapture quiet;
    std::unique_ptr<AIvsAIUnifiedScreen> screen;

    SpectatorRig() {
        screen = std::make_unique<AIvsAIUnifiedScreen>(f.services);
        screen->resize(1280, 720);
        screen->show();
        HostFixture::settle();
        // Both buttons are looked up on currentPage() at the moment of the click, because starting
        // the battle replaces the set-up page with the match page. Once paused, the match holds
        // still while the tests write their own state into it.
        ScreenFixture::click(ScreenFixture::findByName(screen->currentPage(), "startBattleButton"));
        HostFixture::settle();
        ScreenFixture::click(ScreenFixture::findByName(screen->currentPage(), "pauseButton"));
        HostFixture::settle();
    }
    ~SpectatorRig() {
        screen.reset();
        HostFixture::settle();
        // AnimationConfig is one instance for the whole process, so a speed left over from this
        // match would carry into later tests.
        AnimationConfig::instance().setSpeedMultiplier(1.0);
    }
    UnifiedGameController& c() { return *screen->controller(); }
    GameState& game() { return *c().gameManagerForTesting().gameState(); }
    UnifiedGameScreenBody* body() const { return screen->body(); }
    QWidget* detailPanel() const { return body()->region(BodyRegion::detailPanel)->content(); }
};

TEST(SidesFollowTheChoice, AiVsAiNamesTheChosenPersonalitiesOnTheirOwnSides) {
    SpectatorRig t;
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    const std::string first = characterName(t.c().config.player1Personality());
    const std::string second = characterName(t.c().config.player2Personality());
    // Stops the test if player1 has no personality, before any name is compared with the "(none)"
    // that characterName gives for null.
    ASSERT_NE(first, "(none)");
    EXPECT_EQ(t.game().player1->name, first);
    EXPECT_EQ(t.game().player2->name, second);
    for (Player side : {Player::player1, Player::player2}) {
        const bool isSecond = side == Player::player2;
        SCOPED_TRACE(isSecond ? "player 2" : "player 1");
        const PortraitFrameLook& look = portraitOf(t.body(), side);
        EXPECT_EQ(look.tag, isSecond ? "P2" : "P1");
        EXPECT_EQ(look.tagColor, (isSecond ? kRedSide : kBlueSide).shade800);
        if (look.showName) { EXPECT_EQ(look.name.toStdString(), isSecond ? second : first); }
    }

    // The battle banner names the personality whose unit acts.
    UnitPtr unit = t.game().player2->championUnit;
    ASSERT_NE(unit, nullptr);
    t.game().phase = GamePhase::battlePhase;
    // The acting unit is held both by the controller and by its selection, so both are set to the
    // same unit. Phase and units come before the notification, since that is what makes the
    // widgets read them.
    t.c().currentBattleUnitForTesting() = unit;
    t.c().selectionForTesting().currentBattleUnit = unit;
    t.c().notifyListeners();
    HostFixture::settle();
    auto* banner = ScreenFixture::findByName<BattlePhaseBanner>(t.body(), BattlePhaseBanner::kObjectName);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->look().ownerName.toStdString(), second);

    // And so does the result.
    t.c().currentBattleUnitForTesting().reset();
    t.c().selectionForTesting().currentBattleUnit.reset();
    // Player2's champion at zero health makes player1 the winner, hence the first name in the
    // result. The acting unit was cleared above, so no battle turn is left over when the phase
    // becomes gameOver.
    t.game().player2->championUnit->currentHp = 0;
    t.game().phase = GamePhase::gameOver;
    t.c().notifyListeners();
    HostFixture::settle();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::gameOver);
    EXPECT_EQ(textOf(t.screen->currentPage(), "winnerText").toStdString(), first + " Wins!");
}

// A spectator taps units of both sides during a battle turn: nothing to
// command, and the detail panel names the side.
TEST(SpectatorHasNoControls, UnitTapsOpenTheSidesPanelAndNoActions) {
    SpectatorRig t;
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    ASSERT_TRUE(t.c().selection().isSpectatorMode);
    struct Case {
        Player side;
        const char* label;
    };
    const Case cases[] = {{Player::player2, "Player 2 Unit"}, {Player::player1, "Player 1 Unit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The tapped unit is the one whose battle turn it is, the case in
        // which a player gets the battle menu.
        UnitPtr unit = t.game().playerState(c.side).championUnit;
        ASSERT_NE(unit, nullptr);
        t.game().phase = GamePhase::battlePhase;
        t.game().currentPlayer = c.side;
        t.c().currentBattleUnitForTesting() = unit;
        t.c().selectionForTesting().currentBattleUnit = unit;
        t.c().notifyListeners();
        HostFixture::settle();

        ScreenFixture::clickCell(t.body()->board(), unit->position);
        HostFixture::settle();
        EXPECT_EQ(t.c().selection().selectedUnit(), unit);
        EXPECT_FALSE(t.c().selection().showMoves);
        for (const char* action : {"MOVE", "WAIT", "ATTACK...", "ATTACK"}) {
            EXPECT_FALSE(showsText(t.body(), action)) << action;
        }
        EXPECT_TRUE(showsText(t.detailPanel(), c.label));
        // A spectator has no side of his own, so the labels that are relative to the user must not
        // appear, only the one with the player's number.
        EXPECT_FALSE(showsText(t.detailPanel(), "Your Unit"));
        EXPECT_FALSE(showsText(t.detailPanel(), "Enemy Unit"));

        // A tap on an empty cell moves nothing.
        const Position before = unit->position;
        // The cell must be empty at the start, or the click would select a unit instead. The tap
        // also clears the selection, so the second round begins with no unit selected, as the
        // first did.
        ASSERT_TRUE(t.game().units.find(Position(7, 7)) == t.game().units.end());
        ScreenFixture::clickCell(t.body()->board(), Position(7, 7));
        HostFixture::settle();
        EXPECT_EQ(unit->position, before);
        EXPECT_EQ(t.c().selection().selectedUnit(), nullptr);
    }
}

// The tile panel's preview opens a unit of the other side in the enemy
// panel, on either side the user plays; the user's own unit in the own one.
TEST(TilePreviewKeepsEnemySecrets, EnemyPreviewOpensTheEnemyPanelOnEitherSide) {
    for (bool humanFirst : {true, false}) {
        SCOPED_TRACE(humanFirst ? "sun" : "moon");
        ScreenFixture f(GameModeConfig::debugGameplay(nullptr, humanFirst));
        // The intro is ended by a direct call and the phase is then forced, so no time has to pass
        // here as it does in SideDebugRig.
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::mainPhase);
        const Player human = humanFirst ? Player::player1 : Player::player2;
        const Player other = humanFirst ? Player::player2 : Player::player1;
        ASSERT_EQ(f.selection().humanPlayer, human);
        UnitPtr own = f.placeUnit(fc::kSwordsman, human, Position(7, 2));
        UnitPtr enemy = f.placeUnit(fc::kTriBlade, other, Position(7, 4));
        // Declared after the fixture and so destroyed before it, as the body works on the
        // fixture's controller and settings.
        UnifiedGameScreenBody body(f.c(), nullptr, &f.settings);
        body.resize(1280, 720);
        body.show();
        f.notify();
        ScreenFixture::processEvents();
        QWidget* panel = body.region(BodyRegion::detailPanel)->content();

        struct Step {
            UnitPtr unit;
            bool asEnemy;
            const char* shown;
            const char* hidden;
        };
        // The enemy comes first, so the second step also shows the enemy panel giving way to the
        // user's own. "Enemy Unit" is the beginning of "Enemy Unit (Visible)", so the hidden check
        // relies on findAllByText comparing whole texts.
        const Step steps[] = {{enemy, true, "Enemy Unit (Visible)", "Enemy Unit"},
                              {own, false, "Your Unit", "Enemy Unit (Visible)"}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.shown);
            // Two clicks are needed: the right click brings up the tile's panel, and the click on
            // its preview selects the unit. The preview is looked up again in each step, as the
            // panel's content has changed in between.
            ScreenFixture::rightClickCell(body.board(), s.unit->position);
            ScreenFixture::processEvents();
            QWidget* preview = ScreenFixture::findByName(panel, "tileUnitPreview");
            ASSERT_NE(preview, nullptr);
            ScreenFixture::click(preview);
            ScreenFixture::processEvents();
            EXPECT_EQ(f.selection().selectedUnit(), s.unit);
            EXPECT_EQ(f.selection().isEnemySelected, s.asEnemy);
            EXPECT_TRUE(showsText(panel, s.shown));
            EXPECT_FALSE(showsText(panel, s.hidden));
        }
    }
}

}  // namespace
}  // namespace veyra
