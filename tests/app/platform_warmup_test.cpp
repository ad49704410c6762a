#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <iterator>
#include <vector>

#include "app/platform_warmup.h"
#include "ui/kit/paint/fonts.h"

namespace veyra {
namespace {

struct Measured {
    QString family;
    double advance = 0;
    QImage drawn;
};

Measured measure(const QFont& font, const QString& text) {
    QImage image(480, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    return {QFontInfo(font).family(), QFontMetricsF(font).horizontalAdvance(text), image};
}

// Texts measured and drawn on the main thread while the warm-up reads the
// font list on its own thread come out as they do once it has finished: the
// list is read once, under the database's lock, whoever asks first.
TEST(PlatformWarmupTest, TextsMeasuredWhileTheListIsReadMatchThoseMeasuredAfter) {
    const QString title = QStringLiteral("VEYRA QUELLUM");
    struct Case {
        const char* name;
        QFont font;
    };
    const Case cases[] = {
        {"title", withLetterSpacing(kitFont(KitFamily::sans, 44, fontWeight::bold), 10)},
        {"prompt", withLetterSpacing(kitFont(KitFamily::sans, 18, 600), 3)},
        {"numerals", kitFont(KitFamily::serif, 12)},
    };
    std::vector<Measured> during;
    {
        PlatformWarmup warmup;
        for (const Case& c : cases) during.push_back(measure(c.font, title));
        warmup.finish();
        warmup.finish();  // a second time does nothing
    }
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Measured after = measure(cases[i].font, title);
        EXPECT_EQ(during[i].family, after.family);
        EXPECT_EQ(during[i].advance, after.advance);
        EXPECT_TRUE(during[i].drawn == after.drawn);
        EXPECT_EQ(after.family, kitFamilies(i == 2 ? KitFamily::serif : KitFamily::sans).front());
    }
}

}  // namespace
}  // namespace veyra
