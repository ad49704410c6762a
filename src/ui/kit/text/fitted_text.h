#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "ui/kit/widgets/plain_label.h"

namespace veyra {

// Plain text fitted to the room it gets, in one of two ways:
// - elide: at most maxLines() lines broken at word boundaries, the last cut
//   with "…" when the text needs more;
// - shrink: one line drawn in a smaller font until it fits.
// text() always keeps the whole text. A line is as tall as the font's whole
// pixel height (as a label's); with more than one line the height follows the
// width. It may get narrower than its text down to nothing (a minimum width
// set on it holds).
class FittedText : public PlainLabel {
    Q_OBJECT
public:
    enum class Fit { elide, shrink };

    explicit FittedText(const QString& text = {}, QWidget* parent = nullptr);
    FittedText(Fit fit, int maxLines, QWidget* parent = nullptr);

    Fit fit() const { return fit_; }
    void setFit(Fit fit);
    int maxLines() const { return maxLines_; }
    // At least 1; shrink draws one line whatever this says.
    void setMaxLines(int lines);
    // Font, colour and alignment in one go.
    void setLook(const QFont& font, std::uint32_t color, Qt::Alignment alignment = Qt::AlignCenter);
    std::uint32_t color() const;

    // The lines drawn at `width` (at the current width without one).
    QStringList shownLines() const;
    QStringList shownLines(int width) const;
    // The font the text is drawn in at `width`: smaller than font() only when
    // shrinking a text that does not fit.
    QFont shownFont(int width) const;
    // The height of one line.
    int lineHeight() const;

    // Several lines make the height follow the width. (The size policy's
    // flag is left to the label, which clears it at every change of text.)
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool drawsOwnContent() const override { return true; }
    void paintContent(QPainter& painter) const override;

private:
    int lineCount() const;

    Fit fit_ = Fit::elide;
    int maxLines_ = 1;
};

}  // namespace veyra
