/*
 * Lays out and paints the mulligan box, whose buttons are child widgets and whose icon and texts
 * are drawn directly. setInputs is the entry point: it stores the callbacks and, on the first call
 * or a changed look, replaces the buttons and places them. Texts run down from the top edge while
 * buttons are placed up from the bottom edge, and sizeHint adds both parts plus a gap between
 * them. The host takes its rectangle from placement, and the resize that follows places the
 * buttons again.
 */
#include "ui/match_screen/banners/mulligan_banner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

// The top byte is the alpha: 0xF2 is 242 of 255, so the box lets a little of what lies beneath
// show through.
constexpr std::uint32_t kBoxTop = 0xF24A148C;     // purple 900
constexpr std::uint32_t kBoxBottom = 0xF2311B92;  // deep purple 900
constexpr std::uint32_t kBoxBorder = 0xFFBA68C8;  // purple 300
constexpr std::uint32_t kKeepFill = 0xFF43A047;
constexpr std::uint32_t kKeepBorder = 0xFF81C784;
constexpr std::uint32_t kMulliganFill = 0xFF673AB7;
constexpr std::uint32_t kMulliganBorder = 0xFF9575CD;
constexpr std::uint32_t kUnavailableFill = 0xFF616161;
constexpr std::uint32_t kUnavailableBorder = 0xFF9E9E9E;

QFont titleFont(const MulliganBannerLook& look) { return kitFont(KitFamily::sans, look.titleSize, fontWeight::bold); }
QFont subtitleFont(const MulliganBannerLook& look) { return kitFont(KitFamily::sans, look.subtitleSize); }

}  // namespace

PaintedButton* buildMulliganButton(const MulliganButtonLook& wanted, QWidget* parent) {
    ButtonLook look;
    look.fill = wanted.fill;
    look.borderColor = wanted.border;
    look.borderWidth = wanted.borderWidth;
    look.textColor = palette::white;
    look.fontPixelSize = wanted.fontSize;
    look.fontWeight = fontWeight::bold;
    look.icon = wanted.icon;
    look.iconSize = wanted.iconSize;
    // Gap and padding follow the font size, so the button shrinks as a whole: a size of 20 gives a
    // gap of 10 and padding of 20 by 10.
    look.iconGap = wanted.fontSize / 2;
    look.radius = 12;
    const int padX = static_cast<int>(std::lround(wanted.fontSize));
    const int padY = static_cast<int>(std::lround(wanted.fontSize / 2));
    look.padding = QMargins(padX, padY, padX, padY);
    auto* button = new PaintedButton(wanted.label, look, parent);
    if (wanted.action) {
        // The action is copied into the connection, so `wanted` may be a temporary. With the
        // button as context the connection ends when the button is destroyed.
        QObject::connect(button, &QAbstractButton::clicked, button, [action = wanted.action] { action(); });
    } else {
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setCursor(Qt::ArrowCursor);
    }
    return button;
}

MulliganBanner::MulliganBanner(QWidget* parent) : QWidget(parent) { setObjectName(kObjectName); }

QString MulliganBanner::mulliganText() { return QString::fromUtf8("MULLIGAN (1\u26A1)"); }
QString MulliganBanner::titleText() { return QStringLiteral("Mulligan Phase"); }
QString MulliganBanner::subtitleText() { return QString::fromUtf8("Review hand \u2022 1\u26A1 to redraw"); }

// pad and gap are shared by the size hint, the button placement and the painting, which keeps the
// three in step.
double MulliganBanner::pad() const { return look_.compact ? 12 : 24; }
double MulliganBanner::gap() const { return look_.compact ? 8 : 16; }

void MulliganBanner::setInputs(const MulliganBannerLook& look, std::function<void()> onKeep,
                               std::function<void()> onMulligan) {
    // Callbacks are replaced on every call, even when the look is the same and the buttons stay.
    onKeep_ = std::move(onKeep);
    onMulligan_ = std::move(onMulligan);
    // Compared before look_ is overwritten. The test on keep_ forces the first build, as the first
    // look may equal the default one.
    const bool changed = !keep_ || look != look_;
    look_ = look;
    if (changed) rebuildButtons();
}

// Buttons are made anew only when the look changes; their actions read the
// callbacks of the latest inputs.
void MulliganBanner::rebuildButtons() {
    // This can run inside a click on one of these very buttons, when a callback leads back to
    // setInputs. Deleting the sender at once would pull it from under its own signal, so deletion
    // waits for the event loop and hide takes the button off the screen until then.
    for (PaintedButton* button : {keep_, mulligan_}) {
        if (!button) continue;
        button->hide();
        button->deleteLater();
    }
    keep_ = buildMulliganButton({kKeepFill, kKeepBorder, IconId::checkCircle, QString::fromUtf8(kKeepText),
                                 [this] {
                                     // Calls a copy, because the callback may lead to setInputs,
                                     // which would overwrite onKeep_ while it is still running. An
                                     // empty callback is skipped.
                                     if (const auto call = onKeep_) call();
                                 },
                                 look_.borderWidth, look_.buttonIconSize, look_.buttonFontSize},
                                this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    keep_->show();
    // The old button is on its way to deletion, so the pointer must not outlive it when no new one
    // is made. The rest of the class reads null as "no MULLIGAN button".
    mulligan_ = nullptr;
    if (look_.showMulligan) {
        MulliganButtonLook button{kMulliganFill,        kMulliganBorder,       IconId::refresh,
                                mulliganText(),       {},                    look_.borderWidth,
                                look_.buttonIconSize, look_.buttonFontSize};
        // The action starts out empty and is set only here, so a disabled button has nothing to
        // call and gets the grey colours instead.
        if (look_.mulliganEnabled) {
            button.action = [this] {
                if (const auto call = onMulligan_) call();
            };
        } else {
            button.fill = kUnavailableFill;
            button.border = kUnavailableBorder;
        }
        mulligan_ = buildMulliganButton(button, this);
        mulligan_->show();
    }
    updateGeometry();
    // Needed here as well as on resize: if the new look leaves the box's size as it was, no resize
    // event comes and the new buttons would stay unplaced.
    placeButtons();
    update();
}

QSize MulliganBanner::sizeHint() const {
    const QFontMetricsF title(titleFont(look_)), subtitle(subtitleFont(look_));
    double width = std::max(title.horizontalAdvance(titleText()), subtitle.horizontalAdvance(subtitleText()));
    // Regular box with a 48 px icon, title 34, subtitle 20 and buttons 52 high: 48 + 8 + 34 + 20 +
    // 16 + 52 = 178, and the padding makes it 226.
    double height = (look_.iconSize > 0 ? look_.iconSize + gap() / 2 : 0) + title.height() + subtitle.height() + gap();
    QSize keep = keep_ ? keep_->sizeHint() : QSize();
    // A default QSize is -1 by -1, so a missing button loses to the other one in the maxima below;
    // the sums test mulligan_ themselves.
    QSize redraw = mulligan_ ? mulligan_->sizeHint() : QSize();
    if (look_.compact) {
        width = std::max({width, double(keep.width()), double(redraw.width())});
        height += keep.height() + (mulligan_ ? gap() / 2 + redraw.height() : 0);
    } else {
        width = std::max(width, keep.width() + (mulligan_ ? gap() + redraw.width() : 0.0));
        height += std::max(keep.height(), redraw.height());
    }
    return {static_cast<int>(std::ceil(width + 2 * pad())), static_cast<int>(std::ceil(height + 2 * pad()))};
}

QRect MulliganBanner::placement(const QRect& screen) const {
    const QSize wanted = sizeHint();
    const QSize size(std::min(wanted.width(), static_cast<int>(screen.width() * 0.9)),
                     std::min(wanted.height(), static_cast<int>(screen.height() * 0.8)));
    // QRect::center rounds down to the pixel left of the middle when the width is even, and the 1
    // makes up for it. For a screen 400 px wide at 0 and a box of 360, the centre is 199 and the
    // left edge 199 - 180 + 1 = 20, which leaves 20 on both sides.
    return QRect(screen.center().x() - size.width() / 2 + 1, screen.center().y() - size.height() / 2 + 1, size.width(),
                 size.height());
}

void MulliganBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

// Buttons sit at the bottom of the box, centred, side by side or stacked.
void MulliganBanner::placeButtons() {
    // A resize may arrive before the first setInputs has made any button.
    if (!keep_) return;
    const double inner = width() - 2 * pad();
    // Only the width gives way in a narrow box; the height stays as hinted.
    const auto fit = [inner](QSize hint) { return QSize(std::min(hint.width(), int(inner)), hint.height()); };
    const QSize keep = fit(keep_->sizeHint());
    const QSize redraw = mulligan_ ? fit(mulligan_->sizeHint()) : QSize();
    const int bottom = height() - int(pad());
    // Also serves a lone KEEP button in the regular box. Compact example: height 200 and padding
    // 12 put the bottom at 188; two buttons of 40 with 4 between them start at 104 and 148.
    if (look_.compact || !mulligan_) {
        int top = bottom - keep.height() - (mulligan_ ? int(gap() / 2) + redraw.height() : 0);
        keep_->setGeometry(QRect(QPoint((width() - keep.width()) / 2, top), keep));
        if (mulligan_) mulligan_->setGeometry(QRect(QPoint((width() - redraw.width()) / 2, top + keep.height() + int(gap() / 2)), redraw));
        return;
    }
    const int row = std::max(keep.height(), redraw.height());
    // In a box 500 px wide, buttons of 180 and 200 with a gap of 16 total 396, so they start at 52
    // and 248.
    const int total = keep.width() + int(gap()) + redraw.width();
    const int left = (width() - total) / 2;
    keep_->setGeometry(QRect(QPoint(left, bottom - row), keep));
    mulligan_->setGeometry(QRect(QPoint(left + keep.width() + int(gap()), bottom - row), redraw));
}

void MulliganBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    BoxStyle style;
    style.fill = linearFill({0, 0}, {0, 1}, {{0, argbColor(kBoxTop)}, {1, argbColor(kBoxBottom)}});
    style.borderWidth = look_.borderWidth;
    style.borderColor = kBoxBorder;
    style.radii = CornerRadii::all(look_.compact ? 12 : 20);
    paintBox(painter, box, style);
    // The buttons stand raised over the box.
    for (const PaintedButton* button : {keep_, mulligan_}) {
        if (!button) continue;
        // Children are drawn after their parent, so the button covers this dark shape except for
        // the 3 px that stick out below. The radius matches the one set in buildMulliganButton.
        paintBox(painter, QRectF(button->geometry()).translated(0, 3),
                 {.fill = argbColor(palette::atPercent(palette::black, 35)), .borderWidth = 0, .borderColor = 0,
                  .radii = CornerRadii::all(12), .shadows = {}});
    }

    double top = pad();
    const QRectF inner = box.adjusted(pad(), 0, -pad(), 0);
    // sizeHint leaves out the icon and its half gap under the same test, so the texts move up by
    // just what the box lost.
    if (look_.iconSize > 0) {
        paintIcon(painter, IconId::stackedCards,
                  QRectF(inner.center().x() - look_.iconSize / 2, top, look_.iconSize, look_.iconSize),
                  argbColor(palette::white));
        top += look_.iconSize + gap() / 2;
    }
    TextStyle title;
    title.font = titleFont(look_);
    title.alignment = Qt::AlignCenter;
    const double titleHeight = QFontMetricsF(title.font).height();
    paintText(painter, QRectF(inner.left(), top, inner.width(), titleHeight), titleText(), title);
    top += titleHeight;
    TextStyle subtitle;
    subtitle.font = subtitleFont(look_);
    subtitle.color = palette::atPercent(palette::white, 85);
    subtitle.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(inner.left(), top, inner.width(), QFontMetricsF(subtitle.font).height()), subtitleText(),
              subtitle);
}

}  // namespace veyra
