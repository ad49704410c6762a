/*
 * Turns the plain look values of a selection popup into Qt widgets. buildPopupWidget makes a frame
 * widget, which picks its measures from the look, lays out a header and a body, and hands each
 * child to buildElement; that function picks a widget by the element's type and comes back to
 * itself through rows and columns. Sizes are settled while building: children go in first, then
 * the size hints are read to decide on scrolling and on the body's width. Painting then works from
 * the copies the widgets hold: the frame draws its box and the outer shadows of the widgets inside
 * it, and those draw themselves on top. Widgets are owned by their Qt parents, and the handlers in
 * the elements pass into the buttons and tappable rows.
 */
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/match_screen/popups/popup_look.h"

namespace veyra {

namespace {

constexpr std::uint32_t kPopupBackground = 0xFF212121;
constexpr std::uint32_t kRowFill = palette::atPercent(palette::darkGrey, 70);

// ---- text ----

QFont lineFont(const TextLine& line) {
    return kitFont(KitFamily::sans, line.size, line.weight, line.italic);
}

// The runs as one text; runs set apart on screen are set apart by a space.
QString joinedText(const TextLine& line) {
    QStringList runs;
    for (const TextSpan& span : line.spans) runs << span.text;
    return runs.join(line.spanGap > 0 ? " " : "");
}

// A line of text in coloured runs, cut with "…" to its width.
class PopupTextWidget : public QWidget {
public:
    PopupTextWidget(TextLine line, QWidget* parent) : QWidget(parent), line_(std::move(line)) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        if (line_.maxLines > 1) {
            // sizePolicy() returns a copy, so the changed policy has to be set back. Without the
            // height-for-width flag the layouts would not ask heightForWidth, and a wrapped line
            // would get the height of one line only.
            QSizePolicy policy = sizePolicy();
            policy.setHeightForWidth(true);
            setSizePolicy(policy);
        }
        // Tests and accessibility read the line as one text.
        setProperty("text", joinedText(line_));
    }

    // The width the runs need on a single line, even when more lines are allowed: icon part,
    // advances, and a gap before each run but the first. It is rounded up with one pixel to spare,
    // so a line given its hint is not cut by a fraction. An icon of 16 with gap 6 and runs of 30.2
    // and 12.5 set 4 apart come to 68.7, so the hint is 70.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(lineFont(line_));
        double width = leading();
        for (std::size_t i = 0; i < line_.spans.size(); ++i) {
            width += metrics.horizontalAdvance(line_.spans[i].text) + (i ? line_.spanGap : 0);
        }
        return {static_cast<int>(std::ceil(width)) + 1, lineHeight()};
    }
    // Far below the hint on purpose: a layout short of room may squeeze the line down to its icon
    // and 24 px of text, and painting then cuts the text. Places that must not be squeezed set
    // their own minimum or fixed width.
    QSize minimumSizeHint() const override { return {static_cast<int>(leading()) + 24, lineHeight()}; }
    bool hasHeightForWidth() const override { return line_.maxLines > 1; }
    // Wraps the joined text into the width left beside the icon and counts the lines. At least one
    // line is counted, so an empty text still keeps its height. With a line spacing of 12.4, two
    // lines give 24.8, rounded up to 25.
    int heightForWidth(int width) const override {
        const int lines = std::max<int>(
            1, static_cast<int>(
                   elidedLines(joinedText(line_), lineFont(line_), width - leading(), line_.maxLines).size()));
        return static_cast<int>(std::ceil(QFontMetricsF(lineFont(line_)).lineSpacing() * lines));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = lineFont(line_);
        const double firstLine = fontLineSpacing(font);
        double x = 0;
        if (line_.icon && line_.iconSize > 0) {
            // Centres the icon on the first line of text, not on the whole widget, so it stays
            // beside the first line when the text wraps. With a line of 20 and an icon of 16 it
            // starts at 2. The widget's height caps the band, which keeps the icon centred when
            // the widget is lower than the line.
            const double top = (std::min<double>(height(), std::max(firstLine, line_.iconSize)) - line_.iconSize) / 2;
            paintIcon(painter, *line_.icon, QRectF(0, top, line_.iconSize, line_.iconSize), argbColor(line_.iconColor));
            x = leading();
        }
        // Wrapped text starts at the top to stay level with the icon; a single line is centred in
        // the height.
        const int flags = Qt::AlignLeft | (line_.maxLines > 1 ? Qt::AlignTop : Qt::AlignVCenter);
        for (std::size_t i = 0; i < line_.spans.size() && x < width(); ++i) {
            const TextSpan& span = line_.spans[i];
            const bool last = i + 1 == line_.spans.size();
            const double advance = textAdvance(font, span.text);
            // The last run gets all the room that is left and is cut there if too long. An earlier
            // run gets its own advance plus one pixel, so that rounding does not cut it. In a
            // width of 100 with runs of 30 and 90 set 4 apart, the first gets 31, the second
            // starts at 34 and has 66. The loop ends once a run would start past the right edge.
            const double room = last ? width() - x : std::min(advance + 1, width() - x);
            paintText(
                painter, QRectF(x, 0, room, height()), span.text,
                {.font = font, .color = span.color, .alignment = flags, .maxLines = line_.maxLines, .shadows = {}});
            x += advance + line_.spanGap;
        }
    }

private:
    double leading() const { return line_.icon && line_.iconSize > 0 ? line_.iconSize + line_.iconGap : 0; }
    int lineHeight() const {
        const double text = fontLineSpacing(lineFont(line_)) * std::max(1, line_.maxLines == 1 ? 1 : 1);
        return static_cast<int>(std::ceil(std::max(text, line_.iconSize)));
    }

    TextLine line_;
};

// ---- containers ----

// A box drawn behind its children: rows of the menus; the discard
// chooser's hand rows are tapped as a whole.
class PopupBoxWidget : public TapWidget {
public:
    PopupBoxWidget(BoxStyle style, QWidget* parent, PopupCallback onTap = {})
        : TapWidget(std::move(onTap), parent), style_(std::move(style)) {
        // Asks the base class, because `onTap` has already been moved from. Boxes built without an
        // action keep the normal cursor.
        if (hasTap()) setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the box in by half the border, so a stroke centred on its edge stays within the
        // widget: a 2 px border needs 1 px on each side.
        const double inset = style_.borderWidth / 2;
        paintBox(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), style_);
    }

private:
    BoxStyle style_;
};

// `content` itself when it is at most `maxHeight` tall, else a scroll area
// of that height showing it; the decision is made once, from the content's
// size hint, so short popups never show a scroll bar.
QWidget* fittedToHeight(QWidget* content, int maxHeight, QWidget* parent) {
    // The hint is read only here, so `content` must already hold all its children. Callers must go
    // on with the returned widget: in the tall case `content` belongs to the scroll area and must
    // not be added to a layout itself.
    const QSize wanted = content->sizeHint();
    if (wanted.height() <= maxHeight) {
        content->setParent(parent);
        return content;
    }
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the content follow the viewport's width. There is no horizontal scroll bar, so content
    // kept at a wider size of its own could not be reached at its right end.
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which turns the background fill on for the widget it takes. Left
    // on, it would cover the popup's own background.
    content->setAutoFillBackground(false);
    area->verticalScrollBar()->setStyleSheet(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #757575; border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
    area->setFixedHeight(maxHeight);
    // Leaves room for the bar beside the content, so that it takes no width from the texts. The
    // bar's width is read after its style sheet is set, since the sheet changes it.
    area->setMinimumWidth(wanted.width() + area->verticalScrollBar()->sizeHint().width());
    return area;
}

// Declared ahead because rows and columns build their children with it while it builds rows and
// columns.
QWidget* buildElement(const PopupElement& element, QWidget* parent);

// Replaces the spacing and margins the platform style would give, so the popup measures the same
// under each style. Returns the layout so that it can be set up where it is created.
QBoxLayout* tightLayout(QBoxLayout* layout, int spacing, QMargins margins = {}) {
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

QWidget* buildBanner(const BannerElement& banner, QWidget* parent) {
    auto* box = new PopupBoxWidget({.fill = argbColor(banner.fill),
                                    .borderWidth = 1,
                                    .borderColor = banner.border,
                                    .radii = CornerRadii::all(6),
                                    .shadows = {}},
                                   parent);
    auto* layout = tightLayout(new QHBoxLayout(box), 0, {8, 4, 8, 4});
    TextLine line = textLine(banner.text, banner.content, 11, fontWeight::bold);
    line.icon = banner.icon;
    line.iconSize = 16;
    line.iconColor = banner.content;
    layout->addWidget(new PopupTextWidget(line, box));
    layout->addStretch();
    return box;
}

// The name column has the only stretch factor, so it takes the spare width and pushes the trailing
// part to the right end. `onUse` counts only for the `use` trailing; the battle chip is a plain
// label with a tooltip.
QWidget* buildItemRow(const ItemRowElement& row, QWidget* parent) {
    auto* box = new PopupBoxWidget({.fill = argbColor(kRowFill),
                                    .borderWidth = 1,
                                    .borderColor = row.border,
                                    .radii = CornerRadii::all(6),
                                    .shadows = {}},
                                   parent);
    box->setObjectName(row.objectName);
    auto* layout = tightLayout(new QHBoxLayout(box), 8, {8, 6, 8, 6});
    layout->addWidget(new PopupTextWidget(textLine(row.symbol, palette::white, 14), box));
    auto* column = new QWidget(box);
    auto* columnLayout = tightLayout(new QVBoxLayout(column), 0);
    columnLayout->addWidget(new PopupTextWidget(textLine(row.name, palette::white, 10, fontWeight::bold), column));
    if (row.cooldown || row.possessedHp) {
        // Cooldown and possessed HP share one smaller line, each in its own colour. With neither
        // present the line is left out and the row is lower.
        TextLine sub;
        sub.size = 9;
        sub.spanGap = 4;
        if (row.cooldown) sub.spans.push_back({*row.cooldown, 0xFFFFB74D});
        if (row.possessedHp) sub.spans.push_back({*row.possessedHp, 0xFFBA68C8});
        columnLayout->addWidget(new PopupTextWidget(sub, column));
    }
    layout->addWidget(column, 1);
    if (row.trailing == ItemRowTrailing::battleChip) {
        auto* chip = new PopupBoxWidget({.fill = argbColor(palette::atPercent(0xFFE65100, 70)),
                                         .borderWidth = 0,
                                         .borderColor = 0,
                                         .radii = CornerRadii::all(4),
                                         .shadows = {}},
                                        box);
        auto* chipLayout = tightLayout(new QHBoxLayout(chip), 0, {4, 2, 6, 2});
        TextLine chipLine = textLine("Battle", 0xFFFFB74D, 8, fontWeight::bold);
        chipLine.icon = IconId::bolt;
        chipLine.iconSize = 10;
        chipLine.iconColor = 0xFFFFB74D;
        chipLine.iconGap = 2;
        auto* chipText = new PopupTextWidget(chipLine, chip);
        // Holds the chip at its full width. Its minimum hint would allow 36 px (icon 10, gap 2,
        // text 24), and a long item name could then squeeze the word; this way the name gives way
        // instead.
        chipText->setMinimumWidth(chipText->sizeHint().width());
        chipLayout->addWidget(chipText);
        setPlainToolTip(chip, "Use during Battle Phase");
        layout->addWidget(chip, 0, Qt::AlignVCenter);
    } else if (row.trailing == ItemRowTrailing::use) {
        auto* use = new CompactActionButton(IconId::bolt, "USE", 0xFF388E3C, row.onUse.run, box);
        use->setObjectName(row.useName);
        layout->addWidget(use, 0, Qt::AlignVCenter);
    }
    return box;
}

// The USE button is there even when the ability cannot be used: without an `onUse` action it is
// disabled, and `reason`, when given, stands below the name.
QWidget* buildAbilityRow(const AbilityRowElement& row, QWidget* parent) {
    auto* box = new PopupBoxWidget({.fill = argbColor(kRowFill),
                                    .borderWidth = 1,
                                    .borderColor = row.border,
                                    .radii = CornerRadii::all(6),
                                    .shadows = {}},
                                   parent);
    auto* layout = tightLayout(new QHBoxLayout(box), 8, {8, 6, 8, 6});
    TextLine icon;
    icon.icon = row.icon;
    icon.iconSize = 16;
    icon.iconColor = row.iconColor;
    icon.iconGap = 0;
    auto* iconWidget = new PopupTextWidget(icon, box);
    // A line without runs paints only its icon, but its minimum hint still asks for 24 px of text,
    // 40 px in all. The fixed size takes that away.
    iconWidget->setFixedSize(16, 16);
    layout->addWidget(iconWidget, 0, Qt::AlignVCenter);
    auto* column = new QWidget(box);
    auto* columnLayout = tightLayout(new QVBoxLayout(column), 2);
    TextLine name = textLine(row.name, row.nameColor, 10, fontWeight::bold);
    name.maxLines = 2;
    columnLayout->addWidget(new PopupTextWidget(name, column));
    if (row.reason) columnLayout->addWidget(new PopupTextWidget(textLine(*row.reason, 0xFFE57373, 8), column));
    layout->addWidget(column, 1);
    auto* use = new CompactActionButton(IconId::bolt, "USE", row.useColor, row.onUse.run, box);
    use->setObjectName(row.useName);
    layout->addWidget(use, 0, Qt::AlignVCenter);
    return box;
}

// The round mark of a hand row: filled with a check when chosen.
class DiscardMarkWidget : public QWidget {
public:
    DiscardMarkWidget(bool chosen, QWidget* parent) : QWidget(parent), chosen_(chosen) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (chosen_) {
            paintBox(painter, QRectF(rect()),
                     {.fill = argbColor(0xFFFFCA28),
                      .borderWidth = 0,
                      .borderColor = 0,
                      .radii = CornerRadii::all(8),
                      .shadows = {}});
            paintIcon(painter, IconId::check, QRectF(rect()).adjusted(2, 2, -2, -2), argbColor(palette::black));
        } else {
            // The ring is 2 px wide, so its box moves in by 1 px to keep the whole stroke inside
            // the 16 px mark.
            paintBox(painter, QRectF(rect()).adjusted(1, 1, -1, -1),
                     {.fill = Qt::NoBrush,
                      .borderWidth = 2,
                      .borderColor = palette::grey,
                      .radii = CornerRadii::all(8),
                      .shadows = {}});
        }
    }

private:
    bool chosen_;
};

QWidget* buildDiscardRow(const DiscardRowElement& row, QWidget* parent) {
    // Border widths are only painted and take no part in the layout, so a row's text stays in
    // place when it changes between 1 px unchosen and 2 px chosen.
    const BoxStyle style = row.chosen ? BoxStyle{.fill = argbColor(palette::atPercent(palette::amberDarker, 60)),
                                                 .borderWidth = 2,
                                                 .borderColor = 0xFFFFCA28,
                                                 .radii = CornerRadii::all(6),
                                                 .shadows = {}}
                                      : BoxStyle{.fill = argbColor(palette::atPercent(palette::darkGrey, 50)),
                                                 .borderWidth = 1,
                                                 .borderColor = 0xFF757575,
                                                 .radii = CornerRadii::all(6),
                                                 .shadows = {}};
    // The mark and the text handle no mouse events, so Qt passes a press on them up to this box
    // and the row reacts as a whole. A child that accepts presses would break that.
    auto* box = new PopupBoxWidget(style, parent, row.onTap.run);
    box->setObjectName(row.objectName);
    auto* layout = tightLayout(new QHBoxLayout(box), 8, {8, 6, 8, 6});
    layout->addWidget(new DiscardMarkWidget(row.chosen, box), 0, Qt::AlignVCenter);
    layout->addWidget(new PopupTextWidget(textLine(row.text, row.chosen ? palette::white : 0xFFE0E0E0, 10), box), 1);
    return box;
}

QWidget* buildRow(const RowElement& row, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = tightLayout(new QHBoxLayout(widget), row.gap);
    // With `stretch` the children have equal factors and fill the row. Without it they keep to
    // their hints, and the stretch added after them takes up the rest, so they stand at the left.
    for (const PopupElement& child : row.children) layout->addWidget(buildElement(child, widget), row.stretch ? 1 : 0);
    if (!row.stretch) layout->addStretch();
    return widget;
}

QWidget* buildColumn(const ColumnElement& column, QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* layout = tightLayout(new QVBoxLayout(content), column.gap);
    for (const PopupElement& child : column.children) layout->addWidget(buildElement(child, content));
    // The children are in by now, as measuring needs them. With a `maxHeight` of 200, a column of
    // 180 comes back as it is and one of 260 comes back inside a scroll area 200 tall.
    if (column.maxHeight <= 0) return content;
    return fittedToHeight(content, column.maxHeight, parent);
}

QWidget* buildElement(const PopupElement& element, QWidget* parent) {
    // The type is chosen at compile time, and the last branch takes what the others leave, which
    // is ColumnElement. A new alternative in the variant needs its own branch above it, or it ends
    // up in buildColumn and does not compile there.
    return std::visit(
        [parent](const auto& e) -> QWidget* {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TextLine>) {
                return new PopupTextWidget(e, parent);
            } else if constexpr (std::is_same_v<T, ActionButtonElement>) {
                auto* button = new ActionButton(e.inputs, parent);
                button->setObjectName(e.objectName);
                return button;
            } else if constexpr (std::is_same_v<T, CompactButtonElement>) {
                auto* button = new CompactActionButton(e.icon, e.label, e.color, e.onPressed.run, parent);
                button->setObjectName(e.objectName);
                return button;
            } else if constexpr (std::is_same_v<T, ItemActivationElement>) {
                auto* button = new ItemActivationButton(e.look, e.onTap.run, parent);
                button->setObjectName(e.objectName);
                return button;
            } else if constexpr (std::is_same_v<T, AttackTypeElement>) {
                auto* button = new CompactAttackTypeButton(e.inputs, e.onTap.run, parent);
                button->setObjectName(e.objectName);
                return button;
            } else if constexpr (std::is_same_v<T, BannerElement>) {
                return buildBanner(e, parent);
            } else if constexpr (std::is_same_v<T, ItemRowElement>) {
                return buildItemRow(e, parent);
            } else if constexpr (std::is_same_v<T, AbilityRowElement>) {
                return buildAbilityRow(e, parent);
            } else if constexpr (std::is_same_v<T, DiscardRowElement>) {
                return buildDiscardRow(e, parent);
            } else if constexpr (std::is_same_v<T, FlowCostElement>) {
                auto* badge = new FlowCostBadge(e.cost, parent);
                badge->setObjectName(QStringLiteral("flowCostBadge"));
                // Gives the badge's painted text under the same property name as the text lines,
                // so both are found in one way.
                badge->setProperty("text", badge->text());
                return badge;
            } else if constexpr (std::is_same_v<T, SocketBadgeElement>) {
                auto* badge = new SocketBadge(e.slotIndex, parent);
                badge->setObjectName(QStringLiteral("socketBadge"));
                badge->setProperty("text", badge->text());
                return badge;
            } else if constexpr (std::is_same_v<T, SpacerElement>) {
                auto* spacer = new QWidget(parent);
                spacer->setFixedHeight(e.height);
                return spacer;
            } else if constexpr (std::is_same_v<T, RowElement>) {
                return buildRow(e, parent);
            } else {
                return buildColumn(e, parent);
            }
        },
        element.value);
}

// ---- frames ----

struct FrameStyle {
    double radius = 10;
    double borderWidth = 2;
    int borderPercent = 70;
    std::uint32_t glowColor = 0;
    int glowPercent = 40;
    double glowBlur = 12;
    double glowSpread = 1;
    double shadowOffset = 4;
    double shadowBlur = 8;
    // Counted from the box's outer edge, so the border lies within it: padding 12 with a 2 px
    // border leaves 10 px clear. The width limits below are for the whole box, padding included.
    int padding = 12;
    int headerGap = 8;
    int minWidth = 0;
    int maxWidth = kPopupMaxBoxWidth;
};

// Compact frames take their glow colour from their kind and ignore `isLarge`; cards glow in the
// look's accent. The empty kind does not get here, since buildPopupWidget returns before making a
// frame.
FrameStyle frameStyle(const PopupLook& look) {
    switch (look.frame) {
        case PopupFrame::compactAttack:
        case PopupFrame::compactItems: {
            const bool attack = look.frame == PopupFrame::compactAttack;
            return {.radius = 8,
                    .borderWidth = 2,
                    .borderPercent = 70,
                    .glowColor = attack ? palette::red : palette::teal,
                    .glowPercent = 30,
                    .glowBlur = 10,
                    .glowSpread = 1,
                    .shadowOffset = 3,
                    .shadowBlur = 6,
                    .padding = 10,
                    .headerGap = 6,
                    .minWidth = 0,
                    .maxWidth = attack ? 220 : 250};
        }
        default:
            if (look.isLarge) {
                // Keep blur, spread and offset within kPopupShadowMargin, because the widget
                // cannot paint outside itself. These are the largest: 16 and 2 make 18 for the
                // glow, 12 and 4 make 16 for the shadow, against a margin of 20.
                return {.radius = 14,
                        .borderWidth = 3,
                        .borderPercent = 70,
                        .glowColor = look.accent,
                        .glowPercent = 40,
                        .glowBlur = 16,
                        .glowSpread = 2,
                        .shadowOffset = 4,
                        .shadowBlur = 12,
                        .padding = 16,
                        .headerGap = 12,
                        .minWidth = 200,
                        .maxWidth = kPopupMaxLargeBoxWidth};
            }
            return {.radius = 10,
                    .borderWidth = 2,
                    .borderPercent = 70,
                    .glowColor = look.accent,
                    .glowPercent = 40,
                    .glowBlur = 12,
                    .glowSpread = 1,
                    .shadowOffset = 4,
                    .shadowBlur = 8,
                    .padding = 12,
                    .headerGap = 8,
                    .minWidth = 200,
                    .maxWidth = kPopupMaxBoxWidth};
    }
}

// The accent bar before a card's title.
class AccentBarWidget : public QWidget {
public:
    AccentBarWidget(std::uint32_t color, QSize size, QWidget* parent) : QWidget(parent), color_(color) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, QRectF(rect()),
                 {.fill = argbColor(color_),
                  .borderWidth = 0,
                  .borderColor = 0,
                  .radii = CornerRadii::all(2),
                  .shadows = {}});
    }

private:
    std::uint32_t color_;
};

class PopupFrameWidget : public QWidget {
public:
    PopupFrameWidget(const PopupLook& look, QWidget* parent) : QWidget(parent), style_(frameStyle(look)), look_(look) {
        setObjectName("selectionPopup");
        const int m = kPopupShadowMargin;
        const int pad = style_.padding;
        auto* layout = tightLayout(new QVBoxLayout(this), style_.headerGap, {m + pad, m + pad, m + pad, m + pad});
        // Keeps the widget at its layout's size hint, so the painted box, which follows the
        // widget's rectangle, fits the content and cannot be stretched from outside.
        layout->setSizeConstraint(QLayout::SetFixedSize);

        auto* header = new QWidget(this);
        auto* headerLayout = tightLayout(new QHBoxLayout(header), 0);
        const bool compact = look.frame != PopupFrame::card;
        if (compact) {
            TextLine title = textLine(look.title, look.accent, 11, fontWeight::bold);
            title.icon = look.frame == PopupFrame::compactAttack ? IconId::crosshair : IconId::storageBox;
            title.iconSize = 14;
            title.iconColor = look.accent;
            headerLayout->addWidget(new PopupTextWidget(title, header), 1);
        } else {
            const QSize bar = look.isLarge ? QSize(4, 28) : QSize(3, 20);
            headerLayout->addWidget(new AccentBarWidget(look.accent, bar, header), 0, Qt::AlignVCenter);
            headerLayout->addSpacing(look.isLarge ? 12 : 8);
            headerLayout->addWidget(
                new PopupTextWidget(textLine(look.title, look.accent, look.isLarge ? 18 : 13, fontWeight::bold),
                                    header),
                1);
        }
        layout->addWidget(header);

        auto* content = new QWidget(this);
        auto* contentLayout = tightLayout(new QVBoxLayout(content), 0);
        for (const PopupElement& child : look.children) contentLayout->addWidget(buildElement(child, content));
        // Turns the limits of the box into limits of the content by taking off both paddings. A
        // normal card gives 176 to 296, a large one 168 to 448, and the damage-type chooser 0 to
        // 200.
        const int innerMin = std::max(0, style_.minWidth - 2 * pad);
        const int innerMax = style_.maxWidth - 2 * pad;
        QWidget* body = content;
        if (!compact) {
            // The header must be complete before it is measured. What it leaves of a 400 px box
            // goes to the body: a normal card with a 20 px header has 400 - 24 - 8 - 20 = 348
            // before it scrolls. Compact frames have no such limit.
            const int headerHeight = header->sizeHint().height();
            body = fittedToHeight(content, 400 - 2 * pad - style_.headerGap - headerHeight, this);
        }
        body->setMinimumWidth(std::min(innerMin, innerMax));
        body->setMaximumWidth(innerMax);
        header->setMaximumWidth(innerMax);
        // Fits the widest content up to the limit; longer texts are cut.
        body->setFixedWidth(std::clamp(body->sizeHint().width(), std::min(innerMin, innerMax), innerMax));
        layout->addWidget(body);
    }

    QRect boxRect() const {
        const int m = kPopupShadowMargin;
        return rect().adjusted(m, m, -m, -m);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(boxRect());
        std::vector<BoxShadow> shadows{
            {palette::atPercent(palette::black, 60), style_.shadowBlur, 0, QPointF(0, style_.shadowOffset)},
            {palette::atPercent(style_.glowColor, style_.glowPercent), style_.glowBlur, style_.glowSpread, QPointF()},
        };
        const double inset = style_.borderWidth / 2;
        paintBox(painter, box.adjusted(inset, inset, -inset, -inset),
                 {.fill = argbColor(kPopupBackground),
                  .borderWidth = style_.borderWidth,
                  .borderColor = palette::atPercent(look_.accent, style_.borderPercent),
                  .radii = CornerRadii::all(style_.radius),
                  .shadows = std::move(shadows)});
        painter.save();
        // Qt paints a parent before its children, so shadows drawn here end up beneath the widgets
        // that cast them. The clip leaves out the border, so a glow near the edge neither tints it
        // nor spills out of the box.
        painter.setClipRect(
            box.adjusted(style_.borderWidth, style_.borderWidth, -style_.borderWidth, -style_.borderWidth));
        paintDescendantShadows(painter, *this);
        painter.restore();
    }

private:
    FrameStyle style_;
    PopupLook look_;
};

}  // namespace

QWidget* buildPopupWidget(const PopupLook& look, QWidget* parent) {
    // The empty widget has the same object name as a real popup, so a lookup by name finds either.
    // It is not a frame, so popupBoxRect gives a null rectangle for it.
    if (look.isEmpty()) {
        auto* empty = new QWidget(parent);
        empty->setObjectName("selectionPopup");
        empty->setFixedSize(0, 0);
        return empty;
    }
    auto* frame = new PopupFrameWidget(look, parent);
    // Settles the layout and size at once, so that popupBoxRect, which reads the widget's current
    // rectangle, can be used before the popup is shown.
    frame->adjustSize();
    return frame;
}

QWidget* buildPopupElementWidget(const PopupElement& element, QWidget* parent) {
    return buildElement(element, parent);
}

QRect popupBoxRect(const QWidget& popup) {
    // The frame class has no Q_OBJECT, so qobject_cast cannot be used for it. The result is in the
    // popup's own coordinates: a widget of 340 by 200 has its box at (20, 20), 300 by 160.
    if (const auto* frame = dynamic_cast<const PopupFrameWidget*>(&popup)) return frame->boxRect();
    return {};
}

}  // namespace veyra
