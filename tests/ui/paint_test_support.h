#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Offscreen painting helpers for the feedback layer tests.
namespace veyra::painttest {

// A transparent image of the given size painted by `paint`.
inline QImage paintInto(int width, int height, const std::function<void(QPainter&)>& paint) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

// The pixel as an unpremultiplied colour.
inline QColor pixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

inline int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

inline bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

// The first pixel drawn (any alpha) outside `area`, row by row.
inline std::optional<QPoint> firstPixelOutside(const QImage& image, const QRect& area) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0 && !area.contains(x, y)) return QPoint(x, y);
    return std::nullopt;
}

// Collects the regions a widget is asked to paint (install as its event filter).
class PaintRegions : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// The pixel's colour channels near those of an ARGB value.
inline void expectRgbNear(const QColor& actual, std::uint32_t argb, int tolerance = 3) {
    const QColor expected = QColor::fromRgba(argb);
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

// Lets event streams deliver what was emitted.
inline void deliver() { QCoreApplication::sendPostedEvents(); }

}  // namespace veyra::painttest
