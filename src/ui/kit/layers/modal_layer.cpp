/*
 * Covers the opener's window with a child widget that dims it, holds one box and keeps mouse and
 * key input from the page beneath. A caller sets the box and the callback and then opens the
 * layer, which takes the focus. An answer first closes the layer and then runs the callback.
 * Closing happens once: a flag turns later opens, answers and closes into no-ops, and the object
 * itself goes when the event loop deletes it. The event filter keeps the layer and box fitted to
 * the window and the content.
 */
#include "ui/kit/layers/modal_layer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

namespace {

constexpr int kConfirmMinWidth = 280;
constexpr int kConfirmMaxWidth = 400;

}  // namespace

ModalLayer::ModalLayer(QWidget* opener, Options options) : QWidget(opener->window()), options_(options) {
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    parentWidget()->installEventFilter(this);
    // The layer is a child of the window, not of the opener, so it would outlive a page that is
    // destroyed. It then closes without an answer, as the callback may refer to that page. An
    // opener that is the window itself takes the layer with it.
    if (opener != parentWidget()) {
        connect(opener, &QObject::destroyed, this, [this] {
            callback_ = nullptr;
            closeLayer();
        });
    }
}

ModalLayer::~ModalLayer() = default;

void ModalLayer::setBox(QWidget* box, Placement placement) {
    box_ = box;
    // The placement must be stored before the box is placed at the end of this method.
    placement_ = placement ? std::move(placement) : Placement(&ModalLayer::centred);
    box_->setParent(this);
    box_->installEventFilter(this);
    placeBox();
}

QRect ModalLayer::centred(const ModalLayer& layer, QSize boxHint) {
    const QRect area = layer.rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int width = std::max(0, std::min(boxHint.width(), area.width()));
    // A box whose text wraps is as tall as its width needs.
    int height = boxHint.height();
    if (layer.box() && layer.box()->hasHeightForWidth()) height = layer.box()->heightForWidth(width);
    // In a window smaller than the margins the area turns negative; the size is then held at 0.
    height = std::max(0, std::min(height, area.height()));
    return QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height);
}

void ModalLayer::placeBox() {
    // A box without a layout has no size hint, only the size it was fixed to.
    if (!box_) return;
    // The hint is held within the box's own limits: with limits of 280 and 400, a hint of 250
    // becomes 280 and one of 520 becomes 400.
    const QSize hint = box_->sizeHint().expandedTo(box_->minimumSize()).boundedTo(box_->maximumSize());
    box_->setGeometry(placement_(*this, hint));
}

void ModalLayer::open() {
    if (closed_) return;
    setGeometry(parentWidget()->rect());
    placeBox();
    // Noted before the layer takes the focus, so that closing can give it back.
    previousFocus_ = QApplication::focusWidget();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void ModalLayer::answer(std::any value) {
    if (closed_) return;
    // The deletion is only scheduled, so the layer still exists while the callback runs.
    closeLayer();
    // Taken out first: the callback may open another layer or close the page.
    if (Callback callback = std::move(callback_)) callback(value);
}

void ModalLayer::closeLayer() {
    if (closed_) return;
    closed_ = true;
    // Read before hiding, which moves the focus away. If the focus had already left the layer, it
    // stays where it is.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
    if (hadFocus && previousFocus_) previousFocus_->setFocus(Qt::PopupFocusReason);
    deleteLater();
}

void ModalLayer::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), argbAtOpacity(options_.scrimColor, options_.scrimOpacity));
}

bool ModalLayer::onScrim(QPointF position) const {
    // With no visible box, every point counts as scrim.
    return !box_ || !box_->isVisible() || !box_->geometry().contains(position.toPoint());
}

// Every press and release is taken here, so nothing beneath sees it; those
// on the box's own background arrive from the box and are not scrim taps.
void ModalLayer::mousePressEvent(QMouseEvent* event) {
    scrimPressed_ = onScrim(event->position());
    event->accept();
}

void ModalLayer::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Press and release must both land on the scrim, so a drag that starts in the box and ends
    // outside does not close the layer.
    const bool tap = scrimPressed_ && onScrim(event->position());
    scrimPressed_ = false;
    if (tap && options_.closeOnScrimTap) dismiss();
}

// A key the layer's own widgets do not take never reaches a shortcut of the
// page beneath: it comes here as a key press instead.
bool ModalLayer::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ModalLayer::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape && options_.closeOnEscape) dismiss();
}

// Tab moves only among the layer's own widgets.
bool ModalLayer::focusNextPrevChild(bool next) {
    QWidget* start = QApplication::focusWidget();
    // Focus outside the layer starts the search from the layer itself.
    if (!start || !(start == this || isAncestorOf(start))) start = this;
    QWidget* w = start;
    // The focus chain is a ring through the whole window, so widgets of the page are stepped over
    // and the loop ends back at its start. The start is tested too, so a lone button keeps the
    // focus.
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    // Reports success even when nothing could take the focus; a false answer would let Tab move on
    // out of the layer.
    return true;
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeBox();
    } else if (watched == box_ && event->type() == QEvent::LayoutRequest) {
        placeBox();
    }
    // The events are only observed; the window and the box still handle them.
    return false;
}

ModalLayer* ModalLayer::confirm(QWidget* parent, const QString& title, const QString& text, const QString& cancelText,
                               const QString& okText, bool okIsDanger, std::function<void(bool)> callback) {
    auto* layer = new ModalLayer(parent);
    auto* box = new ModalBox;
    box->setMinimumWidth(kConfirmMinWidth);
    box->setMaximumWidth(kConfirmMaxWidth);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    auto* heading = new PlainLabel(title, box);
    heading->setFont(kitFont(KitFamily::sans, 20, fontWeight::medium));
    heading->setWordWrap(true);
    heading->setTextColor(palette::white);
    column->addWidget(heading);
    auto* body = new PlainLabel(text, box);
    body->setFont(kitFont(KitFamily::sans, 14));
    body->setWordWrap(true);
    body->setTextColor(palette::dimmedWhite);
    column->addWidget(body);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new PaintedButton(cancelText, {.fill = palette::transparent, .textColor = palette::blue}, box);
    cancel->setObjectName("cancelButton");
    auto* ok = new PaintedButton(okText, {.fill = okIsDanger ? palette::red : palette::blue, .textColor = palette::white}, box);
    ok->setObjectName("okButton");
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    connect(cancel, &PaintedButton::clicked, layer, [layer] { layer->answer(false); });
    connect(ok, &PaintedButton::clicked, layer, [layer] { layer->answer(true); });
    layer->setBox(box);
    // A close that brings no value counts as a refusal, so the caller gets a plain false.
    layer->setCallback(answerAs<bool>([callback = std::move(callback)](std::optional<bool> yes) {
        if (callback) callback(yes.value_or(false));
    }));
    layer->open();
    return layer;
}

ModalBox::ModalBox(QWidget* parent, std::uint32_t fill) : QWidget(parent), fill_(fill) {
    // Presses on the box's own background stay with the dialog.
    setAttribute(Qt::WA_NoMousePropagation);
}

void ModalBox::setTopCornersOnly(bool topOnly) {
    topOnly_ = topOnly;
    update();
}

void ModalBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A box resting on the bottom edge keeps its lower corners square, so no gaps show there.
    const CornerRadii radii = topOnly_ ? CornerRadii{kRadius, kRadius, 0, 0} : CornerRadii::all(kRadius);
    paintBox(painter, QRectF(rect()), {.fill = argbColor(fill_), .radii = radii, .shadows = {}});
}

}  // namespace veyra
