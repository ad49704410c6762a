/*
 * Draws the buttons and badges of the match popups, with the helpers they share. Plain functions
 * turn inputs into a look, a bundle of colours, sizes and text, and the buttons paint themselves
 * from it. A tap reaches its callback either through QAbstractButton::clicked or through the press
 * and release handling of TapWidget. Shadows and glows lie outside a widget's own rectangle, where
 * its painting is clipped, so a button reports them and paintDescendantShadows draws them with the
 * painter of an enclosing widget. When such a shadow changes, updateOuterShadows has to ask the
 * ancestors for a repaint.
 */
#include "ui/match_screen/popups/popup_buttons.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

// Shared by the Flow cost badge and the cost pill of an affordable item, so a change here
// recolours both.
constexpr std::uint32_t kFlowBlue = 0xFF1565C0;
constexpr std::uint32_t kSocketFill = 0xFF006064;
constexpr std::uint32_t kSocketBorder = 0xFF26C6DA;
constexpr std::uint32_t kSocketText = 0xFF80DEEA;

// The raised look of a button: a soft shadow under it, larger when lifted.
std::vector<BoxShadow> elevationShadows(int elevation) {
    // There are two steps, not a scale: 4 and up gets the larger shadow, anything below gets the
    // small one. actionButtonLook asks for 4 when highlighted and 1 otherwise.
    if (elevation >= 4) return {{palette::atPercent(palette::black, 35), 8, 0, QPointF(0, 4)}};
    return {{palette::atPercent(palette::black, 30), 3, 0, QPointF(0, 1)}};
}

// A missing text becomes an empty string, so callers can search the result without checking for a
// value first.
QString lower(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text).toLower() : QString();
}

}  // namespace

// Call this from the paint event of root, with a painter in root's coordinates. Child widgets
// paint after their parent, so each shadow ends up beneath the button that casts it. The search
// covers all levels of descendants but not root itself.
void paintDescendantShadows(QPainter& painter, const QWidget& root) {
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        auto* source = dynamic_cast<OuterShadowSource*>(widget);
        // The cast picks out the widgets that also implement OuterShadowSource. Visibility is
        // asked relative to root, so the answer does not depend on root itself being on screen,
        // and a button inside a hidden section casts no shadow.
        if (!source || !widget->isVisibleTo(&root)) continue;
        const auto shadows = source->outerShadows();
        if (shadows.empty()) continue;
        // A descendant may be nested several levels deep, so its corner is mapped into root's
        // coordinates rather than taken from pos(), which is relative to the direct parent.
        const QRectF box(QRectF(widget->mapTo(&root, QPoint(0, 0)), QSizeF(widget->size())));
        paintBox(painter, box,
                 {.fill = Qt::NoBrush,
                  .borderWidth = 0,
                  .borderColor = 0,
                  .radii = CornerRadii::all(source->outerRadius()),
                  .shadows = shadows});
    }
}

// Repaints the area around the widget in every ancestor up to the window, because the function
// does not know which of them draws the shadows. The reach must cover the full extent of the
// shadow, or stale edges remain on screen.
void updateOuterShadows(QWidget& widget, int reach) {
    for (QWidget* holder = widget.parentWidget(); holder; holder = holder->parentWidget()) {
        // The rectangle is mapped anew for each ancestor and grown on all four sides. A 100 x 40
        // widget at (10, 20) with a reach of 12 gives a 124 x 64 area starting at (-2, 8).
        holder->update(QRect(widget.mapTo(holder, QPoint(0, 0)), widget.size()).adjusted(-reach, -reach, reach, reach));
    }
}

void paintIconAndText(QPainter& painter, const QRectF& box, std::optional<IconId> icon, double iconSize, double gap,
                      const QString& text, const QFont& font, std::uint32_t color) {
    // An icon size of zero or less counts as having no icon, so it takes up no room and is not
    // painted.
    const bool hasIcon = icon && iconSize > 0;
    // The gap counts only between two things: an icon alone or a text alone is placed without it.
    const double usedGap = hasIcon && !text.isEmpty() ? gap : 0;
    const double textWidth = textAdvance(font, text);
    // Capping at the box width keeps the left edge from moving outside the box. With a 12 px icon,
    // a gap of 4 and 100 px of text in an 80 px box, the sum of 116 is cut to 80, so the icon
    // starts at the box's left edge and the text gets the remaining 64 px plus the slack.
    const double used = std::min(box.width(), (hasIcon ? iconSize : 0) + usedGap + textWidth);
    double left = box.left() + (box.width() - used) / 2;
    if (hasIcon) {
        paintIcon(painter, *icon, QRectF(left, box.center().y() - iconSize / 2, iconSize, iconSize), argbColor(color));
        left += iconSize + usedGap;
    }
    // A pixel of slack: the measured width and the cut disagree by a rounding.
    const QRectF textBox(left, box.top(), box.right() - left + 1, box.height());
    if (!text.isEmpty() && textBox.width() > 0) {
        paintText(painter, textBox, text,
                  {.font = font, .color = color, .alignment = Qt::AlignCenter, .maxLines = 1, .shadows = {}});
    }
}

TapWidget::TapWidget(PopupCallback onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {}

void TapWidget::mousePressEvent(QMouseEvent* event) {
    // Without a callback, or for another button than the left, the press is ignored, which lets Qt
    // offer it to the parent widget. In that case pressed_ stays false and the matching release is
    // ignored too.
    if (!onTap_ || event->button() != Qt::LeftButton) return event->ignore();
    pressed_ = true;
    update();
    event->accept();
}

void TapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return event->ignore();
    // The pointer must still be over the widget on release, so dragging off before letting go
    // cancels the tap. Releasing a different button while pressed also ends the press without a
    // tap.
    const bool tapped = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // The pressed state is cleared and the event accepted before the action runs, because the
    // widget may no longer exist afterwards. Nothing after the call to action may touch a member.
    pressed_ = false;
    update();
    event->accept();
    if (tapped) {
        // A copy: the action may rebuild the popup, and with it this widget.
        const PopupCallback action = onTap_;
        action();
    }
}

// ---- ActionButton ----

ActionButtonLook actionButtonLook(const ActionButtonInputs& in) {
    ActionButtonLook look;
    look.icon = in.icon;
    if (in.isLarge) {
        look.height = in.iconOnly ? 48 : 54;
        look.minWidth = in.iconOnly ? 48 : 90;
        look.iconSize = in.iconOnly ? 24 : 27;
        look.labelSize = 16;
        look.labelGap = 6;
        look.radius = 9;
    } else {
        look.height = in.iconOnly ? 32 : 36;
        look.minWidth = in.iconOnly ? 32 : 60;
        look.iconSize = in.iconOnly ? 16 : 18;
        look.labelSize = 11;
        look.labelGap = 4;
        look.radius = 6;
    }
    // The label stays empty for an icon-only button even if one was given. sizeHint and paintEvent
    // test for that empty label to drop the padding, the gap and the inset.
    if (in.label && !in.iconOnly) look.label = *in.label;
    look.fill = in.enabled ? in.color : palette::atPercent(in.color, 30);
    look.content = in.enabled ? palette::white : palette::atPercent(palette::white, 38);
    look.borderWidth = in.highlighted ? 2 : 0;
    look.elevation = in.highlighted ? 4 : 1;
    // An enabled button without a callback keeps its full colours but gets no click connection.
    // Enabled state and pressability are therefore separate values.
    look.pressable = in.enabled && static_cast<bool>(in.onPressed);
    look.tooltip = in.tooltip.value_or(QString());
    return look;
}

ActionButton::ActionButton(ActionButtonInputs inputs, QWidget* parent)
    : PaintedButton(QString(), {}, parent), look_(actionButtonLook(inputs)) {
    setText(look_.label);
    // This follows the enabled input, not pressable, so a button that has no action still looks
    // and behaves as enabled.
    setEnabled(inputs.enabled);
    setFixedHeight(look_.height);
    setMinimumWidth(look_.minWidth);
    if (!look_.tooltip.isEmpty()) setPlainToolTip(this, look_.tooltip);
    // The lambda holds its own copy of the callback because inputs is gone once the constructor
    // returns.
    if (look_.pressable) connect(this, &QAbstractButton::clicked, this, [action = inputs.onPressed] { action(); });
}

std::vector<BoxShadow> ActionButton::outerShadows() const {
    return elevationShadows(look_.elevation);
}

// Adds up icon, gap, label and side padding, rounds up so that no fraction of the label is lost,
// and never goes below the minimum width. A large button with a 70.2 px label needs 27 + 34 + 6 +
// 70.2 = 137.2, so 138. A small one with a 10 px label needs 56 and is raised to 60.
QSize ActionButton::sizeHint() const {
    // The padding grows with the font size: 2 * (16 + 1) = 34 px in total for the large button and
    // 24 for the small one.
    const double padding = look_.label.isEmpty() ? 0 : 2 * (look_.labelSize + 1);
    double width = look_.iconSize + padding;
    if (!look_.label.isEmpty()) {
        width +=
            look_.labelGap +
            QFontMetricsF(kitFont(KitFamily::sans, look_.labelSize, fontWeight::bold)).horizontalAdvance(look_.label);
    }
    return {std::max(look_.minWidth, static_cast<int>(std::ceil(width))), look_.height};
}

void ActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The order of the tests sets the priority: disabled wins over pressed, and pressed wins over
    // hovered. A disabled button therefore shows no reaction to the pointer.
    const std::uint32_t overlay = !isEnabled()   ? palette::transparent
                                  : isDown()     ? palette::atPercent(palette::white, 16)
                                  : underMouse() ? palette::atPercent(palette::white, 8)
                                                 : palette::transparent;
    const QRectF box(rect());
    const CornerRadii radii = CornerRadii::all(look_.radius);
    // No shadow is passed here, since it would be clipped at the widget's edge; outerShadows hands
    // it to the enclosing widget instead.
    paintBox(painter, box,
             {.fill = argbColor(look_.fill),
              .borderWidth = look_.borderWidth,
              .borderColor = palette::white,
              .radii = radii,
              .shadows = {}});
    // The top byte is the alpha, so a fully transparent overlay skips the fill. The overlay goes
    // over the box but under the icon and label, which keep their colours.
    if (overlay >> 24) painter.fillPath(roundedBoxPath(box, radii), argbColor(overlay));
    // The inset is smaller than the padding in sizeHint, 6 px a side against 17 or 12, so a button
    // squeezed below its hint gives up padding before it cuts the label.
    const double inset = look_.label.isEmpty() ? 0 : 6;
    paintIconAndText(painter, box.adjusted(inset, 0, -inset, 0), std::optional(look_.icon), look_.iconSize,
                     look_.labelGap, look_.label, kitFont(KitFamily::sans, look_.labelSize, fontWeight::bold),
                     look_.content);
}

// ---- CompactActionButton ----

CompactButtonLook compactButtonLook(IconId icon, const QString& label, std::uint32_t color, bool hasAction) {
    CompactButtonLook look{label, icon, palette::atPercent(color, 30), palette::atPercent(palette::white, 70),
                           hasAction};
    if (!hasAction) {
        look.fill = fadedTo(look.fill, kDisabledOpacityPercent);
        look.content = fadedTo(look.content, kDisabledOpacityPercent);
    }
    return look;
}

CompactActionButton::CompactActionButton(IconId icon, const QString& label, std::uint32_t color,
                                         PopupCallback onPressed, QWidget* parent)
    : PaintedButton(label,
                    {.fill = palette::atPercent(color, 30),
                     .textColor = palette::atPercent(palette::white, 70),
                     .radius = 4,
                     .fontPixelSize = 10,
                     .fontWeight = fontWeight::bold,
                     .padding = {8, 0, 8, 0},
                     .icon = icon,
                     .iconSize = 12,
                     .iconGap = 4},
                    parent),
      look_(compactButtonLook(icon, label, color, static_cast<bool>(onPressed))) {
    setFixedHeight(kCompactButtonHeight);
    setEnabled(look_.enabled);
    if (onPressed) connect(this, &QAbstractButton::clicked, this, [action = std::move(onPressed)] { action(); });
}

void CompactActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Starts from the colours the base class picks for the current state and replaces fill and
    // text, so those two come from the look in every state, including disabled.
    ButtonColors colors = currentColors();
    colors.fill = look_.fill;
    colors.text = look_.content;
    paintButtonBox(painter, colors);
    // The padding of 8, icon size of 12 and gap of 4 repeat the values given to PaintedButton in
    // the constructor. Change them together, or the base class will work with different
    // measurements from the ones painted.
    paintIconAndText(painter, QRectF(rect()).adjusted(8, 0, -8, 0), look_.icon, 12, 4, look_.label, textFont(),
                     look_.content);
}

// ---- badges ----

FlowCostBadge::FlowCostBadge(std::int64_t cost, QWidget* parent) : QWidget(parent), text_(textFor(cost)) {
    // The fixed policy makes layouts keep the badge at its sizeHint instead of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString FlowCostBadge::textFor(std::int64_t cost) {
    return QString::number(cost) + " Flow";
}

QSize FlowCostBadge::sizeHint() const {
    // Must be the same font as in paintEvent, otherwise the measured width no longer fits the
    // painted text.
    const QFontMetricsF metrics(kitFont(KitFamily::sans, 16, fontWeight::bold));
    // The text size is rounded up before the margins are added: 16 px left and right, 6 px above
    // and below. A text 60.4 px wide gives 61 + 32 = 93.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 32,
            static_cast<int>(std::ceil(metrics.height())) + 12};
}

void FlowCostBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()),
             {.fill = argbColor(kFlowBlue),
              .borderWidth = 0,
              .borderColor = 0,
              .radii = CornerRadii::all(16),
              .shadows = {}});
    paintText(painter, QRectF(rect()), text_,
              {.font = kitFont(KitFamily::sans, 16, fontWeight::bold),
               .color = palette::white,
               .alignment = Qt::AlignCenter,
               .maxLines = 1,
               .shadows = {}});
}

SocketBadge::SocketBadge(std::int64_t slotIndex, QWidget* parent) : QWidget(parent), text_(textFor(slotIndex)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString SocketBadge::textFor(std::int64_t slotIndex) {
    // Slot indexes count from zero while the text counts from one, so index 0 reads "Socket 1
    // (Face-Down)".
    return "Socket " + QString::number(slotIndex + 1) + " (Face-Down)";
}

QSize SocketBadge::sizeHint() const {
    const QFontMetricsF metrics(kitFont(KitFamily::sans, 11, fontWeight::bold));
    // The width is a 14 px icon, a 4 px gap, the text and 8 px of margin on each side, matching
    // the offsets in paintEvent. A text of 90.3 px gives 109 + 16 = 125, which leaves 125 - 16 -
    // 18 = 91 px for it when painted.
    return {static_cast<int>(std::ceil(14 + 4 + metrics.horizontalAdvance(text_))) + 16,
            static_cast<int>(std::ceil(std::max(14.0, metrics.height()))) + 8};
}

void SocketBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()),
             {.fill = argbColor(kSocketFill),
              .borderWidth = 1,
              .borderColor = kSocketBorder,
              .radii = CornerRadii::all(8),
              .shadows = {}});
    const QRectF content = QRectF(rect()).adjusted(8, 0, -8, 0);
    paintIcon(painter, IconId::microchip, QRectF(content.left(), content.center().y() - 7, 14, 14),
              argbColor(kSocketBorder));
    // The 18 px skip the icon and its gap, 14 + 4.
    paintText(painter, content.adjusted(18, 0, 0, 0), text_,
              {.font = kitFont(KitFamily::sans, 11, fontWeight::bold),
               .color = kSocketText,
               .alignment = Qt::AlignLeft | Qt::AlignVCenter,
               .maxLines = 1,
               .shadows = {}});
}

// ---- ItemActivationButton ----

QString itemActivationIcon(const CardModel& item) {
    const QString sub = lower(item.subtype);
    if (sub.contains("consumable")) return QStringLiteral("🧪");
    if (sub.contains("weapon")) return QStringLiteral("⚔️");
    if (sub.contains("armor")) return QStringLiteral("🛡️");
    if (sub.contains("accessory")) return QStringLiteral("💍");
    if (item.itemConfig && item.itemConfig->possessed) return QStringLiteral("👻");
    return QStringLiteral("📦");
}

// Needs an item whose card is set, since the pointer is followed without a check. canAfford
// affects only the colours and the cursor; it does not stop a tap, so a caller that wants none
// must pass an empty callback.
ItemActivationLook itemActivationLook(const EquippedItem& item, std::int64_t activateCost, bool canAfford,
                                      bool hasTap) {
    ItemActivationLook look;
    look.symbol = itemActivationIcon(*item.card);
    look.name = QString::fromStdString(item.card->name);
    look.description = QString::fromStdString(item.card->description);
    look.cost = activateCost;
    look.fill = palette::atPercent(canAfford ? 0xFF00695C : palette::darkGrey, 30);
    look.border = canAfford ? 0xFF26A69A : 0xFF757575;
    look.nameColor = canAfford ? palette::white : palette::grey;
    look.descriptionColor = canAfford ? palette::lightGreyText : 0xFF757575;
    look.pillFill = canAfford ? kFlowBlue : 0xFFB71C1C;
    look.pillContent = canAfford ? 0xFF90CAF9 : 0xFFE57373;
    look.cursor = canAfford ? Qt::PointingHandCursor : Qt::ForbiddenCursor;
    look.tappable = hasTap;
    return look;
}

ItemActivationButton::ItemActivationButton(const EquippedItem& item, std::int64_t activateCost, bool canAfford,
                                           PopupCallback onTap, QWidget* parent)
    : ItemActivationButton(itemActivationLook(item, activateCost, canAfford, static_cast<bool>(onTap)),
                           std::move(onTap), parent) {}

ItemActivationButton::ItemActivationButton(ItemActivationLook look, PopupCallback onTap, QWidget* parent)
    : TapWidget(std::move(onTap), parent), look_(std::move(look)) {
    setCursor(look_.cursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ItemActivationButton::sizeHint() const {
    // The height is binding because of the fixed vertical policy, while the width of 200 is just a
    // preference that a layout may stretch.
    return {200, 44};
}

void ItemActivationButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 0.75 px inset is half of the border width, so the two values belong together.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    paintBox(painter, box,
             {.fill = argbColor(look_.fill),
              .borderWidth = 1.5,
              .borderColor = look_.border,
              .radii = CornerRadii::all(6),
              .shadows = {}});
    // Everything inside is placed from here: the symbol from the left, the pill from the right,
    // and the texts in what remains. At 200 x 44 this area runs from 8.75 to 191.25 across and is
    // 30.5 px high.
    const QRectF inner = box.adjusted(8, 6, -8, -6);
    paintText(painter, QRectF(inner.left(), inner.top(), 22, inner.height()), look_.symbol,
              {.font = kitFont(KitFamily::sans, 16),
               .color = palette::white,
               .alignment = Qt::AlignCenter,
               .maxLines = 1,
               .shadows = {}});
    // The cost pill: bolt 10, 2 px, the cost 9 bold, 4 px padding.
    const QFont costFont = kitFont(KitFamily::sans, 9, fontWeight::bold);
    const QString cost = QString::number(look_.cost);
    // The pill grows with the digits of the cost and is anchored at the right, so a longer cost
    // takes room from the name and description. The 10 and the 2 must match the icon size and gap
    // passed to paintIconAndText below.
    const double pillWidth = 4 + 10 + 2 + QFontMetricsF(costFont).horizontalAdvance(cost) + 4;
    const QRectF pill(inner.right() - pillWidth, inner.center().y() - 9, pillWidth, 18);
    paintBox(painter, pill,
             {.fill = argbColor(look_.pillFill),
              .borderWidth = 0,
              .borderColor = 0,
              .radii = CornerRadii::all(4),
              .shadows = {}});
    paintIconAndText(painter, pill, IconId::bolt, 10, 2, cost, costFont, look_.pillContent);

    // The column starts after the 22 px symbol and an 8 px gap, and ends 8 px before the pill. At
    // a width of 200 with a 25 px pill it starts at 38.75 and is 166.25 - 8 - 38.75 = 119.5 px
    // wide.
    const QRectF column(inner.left() + 22 + 8, inner.top(), pill.left() - 8 - (inner.left() + 30), inner.height());
    // The name takes the upper 55 percent of the height and the description the lower 45, so the
    // two shares must add up to the whole.
    paintText(painter, QRectF(column.left(), column.top(), column.width(), column.height() * 0.55), look_.name,
              {.font = kitFont(KitFamily::sans, 11, fontWeight::bold),
               .color = look_.nameColor,
               .alignment = Qt::AlignLeft | Qt::AlignVCenter,
               .maxLines = 1,
               .shadows = {}});
    paintText(painter,
              QRectF(column.left(), column.top() + column.height() * 0.55, column.width(), column.height() * 0.45),
              look_.description,
              {.font = kitFont(KitFamily::sans, 9),
               .color = look_.descriptionColor,
               .alignment = Qt::AlignLeft | Qt::AlignVCenter,
               .maxLines = 1,
               .shadows = {}});
}

// ---- CompactAttackTypeButton ----

AttackTypeLook attackTypeLook(const AttackTypeInputs& inputs, bool hovered) {
    AttackTypeLook look;
    look.label = inputs.label.toUpper();
    if (hovered) {
        look.fill = palette::atPercent(inputs.color, 50);
        look.border = inputs.color;
        look.content = palette::white;
        look.glow = {{palette::atPercent(inputs.color, 40), 8, 1, QPointF()}};
    } else {
        look.fill = palette::atPercent(inputs.color, 15);
        look.border = palette::atPercent(inputs.color, 40);
        look.content = inputs.color;
    }
    return look;
}

CompactAttackTypeButton::CompactAttackTypeButton(AttackTypeInputs inputs, PopupCallback onTap, QWidget* parent)
    : TapWidget(std::move(onTap), parent), inputs_(std::move(inputs)) {
    // Makes Qt repaint the button when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(kMinWidth, kMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CompactAttackTypeButton::sizeHint() const {
    // Measures the uppercase form because that is what gets painted, and capitals are usually
    // wider.
    const double label =
        QFontMetricsF(kitFont(KitFamily::sans, 10, fontWeight::bold)).horizontalAdvance(inputs_.label.toUpper());
    // Only the name row is measured, not the attack and range row. A 40.3 px label gives 14 + 4 +
    // 40.3, rounded up to 59, plus 16 px of margin, so 75 unless kMinWidth is larger.
    return {std::max(kMinWidth, static_cast<int>(std::ceil(14 + 4 + label)) + 16), kMinHeight};
}

// Lower than sizeHint for long labels, so a row of these buttons can shrink to the minimum width
// when space is short.
QSize CompactAttackTypeButton::minimumSizeHint() const {
    return {kMinWidth, kMinHeight};
}

void CompactAttackTypeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Computed once per paint so that the box and the text use the same hover state. The glow in
    // it is left out below because it lies beyond the widget's edge.
    const AttackTypeLook look = currentLook();
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    paintBox(painter, box,
             {.fill = argbColor(look.fill),
              .borderWidth = 2,
              .borderColor = look.border,
              .radii = CornerRadii::all(6),
              .shadows = {}});
    // Two centred rows: icon and name, then attack and range.
    const QFont nameFont = kitFont(KitFamily::sans, 10, fontWeight::bold);
    const double nameHeight = 16;
    const double statsHeight = 15;
    // The rows and the 2 px between them are 33 px high, centred as one block. In a 46 px high
    // button the centre is at 23, the name row starts at 6.5 and the numbers at 24.5.
    const double top = box.center().y() - (nameHeight + 2 + statsHeight) / 2;
    paintIconAndText(painter, QRectF(box.left() + 4, top, box.width() - 8, nameHeight), inputs_.icon, 14, 4, look.label,
                     nameFont, look.content);

    const QFont attackFont = kitFont(KitFamily::sans, 11, fontWeight::bold);
    const QFont rangeFont = kitFont(KitFamily::sans, 10);
    const QString attack = QString::number(inputs_.attack);
    const QString range = QString::number(inputs_.range);
    const double attackWidth = QFontMetricsF(attackFont).horizontalAdvance(attack);
    const double rangeWidth = QFontMetricsF(rangeFont).horizontalAdvance(range);
    // The sum must list the same widths and gaps, in the same order, as the steps of x below, or
    // the row drifts off centre. With an attack 12 px wide and a range of 6 it is 46, so around a
    // centre of 60 it runs from 37 to 83.
    const double rowWidth = attackWidth + 2 + 9 + 6 + 9 + 2 + rangeWidth;
    double x = box.center().x() - rowWidth / 2;
    const double rowTop = top + nameHeight + 2;
    const QRectF row(x, rowTop, rowWidth, statsHeight);
    const TextStyle attackStyle{.font = attackFont,
                                .color = 0xFFEEEEEE,
                                .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                .maxLines = 1,
                                .shadows = {}};
    // The extra pixel is slack against rounding in the text painter. x moves on by the measured
    // width alone, so the slack falls into the gap and does not shift the icons.
    paintText(painter, QRectF(x, row.top(), attackWidth + 1, row.height()), attack, attackStyle);
    x += attackWidth + 2;
    paintIcon(painter, IconId::crosshair, QRectF(x, row.center().y() - 4.5, 9, 9), argbColor(palette::lightGreyText));
    x += 9 + 6;
    paintIcon(painter, IconId::target, QRectF(x, row.center().y() - 4.5, 9, 9), argbColor(palette::lightGreyText));
    x += 9 + 2;
    paintText(painter, QRectF(x, row.top(), rangeWidth + 1, row.height()), range,
              {.font = rangeFont,
               .color = 0xFFE0E0E0,
               .alignment = Qt::AlignLeft | Qt::AlignVCenter,
               .maxLines = 1,
               .shadows = {}});
}

void CompactAttackTypeButton::setHovered(bool hovered) {
    // Repeated calls with the same state stop here, which saves repainting every ancestor for
    // nothing.
    if (isHovered_ == hovered) return;
    isHovered_ = hovered;
    update();
    // The glow lies outside the button: the frame draws it.
    updateOuterShadows(*this, 12);
}

void CompactAttackTypeButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void CompactAttackTypeButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

}  // namespace veyra
