#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/motion/timeline.h"

namespace veyra {

struct BottomSheetRow {
    std::optional<IconId> icon;
    QString title;
    // A second, dimmer line; none when empty.
    QString subtitle;
};

// One row of a sheet: a painted button whose text() is the row's title, with
// its icon at the left and the subtitle under the title.
class BottomSheetRowButton : public PaintedButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kHeightWithSubtitle = 72;

    BottomSheetRowButton(const BottomSheetRow& row, QWidget* parent = nullptr);
    QString subtitle() const { return subtitle_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<IconId> rowIcon_;
    QString subtitle_;
};

// A modal layer whose box rises from the bottom edge of the window and holds
// an optional heading (a title and a text under it) and rows. A tap on a row
// answers its index and closes the sheet; a dismissal answers nullopt. The
// rise is a timeline on the screen's clock and pacer.
class BottomSheet : public ModalLayer {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 640;
    static constexpr std::chrono::milliseconds kRiseDuration{250};

    BottomSheet(QWidget* opener, const Clock& clock, const Pacer& pacer, const QString& title, const QString& text,
                const std::vector<BottomSheetRow>& rows, std::function<void(std::optional<int>)> callback);

    // The full width (at most kMaxWidth, centred) on the bottom edge, as tall as
    // its content, below a free strip of kMargin at the top.
    static QRect onBottomEdge(const ModalLayer& layer, QSize boxHint);
    // Where the rise has brought the box now: below the edge at its start,
    // on it at its end.
    QRect risen(QSize boxHint) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Timeline rise_;
    FrameTicker ticker_;
};

}  // namespace veyra
