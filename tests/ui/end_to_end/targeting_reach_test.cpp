// While a spell aims, every square its bar counts can be seen and tapped:
// a tap at the square's centre, through the window as a person makes it,
// lands on the board and casts the spell on the unit standing there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <string>
#include <vector>

#include "headless_match/headless_match.h"
#include "model/match/card_activation.h"
#include "ui/end_to_end/end_to_end_support.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/match_screen/board/board_geometry.h"
#include "ui/match_screen/banners/targeting_banner.h"

namespace veyra::end_to_end {
namespace {

// The person's hand is the spell alone with Flow to spend, then the spell
// is tapped and cast, as the person does it; the bar that aims it is
// answered.
TargetingBanner* aimFromHand(StoryMatch& story, const char* cardId) {
    CardPtr card = headless::MatchAssets::shared().catalogue.find(cardId);
    if (!card) {
        ADD_FAILURE() << "no shipped card " << cardId;
        return nullptr;
    }
    story.match.human().hand = {card};
    story.match.human().flow = 5;
    story.c().notifyListeners();
    story.match.advance(TestMatch::kFrame);
    QWidget* handCard = nullptr;
    for (QWidget* shown : story.body()->findChildren<QWidget*>("handCard_0"))
        if (shown->isVisible()) handCard = shown;
    story.tap(handCard);
    if (!story.popup()) {
        ADD_FAILURE() << "tapping " << cardId << " opened no popup";
        return nullptr;
    }
    story.tap(ScreenFixture::findByText(story.popup(), "CAST"));
    return story.layer<TargetingBanner>(BodyLayer::spellTargetingBanner);
}

// The squares the board lights for the aim, in row order.
std::vector<Position> aimedSquares(StoryMatch& story) {
    std::vector<Position> squares;
    for (std::int64_t row = 0; row < 15; ++row)
        for (std::int64_t col = 0; col < 15; ++col)
            if (story.board()->cellAtPosition({row, col}).aimable) squares.push_back({row, col});
    return squares;
}

// Fortify aims at the person's own pieces (on the Moon side its back row
// lies along the board's top edge); Dark Bolt at the enemy's, whose back row
// lies along the top edge on the Sun side once the person can see it there.
TEST(EndToEndTargeting, EverySquareTheBarCountsTakesATapThroughTheWindow) {
    struct Case {
        const char* name;
        bool sun;
        const char* cardId;
        bool seesTheWholeBoard;
        std::int64_t firstRow;  // of the first square counted, in row order
    };
    const Case cases[] = {
        {"Moon casts Fortify on its own back row", false, "spell_neutral_075", false, 0},
        {"Sun casts Fortify on its own back row", true, "spell_neutral_075", false, 11},
        {"Sun casts Dark Bolt at the enemy's back row", true, "spell_black_046", true, 0},
    };
    for (const Case& c : cases) {
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            StoryMatch story(TestMatch::debugMatch(c.sun), 5, size);
            const auto reached = storiesReachMainPhase(story, "aim reach");
            ASSERT_TRUE(reached) << reached.report;
            const Player human = story.match.selection().humanPlayer;
            ASSERT_EQ(human, c.sun ? Player::player1 : Player::player2);
            if (c.seesTheWholeBoard) {
                GameState::PositionSet everywhere;
                for (std::int64_t row = 0; row < 15; ++row)
                    for (std::int64_t col = 0; col < 15; ++col) everywhere.insert({row, col});
                story.game().visiblePositions.insert_or_assign(human, std::move(everywhere));
            }
            TargetingBanner* bar = aimFromHand(story, c.cardId);
            ASSERT_NE(bar, nullptr);
            const std::vector<Position> squares = aimedSquares(story);
            EXPECT_EQ(bar->look().badge, std::optional<QString>(QString::number(squares.size()) + " valid"));
            ASSERT_FALSE(squares.empty());
            EXPECT_EQ(squares.front().row, c.firstRow);

            // What a press at each square's centre reaches: the board, and
            // there the very square.
            for (const Position& square : squares) {
                SCOPED_TRACE(square.toString());
                const QPointF centre = story.board()->cellCenter(square);
                QWidget* hit = story.host->childAt(story.inHost(story.board(), centre.toPoint()));
                ASSERT_NE(hit, nullptr);
                EXPECT_TRUE(hit == story.board() || story.board()->isAncestorOf(hit))
                    << "covered by " << hit->metaObject()->className() << " " << hit->objectName().toStdString();
                EXPECT_EQ(cellAt(centre, story.board()->cellSize()), std::optional<Position>(square));
            }
            // The bar's own CANCEL stays in reach.
            QWidget* cancelHit = story.host->childAt(story.inHost(bar->cancelButton(), {}));
            EXPECT_EQ(cancelHit, bar->cancelButton());

            // The first square counted, nearest the board's top edge: a tap
            // there casts the spell on the unit standing on it.
            const Position first = squares.front();
            const UnitPtr target = story.game().units.at(first);
            story.tapCell(first);
            EXPECT_EQ(story.match.selection().spellTargetingCard.get(), nullptr);
            const auto& activation = story.c().course().activeActivation;
            if (activation) {
                EXPECT_EQ(activation->card->id, c.cardId);
                EXPECT_EQ(activation->targetUnit.get(), target.get());
            } else {
                ADD_FAILURE() << "the tap on " << first.toString() << " cast nothing";
            }
            sweepAfterStory(story, "aim reach");
        }
    }
}

}  // namespace
}  // namespace veyra::end_to_end
