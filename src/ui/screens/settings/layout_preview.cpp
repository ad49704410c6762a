/*
 * Draws a small mock-up of the match layout. LayoutPreviewValues::of() takes a snapshot of the
 * settings, layoutPreviewPanels() turns such a snapshot and a size into five labelled rectangles,
 * and paintEvent() draws those that have an area. The geometry needs no widget and reads no
 * settings itself, so the same input gives the same panels. The actions column is cut off at the
 * right first; what remains is split into a row of three panels with the hand below it.
 */
#include "ui/screens/settings/layout_preview.h"

#include <QPainter>
#include <algorithm>

#include "base/numeric.h"
#include "services/ui_settings.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/screens/settings/settings_look.h"

namespace veyra {

namespace {

constexpr double kFrameRadius = 8;
constexpr double kPanelRadius = 4;
constexpr double kBoardFontSize = 12;
constexpr double kPanelFontSize = 9;

QString wholeNumber(double value) { return QString::number(roundHalfAway(value)); }

LayoutPreviewPanel panel(const char* name, QRectF rect, std::uint32_t color, QString label, double fontSize) {
    return {QString::fromUtf8(name), rect, color, std::move(label), fontSize};
}

}  // namespace

LayoutPreviewValues LayoutPreviewValues::of(const UISettings& settings) {
    // The values are matched to the fields by position, so this order must follow the struct's
    // declaration; two swapped percentages would still compile. The second is the board's share of
    // the row: its own percentage when the aspect ratio is locked, else its width.
    return {settings.infoPanelPercent(),
            settings.lockAspectRatio() ? settings.boardPercent() : settings.boardWidthPercent(),
            settings.playerPanelPercent(),
            settings.actionPanelWidth(),
            settings.gameAreaPercent(),
            settings.handAreaPercent(),
            settings.boardPercent(),
            boardShapeOf(settings)};
}

std::vector<LayoutPreviewPanel> layoutPreviewPanels(const LayoutPreviewValues& v, QSizeF size) {
    // Border and inset are taken off on all four sides. The maxima keep the inner size at zero for
    // a widget smaller than its own frame.
    const double edge = kPreviewBorder + kPreviewInset;
    const QRectF inner(edge, edge, std::max(0.0, size.width() - 2 * edge), std::max(0.0, size.height() - 2 * edge));
    const double h = inner.height();

    // A setting of 200 is drawn 40 wide and one of 250 is drawn 50 wide, never wider than the
    // inner area.
    const double actionsWidth = clampSafe(v.actionPanelWidth / 200 * 40, 0.0, inner.width());
    const double columnWidth = std::max(0.0, inner.width() - kPreviewGap - actionsWidth);
    const QRectF actions(inner.right() - actionsWidth, inner.top(), actionsWidth, h);

    // Row and gap together make up the game area's share: with h = 200 and 70 percent they take
    // 140, and the hand gets the other 60. At 100 percent the row stops one gap short and the
    // hand's height is zero. handAreaPercent does not enter the geometry, only the label.
    const double rowHeight = clampSafe(h * v.gameAreaPercent / 100 - kPreviewGap, 0.0, std::max(0.0, h - kPreviewGap));
    const double handTop = inner.top() + rowHeight + kPreviewGap;
    const QRectF hand(inner.left(), handTop, columnWidth, std::max(0.0, inner.bottom() - handTop));

    // Flex factors: whole numbers, none below zero.
    const double flexes[3] = {static_cast<double>(std::max<std::int64_t>(0, roundHalfAway(v.infoPanelPercent * 10))),
                              static_cast<double>(std::max<std::int64_t>(0, roundHalfAway(v.boardShare.value_or(v.board) * 10))),
                              static_cast<double>(std::max<std::int64_t>(0, roundHalfAway(v.playerPanelPercent * 10)))};
    // The factors are weights, so the percentages need not add up to 100. Values of 20, 60 and 20
    // become 200, 600 and 200, and divide 300 shared pixels into 60, 180 and 60. The factor of ten
    // keeps one decimal.
    const double flexSum = flexes[0] + flexes[1] + flexes[2];
    const double shared = std::max(0.0, columnWidth - 2 * kPreviewGap);
    double widths[3];
    // When all three weights are zero the widths are zero too, which avoids dividing by zero.
    for (int i = 0; i < 3; ++i) widths[i] = flexSum > 0 ? shared * flexes[i] / flexSum : 0;
    const QRectF info(inner.left(), inner.top(), widths[0], rowHeight);
    const QRectF boardSlot(info.right() + kPreviewGap, inner.top(), widths[1], rowHeight);
    // A known shape is fitted into the slot; without one the board fills it.
    const QRectF board = v.boardShape ? fitBoard(boardSlot, *v.boardShape) : boardSlot;
    // Placed from the slot and not from the fitted board, so a change of the board's shape does
    // not move its neighbour.
    const QRectF players(boardSlot.right() + kPreviewGap, inner.top(), widths[2], rowHeight);

    // Unlocked, the board's height is its own setting: shown beside the width.
    const QString boardHeightText = v.boardShape && !v.boardShape->aspectLocked
                                        ? QStringLiteral(" × ") + wholeNumber(v.boardShape->heightPercent) + "%"
                                        : QString();
    // The labels quote the settings and not the measured result: weights that add up to 50 still
    // fill the row, yet each label shows its own percentage. paintEvent draws in this order.
    return {
        panel("Info", info, settingsTone::previewInfo, "Info\n" + wholeNumber(v.infoPanelPercent) + "%", kPanelFontSize),
        panel("Board", board, settingsTone::previewBoard, "Board\n" + wholeNumber(v.board) + "%" + boardHeightText,
              kBoardFontSize),
        panel("Players", players, settingsTone::previewPlayers, "Players\n" + wholeNumber(v.playerPanelPercent) + "%",
              kPanelFontSize),
        panel("Hand", hand, settingsTone::previewHand, "Hand - " + wholeNumber(v.handAreaPercent) + "%", kPanelFontSize),
        panel("Actions", actions, settingsTone::previewActions, "Actions\n" + wholeNumber(v.actionPanelWidth) + "px",
              kPanelFontSize),
    };
}

LayoutPreview::LayoutPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("layoutPreview");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LayoutPreview::setValues(const LayoutPreviewValues& values) {
    values_ = values;
    // Only schedules a repaint, so several calls in a row can end in one paint.
    update();
}

void LayoutPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxStyle frame;
    frame.fill = argbColor(palette::black);
    frame.borderWidth = kPreviewBorder;
    frame.borderColor = palette::grey;
    frame.radii = CornerRadii::all(kFrameRadius);
    // The black frame goes first: the panels' fills at 0.6 opacity are blended over it.
    paintBox(painter, QRectF(rect()), frame);

    for (const LayoutPreviewPanel& shown : panels()) {
        // A panel without area has to be skipped, because its unclipped label would otherwise
        // still be drawn.
        if (shown.rect.isEmpty()) continue;
        BoxStyle box;
        box.fill = argbAtOpacity(shown.color, 0.6);
        box.borderWidth = 1;
        box.borderColor = shown.color;
        box.radii = CornerRadii::all(kPanelRadius);
        paintBox(painter, shown.rect, box);
        // Lines are never broken or cut: a label a little wider than its
        // narrow panel spills over its edges, as the "Actions" one may.
        painter.setFont(kitFont(KitFamily::sans, shown.fontPixelSize, fontWeight::bold));
        painter.setPen(argbColor(settingsTone::previewLabel));
        painter.drawText(shown.rect, Qt::AlignCenter | Qt::TextDontClip, shown.label);
    }
}

}  // namespace veyra
