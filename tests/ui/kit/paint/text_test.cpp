/*
 * Covers text from font choice through line breaking to painted pixels, then the label and tooltip
 * that show text as typed. Drawn text and its measures may be kept between calls, so several tests
 * ask for near-identical things in turn and compare the answers with Qt's own or with an earlier
 * image. A kept result handed to the wrong request shows up as a wrong number or as two images
 * that should differ but do not.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QWidget>
#include <functional>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/paint_test_support.h"

namespace veyra {
namespace {

const QString kTextEllipsis = QStringLiteral("\u2026");

QFont textTestFont() { return kitFont(KitFamily::sans, 12); }

TEST(TextTest, KitFontSizesWeightsAndFamilies) {
    struct Case {
        KitFamily family;
        double size;
        int weight;
        QString primary;
        int pixelSize;
        int expectedWeight;
    };
    // Sizes round to whole pixels (11.5 to 12, 9.4 to 9) and stop at 1, so 0.2 does not become 0.
    // Weights are held within 100..900: 1000 becomes 900 and 20 becomes 100.
    const Case cases[] = {{KitFamily::sans, 11.5, 700, "DejaVu Sans", 12, 700},
                          {KitFamily::mono, 9.4, 500, "DejaVu Sans Mono", 9, 500},
                          {KitFamily::serif, 0.2, 1000, "DejaVu Serif", 1, 900},
                          {KitFamily::sans, 14, 20, "DejaVu Sans", 14, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primary.toStdString());
        const QFont font = kitFont(c.family, c.size, c.weight);
        EXPECT_EQ(font.families(), QStringList({c.primary, "Noto Color Emoji"}));
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        EXPECT_EQ(font.weight(), c.expectedWeight);
        // QFontInfo names the font that was really matched, so this fails when the family is not
        // available and Qt substitutes another.
        EXPECT_EQ(QFontInfo(font).family(), c.primary);
    }
    EXPECT_TRUE(kitFont(KitFamily::sans, 10, fontWeight::regular, true).italic());
    const QFont spaced = withLetterSpacing(textTestFont(), 1.5);
    EXPECT_EQ(spaced.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(spaced.letterSpacing(), 1.5);
}

TEST(TextTest, ElidesToItsLineCount) {
    const QFont font = textTestFont();
    const QFontMetricsF metrics(font);
    const QString text = "one two three four five six seven eight nine ten eleven twelve";
    // Room for exactly three words; the extra pixel keeps rounding from pushing the third onto the
    // next line.
    const double width = metrics.horizontalAdvance("one two three") + 1;

    const QStringList two = elidedLines(text, font, width, 2);
    // The lines are indexed next, so a wrong count has to stop the test here.
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], "one two three");
    // The last line is filled as far as it goes and may be cut inside a word: part of "five" still
    // stands before the ellipsis.
    EXPECT_TRUE(two[1].startsWith("four f")) << two[1].toStdString();
    EXPECT_TRUE(two[1].endsWith(kTextEllipsis)) << two[1].toStdString();
    // The ellipsis counts towards the width, so the cut line must fit with it included.
    for (const QString& line : two) EXPECT_LE(metrics.horizontalAdvance(line), width);

    // Enough lines: the whole text, no ellipsis.
    const QStringList all = elidedLines(text, font, width, 20);
    // The breaks fall at spaces, so joining the lines with one space restores the text.
    EXPECT_EQ(all.join(' '), text);
    EXPECT_FALSE(all.back().endsWith(kTextEllipsis));

    // A text cut at its own break still shows that it goes on.
    EXPECT_EQ(elidedLines("alpha\nbeta\ngamma", font, 200, 2), QStringList({"alpha", "beta" + kTextEllipsis}));
    // Two lines in a limit of two lose nothing, so no ellipsis is added.
    EXPECT_EQ(elidedLines("alpha\nbeta", font, 200, 2), QStringList({"alpha", "beta"}));

    const QString one = elidedLine(text, font, width);
    EXPECT_TRUE(one.startsWith("one two")) << one.toStdString();
    EXPECT_TRUE(one.endsWith(kTextEllipsis));
    // No width yields no lines, whereas a line limit of 0 is treated as 1.
    EXPECT_TRUE(elidedLines(text, font, 0, 2).isEmpty());
    EXPECT_EQ(elidedLines(text, font, width, 0).size(), 1);
}

TEST(TextTest, DrawsItsShadowBeneath) {
    TextStyle style;
    style.font = kitFont(KitFamily::sans, 20, fontWeight::bold);
    style.alignment = Qt::AlignLeft | Qt::AlignTop;
    auto inkBelowText = [](const QImage& image) {
        int ink = 0;
        // Counting starts at row 34, a little below the text's rectangle, which ends at 30, so ink
        // found here cannot be the text itself.
        for (int y = 34; y < 60; ++y)
            for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 0;
        return ink;
    };
    const QRectF rect(0, 0, 120, 30);
    const QImage plain = painttest::paintInto(120, 60, [&](QPainter& p) { paintText(p, rect, "MMMM", style); });
    EXPECT_EQ(inkBelowText(plain), 0);
    // Moved down by 30, the shadow lands in the counted rows, clear of the text that would
    // otherwise hide it.
    style.shadows = {{0xFF000000u, 2, QPointF(0, 30)}};
    const QImage shadowed = painttest::paintInto(120, 60, [&](QPainter& p) { paintText(p, rect, "MMMM", style); });
    EXPECT_GT(inkBelowText(shadowed), 50);
}

// Drawn text is kept as pictures and its lines per width: text that differs
// in anything the picture shows must not come from another one's picture.
TEST(TextTest, AChangedTextStyleOrRoomDrawsANewPicture) {
    TextStyle base;
    base.font = kitFont(KitFamily::sans, 14);
    base.color = 0xFFFFFFFFu;
    base.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QRectF rect(10, 10, 150, 30);
    auto drawn = [&](const QRectF& r, const QString& text, const TextStyle& style) {
        return painttest::paintInto(200, 50, [&](QPainter& p) { paintText(p, r, text, style); });
    };
    const QImage first = drawn(rect, "Ember Ward", base);
    EXPECT_FALSE(painttest::isBlank(first));
    // An unchanged request must repeat exactly; without that, the differences expected below would
    // prove nothing.
    EXPECT_EQ(drawn(rect, "Ember Ward", base), first);

    struct Case {
        const char* name;
        QRectF rect;
        QString text;
        // Applied to a copy of `base`, so each case differs from the first image in one respect.
        // An empty function marks a case whose difference lies in its text or rectangle.
        std::function<void(TextStyle&)> change;
    };
    const Case cases[] = {
        {"text", rect, "Ember Wall", [](TextStyle&) {}},
        {"colour", rect, "Ember Ward", [](TextStyle& s) { s.color = 0xFFFF5252u; }},
        {"weight", rect, "Ember Ward", [](TextStyle& s) { s.font = kitFont(KitFamily::sans, 14, fontWeight::bold); }},
        {"size", rect, "Ember Ward", [](TextStyle& s) { s.font = kitFont(KitFamily::sans, 15); }},
        {"italic", rect, "Ember Ward", [](TextStyle& s) { s.font = kitFont(KitFamily::sans, 14, fontWeight::regular, true); }},
        {"letter spacing", rect, "Ember Ward", [](TextStyle& s) { s.font = withLetterSpacing(s.font, 3); }},
        {"capitals", rect, "Ember Ward", [](TextStyle& s) { s.font.setCapitalization(QFont::AllUppercase); }},
        {"family", rect, "Ember Ward", [](TextStyle& s) { s.font = kitFont(KitFamily::mono, 14); }},
        {"alignment", rect, "Ember Ward", [](TextStyle& s) { s.alignment = Qt::AlignCenter; }},
        {"narrower room cuts it", QRectF(10, 10, 50, 30), "Ember Ward", [](TextStyle&) {}},
        {"half a pixel across", QRectF(10.5, 10, 150, 30), "Ember Ward", [](TextStyle&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style = base;
        c.change(style);
        // Equality would mean that a picture kept for another request was reused. Capitals leave
        // the string the same, and half a pixel across leaves even the style the same, yet both
        // must be told apart.
        EXPECT_NE(drawn(c.rect, c.text, style), first);
    }
}

TEST(TextTest, KeptMeasuresAreQtsForEachFontAndText) {
    // Asked in turns, so a measure kept for one font or text would show up
    // as the answer for its neighbour.
    const QFont base = kitFont(KitFamily::sans, 12);
    QFont pixels = base;
    pixels.setPixelSize(17);
    QFont capitals = base;
    capitals.setCapitalization(QFont::AllUppercase);
    // Each font differs from `base` in one property, so a lookup that overlooked that property
    // would return the measure of `base`.
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"sans 12", base},
        {"sans 13", kitFont(KitFamily::sans, 13)},
        {"bold", kitFont(KitFamily::sans, 12, fontWeight::bold)},
        {"italic", kitFont(KitFamily::sans, 12, fontWeight::regular, true)},
        {"letter spacing", withLetterSpacing(base, 2)},
        {"capitals", capitals},
        {"pixel size", pixels},
        {"mono", kitFont(KitFamily::mono, 12)},
    };
    // The empty text is included because it must measure as Qt measures it too.
    const QString texts[] = {"3/10", "Flow", "Ember Ward", "16x", "0.5x", "-14", ""};
    // The second round asks for everything again after all the other fonts have been measured,
    // when kept values would be in use.
    for (int round = 0; round < 2; ++round) {
        for (const auto& f : fonts) {
            SCOPED_TRACE(f.name);
            const QFontMetricsF metrics(f.font);
            // Exact equality is intended: a kept measure has to be the very number that Qt gives,
            // or layouts would shift.
            EXPECT_EQ(fontHeight(f.font), metrics.height());
            EXPECT_EQ(fontLineSpacing(f.font), metrics.lineSpacing());
            EXPECT_EQ(fontAscent(f.font), metrics.ascent());
            for (const QString& text : texts) {
                SCOPED_TRACE(text.toStdString());
                EXPECT_EQ(textAdvance(f.font, text), metrics.horizontalAdvance(text));
            }
        }
    }
    // The fonts measure apart, so the table above tells them apart.
    EXPECT_NE(textAdvance(base, "Ember Ward"), textAdvance(kitFont(KitFamily::sans, 13), "Ember Ward"));
    // The same string in capitals is wider, although neither the text nor the font size has
    // changed.
    EXPECT_NE(textAdvance(base, "Ember Ward"), textAdvance(capitals, "Ember Ward"));
    EXPECT_NE(fontHeight(base), fontHeight(pixels));
}

TEST(TextTest, PlainLabelShowsMarkupAsTyped) {
    PlainLabel label("<b>bold</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), "<b>bold</b>");
    // Rich text would show only "bold"; the label makes room for every character.
    EXPECT_GE(label.sizeHint().width(), QFontMetrics(label.font()).horizontalAdvance("<b>bold</b>"));
}

// A plain label paints from a kept picture of its text. It must show what
// Qt's own label shows, and after a change of its look what a label made
// with that look shows; a repaint with nothing changed makes no picture.
TEST(TextTest, PlainLabelPaintsAsQtsLabelAndFollowsEachChangeOfItsLook) {
    const QSize size(180, 48);
    // The defaults describe the starting label; the changes below then edit one shared Look step
    // by step.
    struct Look {
        QString text = QStringLiteral("Battle Phase 3");
        QFont font = textTestFont();
        std::uint32_t color = 0xFFFFEB3B;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool wordWrap = false;
        QSize size{180, 48};
        bool enabled = true;
    };
    // Sets each property of the look again, changed or not, so the same function serves a new
    // label and one that already shows an earlier look.
    const auto setUp = [](QLabel& label, const Look& look) {
        label.setText(look.text);
        label.setFont(look.font);
        QPalette colours = label.palette();
        colours.setColor(QPalette::WindowText, QColor::fromRgba(look.color));
        // Has to follow the line above, which sets the colour for all palette groups and would
        // overwrite this grey.
        colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9E, 0x9E, 0x9E));
        label.setPalette(colours);
        label.setAlignment(look.alignment);
        label.setWordWrap(look.wordWrap);
        label.resize(look.size);
        label.setEnabled(look.enabled);
    };
    const auto qtLabel = [&](const Look& look) {
        QLabel label;
        // A QLabel guesses the format from its text by default; fixing it to plain text makes it a
        // fair reference for PlainLabel.
        label.setTextFormat(Qt::PlainText);
        setUp(label, look);
        return label.grab().toImage();
    };
    // A new label has no earlier picture to fall back on, so it shows what the long-lived label
    // ought to show after the same change.
    const auto freshLabel = [&](const Look& look) {
        PlainLabel label;
        setUp(label, look);
        return label.grab().toImage();
    };
    struct Change {
        const char* name;
        std::function<void(Look&)> change;
    };
    // The changes add up, so the order matters: the size case narrows a label that already wraps
    // its text. Disabling comes last, since from then on the grey hides the look's own colour.
    const Change changes[] = {
        {"text", [](Look& l) { l.text = QStringLiteral("Sun Phase"); }},
        {"a tab", [](Look& l) { l.text = QStringLiteral("Sun\tPhase"); }},
        {"colour", [](Look& l) { l.color = 0xFF42A5F5; }},
        {"font", [](Look& l) { l.font = kitFont(KitFamily::sans, 14, fontWeight::bold); }},
        {"alignment", [](Look& l) { l.alignment = Qt::AlignRight | Qt::AlignBottom; }},
        {"word wrap", [](Look& l) {
             l.text = QStringLiteral("Deal two damage to the attacker and draw a card");
             l.wordWrap = true;
         }},
        {"size", [](Look& l) { l.size = QSize(120, 60); }},
        {"disabled", [](Look& l) { l.enabled = false; }},
    };
    Look look;
    PlainLabel label;
    setUp(label, look);
    label.resize(size);
    QImage before = label.grab().toImage();
    EXPECT_EQ(before, qtLabel(look));
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.change(look);
        setUp(label, look);
        const QImage shown = label.grab().toImage();
        // Guards the two checks below: a change with no visible effect could not reveal a stale
        // picture.
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, freshLabel(look));
        EXPECT_EQ(shown, qtLabel(look));
        // The next change is compared with this look, not with the first one.
        before = shown;
    }
    // Read after the last grab, so the count already includes the picture for the final look.
    const int made = label.picturesMade();
    EXPECT_EQ(label.grab().toImage(), before);
    // The repaint above gave the same image, and the unchanged count shows that it came from the
    // kept picture.
    EXPECT_EQ(label.picturesMade(), made);
}

TEST(TextTest, PlainToolTipKeepsMarkupAndLineBreaks) {
    QWidget widget;
    // Tags, a line break and a double space are what HTML would swallow if the text were passed on
    // as it is.
    const QString text = "<b>x</b>\nsecond  line";
    setPlainToolTip(&widget, text);
    EXPECT_EQ(plainToolTip(&widget), text);
    QTextDocument shown;
    // Reads the tooltip as rich text, as Qt does when it shows one, and takes back the characters
    // a user would see.
    shown.setHtml(widget.toolTip());
    EXPECT_EQ(shown.toPlainText(), text);

    setPlainToolTip(&widget, "");
    // Empty text must leave the tooltip itself empty, with no markup around it, because Qt shows
    // no tooltip for an empty string.
    EXPECT_TRUE(widget.toolTip().isEmpty());
    EXPECT_TRUE(plainToolTip(&widget).isEmpty());
}

}  // namespace
}  // namespace veyra
