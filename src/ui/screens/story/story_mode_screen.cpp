/*
 * Shows one of four stacked views: loading, error, empty or the episode list. The constructor
 * builds the views and queues loadData(), which stores the episodes and progress, builds the cards
 * and calls refresh(). refresh() picks the view from isLoading_, error_ and episodes_, so other
 * methods change those fields first and then call it. Starting an episode pushes a gameplay page,
 * and the destruction of that page brings the flow back through refreshProgress(). close() sets
 * closed_, which the loading and playing methods test before they touch anything.
 */
#include "ui/screens/story/story_mode_screen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "base/log.h"
#include "services/app_mode_config.h"
#include "services/localization.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/layers/bottom_sheet.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/navigator.h"
#include "ui/screen_lifetime.h"
#include "ui/screens/story/episode_card.h"
#include "ui/screens/story/story_gameplay_screen.h"
#include "ui/kit/widgets/scroll_area.h"
#include "ui/kit/paint/box_painter.h"

namespace veyra {

namespace {

// The footer's items, shown as given.
constexpr const char* kEarnRewards = "Earn bonus cards and rewards";
constexpr const char* kSyncProgress = "Sync progress across devices";
constexpr const char* kLeaderboards = "Compete on global leaderboards";
constexpr const char* kOpponents = "21 Major Arcana opponents to battle";
constexpr const char* kCampaign = "Epic campaign across the cosmos";
constexpr const char* kUnlockCards = "Unlock powerful cards and abilities";
constexpr const char* kBranching = "Branching storylines and choices";

constexpr int kSideInset = 16;
constexpr int kCardGap = 12;
constexpr int kErrorPanelWidth = 520;

// The key is resolved when a view is built. refresh() does not look texts up again, so a label
// keeps its wording until its view is rebuilt.
QString storyText(const char* key) { return QString::fromStdString(Localization::instance().tr(key)); }

PlainLabel* listLabel(const QString& text, double pixelSize, int weight, std::uint32_t color, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(KitFamily::sans, pixelSize, weight));
    label->setTextColor(color);
    return label;
}

PlainLabel* centredLabel(const QString& text, double pixelSize, int weight, std::uint32_t color, QWidget* parent) {
    PlainLabel* label = listLabel(text, pixelSize, weight, color, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A transparent view whose content sits in the middle.
QWidget* centredView(const char* name, QVBoxLayout*& column, QWidget* parent) {
    // `column` is an output: the caller adds its widgets there and must finish with addStretch(1).
    // That stretch balances the one added here; without it the content would sink to the bottom.
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    column = new QVBoxLayout(view);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addStretch(1);
    return view;
}

// A small icon and a text on one row, for the footer's lists.
QWidget* iconTextItem(IconId icon, std::uint32_t iconColor, const QString& text, QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(10);
    row->addWidget(new IconBox(icon, iconColor, 18, item), 0, Qt::AlignVCenter);
    auto* label = listLabel(text, 14, fontWeight::regular, palette::dimmedWhite, item);
    label->setWordWrap(true);
    // The label takes the width the icon leaves, so a long text wraps beside the icon rather than
    // under it.
    row->addWidget(label, 1);
    return item;
}

}  // namespace

// Only zero is special: 3 gives "Chapter 3", and a negative number would be printed as it is.
QString StoryModeScreen::chapterLabel(std::int64_t chapter) {
    return chapter == 0 ? QString(kPrologue) : QString(kChapter) + QString::number(chapter);
}

// ---- life ----

StoryModeScreen::StoryModeScreen(const ScreenServices& services, const StoryServices& story, QWidget* parent)
    : QWidget(parent),
      services_(services),
      story_(story),
      storyState_(StoryState::initial(services.clock)),
      progressService_(story.progress) {
    // The callback runs refresh(), which uses views_. That pointer is null until buildBody() has
    // run, so the callback must not fire before then.
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    setObjectName("storyModeScreen");
    lifetime_ = new ScreenLifetime(this);
    // The navigator ends the lifetime as it starts taking the page off.
    lifetimeSubscription_ = lifetime_->token().subscribe([this] { close(); });
    // buildBody() must come before refresh(), which dereferences views_. As isLoading_ starts
    // true, this first refresh() selects the loading view.
    buildBody();
    refresh();
    // `this` is the context object of the queued call, so Qt drops the call if the page is
    // destroyed before the event loop reaches it.
    QMetaObject::invokeMethod(this, [this] { loadData(); }, Qt::QueuedConnection);
}

StoryModeScreen::~StoryModeScreen() {
    // Unsubscribing first keeps the token from calling into a page that is being destroyed. The
    // direct close() covers a page deleted without its lifetime having ended, and returns at once
    // if it had.
    if (lifetime_) lifetime_->token().unsubscribe(lifetimeSubscription_);
    close();
}

void StoryModeScreen::close() {
    if (closed_) return;
    // Set before the remaining steps, so a nested or later call returns at the top and the flush
    // below runs once.
    closed_ = true;
    disconnectFullscreenAware();
    // Progress changed from this page (an episode started) must not wait for
    // the save timer: the program may end before it runs.
    progressService_->flush();
}

// ---- loading ----

void StoryModeScreen::loadData() {
    // A queued load can still arrive between close() and the destruction of the page.
    if (closed_) return;
    try {
        // Both results go into locals first. If either call throws, episodes_ and storyState_ keep
        // what they held before.
        std::vector<StoryEpisodePtr> episodes = story_.loader->getAllEpisodes();
        StoryState state = progressService_->getState();
        if (AppModeConfig::isDemo()) {
            // Filtering happens before the list is stored, so episodes(), the sections and the
            // empty check see the same set. If no demo episode remains, refresh() shows the empty
            // view.
            std::erase_if(episodes, [](const StoryEpisodePtr& episode) { return !episode->isDemoContent; });
            Log::forward(LogLevel::info, "Demo mode: filtered to " + std::to_string(episodes.size()) + " demo episodes");
        }
        episodes_ = std::move(episodes);
        storyState_ = std::move(state);
        isLoading_ = false;
        Log::forward(LogLevel::info, "Loaded " + std::to_string(episodes_->size()) + " story episodes");
        // Needs episodes_ and storyState_ already assigned: it walks the first and gives the cards
        // their progress from the second. It is inside the try block, so an exception while
        // building also ends in the error view.
        buildList();
    } catch (const std::exception& e) {
        // refresh() tests isLoading_ before error_, so leaving it set would keep the loading view
        // up and hide the message.
        isLoading_ = false;
        error_ = kLoadFailed + std::string(e.what());
        Log::forward(LogLevel::error, kLoadFailedLine + std::string(e.what()));
    }
    // Reached after success and after a caught exception alike, so the view changes in one place.
    refresh();
}

void StoryModeScreen::retry() {
    if (closed_) return;
    isLoading_ = true;
    // The old error has to go, since a successful load does not clear it and refresh() would
    // choose the error view over the new list.
    error_.reset();
    refresh();
    QMetaObject::invokeMethod(this, [this] { loadData(); }, Qt::QueuedConnection);
}

void StoryModeScreen::refreshProgress() {
    if (closed_) return;
    // Only progress is read again. The episodes and their cards stay, and refresh() passes the new
    // state to them, including episodes whose lock state has changed.
    storyState_ = progressService_->getState();
    refresh();
}

void StoryModeScreen::refresh() {
    // The list is the default and the tests below override it in order of priority: loading, then
    // error, then no episodes. An error therefore hides a list loaded earlier.
    QWidget* shown = listView_;
    if (isLoading_) {
        shown = loadingView_;
    } else if (error_) {
        shown = errorView_;
        errorText_->setText(QString::fromStdString(*error_));
    } else if (!episodes_ || episodes_->empty()) {
        shown = emptyView_;
    }
    views_->setCurrentWidget(shown);
    // Runs whichever view is chosen, so cards on a hidden list are up to date when it comes back.
    // Before the first buildList() the map is empty and nothing happens.
    for (const auto& [id, card] : cards_) card->setProgress(storyState_.getEpisodeProgress(id));
    update();
}

QWidget* StoryModeScreen::currentView() const { return views_->currentWidget(); }

EpisodeCard* StoryModeScreen::card(const std::string& episodeId) const {
    // find() is used because operator[] would insert a null card for an unknown id, which
    // refresh() would then dereference. The returned pointer is good until the next buildList()
    // replaces the cards.
    const auto it = cards_.find(episodeId);
    return it == cards_.end() ? nullptr : it->second;
}

// ---- playing ----

void StoryModeScreen::playEpisode(const StoryEpisode& episode, bool skipDialogue) {
    if (closed_) return;
    // The lock is judged by the page's own copy of the progress, the same one the cards show, not
    // by asking the service again.
    if (storyState_.getEpisodeProgress(episode.id).status == EpisodeStatus::locked) {
        TransientNotice::of(this, services_.pacer).showMessage(kLockedNotice, palette::darkGrey, palette::white);
        return;
    }
    // Copied because `episode` may belong to a card, and the id is still needed after the calls
    // below.
    const std::string id = episode.id;
    // The service is told before the page opens, while storyState_ keeps its old value. The cards
    // show the change once refreshProgress() has run.
    progressService_->startEpisode(id);
    Navigator* navigator = Navigator::of(this);
    // closed_ is tested again because the calls above run code outside this class. Without a
    // navigator no page is created, though the episode has already been marked as started.
    if (closed_ || !navigator) return;
    auto* page = new StoryGameplayScreen(id, skipDialogue, services_, story_);
    // Coming back shows what the episode changed. The connection ends with
    // this page, and refreshProgress does nothing once it is closed.
    connect(page, &QObject::destroyed, this, [this] { refreshProgress(); });
    // The destroyed handler is connected before this push, so even a page that is removed at once
    // triggers the progress update. An id of "intro" gives the route name "story:intro".
    navigator->push(page, "story:" + id);
}

// The lock is not tested here. If the sheet is opened for a locked episode, choosing to play goes
// through playEpisode(), which shows the notice.
void StoryModeScreen::showEpisodeOptions(const StoryEpisode& episode) {
    if (closed_) return;
    const bool completed = storyState_.getEpisodeProgress(episode.id).status == EpisodeStatus::completed;
    std::vector<BottomSheetRow> rows = {{IconId::play, kPlayEpisode, completed ? kReplay : kStartStory}};
    // Both conditions are needed: the first episode offers the skip only after it has been
    // completed, and other completed episodes offer a replay alone.
    const bool offerSkip = completed && episode.id == kFirstStoryEpisodeId;
    if (offerSkip) rows.push_back({IconId::skip, kSkipToBattle, kSkipText});

    // The sheet answers after it closed; the episode is held by value, since
    // the list may be rebuilt meanwhile.
    auto* sheet = new BottomSheet(this, services_.clock, services_.pacer, QString::fromStdString(episode.title),
                                  QString::fromStdString(episode.description), rows,
                                  [page = QPointer<StoryModeScreen>(this), held = episode](std::optional<int> row) {
                                      // No row means the sheet was dismissed without a choice. The
                                      // QPointer turns null if the page is destroyed while the
                                      // sheet is open.
                                      if (!page || !row) return;
                                      // The index follows the order of `rows`: 0 plays with
                                      // dialogue, 1 skips it. Row 1 exists only when offerSkip
                                      // added it, so a row inserted ahead of it would change what
                                      // this test means.
                                      page->playEpisode(held, *row == 1);
                                  });
    sheet->setObjectName("episodeOptionsSheet");
    const auto buttons = sheet->findChildren<BottomSheetRowButton*>();
    for (BottomSheetRowButton* button : buttons) {
        // Rows are recognised by their text, so the names stay right whether or not the skip row
        // is present.
        if (button->text() == kPlayEpisode) button->setObjectName("sheetPlayEpisode");
        if (button->text() == kSkipToBattle) button->setObjectName("sheetSkipToBattle");
    }
    sheet->open();
}

// ---- views ----

void StoryModeScreen::buildBody() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new AppBar(storyText(AppModeConfig::isDemo() ? "story.demo_title" : "story.title"), palette::white,
                         storyListTone::bar, this);
    column->addWidget(appBar_);

    auto* body = new QWidget(this);
    views_ = new QStackedLayout(body);
    column->addWidget(body, 1);

    // Each centredView() call points this at the column of its new view, so the widgets for one
    // view must be added before the next call.
    QVBoxLayout* inside = nullptr;
    loadingView_ = centredView("storyListLoadingView", inside, body);
    inside->addWidget(new ProgressRing(loadingView_), 0, Qt::AlignHCenter);
    inside->addWidget(centredLabel(kLoadingText, 16, fontWeight::regular, palette::dimmedWhite, loadingView_));
    inside->addStretch(1);
    views_->addWidget(loadingView_);

    errorView_ = centredView("storyListErrorView", inside, body);
    // Red on the orange ground reads poorly: the error sits on a dark panel.
    auto* errorPanel = new PaintedBox(palette::atPercent(palette::black, 60), 0, 0, 12, errorView_);
    errorPanel->setMinimumWidth(kErrorPanelWidth);
    // Together with the minimum, this keeps the panel between 520 and 880 pixels wide, and a long
    // message wraps instead of stretching it.
    errorPanel->setMaximumWidth(kMaxContentWidth);
    auto* panel = new QVBoxLayout(errorPanel);
    panel->setContentsMargins(32, 24, 32, 24);
    panel->setSpacing(16);
    panel->addWidget(new IconBox(IconId::error, palette::red, 64, errorPanel), 0, Qt::AlignHCenter);
    // Starts empty; refresh() writes the message each time it selects the error view.
    errorText_ = centredLabel({}, 16, fontWeight::medium, palette::red, errorPanel);
    errorText_->setObjectName("storyListErrorText");
    panel->addWidget(errorText_);
    auto* retryButton = new PaintedButton(kRetry, {.fill = storyListTone::orangeDark, .icon = IconId::refresh},
                                          errorPanel);
    retryButton->setObjectName("storyRetryButton");
    connect(retryButton, &QAbstractButton::clicked, this, [this] { retry(); });
    panel->addWidget(retryButton, 0, Qt::AlignHCenter);
    inside->addWidget(errorPanel, 0, Qt::AlignHCenter);
    inside->addStretch(1);
    views_->addWidget(errorView_);

    emptyView_ = centredView("storyListEmptyView", inside, body);
    inside->addWidget(new IconBox(IconId::book, palette::atPercent(palette::white, 54), 80, emptyView_), 0,
                      Qt::AlignHCenter);
    inside->addWidget(centredLabel(kEmptyTitle, 20, fontWeight::bold, palette::white, emptyView_));
    inside->addWidget(centredLabel(kEmptyText, 14, fontWeight::regular, palette::dimmedWhite, emptyView_));
    inside->addStretch(1);
    views_->addWidget(emptyView_);

    // Fills the scroll area until the first buildList() swaps in the real content, so listView_
    // exists from the start and refresh() can refer to it.
    auto* placeholder = new QWidget;
    listView_ = transparentScrollArea(placeholder, body);
    listView_->setObjectName("storyListView");
    views_->addWidget(listView_);
}

void StoryModeScreen::buildList() {
    // The old cards are deleted further down, when setWidget() replaces the content. Emptying the
    // map first leaves no pointers to them, and buildEpisodeCard() fills it again.
    cards_.clear();
    const bool demo = AppModeConfig::isDemo();
    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(kSideInset, 16, kSideInset, 24);
    auto* column = new QWidget(content);
    column->setMaximumWidth(kMaxContentWidth);
    centring->addStretch(0);
    // The column has all the stretch, so it grows first, up to its maximum; what is left goes to
    // the two side spacers. With content 1200 wide, the insets leave 1168, the column takes 880
    // and each side gets 144.
    centring->addWidget(column, 1);
    centring->addStretch(0);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    rows->addWidget(buildListHeader(column));

    // Sections in the order their chapter first occurs; episodes keep theirs.
    std::vector<std::pair<std::int64_t, std::vector<StoryEpisodePtr>>> chapters;
    // Episodes of one chapter need not be adjacent. Chapters arriving as 0, 1, 0, 2 give three
    // sections, 0, 1 and 2, with two episodes in the first.
    for (const StoryEpisodePtr& episode : *episodes_) {
        auto it = std::find_if(chapters.begin(), chapters.end(),
                               [&](const auto& group) { return group.first == episode->chapter; });
        if (it == chapters.end()) {
            chapters.emplace_back(episode->chapter, std::vector<StoryEpisodePtr>{});
            // emplace_back() may move the vector's storage, so the iterator is taken afresh from
            // the new last group.
            it = std::prev(chapters.end());
        }
        it->second.push_back(episode);
    }
    for (const auto& [chapter, episodes] : chapters) rows->addWidget(buildChapterSection(chapter, episodes, column));

    if (demo) {
        rows->addSpacing(16);
        rows->addWidget(buildDemoFooter(column));
    }
    // Takes up spare height below a short list, so the sections stay together at the top.
    rows->addStretch(1);

    // setWidget deletes the content it replaces, with its cards.
    const int scrolled = listView_->verticalScrollBar()->value();
    listView_->setWidget(content);
    // Must follow setWidget(), which turns background filling on for the widget it receives. Left
    // on, it would cover the gradient painted by the page.
    content->setAutoFillBackground(false);
    listView_->verticalScrollBar()->setValue(scrolled);
}

QWidget* StoryModeScreen::buildListHeader(QWidget* parent) {
    const bool demo = AppModeConfig::isDemo();
    auto* header = new QWidget(parent);
    header->setObjectName("storyListHeader");
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    column->addWidget(new IconBox(IconId::book, palette::lightOrange, 56, header), 0, Qt::AlignHCenter);
    auto* title = centredLabel(storyText(demo ? "story.demo_title" : "story.title"), 28, fontWeight::bold,
                               palette::white, header);
    title->setObjectName("storyListTitle");
    column->addWidget(title);
    auto* description = centredLabel(storyText(demo ? "story.demo_description" : "story.description"), 15,
                                     fontWeight::regular, palette::dimmedWhite, header);
    description->setObjectName("storyListDescription");
    column->addWidget(description);
    // The notice belongs to demo mode alone; otherwise the header ends with the description.
    if (demo) {
        auto* notice = new PaintedBox(palette::atPercent(palette::orange, 20), palette::atPercent(palette::orange, 50),
                                      1, 8, header);
        notice->setObjectName("storyDemoNotice");
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(new IconBox(IconId::info, palette::lightOrange, 20, notice), 0, Qt::AlignVCenter);
        auto* text = listLabel(storyText("story.demo_coming_soon"), 14, fontWeight::regular, palette::white, notice);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addSpacing(4);
        column->addWidget(notice);
    }
    return header;
}

QWidget* StoryModeScreen::buildChapterSection(std::int64_t chapter, const std::vector<StoryEpisodePtr>& episodes,
                                              QWidget* parent) {
    auto* section = new QWidget(parent);
    // Unique within the list, because buildList() makes one section per chapter number.
    section->setObjectName("chapterSection_" + QString::number(chapter));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(kCardGap);

    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(12);
    auto* label = listLabel(chapterLabel(chapter), 13, fontWeight::bold, palette::lightOrange, section);
    label->setObjectName("chapterLabel_" + QString::number(chapter));
    headerRow->addWidget(label);
    auto* line = new PaintedBox(storyListTone::chapterLine, 0, 0, 0, section);
    line->setFixedHeight(1);
    // The stretch lets the thin line fill the row from the end of the label to the right edge,
    // whatever the label's length.
    headerRow->addWidget(line, 1, Qt::AlignVCenter);
    column->addLayout(headerRow);

    for (const StoryEpisodePtr& episode : episodes) column->addWidget(buildEpisodeCard(episode, section));
    return section;
}

EpisodeCard* StoryModeScreen::buildEpisodeCard(const StoryEpisodePtr& episode, QWidget* parent) {
    auto* card = new EpisodeCard(episode, services_.pacer, parent);
    // The card starts out with the current progress, so it is right before the refresh() that
    // follows the build.
    card->setProgress(storyState_.getEpisodeProgress(episode->id));
    // The card is both sender and captured pointer, so the connection ends with it and the pointer
    // cannot outlive it. The episode is read when the signal arrives.
    connect(card, &EpisodeCard::playRequested, this, [this, card] { playEpisode(card->episode()); });
    connect(card, &EpisodeCard::optionsRequested, this, [this, card] { showEpisodeOptions(card->episode()); });
    // If two episodes shared an id, both cards would be on the list, but card() and refresh()
    // would reach only the later one.
    cards_.insert_or_assign(episode->id, card);
    return card;
}

QWidget* StoryModeScreen::buildDemoFooter(QWidget* parent) {
    auto* footer = new QWidget(parent);
    footer->setObjectName("storyDemoFooter");
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* online = new PaintedBox(palette::atPercent(palette::blue, 15), palette::atPercent(palette::blue, 40), 1, 12,
                                  footer);
    online->setObjectName("storyOnlineBox");
    auto* onlineColumn = new QVBoxLayout(online);
    onlineColumn->setContentsMargins(20, 20, 20, 20);
    onlineColumn->setSpacing(8);
    // Equal stretches on both sides keep the pair of icons centred.
    auto* icons = new QHBoxLayout;
    icons->setSpacing(8);
    icons->addStretch(1);
    icons->addWidget(new IconBox(IconId::wifiOff, palette::lightBlue, 32, online));
    icons->addWidget(new IconBox(IconId::wifi, palette::lightBlue, 32, online));
    icons->addStretch(1);
    onlineColumn->addLayout(icons);
    onlineColumn->addWidget(
        centredLabel(storyText("story.demo_offline_title"), 18, fontWeight::bold, palette::white, online));
    onlineColumn->addWidget(
        centredLabel(storyText("story.demo_offline_message"), 14, fontWeight::regular, palette::dimmedWhite, online));
    onlineColumn->addSpacing(4);
    onlineColumn->addWidget(buildOnlineBenefitItem(IconId::gift, kEarnRewards, online));
    onlineColumn->addWidget(buildOnlineBenefitItem(IconId::sync, kSyncProgress, online));
    onlineColumn->addWidget(buildOnlineBenefitItem(IconId::leaderboard, kLeaderboards, online));
    column->addWidget(online);

    auto* full = new PaintedBox(palette::atPercent(palette::purple, 18), palette::atPercent(palette::purple, 45), 1,
                                12, footer);
    full->setObjectName("storyFullGameBox");
    auto* fullColumn = new QVBoxLayout(full);
    fullColumn->setContentsMargins(20, 20, 20, 20);
    fullColumn->setSpacing(8);
    fullColumn->addWidget(new IconBox(IconId::stars, palette::amberLight, 36, full), 0, Qt::AlignHCenter);
    fullColumn->addWidget(
        centredLabel(storyText("story.demo_banner_title"), 18, fontWeight::bold, palette::white, full));
    fullColumn->addWidget(
        centredLabel(storyText("story.demo_banner_message"), 14, fontWeight::regular, palette::dimmedWhite, full));
    fullColumn->addSpacing(4);
    fullColumn->addWidget(buildDemoFeatureItem(IconId::group, kOpponents, full));
    fullColumn->addWidget(buildDemoFeatureItem(IconId::map, kCampaign, full));
    fullColumn->addWidget(buildDemoFeatureItem(IconId::sparkles, kUnlockCards, full));
    fullColumn->addWidget(buildDemoFeatureItem(IconId::branchingTree, kBranching, full));
    column->addWidget(full);
    return footer;
}

// Differs from buildOnlineBenefitItem() only in the icon colour, which matches the stars at the
// top of its box.
QWidget* StoryModeScreen::buildDemoFeatureItem(IconId icon, const QString& text, QWidget* parent) {
    return iconTextItem(icon, palette::amberLight, text, parent);
}

QWidget* StoryModeScreen::buildOnlineBenefitItem(IconId icon, const QString& text, QWidget* parent) {
    return iconTextItem(icon, palette::lightBlue, text, parent);
}

void StoryModeScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient starts below the app bar and runs to the bottom edge: with a page 800 high and
    // a bar of 56, it covers 744 pixels from y = 56. The list shows it through because its content
    // does not fill its background.
    paintPageGradient(painter, QRectF(0, appBar_->height(), width(), height() - appBar_->height()),
                      storyListTone::gradientTop, palette::black);
}

}  // namespace veyra
