/*
 * Lets the person pick a deck, an AI opponent and a side, and hands the choice back to a waiting
 * coroutine. show() puts the dialog in a modal layer and waits for its answer; the constructor
 * builds all widgets once and queues loadData(), which fills both lists. Handlers only change the
 * choice fields and then call refresh(), which derives sizes, looks, visibility and placement from
 * those fields. A new choice or look therefore belongs in a field and in refresh(), not in a
 * handler.
 */
#include "ui/screens/mode_dialog/game_mode_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "ai/ai_personality_manager.h"
#include "async/detach.h"
#include "base/log.h"
#include "decks/saved_deck.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/ui_settings.h"
#include "ui/screens/mode_dialog/game_mode_dialog_parts.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/text/fitted_text.h"
#include "ui/kit/text/shown_text.h"

namespace veyra {

namespace {

using namespace gameModeText;

// This many pills are built once and then refilled, so it also bounds every index into
// previewTags_; further tags are not shown.
constexpr int kMaxPreviewTags = 3;
// Fixes the biography's height as well as where its text is cut.
constexpr int kBioLines = 2;
// The reasons a saved deck cannot start are given this many lines of room.
constexpr int kProblemLines = 2;

// A part that comes and goes keeps its room while hidden, so the dialog
// keeps its size and START GAME stays where the person aims.
void keepRoomWhenHidden(QWidget* widget) {
    // sizePolicy() returns a copy, so the changed policy has to be set back to take effect.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The sides in chip order.
constexpr PlayerSide kChipSides[3] = {PlayerSide::random, PlayerSide::sun, PlayerSide::moon};

}  // namespace

// ---- opening ----

QCoro::Task<GameModeDialog::Answer> GameModeDialog::show(QWidget* parent, bool isDemo) {
    return show(parent, isDemo, UISettings::instance());
}

// Captures the settings by reference, so they must outlive the returned opener.
ScreenServices::GameModeOpener GameModeDialog::opener(UISettings& settings) {
    return [&settings](QWidget* parent, bool isDemo) { return show(parent, isDemo, settings); };
}

QCoro::Task<GameModeDialog::Answer> GameModeDialog::show(QWidget* parent, bool isDemo, UISettings& settings) {
    // Settled by the layer's answer, or with none when the layer goes without
    // one (its opener was destroyed), so the caller is never left waiting.
    auto answer = std::make_shared<OneShot<Answer>>();
    // A stray tap beside the dialog does not throw the choices away; closing takes Escape or
    // Cancel.
    auto* layer = new ModalLayer(parent, {.closeOnScrimTap = false, .closeOnEscape = true});
    layer->setObjectName("gameModeDialogLayer");
    auto* dialog = new GameModeDialog(isDemo, settings);
    // followWindow() must run first: it brings sizing_ up to date for this window size, and
    // placementIn() reads sizing_.
    layer->setBox(dialog, [dialog](const ModalLayer& on, QSize) {
        dialog->followWindow(on.size());
        return dialog->placementIn(on.size());
    });
    layer->setCallback(ModalLayer::answerAs<GameModeSelection>(
        [answer](std::optional<GameModeSelection> selection) { answer->complete(std::move(selection)); }));
    // Connected without a receiver and holding only the shared answer, so it can still run while
    // the dialog is being torn down.
    QObject::connect(dialog, &QObject::destroyed, [answer] { answer->complete(std::nullopt); });
    // The layer is the context of this and the next connection, so neither can run once the layer
    // is gone.
    QObject::connect(dialog, &GameModeDialog::started, layer,
                     [layer](const GameModeSelection& selection) { layer->answer(selection); });
    QObject::connect(dialog, &GameModeDialog::cancelled, layer, [layer] { layer->dismiss(); });
    layer->open();
    co_return co_await answer->wait();
}

// Only structure, names and fixed colours are set here. Fonts, spacing and looks that depend on
// the window or the choices wait for refresh() at the end.
GameModeDialog::GameModeDialog(bool isDemo, UISettings& settings, MatchHostServices services, QWidget* parent)
    : QWidget(parent), isDemo_(isDemo), theme_(gameModeTheme(isDemo)), services_(std::move(services)) {
    // The callback leads to refresh(), which uses nearly every widget made below, so it must not
    // run before the constructor is done. The destructor undoes this connection.
    connectFullscreenAware(this, settings, [this] { refresh(); });
    setObjectName("gameModeDialog");
    // Presses on the dialog's own background stay with it.
    setAttribute(Qt::WA_NoMousePropagation);

    column_ = new QVBoxLayout(this);
    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerIcon_ = new IconBox(theme_.icon, theme_.accent, 28, header_);
    headerIcon_->setObjectName("headerIcon");
    headerRow->addWidget(headerIcon_);
    headerTitle_ = new PlainLabel(theme_.title, header_);
    headerTitle_->setObjectName("dialogTitle");
    headerTitle_->setTextColor(palette::white);
    headerRow->addWidget(headerTitle_, 1);
    column_->addWidget(header_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("dialogBody");
    scroll_->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so with the horizontal bar off its content has to fit
    // or be cut.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() gives it to the scroll area, which then owns it.
    body_ = new QWidget;
    bodyColumn_ = new QVBoxLayout(body_);
    bodyColumn_->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidget(body_);
    // The dialog's gradient shows through the body (setWidget turned its fill on).
    body_->setAutoFillBackground(false);
    // The viewport has a background of its own, which would hide the gradient even with the body's
    // turned off.
    scroll_->viewport()->setAutoFillBackground(false);
    column_->addWidget(scroll_, 1);

    // Each section adds itself to the body as it is built, so the order of these calls is the
    // order on screen.
    QVBoxLayout* deck = buildSection(text(kYourDeck));
    randomDeckTile_ = buildCompactRadioTile(text(kRandomDeck), "randomDeckTile", body_);
    deck->addWidget(randomDeckTile_);
    customDeckTile_ = buildCompactRadioTile(text(kCustomDeck), "customDeckTile", body_);
    deckCombo_ = makeChoiceCombo();
    deckCombo_->setObjectName("deckCombo");
    deckCombo_->setPlaceholderText(text(kSelectDeck));
    keepRoomWhenHidden(deckCombo_);
    // The combo has no parent until here, where it is passed to the tile as its trailing part.
    customDeckTile_->setTrailing(deckCombo_);
    deck->addWidget(customDeckTile_);
    deckProblem_ = new PlainLabel({}, body_);
    deckProblem_->setObjectName("deckProblem");
    deckProblem_->setTextColor(palette::orange);
    deckProblem_->setWordWrap(true);
    keepRoomWhenHidden(deckProblem_);
    deck->addWidget(deckProblem_);

    QVBoxLayout* opponent = buildSection(text(kAIOpponent));
    randomOpponentTile_ = buildCompactRadioTile(text(kRandomOpponent), "randomOpponentTile", body_);
    opponent->addWidget(randomOpponentTile_);
    chooseOpponentTile_ = buildCompactRadioTile(text(kChooseOpponent), "chooseOpponentTile", body_);
    // The tile is given one trailing widget, so spinner and combo share this box and refresh()
    // shows one of them at a time.
    opponentTrailing_ = new QWidget;
    auto* trailingRow = new QHBoxLayout(opponentTrailing_);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    opponentSpinner_ = new ProgressRing(opponentTrailing_);
    opponentSpinner_->setObjectName("opponentSpinner");
    trailingRow->addWidget(opponentSpinner_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    opponentCombo_ = makeChoiceCombo(opponentTrailing_);
    opponentCombo_->setObjectName("opponentCombo");
    opponentCombo_->setPlaceholderText(text(kSelectOpponent));
    trailingRow->addWidget(opponentCombo_, 1);
    // Only the combo keeps its room. While the spinner shows, the row already has the combo's
    // size, so nothing jumps when the list arrives.
    keepRoomWhenHidden(opponentCombo_);
    chooseOpponentTile_->setTrailing(opponentTrailing_);
    opponent->addWidget(chooseOpponentTile_);
    aiPreview_ = buildAIPreviewCompact(body_);
    opponent->addWidget(aiPreview_);

    QVBoxLayout* side = buildSection(text(kYourSide));
    sideRow_ = new QWidget(body_);
    auto* chips = new QHBoxLayout(sideRow_);
    chips->setContentsMargins(0, 0, 0, 0);
    // These three arrays and kChipSides run in parallel: one index must mean the same side in all
    // of them, here and in refresh().
    const char* chipNames[3] = {"sideChipRandom", "sideChipSun", "sideChipMoon"};
    const char* chipTexts[3] = {kSideRandom, kSideSun, kSideMoon};
    const IconId chipIcons[3] = {IconId::dice, IconId::sun, IconId::moon};
    // Only a starting look; refresh() gives each chip its real one.
    ChipLook tile;
    tile.kind = ChipKind::tile;
    for (int i = 0; i < 3; ++i) {
        sideChips_[i] = new Chip(text(chipTexts[i]), chipIcons[i], tile, sideRow_);
        sideChips_[i]->setObjectName(chipNames[i]);
        // Equal widths: every chip stretches alike and none asks for more.
        chips->addWidget(sideChips_[i], 1);
        // Copied for the capture, as the handler runs long after the loop variable is gone.
        const PlayerSide value = kChipSides[i];
        connect(sideChips_[i], &QAbstractButton::clicked, this, [this, value] {
            selectedSide_ = value;
            refresh();
        });
    }
    side->addWidget(sideRow_);
    // Takes up spare height below the last section, so the sections stay together at the top.
    bodyColumn_->addStretch(1);

    footer_ = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer_);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch(1);
    cancelButton_ = new PaintedButton(text(kCancel), {}, footer_);
    cancelButton_->setObjectName("cancelButton");
    footerRow->addWidget(cancelButton_);
    startButton_ = new PaintedButton(text(kStartGame), {}, footer_);
    startButton_->setObjectName("startGameButton");
    footerRow->addWidget(startButton_);
    column_->addWidget(footer_);

    // Forgets the chosen deck and its problems as well. Going back to the custom tile then starts
    // with no deck, an empty combo and a disabled start button.
    connect(randomDeckTile_, &RadioTile::chosen, this, [this] {
        useRandomDeck_ = true;
        selectedDeckId_.reset();
        selectedDeckName_.reset();
        deckProblems_.clear();
        refresh();
    });
    // The start button goes off here until a deck without problems is picked, because canStart()
    // needs an id.
    connect(customDeckTile_, &RadioTile::chosen, this, [this] {
        useRandomDeck_ = false;
        refresh();
    });
    connect(randomOpponentTile_, &RadioTile::chosen, this, [this] {
        useRandomAI_ = true;
        selectedPersonalityId_.reset();
        selectedPersonality_.reset();
        refresh();
    });
    // Unlike the deck, an opponent need not be picked before starting: canStart() does not look at
    // it, and selection() then leaves the opponent fields empty.
    connect(chooseOpponentTile_, &RadioTile::chosen, this, [this] {
        useRandomAI_ = false;
        refresh();
    });
    // `activated` fires only when the person picks an entry, so the setCurrentIndex(-1) calls in
    // refresh() and the fill methods do not come back here as a choice.
    connect(deckCombo_, &QComboBox::activated, this, [this](int index) { chooseDeck(index); });
    connect(opponentCombo_, &QComboBox::activated, this, [this](int index) { choosePersonality(index); });
    connect(cancelButton_, &QAbstractButton::clicked, this, [this] { Q_EMIT cancelled(); });
    connect(startButton_, &QAbstractButton::clicked, this, [this] { onStartGame(); });

    // Loading starts on the next turn of the event loop, so the dialog is
    // first drawn with both lists still loading.
    const LifetimeToken token = lifetime_.token();
    // With `this` as the receiver, Qt drops the queued call if the dialog is destroyed first. The
    // token covers the time after loadData() has started.
    QMetaObject::invokeMethod(
        this, [this, token] { detach(loadData(token), kComponent, token); }, Qt::QueuedConnection);
    // Runs before any data is there, so the widgets have their sizes and looks from the first
    // paint.
    refresh();
}

GameModeDialog::~GameModeDialog() { disconnectFullscreenAware(); }

// ---- building ----

QVBoxLayout* GameModeDialog::buildSection(const QString& title) {
    // The label is remembered so that applySizing() can restyle it. The layout is not:
    // applySizing() finds sections by looking for vertical layouts directly in bodyColumn_, so
    // another one added there would get the same gap.
    auto* section = new QVBoxLayout;
    section->setContentsMargins(0, 0, 0, 0);
    auto* label = new PlainLabel(title, body_);
    label->setObjectName("sectionTitle");
    sectionTitles_.push_back(label);
    section->addWidget(label);
    bodyColumn_->addLayout(section);
    return section;
}

RadioTile* GameModeDialog::buildCompactRadioTile(const QString& title, const char* name, QWidget* parent) {
    auto* tile = new RadioTile(title, parent);
    tile->setObjectName(name);
    return tile;
}

QWidget* GameModeDialog::buildAIPreviewCompact(QWidget* parent) {
    auto* preview = new PaintedBox(palette::atPercent(palette::white, 5), palette::transparent, 0, 8, parent);
    preview->setObjectName("aiPreview");
    auto* row = new QHBoxLayout(preview);
    // These margins, the 4-pixel gap below the name and the pills' 1-pixel margins are counted
    // again as numbers in applySizing(), which fixes the preview's height. Change both together.
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    previewName_ = new FittedText(FittedText::Fit::elide, 1, preview);
    // Ignoring the width hint lets a long name be shortened with dots instead of widening the
    // dialog; the biography does the same.
    previewName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    previewName_->setObjectName("previewName");
    nameRow->addWidget(previewName_, 1);
    previewStars_ = new PlainLabel({}, preview);
    previewStars_->setObjectName("previewStars");
    previewStars_->setTextColor(palette::amber);
    nameRow->addWidget(previewStars_);
    left->addLayout(nameRow);
    auto* tags = new QHBoxLayout;
    tags->setSpacing(4);
    for (int i = 0; i < kMaxPreviewTags; ++i) {
        auto* pill = new PaintedBox(palette::atPercent(theme_.accent, 20), theme_.accent, 1, 4, preview);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(5, 1, 5, 1);
        auto* tag = new PlainLabel({}, pill);
        tag->setObjectName("previewTag");
        tag->setTextColor(theme_.accent);
        pillRow->addWidget(tag);
        // With fewer tags than pills the row still keeps its height and widths.
        keepRoomWhenHidden(pill);
        tags->addWidget(pill);
        // The label is stored, but refreshPreview() hides the pill through the label's
        // parentWidget(), so the pill has to stay its direct parent.
        previewTags_.push_back(tag);
    }
    tags->addStretch(1);
    left->addLayout(tags);
    row->addLayout(left, 1);
    previewBio_ = new FittedText(FittedText::Fit::elide, kBioLines, preview);
    previewBio_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    previewBio_->setObjectName("previewBio");
    keepRoomWhenHidden(previewBio_);
    row->addWidget(previewBio_, 1);
    return preview;
}

// ---- loading ----

QCoro::Task<> GameModeDialog::loadData(LifetimeToken token) {
    // The two loads stand apart: decks that cannot be read leave the list
    // empty, saying so rather than that there are none, and the opponents
    // still load.
    std::vector<DeckChoice> decks;
    // Empty means the decks were read, even if there are none; otherwise it holds the reason to
    // show in place of "no saved decks".
    std::optional<QString> decksUnreadable;
    try {
        // The second argument receives the lines deckChoicesFrom() has to report and sends them to
        // the log.
        decks = deckChoicesFrom(services_.databaseHelper().getAllDecks(),
                                [](const std::string& line) { Log::print(line); });
    } catch (const SavedDataUnreadable& e) {
        Log::print(std::string(kFailedToLoadDecks) + e.what());
        // Shows the file's name without its folders, which keeps the subtitle short.
        decksUnreadable = text(kSavedDecksUnreadable) + text(kFromFile) +
                          QString::fromStdString(std::filesystem::path(e.path()).filename().string());
    } catch (const std::exception& e) {
        Log::print(std::string(kFailedToLoadDecks) + e.what());
        decksUnreadable = text(kSavedDecksUnreadable);
    } catch (...) {
        Log::print(std::string(kFailedToLoadDecks) + "unknown error");
        decksUnreadable = text(kSavedDecksUnreadable);
    }
    AIPersonalityManager& manager = services_.personalities();
    // The dialog can be destroyed during this wait. That is why the decks sit in locals until now
    // and no member is touched before the token has been checked.
    co_await manager.loadAll();
    if (!token.isAlive()) co_return;
    decks_ = std::move(decks);
    decksUnreadable_ = std::move(decksUnreadable);
    personalities_ = manager.enabled();
    // The flags change before refresh(), which swaps the spinner for the combo according to them.
    isLoadingDecks_ = false;
    isLoadingPersonalities_ = false;
    fillDeckCombo();
    fillOpponentCombo();
    refresh();
}

// Each entry carries its deck's id, stored as qlonglong and read back with toLongLong() in
// chooseDeck().
void GameModeDialog::fillDeckCombo() {
    deckCombo_->clear();
    for (const DeckChoice& deck : decks_) {
        const DeckCountLook count = deckCountLook(deck.totalCards);
        addChoice(*deckCombo_, shownText(deck.name), QVariant::fromValue<qlonglong>(deck.id), count.text,
                              count.color, count.icon);
    }
    // A combo selects its first entry when filled from empty. Taking that back shows the
    // placeholder and keeps the display in step with the unset choice.
    deckCombo_->setCurrentIndex(-1);
}

// The entry's data is the personality's id, by which choosePersonality() finds it again.
void GameModeDialog::fillOpponentCombo() {
    opponentCombo_->clear();
    for (const AIPersonalityPtr& personality : personalities_) {
        addChoice(*opponentCombo_, opponentListName(*personality), QString::fromStdString(personality->id),
                                  difficultyStars(personality->meta.difficulty), palette::amber);
    }
    opponentCombo_->setCurrentIndex(-1);
}

// ---- choices ----

void GameModeDialog::chooseDeck(int index) {
    // Also turns away -1, the index that stands for no entry.
    if (index < 0 || index >= static_cast<int>(decks_.size())) return;
    // Goes by the id in the entry, not by the row, so the choice stays right even if the combo and
    // decks_ were ordered differently.
    const std::int64_t id = deckCombo_->itemData(index).toLongLong();
    const auto row = std::find_if(decks_.begin(), decks_.end(), [id](const DeckChoice& d) { return d.id == id; });
    if (row == decks_.end()) return;
    selectedDeckId_ = id;
    selectedDeckName_ = row->name;
    // Checked once per pick and stored, so canStart() and refresh() can use the result without
    // reading the database again.
    deckProblems_ = problemsOfDeck(id);
    refresh();
}

// An empty result means the deck can start; any entry blocks it and is shown under the tile.
// Errors while reading become a problem too, so a deck that could not be checked cannot be
// started.
std::vector<std::string> GameModeDialog::problemsOfDeck(std::int64_t deckId) {
    try {
        if (!catalogue_) {
            // The catalogue is loaded at the first pick and kept for the dialog's lifetime. If
            // loading throws, catalogue_ stays null and the next pick tries again.
            CardLoaderService cards(services_.databaseHelper(), services_.cardVersionStore);
            catalogue_ = std::make_shared<const CardCatalogue>(cards.catalogue());
        }
        const std::optional<Json> stored = services_.databaseHelper().loadDeckById(deckId);
        // The list may be older than the database, so a listed deck can be gone by the time it is
        // picked.
        if (!stored) return {kDeckNotFound};
        return checkSavedDeck(*stored, catalogue_).problems;
    } catch (const std::exception& e) {
        Log::print(std::string(kFailedToReadDeck) + e.what());
        return {kDeckUnreadable};
    }
}

void GameModeDialog::choosePersonality(int index) {
    if (index < 0 || index >= static_cast<int>(personalities_.size())) return;
    const std::string id = opponentCombo_->itemData(index).toString().toStdString();
    const auto found = std::find_if(personalities_.begin(), personalities_.end(),
                                    [&id](const AIPersonalityPtr& p) { return p->id == id; });
    if (found == personalities_.end()) return;
    // The id goes into the selection; the shared pointer serves the preview and the name without
    // another search.
    selectedPersonalityId_ = id;
    selectedPersonality_ = *found;
    refresh();
}

// An empty field stands for "random". With a random deck, a chosen opponent and the moon side,
// deckName stays empty while the opponent's id and name and the side are filled in.
GameModeSelection GameModeDialog::selection() const {
    GameModeSelection out;
    if (!useRandomDeck_) out.deckName = selectedDeckName_;
    if (!useRandomAI_) {
        out.aiPersonalityId = selectedPersonalityId_;
        if (selectedPersonality_) out.aiName = selectedPersonality_->character.name;
    }
    out.side = selectedSide_;
    return out;
}

// A random deck can always start. A custom one needs a picked deck with no problems: an id with
// "not found" against it gives false, as does no id at all.
bool GameModeDialog::canStart() const {
    return useRandomDeck_ || (selectedDeckId_.has_value() && deckProblems_.empty());
}

void GameModeDialog::onStartGame() {
    // Guards the signal itself, so a selection cannot leave the dialog in a state where the button
    // should be off.
    if (!canStart()) return;
    Q_EMIT started(selection());
}

// ---- look ----

QSize GameModeDialog::windowSize() const {
    // The parent stands for the window, because the dialog is sized to fit inside it; without one,
    // the dialog's own size has to do.
    if (parentWidget()) return parentWidget()->size();
    return size();
}

// Called each time the layer places its box. The comparison saves a full refresh when nothing
// changed and stops the chain, since refresh() itself sets the dialog's geometry.
void GameModeDialog::followWindow(QSize window) {
    if (window == followedWindow_) return;
    refresh();
}

// Adds up the three stacked parts and the two gaps between them. Margins of 16, a header of 30, a
// footer of 40, gaps of 12 and a body of 300 give 32 + 30 + 40 + 24 + 300 = 426. The body is
// measured for the inner width because wrapped text gets taller as it gets narrower.
int GameModeDialog::naturalHeight(int width) const {
    const QMargins margins = column_->contentsMargins();
    const int inner = std::max(0, width - margins.left() - margins.right());
    const int body = bodyColumn_->hasHeightForWidth() ? bodyColumn_->totalHeightForWidth(inner)
                                                      : bodyColumn_->totalSizeHint().height();
    return margins.top() + margins.bottom() + header_->sizeHint().height() + footer_->sizeHint().height() +
           2 * column_->spacing() + body;
}

QRect GameModeDialog::placementIn(QSize window) const {
    const int width = sizing_.width;
    // Very compact, the dialog takes all the height it may; otherwise only what it needs, up to
    // that limit, beyond which the body has to give way.
    const int height = sizing_.veryCompact ? sizing_.maxHeight : std::min(sizing_.maxHeight, naturalHeight(width));
    // Centred: a 600 by 500 dialog in a 1000 by 800 window starts at (200, 150).
    return QRect((window.width() - width) / 2, (window.height() - height) / 2, width, std::max(0, height));
}

// Applies sizing_ to fonts, gaps and fixed heights, so it has to follow the assignment in
// refresh() and come before anything that measures the widgets.
void GameModeDialog::applySizing() {
    const GameModeDialogSizing& z = sizing_;
    column_->setContentsMargins(z.padding, z.padding, z.padding, z.padding);
    column_->setSpacing(z.sectionGap);
    headerIcon_->setIconSize(z.headerIcon);
    headerTitle_->setFont(kitFont(KitFamily::sans, z.titleFont, fontWeight::bold));
    // The cast relies on the constructor giving header_ a QHBoxLayout, as it does for sideRow_ and
    // footer_. The gap is half the padding but at least 4: 16 gives 8, and 6 gives 4 instead of 3.
    static_cast<QHBoxLayout*>(header_->layout())->setSpacing(std::max(4, z.padding / 2));
    bodyColumn_->setSpacing(z.sectionGap);
    for (PlainLabel* title : sectionTitles_) {
        title->setFont(withLetterSpacing(kitFont(KitFamily::sans, z.sectionFont, fontWeight::bold), 1));
        title->setTextColor(theme_.accent);
    }
    for (int i = 0; i < bodyColumn_->count(); ++i) {
        // The closing stretch is an item without a layout, which the cast turns into null and so
        // skips.
        if (auto* section = qobject_cast<QVBoxLayout*>(bodyColumn_->itemAt(i)->layout())) section->setSpacing(z.tileGap);
    }
    static_cast<QHBoxLayout*>(sideRow_->layout())->setSpacing(std::max(4, z.tileGap + 2));
    deckCombo_->setLook(choiceComboLook(theme_.accent, z));
    opponentCombo_->setLook(choiceComboLook(theme_.accent, z));
    opponentSpinner_->setFixedSize(z.comboHeight * 2 / 3, z.comboHeight * 2 / 3);
    previewName_->setLook(kitFont(KitFamily::sans, z.previewNameFont, fontWeight::bold), palette::white,
                          Qt::AlignLeft | Qt::AlignTop);
    previewStars_->setFont(kitFont(KitFamily::sans, z.tagFont + 2));
    // Keeps the row's height while no stars are set.
    previewStars_->setMinimumHeight(QFontMetrics(previewStars_->font()).height());
    for (PlainLabel* tag : previewTags_) {
        tag->setFont(kitFont(KitFamily::sans, z.tagFont, fontWeight::medium));
        // As tall empty as with its text: the preview's room does not change.
        tag->setMinimumHeight(QFontMetrics(tag->font()).height());
    }
    previewBio_->setLook(kitFont(KitFamily::sans, z.bioFont, fontWeight::regular, true), palette::lightGreyText,
                         Qt::AlignLeft | Qt::AlignTop);
    // The preview is as tall for a short biography as for a long one, with
    // or without tags: its height is set by its fonts alone.
    previewBio_->setFixedHeight(kBioLines * previewBio_->lineHeight());
    const int nameRow = std::max(previewName_->lineHeight(), QFontMetrics(previewStars_->font()).height());
    // The 2 is the pill's upper and lower margin of 1 each.
    const int tagRow = QFontMetrics(previewTags_.front()->font()).height() + 2;
    // The taller of the two columns plus the margins of 8. With a name row of 20, a tag row of 14
    // and a biography of 32, that is 8 + max(38, 32) + 8 = 54.
    aiPreview_->setFixedHeight(8 + std::max(nameRow + 4 + tagRow, previewBio_->height()) + 8);
    // Its room is kept while no opponent is chosen, where the dialog shows it.
    QSizePolicy previewPolicy = aiPreview_->sizePolicy();
    // At sizes that never show the preview, the hidden box gives its room back.
    previewPolicy.setRetainSizeWhenHidden(z.showPreview);
    aiPreview_->setSizePolicy(previewPolicy);
    static_cast<QHBoxLayout*>(footer_->layout())->setSpacing(std::max(4, z.tileGap + 2));

    // Very compact, the body fills its space and does not scroll.
    scroll_->setVerticalScrollBarPolicy(z.bodyScrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    body_->setSizePolicy(QSizePolicy::Preferred, z.bodyScrolls ? QSizePolicy::Preferred : QSizePolicy::Ignored);
}

void GameModeDialog::refreshPreview() {
    const bool shown = !useRandomAI_ && selectedPersonality_ && sizing_.showPreview;
    aiPreview_->setVisible(shown);
    // The box is hidden by now, so the previous opponent's texts may stay in it; the next choice
    // overwrites them.
    if (!selectedPersonality_) return;
    const AIPersonality& p = *selectedPersonality_;
    previewName_->setText(QString::fromStdString(p.character.name));
    previewStars_->setText(difficultyStars(p.meta.difficulty));
    const QStringList tags = previewTags(p);
    for (int i = 0; i < kMaxPreviewTags; ++i) {
        // Pills past the last tag are emptied and hidden: with two tags, the third goes.
        previewTags_[i]->setText(i < tags.size() ? tags[i] : QString());
        previewTags_[i]->parentWidget()->setVisible(i < tags.size());
    }
    const QString bio = QString::fromStdString(p.character.lore.shortBio);
    previewBio_->setText(bio);
    previewBio_->setVisible(!bio.isEmpty());
}

// Brings every widget in line with the fields and may be called at any time after construction.
// The order counts: window size, sizing, fonts and gaps, then contents and visibility, and the
// placement last, because it measures the result of all the others.
void GameModeDialog::refresh() {
    followedWindow_ = windowSize();
    sizing_ = gameModeDialogSizing(followedWindow_);
    applySizing();
    const GameModeDialogSizing& z = sizing_;

    const bool noDecks = decks_.empty();
    randomDeckTile_->setChosen(useRandomDeck_);
    randomDeckTile_->setSubtitle(z.showSubtitles ? text(kRandomDeckSubtitle) : QString());
    // decks_ is also empty while loading, so the tile opens up only once there is a deck to
    // choose.
    customDeckTile_->setEnabled(!noDecks);
    customDeckTile_->setChosen(!useRandomDeck_);
    customDeckTile_->setSubtitle(z.showSubtitles && noDecks ? decksUnreadable_.value_or(text(kNoSavedDecks))
                                                            : QString());
    deckCombo_->setVisible(!useRandomDeck_);
    // Clears an entry still shown from before the choice was reset, so the combo does not name a
    // deck that is not selected.
    if (!selectedDeckId_) deckCombo_->setCurrentIndex(-1);
    QStringList problems;
    for (const std::string& problem : deckProblems_) problems << QString::fromStdString(problem);
    deckProblem_->setText(problems.join('\n'));
    deckProblem_->setFont(kitFont(KitFamily::sans, z.subtitleFont, fontWeight::medium));
    // Two lines of one letter, measured below, give the height to keep free. It is a minimum, so a
    // longer list of problems can still grow.
    const QString twoLines = QStringList(kProblemLines, QStringLiteral("X")).join('\n');
    deckProblem_->setMinimumHeight(
        QFontMetrics(deckProblem_->font()).boundingRect(QRect(0, 0, 10000, 10000), Qt::TextWordWrap, twoLines).height());
    deckProblem_->setVisible(!useRandomDeck_ && !deckProblems_.empty());

    randomOpponentTile_->setChosen(useRandomAI_);
    randomOpponentTile_->setSubtitle(z.showSubtitles ? text(kRandomOpponentSubtitle) : QString());
    chooseOpponentTile_->setChosen(!useRandomAI_);
    // The trailing box stays; what it holds comes and goes in kept room.
    opponentSpinner_->setVisible(!useRandomAI_ && isLoadingPersonalities_);
    opponentCombo_->setVisible(!useRandomAI_ && !isLoadingPersonalities_);
    if (!selectedPersonalityId_) opponentCombo_->setCurrentIndex(-1);
    // Comes after setChosen() and setEnabled() above, as each look is worked out from those two
    // states.
    for (RadioTile* tile : {randomDeckTile_, customDeckTile_, randomOpponentTile_, chooseOpponentTile_})
        tile->setLook(radioTileLook(theme_, tile->isChosen(), tile->isEnabled()), z);
    refreshPreview();

    for (int i = 0; i < 3; ++i) {
        const bool chosen = selectedSide_ == kChipSides[i];
        sideChips_[i]->setLook(sideChipFace(sideChipLook(theme_, kChipSides[i], chosen), z), chosen);
    }

    // One result sets both the enabled state and the fill, so the button cannot look ready while
    // it is off.
    const bool startable = canStart();
    startButton_->setEnabled(startable);
    ButtonLook start{.fill = startButtonFill(theme_, startable),
                     .textColor = palette::white,
                     .fontPixelSize = z.buttonFont,
                     .fontWeight = fontWeight::bold,
                     .padding = QMargins(z.padding, z.tileGap + 2, z.padding, z.tileGap + 2),
                     .icon = IconId::play,
                     .iconSize = static_cast<double>(z.buttonIcon),
                     .iconGap = 6};
    startButton_->setLook(start);
    // Narrower at the sides than the start button, but with the same padding above and below, so
    // the two line up.
    ButtonLook cancel{.fill = palette::transparent,
                      .textColor = palette::lightGreyText,
                      .fontPixelSize = z.buttonFont,
                      .padding = QMargins(z.padding * 3 / 4, z.tileGap + 2, z.padding * 3 / 4, z.tileGap + 2)};
    cancelButton_->setLook(cancel);

    // The parts that keep their room while hidden count with their real
    // size from the start: a widget never shown is not polished yet, and its
    // size before polishing is not the one it shows with.
    for (QWidget* kept : {static_cast<QWidget*>(deckCombo_), static_cast<QWidget*>(deckProblem_), opponentTrailing_,
                          aiPreview_})
        kept->ensurePolished();
    // What was shown or hidden above counts now, not at the next layout pass.
    for (QLayout* layout : body_->findChildren<QLayout*>()) layout->invalidate();
    bodyColumn_->invalidate();
    // Only now are the size hints final. Without a parent there is no window to centre in, and the
    // geometry is left alone.
    if (parentWidget()) setGeometry(placementIn(followedWindow_));
    update();
}

void GameModeDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QGradientStops stops{{0.0, argbColor(theme_.gradientStart)}, {1.0, argbColor(theme_.gradientEnd)}};
    // The half-pixel inset puts the outline on pixel centres and keeps it within the widget.
    paintBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
             {.fill = linearFill({0, 0}, {1, 1}, stops), .borderWidth = 1.5,
              .borderColor = palette::atPercent(theme_.accent, 60), .radii = CornerRadii::all(sizing_.radius),
              .shadows = {}});
}

}  // namespace veyra
