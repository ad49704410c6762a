/*
 * Checks what HostSidePanel shows and which commands it calls as a match changes, in its debug and
 * scenario kinds. Tests build a PanelRig, which joins a fixture match to a live panel, then change
 * the match through the fixture. The panel follows only after refresh(), so a test refreshes
 * between a change and the checks that depend on it. Widgets are then looked up by name on the
 * page that current() returns, either the action panel or the tribute panel. Clicks come back as
 * counters or, for tributes, as calls on the real controller.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "model/match/player_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/screens/hosts/panels/debug_action_panel.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/match_screen/side_panel/tribute_selection_panel.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/match_screen/side_panel/debug_section.h"

namespace veyra {
namespace {

// A side panel over the fixture's match, its commands counted.
struct PanelRig {
    // Declared before the panel so that it is destroyed after it: the panel's controller getter
    // and its commands reach into this fixture.
    ScreenFixture f;
    int endTurns = 0;
    int draws = 0;
    int flows = 0;
    int newGames = 0;
    int backs = 0;
    HostPanelCommands commands;
    std::unique_ptr<HostSidePanel> panel;

    explicit PanelRig(HostSidePanel::Kind kind = HostSidePanel::Kind::debug, QSize size = {240, 700}) {
        // These lambdas hold the rig's address, so a rig must stay where it was built. Most
        // commands only count and leave the match as it was.
        commands.endTurn = [this] { ++endTurns; };
        commands.drawCard = [this] { ++draws; };
        commands.addFlow = [this] { ++flows; };
        // The two tribute commands go to the real controller, because the tests check that the
        // selection ends and the panel changes page.
        commands.confirmTribute = [this] { f.c().confirmTributeSelection(); };
        commands.cancelTribute = [this] { f.c().cancelTributeSelection(); };
        commands.newGame = [this] { ++newGames; };
        commands.back = [this] { ++backs; };
        // My main phase on a sun turn unless a test says otherwise.
        f.setPhase(GamePhase::mainPhase);
        f.setCurrentPlayer(Player::player1);
        // The panel gets a getter, not the controller itself. Phase and player are set beforehand,
        // so the first build already shows them.
        panel = std::make_unique<HostSidePanel>(kind, [this] { return f.controller.get(); }, commands, nullptr,
                                                "Flank Attack");
        panel->resize(size);
        panel->show();
        // Lets pending show and layout events run, since visibility and size forms are read
        // straight after construction.
        ScreenFixture::processEvents();
    }
    void refresh() {
        panel->refresh();
        ScreenFixture::processEvents();
    }
    // The text of the visible widget named `name`, or "(hidden)".
    std::string text(const char* name) const {
        // The search covers only the page on show, so a widget of the other page also reads as
        // "(hidden)". A visible widget without a text property gives an empty string, which is why
        // shows() works for plain boxes too.
        QWidget* found = ScreenFixture::findByName(panel->current(), name);
        if (!found || !found->isVisible()) return "(hidden)";
        return found->property("text").toString().toStdString();
    }
    bool shows(const char* name) const { return text(name) != "(hidden)"; }
    // Null when the page on show has no debug section. Callers use the result unchecked, so they
    // need a debug rig with its action panel showing.
    DebugSectionWidget* section() const { return panel->current()->findChild<DebugSectionWidget*>(); }
};

TEST(HostPanelsTest, SizeFormsFollowTheSpaceTheBodyGives) {
    struct Case {
        QSize size;
        const char* endTurn;
        const char* phase;
        const char* newGame;
        const char* back;
        bool cycleLine;
        bool debugSection;
    };
    // The 140 wide panel shortens its words but keeps the debug section. The 290 high one keeps
    // the full words and gives up that section. Only 260x720 has room for the cycle line as well.
    const Case cases[] = {
        {{140, 350}, "END", "MAIN", "New", "Back", false, true},
        {{240, 290}, "END TURN", "MAIN PHASE", "New Game", "Back to Menu", false, false},
        {{260, 720}, "END TURN", "MAIN PHASE", "New Game", "Back to Menu", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        PanelRig t(HostSidePanel::Kind::debug, c.size);
        EXPECT_EQ(t.text("turnLine"), "Turn 1");
        EXPECT_EQ(t.text("endTurnButton"), c.endTurn);
        EXPECT_EQ(t.text("phaseBadge"), c.phase);
        EXPECT_EQ(t.text("turnBadge"), "YOUR TURN");
        EXPECT_EQ(t.text("newGameButton"), c.newGame);
        EXPECT_EQ(t.text("backButton"), c.back);
        EXPECT_EQ(t.shows("cycleLine"), c.cycleLine);
        EXPECT_EQ(t.section()->isVisible(), c.debugSection);
        // The log list must exist at each of these sizes but need not be visible, so a hidden one
        // passes too.
        EXPECT_TRUE(t.shows("actionLogList") || t.panel->current()->findChild<QWidget*>("actionLogList"));
    }
    // The narrow form of the opponent's badge.
    PanelRig narrow(HostSidePanel::Kind::debug, {140, 350});
    narrow.f.setCurrentPlayer(Player::player2);
    narrow.refresh();
    EXPECT_EQ(narrow.text("turnBadge"), "AI...");
}

TEST(HostPanelsTest, BadgesReadTheCycleThePhaseAndWhoseTurnItIs) {
    PanelRig t;
    struct Case {
        std::int64_t turn;
        GamePhase phase;
        Player current;
        const char* cycle;
        const char* phaseText;
        std::uint32_t phaseFill;
        const char* turnText;
    };
    // Main and battle phase have wording of their own; standby and draw show the phase's name in
    // capitals, without a space. Only the battle phase changes the fill. Turns 4 and 6 are moon
    // and turn 7 is sun again, while turn 0 counts as moon.
    const Case cases[] = {
        {1, GamePhase::mainPhase, Player::player1, "☀️ SUN", "MAIN PHASE", 0xFF424242, "YOUR TURN"},
        {4, GamePhase::battlePhase, Player::player1, "🌙 MOON", "⚔️ BATTLE PHASE", 0xFFF44336, "YOUR TURN"},
        {6, GamePhase::standbyPhase, Player::player2, "🌙 MOON", "STANDBYPHASE", 0xFF424242, "AI THINKING..."},
        {7, GamePhase::drawPhase, Player::player2, "☀️ SUN", "DRAWPHASE", 0xFF424242, "AI THINKING..."},
        {0, GamePhase::mainPhase, Player::player2, "🌙 MOON", "MAIN PHASE", 0xFF424242, "AI THINKING..."},
    };
    // One rig serves all the rows, so each refresh must also replace what the row before left on
    // the badges.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        t.f.setTurn(c.turn);
        t.f.setPhase(c.phase);
        t.f.setCurrentPlayer(c.current);
        t.refresh();
        EXPECT_EQ(t.text("turnLine"), "Turn " + std::to_string(c.turn));
        EXPECT_EQ(t.text("cycleLine"), "Cycle " + std::to_string(c.turn));
        EXPECT_EQ(t.text("cycleBadge"), c.cycle);
        EXPECT_EQ(t.text("phaseBadge"), c.phaseText);
        EXPECT_EQ(t.panel->current()->findChild<PanelBadge*>("phaseBadge")->look().fill, c.phaseFill);
        EXPECT_EQ(t.text("turnBadge"), c.turnText);
    }
}

TEST(HostPanelsTest, EndTurnOnlyInMyMainPhaseAndTheUnitBoxOnlyForMyUnit) {
    PanelRig t;
    ASSERT_TRUE(t.shows("endTurnButton"));
    ScreenFixture::click(ScreenFixture::findByName(t.panel->current(), "endTurnButton"));
    EXPECT_EQ(t.endTurns, 1);

    // The phase is still the main phase here, so the player alone hides the button.
    t.f.setCurrentPlayer(Player::player2);
    t.refresh();
    EXPECT_FALSE(t.shows("endTurnButton"));

    t.f.setPhase(GamePhase::battlePhase);
    const UnitPtr mine = t.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(10, 5));
    const UnitPtr theirs = t.f.placeUnit(fixturecards::kTriBlade, Player::player2, Position(4, 5));
    t.f.setCurrentBattleUnit(theirs);
    t.refresh();
    EXPECT_FALSE(t.shows("endTurnButton"));
    EXPECT_FALSE(t.shows("battleUnitBox"));
    // The current player is not set back to player 1, so the box has to follow the owner of the
    // battling unit.
    t.f.setCurrentBattleUnit(mine);
    t.refresh();
    EXPECT_TRUE(t.shows("battleUnitBox"));
    EXPECT_EQ(t.text("battleUnitName"), "Swordsman");
    EXPECT_EQ(t.text("battleUnitHint"), "Select action from popup");
}

TEST(HostPanelsTest, DebugAidsOnlyOnMyTurn) {
    struct Case {
        const char* name;
        Player current;
        bool enabled;
    };
    // A fresh rig for each row starts the counters at zero, so the expected counts are exactly 1
    // or 0.
    for (const Case& c : {Case{"my turn", Player::player1, true}, Case{"their turn", Player::player2, false}}) {
        SCOPED_TRACE(c.name);
        PanelRig t(HostSidePanel::Kind::debug, {240, 700});
        t.f.setCurrentPlayer(c.current);
        t.refresh();
        PaintedButton* draw = t.section()->drawButton();
        PaintedButton* flow = t.section()->addFlowButton();
        EXPECT_EQ(draw->isEnabled(), c.enabled);
        EXPECT_EQ(flow->isEnabled(), c.enabled);
        // The clicks are sent to disabled buttons too: on the opponent's turn they must not reach
        // the commands.
        ScreenFixture::click(draw);
        ScreenFixture::click(flow);
        EXPECT_EQ(t.draws, c.enabled ? 1 : 0);
        EXPECT_EQ(t.flows, c.enabled ? 1 : 0);
    }
}

// Reads the colour really painted, as counterFill() alone would not prove the drawing. The point
// (10, 10) must lie on plain fill, clear of the border and the digits.
QRgb tributeCounterPixel(TributeSelectionPanel* panel) {
    QWidget* box = panel->counterBox();
    return box->grab().toImage().pixel(10, 10);
}

TEST(HostPanelsTest, TributeStoryCountsChoosesAndReturnsToTheActionPanel) {
    PanelRig t;
    const UnitPtr first = t.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(10, 4));
    const UnitPtr second = t.f.placeUnit(fixturecards::kTriBlade, Player::player1, Position(10, 6));
    t.f.startTributeSelection(fixturecards::kColossus, {first, second}, 2);
    t.refresh();
    auto* tribute = t.panel->tributePanel();
    // Stops the test here if the page did not change, because text() looks only at the current
    // page.
    ASSERT_EQ(t.panel->current(), tribute);
    EXPECT_EQ(t.text("tributeCounter"), "0 / 2");
    EXPECT_EQ(t.text("tributeCardName"), "Colossus");
    EXPECT_FALSE(t.shows("tributeListTitle"));

    t.f.selection().toggleTributeSelection(first);
    t.refresh();
    EXPECT_EQ(t.text("tributeCounter"), "1 / 2");
    EXPECT_FALSE(tribute->isReady());
    EXPECT_EQ(tribute->counterFill(), 0xFF616161u);
    EXPECT_EQ(tributeCounterPixel(tribute), QColor::fromRgba(0xFF616161).rgba());
    // This pointer is used again after the next refresh, so the panel must keep the same button
    // and update it in place.
    auto* summon = qobject_cast<PaintedButton*>(ScreenFixture::findByName(tribute, "tributeSummonButton"));
    EXPECT_FALSE(summon->isEnabled());
    EXPECT_EQ(t.text("tributeListTitle"), "Selected for Sacrifice:");
    EXPECT_EQ(tribute->findChildren<QWidget*>("tributeRow").size(), 1u);

    t.f.selection().toggleTributeSelection(second);
    t.refresh();
    EXPECT_EQ(t.text("tributeCounter"), "2 / 2");
    EXPECT_TRUE(tribute->isReady());
    EXPECT_EQ(tribute->counterFill(), 0xFF2E7D32u);
    EXPECT_EQ(tributeCounterPixel(tribute), QColor::fromRgba(0xFF2E7D32).rgba());
    EXPECT_TRUE(summon->isEnabled());
    EXPECT_EQ(summon->look().fill, 0xFF4CAF50u);
    // Rows come in choice order; the old rows go with the event loop.
    settle();
    // Without the settle the first choice's row could still be counted beside the two new ones,
    // giving three.
    const auto rows = tribute->findChildren<QWidget*>("tributeRow");
    ASSERT_EQ(rows.size(), 2u);

    ScreenFixture::click(ScreenFixture::findByName(tribute, "tributeCancelButton"));
    t.refresh();
    EXPECT_EQ(t.f.selection().tributeCard, nullptr);
    EXPECT_EQ(t.panel->current(), t.panel->actionPanel());
}

TEST(HostPanelsTest, SummonAcceptedBringsTheActionPanelBack) {
    PanelRig t;
    const UnitPtr first = t.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(10, 4));
    const UnitPtr second = t.f.placeUnit(fixturecards::kTriBlade, Player::player1, Position(10, 6));
    // The cancel test needs no hand, but here the summon is carried out, so player 1 holds the
    // Colossus.
    t.f.setHand(Player::player1, {fixturecards::kColossus});
    t.f.startTributeSelection(fixturecards::kColossus, {first, second}, 2);
    t.f.selection().toggleTributeSelection(first);
    t.f.selection().toggleTributeSelection(second);
    t.refresh();
    // The click runs confirmTribute on the controller. A cleared tributeCard shows that the summon
    // was accepted with 2 of 2 chosen.
    ScreenFixture::click(ScreenFixture::findByName(t.panel->tributePanel(), "tributeSummonButton"));
    t.refresh();
    EXPECT_EQ(t.f.selection().tributeCard, nullptr);
    EXPECT_EQ(t.panel->current(), t.panel->actionPanel());
}

TEST(HostPanelsTest, TributeCostLineComesFromTheCardsCastCost) {
    PanelRig t;
    const UnitPtr first = t.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(10, 4));
    t.f.startTributeSelection(fixturecards::kColossus, {first}, 1);
    t.refresh();
    const CardPtr colossus = t.f.card(fixturecards::kColossus);
    ASSERT_TRUE(colossus->castCost.has_value());
    // The expected text comes from the card itself, so a new cost in the card data does not break
    // the test. The assertion above guards the access to the optional.
    EXPECT_EQ(t.text("tributeCost"), colossus->castCost->displayString());
    EXPECT_EQ(t.text("tributeHint"), "Click units on the board to select them for sacrifice");
}

TEST(HostPanelsTest, ScenarioCopiesShowTheirBlocksAndCallTheirCommands) {
    PanelRig t(HostSidePanel::Kind::scenario, {200, 600});
    t.f.setTurn(4);
    t.refresh();
    EXPECT_EQ(t.text("scenarioNameBadge"), "Flank Attack");
    EXPECT_EQ(t.text("turnLine"), "Turn 4");
    EXPECT_EQ(t.text("cycleBadge"), "🌙 MOON");
    // Absent means missing or hidden, as shows() does not tell them apart. It is player 1's main
    // phase, where the debug kind would offer endTurnButton. The scenario screen's tests do find a
    // button of that name once a running match waits for the person.
    for (const char* absent : {"cycleLine", "phaseBadge", "turnBadge", "endTurnButton", "battleUnitBox",
                               "newGameButton", "actionLogList", "debugSection"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(t.shows(absent));
    }
    EXPECT_EQ(t.text("backButton"), "Back to Scenarios");
    ScreenFixture::click(ScreenFixture::findByName(t.panel->current(), "restartButton"));
    ScreenFixture::click(ScreenFixture::findByName(t.panel->current(), "backButton"));
    // The restart button shares the newGame command with the debug kind's New Game.
    EXPECT_EQ(t.newGames, 1);
    EXPECT_EQ(t.backs, 1);

    const UnitPtr first = t.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(10, 4));
    t.f.startTributeSelection(fixturecards::kColossus, {first}, 2);
    t.refresh();
    ASSERT_EQ(t.panel->current(), t.panel->tributePanel());
    EXPECT_EQ(t.text("tributeCounter"), "0 / 2");
    EXPECT_FALSE(t.shows("tributeCost"));
    // With one unit chosen the debug kind lists it under a title; the scenario kind keeps only the
    // counter.
    t.f.selection().toggleTributeSelection(first);
    t.refresh();
    EXPECT_FALSE(t.shows("tributeListTitle"));
    EXPECT_FALSE(t.shows("tributeList"));
}

TEST(HostPanelsTest, WithoutAControllerThePanelIsEmpty) {
    HostPanelCommands commands;
    // The getter may return null. The panel must be built without a match, and current() is then
    // neither of its two pages.
    HostSidePanel panel(HostSidePanel::Kind::debug, [] { return nullptr; }, commands);
    panel.resize(200, 600);
    EXPECT_NE(panel.current(), panel.actionPanel());
    EXPECT_NE(panel.current(), panel.tributePanel());
}

}  // namespace
}  // namespace veyra
