/*
 * Shows the controller's draft as card rows gathered under type headers, or a hint when the draft
 * has none. DeckList::refresh is the only place that arranges rows: it groups the draft's cards,
 * reuses the row and group widgets kept in two maps, and retires those with no match left. Data
 * runs one way: a row's button calls the controller and leaves its own count alone, and new
 * numbers arrive with the next refresh, which passes them through setCard and setGroup. Reusing
 * widgets lets a row keep its hover state across refreshes.
 */
#include "ui/screens/decks/deck_list.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <set>

#include "decks/deck_builder_controller.h"
#include "ui/screens/decks/deck_dialogs.h"
#include "ui/screens/decks/deck_look.h"
#include "ui/screens/decks/deck_panel_widgets.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/paint/styles.h"

namespace veyra {

namespace {

// Used for the buttons' size, their placing in resizeEvent and the room paintEvent leaves for
// them, so the three stay in step.
constexpr int kButtonSide = 24;
// The strip is painted, not laid out: CardTypeGroup reserves this height through its layout's top
// margin.
constexpr int kHeaderHeight = 30;

// An id of "c1" with the prefix "deckEntry_" gives "deckEntry_c1", so a row and its buttons can be
// found by card.
QString entryName(const char* prefix, const std::string& id) { return prefix + QString::fromStdString(id); }

// Takes a widget out of whatever layout holds it and deletes it once the
// event that led here (a click on one of its own buttons) has finished.
void retire(QWidget* widget) {
    // Deletion comes only once control is back in the event loop, so the widget is hidden now to
    // leave the screen at once.
    widget->hide();
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout()) parent->layout()->removeWidget(widget);
    widget->deleteLater();
}

}  // namespace

// The row starts without a card. Its handlers and paintEvent check card_ for that, and applyLooks
// hides "remove all" because copies_ is still 0.
DeckCardEntry::DeckCardEntry(DeckBuilderController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    removeAll_ = roundIconButton(IconId::sweep, palette::white, palette::orange, kButtonSide, {}, this);
    removeOne_ = roundIconButton(IconId::minusCircle, palette::grey, palette::transparent, kButtonSide, {}, this);
    connect(removeAll_, &PaintedButton::clicked, this, [this] {
        if (card_) controller_.removeAllCopies(card_->id);
    });
    connect(removeOne_, &PaintedButton::clicked, this, [this] {
        if (card_) controller_.removeCard(card_->id);
    });
    applyLooks();
}

// Takes a card that must not be null. The pointer and count are replaced on each call, while
// object names are set again only when the id differs; DeckList keys rows by id, so there that
// happens on a row's first card.
void DeckCardEntry::setCard(const CardPtr& card, std::int64_t copies) {
    const bool renamed = !card_ || card_->id != card->id;
    card_ = card;
    copies_ = copies;
    if (renamed) {
        setObjectName(entryName("deckEntry_", card->id));
        removeAll_->setObjectName(entryName("removeAllButton_", card->id));
        removeOne_->setObjectName(entryName("removeOneButton_", card->id));
    }
    setPlainToolTip(removeAll_, QString::fromStdString(removeAllToolTip(copies)));
    applyLooks();
    update();
}

// Derives both buttons' looks from hovered_ and copies_, so it must run after either changes.
// "Remove all" needs at least two copies, since with one it would do the same as "remove one",
// which stays visible and merely turns red on hover.
void DeckCardEntry::applyLooks() {
    removeAll_->setVisible(hovered_ && copies_ > 1);
    ButtonLook one = removeOne_->look();
    one.textColor = hovered_ ? palette::red : palette::grey;
    one.fill = hovered_ ? palette::atPercent(deckTone::red900, 60) : palette::transparent;
    removeOne_->setLook(one);
}

// The early return saves a relayout of looks and a repaint when the state is unchanged.
void DeckCardEntry::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    applyLooks();
    update();
}

void DeckCardEntry::enterEvent(QEnterEvent*) { setHovered(true); }
void DeckCardEntry::leaveEvent(QEvent*) { setHovered(false); }

// Acts on release and only inside the row, so pressing and then dragging off cancels the click.
void DeckCardEntry::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && card_)
        controller_.showCardPreview(card_);
}

// The buttons sit in no layout, so they are placed by hand from the right edge. At width 240 and
// height 36, "remove one" starts at x 210 and "remove all" at 182, 4 pixels apart, both at y 6.
void DeckCardEntry::resizeEvent(QResizeEvent*) {
    const int y = (height() - kButtonSide) / 2;
    removeOne_->move(width() - 6 - kButtonSide, y);
    removeAll_->move(width() - 6 - 2 * kButtonSide - 4, y);
}

void DeckCardEntry::paintEvent(QPaintEvent*) {
    if (!card_) return;
    // Painting goes from both ends inward: badge and dot from the left, copies from the right, and
    // the name gets what is left between them.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(hovered_ ? deckTone::divider : deckTone::grey850));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 6, 6);

    // Cost badge.
    const QRectF badge(8, (height() - 22) / 2.0, 22, 22);
    painter.setBrush(argbColor(palette::blueDark));
    painter.drawRoundedRect(badge, 4, 4);
    paintText(painter, badge, QString::number(card_->cost),
              styles::textStyle(kitFont(KitFamily::sans, 11, fontWeight::bold), palette::white, Qt::AlignCenter));
    // Karma dot.
    painter.setBrush(argbColor(deckKarmaColor(card_->karma)));
    // The badge spans x 8 to 30, so the dot is centred at 40 and the name starts at 50.
    painter.drawEllipse(QPointF(badge.right() + 10, height() / 2.0), 4, 4);
    // Copies, right-aligned before the buttons' room.
    const QFont copiesFont = kitFont(KitFamily::sans, 12, fontWeight::bold);
    const QString copies = "x" + QString::number(copies_);
    const double copiesWidth = QFontMetricsF(copiesFont).horizontalAdvance(copies) + 2;
    // Room for both buttons is kept even while "remove all" is hidden, so the count does not jump
    // on hover. At width 240 this is 176, 6 pixels left of that button.
    const double copiesRight = width() - 6 - 2 * kButtonSide - 10;
    paintText(painter, QRectF(copiesRight - copiesWidth, 0, copiesWidth, height()), copies,
              styles::textStyle(copiesFont, palette::grey));
    const double nameLeft = badge.right() + 20;
    // On a narrow row the remaining width could turn negative, so it is held at 0.
    paintText(painter, QRectF(nameLeft, 0, std::max(0.0, copiesRight - copiesWidth - 6 - nameLeft), height()),
              QString::fromStdString(card_->name), styles::textStyle(kitFont(KitFamily::sans, 13), palette::white));
}

CardTypeGroup::CardTypeGroup(QWidget* parent) : QWidget(parent) {
    rows_ = new QVBoxLayout(this);
    // The top margin of 32 keeps the rows below the header strip that paintEvent draws.
    rows_->setContentsMargins(0, kHeaderHeight + 2, 0, 0);
    rows_->setSpacing(2);
}

// Replaces the group's whole content. Taking items out of the layout deletes only the layout
// items, and the row widgets live on to be added again in the order given.
void CardTypeGroup::setGroup(const std::string& key, std::int64_t total, const std::vector<DeckCardEntry*>& entries) {
    key_ = key;
    look_ = cardGroupLook(key);
    total_ = total;
    setObjectName("cardTypeGroup_" + QString::fromStdString(key));
    while (rows_->count() > 0) delete rows_->takeAt(0);
    for (DeckCardEntry* entry : entries) {
        // A row may come from DeckList or from another group. Changing a widget's parent hides it,
        // hence the show() below.
        entry->setParent(this);
        rows_->addWidget(entry);
        entry->show();
    }
    update();
}

void CardTypeGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip(0, 0, width(), kHeaderHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(palette::atPercent(look_.color, 20)));
    painter.drawRoundedRect(strip, 6, 6);
    paintIcon(painter, look_.icon, QRectF(8, 7, 16, 16), argbColor(look_.color));
    const QFont labelFont = kitFont(KitFamily::sans, 13, fontWeight::bold);
    const QString label = QString::fromStdString(look_.label);
    const double labelWidth = QFontMetricsF(labelFont).horizontalAdvance(label) + 2;
    paintText(painter, QRectF(30, 0, labelWidth, kHeaderHeight), label, styles::textStyle(labelFont, look_.color));
    paintText(painter, QRectF(30 + labelWidth + 6, 0, 80, kHeaderHeight), "(" + QString::number(total_) + ")",
              styles::textStyle(kitFont(KitFamily::sans, 12), palette::grey));
}

// Builds both boxes, the card list and the empty hint, once; refresh then shows one of them. It
// must come last here, as it uses all the widgets made above.
DeckList::DeckList(DeckBuilderController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    setObjectName("deckList");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    cardsBox_ = new DeckBox(deckTone::grey900, palette::transparent, 8, this);
    auto* cards = new QVBoxLayout(cardsBox_);
    cards->setContentsMargins(10, 10, 10, 10);
    cards->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(new IconBox(IconId::list, palette::blue, 18, cardsBox_));
    title->addWidget(deckLabel("Cards in Deck", 14, fontWeight::bold, palette::white, cardsBox_));
    title->addStretch(1);
    clearAll_ = new PaintedButton("Clear All",
                                  {.fill = palette::red,
                                   .textColor = palette::white,
                                   .radius = 6,
                                   .fontPixelSize = 11,
                                   .padding = {8, 3, 8, 3},
                                   .icon = IconId::clearAll,
                                   .iconSize = 14,
                                   .iconGap = 4},
                                  cardsBox_);
    clearAll_->setObjectName("clearAllButton");
    title->addWidget(clearAll_);
    cards->addLayout(title);
    groupColumn_ = new QVBoxLayout;
    groupColumn_->setSpacing(8);
    cards->addLayout(groupColumn_);
    column->addWidget(cardsBox_);

    emptyBox_ = new DeckBox(deckTone::grey900, palette::transparent, 8, this);
    emptyBox_->setObjectName("deckListEmpty");
    auto* empty = new QVBoxLayout(emptyBox_);
    empty->setContentsMargins(16, 24, 16, 24);
    empty->setSpacing(6);
    empty->addWidget(new IconBox(IconId::emptyTray, palette::grey, 40, emptyBox_), 0, Qt::AlignHCenter);
    empty->addWidget(deckLabel("No cards in deck yet", 14, fontWeight::medium, palette::grey, emptyBox_), 0,
                     Qt::AlignHCenter);
    empty->addWidget(deckLabel("Click cards in the browser to add them", 11, fontWeight::regular, deckTone::grey600,
                               emptyBox_),
                     0, Qt::AlignHCenter);
    column->addWidget(emptyBox_);

    connect(clearAll_, &PaintedButton::clicked, this, [this] { confirmClearDeck(); });
    refresh();
}

void DeckList::refresh() {
    const DeckDraft* draft = controller_.draft();
    // No draft is treated as a draft without groups: all rows and groups are retired and the empty
    // box shows.
    const std::vector<DeckGroup> groups = draft ? groupDeckCards(*draft) : std::vector<DeckGroup>{};
    std::set<std::string> liveIds;
    std::set<std::string> liveKeys;
    while (groupColumn_->count() > 0) delete groupColumn_->takeAt(0);
    // The column has just been emptied of layout items, so adding the groups again in this order
    // sets the order on screen.
    for (const DeckGroup& group : groups) {
        std::vector<DeckCardEntry*> rows;
        for (const auto& [card, copies] : group.entries) {
            // A reference into the map: a new id yields a null slot, and storing the new row
            // through it also records it. The same holds for groupsByKey_ below.
            DeckCardEntry*& entry = entriesById_[card->id];
            if (!entry) entry = new DeckCardEntry(controller_, this);
            entry->setCard(card, copies);
            rows.push_back(entry);
            liveIds.insert(card->id);
        }
        CardTypeGroup*& widget = groupsByKey_[group.key];
        if (!widget) widget = new CardTypeGroup(cardsBox_);
        widget->setGroup(group.key, group.total, rows);
        groupColumn_->addWidget(widget);
        widget->show();
        liveKeys.insert(group.key);
    }
    // Both clean-up loops must follow the loop above. By then setGroup has moved each surviving
    // row into its current group, so deleting a dead group cannot take a live row with it.
    for (auto it = entriesById_.begin(); it != entriesById_.end();) {
        if (liveIds.count(it->first)) {
            ++it;
            continue;
        }
        retire(it->second);
        // erase returns the next position; stepping on from the erased one would be invalid.
        it = entriesById_.erase(it);
    }
    for (auto it = groupsByKey_.begin(); it != groupsByKey_.end();) {
        if (liveKeys.count(it->first)) {
            ++it;
            continue;
        }
        retire(it->second);
        it = groupsByKey_.erase(it);
    }
    cardsBox_->setVisible(!groups.empty());
    emptyBox_->setVisible(groups.empty());
    clearAll_->setVisible(draft && draft->totalCards() > 0);
}

// Read from the layout because groupsByKey_ is sorted by key, not by position on screen.
std::vector<CardTypeGroup*> DeckList::groups() const {
    std::vector<CardTypeGroup*> out;
    for (int i = 0; i < groupColumn_->count(); ++i)
        if (auto* group = qobject_cast<CardTypeGroup*>(groupColumn_->itemAt(i)->widget())) out.push_back(group);
    return out;
}

// isHidden reflects the box's own flag, so the answer is right even before the window is shown.
bool DeckList::showsEmptyState() const { return !emptyBox_->isHidden(); }

// Nothing is cleared until the answer comes; a no, which a dismissal also gives, leaves the draft
// as it is.
void DeckList::confirmClearDeck() {
    askDeckConfirm(this, "Clear All Cards?",
                   "This will remove all cards from your deck.\n\nYour Champion and Castle selections will be kept.",
                   "Cancel", "Clear All", true, [this](bool yes) {
                       if (yes) controller_.clearDeckCards();
                   });
}

}  // namespace veyra
