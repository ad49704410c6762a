#pragma once

// What every click-through story shares: a match on virtual time in the test
// host at a window's size, the person's steps, and the sweep after a story.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "screen_fixture/screen_fixture.h"
#include "screen_fixture/test_match_host.h"
#include "ui/match_screen/board/board_cells.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/announcements/phase_announcement_overlay.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/match_screen/popups/selection_action_popup.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra::end_to_end {

using namespace std::chrono_literals;

// A match and its host window, shown at 1280x720 unless told otherwise.
struct StoryMatch {
    // `arrange` changes the match before the host shows it and the turn loop
    // starts: what a story needs on the board.
    explicit StoryMatch(GameModeConfig config, std::uint64_t seed = 5, QSize size = {1280, 720},
                        const std::function<void(TestMatch&)>& arrange = {})
        : match(std::move(config), seed) {
        if (arrange) arrange(match);
        host = std::make_unique<TestMatchHost>(match.c(), match.settings);
        host->resize(size);
        host->show();
        // A match with a human side starts its turn loop itself once that
        // side's castle stands; the others are started here, as their hosts
        // start them.
        const GameModeConfig& mode = match.c().config;
        if ((!mode.player1Human() && !mode.player2Human()) || mode.scenarioDefinition()) match.start();
        match.advance(16ms);
    }
    ~StoryMatch() {
        host.reset();
        settle(0);
    }

    UnifiedGameScreenBody* body() const { return host->body(); }
    GameBoardWidget* board() const { return host->body()->board(); }
    UnifiedGameController& c() { return match.c(); }
    GameState& game() { return match.game(); }

    // Any visible widget of that name under the host.
    QWidget* shown(const QString& objectName) const {
        for (QWidget* widget : host->findChildren<QWidget*>(objectName))
            if (widget->isVisible()) return widget;
        return nullptr;
    }
    QWidget* shownText(const QString& text) const {
        for (QWidget* widget : ScreenFixture::findAllByText(host.get(), text))
            if (widget->isVisible()) return widget;
        return nullptr;
    }

    // A visible button whose text begins with `prefix` ("ATTACK" finds
    // "ATTACK (MAGIC)").
    QAbstractButton* shownButton(const QString& prefix) const {
        for (QAbstractButton* button : host->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().startsWith(prefix)) return button;
        return nullptr;
    }

    // Every visible text under `root` (the host when null): the "text" of
    // labels and buttons, in no particular order.
    QStringList shownTexts(QWidget* root = nullptr) const {
        QStringList texts;
        root = root ? root : host.get();
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            if (!widget->isVisible()) continue;
            const QVariant text = widget->property("text");
            if (text.isValid() && !text.toString().isEmpty()) texts << text.toString();
        }
        return texts;
    }
    QStringList detailPanelTexts() const { return shownTexts(body()->region(BodyRegion::detailPanel)); }

    // The layer's view while it stands, as its type.
    template <class T = QWidget>
    T* layer(BodyLayer which) const {
        return qobject_cast<T*>(body()->layerWidget(which));
    }
    // The selection popup on show, or null.
    QWidget* popup() const {
        auto* popupLayer = layer<SelectionPopupLayer>(BodyLayer::selectionPopup);
        QWidget* shownPopup = popupLayer ? popupLayer->popup() : nullptr;
        return shownPopup && shownPopup->isVisible() ? shownPopup : nullptr;
    }

    // ---- a person's steps, through the host's window: whatever lies on top
    // at that point takes them. A frame of match time passes after each. ----
    QPoint inHost(QWidget* widget, QPoint at) const {
        return widget->mapTo(host.get(), at.isNull() ? widget->rect().center() : at);
    }
    void tap(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, inHost(widget, at));
        match.advance(TestMatch::kFrame);
    }
    void rightTap(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(host->windowHandle(), Qt::RightButton, {}, inHost(widget, at));
        match.advance(TestMatch::kFrame);
    }
    void doubleTap(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ScreenFixture::doubleClick(widget);
        match.advance(TestMatch::kFrame);
    }
    void tapCell(Position cell) { tap(board(), board()->cellCenter(cell).toPoint()); }
    void rightTapCell(Position cell) { rightTap(board(), board()->cellCenter(cell).toPoint()); }

    // The transient notice on show anywhere in the host, or an empty text.
    QString notice() const {
        for (TransientNotice* shownNotice : host->findChildren<TransientNotice*>())
            if (shownNotice->isVisible()) return shownNotice->text();
        return {};
    }

    TestMatch match;
    std::unique_ptr<TestMatchHost> host;
};

// Waits out the pre-battle intro (its fallback wait, when nothing ends it
// earlier) and the content fade that follows.
inline TestMatch::Outcome playPastIntro(StoryMatch& story, std::string_view name) {
    return story.match.playUntil(
        [&story] {
            return !story.c().showingPreBattleIntro() && !story.body()->isShowingIntro();
        },
        20s, name);
}

// The sweep after every story: every label is plain text, every visible
// button can be named, and no dialog is left open that the story did not
// open. On failure the body's picture is written beside the test log.
inline void sweepAfterStory(StoryMatch& story, const std::string& name, bool dialogExpected = false) {
    SCOPED_TRACE("sweep after " + name);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const int failuresBefore = info ? info->result()->total_part_count() : 0;
    QWidget* root = story.host.get();
    for (QLabel* label : root->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString() << " shows "
                                                      << label->text().toStdString();
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        EXPECT_FALSE(button->text().isEmpty() && button->objectName().isEmpty())
            << "an unnamed button in " << (button->parentWidget() ? button->parentWidget()->metaObject()->className() : "");
    }
    if (!dialogExpected) {
        for (ModalLayer* layer : root->findChildren<ModalLayer*>())
            EXPECT_FALSE(layer->isVisible()) << "a dialog is left open: " << layer->objectName().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    if (info && info->result()->total_part_count() > failuresBefore) {
        std::string file = "end_to_end_" + name + ".png";
        for (char& ch : file)
            if (ch == ' ' || ch == '/') ch = '_';
        story.body()->grab().save(QString::fromStdString(file));
        ADD_FAILURE() << "the body's picture is in " << file;
    }
}

// The cells the board lights in `highlight` now, in row order.
inline std::vector<Position> litCells(StoryMatch& story, CellHighlight highlight) {
    std::vector<Position> cells;
    for (std::int64_t r = 0; r < 15; ++r)
        for (std::int64_t c = 0; c < 15; ++c)
            if (story.board()->cellAtPosition({r, c}).highlight == highlight) cells.push_back({r, c});
    return cells;
}
// The cells the set-up offers now, in row order.
inline std::vector<Position> setupCells(StoryMatch& story) { return litCells(story, CellHighlight::placement); }

// Plays on until `condition` holds, deciding the hand and placing the
// pieces as a hurried person does: "KEEP HAND" on the mulligan banner, then
// the first set-up square offered each time.
inline TestMatch::Outcome playThroughSetUpUntil(StoryMatch& story, const std::function<bool()>& condition,
                                                std::chrono::milliseconds budget, std::string_view name) {
    if (auto past = playPastIntro(story, name); !past) return past;
    return story.match.playUntil(
        [&story, &condition] {
            if (condition()) return true;
            if (story.c().gameManagerForTesting().isInMulliganPhase()) {
                if (QAbstractButton* keep = story.shownButton("KEEP HAND")) ScreenFixture::click(keep);
            } else if (story.game().phase == GamePhase::setup) {
                if (const auto cells = setupCells(story); !cells.empty()) ScreenFixture::clickCell(story.board(), cells.front());
            }
            return false;
        },
        budget, name);
}

// Plays on to the human's main phase with no announcement up.
inline TestMatch::Outcome storiesReachMainPhase(StoryMatch& story, std::string_view name) {
    const Player human = story.match.selection().humanPlayer;
    return playThroughSetUpUntil(
        story,
        [&story, human] {
            return story.game().phase == GamePhase::mainPhase && story.game().currentPlayer == human &&
                   !story.c().course().announcedPhase;
        },
        60s, name);
}

// The phase's announcement comes (its card on show) and goes again.
inline ::testing::AssertionResult announcementComesAndGoes(StoryMatch& story, GamePhase phase, const QString& title,
                                                          std::string_view name) {
    auto came = story.match.playUntil(
        [&] {
            auto* card = story.layer<PhaseAnnouncementOverlay>(BodyLayer::phaseAnnouncement);
            return card && card->isVisible() && story.c().course().announcedPhase == phase;
        },
        60s, name);
    if (!came) return ::testing::AssertionFailure() << "no announcement of " << title.toStdString() << ": " << came.report;
    const QString shown = story.layer<PhaseAnnouncementOverlay>(BodyLayer::phaseAnnouncement)->info().title;
    if (shown != title) return ::testing::AssertionFailure() << "the announcement reads " << shown.toStdString();
    auto gone = story.match.playUntil(
        [&] { return !story.c().course().announcedPhase && !story.body()->layerWidget(BodyLayer::phaseAnnouncement); }, 5s, name);
    if (!gone) return ::testing::AssertionFailure() << title.toStdString() << " stays: " << gone.report;
    return ::testing::AssertionSuccess();
}

}  // namespace veyra::end_to_end
