/*
 * Runs a match in which both sides are played at one screen, from a saved deck through to the
 * board, hand and action bar. The constructor builds the pages and starts a coroutine that deals
 * the deck, leads the match in and launches its turn loop; a failure on the way ends on the error
 * page. Taps and buttons change only the selection or call the match, then ask for a refresh
 * through the host. The refresh picks the page and fills it again from the match state, so the
 * widgets hold no game state of their own. Pages must exist before the first refresh or scaling.
 */
#include "ui/screens/hosts/gameplay_screen.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "async/detach.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "base/text.h"
#include "decks/saved_deck.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "ui/screens/hosts/standalone_match_views.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/text/shown_text.h"
#include "ui/screen_lifetime.h"

namespace veyra {

namespace {

// Colours here are 0xAARRGGBB: the leading FF keeps the ground opaque when it goes through
// QColor::fromRgba, which honours alpha.
constexpr std::uint32_t kPageGround = 0xFF121212;
constexpr std::uint32_t kTitleBarFill = palette::darkGrey;
constexpr std::uint32_t kActionBarFill = palette::panelGround;
constexpr std::uint32_t kPlayer1BarFill = palette::blueDeep;
constexpr std::uint32_t kPlayer2BarFill = palette::redDeep;
constexpr std::uint32_t kHandAreaFill = 0xFF1A1A1A;

// The parent owns the label, as with the other widgets here, so the pointers kept in members need
// no delete.
PlainLabel* textLabel(const QString& text, std::uint32_t color, QWidget* parent, const char* name) {
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(name);
    label->setTextColor(color);
    return label;
}

PaintedButton* actionButton(const char* text, IconId icon, std::uint32_t fill, const char* name, QWidget* parent) {
    ButtonLook look;
    look.fill = fill;
    look.icon = icon;
    auto* button = new PaintedButton(QString::fromUtf8(text), look, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// The switch has no default: a value without a case falls out of it and gives the empty string,
// never null, so callers can convert the result directly.
const char* standalonePhaseName(GamePhase phase) {
    switch (phase) {
        case GamePhase::mulligan: return "Mulligan Phase";
        case GamePhase::setup: return "Setup Phase";
        case GamePhase::standbyPhase: return "Standby Phase";
        case GamePhase::drawPhase: return "Draw Phase";
        case GamePhase::mainPhase: return "Main Phase";
        case GamePhase::preCombatPhase: return "Pre-Combat Phase";
        case GamePhase::battlePhase: return "Battle Phase";
        case GamePhase::postCombatPhase: return "Post-Combat Phase";
        case GamePhase::endPhase: return "End Phase";
        case GamePhase::gameOver: return "Game Over";
    }
    return "";
}

// The order matters. The match must exist before runStart() uses it, and the pages before
// applyScale() touches their bars and before runStart() refreshes, since a QCoro task runs at once
// up to its first wait, still inside this constructor.
GameplayScreen::GameplayScreen(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), services_(services), host_(this, [this] { refreshPage(); }) {
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    setObjectName("gameplayScreen");
    // A plain child widget does not fill itself with its palette's Window colour unless this is
    // on.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(kPageGround));
    setPalette(colours);

    const MatchHostServices& hosted = host_.services();
    std::optional<std::uint64_t> seed;
    // Only whether the controller services carry a seed counts here: if they do, the match gets a
    // number drawn from the host's random source; if not, it gets no seed at all.
    if (hosted.controller.seed) seed = host_.random().nextU64();
    match_ = std::make_unique<StandaloneMatch>(seed, hosted.pacer(), *hosted.controller.ids, *hosted.controller.clock);
    buildPages();
    applyScale();
    detach(runStart(host_.token()), kComponent, host_.token());
}

// Settings changes are cut off first, so none can ask for a refresh during the teardown. The match
// is reset by hand, while the other members and the child widgets still exist, instead of waiting
// for the members' own destruction order.
GameplayScreen::~GameplayScreen() {
    disconnectFullscreenAware();
    host_.screenLifetime().end();
    host_.stop(nullptr);
    // The loop and every wait of the match end here, with the match.
    match_.reset();
}

// ---- the start ----

QCoro::Task<> GameplayScreen::runStart(LifetimeToken token) {
    // Set before the first wait, so the first refresh shows the loading page and not a match page
    // without a dealt game.
    loading_ = true;
    errorText_.reset();
    refresh();
    // The loading page paints before the synchronous reads.
    co_await YieldToEventLoop{};
    // The event loop ran in between, so the page may have been closed meanwhile. The check stands
    // outside the try block: what it throws leaves the coroutine and does not become an error
    // page.
    token.check();
    try {
        dealSavedDeck();
        // A refused lead-in comes back as text; throwing it sends it down the same path to the
        // error page as a deck that cannot be dealt.
        if (auto refusal = leadIn(*match_)) throw std::runtime_error(*refusal);
        wireTurnLoop();
        // Cleared before the turn loop starts, because the loop's callback may ask for a refresh
        // early and refreshPage() puts loading above everything else.
        loading_ = false;
        // The loop is tied to the match's own lifetime token, not to the host's, so it lasts no
        // longer than the match it drives.
        detach(match_->startTurnProcessing(), kComponent, match_->lifetimeToken());
        refresh();
    } catch (const GameReset&) {
        // A reset is the end of this run and not a failed start, so it passes on untouched;
        // without this handler the catch-all below would show it as an error.
        throw;
    } catch (const SavedDataUnreadable& e) {
        // SQLite's words go to the log; the page says what happened to the
        // person's data and where the file is.
        Log::write(kComponent, std::string(kSavedDataFailure) + e.what());
        loading_ = false;
        errorText_ = QString::fromUtf8(kFailedToInitialize) + QString::fromStdString(savedDataUnreadableText(e.path()));
        refresh();
    } catch (...) {
        // Loading must be cleared here too, since refreshPage() looks at it before the error text
        // and would otherwise stay on the loading page.
        loading_ = false;
        errorText_ = QString::fromUtf8(kFailedToInitialize) + QString::fromUtf8(kExceptionPrefix) +
                     QString::fromStdString(describeError(std::current_exception()));
        refresh();
    }
}

// Deals the first deck the database lists to both sides. Each obstacle, from an empty list to a
// broken deck rule, is thrown as a runtime_error whose text runStart() puts on the error page; the
// match is touched only after all checks have passed.
void GameplayScreen::dealSavedDeck() {
    DatabaseHelper& database = host_.services().databaseHelper();
    cards_ = std::make_unique<CardLoaderService>(database, host_.services().cardVersionStore);
    const std::vector<SqlRow> decks = database.getAllDecks();
    if (decks.empty()) throw std::runtime_error(kNoDecks);

    // A stored row the game cannot read: the details go to the log, the
    // person reads the game's words.
    const auto unreadable = [](const std::exception& e) {
        Log::write(kComponent, std::string("Failed to read deck: ") + e.what());
        return std::runtime_error(kDeckUnreadable);
    };
    // Declared outside the try block because the verdict is read after it; only reading and
    // checking the stored data can turn into the unreadable-deck message.
    SavedDeckCheck check;
    try {
        const std::string deckName = decks.front().value("deck_name", std::string());
        const std::optional<Json> deck = database.loadDeck(deckName);
        // This runtime_error, like the one for the king, matches neither JSON handler below, so it
        // reaches runStart() with its own words.
        if (!deck) throw std::runtime_error(kFailedToLoadDeck);
        // A missing id, an id that is not a string and an id without a card all end in a null
        // king, and so in the same message.
        const Json kingId = deck->value("king_card_id", Json());
        const CardPtr king = kingId.is_string() ? cards_->getCardById(kingId.get<std::string>()) : nullptr;
        if (!king) throw std::runtime_error(kKingNotFound);
        // The deck rules first: a stored count can be any number, and only a
        // deck that keeps them is dealt.
        check = checkSavedDeck(*deck, std::make_shared<const CardCatalogue>(cards_->catalogue()));
    } catch (const JsonFormatError& e) {
        throw unreadable(e);
    } catch (const Json::exception& e) {
        throw unreadable(e);
    }
    // Without a deck the check carries its problems instead. They become one line: two reasons "a"
    // and "b" read "a; b".
    if (!check.deck) throw std::runtime_error(shownText(joined(check.problems, "; "), kShownReasonChars).toStdString());

    // Both sides are played here.
    match_->deal(check.deck->champion, check.deck->cards, kPlayer1Name, kPlayer2Name);
}

// An empty result means the lead-in went through; a text is the reason it did not.
std::optional<std::string> GameplayScreen::leadIn(StandaloneMatch& match) { return match.leadIn(kCastleSquare); }

void GameplayScreen::wireTurnLoop() {
    // Both sides wait for the person at the screen.
    const QPointer<GameplayScreen> self(this);
    // The callback is held by the match, so it reaches the screen through a guarded pointer. A
    // refresh skipped while the page is not shown loses nothing, as the next one reads the whole
    // state again.
    match_->wireTurnLoop([self] {
        if (self && self->host_.isShown()) self->refresh();
    });
}

// ---- input ----

void GameplayScreen::onCellTap(const Position& cell, const UnitPtr& unit) {
    // A tap is tried as a move, then an attack, then a card play, and last as a selection. Success
    // returns at once, but a refusal shows its notice and falls through. So in move mode a tap on
    // another unit of the current player, if refused as a move, still selects that unit.
    StandaloneMatch& manager = *match_;
    const std::shared_ptr<GameState> game = manager.gameState();
    if (loading_ || errorText_ || !game) return;
    // Read before acting, so the phase in which the tap was made decides about the battle action,
    // whatever the move or attack changes.
    const bool inBattle = game->phase == GamePhase::battlePhase;

    if (moveMode_ && selectedUnit_) {
        // Keeps hold of the unit, because the selection is cleared below before the mover's
        // remaining targets are asked for.
        const UnitPtr mover = selectedUnit_;
        if (auto refusal = manager.moveUnit(mover, cell)) {
            showError(QString::fromStdString(*refusal));
        } else {
            selectedUnit_.reset();
            moveMode_ = false;
            // A unit with nothing left to strike has done its battle turn.
            if (inBattle && manager.validAttackTargets(mover).empty()) manager.completeBattleAction();
            refresh();
            return;
        }
    }
    if (attackMode_ && selectedUnit_ && unit) {
        if (auto refusal = manager.attackWithUnit(selectedUnit_, unit)) {
            showError(QString::fromStdString(*refusal));
        } else {
            selectedUnit_.reset();
            attackMode_ = false;
            // An attack in the battle phase always completes the battle action, while a move does
            // so only when no target is left.
            if (inBattle) manager.completeBattleAction();
            refresh();
            return;
        }
    }
    if (selectedCard_ && selectedCard_->isUnit()) {
        if (auto refusal = manager.playCard(selectedCard_, cell)) {
            showError(QString::fromStdString(*refusal));
        } else {
            // The index may keep its old value: its readers here test selectedCard_ first.
            selectedCard_.reset();
            refresh();
            return;
        }
    }
    // Only units of the side to move can be selected. An empty cell or an enemy unit leaves the
    // selection as it is.
    if (unit && unit->owner == game->currentPlayer) {
        selectedUnit_ = unit;
        moveMode_ = false;
        attackMode_ = false;
        refresh();
    }
}

void GameplayScreen::onHandCardTap(int index) {
    const std::shared_ptr<GameState> game = match_->gameState();
    // Tiles can outnumber the cards, as refreshHand() keeps spare ones, so the index is tested
    // against the hand as it is now, here and below.
    if (!game || index < 0) return;
    const std::vector<CardPtr>& hand = game->getCurrentPlayerState().hand;
    if (index >= static_cast<int>(hand.size())) return;
    // Copies of a card share one object: the tile's index tells them apart.
    const bool again = selectedCard_ && selectedCardIndex_ == index;
    // A second tap on the same tile clears the choice. With copies at 1 and 3 and 1 selected,
    // tapping 3 moves the selection there, and tapping 3 again drops it.
    selectedCard_ = again ? nullptr : hand[static_cast<std::size_t>(index)];
    selectedCardIndex_ = again ? -1 : index;
    // A unit left in move or attack mode would take the next cell tap before the card could be
    // played.
    selectedUnit_.reset();
    moveMode_ = false;
    attackMode_ = false;
    refresh();
}

void GameplayScreen::toggleMoveMode() {
    if (!selectedUnit_) return;
    moveMode_ = !moveMode_;
    // At most one mode is on at a time; onCellTap() and the marks on the board rely on that.
    attackMode_ = false;
    refresh();
}

void GameplayScreen::toggleAttackMode() {
    if (!selectedUnit_) return;
    attackMode_ = !attackMode_;
    moveMode_ = false;
    refresh();
}

// The selection goes with the turn. Both sides are dealt from the same deck, so a card kept
// selected could be found again by refreshMatch() in the other player's hand.
void GameplayScreen::endTurn() {
    if (!match_->gameState()) return;
    match_->endTurn();
    clearSelection();
    refresh();
}

void GameplayScreen::clearSelection() {
    selectedUnit_.reset();
    selectedCard_.reset();
    selectedCardIndex_ = -1;
    moveMode_ = false;
    attackMode_ = false;
}

// A refusal is a passing notice over the match and leaves errorText_ alone, which would replace
// the whole match with the error page.
void GameplayScreen::showError(const QString& text) { host_.showNotice(text, kRefusalDuration); }

// ---- pages ----

void GameplayScreen::buildPages() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    column->addWidget(pages_);

    loadingPage_ = new QWidget(pages_);
    loadingPage_->setObjectName("loadingPage");
    auto* loading = new QVBoxLayout(loadingPage_);
    loading->setSpacing(24);
    loading->addStretch(1);
    auto* loadingTitle = textLabel(QString::fromUtf8(kLoadingTitle), palette::white, loadingPage_, "pageTitle");
    loadingTitle->setFont(kitFont(KitFamily::sans, 22, fontWeight::bold));
    loadingTitle->setAlignment(Qt::AlignCenter);
    loading->addWidget(loadingTitle);
    loading->addWidget(new ProgressRing(loadingPage_), 0, Qt::AlignHCenter);
    loading->addStretch(1);
    pages_->addWidget(loadingPage_);

    errorPage_ = new QWidget(pages_);
    errorPage_->setObjectName("errorPage");
    auto* error = new QVBoxLayout(errorPage_);
    error->setContentsMargins(32, 0, 32, 0);
    error->setSpacing(20);
    error->addStretch(1);
    auto* errorTitle = textLabel(QString::fromUtf8(kErrorTitle), palette::white, errorPage_, "pageTitle");
    errorTitle->setFont(kitFont(KitFamily::sans, 24, fontWeight::bold));
    errorTitle->setAlignment(Qt::AlignCenter);
    error->addWidget(errorTitle);
    errorLabel_ = textLabel({}, palette::red, errorPage_, "errorText");
    errorLabel_->setFont(kitFont(KitFamily::sans, 16));
    errorLabel_->setAlignment(Qt::AlignCenter);
    // Reasons can be long, for instance several deck problems joined in one line.
    errorLabel_->setWordWrap(true);
    error->addWidget(errorLabel_);
    ButtonLook backLook;
    backLook.padding = QMargins(20, 10, 20, 10);
    auto* back = new PaintedButton(QString::fromUtf8(kBackToMenu), backLook, errorPage_);
    back->setObjectName("backButton");
    error->addWidget(back, 0, Qt::AlignHCenter);
    error->addStretch(1);
    pages_->addWidget(errorPage_);
    // Goes through the host's queue instead of leaving directly from the click of a button that
    // belongs to the page being left.
    connect(back, &QAbstractButton::clicked, this, [this] { host_.queue([this] { host_.goBack(); }); });

    matchPage_ = buildMatchPage();
    pages_->addWidget(matchPage_);
}

// Builds the match page from top to bottom: title, player 2, board, player 1, hand, actions. Texts
// start empty and chips at scale 1; refreshMatch() fills in the first and applyScale() sets the
// second.
QWidget* GameplayScreen::buildMatchPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName("matchPage");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    titleBar_ = new PaintedBox(kTitleBarFill, 0, 0, 0, page);
    titleBar_->setObjectName("titleBar");
    auto* titleRow = new QHBoxLayout(titleBar_);
    title_ = textLabel({}, palette::white, titleBar_, "pageTitle");
    titleRow->addWidget(title_, 1);
    flowChip_ = new Chip({}, std::nullopt, standaloneChipLook(palette::blue, 1), titleBar_);
    flowChip_->setObjectName("flowChip");
    titleRow->addWidget(flowChip_);
    column->addWidget(titleBar_);

    // Side 0 is player 1 and side 1 is player 2, the same mapping that refreshInfoBar() uses. The
    // bar is only created here; the caller adds it to the column, which sets its place.
    const auto infoBar = [&](int side, std::uint32_t fill, const char* name) {
        InfoBar& bar = infoBars_[side];
        bar.bar = new PaintedBox(fill, 0, 0, 0, page);
        bar.bar->setObjectName(name);
        auto* row = new QHBoxLayout(bar.bar);
        bar.name = textLabel({}, palette::white, bar.bar, "playerName");
        row->addWidget(bar.name);
        bar.hp = new Chip({}, IconId::heart, standaloneChipLook(palette::green, 1), bar.bar);
        bar.hp->setObjectName("championHpChip");
        row->addWidget(bar.hp);
        bar.deck = new Chip({}, IconId::stackedCards, standaloneChipLook(palette::orange, 1), bar.bar);
        bar.deck->setObjectName("deckChip");
        row->addWidget(bar.deck);
        bar.hand = new Chip({}, IconId::hand, standaloneChipLook(palette::purple, 1), bar.bar);
        bar.hand->setObjectName("handChip");
        row->addWidget(bar.hand);
        row->addStretch(1);
    };
    infoBar(1, kPlayer2BarFill, "player2InfoBar");
    column->addWidget(infoBars_[1].bar);

    board_ = new StandaloneBoardView(page);
    // The unit is looked up in the game at the moment of the tap, not taken from what the board
    // last drew. An empty cell passes a null unit.
    connect(board_, &StandaloneBoardView::cellTapped, this, [this](int row, int col) {
        const std::shared_ptr<GameState> game = match_->gameState();
        if (!game) return;
        const Position cell(row, col);
        const auto found = game->units.find(cell);
        onCellTap(cell, found == game->units.end() ? nullptr : found->second);
    });
    // The board alone has a stretch factor, so it takes the height that the fixed bars and the
    // hand area leave.
    column->addWidget(board_, 1);

    infoBar(0, kPlayer1BarFill, "player1InfoBar");
    column->addWidget(infoBars_[0].bar);

    auto* handArea = new PaintedBox(kHandAreaFill, 0, 0, 0, page);
    handArea->setObjectName("handArea");
    handArea_ = handArea;
    auto* handColumn = new QVBoxLayout(handArea_);
    handColumn->setContentsMargins(8, 8, 8, 8);
    auto* scroller = new QScrollArea(handArea_);
    scroller->setObjectName("handScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the fill of the hand area show through the scroller and the strip inside it.
    scroller->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    handStrip_ = new QWidget(scroller);
    handStrip_->setObjectName("handStrip");
    handRow_ = new QHBoxLayout(handStrip_);
    handRow_->setContentsMargins(0, 0, 0, 0);
    handRow_->setSpacing(6);
    // The stretch stays last: refreshHand() inserts each tile at its own index before it, which
    // keeps the tiles packed to the left.
    handRow_->addStretch(1);
    scroller->setWidget(handStrip_);
    handScroller_ = scroller;
    handColumn->addWidget(scroller);
    emptyHand_ = textLabel(QString::fromUtf8(kNoCardsInHand), palette::lightGreyText, handArea_, "emptyHandText");
    emptyHand_->setAlignment(Qt::AlignCenter);
    handColumn->addWidget(emptyHand_);
    column->addWidget(handArea_);

    actionBar_ = new PaintedBox(kActionBarFill, 0, 0, 0, page);
    actionBar_->setObjectName("actionBar");
    auto* actions = new QHBoxLayout(actionBar_);
    phaseName_ = textLabel({}, palette::white, actionBar_, "phaseName");
    actions->addWidget(phaseName_);
    actions->addStretch(1);
    moveButton_ = actionButton(kMove, IconId::walking, palette::blue, "moveButton", actionBar_);
    attackButton_ = actionButton(kAttack, IconId::target, palette::red, "attackButton", actionBar_);
    endTurnButton_ = actionButton(kEndTurn, IconId::check, palette::green, "endTurnButton", actionBar_);
    for (PaintedButton* button : {moveButton_, attackButton_, endTurnButton_}) actions->addWidget(button);
    connect(moveButton_, &QAbstractButton::clicked, this, [this] { toggleMoveMode(); });
    connect(attackButton_, &QAbstractButton::clicked, this, [this] { toggleAttackMode(); });
    connect(endTurnButton_, &QAbstractButton::clicked, this, [this] { endTurn(); });
    column->addWidget(actionBar_);
    return page;
}

QWidget* GameplayScreen::currentPage() const { return pages_->currentWidget(); }

StandaloneHandTile* GameplayScreen::handTile(int index) const {
    if (index < 0 || index >= static_cast<int>(handTiles_.size())) return nullptr;
    // Spare tiles count as absent: with 7 tiles made and 5 cards in hand, index 5 gives null
    // although a hidden tile exists.
    return index < handCount_ ? handTiles_[static_cast<std::size_t>(index)] : nullptr;
}

// Control goes through the host, which calls back into refreshPage() as set up in the constructor.
void GameplayScreen::refresh() { host_.refresh(); }

// Loading wins over an error, and an error over the match. The page is filled before it becomes
// the current one, so it does not appear with old contents.
void GameplayScreen::refreshPage() {
    if (loading_) {
        pages_->setCurrentWidget(loadingPage_);
    } else if (errorText_) {
        errorLabel_->setText(*errorText_);
        pages_->setCurrentWidget(errorPage_);
    } else {
        refreshMatch();
        pages_->setCurrentWidget(matchPage_);
    }
}

// Repairs the selection first and draws afterwards, since the marks, the hand and the action bar
// below all depend on it. Without a game it leaves the page as it was.
void GameplayScreen::refreshMatch() {
    const StandaloneMatch& manager = *match_;
    const std::shared_ptr<GameState> game = manager.gameState();
    if (!game) return;
    // A selection that left the board or the hand is dropped.
    if (selectedUnit_ && !game->standsOnBoard(selectedUnit_)) {
        selectedUnit_.reset();
        moveMode_ = false;
        attackMode_ = false;
    }
    const std::vector<CardPtr>& hand = game->getCurrentPlayerState().hand;
    if (selectedCard_) {
        // The index is trusted only while it still points at the selected card. With C selected at
        // 2 in A, B, C, playing A leaves B, C: index 2 is out of range, the search finds C at 1,
        // and the selection follows. If the card is gone, both index and card are cleared.
        const bool stillThere = selectedCardIndex_ >= 0 && selectedCardIndex_ < static_cast<int>(hand.size()) &&
                                hand[static_cast<std::size_t>(selectedCardIndex_)] == selectedCard_;
        if (!stillThere) {
            const auto found = std::find(hand.begin(), hand.end(), selectedCard_);
            selectedCardIndex_ = found == hand.end() ? -1 : static_cast<int>(found - hand.begin());
            if (found == hand.end()) selectedCard_.reset();
        }
    }

    title_->setText(QString::fromUtf8(kTitlePrefix) + QString::number(game->turnNumber));
    const PlayerState& current = game->getCurrentPlayerState();
    flowChip_->setText(QString::fromUtf8(kFlowPrefix) + QString::number(current.flow) + QLatin1Char('/') +
                       QString::number(current.maxFlow));
    refreshInfoBar(0);
    refreshInfoBar(1);

    // Starts empty on each refresh, so marks of an ended selection or mode vanish without being
    // removed one by one. Moves and targets are computed only in their own mode.
    BoardMarks marks;
    if (selectedUnit_) {
        marks.selected = selectedUnit_->position;
        if (moveMode_) marks.moves = manager.validMovePositions(selectedUnit_);
        if (attackMode_) {
            for (const UnitPtr& target : manager.validAttackTargets(selectedUnit_))
                marks.targets.push_back(target->position);
        }
    }
    board_->setBoard(game, std::move(marks));
    refreshHand();
    refreshActionBar();
}

// Needs a dealt game: the state is dereferenced unchecked, which holds because refreshMatch()
// returns early without one. The same goes for refreshHand() and refreshActionBar().
void GameplayScreen::refreshInfoBar(int side) {
    const GameState& game = *match_->gameState();
    const PlayerState& player = game.playerState(side == 0 ? Player::player1 : Player::player2);
    InfoBar& bar = infoBars_[side];
    bar.name->setText(QString::fromStdString(player.name));
    const UnitPtr& champion = player.championUnit;
    // A champion that is missing or off the board hides only the health chip; name, deck and hand
    // stay visible.
    const bool standing = champion && game.standsOnBoard(champion);
    bar.hp->setVisible(standing);
    if (standing) {
        // The full value comes from the champion's card, and is 0 if the card or its stats are
        // missing. With 18 left of 25 the chip reads "18/25".
        const std::int64_t full = champion->card && champion->card->stats ? champion->card->stats->hp : 0;
        bar.hp->setText(QString::number(champion->currentHp) + QLatin1Char('/') + QString::number(full));
    }
    bar.deck->setText(QString::number(player.deck.size()));
    bar.hand->setText(QString::number(player.hand.size()));
}

void GameplayScreen::refreshHand() {
    const std::vector<CardPtr>& hand = match_->gameState()->getCurrentPlayerState().hand;
    const int count = static_cast<int>(hand.size());
    // The area shrinks when the hand is empty, and exactly one of the scroller and the empty-hand
    // text is visible.
    handArea_->setFixedHeight(count == 0 ? kEmptyHandHeight : kHandHeight);
    emptyHand_->setVisible(count == 0);
    handScroller_->setVisible(count > 0);
    handCount_ = count;
    // Tiles are added but never removed or reordered, so the index captured by each click handler
    // stays right. Going from 5 to 7 cards creates tiles 5 and 6; dropping to 4 only hides tiles 4
    // to 6.
    while (static_cast<int>(handTiles_.size()) < count) {
        const int index = static_cast<int>(handTiles_.size());
        auto* tile = new StandaloneHandTile(handStrip_);
        tile->setObjectName(QStringLiteral("handTile_%1").arg(index));
        connect(tile, &QAbstractButton::clicked, this, [this, index] { onHandCardTap(index); });
        handRow_->insertWidget(index, tile);
        handTiles_.push_back(tile);
    }
    for (int i = 0; i < static_cast<int>(handTiles_.size()); ++i) {
        StandaloneHandTile* tile = handTiles_[static_cast<std::size_t>(i)];
        if (i < count) {
            // Highlighted by index and not by card, so only one of several copies lights up.
            tile->setCard(hand[static_cast<std::size_t>(i)], selectedCard_ && i == selectedCardIndex_);
            tile->show();
        } else {
            // A spare tile gets a null card, so it does not go on presenting one that has left the
            // hand.
            tile->setCard(nullptr, false);
            tile->hide();
        }
    }
}

void GameplayScreen::refreshActionBar() {
    const GameState& game = *match_->gameState();
    phaseName_->setText(QString::fromUtf8(standalonePhaseName(game.phase)));
    const bool selected = selectedUnit_ != nullptr;
    moveButton_->setVisible(selected);
    attackButton_->setVisible(selected);
    if (selected) {
        moveButton_->setEnabled(selectedUnit_->canMove());
        // Looks only at the unit's own state, not at its targets, so attack mode can be switched
        // on with nothing to mark on the board.
        attackButton_->setEnabled(!selectedUnit_->hasAttacked && !selectedUnit_->isTapped);
    }
    endTurnButton_->setEnabled(true);
}

// ---- size ----

// The bars, their texts and chips follow the window's height between 70 %
// (720 px and less) and their full size (1080 px and more); the hand strip
// keeps its fixed height.
double GameplayScreen::scale() const { return std::clamp(height() / 1080.0, 0.7, 1.0); }

void GameplayScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyScale();
}

// Derives each size from its full-scale value, never from the current one, so repeated resizes do
// not add up. At a height of 900 the scale is about 0.833: the title bar gets 46.67, rounded to
// 47, and the action bar 53.33, rounded to 53.
void GameplayScreen::applyScale() {
    const double s = scale();
    const auto px = [s](double value) { return static_cast<int>(value * s + 0.5); };
    titleBar_->setFixedHeight(px(56));
    titleBar_->layout()->setContentsMargins(px(16), 0, px(16), 0);
    title_->setFont(kitFont(KitFamily::sans, 20 * s, fontWeight::bold));
    // The fill is read back from the chip's current look, so only the size changes and each chip
    // keeps its colour.
    flowChip_->setLook(standaloneChipLook(flowChip_->look().fill, s));
    for (InfoBar& bar : infoBars_) {
        bar.bar->setFixedHeight(px(44));
        bar.bar->layout()->setContentsMargins(px(16), 0, px(16), 0);
        // The cast relies on buildMatchPage() giving these bars a QHBoxLayout; a bar with another
        // kind of layout would break it.
        static_cast<QHBoxLayout*>(bar.bar->layout())->setSpacing(px(10));
        bar.name->setFont(kitFont(KitFamily::sans, 16 * s, fontWeight::bold));
        for (Chip* chip : {bar.hp, bar.deck, bar.hand}) chip->setLook(standaloneChipLook(chip->look().fill, s));
    }
    actionBar_->setFixedHeight(px(64));
    actionBar_->layout()->setContentsMargins(px(16), 0, px(16), 0);
    static_cast<QHBoxLayout*>(actionBar_->layout())->setSpacing(px(12));
    phaseName_->setFont(kitFont(KitFamily::sans, 18 * s, fontWeight::bold));
    for (PaintedButton* button : {moveButton_, attackButton_, endTurnButton_}) {
        // Works on a copy of the current look, which keeps the fill and icon from actionButton()
        // while the sizes are replaced.
        ButtonLook look = button->look();
        look.fontPixelSize = 14 * s;
        look.iconSize = 20 * s;
        look.padding = QMargins(px(16), px(8), px(16), px(8));
        button->setLook(look);
        // A few pixels beyond the size hint: an icon and label sized exactly
        // to it can be drawn cut.
        button->setMinimumWidth(button->sizeHint().width() + px(8));
    }
}

}  // namespace veyra
