/*
 * Covers a window with a scrim and a box and turns input into a single answer. The opener's window
 * becomes the parent, setBox() supplies the box and its placement, and open() sizes, shows and
 * focuses the layer. Answers and dismissals meet in closeLayer(), where closed_ lets just the
 * first one through. Event filters on the window and the box keep the geometry current.
 */
#include "ui/kit/modal_layer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/kit/palette.h"

namespace veyra {

ModalLayer::ModalLayer(QWidget* opener, Options options) : QWidget(opener->window()), options_(options) {
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    parentWidget()->installEventFilter(this);
    // An opener that is the window itself needs no connection: the layer is its child and is
    // destroyed with it.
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
    placement_ = placement ? std::move(placement) : Placement(&ModalLayer::centred);
    box_->setParent(this);
    box_->installEventFilter(this);
    placeBox();
}

QRect ModalLayer::centred(const ModalLayer& layer, QSize boxHint) {
    // A 300 x 200 box in an 800 x 600 layer gets the area 752 x 552 and lands at (250, 200).
    const QRect area = layer.rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int width = std::max(0, std::min(boxHint.width(), area.width()));
    int height = boxHint.height();
    // Asked with the limited width, since a box made narrower may wrap its text and need more
    // height.
    if (layer.box() && layer.box()->hasHeightForWidth()) height = layer.box()->heightForWidth(width);
    height = std::max(0, std::min(height, area.height()));
    return QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height);
}

void ModalLayer::placeBox() {
    // A box without a layout has no size hint, only the size it was fixed to.
    if (box_) box_->setGeometry(placement_(*this, box_->sizeHint().expandedTo(box_->minimumSize())));
}

void ModalLayer::open() {
    if (closed_) return;
    setGeometry(parentWidget()->rect());
    placeBox();
    // Read before setFocus() below, or the layer would remember itself.
    previousFocus_ = QApplication::focusWidget();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void ModalLayer::answer(std::any value) {
    if (closed_) return;
    // Closing comes before the callback, so a layer opened by the callback keeps the focus it
    // takes.
    closeLayer();
    // Taken out first: the callback may open another layer or close the page.
    if (Callback callback = std::move(callback_)) callback(value);
}

void ModalLayer::closeLayer() {
    if (closed_) return;
    closed_ = true;
    // Read before hide(), which makes Qt move the focus away. Focus that already sits elsewhere is
    // left there.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
    if (hadFocus && previousFocus_) previousFocus_->setFocus(Qt::PopupFocusReason);
    // Deferred, because the close may run inside one of the layer's own event handlers.
    deleteLater();
}

void ModalLayer::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), argbAtOpacity(options_.scrimColor, options_.scrimOpacity));
}

bool ModalLayer::onScrim(QPointF position) const {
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
    // Both ends must fall on the scrim, so a drag that starts in the box and ends outside does not
    // dismiss.
    const bool tap = scrimPressed_ && onScrim(event->position());
    scrimPressed_ = false;
    if (tap && options_.closeOnScrimTap) dismiss();
}

void ModalLayer::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape && options_.closeOnEscape) dismiss();
}

// Tab moves only among the layer's own widgets.
bool ModalLayer::focusNextPrevChild(bool next) {
    QWidget* start = QApplication::focusWidget();
    if (!start || !(start == this || isAncestorOf(start))) start = this;
    QWidget* w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // The focus chain is a ring through the whole window, so widgets outside the layer are
        // stepped over.
        if (w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    // True even when nothing took the focus, so that Qt does not look for a target beneath the
    // layer.
    return true;
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeBox();
    } else if (watched == box_ && event->type() == QEvent::LayoutRequest) {
        placeBox();
    }
    return false;
}

}  // namespace veyra
