// Pictures of a story battle at the two screen sizes a person plays on: at
// its start, in the player's main phase with a hand card chosen, while a
// spell aims, in the battle phase and at its end. Written only when
// VEYRA_HOST_PICTURES names a folder, for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>

#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "story_screen_fixture.h"

namespace veyra::storyscreen {
namespace {

using namespace std::chrono_literals;

// The battle carries no scripted beats, so no story line comes up over the match. The `id` inside
// the text has to match the name given to `writeEpisode` and `open` below.
constexpr const char* kPicturesEpisode = R"({"id": "ep_pictures", "title": "Arena", "scenes": [
  {"id": "arena", "type": "battle", "battleConfig": {"opponent": "eris"}, "battleBeats": [],
   "postBattleBeats": {"victory": [{"type": "narrator", "text": "Victory beat."}],
                       "defeat": [{"type": "narrator", "text": "Defeat beat."}]}},
  {"id": "close", "type": "dialogue", "beats": [{"type": "narrator", "text": "Closing."}]}]})";

class StoryBattlePictures : public StoryScreenTest {
protected:
    // Null while there is no page or the page has no controller; `game` leans on this and is null
    // in the same cases.
    UnifiedGameController* match() const { return page ? page->gameController() : nullptr; }
    GameState* game() const { return match() ? match()->gameManagerForTesting().gameState().get() : nullptr; }

    // The parts are joined with underscores: prefix "story_1280x720" and step "1_start" give
    // "story_1280x720_1_start.png". A failed save marks the test as failed but lets the remaining
    // pictures be taken.
    void grab(const QString& folder, const QString& prefix, const char* step) {
        const QString file = QDir(folder).filePath(prefix + "_" + step + ".png");
        EXPECT_TRUE(navigator->grab().save(file)) << file.toStdString();
    }
    // Frames until `done`, keeping the hand and taking the first set-up square.
    bool playUntil(const std::function<bool()>& done, int frames) {
        // `done` is asked only once a game exists, so the conditions passed in may use `game()`
        // unchecked. It is asked before the frame acts, which leaves the screen as it stood when
        // the condition came true.
        for (int frame = 0; frame < frames; ++frame) {
            if (game() && done()) return true;
            if (game() && match()->gameManagerForTesting().isInMulliganPhase()) {
                for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->text() == "KEEP HAND") ScreenFixture::click(button);
            } else if (game() && game()->phase == GamePhase::setup && page->battleBody()) {
                GameBoardWidget* board = page->battleBody()->board();
                // One tap a frame: the tap can change which squares are lit, so the next one is
                // looked up afresh after the frame has run.
                bool tapped = false;
                for (int r = 0; r < 15 && !tapped; ++r)
                    for (int c = 0; c < 15 && !tapped; ++c)
                        if (board->cellAtPosition({r, c}).highlight == CellHighlight::placement) {
                            ScreenFixture::clickCell(board, {r, c});
                            tapped = true;
                        }
            }
            pacer.advance(16ms);
            settle();
        }
        // The frames ran out: 4000 of them make 64 seconds of pacer time.
        return false;
    }
};

TEST_F(StoryBattlePictures, AStoryBattleAtEachStep) {
    const QString folder = qEnvironmentVariable("VEYRA_HOST_PICTURES");
    if (folder.isEmpty()) GTEST_SKIP() << "set VEYRA_HOST_PICTURES to a folder to write the pictures";
    QDir().mkpath(folder);
    writeEpisode("ep_pictures", kPicturesEpisode);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        const QString prefix = QStringLiteral("story_%1x%2").arg(size.width()).arg(size.height());
        navigator->resize(size);
        open("ep_pictures");
        passIntro();
        advance(1200ms);
        grab(folder, prefix, "1_start");
        // An announced phase would lie over the board, so the wait goes on until it has gone.
        // Without a main phase the later steps mean nothing, hence the assertion.
        ASSERT_TRUE(playUntil(
            [&] {
                return game()->phase == GamePhase::mainPhase && game()->currentPlayer == Player::player1 &&
                       !match()->course().announcedPhase;
            },
            4000));
        advance(600ms);
        if (QWidget* card = ScreenFixture::findByName(page->battleBody(), "handCard_0"); card && card->isVisible())
            ScreenFixture::click(card);
        advance(300ms);
        grab(folder, prefix, "2_main_hand_card");
        // The chosen hand card is dropped first, so the targeting picture starts from an empty
        // selection.
        match()->clearSelection();
        std::vector<UnitPtr> enemies;
        for (const auto& [cell, unit] : game()->units)
            if (unit && unit->owner == Player::player2) enemies.push_back(unit);
        CardPtr spell;
        // The hand is searched before the deck and the first spell found is kept, so the spell
        // need not have been drawn. With no spell or no enemy unit the third picture is left out
        // without a failure.
        for (const auto* pile : {&game()->player1->hand, &game()->player1->deck})
            for (const CardPtr& card : *pile)
                if (!spell && card && card->type == "spell") spell = card;
        if (spell && !enemies.empty()) {
            match()->selectionForTesting().startSpellTargeting(spell, enemies);
            advance(300ms);
            grab(folder, prefix, "3_targeting");
            // Targeting is left before END TURN is pressed, so the turn does not end in the middle
            // of an aim.
            match()->cancelTargeting();
        }
        if (QWidget* end = ScreenFixture::findByName(page, "endTurnButton"); end && end->isVisible())
            ScreenFixture::click(end);
        // Not reaching the battle phase within 8000 frames leaves out this picture alone; the end
        // of the match is still drawn.
        if (playUntil(
                [&] {
                    return game()->phase == GamePhase::battlePhase && !match()->course().announcedPhase &&
                           page->battleBody()->layerWidget(BodyLayer::battlePhaseBanner) != nullptr;
                },
                8000)) {
            advance(300ms);
            grab(folder, prefix, "4_battle");
        }
        // The end is set by hand: the opposing champion's health goes to zero and the phase to
        // game over before the controller is told, so its handler finds the finished state.
        if (const UnitPtr champion = game()->player2->championUnit) {
            champion->currentHp = 0;
            game()->phase = GamePhase::gameOver;
            match()->handleGameOver();
            advance(1500ms);
            grab(folder, prefix, "5_game_over");
        }
        // The page is popped so that the next size opens the episode on a new one.
        navigator->pop();
        settle();
    }
}

}  // namespace
}  // namespace veyra::storyscreen
