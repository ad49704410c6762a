/*
 * Draws a drop-down either by hand or through a style sheet, as the look's face decides. setLook
 * stores the look and prepares that face; after that, painting, size hints and the list rows read
 * the stored look whenever Qt asks. For a painted face, the closed box and the rows of the open
 * list both go through paintItem, so an item looks alike in both places. A styled face hands box,
 * text and sizes to QComboBox and adds just the arrow.
 */
#include "ui/kit/widgets/combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "ui/kit/paint/css_color.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

// The open list's rows, drawn by the combo's item painter.
class ComboRowDelegate : public QStyledItemDelegate {
public:
    // The combo is also the delegate's parent, so the delegate is deleted with it and the plain
    // pointer needs no clean-up.
    explicit ComboRowDelegate(Combo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ComboLook& look = combo_->look();
        // The view uses one painter for its rows, so whatever an item painter changes has to be
        // undone before the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool lit = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
        painter->fillRect(option.rect, argbColor(lit ? look.rowLit : look.rowFill));
        combo_->paintItem(*painter, QRectF(option.rect).adjusted(look.rowPadding, 0, -look.rowPadding, 0), index);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ComboLook& look = combo_->look();
        if (look.rowSize.isValid()) return look.rowSize;
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        // With the default look's 32 px hint, a row Qt would make 20 px high becomes 32 px, while
        // one of 40 px stays as it is.
        return {base.width(), std::max(base.height(), combo_->sizeHint().height())};
    }

private:
    Combo* combo_;
};

}  // namespace

QString comboStyleSheet(const ComboLook& look) {
    // Each arg call fills the lowest markers still left, so the order of the three calls matters:
    // %1 to %3, then the radius as %4, then %5 to %7. The radius loses its fraction, so 6.5 gives
    // 6px.
    return QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: %4px;"
                          " padding: 4px 24px 4px 12px; color: %3; min-height: 22px; }"
                          "QComboBox::drop-down { background: transparent; border: none; width: 20px; }"
                          "QComboBox QAbstractItemView { background: %5; color: %6; border: 1px solid %2;"
                          " selection-background-color: %7; }")
        .arg(cssColor(look.fill), cssColor(look.border), cssColor(look.textColor))
        .arg(static_cast<int>(look.radius))
        .arg(cssColor(look.rowFill), cssColor(look.listTextColor), cssColor(look.rowLit));
}

Combo::Combo(QWidget* parent) : Combo(ComboLook{}, parent) {}

Combo::Combo(const ComboLook& look, QWidget* parent) : QComboBox(parent) {
    setCursor(Qt::PointingHandCursor);
    setLook(look);
}

void Combo::setLook(const ComboLook& look) {
    look_ = look;
    if (look_.face == ComboLook::Face::styled) {
        // Qt's own list rows follow the style sheet.
        setFont(look_.font);
        setStyleSheet(comboStyleSheet(look_));
    } else {
        // A delegate installed by an earlier call is kept, since it reads the look afresh at each
        // use.
        if (!dynamic_cast<ComboRowDelegate*>(itemDelegate())) setItemDelegate(new ComboRowDelegate(this));
        if (look_.listBackground) {
            QPalette dark = view()->palette();
            dark.setColor(QPalette::Base, argbColor(*look_.listBackground));
            dark.setColor(QPalette::Window, argbColor(*look_.listBackground));
            dark.setColor(QPalette::Text, argbColor(look_.listTextColor));
            view()->setPalette(dark);
        }
        if (look_.fixedHeight) setFixedHeight(look_.hint.height());
    }
    if (look_.listFont) view()->setFont(*look_.listFont);
    // A painted face's size hints come from the look, so the parent layout has to ask for them
    // again.
    updateGeometry();
    update();
}

void Combo::setItemPainter(ItemPainter painter) {
    itemPainter_ = std::move(painter);
    update();
}

void Combo::paintItem(QPainter& painter, const QRectF& rect, const QModelIndex& index) const {
    if (itemPainter_) {
        itemPainter_(painter, rect, index);
        return;
    }
    // List rows without an item painter land here too, so they take textColor, not listTextColor.
    paintText(painter, rect, index.data(Qt::DisplayRole).toString(), styles::textStyle(look_.font, look_.textColor));
}

QRectF Combo::contentRect() const { return QRectF(rect()).adjusted(look_.contentLeft, 0, -look_.contentRight, 0); }

// With the default look in a box of 160 by 32, the arrow starts at x = 160 - 8 - 16 = 136 and y =
// (32 - 16) / 2 = 8, exactly where contentRect ends.
QRectF Combo::arrowRect() const {
    return {width() - look_.arrowRight - look_.arrowSize, (height() - look_.arrowSize) / 2, look_.arrowSize,
            look_.arrowSize};
}

// A painted face ignores its items here: a longer text does not widen the box.
QSize Combo::sizeHint() const {
    return look_.face == ComboLook::Face::styled ? QComboBox::sizeHint() : look_.hint;
}

QSize Combo::minimumSizeHint() const {
    return look_.face == ComboLook::Face::styled ? QComboBox::minimumSizeHint() : look_.minimumHint;
}

void Combo::paintEvent(QPaintEvent* event) {
    if (look_.face == ComboLook::Face::styled) {
        // The base class has finished with its own painter when this returns; a widget takes one
        // active painter at a time, so ours is opened afterwards.
        QComboBox::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintIcon(painter, IconId::arrowDown, arrowRect(), argbColor(look_.arrowColor));
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(look_.boxInset, look_.boxInset, -look_.boxInset, -look_.boxInset);
    if (look_.borderWidth > 0) {
        // A focus colour shows only when the look has a border width, as the other branch draws no
        // edge at all.
        const std::uint32_t border = hasFocus() && look_.focusBorder ? look_.focusBorder : look_.border;
        paintBox(painter, box,
                 {.fill = argbColor(look_.fill), .borderWidth = look_.borderWidth, .borderColor = border,
                  .radii = CornerRadii::all(look_.radius), .shadows = {}});
    } else {
        // Without this the painter's default pen would outline the box.
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(look_.fill));
        painter.drawRoundedRect(box, look_.radius, look_.radius);
    }
    const QRectF content = contentRect();
    const int row = currentIndex();
    // The current index is -1 while nothing is chosen, and then the placeholder, if there is one,
    // takes the item's place.
    if (row >= 0) {
        paintItem(painter, content, model()->index(row, modelColumn(), rootModelIndex()));
    } else if (!placeholderText().isEmpty()) {
        paintText(painter, content.adjusted(look_.placeholderIndent, 0, 0, 0), placeholderText(),
                  styles::textStyle(look_.font, look_.placeholderColor));
    }
    paintIcon(painter, IconId::arrowDown, arrowRect(), argbColor(look_.arrowColor));
}

}  // namespace veyra
