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

// The list of a ChoiceCombo, drawn as its closed box draws the chosen item.
class ChoiceItemDelegate : public QStyledItemDelegate {
public:
    ChoiceItemDelegate(ChoiceCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool lit = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        painter->fillRect(option.rect, argbColor(lit ? palette::darkGrey : palette::grey850));
        const QVariant icon = index.data(ChoiceCombo::kIconRole);
        ChoiceCombo::paintItem(*painter, QRectF(option.rect).adjusted(kComboPadding, 0, -kComboPadding, 0),
                               combo_->itemFont(), index.data(Qt::DisplayRole).toString(),
                               index.data(ChoiceCombo::kTrailingRole).toString(),
                               index.data(ChoiceCombo::kTrailingColorRole).toUInt(),
                               icon.isValid() ? std::optional<IconId>(static_cast<IconId>(icon.toInt())) : std::nullopt,
                               palette::white);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return {base.width(), std::max(base.height(), combo_->sizeHint().height())};
    }

private:
    ChoiceCombo* combo_;
};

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
    line->addStretch(1);
    texts->addLayout(line);
    subtitle_ = new PlainLabel({}, this);
    subtitle_->setObjectName("tileSubtitle");
    subtitle_->setWordWrap(true);
    subtitle_->hide();
    texts->addWidget(subtitle_);
    row_->addLayout(texts, 1);
}

void RadioTile::setTrailing(QWidget* trailing) {
    trailing_ = trailing;
    trailing_->setParent(this);
    auto* texts = static_cast<QVBoxLayout*>(row_->itemAt(0)->layout());
    auto* line = static_cast<QHBoxLayout*>(texts->itemAt(0)->layout());
    // The trailing view takes the room the title leaves, in place of the stretch.
    delete line->takeAt(1);
    line->addWidget(trailing_, 1);
}

void RadioTile::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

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
    row_->setContentsMargins(padX + sizing.radio + padX, padY, padX, padY);
    title_->setFont(kitFont(KitFamily::sans, sizing.tileFont, fontWeight::medium));
    title_->setTextColor(look.titleColor);
    subtitle_->setFont(kitFont(KitFamily::sans, sizing.subtitleFont));
    subtitle_->setTextColor(palette::grey);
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
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void RadioTile::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && isEnabled()) Q_EMIT chosen();
}

void RadioTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) pressed_ = false;
    QWidget::changeEvent(event);
}

// ---- SideChip ----

SideChip::SideChip(const QString& label, IconId icon, QWidget* parent) : QAbstractButton(parent), icon_(icon) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void SideChip::setLook(const SideChipLook& look, const GameModeDialogSizing& sizing) {
    look_ = look;
    sizing_ = sizing;
    setFixedHeight(sizing.chipHeight);
    updateGeometry();
    update();
}

QFont SideChip::labelFont() const { return kitFont(KitFamily::sans, sizing_.chipFont, look_.labelWeight); }

QSize SideChip::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    const double label = metrics.horizontalAdvance(text());
    const double width = sizing_.chipIconBeside ? sizing_.chipIcon + 6 + label : std::max<double>(sizing_.chipIcon, label);
    return {static_cast<int>(std::ceil(width)) + 16, sizing_.chipHeight};
}

QSize SideChip::minimumSizeHint() const { return {0, sizing_.chipHeight}; }

void SideChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = look_.borderWidth / 2;
    paintBox(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset),
             {.fill = argbColor(look_.fill), .borderWidth = look_.borderWidth, .borderColor = look_.border,
              .radii = CornerRadii::all(sizing_.tileRadius), .shadows = {}});
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const double icon = sizing_.chipIcon;
    const QRectF content = QRectF(rect()).adjusted(6, 4, -6, -4);
    if (sizing_.chipIconBeside) {
        const double gap = 6;
        const double used = std::min(content.width(), icon + gap + metrics.horizontalAdvance(text()));
        const double left = content.left() + (content.width() - used) / 2;
        const QRectF iconBox(left, content.center().y() - icon / 2, icon, icon);
        paintIcon(painter, icon_, iconBox, argbColor(look_.iconColor));
        paintText(painter, QRectF(iconBox.right() + gap, content.top(), content.right() - iconBox.right() - gap,
                                  content.height()),
                  text(), {.font = font, .color = look_.labelColor, .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                           .maxLines = 1, .shadows = {}});
        return;
    }
    const double gap = 4;
    const double total = icon + gap + metrics.height();
    const double top = content.top() + (content.height() - total) / 2;
    paintIcon(painter, icon_, QRectF(content.center().x() - icon / 2, top, icon, icon), argbColor(look_.iconColor));
    paintText(painter, QRectF(content.left(), top + icon + gap, content.width(), metrics.height()), text(),
              {.font = font, .color = look_.labelColor, .alignment = Qt::AlignCenter, .maxLines = 1, .shadows = {}});
}

// ---- ChoiceCombo ----

ChoiceCombo::ChoiceCombo(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new ChoiceItemDelegate(this));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    QPalette dark = view()->palette();
    dark.setColor(QPalette::Base, argbColor(palette::grey850));
    dark.setColor(QPalette::Window, argbColor(palette::grey850));
    dark.setColor(QPalette::Text, argbColor(palette::white));
    view()->setPalette(dark);
}

void ChoiceCombo::addChoice(const QString& name, const QVariant& value, const QString& trailing,
                            std::uint32_t trailingColor, std::optional<IconId> icon) {
    addItem(name, value);
    const int row = count() - 1;
    setItemData(row, trailing, kTrailingRole);
    setItemData(row, trailingColor, kTrailingColorRole);
    if (icon) setItemData(row, static_cast<int>(*icon), kIconRole);
}

void ChoiceCombo::setLook(std::uint32_t accent, const GameModeDialogSizing& sizing) {
    accent_ = accent;
    font_ = kitFont(KitFamily::sans, sizing.comboFont);
    height_ = sizing.comboHeight;
    setFixedHeight(height_);
    view()->setFont(font_);
    updateGeometry();
    update();
}

void ChoiceCombo::paintItem(QPainter& painter, const QRectF& rect, const QFont& font, const QString& name,
                            const QString& trailing, std::uint32_t trailingColor, std::optional<IconId> icon,
                            std::uint32_t nameColor) {
    const QFontMetricsF metrics(font);
    const double iconSide = icon ? std::round(metrics.height()) : 0;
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
    if (right > rect.left()) {
        paintText(painter, QRectF(rect.left(), rect.top(), right - rect.left(), rect.height()), name,
                  {.font = font, .color = nameColor, .alignment = Qt::AlignLeft | Qt::AlignVCenter, .maxLines = 1,
                   .shadows = {}});
    }
}

QSize ChoiceCombo::sizeHint() const { return {160, height_}; }
QSize ChoiceCombo::minimumSizeHint() const { return {60, height_}; }

void ChoiceCombo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
             {.fill = argbColor(palette::grey850), .borderWidth = 1,
              .borderColor = hasFocus() ? accent_ : palette::greyDark, .radii = CornerRadii::all(6), .shadows = {}});
    const QRectF content = QRectF(rect()).adjusted(kComboPadding, 0, -kComboPadding - kChevron - 4, 0);
    paintIcon(painter, IconId::arrowDown,
              QRectF(rect().right() - kComboPadding - kChevron, (height() - kChevron) / 2.0, kChevron, kChevron),
              argbColor(palette::grey));
    const int index = currentIndex();
    if (index < 0) {
        paintText(painter, content, placeholderText(),
                  {.font = font_, .color = palette::grey, .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                   .maxLines = 1, .shadows = {}});
        return;
    }
    const QVariant icon = itemData(index, kIconRole);
    paintItem(painter, content, font_, itemText(index), itemData(index, kTrailingRole).toString(),
              itemData(index, kTrailingColorRole).toUInt(),
              icon.isValid() ? std::optional<IconId>(static_cast<IconId>(icon.toInt())) : std::nullopt,
              palette::white);
}

}  // namespace veyra
