/*
 * Runs a debug match of a person against an AI and starts it as soon as the screen is built.
 * startPlan() loads the catalogue and the personalities, turns the selection into an optional
 * saved deck and builds the configuration; started() then logs the sides noted there. The pages
 * are built once, before the first start, and the game-over page takes its texts and colours from
 * the result at each refresh. The side panel's commands reach the match through the host, and a
 * new game is simply another restart with the same selection.
 */
#include "ui/screens/hosts/debug_gameplay_screen.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "async/detach.h"
#include "base/log.h"
#include "controller/game_mode_config.h"
#include "controller/unified_game_controller.h"
#include "decks/saved_deck.h"
#include "services/database_helper.h"
#include "ui/screens/hosts/host_pages.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/text/shown_text.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {

namespace {

using hostpage::titleBar;
constexpr std::uint32_t kTitleBarFill = palette::darkGrey;

PlainLabel* pageLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                      const char* name = nullptr) {
    return hostpage::label(text, size, weight, color, parent, name);
}

// The saved deck the selection names, read and checked against the match's
// catalogue; none for a random deck. A deck that is gone or breaks the deck
// rules cannot start the match: the failure names it and its reasons.
std::optional<ChosenDeck> chosenDeckFor(const std::optional<GameModeSelection>& selection, DatabaseHelper& database,
                                        const std::shared_ptr<const CardCatalogue>& catalogue) {
    // No selection and a selection without a deck name are treated alike: the empty answer leaves
    // the deck to the configuration.
    if (!selection || !selection->deckName) return std::nullopt;
    const std::string& name = *selection->deckName;
    const std::optional<Json> stored = database.loadDeck(name);
    // Only the messages use this shortened form; the database is asked with the full name.
    const std::string shownName = shownText(name, kShownNameInTextChars).toStdString();
    if (!stored) throw std::runtime_error("Deck \"" + shownName + "\" not found");
    SavedDeckCheck check = checkSavedDeck(*stored, catalogue);
    // A check without a deck means the stored one cannot be used. The throw leaves startPlan()
    // before any configuration is built.
    if (!check.deck) {
        std::string reasons;
        // The separator goes in front of every problem but the first: "A" and "B" become "A; B",
        // and a lone "A" stays as it is.
        for (const std::string& problem : check.problems) reasons += (reasons.empty() ? "" : "; ") + problem;
        throw std::runtime_error("Deck \"" + shownName + "\" cannot be played: " + reasons);
    }
    // The check is local to this call, so the deck's parts are moved out of it and not copied.
    SavedDeckCards& deck = *check.deck;
    return ChosenDeck{.name = std::move(deck.name),
                      .champion = std::move(deck.champion),
                      .castle = std::move(deck.castle),
                      .cards = std::move(deck.cards)};
}

PaintedButton* pageButton(const QString& text, std::optional<IconId> icon, std::uint32_t fill, const char* name,
                          QWidget* parent) {
    return hostpage::button(text, icon, fill, name, parent);
}

PaintedButton* backButton(QWidget* parent) {
    return hostpage::backButton(QString::fromUtf8(DebugGameplayScreen::kBackToMenu), parent);
}

}  // namespace

DebugGameplayScreen::DebugGameplayScreen(const ScreenServices& services, std::optional<GameModeSelection> selection,
                                         QWidget* parent)
    : MatchHostScreen(services, "debugGameplayScreen", {kComponent, kFailedToStart}, parent),
      selection_(std::move(selection)) {
    // The pages come first because the start shows its progress and its errors on them. selection_
    // is kept as a member since each later start reads it again.
    buildPages();
    restart();
}

void DebugGameplayScreen::buildPages() {
    QStackedWidget* stack = pageStack();
    // Gathers the widgets the host works with and is handed over whole at the end by setPages().
    // Widgets that only this screen changes go into its own members instead.
    Pages pages;
    pages.loadingText = QString::fromUtf8(kLoading);

    QWidget* loadingPage = pages.loading = new QWidget(stack);
    loadingPage->setObjectName("loadingPage");
    auto* loading = new QVBoxLayout(loadingPage);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->setSpacing(16);
    loading->addWidget(titleBar(QString::fromUtf8(kTitle), kTitleBarFill, loadingPage));
    loading->addStretch(1);
    loading->addWidget(new ProgressRing(loadingPage), 0, Qt::AlignHCenter);
    pages.loadingStatus = pageLabel({}, 14, fontWeight::regular, palette::lightGreyText, loadingPage, "statusText");
    loading->addWidget(pages.loadingStatus);
    loading->addStretch(1);

    QWidget* errorPage = pages.error = new QWidget(stack);
    errorPage->setObjectName("errorPage");
    auto* error = new QVBoxLayout(errorPage);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(16);
    error->addWidget(titleBar(QString::fromUtf8(kErrorTitle), kTitleBarFill, errorPage));
    error->addStretch(1);
    error->addWidget(new IconBox(IconId::error, palette::red, 64, errorPage), 0, Qt::AlignHCenter);
    // The text can be long, as a rejected deck lists all its problems in one message; hence the
    // word wrap and the 32 px kept free at each side.
    PlainLabel* errorText = pages.errorText = pageLabel({}, 16, fontWeight::regular, palette::red, errorPage, "errorText");
    errorText->setWordWrap(true);
    errorText->setContentsMargins(32, 0, 32, 0);
    error->addWidget(errorText);
    auto* errorButtons = new QHBoxLayout;
    errorButtons->setSpacing(16);
    errorButtons->addStretch(1);
    pages.retry = pageButton(QString::fromUtf8(kRetry), IconId::refresh, palette::blue, "retryButton", errorPage);
    errorButtons->addWidget(pages.retry);
    auto* errorBack = backButton(errorPage);
    errorButtons->addWidget(errorBack);
    errorButtons->addStretch(1);
    error->addLayout(errorButtons);
    error->addStretch(1);

    QWidget* gameOverPage = pages.gameOver = new QWidget(stack);
    gameOverPage->setObjectName("gameOverPage");
    auto* over = new QVBoxLayout(gameOverPage);
    over->setContentsMargins(0, 0, 0, 0);
    over->setSpacing(20);
    // The call returns the bar and passes its title label back through the last argument. Both are
    // kept because a win and a defeat differ in the bar's colour as well as in the title.
    gameOverTitleBar_ = titleBar({}, palette::green, gameOverPage, &gameOverTitle_);
    over->addWidget(gameOverTitleBar_);
    over->addStretch(1);
    // Green is just the opening colour; refreshGameOver() sets fill and border from the result.
    resultPanel_ = new PaintedBox(palette::atPercent(palette::green, 25), palette::green, 2, 16, gameOverPage);
    resultPanel_->setObjectName("resultPanel");
    // A fixed size keeps the panel the same for both results, whatever the width of their texts.
    resultPanel_->setFixedSize(320, 200);
    auto* result = new QVBoxLayout(resultPanel_);
    result->setSpacing(8);
    result->addStretch(1);
    resultEmoji_ = pageLabel({}, 64, fontWeight::regular, palette::white, resultPanel_, "resultEmoji");
    result->addWidget(resultEmoji_);
    resultText_ = pageLabel({}, 28, fontWeight::bold, palette::white, resultPanel_, "resultText");
    result->addWidget(resultText_);
    result->addStretch(1);
    over->addWidget(resultPanel_, 0, Qt::AlignHCenter);
    turnsText_ = pageLabel({}, 16, fontWeight::regular, palette::lightGreyText, gameOverPage, "turnsText");
    over->addWidget(turnsText_);
    auto* overButtons = new QHBoxLayout;
    overButtons->setSpacing(16);
    overButtons->addStretch(1);
    auto* again = pageButton(QString::fromUtf8(kNewGame), IconId::refresh, palette::blue, "newGameButton", gameOverPage);
    overButtons->addWidget(again);
    auto* overBack = backButton(gameOverPage);
    overButtons->addWidget(overBack);
    overButtons->addStretch(1);
    over->addLayout(overButtons);
    over->addStretch(1);
    connect(again, &QAbstractButton::clicked, this, [this] { newGame(); });

    QWidget* matchPage = pages.match = new QWidget(stack);
    matchPage->setObjectName("matchPage");
    auto* match = new QVBoxLayout(matchPage);
    match->setContentsMargins(0, 0, 0, 0);

    // Both back buttons are handed to the host, while New Game is connected above because its
    // action belongs to this screen.
    pages.back = {errorBack, overBack};
    setPages(pages);
}

// Relies on buildSidePanel() making nothing but a HostSidePanel. The answer is null while there is
// no panel.
HostSidePanel* DebugGameplayScreen::sidePanel() const { return static_cast<HostSidePanel*>(sidePanelWidget()); }

// ---- the start sequence ----

void DebugGameplayScreen::newGame() { restart(); }

QCoro::Task<MatchHostScreen::StartPlan> DebugGameplayScreen::startPlan(LifetimeToken token) {
    // Loaded first because the deck check needs it. The same shared catalogue goes into the plan
    // below, so the match plays with the cards its deck was checked against.
    const std::shared_ptr<const CardCatalogue> catalogue = host().loadCatalogue();
    AIPersonalityManager& personalities = host().services().personalities();
    co_await personalities.loadAll();
    // The screen may have been closed or the start abandoned during the wait; selection_ and the
    // other members are used only after this check.
    token.check();
    // The saved deck is read anew at each start, so a change to it takes effect with the next
    // game. A deck that is missing or breaks the rules ends the start here with an exception.
    std::optional<ChosenDeck> deck = chosenDeckFor(selection_, host().services().databaseHelper(), catalogue);
    GameModeConfig config = debugGameplayConfigFor(selection_, personalities.enabled(), host().random(), std::move(deck));
    // Player 2 counts as the human whenever player 1 is not. The opponent's personality is then
    // the one of the other side: with the human as player 2 it is player1Personality().
    const Player human = config.player1Human() ? Player::player1 : Player::player2;
    const AIPersonalityPtr& opponent =
        human == Player::player1 ? config.player2Personality() : config.player1Personality();
    humanSide_ = toString(human);
    // Copied out before config is moved into the plan, since opponent may refer to a pointer
    // inside config. Without a personality the name is empty.
    opponentName_ = opponent ? opponent->character.name : std::string();
    // The lambda shares ownership of the catalogue, which keeps it alive after this coroutine has
    // ended.
    co_return StartPlan{std::move(config), [catalogue] { return catalogue; }};
}

void DebugGameplayScreen::started(UnifiedGameController&) {
    // Both names were set by startPlan() for this same start, so the line describes the match that
    // has just begun.
    Log::forward(LogLevel::info, kGameStarted + humanSide_ + kGameStartedAI + opponentName_);
}

// ---- pages ----

void DebugGameplayScreen::refreshOwnPage(HostPage page) {
    if (page == HostPage::gameOver) refreshGameOver();
}

void DebugGameplayScreen::refreshGameOver() {
    UnifiedGameController* c = controller();
    // Without a controller there is no result to read, and the page keeps what it last showed.
    if (!c) return;
    const bool won = humanWon(*c);
    // One tone colours the whole page: full for the title bar and the panel's border, at 25
    // percent for the panel's fill. Every field that depends on the result is set again each time,
    // so nothing of an earlier win remains after a defeat.
    const std::uint32_t tone = won ? palette::green : palette::red;
    gameOverTitle_->setText(QString::fromUtf8(won ? kVictory : kDefeat));
    gameOverTitleBar_->setColors(tone, 0);
    resultPanel_->setColors(palette::atPercent(tone, 25), tone);
    resultEmoji_->setText(QString::fromUtf8(won ? kTrophy : kSkull));
    resultText_->setText(QString::fromUtf8(won ? kYouWin : kYouLose));
    turnsText_->setText(QString::fromUtf8(kGameEndedAfter) + QString::number(c->course().turnsPlayed) +
                        QString::fromUtf8(kTurnsSuffix));
}

QWidget* DebugGameplayScreen::buildSidePanel(QWidget* parent) {
    // The panel looks the controller up through the function at each use, because a restart
    // replaces the one it was built with.
    return new HostSidePanel(HostSidePanel::Kind::debug, [this] { return controller(); }, panelCommands(), parent);
}

void DebugGameplayScreen::refreshSidePanel() {
    // A refresh can come before a match page and its panel exist.
    if (HostSidePanel* panel = sidePanel()) panel->refresh();
}

HostPanelCommands DebugGameplayScreen::panelCommands() {
    HostPanelCommands commands;
    // These five name a controller method and leave finding the controller to the host, so no
    // command holds a pointer into a match that a restart has ended.
    commands.endTurn = host().onController(&UnifiedGameController::endTurn);
    commands.drawCard = host().onController(&UnifiedGameController::debugDrawCard);
    commands.addFlow = host().onController(&UnifiedGameController::debugAddFlow);
    commands.confirmTribute = host().onController(&UnifiedGameController::confirmTributeSelection);
    commands.cancelTribute = host().onController(&UnifiedGameController::cancelTributeSelection);
    // These leave the match page that asked for them: after the click.
    commands.newGame = [this] { host().queue([this] { newGame(); }); };
    commands.back = [this] { host().queue([this] { host().goBack(); }); };
    return commands;
}

}  // namespace veyra
