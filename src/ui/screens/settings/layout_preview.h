#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/match_screen/body_layout.h"

namespace veyra {

class UISettings;

// The values the preview draws. `board` is the board percentage while the
// aspect lock is on and the board width percentage while it is off; it
// labels the board. The board's share of the row is `boardShare` (the
// board percentage, as the match screen splits its row), else `board`; its
// shape, when given, fits the board into that share as the match screen does.
struct LayoutPreviewValues {
    double infoPanelPercent = 0;
    double board = 0;
    double playerPanelPercent = 0;
    double actionPanelWidth = 0;
    double gameAreaPercent = 0;
    double handAreaPercent = 0;
    std::optional<double> boardShare{};
    std::optional<BoardShape> boardShape{};

    static LayoutPreviewValues of(const UISettings& settings);
};

// One panel of the preview: where it lies in the preview's own coordinates,
// its colour and its label (lines separated by "\n").
struct LayoutPreviewPanel {
    QString name;  // "Info", "Board", "Players", "Hand" or "Actions"
    QRectF rect;
    std::uint32_t color;
    QString label;
    double fontPixelSize;
};

// The preview's frame: a 2 px border and 4 px of inset around the panels.
inline constexpr double kPreviewBorder = 2;
inline constexpr double kPreviewInset = 4;
inline constexpr double kPreviewGap = 2;

// The five panels of a preview of `size`, in the order Info, Board, Players,
// Hand, Actions. With H the inner height: the actions panel is full height
// and actionPanelWidth / 200 x 40 wide at the right, 2 px from the free
// column; in the column a row H x game area / 100 - 2 high, 2 px, and the
// hand below; in the row the three panels 2 px apart, wide in proportion to
// the whole numbers nearest to ten times their percentages; the board drawn
// at its shape inside its part of the row. Sizes that a
// damaged value would make negative are held to zero.
std::vector<LayoutPreviewPanel> layoutPreviewPanels(const LayoutPreviewValues& values, QSizeF size);

// The live preview of the match screen's layout: a black frame with a grey
// border holding the five panels.
class LayoutPreview : public QWidget {
    Q_OBJECT
public:
    explicit LayoutPreview(QWidget* parent = nullptr);

    void setValues(const LayoutPreviewValues& values);
    const LayoutPreviewValues& values() const { return values_; }
    std::vector<LayoutPreviewPanel> panels() const { return layoutPreviewPanels(values_, QSizeF(size())); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LayoutPreviewValues values_;
};

}  // namespace veyra
