/*
 * Builds the deck builder's screen around one controller: an app bar with the deck's name, size
 * and buttons, and under it a stack of a loading, an error and a working page. Buttons and dialogs
 * call the controller, and its changed signal runs refresh(), which rereads the draft, picks the
 * page and then creates, updates or drops the card preview. The working page sets browser and deck
 * panel side by side, or behind two tabs when it is narrow. Dialogs answer through callbacks that
 * may run much later, so these check that the screen is still shown before they act. The views
 * refer to the controller, so the destructor removes them before it goes.
 */
#include "ui/screens/decks/deck_builder_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/clock.h"
#include "decks/deck_builder_controller.h"
#include "ui/screens/decks/browser/card_browser_panel.h"
#include "ui/screens/decks/browser/card_preview_overlay.h"
#include "ui/screens/decks/deck_dialogs.h"
#include "ui/screens/decks/deck_panel.h"
#include "ui/screens/decks/deck_panel_look.h"
#include "ui/screens/decks/deck_panel_widgets.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/screen_lifetime.h"
#include "ui/kit/text/fitted_text.h"
#include "ui/kit/text/shown_text.h"

namespace veyra {

namespace {

constexpr std::uint32_t kScreenBackground = 0xFF121212;
constexpr std::uint32_t kAppBarBackground = 0xFF1E1E1E;
constexpr std::uint32_t kNoticeRed = palette::redDark;
constexpr std::uint32_t kNoticeGreen = deckTone::green700;

// The rounded pill of the app bar: name, size and validity.
class DeckPill : public QWidget {
public:
    explicit DeckPill(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(palette::atPercent(palette::white, 10)));
        // Half the height as radius makes both ends full half circles: 15 at the pill's fixed
        // height of 30.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

// The fill is transparent because MobileTabbedLayout paints the strip behind both tabs; being
// selected changes the text colour and nothing else.
ButtonLook tabLook(IconId icon, bool selected) {
    return {.fill = palette::transparent,
            .textColor = selected ? palette::blue : palette::grey,
            .radius = 0,
            .padding = {8, 0, 8, 0},
            .icon = icon,
            .iconSize = 18,
            .iconGap = 6};
}

}  // namespace

MobileTabbedLayout::MobileTabbedLayout(QWidget* parent) : QWidget(parent) {
    setObjectName("deckBuilderTabs");
    // The starting looks are given here, since setCurrentTab() restyles the tabs on a change only.
    browse_ = new PaintedButton("Browse", tabLook(IconId::grid, true), this);
    browse_->setObjectName("browseTab");
    deck_ = new PaintedButton("Deck", tabLook(IconId::list, false), this);
    deck_->setObjectName("deckTab");
    connect(browse_, &PaintedButton::clicked, this, [this] { setCurrentTab(browse); });
    connect(deck_, &PaintedButton::clicked, this, [this] { setCurrentTab(deck); });
}

// current_ is set before the signal goes out, so a listener that asks for the current tab gets the
// new one. The early return also ends the nested call that DeckBuilderBody::arrange() can cause.
void MobileTabbedLayout::setCurrentTab(int tab) {
    if (tab == current_) return;
    current_ = tab;
    applyLooks();
    Q_EMIT currentChanged(tab);
}

void MobileTabbedLayout::applyLooks() {
    browse_->setLook(tabLook(IconId::grid, current_ == browse));
    deck_->setLook(tabLook(IconId::list, current_ == deck));
    update();
}

void MobileTabbedLayout::resizeEvent(QResizeEvent*) {
    const int half = width() / 2;
    // The buttons stop two pixels above the bottom, where paintEvent() draws the underline.
    browse_->setGeometry(0, 0, half, kHeight - 2);
    // The right tab takes the odd pixel: a width of 361 is split into 180 and 181. The underline
    // is split in the same way.
    deck_->setGeometry(half, 0, width() - half, kHeight - 2);
}

void MobileTabbedLayout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(kAppBarBackground));
    const int half = width() / 2;
    const QRect underline = current_ == browse ? QRect(0, kHeight - 2, half, 2) : QRect(half, kHeight - 2, width() - half, 2);
    painter.fillRect(underline, argbColor(palette::blue));
}

DeckBuilderBody::DeckBuilderBody(QWidget* browser, DeckPanel* panel, QWidget* parent)
    : QWidget(parent), browser_(browser), panel_(panel) {
    setObjectName("deckBuilderBody");
    // Both arrive without a parent; from here on they are this widget's children and are deleted
    // with it.
    browser_->setParent(this);
    panel_->setParent(this);
    tabs_ = new MobileTabbedLayout(this);
    tabs_->hide();
    connect(tabs_, &MobileTabbedLayout::currentChanged, this, [this] { arrange(); });
}

// Tested from the widest down, so a width equal to a limit belongs to the wider layout.
DeckBuilderBody::Layout DeckBuilderBody::layoutFor(int width) {
    if (width >= kWideFrom) return Layout::wide;
    if (width >= kMediumFrom) return Layout::medium;
    return Layout::tabs;
}

void DeckBuilderBody::resizeEvent(QResizeEvent*) { arrange(); }

// Places everything for the current width and tab. It runs on each resize and tab change, and
// running it twice in a row gives the same result.
void DeckBuilderBody::arrange() {
    // If "Deck" was the current tab, the setCurrentTab() call below signals and runs arrange()
    // again inside this call, while layout_ still holds the old layout. The inner call finds
    // "Browse" already current, so it goes no deeper; it does the whole placing, and this call
    // then repeats it with the same outcome.
    const Layout next = layoutFor(width());
    // Coming back to the narrow width starts again on "Browse".
    if (next == Layout::tabs && layout_ != Layout::tabs) tabs_->setCurrentTab(MobileTabbedLayout::browse);
    layout_ = next;
    const int w = width();
    const int h = height();
    if (layout_ == Layout::tabs) {
        // An empty rectangle tells paintEvent() to draw no divider.
        divider_ = {};
        tabs_->setGeometry(0, 0, w, MobileTabbedLayout::kHeight);
        tabs_->show();
        const QRect below(0, MobileTabbedLayout::kHeight, w, std::max(0, h - MobileTabbedLayout::kHeight));
        const bool onDeck = tabs_->currentTab() == MobileTabbedLayout::deck;
        // Both views get the same place even though one is hidden, so the hidden one already has
        // its size when its tab is chosen.
        browser_->setGeometry(below);
        panel_->setGeometry(below);
        browser_->setVisible(!onDeck);
        panel_->setVisible(onDeck);
    } else {
        tabs_->hide();
        // One pixel goes to the divider, then the panel takes two fifths of the rest, rounded
        // down. In the wide layout 1201 pixels would give a panel of 480 and a browser of 720. In
        // the medium layout the panel's width is fixed and the browser takes up the change.
        const int panelWidth = layout_ == Layout::wide ? (w - 1) * 2 / 5 : kMediumPanelWidth;
        const int browserWidth = std::max(0, w - 1 - panelWidth);
        browser_->setGeometry(0, 0, browserWidth, h);
        divider_ = QRect(browserWidth, 0, 1, h);
        panel_->setGeometry(browserWidth + 1, 0, panelWidth, h);
        browser_->show();
        panel_->show();
    }
    // The divider is painted by this widget and not by a child, so moving it needs a repaint.
    update();
}

void DeckBuilderBody::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(kScreenBackground));
    if (!divider_.isEmpty()) painter.fillRect(divider_, argbColor(deckTone::divider));
}

// The null controller makes the other constructor create its own.
DeckBuilderScreen::DeckBuilderScreen(const ScreenServices& services, QWidget* parent)
    : DeckBuilderScreen(services, nullptr, parent) {}

DeckBuilderScreen::DeckBuilderScreen(const ScreenServices& services, std::unique_ptr<DeckBuilderController> controller,
                                     QWidget* parent)
    : QWidget(parent), services_(services), controller_(std::move(controller)) {
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    // Must happen before the panels are built, as they are given a reference to the controller.
    if (!controller_) controller_ = std::make_unique<DeckBuilderController>();
    lifetime_ = new ScreenLifetime(this);
    setObjectName("deckBuilderScreen");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildAppBar();
    column->addWidget(appBar_);

    pages_ = new QStackedWidget(this);
    loadingPage_ = new QWidget(pages_);
    auto* loading = new QVBoxLayout(loadingPage_);
    loading->addStretch(1);
    loading->addWidget(new ProgressRing(loadingPage_), 0, Qt::AlignHCenter);
    loading->addWidget(deckLabel(kLoadingText, 14, fontWeight::regular, palette::lightGreyText, loadingPage_), 0,
                       Qt::AlignHCenter);
    loading->addStretch(1);
    pages_->addWidget(loadingPage_);

    errorPage_ = new QWidget(pages_);
    auto* error = new QVBoxLayout(errorPage_);
    error->setSpacing(12);
    error->addStretch(1);
    error->addWidget(new IconBox(IconId::error, palette::red, 48, errorPage_), 0, Qt::AlignHCenter);
    errorText_ = deckLabel({}, 14, fontWeight::regular, palette::red, errorPage_);
    errorText_->setObjectName("deckErrorText");
    errorText_->setWordWrap(true);
    errorText_->setAlignment(Qt::AlignCenter);
    error->addWidget(errorText_);
    auto* retry = new PaintedButton("Retry", {.icon = IconId::refresh}, errorPage_);
    retry->setObjectName("deckRetryButton");
    error->addWidget(retry, 0, Qt::AlignHCenter);
    error->addStretch(1);
    pages_->addWidget(errorPage_);
    // Nothing is switched here: the page changes when the controller reports a change and
    // refresh() runs.
    connect(retry, &PaintedButton::clicked, this, [this] { controller_->retry(); });

    // The panel and the browser are made without a parent because DeckBuilderBody adopts them just
    // below.
    auto* panel = new DeckPanel(*controller_, services_.clock, services_.pacer);
    auto* browser = new CardBrowserPanel(*controller_, services_.pacer, services_.clock);
    body_ = new DeckBuilderBody(browser, panel, pages_);
    pages_->addWidget(body_);
    column->addWidget(pages_, 1);

    connect(controller_.get(), &DeckBuilderController::changed, this, &DeckBuilderScreen::refresh);
    // Nothing has been signalled yet, so the first state is read by hand.
    refresh();
    // The first picture is the loading view; the catalogue loads once the
    // event loop runs again.
    QMetaObject::invokeMethod(this, [this] { controller_->initialize(); }, Qt::QueuedConnection);
}

// Child widgets would normally be deleted in the base class's destructor, which runs after the
// members, controller_ among them, are gone. Deleting the app bar and the pages here keeps the
// controller alive for as long as the views are. A preview overlay is a child of the body and goes
// with the pages.
DeckBuilderScreen::~DeckBuilderScreen() {
    // The views hold the controller: they go first.
    disconnectFullscreenAware();
    // Comes before the deletes, so that a change signalled during the teardown cannot run
    // refresh() on widgets that no longer exist.
    if (controller_) controller_->disconnect(this);
    delete appBar_;
    delete pages_;
}

void DeckBuilderScreen::buildAppBar() {
    appBar_ = new AppBar("Deck Builder", palette::white, kAppBarBackground, this);
    setPlainToolTip(appBar_->backButton(), "Back to Menu");
    appBar_->setBackAction([this] { confirmExit(); });

    auto* pill = new DeckPill;
    pill->setObjectName("deckPill");
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 4, 10, 4);
    row->setSpacing(8);
    pillName_ = new FittedText({}, pill);
    // The name is the one part of the row that stretches and may shrink to 24 pixels, so a long
    // name gives way while the count and the icon keep their room.
    pillName_->setMinimumWidth(24);
    pillName_->setFont(kitFont(KitFamily::sans, 13, fontWeight::medium));
    pillName_->setTextColor(palette::white);
    pillName_->setObjectName("deckPillName");
    row->addWidget(pillName_, 1);
    pillCount_ = deckLabel({}, 12, fontWeight::bold, palette::orange, pill);
    pillCount_->setObjectName("deckPillCount");
    row->addWidget(pillCount_);
    pillIcon_ = new IconBox(IconId::warning, palette::orange, 16, pill);
    row->addWidget(pillIcon_);
    pill->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pill->setFixedHeight(30);
    // Keeps a long name from widening the pill without end.
    pill->setMaximumWidth(360);
    appBar_->setTitleAccessory(pill);

    newButton_ = appBar_->addTextButton(IconId::newNote, "NEW", palette::green, "newDeckButton");
    loadButton_ = appBar_->addTextButton(IconId::folderOpen, "LOAD", palette::blue, "loadDeckButton");
    saveButton_ = appBar_->addTextButton(IconId::disk, "SAVE", palette::amber, "saveDeckButton");
    connect(newButton_, &PaintedButton::clicked, this, [this] { confirmNewDeck(); });
    connect(loadButton_, &PaintedButton::clicked, this, [this] { showLoadDialog(); });
    connect(saveButton_, &PaintedButton::clicked, this, [this] { showSaveDialog(); });
}

QString DeckBuilderScreen::pillName() const { return pillName_->text(); }
QString DeckBuilderScreen::pillCountText() const { return pillCount_->text(); }

bool DeckBuilderScreen::isShown() const { return lifetime_->isShown(); }

// Rebuilds what the screen shows from the controller alone, so it can be called at any time and
// any number of times. With no draft it shows the default name, a count of zero and the warning
// icon, and "SAVE" is disabled.
void DeckBuilderScreen::refresh() {
    const DeckDraft* draft = controller_->draft();
    const std::int64_t total = draft ? draft->totalCards() : 0;
    pillName_->setText(shownText(draft ? draft->deckName : std::string(kDefaultDeckName)));
    pillCount_->setText(QString::fromStdString(cardsText(total)));
    pillCountColor_ = deckSizeColor(total);
    pillCount_->setTextColor(pillCountColor_);
    pillValid_ = draft && draft->isValid();
    pillIcon_->setIcon(pillValid_ ? IconId::checkCircle : IconId::warning, pillValid_ ? palette::green : palette::orange);

    // Asked separately from isValid(): the pill's icon and the save button follow two different
    // rules of the draft.
    const bool canSave = draft && draft->canSave();
    saveButton_->setEnabled(canSave);
    // The look is copied, given its new text colour and set again, so the icon and the other
    // settings from addTextButton() stay as they were.
    ButtonLook save = saveButton_->look();
    save.textColor = canSave ? palette::amber : palette::grey;
    saveButton_->setLook(save);

    // Loading is tested first, so an error still held from an earlier attempt does not hide the
    // loading page during a retry.
    if (controller_->isLoading()) {
        pages_->setCurrentWidget(loadingPage_);
    } else if (controller_->error()) {
        errorText_->setText(QString::fromStdString(*controller_->error()));
        pages_->setCurrentWidget(errorPage_);
    } else {
        pages_->setCurrentWidget(body_);
    }
    // Has to come last, because it reads which page is current.
    refreshOverlay();
}

// Brings the overlay in line with the controller's preview: drops one that is no longer wanted or
// shows another card, updates one that still fits, and makes one when none is there.
void DeckBuilderScreen::refreshOverlay() {
    const CardPtr& card = controller_->previewCard();
    // The preview lies over the body, so it is not wanted on the loading or error page even if the
    // controller still has a card to preview.
    const bool wanted = pages_->currentWidget() == body_ && controller_->isPreviewVisible() && card;
    auto* overlay = qobject_cast<CardPreviewOverlay*>(overlay_.data());
    if (overlay && (!wanted || overlay->card() != card)) {
        // It may be the overlay whose button led here: it goes once that
        // event is over.
        overlay->hide();
        overlay->deleteLater();
        // deleteLater() leaves the object alive until control returns to the event loop.
        // Forgetting it now keeps a refresh in between from taking it for the current overlay, and
        // lets a new one be made below in the same call.
        overlay_ = nullptr;
        overlay = nullptr;
    }
    if (!wanted) return;
    if (overlay) {
        // Done on every refresh, even for the same card, because the number of copies or the draft
        // itself may have changed.
        overlay->setDraft(controller_->draft());
        return;
    }
    // The close callback does not touch the overlay: it tells the controller, and the overlay goes
    // when this method next finds it unwanted.
    overlay = new CardPreviewOverlay(
        card, controller_->draft(), [this] { controller_->hideCardPreview(); },
        [this] {
            // The card is read again at the moment of the click and may be null by then, in which
            // case nothing is added.
            if (const CardPtr& shown = controller_->previewCard()) controller_->addCard(*shown);
        },
        body_);
    overlay->setObjectName("cardPreviewOverlay");
    overlay->show();
    overlay->raise();
    overlay_ = overlay;
}

// `page` is the widget the notice appears over: the screen itself, or a dialog's layer when the
// message belongs to an open dialog.
void DeckBuilderScreen::showNotice(QWidget* page, const QString& text, std::uint32_t fill) {
    if (!isShown()) return;
    TransientNotice::of(page, services_.pacer).showMessage(text, fill, palette::white);
}

void DeckBuilderScreen::confirmExit() {
    // A deck just loaded or saved and not changed since has nothing to lose.
    if (!controller_->hasUnsavedChanges()) {
        goBack(this);
        return;
    }
    askDeckConfirm(this, "Leave Deck Builder?", "You have unsaved changes. Are you sure you want to leave?", "Cancel",
                   "Leave", false, [this](bool yes) {
                       // The answer comes after this method has returned, and the screen may have
                       // been left in the meantime, so a "yes" counts only while it is still
                       // shown.
                       if (yes && isShown()) goBack(this);
                   });
}

void DeckBuilderScreen::confirmNewDeck() {
    const DeckDraft* draft = controller_->draft();
    // A draft without cards is replaced without a question, even if it has been given a name.
    if (!draft || draft->totalCards() == 0) {
        controller_->newDeck();
        return;
    }
    askDeckConfirm(this, "Create New Deck?", "This will clear your current deck. Continue?", "Cancel",
                   "Clear & Create New", false, [this](bool yes) {
                       if (yes && isShown()) controller_->newDeck();
                   });
}

void DeckBuilderScreen::showSaveDialog() {
    const DeckDraft* draft = controller_->draft();
    // The field takes no more than the builder accepts; a longer stored name
    // comes in cut to that.
    const QString initial =
        leadingText(draft ? draft->deckName : std::string(kDefaultDeckName), DeckDraft::kMaxNameLength);
    // An empty answer means that no name was given, and nothing is changed then.
    openSaveDeckDialog(this, initial, [this](std::optional<std::string> name) {
        if (!name || !isShown()) return;
        // The name goes into the draft before the save, and it is not put back here if the save
        // fails.
        controller_->setDeckName(*name);
        if (controller_->saveDeck()) {
            // The shortening is for the notice alone; the deck was saved under the name as given.
            showNotice(this, "Deck \"" + shownText(*name, kShownNameInTextChars) + "\" saved successfully",
                       kNoticeGreen);
        } else {
            // The controller's own reason is shown when it has one, and the general message
            // otherwise.
            const std::optional<std::string>& refusal = controller_->saveRefusal();
            showNotice(this, refusal ? QString::fromStdString(*refusal) : QString("Failed to save deck"), kNoticeRed);
        }
    });
}

// The list is read anew each time the dialog is asked for, and the dialog opens only if there is
// at least one deck to show.
void DeckBuilderScreen::showLoadDialog() {
    std::vector<SqlRow> decks = controller_->getAllDecks();
    if (controller_->deckListError()) {
        // A list that could not be read is not an empty one.
        showNotice(this, "Failed to load saved decks", kNoticeRed);
        return;
    }
    if (decks.empty()) {
        showNotice(this, "No saved decks found", palette::orange);
        return;
    }
    // The first callback deletes a deck and returns how that went, the second reports a failed
    // delete, and the last gets the chosen name or nothing. The list is moved into the dialog and
    // must not be used here afterwards; the time is taken once, as the dialog opens.
    openLoadDeckDialog(
        this, std::move(decks), [this](const std::string& name) { return controller_->deleteDeck(name); },
        services_.clock.nowMicros(),
        // Told over the dialog, which stays open with the row.
        [this](ModalLayer* layer, const std::string&) { showNotice(layer, "Failed to delete deck", kNoticeRed); },
        [this](std::optional<std::string> name) {
            if (!name || !isShown()) return;
            // On success the new name, count and icon are not set here: they come from refresh(),
            // and this adds just the notice.
            if (controller_->loadDeck(*name)) {
                showNotice(this, "Deck \"" + shownText(*name, kShownNameInTextChars) + "\" loaded", kNoticeGreen);
            } else {
                showNotice(this, "Failed to load deck", kNoticeRed);
            }
        });
}

}  // namespace veyra
