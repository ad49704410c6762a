/*
 * Shows a deck's champion or castle cards as a drop-down of painted rows and hands the user's
 * choice to the deck builder controller. select() stores nothing here: the selector's state comes
 * from refresh(), which reads the controller's draft, rebuilds the options when they differ and
 * then sets the buttons, status icon and frame from the chosen card. A row's look is worked out
 * once from its card, and painting, the list's width and the hit test of the "View" chip share the
 * same measuring helpers, so a click lands where the chip is drawn. An event filter on the open
 * list's viewport takes clicks on that chip before the list can treat them as a choice.
 */
#include "ui/screens/decks/card_selector.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "decks/deck_builder_controller.h"
#include "ui/screens/decks/deck_panel_look.h"
#include "ui/screens/decks/deck_panel_widgets.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/combo.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/info_panel_utils.h"
#include "ui/kit/paint/styles.h"

namespace veyra {

namespace {

constexpr int kRowHeight = 40;
constexpr double kPad = 8;
constexpr double kGap = 6;
constexpr double kFigureIcon = 14;
constexpr double kChipHeight = 22;
constexpr double kVisionWhenAbsent = 5;

QFont rowFont(int weight = fontWeight::regular) { return kitFont(KitFamily::sans, 13, weight); }
QFont chipFont() { return kitFont(KitFamily::sans, 11, fontWeight::medium); }

// The width is fractional; rows add a pixel of slack when they give a text its rectangle.
double textWidth(const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); }

// Width of the stats figures at the row's right: heart, HP, icon, figure.
double statsWidth(const SelectorRowLook& look) {
    if (!look.hasStats) return 0;
    const QFont font = rowFont(fontWeight::medium);
    // With an HP text 16 wide and a figure 8 wide this is 14 + 3 + 16 + 10 + 14 + 3 + 8 = 68.
    // paintSelectorRow() walks the same steps, so a changed gap has to change in both.
    return kFigureIcon + 3 + textWidth(look.hp, font) + 10 + kFigureIcon + 3 + textWidth(look.figure, font);
}

QString selectorName(SelectorKind kind) { return kind == SelectorKind::champion ? "champion" : "castle"; }

struct KindTexts {
    IconId icon;
    std::uint32_t iconColor;
    QString label;
    QString hint;
};

KindTexts kindTexts(SelectorKind kind) {
    if (kind == SelectorKind::champion) return {IconId::person, palette::amber, "Champion:", "Select champion..."};
    return {IconId::castle, palette::brown, "Castle:", "Select castle..."};
}

// The drop-down's face: a rounded box, the chosen card's row between the
// box's left edge and the arrow, the hint in grey a little in.
ComboLook selectorComboLook() {
    ComboLook look;
    look.fill = deckTone::grey850;
    look.radius = 6;
    look.contentRight = 24;
    look.placeholderIndent = kPad;
    look.placeholderColor = palette::grey;
    look.font = rowFont();
    look.arrowColor = palette::grey;
    look.arrowSize = 16;
    look.arrowRight = 4;
    look.rowFill = deckTone::grey850;
    look.rowLit = deckTone::divider;
    look.rowSize = {320, kRowHeight};
    look.hint = {240, kRowHeight};
    look.minimumHint = {80, kRowHeight};
    return look;
}

}  // namespace

SelectorRowLook selectorRowLook(SelectorKind kind, const CardModel& card) {
    SelectorRowLook look;
    // Missing stats and a missing suit or rank both end up as an empty string, so the lookups
    // below need no separate case for them.
    const std::string suit = card.stats && card.stats->suit ? *card.stats->suit : std::string();
    const std::string rank = card.stats && card.stats->heroRank ? *card.stats->heroRank : std::string();
    look.sign = QString::fromUtf8(suitSign(suit).data(), static_cast<int>(suitSign(suit).size()));
    look.suitColor = getSuitColor(suit);
    const std::string_view rankText = heroRankText(rank);
    // A string_view need not end in a zero byte, so the length goes along with the pointer.
    look.rank = QString::fromUtf8(rankText.data(), static_cast<int>(rankText.size()));
    if (kind == SelectorKind::champion) {
        const std::string_view name = suitName(suit);
        look.text = "of " + QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    } else {
        look.text = QString::fromStdString(card.name);
    }
    // Without stats hasStats stays false, and the figures are then neither measured nor painted.
    if (card.stats) {
        look.hasStats = true;
        look.hp = QString::number(card.stats->hp);
        if (kind == SelectorKind::champion) {
            look.figureIcon = IconId::speedometer;
            look.figureColor = palette::blue;
            look.figure = card.stats->speed ? QString::number(*card.stats->speed) : QStringLiteral("-");
        } else {
            look.figureIcon = IconId::eye;
            look.figureColor = palette::cyan;
            look.figure = QString::number(card.stats->visionRange.value_or(kVisionWhenAbsent));
        }
    }
    return look;
}

namespace {

// Left padding 6, icon 12, gap 4, the text, right padding 6. The painter starts the chip's text at
// 22, which is 6 + 12 + 4.
double chipWidth() { return 6 + 12 + 4 + textWidth(kViewChipText, chipFont()) + 6; }

// The room the sign, the rank and a little of the text need.
double leadWidth(const SelectorRowLook& look) {
    // The 40 at the end is the least room left for the text. A sign 10 wide and a rank 34 wide
    // give 8 + 10 + 6 + 34 + 6 + 40 = 104.
    const QFont bold = rowFont(fontWeight::bold);
    return kPad + textWidth(look.sign, bold) + kGap + textWidth(look.rank, bold) + kGap + 40;
}

// Whether the figures fit beside the chip with the whole text before them;
// in a narrow row they go first, so the card's name is read whole.
bool statsFit(const QRectF& rect, const SelectorRowLook& look) {
    return look.hasStats && selectorRowNaturalWidth(look) <= rect.width();
}

}  // namespace

// Follows paintSelectorRow() step by step, with the extra pixel it adds to sign and rank, so a row
// of exactly this width leaves the text its full measured room. With sign 10, rank 34, text 60,
// chip 54 and figures 68 the lead is 66, the text 61, and the total 66 + 61 + 6 + 54 + 10 + 68 + 8
// = 273.
double selectorRowNaturalWidth(const SelectorRowLook& look) {
    const QFont bold = rowFont(fontWeight::bold);
    const double lead = kPad + textWidth(look.sign, bold) + 1 + kGap + textWidth(look.rank, bold) + 1 + kGap;
    const double text = std::ceil(textWidth(look.text, rowFont())) + 1;
    return lead + text + kGap + chipWidth() + (look.hasStats ? 10 + statsWidth(look) : 0) + kPad;
}

// Works from the right edge inwards. With a chip 54 wide and figures 68 wide, a row from 0 to 320
// that has room for everything puts the chip's right edge at 320 - 8 - 78 = 234 and its left at
// 180; when the figures do not fit, the chip moves right to end at 312. A null rectangle means no
// chip, and callers test for it.
QRectF selectorViewChip(const QRectF& rect, const SelectorRowLook& look) {
    const double width = chipWidth();
    // With no room even for the chip, the row shows none.
    if (leadWidth(look) + width + kPad > rect.width()) return {};
    const double right = rect.right() - kPad - (statsFit(rect, look) ? statsWidth(look) + 10 : 0);
    return {right - width, rect.center().y() - kChipHeight / 2, width, kChipHeight};
}

void paintSelectorRow(QPainter& painter, const QRectF& rect, const SelectorRowLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chip = selectorViewChip(rect, look);
    double x = rect.left() + kPad;
    // Draws at x and moves x on by the given width, so the order of the calls is the order of the
    // row from left to right.
    const auto drawAt = [&](const QString& text, const QFont& font, std::uint32_t color, double width) {
        paintText(painter, QRectF(x, rect.top(), width, rect.height()), text, styles::textStyle(font, color));
        x += width;
    };
    drawAt(look.sign, rowFont(fontWeight::bold), look.suitColor, textWidth(look.sign, rowFont(fontWeight::bold)) + 1);
    x += kGap;
    drawAt(look.rank, rowFont(fontWeight::bold), look.suitColor, textWidth(look.rank, rowFont(fontWeight::bold)) + 1);
    x += kGap;
    // The text gets what is left between the rank and the chip, or up to the right padding when
    // there is no chip. In a very narrow row that can be less than nothing, hence the floor of
    // zero below.
    const double textEnd = chip.isNull() ? rect.right() - kPad : chip.left() - kGap;
    drawAt(look.text, rowFont(), palette::white, std::max(0.0, textEnd - x));
    // Without a chip the figures are left out too, since they are placed from the chip's right
    // edge.
    if (chip.isNull()) return;

    // The chip: eye and "View" on blue.
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbAtOpacity(palette::blue, 0.25));
    painter.drawRoundedRect(chip, 6, 6);
    paintIcon(painter, IconId::eye, QRectF(chip.left() + 6, chip.center().y() - 6, 12, 12), argbColor(deckTone::blue300));
    paintText(painter, chip.adjusted(22, 0, 0, 0), kViewChipText, styles::textStyle(chipFont(), deckTone::blue300));

    if (!statsFit(rect, look)) return;
    // The 10 here is the one selectorViewChip() took off together with the figures' width.
    x = chip.right() + 10;
    const QFont figures = rowFont(fontWeight::medium);
    const double mid = rect.center().y();
    paintIcon(painter, IconId::heart, QRectF(x, mid - kFigureIcon / 2, kFigureIcon, kFigureIcon), argbColor(palette::red));
    x += kFigureIcon + 3;
    drawAt(look.hp, figures, palette::white, textWidth(look.hp, figures) + 1);
    // Nine, because the HP text was already given one pixel of slack: together they make the gap
    // of 10 that statsWidth() counts.
    x += 9;
    paintIcon(painter, look.figureIcon, QRectF(x, mid - kFigureIcon / 2, kFigureIcon, kFigureIcon),
              argbColor(look.figureColor));
    x += kFigureIcon + 3;
    drawAt(look.figure, figures, palette::white, textWidth(look.figure, figures) + 1);
}

// Rows outside the options give null, among them -1, which Qt uses for no current item. Callers
// test the result instead of checking the row first.
CardPtr CardSelector::cardAt(int row) const {
    if (row < 0 || row >= static_cast<int>(options_.size())) return nullptr;
    return options_[static_cast<std::size_t>(row)];
}

CardSelector::CardSelector(SelectorKind kind, DeckBuilderController& controller, QWidget* parent)
    : QWidget(parent), kind_(kind), controller_(controller) {
    const QString name = selectorName(kind);
    const KindTexts texts = kindTexts(kind);
    setObjectName(name + "Selector");
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame_ = new DeckBox(deckTone::grey900, palette::orange, 8, this);
    outer->addWidget(frame_);

    grid_ = new QGridLayout(frame_);
    grid_->setContentsMargins(10, 6, 10, 6);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(6);
    icon_ = new IconBox(texts.icon, texts.iconColor, 20, frame_);
    label_ = deckLabel(texts.label, 13, fontWeight::bold, palette::white, frame_);
    dropdown_ = new Combo(selectorComboLook(), frame_);
    dropdown_->setObjectName(name + "Dropdown");
    // Lets the layout squeeze the drop-down in a narrow frame instead of holding it to a minimum
    // of its own.
    dropdown_->setMinimumWidth(0);
    dropdown_->setPlaceholderText(texts.hint);
    dropdown_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dropdown_->setMinimumContentsLength(8);
    // A row is painted from options_ by its index and not from the item's own text, so the
    // drop-down's items must stay in the same order as options_; refresh() fills both together.
    dropdown_->setItemPainter([this](QPainter& painter, const QRectF& rect, const QModelIndex& index) {
        if (const CardPtr card = cardAt(index.row())) paintSelectorRow(painter, rect, selectorRowLook(kind_, *card));
    });
    dropdown_->view()->setMinimumWidth(kListMinWidth);
    preview_ = roundIconButton(IconId::eye, palette::blue, palette::transparent, 30, "Preview", frame_);
    preview_->setObjectName(name + "PreviewButton");
    clear_ = roundIconButton(IconId::close, palette::grey, palette::transparent, 30, "Clear", frame_);
    clear_->setObjectName(name + "ClearButton");
    status_ = new IconBox(IconId::errorOutline, palette::orange, 20, frame_);
    // oneRow_ already starts as true, so it is the empty grid that lets this first call through
    // and places the widgets.
    arrange(true);

    // Qt sends activated when the user picks an item, not when code sets the index, so refresh()
    // setting the current row does not come back here as a choice.
    connect(dropdown_, &QComboBox::activated, this, [this](int index) {
        if (const CardPtr card = cardAt(index)) select(card->id);
    });
    connect(preview_, &PaintedButton::clicked, this, [this] {
        if (chosen_) controller_.showCardPreview(chosen_);
    });
    connect(clear_, &PaintedButton::clicked, this, [this] { select(std::nullopt); });
    // An item view gets its mouse events on the viewport, so the filter goes there and not on the
    // view. Qt runs the filter installed last first, which puts this one ahead of those already on
    // the viewport.
    dropdown_->view()->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on plain hovering over a chip.
    dropdown_->view()->viewport()->setMouseTracking(true);
    refresh();
}

// Moves the same six widgets between two grid arrangements. It runs on every resize, so it returns
// at once when the arrangement stays the same.
void CardSelector::arrange(bool oneRow) {
    if (oneRow == oneRow_ && grid_->count() > 0) return;
    oneRow_ = oneRow;
    // removeWidget() takes a widget out of the layout but neither deletes nor reparents it, so
    // each can be added again in its new cell.
    for (QWidget* widget : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(label_),
                            static_cast<QWidget*>(dropdown_), static_cast<QWidget*>(preview_),
                            static_cast<QWidget*>(clear_), static_cast<QWidget*>(status_)})
        grid_->removeWidget(widget);
    for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, 0);
    grid_->addWidget(icon_, 0, 0);
    grid_->addWidget(label_, 0, 1);
    if (oneRow) {
        // Icon, label, drop-down, buttons and status on one line.
        grid_->addWidget(dropdown_, 0, 2);
        grid_->setColumnStretch(2, 1);
    } else {
        // Short of room: the drop-down takes a line of its own under the rest.
        grid_->setColumnStretch(2, 1);
        // Column 2 holds nothing in the first line here, so its stretch pushes the buttons and the
        // status to the right, while the drop-down spans all six columns, 0 to 5.
        grid_->addWidget(dropdown_, 1, 0, 1, 6);
    }
    grid_->addWidget(preview_, 0, 3);
    grid_->addWidget(clear_, 0, 4);
    grid_->addWidget(status_, 0, 5);
}

void CardSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width() >= kOneRowFrom);
}

// An empty id clears the choice. chosen_ is left alone here; it changes when refresh() next reads
// the draft.
void CardSelector::select(const std::optional<std::string>& id) {
    if (kind_ == SelectorKind::champion) {
        controller_.selectChampion(id);
    } else {
        controller_.selectCastle(id);
    }
}

// Makes the selector match the controller's draft. It may be called at any time after
// construction, also with no draft, which gives an empty list and no choice.
void CardSelector::refresh() {
    const DeckDraft* draft = controller_.draft();
    std::vector<CardPtr> options;
    if (draft) options = kind_ == SelectorKind::champion ? draft->availableHeroes() : draft->availableCastles();
    chosen_ = !draft ? nullptr : kind_ == SelectorKind::champion ? draft->selectedChampion() : draft->selectedCastle();

    // Clearing, filling and setting the index would otherwise send index changes to listeners in
    // the middle of the rebuild. The block lasts until the method returns.
    const QSignalBlocker quiet(dropdown_);
    // Compared item by item and in order, so a reordered list is rebuilt as well, while an
    // unchanged one keeps its items and its measured width.
    if (options != options_) {
        options_ = options;
        dropdown_->clear();
        double widest = kListMinWidth;
        for (const CardPtr& card : options_) {
            dropdown_->addItem(QString::fromStdString(card->name), QString::fromStdString(card->id));
            widest = std::max(widest, selectorRowNaturalWidth(selectorRowLook(kind_, *card)));
        }
        // The open list is as wide as its widest row: no name is cut there.
        dropdown_->view()->setMinimumWidth(static_cast<int>(std::ceil(widest)));
    }
    // -1 stands for no choice and makes the drop-down show its placeholder. The loop does not stop
    // at a match, so if an id occurred twice the last row would be taken.
    int at = -1;
    for (std::size_t i = 0; chosen_ && i < options.size(); ++i)
        if (options[i]->id == chosen_->id) at = static_cast<int>(i);
    // A chosen id that the list lacks shows as no choice.
    if (at < 0) chosen_ = nullptr;
    dropdown_->setCurrentIndex(at);
    // Asked for outright, because setting an index that has not changed need not repaint the
    // closed box.
    dropdown_->update();

    preview_->setVisible(chosen_ != nullptr);
    clear_->setVisible(chosen_ != nullptr);
    // The icon and the frame's colour are both read from chosen_, so this has to come after the
    // check that may have cleared it.
    status_->setIcon(statusIcon(), chosen_ ? palette::green : palette::orange);
    frame_->setColors(deckTone::grey900, frameColor());
}

std::uint32_t CardSelector::frameColor() const { return chosen_ ? palette::green : palette::orange; }

IconId CardSelector::statusIcon() const { return chosen_ ? IconId::checkCircle : IconId::errorOutline; }

// The point and visualRect() are both in the viewport's coordinates. The chip is found with the
// function that places it for painting, so a row too narrow for a chip gives null wherever it is
// pressed.
CardPtr CardSelector::chipCardAt(QPoint viewportPoint) const {
    QAbstractItemView* view = dropdown_->view();
    const QModelIndex index = view->indexAt(viewportPoint);
    const CardPtr card = index.isValid() ? cardAt(index.row()) : nullptr;
    if (!card) return nullptr;
    const QRectF chip = selectorViewChip(QRectF(view->visualRect(index)), selectorRowLook(kind_, *card));
    return !chip.isNull() && chip.contains(QPointF(viewportPoint)) ? card : nullptr;
}

// Returning false lets an event go on to the list, returning true ends it here.
bool CardSelector::eventFilter(QObject* watched, QEvent* event) {
    if (watched != dropdown_->view()->viewport()) return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const CardPtr card = chipCardAt(at);
    if (type == QEvent::MouseMove) {
        // Moves are passed on after setting the cursor, so the list still follows the mouse with
        // its own highlight.
        dropdown_->view()->viewport()->setCursor(card ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    // Off the chip the event goes on, and the row is chosen in the usual way.
    if (!card) return false;
    // The chip previews that card; the list neither chooses it nor closes.
    if (type == QEvent::MouseButtonPress) controller_.showCardPreview(card);
    // Release and double click are swallowed along with the press: a release that got through
    // could pick the row and close the list. The second press of a double click arrives as its own
    // event type, so two quick clicks ask for one preview.
    return true;
}

}  // namespace veyra
