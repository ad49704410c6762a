/*
 * Builds and paints the modal dialog for choosing a socket slot. The constructor reads the
 * player's slots once and turns each into a SocketSlotRowLook, which a SocketSlotRow then paints
 * without knowing the game model. A tap on a free row goes back through the caller's callback with
 * the slot's zero-based index, and the dialog itself changes no game state. open() wraps the
 * dialog in a ModalLayer, which "Cancel" later looks for as its parent.
 */
#include "ui/match_screen/popups/socket_slot_dialog.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/match_screen/popups/popup_look.h"

namespace veyra {

namespace {

constexpr std::uint32_t kDialogFill = 0xFF212121;
constexpr std::uint32_t kSummaryFill = 0xFF303030;
constexpr std::uint32_t kOccupiedBorder = 0xFF757575;
constexpr std::uint32_t kFreeText = 0xFFE0E0E0;
constexpr const char* kEmptySlot = "Empty - Click to assign";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QWidget* lineWidget(const TextLine& line, QWidget* parent) {
    return buildPopupElementWidget(PopupElement{line}, parent);
}

// A painted icon of a fixed size.
class IconWidget : public QWidget {
public:
    IconWidget(IconId icon, std::uint32_t color, int size, QWidget* parent)
        : QWidget(parent), icon_(icon), color_(color) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintIcon(painter, icon_, QRectF(rect()), argbColor(color_));
    }

private:
    IconId icon_;
    std::uint32_t color_;
};

// Paints one look and forwards taps. Whether the row reacts depends on onTap, not on look.free, so
// the creator must derive both from the same slot, as the dialog's loop does.
class SocketSlotRow : public TapWidget {
public:
    SocketSlotRow(SocketSlotRowLook look, std::function<void()> onTap, QWidget* parent)
        : TapWidget(std::move(onTap), parent), look_(std::move(look)) {
        setFixedHeight(52);
        // The text is painted by hand and no child label holds it, so this property is the way to
        // read it from outside.
        setProperty("text", look_.text);
        if (look_.free) setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half the border width, 1 for a free row and 0.5 for an occupied one, leaves room for the
        // outer half of a stroke centred on the box's edge.
        const double inset = look_.borderWidth / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // Painting runs back to front: the box first, then the circle, then the number on top of
        // it.
        paintBox(painter, box,
                 {.fill = argbColor(isPressed() ? fadedTo(look_.fill, 200) : look_.fill),
                  .borderWidth = look_.borderWidth,
                  .borderColor = look_.border,
                  .radii = CornerRadii::all(8),
                  .shadows = {}});
        const QRectF circle(12, (height() - 32) / 2.0, 32, 32);
        paintBox(painter, circle,
                 {.fill = argbColor(look_.circleFill),
                  .borderWidth = 0,
                  .borderColor = 0,
                  .radii = CornerRadii::all(16),
                  .shadows = {}});
        paintText(painter, circle, look_.number,
                  {.font = kitFont(KitFamily::sans, 14, fontWeight::bold),
                   .color = look_.numberColor,
                   .alignment = Qt::AlignCenter,
                   .maxLines = 1,
                   .shadows = {}});
        // x and right bound the space left for the text, and each piece placed below narrows it.
        // The circle ends at 44, so x starts at 56; in a row 400 wide, right starts at 388.
        double x = circle.right() + 12;
        double right = width() - 12;
        if (look_.free) {
            paintIcon(painter, IconId::chevronRight, QRectF(right - 16, height() / 2.0 - 8, 16, 16),
                      argbColor(look_.slotColor));
            // The chevron's 16 and a gap of 8 are taken off: a row 400 wide keeps 56 to 364 for
            // the text.
            right -= 16 + 8;
        } else {
            // The "OCCUPIED" tag at the right end.
            const QFont tagFont = kitFont(KitFamily::sans, 10);
            // Measured from the font rather than fixed, with 6 of padding on either side, so the
            // tag fits whatever font the platform resolves.
            const double tagWidth = QFontMetricsF(tagFont).horizontalAdvance("OCCUPIED") + 12;
            const QRectF tag(right - tagWidth, height() / 2.0 - 10, tagWidth, 20);
            paintBox(painter, tag,
                     {.fill = argbColor(palette::greyDark),
                      .borderWidth = 0,
                      .borderColor = 0,
                      .radii = CornerRadii::all(4),
                      .shadows = {}});
            paintText(painter, tag, "OCCUPIED",
                      {.font = tagFont,
                       .color = palette::lightGreyText,
                       .alignment = Qt::AlignCenter,
                       .maxLines = 1,
                       .shadows = {}});
            right = tag.left() - 8;
            if (look_.kindIcon) {
                paintIcon(painter, *look_.kindIcon, QRectF(x, height() / 2.0 - 8, 16, 16), argbColor(palette::grey));
                // The text moves from 56 to 80 to make room for the icon and its gap.
                x += 16 + 8;
            }
        }
        // In a narrow row the tag can push right past x; the width is then held at 0 instead of
        // going negative.
        paintText(painter, QRectF(x, 0, std::max(0.0, right - x), height()), look_.text,
                  {.font = kitFont(KitFamily::sans, 13, look_.free ? fontWeight::medium : fontWeight::regular),
                   .color = look_.textColor,
                   .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                   .maxLines = 1,
                   .shadows = {}});
    }

private:
    SocketSlotRowLook look_;
};

// The summary box of the card: its kind, cost and karma.
class SummaryBox : public QWidget {
public:
    SummaryBox(std::uint32_t karma, QWidget* parent) : QWidget(parent), karma_(karma) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                 {.fill = argbColor(kSummaryFill),
                  .borderWidth = 1,
                  .borderColor = palette::atPercent(karma_, 50),
                  .radii = CornerRadii::all(8),
                  .shadows = {}});
    }

private:
    // A colour, already looked up by karmaColor(), not the card's karma itself.
    std::uint32_t karma_;
};

// The dialog's single action.
class CancelButton : public PaintedButton {
public:
    explicit CancelButton(QWidget* parent)
        : PaintedButton("Cancel",
                        {.fill = palette::transparent,
                         .textColor = palette::amber,
                         .radius = 4,
                         .fontPixelSize = 14,
                         .fontWeight = fontWeight::medium,
                         .padding = {12, 8, 12, 8}},
                        parent) {}
};

}  // namespace

// The range is checked before the cast, since a negative index would become a huge unsigned one.
// An index outside 0 to 4 gives grey.
std::uint32_t socketSlotColor(std::int64_t index) {
    static constexpr std::array<std::uint32_t, 5> kColors{palette::cyan, palette::purple, palette::orange,
                                                          palette::green, palette::pink};
    return index >= 0 && index < 5 ? kColors[static_cast<std::size_t>(index)] : palette::grey;
}

// A card without socket settings gets the loop here, while socketKindText() calls it just "Card".
IconId socketKindIcon(const CardModel& card) {
    return card.socketConfig && card.socketConfig->oneShot ? IconId::bolt : IconId::loop;
}

QString socketKindText(const CardModel& card) {
    if (!card.socketConfig) return "Card";
    return card.socketConfig->oneShot ? "Trigger Socket" : "Continuous Socket";
}

// A null pointer means a free slot. Index 2 when free gives number "3", an orange border of width
// 2, a 15 percent orange fill and the orange text of kEmptySlot.
SocketSlotRowLook socketSlotRowLook(std::int64_t index, const PlayerState::SocketPtr& socketed) {
    SocketSlotRowLook look;
    look.number = QString::number(index + 1);
    look.slotColor = socketSlotColor(index);
    look.free = !socketed;
    if (look.free) {
        look.fill = palette::atPercent(look.slotColor, 15);
        look.border = look.slotColor;
        look.borderWidth = 2;
        look.circleFill = look.slotColor;
        look.numberColor = palette::white;
        look.text = kEmptySlot;
        look.textColor = look.slotColor;
        // Returning here leaves kindIcon unset for a free row. The painter looks at kindIcon only
        // in its occupied branch.
        return look;
    }
    look.fill = palette::darkGrey;
    look.border = kOccupiedBorder;
    look.borderWidth = 1;
    look.circleFill = palette::greyDark;
    look.numberColor = palette::grey;
    // A filled slot may still hold a null card, so the lines below test it before use. A null card
    // and a nameless one both read "Unknown".
    const CardPtr& card = socketed->card;
    look.text = card && !card->name.empty() ? qs(card->name) : QString("Unknown");
    look.textColor = palette::grey;
    // The same rule as socketKindIcon(), written out because that function takes a reference and
    // the card here can be null.
    look.kindIcon = card && card->socketConfig && card->socketConfig->oneShot ? IconId::bolt : IconId::loop;
    return look;
}

// The card is dereferenced straight away and must not be null. playerState is read only during
// construction and no reference to it is kept, so the rows are a snapshot and do not follow later
// changes to the slots.
SocketSlotSelectionDialog::SocketSlotSelectionDialog(CardPtr card, const PlayerState& playerState,
                                                     std::function<void(std::int64_t)> onSlotSelected, QWidget* parent)
    : QWidget(parent) {
    setObjectName("socketSlotDialog");
    const std::uint32_t karma = karmaColor(card->karma);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(0);

    // Title.
    auto* title = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(8);
    titleLayout->addWidget(new IconWidget(IconId::bolt, karma, 24, title), 0, Qt::AlignVCenter);
    auto* titleText = new QWidget(title);
    auto* titleTextLayout = new QVBoxLayout(titleText);
    titleTextLayout->setContentsMargins(0, 0, 0, 0);
    titleTextLayout->setSpacing(2);
    titleTextLayout->addWidget(lineWidget(textLine("Select Socket Slot", palette::white, 20), titleText));
    titleTextLayout->addWidget(lineWidget(textLine(qs(card->name), palette::lightGreyText, 14), titleText));
    titleLayout->addWidget(titleText, 1);
    layout->addWidget(title);
    layout->addSpacing(16);

    // The card summary.
    auto* summary = new SummaryBox(karma, this);
    // The summary and the rows share this fixed width, which keeps their edges aligned. With the
    // side margins of 24 they ask for a dialog 448 wide.
    summary->setFixedWidth(kContentWidth);
    auto* summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(12, 12, 12, 12);
    summaryLayout->setSpacing(12);
    summaryLayout->addWidget(new IconWidget(socketKindIcon(*card), karma, 28, summary), 0, Qt::AlignVCenter);
    auto* summaryText = new QWidget(summary);
    auto* summaryTextLayout = new QVBoxLayout(summaryText);
    summaryTextLayout->setContentsMargins(0, 0, 0, 0);
    summaryTextLayout->setSpacing(2);
    summaryTextLayout->addWidget(
        lineWidget(textLine(qs(card->name), palette::white, 14, fontWeight::bold), summaryText));
    summaryTextLayout->addWidget(lineWidget(textLine(socketKindText(*card), palette::lightGreyText, 12), summaryText));
    summaryTextLayout->addWidget(lineWidget(
        textLine("Cost: " + QString::number(card->cost) + " | " + qs(card->karma).toUpper(), palette::grey, 12),
        summaryText));
    summaryLayout->addWidget(summaryText, 1);
    layout->addWidget(summary);

    layout->addSpacing(16);
    layout->addWidget(lineWidget(textLine("Choose a slot:", kFreeText, 14, fontWeight::bold), this));
    layout->addSpacing(12);
    // The loop index serves as slot index, object name and callback argument, so all three count
    // from 0 while the row shows the number one higher.
    for (std::int64_t i = 0; i < PlayerState::kSocketSlotCount; ++i) {
        const PlayerState::SocketPtr& socketed = playerState.socketSlots[static_cast<std::size_t>(i)];
        // Stays empty for an occupied slot, which is what makes its row inert.
        std::function<void()> tap;
        if (!socketed)
            tap = [onSlotSelected, i] {
                // The caller may pass no callback, and calling an empty std::function would throw.
                if (onSlotSelected) onSlotSelected(i);
            };
        auto* row = new SocketSlotRow(socketSlotRowLook(i, socketed), std::move(tap), this);
        row->setObjectName("socketSlot_" + QString::number(i));
        row->setFixedWidth(kContentWidth);
        layout->addWidget(row);
        layout->addSpacing(8);
    }

    auto* actions = new QHBoxLayout();
    actions->addStretch();
    auto* cancel = new CancelButton(this);
    cancel->setObjectName("socketSlotCancel");
    // The parent is looked up at click time because open() constructs the dialog without one.
    // Inside a layer the whole layer is dismissed, since closing just the dialog would leave the
    // layer up; with another parent or none, the dialog closes itself.
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (auto* layer = qobject_cast<ModalLayer*>(parentWidget())) {
            layer->dismiss();
        } else {
            close();
        }
    });
    actions->addWidget(cancel);
    layout->addLayout(actions);
}

void SocketSlotSelectionDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()),
             {.fill = argbColor(kDialogFill),
              .borderWidth = 0,
              .borderColor = 0,
              .radii = CornerRadii::all(ModalBox::kRadius),
              .shadows = {}});
}

// The box is set before the layer opens. The layer is returned because choosing a slot closes
// nothing here: the caller dismisses it from its callback.
ModalLayer* SocketSlotSelectionDialog::open(QWidget* opener, CardPtr card, const PlayerState& playerState,
                                            std::function<void(std::int64_t)> onSlotSelected) {
    auto* layer = new ModalLayer(opener);
    layer->setBox(new SocketSlotSelectionDialog(std::move(card), playerState, std::move(onSlotSelected)));
    layer->open();
    return layer;
}

}  // namespace veyra
