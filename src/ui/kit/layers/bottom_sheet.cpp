/*
 * Builds a sheet of rows on top of the modal layer and slides it up from the bottom edge. The
 * constructor fills the box, then hands the base a placement function, which the base calls
 * whenever the box must be placed. That function combines the resting place with the timeline's
 * current value, so each tick only asks for a new placement. The first show starts the timeline
 * and the ticker, and the timeline's end stops the ticker. A click on a row passes its index to
 * the base's answer.
 */
#include "ui/kit/layers/bottom_sheet.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/motion/tween.h"

namespace veyra {

namespace {

constexpr double kRowIconSize = 24;
constexpr int kRowInset = 24;
// Icon inset 24, icon 24 and a gap of 24. Rows without an icon keep the same text edge, so titles
// line up.
constexpr int kRowTextLeft = 72;

QFont rowTitleFont() { return kitFont(KitFamily::sans, 16); }
QFont rowSubtitleFont() { return kitFont(KitFamily::sans, 14); }

}  // namespace

BottomSheetRowButton::BottomSheetRowButton(const BottomSheetRow& row, QWidget* parent)
    : PaintedButton(row.title, {.fill = palette::transparent, .textColor = palette::white, .radius = 0}, parent),
      rowIcon_(row.icon),
      subtitle_(row.subtitle) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BottomSheetRowButton::sizeHint() const {
    const double titleWidth = QFontMetricsF(rowTitleFont()).horizontalAdvance(text());
    const double subtitleWidth = QFontMetricsF(rowSubtitleFont()).horizontalAdvance(subtitle_);
    // Rounded up so that the wider line is not cut by a fraction of a pixel: widths of 100.2 and
    // 140.5 give 72 + 141 + 24 = 237.
    const int width = kRowTextLeft + static_cast<int>(std::ceil(std::max(titleWidth, subtitleWidth))) + kRowInset;
    return {width, subtitle_.isEmpty() ? kHeight : kHeightWithSubtitle};
}

void BottomSheetRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonColors colors = currentColors();
    paintButtonBox(painter, colors);
    const double middle = height() / 2.0;
    if (rowIcon_) {
        paintIcon(painter, *rowIcon_, QRectF(kRowInset, middle - kRowIconSize / 2, kRowIconSize, kRowIconSize),
                  argbColor(colors.text));
    }
    const double textWidth = width() - kRowTextLeft - kRowInset;
    // A row narrower than its two insets has no room for text; the box and icon are already drawn.
    if (textWidth <= 0) return;
    if (subtitle_.isEmpty()) {
        paintText(painter, QRectF(kRowTextLeft, 0, textWidth, height()), text(),
                  {.font = rowTitleFont(), .color = colors.text, .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                   .maxLines = 1, .shadows = {}});
        return;
    }
    // The two lines meet around the middle: in a row 72 high the title sits at the bottom of 14 to
    // 36 and the subtitle at the top of 38 to 58.
    paintText(painter, QRectF(kRowTextLeft, middle - 22, textWidth, 22), text(),
              {.font = rowTitleFont(), .color = colors.text, .alignment = Qt::AlignLeft | Qt::AlignBottom,
               .maxLines = 1, .shadows = {}});
    paintText(painter, QRectF(kRowTextLeft, middle + 2, textWidth, 20), subtitle_,
              {.font = rowSubtitleFont(), .color = fadedTo(colors.text, 70), .alignment = Qt::AlignLeft | Qt::AlignTop,
               .maxLines = 1, .shadows = {}});
}

BottomSheet::BottomSheet(QWidget* opener, const Clock& clock, const Pacer& pacer, const QString& title,
                         const QString& text, const std::vector<BottomSheetRow>& rows,
                         std::function<void(std::optional<int>)> callback)
    : ModalLayer(opener), rise_(clock, pacer, kRiseDuration), ticker_([this] { placeBox(); }) {
    rise_.setOnEnd([this] {
        ticker_.setLive(false);
        // One last placement after the ticks stop, so the box rests at its final position and not
        // at that of the last tick.
        placeBox();
    });
    auto* box = new ModalBox;
    box->setTopCornersOnly(true);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    if (!title.isEmpty() || !text.isEmpty()) {
        auto* heading = new QVBoxLayout;
        heading->setContentsMargins(kRowInset, 16, kRowInset, 8);
        heading->setSpacing(4);
        if (!title.isEmpty()) {
            auto* label = new PlainLabel(title, box);
            label->setFont(kitFont(KitFamily::sans, 18, fontWeight::medium));
            label->setTextColor(palette::white);
            label->setWordWrap(true);
            heading->addWidget(label);
        }
        if (!text.isEmpty()) {
            auto* label = new PlainLabel(text, box);
            label->setFont(kitFont(KitFamily::sans, 14));
            label->setTextColor(palette::dimmedWhite);
            label->setWordWrap(true);
            heading->addWidget(label);
        }
        column->addLayout(heading);
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        auto* row = new BottomSheetRowButton(rows[i], box);
        connect(row, &PaintedButton::clicked, this, [this, i] { answer(i); });
        column->addWidget(row);
    }
    // Set once the column is filled, because this call already places the box from its size hint.
    // A window resize during the rise goes through the same function and keeps the progress.
    setBox(box, [this](const ModalLayer&, QSize hint) { return risen(hint); });
    setCallback(answerAs<int>(std::move(callback)));
}

QRect BottomSheet::onBottomEdge(const ModalLayer& layer, QSize boxHint) {
    const int width = std::min(layer.width(), kMaxWidth);
    int height = boxHint.height();
    // Wrapped text needs more height in a narrower box, so the height follows from the width just
    // chosen, not from the hint.
    if (layer.box() && layer.box()->hasHeightForWidth()) height = layer.box()->heightForWidth(width);
    height = std::max(0, std::min(height, layer.height() - kMargin));
    // In a layer of 1000 by 800, a box 300 high that fits under the margin gets width 640, x 180
    // and y 500.
    return QRect((layer.width() - width) / 2, layer.height() - height, width, height);
}

QRect BottomSheet::risen(QSize boxHint) const {
    const QRect rest = onBottomEdge(*this, boxHint);
    // The share of the box still below the edge: at an eased value of 0.75, a box 300 high is
    // moved down by 75. At 0 it lies wholly out of sight.
    const double below = 1 - curves::easeOut(rise_.value());
    return rest.translated(0, static_cast<int>(roundHalfAway(below * rest.height())));
}

void BottomSheet::showEvent(QShowEvent* event) {
    ModalLayer::showEvent(event);
    // A widget can be shown again, for example when its window is restored; a rise that is running
    // or has finished must not start over.
    if (rise_.isRunning() || rise_.value() > 0) return;
    rise_.forward();
    ticker_.setLive(true);
    placeBox();
}

}  // namespace veyra
