/*
 * Draws the radio tiles and the drop-down items of a dialog, and translates the dialog's sizing
 * into looks for its chips and combos. A tile keeps the last look and sizing passed to setLook,
 * and paintEvent draws the box and radio button from them while child labels show the texts. A
 * left click only emits chosen(); the filled dot appears once setChosen is called. For the combos,
 * addChoice stores each item's parts under the item data roles that paintChoice later reads back,
 * so the two must agree on roles and types.
 */
#include "ui/screens/mode_dialog/game_mode_dialog_parts.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr int kComboPadding = 10;
constexpr int kTrailingGap = 8;
constexpr int kChevron = 16;

// Paints one item into `rect`: the name cut to the room the trailing part leaves.
void paintChoice(QPainter& painter, const QRectF& rect, const QFont& font, const QModelIndex& index) {
    // The item is laid out from the right: `right` is the edge still free, and each part drawn
    // moves it left. With a rect from 0 to 200, a 16 wide icon and a 40 wide trailing text, the
    // icon starts at 184, the text spans 140 to 180, and the name gets 0 to 132.
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString trailing = index.data(kChoiceTrailingRole).toString();
    const std::uint32_t trailingColor = index.data(kChoiceTrailingColorRole).toUInt();
    const QVariant iconData = index.data(kChoiceIconRole);
    // An unset role would convert to 0, which could pass for a real icon, so validity is tested
    // before the conversion.
    const std::optional<IconId> icon =
        iconData.isValid() ? std::optional<IconId>(static_cast<IconId>(iconData.toInt())) : std::nullopt;
    const QFontMetricsF metrics(font);
    const double iconSide = icon ? std::round(metrics.height()) : 0;
    // Rounded up so that a fraction of a pixel cannot make the trailing text too wide for its own
    // rect.
    const double trailingWidth = trailing.isEmpty() ? 0 : std::ceil(metrics.horizontalAdvance(trailing));
    double right = rect.right();
    if (icon) {
        paintIcon(painter, *icon, QRectF(right - iconSide, rect.center().y() - iconSide / 2, iconSide, iconSide),
                  argbColor(trailingColor));
        right -= iconSide + 4;
    }
    if (!trailing.isEmpty()) {
        paintText(painter, QRectF(right - trailingWidth, rect.top(), trailingWidth, rect.height()), trailing,
                  {.font = font, .color = trailingColor, .alignment = Qt::AlignRight | Qt::AlignVCenter, .maxLines = 1,
                   .shadows = {}});
        right -= trailingWidth + kTrailingGap;
    }
    // When the trailing parts use up the whole width the name is skipped, since its rect would
    // have no width or a negative one.
    if (right > rect.left()) {
        paintText(painter, QRectF(rect.left(), rect.top(), right - rect.left(), rect.height()), name,
                  {.font = font, .color = palette::white, .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                   .maxLines = 1, .shadows = {}});
    }
}

}  // namespace

// ---- RadioTile ----

RadioTile::RadioTile(const QString& title, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    row_ = new QHBoxLayout(this);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    title_ = new PlainLabel(title, this);
    title_->setObjectName("tileTitle");
    line->addWidget(title_);
    // This stretch must stay item 1 of the title line, because setTrailing takes it out by that
    // index.
    line->addStretch(1);
    texts->addLayout(line);
    subtitle_ = new PlainLabel({}, this);
    subtitle_->setObjectName("tileSubtitle");
    subtitle_->setWordWrap(true);
    subtitle_->hide();
    texts->addWidget(subtitle_);
    row_->addLayout(texts, 1);
}

// Finds the title line through the layout the constructor built: item 0 of row_ is the text
// column, and item 0 of that is the line. The casts are unchecked, so reordering the constructor's
// additions breaks them. Item 1 is the stretch only until the first call.
void RadioTile::setTrailing(QWidget* trailing) {
    trailing_ = trailing;
    trailing_->setParent(this);
    auto* texts = static_cast<QVBoxLayout*>(row_->itemAt(0)->layout());
    auto* line = static_cast<QHBoxLayout*>(texts->itemAt(0)->layout());
    // The trailing view takes the room the title leaves, in place of the stretch.
    delete line->takeAt(1);
    line->addWidget(trailing_, 1);
}

// A hidden label takes no room in the layout, so a tile with an empty subtitle shrinks to its
// title line.
void RadioTile::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

// Emits nothing, so a slot connected to chosen() can call it without causing a loop.
void RadioTile::setChosen(bool chosen) {
    if (chosen_ == chosen) return;
    chosen_ = chosen;
    update();
}

void RadioTile::setLook(const RadioTileLook& look, const GameModeDialogSizing& sizing) {
    look_ = look;
    sizing_ = sizing;
    const int padX = std::max(6, sizing.tileRadius);
    const int padY = std::max(4, static_cast<int>(std::lround(sizing.tileRadius * 0.8)));
    // The left margin leaves room for the radio button that paintEvent draws there: with a tile
    // radius of 10 and a radio of 18 it is 10 + 18 + 10 = 38. Both methods work out padX by the
    // same formula and must be changed together.
    row_->setContentsMargins(padX + sizing.radio + padX, padY, padX, padY);
    title_->setFont(kitFont(KitFamily::sans, sizing.tileFont, fontWeight::medium));
    title_->setTextColor(look.titleColor);
    subtitle_->setFont(kitFont(KitFamily::sans, sizing.subtitleFont));
    subtitle_->setTextColor(palette::grey);
    // The effect fades the whole tile, child labels and trailing view included. It is reused while
    // the tile stays faded and removed at full opacity; setGraphicsEffect deletes the old one.
    if (look.opacity < 1) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(look.opacity);
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
    update();
}

void RadioTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that a one-pixel line centred on the edge covers whole pixels
    // instead of blurring over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintBox(painter, box,
             {.fill = argbColor(look_.fill), .borderWidth = look_.borderWidth, .borderColor = look_.border,
              .radii = CornerRadii::all(sizing_.tileRadius), .shadows = {}});
    // The radio button: a ring, with a dot when chosen.
    const double side = sizing_.radio;
    const double padX = std::max(6, sizing_.tileRadius);
    const QRectF ring(padX, (height() - side) / 2.0, side, side);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(argbColor(look_.radioColor), std::max(1.5, side / 9)));
    painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
    if (chosen_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(look_.radioColor));
        painter.drawEllipse(ring.center(), side / 4.5, side / 4.5);
    }
}

void RadioTile::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, which cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void RadioTile::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both press and release of the left button, with the release inside the tile;
    // dragging off before letting go cancels it. The flag is cleared before the signal, so slots
    // find the tile at rest.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && isEnabled()) Q_EMIT chosen();
}

void RadioTile::changeEvent(QEvent* event) {
    // A tile disabled in mid-press forgets the press, so a release after it is enabled again does
    // not count as a click.
    if (event->type() == QEvent::EnabledChange) pressed_ = false;
    QWidget::changeEvent(event);
}

// ---- the side chips ----

ChipLook sideChipFace(const SideChipLook& look, const GameModeDialogSizing& sizing) {
    ChipLook face;
    face.kind = ChipKind::tile;
    face.fill = look.fill;
    face.border = look.border;
    face.borderWidth = look.borderWidth;
    face.iconColor = look.iconColor;
    face.content = look.labelColor;
    face.font = kitFont(KitFamily::sans, sizing.chipFont, look.labelWeight);
    face.radius = sizing.tileRadius;
    face.height = sizing.chipHeight;
    face.padding = 6;
    face.paddingY = 4;
    face.iconSize = sizing.chipIcon;
    face.iconBeside = sizing.chipIconBeside;
    face.gap = sizing.chipIconBeside ? 6 : 4;
    return face;
}

// ---- the drop-downs ----

Combo* makeChoiceCombo(QWidget* parent) {
    auto* combo = new Combo(choiceComboLook(palette::white, GameModeDialogSizing{}), parent);
    // The width comes from the layout alone, so a long deck or opponent name cannot widen the
    // dialog.
    combo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    combo->setItemPainter([combo](QPainter& painter, const QRectF& rect, const QModelIndex& index) {
        // The font is read from the combo at each paint, so a look set later also reaches the
        // items.
        paintChoice(painter, rect, combo->look().font, index);
    });
    return combo;
}

void addChoice(Combo& combo, const QString& name, const QVariant& value, const QString& trailing,
               std::uint32_t trailingColor, std::optional<IconId> icon) {
    combo.addItem(name, value);
    // addItem appends, so the new item is the last row, and the remaining roles are set on it.
    const int row = combo.count() - 1;
    combo.setItemData(row, trailing, kChoiceTrailingRole);
    combo.setItemData(row, trailingColor, kChoiceTrailingColorRole);
    // Without an icon the role stays unset, which paintChoice takes as no icon.
    if (icon) combo.setItemData(row, static_cast<int>(*icon), kChoiceIconRole);
}

ComboLook choiceComboLook(std::uint32_t accent, const GameModeDialogSizing& sizing) {
    ComboLook look;
    look.fill = palette::grey850;
    look.border = palette::greyDark;
    look.focusBorder = accent;
    look.borderWidth = 1;
    look.radius = 6;
    look.boxInset = 0.5;
    look.contentLeft = kComboPadding;
    // Keeps the text clear of the arrow: 10 of padding, 16 of chevron and a gap of 4 make 30.
    look.contentRight = kComboPadding + kChevron + 4;
    look.placeholderColor = palette::grey;
    look.font = kitFont(KitFamily::sans, sizing.comboFont);
    look.arrowColor = palette::grey;
    look.arrowSize = kChevron;
    look.arrowRight = kComboPadding + 1;
    look.rowFill = palette::grey850;
    look.rowLit = palette::darkGrey;
    look.rowPadding = kComboPadding;
    look.listTextColor = palette::white;
    look.listBackground = palette::grey850;
    // Copied from the closed box's font, so it has to follow that assignment.
    look.listFont = look.font;
    look.hint = {160, sizing.comboHeight};
    look.minimumHint = {60, sizing.comboHeight};
    look.fixedHeight = true;
    return look;
}

}  // namespace veyra
