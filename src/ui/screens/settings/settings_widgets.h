#pragma once

#include <QPainter>
#include <QRectF>
#include <cstdint>

#include "ui/kit/widgets/plain_label.h"

// Small pieces the settings pages share.
namespace veyra {

// The text of a translation key.
QString settingsText(const char* key);

// A plain label in the kit's sans family at `size`, `weight` and `color`.
PlainLabel* settingsLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                          bool italic = false);

// A wrapped, centred plain label whose lines stand `lineHeight` times the
// font's pixel size apart (QLabel has no line height of its own).
class LineHeightLabel : public PlainLabel {
    Q_OBJECT
public:
    LineHeightLabel(const QString& text, double lineHeight, QWidget* parent = nullptr);

    double lineHeight() const { return lineHeight_; }
    // The lines the text takes at `width`.
    int lineCount(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at `width`; answers the lines' tops' step.
    double lineStep() const;

    double lineHeight_;
};

}  // namespace veyra
