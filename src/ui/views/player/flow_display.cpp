/*
 * Shows a player's flow as a bolt with "flow/cap" and wrapping dots, one per point of cap, lit up
 * to the current flow. New inputs and resizes both end in refresh, which derives a look from the
 * numbers and the widget's size, then rebuilds the chips and places them below the read-out. The
 * height picks between one line, the read-out alone, and the read-out with chips. Painting draws
 * from the stored look, while the chips are child widgets on top. The look must be stored before
 * chips are built or the read-out is placed, since both steps read it.
 */
#include "ui/views/player/flow_display.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/widgets/flow_layout.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/player/side_palette.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

constexpr double kNarrowBelow = 150;
constexpr double kChipMin = 12;
constexpr double kChipMax = 18;
// Two tests use this with different edges: the bolt appears from 14 inclusive, the thicker border
// only above 14, so a chip of exactly 14 has a bolt and a 1 px border.
constexpr double kBoltFrom = 14;
constexpr int kChipGap = 2;
constexpr double kSideMargin = 6;
constexpr std::uint32_t kEmptyFill = palette::darkGrey;  // grey 800
constexpr std::uint32_t kEmptyBorder = 0xFF757575;       // grey 600

double verticalMargin(bool narrow) { return narrow ? 2 : 3; }

QFont readOutFont(bool narrow) { return kitFont(KitFamily::sans, narrow ? 10 : 11, fontWeight::bold); }
QFont flowWordFont() { return kitFont(KitFamily::sans, 8); }
QFont oneLineFont() { return kitFont(KitFamily::sans, 9, fontWeight::bold); }
double boltSize(bool narrow) { return narrow ? 10 : 11; }

double readOutHeight(bool narrow) { return std::max(fontHeight(readOutFont(narrow)), boltSize(narrow)); }

}  // namespace

FlowDisplayLook flowDisplayLook(std::int64_t flow, std::int64_t cap, bool isTopPosition, QSize size) {
    const SidePalette& side = sidePalette(isTopPosition);
    // A negative cap counts as 0, which also keeps the clamp of the filled count valid, its lower
    // bound being 0.
    const std::int64_t shownCap = std::max<std::int64_t>(cap, 0);
    FlowDisplayLook look;
    look.accent = side.shade400;
    look.background = palette::atPercent(side.shade900, 40);
    const double w = size.width();
    // The cap plus one keeps the divisor above zero. At width 160 a cap of 10 gives 144 / 11,
    // about 13.1; a cap of 5 gives 24, held to 18.
    look.chipSize = clampSafe((w - 16) / static_cast<double>(shownCap + 1), kChipMin, kChipMax);
    look.narrow = w < kNarrowBelow;
    look.readOut = QStringLiteral("%1/%2").arg(flow).arg(shownCap);
    look.showFlowWord = !look.narrow;
    look.oneLine = QString::fromUtf8(kFlowBolt) + look.readOut;
    look.chipCount = static_cast<int>(shownCap);
    // Flow beyond the cap fills every chip but still reads in full: 12 of 10 shows "12/10" over
    // ten filled chips.
    look.filledCount = static_cast<int>(std::clamp<std::int64_t>(flow, 0, shownCap));
    // A negative height means no height limit; sizeHint passes -1 to learn the full look at a
    // given width.
    if (size.height() < 0) {
        look.form = FlowDisplayForm::readOutAndChips;
    } else {
        // When not narrow, a height of 27 leaves 17 and gives one line, 28 leaves 18 and gives the
        // read-out, and 44 leaves 34 and adds the chips. The narrow form reaches the same steps 2
        // px earlier.
        const double b = size.height() - (look.narrow ? 6 : 8) - 2;
        look.form = b < 18 ? FlowDisplayForm::oneLine
                           : (b < 34 ? FlowDisplayForm::readOut : FlowDisplayForm::readOutAndChips);
    }
    return look;
}

FlowChipLook flowChipLook(bool isFilled, std::uint32_t accent, double size) {
    FlowChipLook look;
    look.fill = isFilled ? accent : kEmptyFill;
    look.border = isFilled ? palette::atPercent(accent, 60) : kEmptyBorder;
    look.borderWidth = size > kBoltFrom ? 2 : 1;
    look.glow = isFilled;
    look.bolt = isFilled && size >= kBoltFrom;
    return look;
}

namespace {

// A chip as a dot of its look, `size` across in a square of whole pixels.
void showFlowChip(Chip& chip, bool isFilled, std::uint32_t accent, double size) {
    const FlowChipLook look = flowChipLook(isFilled, accent, size);
    ChipLook dot;
    dot.kind = ChipKind::dot;
    dot.fill = look.fill;
    dot.border = look.border;
    dot.borderWidth = look.borderWidth;
    dot.content = palette::white;
    dot.radius = size / 2;
    dot.height = static_cast<int>(std::lround(size));
    chip.setIcon(look.bolt ? std::optional<IconId>(IconId::bolt) : std::nullopt);
    chip.setLook(dot, isFilled);
}

}  // namespace

// ---------------------------------------------------------------------------

FlowDisplay::FlowDisplay(FlowDisplayInputs inputs, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    chipArea_ = new QWidget(this);
    chipArea_->setObjectName(QStringLiteral("flowChips"));
    chipLayout_ = new FlowLayout(chipArea_, kChipGap, kChipGap);
    chipLayout_->setCentred(true);
    chipLayout_->setContentsMargins(0, 0, 0, 0);
    // Comes last because refresh, reached from here, uses the chip area and its layout.
    setInputs(std::move(inputs));
}

void FlowDisplay::setInputs(FlowDisplayInputs inputs) {
    inputs_ = std::move(inputs);
    refresh();
}

void FlowDisplay::resizeEvent(QResizeEvent*) { refresh(); }

std::vector<const Chip*> FlowDisplay::chips() const {
    std::vector<const Chip*> shown;
    // The smaller forms hide the area but not its chips, so both flags count. isHidden looks at a
    // widget's own flag, not at its ancestors'.
    if (chipArea_->isHidden()) return shown;
    for (const Chip* chip : chipPool_)
        if (!chip->isHidden()) shown.push_back(chip);
    return shown;
}

void FlowDisplay::refresh() {
    if (!inputs_.playerState) {
        look_ = {};
        // Forgetting the built size makes the next refresh with a player run in full, so the chip
        // area hidden here is placed and shown again.
        builtSize_.reset();
        chipArea_->hide();
        updateGeometry();
        update();
        return;
    }
    const PlayerState& player = *inputs_.playerState;
    const FlowDisplayLook look = flowDisplayLook(player.flow, player.maxFlow, inputs_.isTopPosition, size());
    // The body rebuilds on every notification, hover included: the same look
    // at the same size needs neither a layout nor a paint.
    if (builtSize_ && *builtSize_ == size() && look == look_) return;
    builtSize_ = size();
    look_ = look;
    // Chips come before any measuring: heightForWidth, here and in readOutRect, depends on their
    // number and size.
    buildChips(look_.chipSize);
    const bool showChips = look_.form == FlowDisplayForm::readOutAndChips && look_.chipCount > 0;
    chipArea_->setVisible(showChips);
    if (showChips) {
        const QRectF readOut = readOutRect();
        const int top = static_cast<int>(std::ceil(readOut.bottom() + 2));
        // The side margins come off here just as in readOutRect and sizeHint, so the chips wrap
        // into the same rows in all three.
        const int inner = std::max(0, width() - static_cast<int>(2 * kSideMargin));
        const int chipsHeight = chipLayout_->heightForWidth(inner);
        chipArea_->setGeometry(static_cast<int>(kSideMargin), top, inner, chipsHeight);
    }
    updateGeometry();
    update();
}

void FlowDisplay::buildChips(double chipSize) {
    // The pool only grows; a lower cap hides the surplus chips for reuse. Each chip is a child of
    // the chip area, which owns it, so the pool holds plain pointers.
    while (static_cast<int>(chipPool_.size()) < look_.chipCount) {
        ChipLook dot;
        dot.kind = ChipKind::dot;
        dot.height = 0;
        auto* chip = new Chip({}, std::nullopt, dot, chipArea_);
        chip->setObjectName(QStringLiteral("flowDot"));
        chipLayout_->addWidget(chip);
        chipPool_.push_back(chip);
    }
    for (int i = 0; i < static_cast<int>(chipPool_.size()); ++i) {
        Chip* chip = chipPool_[static_cast<std::size_t>(i)];
        const bool shown = i < look_.chipCount;
        if (shown) showFlowChip(*chip, i < look_.filledCount, look_.accent, chipSize);
        chip->setVisible(shown);
    }
    // Drops what the layout remembers of the old chip sizes before heights are asked for.
    chipLayout_->invalidate();
}

// The read-out row's place: centred in the whole display, or at the top of
// the centred column when the chips are shown.
QRectF FlowDisplay::readOutRect() const {
    const double rowHeight = readOutHeight(look_.narrow);
    const double vMargin = verticalMargin(look_.narrow);
    const QRectF inner(kSideMargin, vMargin, width() - 2 * kSideMargin, height() - 2 * vMargin);
    if (look_.form != FlowDisplayForm::readOutAndChips || look_.chipCount == 0)
        return QRectF(inner.left(), inner.center().y() - rowHeight / 2, inner.width(), rowHeight);
    const int chipsHeight = chipLayout_->heightForWidth(std::max(0, static_cast<int>(inner.width())));
    const double column = rowHeight + 2 + chipsHeight;
    // With 60 px of height, a 14 px row and 20 px of chips, the column is 36 and starts at 30 - 18
    // = 12. A column too tall starts at the top margin and runs over below.
    const double top = std::max(inner.top(), inner.center().y() - column / 2);
    return QRectF(inner.left(), top, inner.width(), rowHeight);
}

QSize FlowDisplay::sizeHint() const {
    if (!inputs_.playerState) return QSize(0, 0);
    const int w = width() > 0 ? width() : 160;
    const FlowDisplayLook look = flowDisplayLook(inputs_.playerState->flow, inputs_.playerState->maxFlow,
                                                 inputs_.isTopPosition, QSize(w, -1));
    const int chipsHeight =
        look.chipCount > 0 ? chipLayout_->heightForWidth(std::max(0, w - static_cast<int>(2 * kSideMargin))) : 0;
    const double height = 2 * verticalMargin(look.narrow) + readOutHeight(look.narrow) +
                          (chipsHeight > 0 ? 2 + chipsHeight : 0);
    return QSize(w, static_cast<int>(std::ceil(height)));
}

void FlowDisplay::paintEvent(QPaintEvent*) {
    if (!inputs_.playerState) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = rect();
    painter.fillRect(all, QColor::fromRgba(look_.background));
    const QColor line = QColor::fromRgba(palette::atPercent(look_.accent, 30));
    painter.fillRect(QRectF(0, 0, all.width(), 1), line);
    painter.fillRect(QRectF(0, all.height() - 1, all.width(), 1), line);

    if (look_.form == FlowDisplayForm::oneLine) {
        paintText(painter, all.adjusted(4, 1, -4, -1), look_.oneLine,
                  styles::textStyle(oneLineFont(), look_.accent, Qt::AlignCenter));
        return;
    }

    // The read-out row: bolt, 2 px, "<flow>/<cap>", and 3 px and "Flow" when
    // there is room.
    const QRectF row = readOutRect();
    const QFont valueFont = readOutFont(look_.narrow);
    const double bolt = boltSize(look_.narrow);
    const double valueWidth = textAdvance(valueFont, look_.readOut);
    const double wordWidth = look_.showFlowWord ? 3 + textAdvance(flowWordFont(), kFlowWord) : 0;
    const double total = bolt + 2 + valueWidth + wordWidth;
    // The group is centred, but one wider than the row starts at the left edge, so the bolt stays
    // in view and the end is what gets cut.
    double x = std::max(row.left(), row.center().x() - total / 2);
    paintIcon(painter, IconId::bolt, QRectF(x, row.center().y() - bolt / 2, bolt, bolt),
              QColor::fromRgba(look_.accent));
    x += bolt + 2;
    const double valueRoom = std::max(0.0, std::min(valueWidth + 1, row.right() - x));
    paintText(painter, QRectF(x, row.top(), valueRoom, row.height()), look_.readOut,
              styles::textStyle(valueFont, look_.accent, Qt::AlignLeft | Qt::AlignVCenter));
    x += valueWidth + 3;
    if (look_.showFlowWord && x < row.right())
        paintText(painter, QRectF(x, row.top(), row.right() - x, row.height()), kFlowWord,
                  styles::textStyle(flowWordFont(), palette::atPercent(look_.accent, 70),
                                   Qt::AlignLeft | Qt::AlignVCenter));

    // The filled chips' glow, beneath the chips themselves.
    if (!chipArea_->isHidden()) {
        const QColor glow = QColor::fromRgba(palette::atPercent(look_.accent, 50));
        for (const Chip* chip : chipPool_) {
            // The parent paints before its children, so the glow lands under them. Chip positions
            // are relative to the chip area and are moved into this widget's coordinates.
            if (chip->isHidden() || !chip->isSelected()) continue;
            const QRectF at = QRectF(chip->geometry()).translated(chipArea_->pos());
            blur::drawDisc(painter, at.center(), at.width() / 2, sigmaForBlurRadius(4), glow);
        }
    }
}

}  // namespace veyra
