/*
 * Turns the panel's section models into Qt widgets: buildSectionWidget() picks a builder by the
 * section's type, and the builder composes labels, icons, framed boxes and flow layouts into a
 * widget that has no parent yet. Sizes go through a small helper that applies the panel's scale
 * or, in a panel of fixed sizes, leaves them as given; some builders take plain pixel sizes and no
 * scale at all. The custom widgets before the builders paint their own look or work out their
 * height from their width. The scroll area stacks the finished sections, and finish() must come
 * after the last of them.
 */
#include "ui/views/info_panel/info_panel_widgets.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "ui/kit/text/fitted_text.h"
#include "ui/kit/widgets/flow_layout.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/info_panel/info_panel_content.h"
#include "ui/views/info_panel/info_panel_sections.h"
#include "ui/views/info_panel/unit_level_and_slots.h"
#include "ui/views/temp_art_overlay.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

// The faint whites and the boxes whose colours the look leaves open.
constexpr std::uint32_t kWhite38 = palette::atPercent(palette::white, 38);
constexpr std::uint32_t kWhite54 = palette::atPercent(palette::white, 54);
constexpr std::uint32_t kWhite60 = palette::atPercent(palette::white, 60);
constexpr std::uint32_t kWhite70 = palette::atPercent(palette::white, 70);
// The plain inset boxes (stats, texts, effects, tile info, empty slots) share this fill, so a
// change here shows in them all.
constexpr std::uint32_t kDarkFill = palette::atPercent(palette::black, 26);
constexpr std::uint32_t kFaintBorder = palette::atPercent(palette::white, 12);
constexpr std::uint32_t kBlue700 = palette::blueDark;

// Sizes through the scale, or as given in a panel of fixed sizes.
struct Sizes {
    // Not read when `fixed` is set, since the methods below then return their argument, or 1.0,
    // without looking at the scale.
    const InfoPanelScaling* scope;
    bool fixed;
    double s() const { return fixed ? 1.0 : InfoPanelScaling::scaleOf(scope); }
    double f(double x) const { return fixed ? x : InfoPanelScalingExt::scaledFont(scope, x); }
    double i(double x) const { return fixed ? x : InfoPanelScalingExt::scaledIcon(scope, x); }
    double p(double x) const { return fixed ? x : InfoPanelScalingExt::scaledPadding(scope, x); }
    // Layout margins and spacings take whole pixels, so the scaled padding is rounded here: 6 at a
    // result of 4.8 becomes 5.
    int pi(double x) const { return static_cast<int>(std::lround(p(x))); }
};

// Rounds to the nearest pixel, with halves going away from zero: 2.5 gives 3.
int whole(double x) { return static_cast<int>(std::lround(x)); }

// A border colour of 0 means no border: the width is then forced to 0 too, whatever borderWidth
// says.
BoxStyle box(std::uint32_t fill, std::uint32_t border, double radius, double borderWidth = 1) {
    return styles::boxStyle(QBrush(argbColor(fill)), border ? borderWidth : 0, border, CornerRadii::all(radius));
}

// Letter spacing is in the font itself, so text measured with this font includes it. At 0 the
// kit's font is returned untouched.
QFont panelFont(double size, int weight = fontWeight::regular, bool italic = false, double letterSpacing = 0) {
    QFont result = kitFont(KitFamily::sans, size, weight, italic);
    return letterSpacing != 0 ? withLetterSpacing(result, letterSpacing) : result;
}

// The label has no parent yet: the layout or box that takes it in becomes responsible for it.
// Without `wrap` the text stays on one line.
PlainLabel* label(const QString& text, const QFont& labelFont, std::uint32_t color,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = false) {
    auto* result = new PlainLabel(text);
    result->setFont(labelFont);
    result->setTextColor(color);
    result->setAlignment(alignment);
    result->setWordWrap(wrap);
    return result;
}

// A one-line label cut with "…" when its room is too narrow.
FittedText* elidingLabel(const QString& text, const QFont& labelFont, std::uint32_t color,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* result = new FittedText(text);
    result->setFont(labelFont);
    result->setTextColor(color);
    result->setAlignment(alignment);
    return result;
}

// One line drawn in a smaller font when its room is too narrow, so a short
// value or tag stays whole in a narrow panel.
FittedText* shrinkingLabel(const QString& text, const QFont& labelFont, std::uint32_t color,
                           Qt::Alignment alignment = Qt::AlignCenter) {
    auto* result = new FittedText(FittedText::Fit::shrink, 1);
    result->setText(text);
    result->setLook(labelFont, color, alignment);
    return result;
}

// With a null owner this is a loose layout, which must be handed to another one through
// addLayout(). The margin goes on all four sides; a builder that wants them unequal calls
// setMargins() afterwards.
QVBoxLayout* column(QWidget* owner, int margin = 0, int spacing = 0) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

// Without an owner the row is meant for nesting: it has to be passed to addLayout() of an outer
// layout, which then owns it and gives its widgets their parent.
QHBoxLayout* row(QWidget* owner = nullptr, int spacing = 0) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void setMargins(QLayout* layout, int horizontal, int vertical) {
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
}

// `inner` centred in a row of the full width.
QWidget* centred(QWidget* inner) {
    auto* holder = new QWidget;
    auto* layout = row(holder);
    // The equal stretches on both sides take up the spare width, so `inner` keeps its natural
    // width instead of filling the row.
    layout->addStretch(1);
    layout->addWidget(inner);
    layout->addStretch(1);
    return holder;
}

// `inner` set off from the view above by `top`.
QWidget* offset(QWidget* inner, int top) {
    auto* holder = new QWidget;
    auto* layout = column(holder);
    layout->setContentsMargins(0, top, 0, 0);
    layout->addWidget(inner);
    return holder;
}

// A box whose height follows its width. Its content fills it, inset by a
// margin; the box has no layout of its own, since a layout would answer for
// its height.
class AspectBox : public BoxFrame {
public:
    AspectBox(BoxStyle style, double ratio) : BoxFrame(std::move(style)), ratio_(ratio) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Layouts ask for heightForWidth() when the size policy says so; without this flag the box
        // would get the height of its hint at whatever width it has.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Takes the content as a child and places it at once, for the box may already have its size
    // and get no further resize event. The margin keeps the content off the border.
    void setContent(QWidget* content, int margin) {
        content_ = content;
        margin_ = margin;
        content->setParent(this);
        placeContent();
    }
    bool hasHeightForWidth() const override { return true; }
    // The ratio is width over height: at 1.3 a width of 200 gives 200 / 1.3 = 153.8, so 154.
    int heightForWidth(int width) const override { return whole(width / ratio_); }
    QSize sizeHint() const override { return QSize(200, heightForWidth(200)); }
    // A minimum of zero keeps the box from setting a lower bound on the panel's width.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        BoxFrame::resizeEvent(event);
        placeContent();
    }

private:
    void placeContent() {
        // The right and bottom margins are negative because adjusted() adds its numbers to the
        // edges: a margin of 2 in a 100 by 77 box leaves 96 by 73. A resize may come before any
        // content is set.
        if (content_) content_->setGeometry(rect().adjusted(margin_, margin_, -margin_, -margin_));
    }

    double ratio_;
    QWidget* content_ = nullptr;
    int margin_ = 0;
};

// Chips side by side, sharing the width equally, while each has room for
// its whole text; one below the other when the row is narrower than that.
class ChipRow : public QWidget {
public:
    explicit ChipRow(int gap) : gap_(gap) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void addChip(QWidget* chip) {
        chip->setParent(this);
        chips_.push_back(chip);
        // The hints depend on the chips, so the parent layout has to be told to ask for them
        // again.
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // An empty row takes no height, and returning here keeps sideBySide() and the gap count
        // below from working with no chips.
        if (chips_.empty()) return 0;
        // The same test as in resizeEvent(), so the height promised here fits the arrangement made
        // there. The tallest chip sets a shared row; stacked chips add up, with a gap between
        // neighbours: two of 20 with a gap of 6 need 46.
        if (sideBySide(width)) {
            int height = 0;
            for (const QWidget* chip : chips_) height = std::max(height, chip->sizeHint().height());
            return height;
        }
        int height = 0;
        for (const QWidget* chip : chips_) height += chip->sizeHint().height();
        return height + gap_ * (static_cast<int>(chips_.size()) - 1);
    }
    QSize sizeHint() const override {
        int width = 0;
        for (const QWidget* chip : chips_) width = std::max(width, chip->sizeHint().width());
        // This is the narrowest width at which sideBySide() holds, so the hint describes one row.
        // Chips of 60 and 80 with a gap of 6 ask for 2 * 80 + 6 = 166, not 146, because the shares
        // are equal.
        width = width * static_cast<int>(chips_.size()) + gap_ * std::max(0, static_cast<int>(chips_.size()) - 1);
        return {width, heightForWidth(width)};
    }
    // At width 0 the chips stack, so the minimum height leaves room for the whole column while the
    // width may shrink freely.
    QSize minimumSizeHint() const override { return {0, heightForWidth(0)}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int n = static_cast<int>(chips_.size());
        if (n == 0) return;
        if (sideBySide(width())) {
            // The division drops the remainder: at a width of 101 with two chips and a gap of 6
            // each gets 95 / 2 = 47, and one pixel stays free at the right.
            const int each = (width() - gap_ * (n - 1)) / n;
            for (int i = 0; i < n; ++i) chips_[static_cast<std::size_t>(i)]->setGeometry(i * (each + gap_), 0, each, height());
            return;
        }
        int y = 0;
        for (QWidget* chip : chips_) {
            // A stacked chip has the full width but its own natural height, the same heights that
            // heightForWidth() summed.
            const int h = chip->sizeHint().height();
            chip->setGeometry(0, y, width(), h);
            y += h + gap_;
        }
    }

private:
    // Equal shares give every chip at least its natural width.
    bool sideBySide(int width) const {
        // Needs at least one chip; heightForWidth() and resizeEvent() deal with the empty row
        // before they ask. The widest chip decides, since one that is wider than an equal share
        // would lose text.
        const int n = static_cast<int>(chips_.size());
        int widest = 0;
        for (const QWidget* chip : chips_) widest = std::max(widest, chip->sizeHint().width());
        return n * widest + gap_ * (n - 1) <= width;
    }

    int gap_;
    // In display order. The chips are children of the row, so Qt deletes them with it; the vector
    // merely refers to them.
    std::vector<QWidget*> chips_;
};

// A bar filled to a fraction of its width.
class FillBar : public QWidget {
public:
    FillBar(double fraction, std::uint32_t color, double height, double radius)
        : fraction_(fraction), color_(color), radius_(radius) {
        // At least one pixel, so that a thin bar at a small scale does not round down to nothing:
        // a height of 0.4 would become 0.
        setFixedHeight(std::max(1, whole(height)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        // The whole width is painted first in a faint tint of the bar's colour, and the filled
        // part goes over it.
        paintBox(painter, track, box(palette::atPercent(color_, 20), 0, radius_));
        // At zero the second box is left out altogether. A fraction of 0.25 on a bar 120 wide
        // fills 30 from the left.
        if (fraction_ > 0) {
            paintBox(painter, QRectF(track.left(), track.top(), track.width() * fraction_, track.height()),
                     box(color_, 0, radius_));
        }
    }

private:
    double fraction_;
    std::uint32_t color_;
    double radius_;
};

// One item slot: a square with the slot icon, and a green dot when filled.
class SlotIconWidget : public QWidget {
public:
    // The sizes arrive already scaled; the side alone is rounded, because a widget has whole
    // pixels while the painting inside it does not need them.
    SlotIconWidget(SlotIcon slot, double side, double radius, double iconSize, double dot)
        : slot_(std::move(slot)), radius_(radius), iconSize_(iconSize), dot_(dot) {
        setFixedSize(whole(side), whole(side));
        setPlainToolTip(this, slot_.tooltip);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(rect());
        // A filled slot has a stronger fill and a border 2 wide; an empty one keeps the dark fill
        // and a thin, weaker border in the same colour.
        if (slot_.filled) {
            paintBox(painter, square, box(palette::atPercent(slot_.color, 30), palette::atPercent(slot_.color, 80), radius_, 2));
        } else {
            paintBox(painter, square, box(kDarkFill, palette::atPercent(slot_.color, 50), radius_, 1));
        }
        const QRectF icon(square.center().x() - iconSize_ / 2, square.center().y() - iconSize_ / 2, iconSize_, iconSize_);
        paintIcon(painter, slot_.icon, icon, argbColor(slot_.color));
        if (slot_.filled) {
            // The dot sits 2 pixels in from the bottom right corner: in a slot of 32 with a dot of
            // 8 it starts at 32 - 2 - 8 = 22 and ends at 30. QRectF's right() is the true edge,
            // unlike QRect's.
            const QRectF dot(square.right() - 2 - dot_, square.bottom() - 2 - dot_, dot_, dot_);
            painter.setPen(QPen(argbColor(palette::atPercent(palette::black, 45)), 1));
            painter.setBrush(argbColor(palette::green));
            painter.drawEllipse(dot);
        }
    }

private:
    SlotIcon slot_;
    double radius_;
    double iconSize_;
    double dot_;
};

// The filled circle holding a card's cost.
class CostCircle : public QWidget {
public:
    // A fixed diameter, like the other plain pixel sizes of the name row this circle stands in; it
    // does not follow the panel's scale.
    explicit CostCircle(QString cost) : cost_(std::move(cost)) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(kBlue700));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(argbColor(palette::white));
        painter.setFont(panelFont(14, fontWeight::bold));
        // Drawn without fitting, so the text must be short enough for the 28 pixel circle.
        painter.drawText(rect(), Qt::AlignCenter, cost_);
    }

private:
    QString cost_;
};

// The tile panel's unit preview: a tap selects the unit.
class TapBox : public BoxFrame {
public:
    TapBox(BoxStyle style, std::function<void()> onTap) : BoxFrame(std::move(style)), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release has to fall inside the box, so sliding off before letting go cancels the
        // tap. Other buttons and cancelled taps go on to the base class.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
            // The tap may rebuild the panel, and this widget with it.
            auto tap = onTap_;
            // The copy keeps the callback and what it captured alive until the call ends, and no
            // member is touched after it.
            tap();
            return;
        }
        BoxFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

// ---- the sections ----

QWidget* gapWidget(const PanelGap& gap, const Sizes& z) {
    auto* spacer = new QWidget;
    // A gap marked as scaled still keeps its given size in a panel of fixed sizes, because the
    // helper returns it unchanged there.
    spacer->setFixedHeight(gap.scaled ? z.pi(gap.base) : whole(gap.base));
    return spacer;
}

// The frame keeps the shape and the border, and the art fills what lies inside it. Art marked as
// temporary is wrapped in an overlay before it goes in.
QWidget* portraitWidget(const InfoPanelPortrait& portrait, const Sizes& z) {
    const double border = 2 * z.s();
    const double radius = 8 * z.s();
    auto* frame = new AspectBox(box(palette::atPercent(portrait.color, 30), portrait.color, radius, border), 1.3);
    // The art's corners are rounded by the frame's radius less its border, so both curves share a
    // centre: at scale 1 that is 8 - 2 = 6.
    auto* art = new InfoPanelCardArtImage(portrait.artPath, portrait.color, portrait.icon, z.i(64),
                                          std::max(0.0, radius - border));
    // Rounded up, so the art never covers a part of the border: at scale 0.8 the border is 1.6 and
    // the inset 2.
    const int inset = whole(std::ceil(border));
    // Without a path the image widget draws its icon, and there is no art to mark as temporary.
    if (portrait.artIsTemp && !portrait.artPath.isEmpty()) {
        frame->setContent(new TempArtOverlay(art, true), inset);
    } else {
        frame->setContent(art, inset);
    }
    return frame;
}

QWidget* nameHeaderWidget(const InfoPanelNameHeader& header, const Sizes& z) {
    auto* holder = new QWidget;
    auto* layout = column(holder);
    // Title and subtitle both wrap, so a long name makes the header taller instead of being cut.
    layout->addWidget(label(header.title, panelFont(z.f(16), fontWeight::bold), palette::white, Qt::AlignCenter, true));
    layout->addWidget(label(header.subtitle, panelFont(z.f(11), fontWeight::regular, header.italic), header.subtitleColor,
                            Qt::AlignCenter, true));
    return holder;
}

BoxFrame* chip(std::uint32_t color, const Sizes& z) {
    auto* frame = new BoxFrame(box(palette::atPercent(color, 15), palette::atPercent(color, 50), 6 * z.s()));
    return frame;
}

// Builds one or two chips and leaves it to the row whether they stand side by side or stacked.
QWidget* karmaSuitWidget(const KarmaSuitRow& rowModel, const Sizes& z) {
    auto* holder = new ChipRow(z.pi(6));
    // `lead` is the symbol before the text, made by the caller without a parent; the chip's layout
    // takes it over.
    auto chipWith = [&](std::uint32_t color, QWidget* lead, const QString& text) {
        BoxFrame* frame = chip(color, z);
        auto* inner = row(frame, z.pi(4));
        setMargins(inner, z.pi(8), z.pi(4));
        // This stretch and the one after the text keep symbol and text together in the middle when
        // the chip is given more width than it needs.
        inner->addStretch(1);
        inner->addWidget(lead);
        // A chip alone on its line may still be narrower than its text: it
        // is then drawn smaller rather than cut.
        auto* textLabel = shrinkingLabel(text, panelFont(z.f(10), fontWeight::bold, false, 0.5), color);
        inner->addWidget(textLabel, 0);
        inner->addStretch(1);
        holder->addChip(frame);
    };
    chipWith(rowModel.karmaColor, new IconBox(rowModel.karmaIcon, rowModel.karmaColor, z.i(14)), rowModel.karmaText);
    // Without a suit the karma chip is alone in the row and gets its full width.
    if (rowModel.suit) {
        chipWith(rowModel.suit->color, label(rowModel.suit->symbol, panelFont(z.f(14)), rowModel.suit->color),
                 rowModel.suit->text);
    }
    return holder;
}

QWidget* subtypesWidget(const UnitSubtypesDisplay& display, const Sizes& z) {
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, z.pi(4), z.pi(4));
    flow->setContentsMargins(0, 0, 0, 0);
    // The tags are centred line by line, to match the centred name header.
    flow->setCentred(true);
    for (const auto& subtype : display.subtypes) {
        auto* frame = new BoxFrame(box(palette::atPercent(infocolor::blueGrey, 30), palette::atPercent(infocolor::blueGrey, 50), 4 * z.s()));
        auto* inner = row(frame);
        setMargins(inner, z.pi(6), z.pi(2));
        inner->addWidget(label(subtype, panelFont(z.f(9), 600, false, 0.5), infocolor::blueGrey200));
        flow->addWidget(frame);
    }
    return holder;
}

QWidget* coreStatsWidget(const CoreStatsRow& stats, const Sizes& z) {
    auto* holder = new QWidget;
    auto* layout = row(holder, z.pi(4));
    for (const auto& badge : stats.badges) {
        auto* frame = new BoxFrame(box(kDarkFill, kFaintBorder, 6 * z.s()));
        auto* inner = column(frame);
        setMargins(inner, z.pi(2), z.pi(4));
        auto* top = row(nullptr, z.pi(2));
        // The arrow appears for a changed stat and is left out when there is no modification to
        // show. It takes its natural width, and the value gets the rest.
        if (auto arrow = modificationArrow(badge.modification)) top->addWidget(new IconBox(*arrow, badge.color, z.i(10)));
        // The value takes the whole row and centres itself in it.
        top->addWidget(shrinkingLabel(badge.value, panelFont(z.f(14), fontWeight::bold), badge.color), 1);
        inner->addLayout(top);
        inner->addWidget(shrinkingLabel(badge.label, panelFont(z.f(8)), palette::atPercent(badge.color, 70)));
        // A wide value ("10/10") gets a wider badge than a one-digit one, so
        // it keeps its size in a narrow panel.
        const QFont valueFont = panelFont(z.f(14), fontWeight::bold);
        // The stretch is the value's text width plus a scaled 24. At scale 1, values 8 and 40 wide
        // get 32 and 64, so the longer one has twice the share rather than five times; the added
        // part also keeps short badges from getting too little.
        layout->addWidget(frame, whole(QFontMetricsF(valueFont).horizontalAdvance(badge.value)) + z.pi(24));
    }
    return holder;
}

QWidget* manifestStatsWidget(const ManifestStats& stats, const Sizes& z) {
    auto* frame = new BoxFrame(box(kDarkFill, kFaintBorder, 8 * z.s()));
    auto* layout = column(frame, z.pi(8), z.pi(4));
    for (const auto& manifestRow : stats.rows) {
        // A row without entries is skipped, or its tag would stand alone on a line.
        if (manifestRow.entries.empty()) continue;
        auto* line = row(nullptr, z.pi(6));
        auto* tag = new BoxFrame(box(palette::atPercent(manifestRow.color, 20), 0, 4 * z.s()));
        // The same width for the tag in all rows makes the entries after it start at one common
        // edge.
        tag->setFixedWidth(whole(32 * z.s()));
        auto* tagLayout = row(tag);
        setMargins(tagLayout, 0, z.pi(2));
        tagLayout->addWidget(label(manifestRow.label, panelFont(z.f(9), fontWeight::bold), manifestRow.color, Qt::AlignCenter));
        // Entries may wrap onto several lines; the tag then stays beside the first of them.
        line->addWidget(tag, 0, Qt::AlignTop);
        auto* entries = new QWidget;
        auto* flow = new FlowLayout(entries, z.pi(8), z.pi(2));
        // A small top margin moves the first line of entries down towards the tag's text, which
        // has a top margin of its own.
        flow->setContentsMargins(0, z.pi(1), 0, 0);
        for (const auto& entry : manifestRow.entries) {
            auto* item = new QWidget;
            auto* itemRow = row(item, z.pi(2));
            if (auto arrow = modificationArrow(entry.modification)) itemRow->addWidget(new IconBox(*arrow, entry.color, z.i(8)));
            // Wrapping lets an entry longer than the line break inside its own item.
            itemRow->addWidget(label(entry.text, panelFont(z.f(10)), entry.color, Qt::AlignLeft | Qt::AlignVCenter, true));
            flow->addWidget(item);
        }
        line->addWidget(entries, 1);
        layout->addLayout(line);
    }
    return offset(frame, z.pi(8));
}

QWidget* attackTypesWidget(const AttackTypesDisplay& display, const Sizes& z) {
    auto* holder = new QWidget;
    // The compact form is one line of icon, caption and the joined names, which wraps as a single
    // text. The full form puts a header above and lets the entries flow as separate labels.
    if (display.compact) {
        auto* layout = row(holder, z.pi(4));
        layout->addWidget(new IconBox(IconId::crosshair, infocolor::orange300, z.i(12)), 0, Qt::AlignTop);
        layout->addWidget(label(infotext::kAttacksInline, panelFont(z.f(10)), kWhite54), 0, Qt::AlignTop);
        // Joined into one string, so two entries "A" and "B" read "A, B". The stretch of 1 gives
        // this label the width the icon and caption leave, which it needs to know where to wrap.
        layout->addWidget(label(display.entries.join(QStringLiteral(", ")), panelFont(z.f(10), fontWeight::bold),
                                infocolor::orange300, Qt::AlignLeft | Qt::AlignTop, true),
                          1);
        return holder;
    }
    auto* layout = column(holder, 0, z.pi(4));
    auto* header = row(nullptr, z.pi(4));
    header->addWidget(new IconBox(IconId::crosshair, infocolor::orange300, z.i(12)));
    header->addWidget(label(infotext::kAttacksHeader, panelFont(z.f(10), fontWeight::bold), kWhite54));
    // Keeps the icon and the caption together at the left.
    header->addStretch(1);
    layout->addLayout(header);
    auto* entries = new QWidget;
    auto* flow = new FlowLayout(entries, z.pi(8), z.pi(2));
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& entry : display.entries) {
        flow->addWidget(label(entry, panelFont(z.f(10), fontWeight::medium), infocolor::orange300,
                              Qt::AlignLeft | Qt::AlignVCenter, true));
    }
    layout->addWidget(entries);
    return holder;
}

QWidget* statusWidget(const StatusEffectsDisplay& display, const Sizes& z) {
    auto* holder = new QWidget;
    auto* layout = column(holder, 0, z.pi(4));
    layout->addWidget(label(infotext::kStatus, panelFont(z.f(10)), kWhite60));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, z.pi(4), z.pi(4));
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& status : display.statuses) {
        auto* frame = new BoxFrame(box(palette::atPercent(palette::purple, 30), 0, 4 * z.s()));
        auto* inner = row(frame);
        setMargins(inner, z.pi(6), z.pi(2));
        // A status too long for the line wraps inside its chip.
        inner->addWidget(label(status, panelFont(z.f(9)), palette::white, Qt::AlignLeft | Qt::AlignVCenter, true));
        flow->addWidget(frame);
    }
    layout->addWidget(chips);
    return holder;
}

// Shared by the description and the flavor text, which differ in font, colour and border; a border
// of 0 draws none.
QWidget* textBox(const QString& text, const QFont& textFont, std::uint32_t color, std::uint32_t border, const Sizes& z) {
    auto* frame = new BoxFrame(box(kDarkFill, border, 8 * z.s()));
    auto* layout = column(frame, z.pi(8));
    layout->addWidget(label(text, textFont, color, Qt::AlignLeft | Qt::AlignTop, true));
    return frame;
}

QWidget* effectsWidget(const EffectsSection& section, const Sizes& z) {
    auto* holder = new QWidget;
    auto* layout = column(holder, 0, z.pi(4));
    layout->addWidget(label(infotext::kEffects, panelFont(z.f(10)), kWhite60));
    for (const auto& effect : section.effects) {
        auto* frame = new BoxFrame(box(kDarkFill, palette::atPercent(palette::cyan, 30), 8 * z.s()));
        auto* inner = column(frame, z.pi(8), z.pi(2));
        // An effect may have a headline, a description or both. An empty part adds no label, which
        // would otherwise leave a blank line and a spacing in the box.
        if (!effect.headline.isEmpty()) {
            inner->addWidget(label(effect.headline, panelFont(z.f(10), fontWeight::bold), infocolor::cyan300,
                                   Qt::AlignLeft | Qt::AlignTop, true));
        }
        if (!effect.description.isEmpty()) {
            inner->addWidget(label(effect.description, panelFont(z.f(9)), kWhite70, Qt::AlignLeft | Qt::AlignTop, true));
        }
        layout->addWidget(frame);
    }
    return holder;
}

// Takes its sizes from the model or as plain pixels, not from the panel's scale. The parts stand
// in one row: icon, text, stack badge, tag, trailing icon. All but the text are optional.
QWidget* modifierChipWidget(const ModifierChip& model) {
    auto* frame = new BoxFrame(box(model.fill, model.border, 4));
    auto* layout = row(frame, 3);
    setMargins(layout, 6, 3);
    if (model.icon) {
        layout->addWidget(new IconBox(*model.icon, model.iconColor, model.iconSize));
        layout->addSpacing(model.iconSize >= 12 ? 1 : 0);  // 4 px after a category or kind icon
    }
    // A long list of modifiers wraps inside the chip rather than widening it.
    layout->addWidget(label(model.text, panelFont(model.textSize, fontWeight::bold), model.textColor,
                            Qt::AlignLeft | Qt::AlignVCenter, true),
                      1);
    // The stack badge is a small box of its own within the chip, with its own fill and text
    // colour.
    if (!model.stackBadge.isEmpty()) {
        auto* badge = new BoxFrame(box(model.stackFill, 0, 3));
        auto* badgeRow = row(badge);
        setMargins(badgeRow, 3, 1);
        badgeRow->addWidget(label(model.stackBadge, panelFont(8, fontWeight::bold), model.stackColor));
        layout->addWidget(badge);
    }
    if (!model.tag.isEmpty()) layout->addWidget(label(model.tag, panelFont(8), model.tagColor));
    if (model.trailingIcon) layout->addWidget(new IconBox(*model.trailingIcon, model.trailingColor, model.trailingSize));
    if (!model.tooltip.isEmpty()) setPlainToolTip(frame, model.tooltip);
    return frame;
}

QWidget* modifierSectionWidget(const ModifierSection& section) {
    auto* frame = new BoxFrame(box(palette::atPercent(section.color, 10), palette::atPercent(section.color, 30), 6));
    // The column has no spacing of its own; the distance between header and chips is set by the
    // one addSpacing() below.
    auto* layout = column(frame, 8, 0);
    auto* header = row(nullptr, 4);
    header->addWidget(new IconBox(section.icon, section.titleColor, 14));
    header->addWidget(label(section.title, panelFont(10, fontWeight::bold, false, 1), section.titleColor));
    // Pushes the count to the right edge, away from the title.
    header->addStretch(1);
    header->addWidget(label(QString::number(section.count), panelFont(10), section.countColor));
    layout->addLayout(header);
    layout->addSpacing(6);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& chipModel : section.chips) flow->addWidget(modifierChipWidget(chipModel));
    layout->addWidget(chips);
    return frame;
}

// Shows the level in a tinted box, with a note on the maximum for a hero and a bar with two texts
// when the model carries experience. The distance from the section above is part of the returned
// widget.
QWidget* levelWidget(const LevelSection& section, const Sizes& z) {
    auto* frame = new BoxFrame(box(palette::atPercent(section.color, 10), palette::atPercent(section.color, 30), 6 * z.s()));
    auto* layout = column(frame, z.pi(8));
    auto* header = row(nullptr, z.pi(6));
    header->addWidget(new IconBox(section.icon, section.color, z.i(16)));
    // Both drawn smaller rather than cut in a narrow panel.
    // Each shares the row by its own width.
    const auto share = [](const QString& text, const QFont& font) {
        // At least 1, because a stretch of 0 beside a larger one would get no share of the spare
        // width. Texts 60 and 30 wide split the row two to one, so they start to shrink at about
        // the same point.
        return std::max(1, whole(QFontMetricsF(font).horizontalAdvance(text)));
    };
    const QFont levelFont = panelFont(z.f(12), fontWeight::bold);
    header->addWidget(shrinkingLabel(section.levelText, levelFont, section.color, Qt::AlignLeft | Qt::AlignVCenter),
                      share(section.levelText, levelFont));
    if (section.hero) {
        const QFont maxFont = panelFont(z.f(10));
        header->addWidget(shrinkingLabel(leveltext::kMaxLevel, maxFont, palette::atPercent(section.color, 70),
                                         Qt::AlignRight | Qt::AlignVCenter),
                          share(leveltext::kMaxLevel, maxFont));
    }
    layout->addLayout(header);
    // Without experience the box ends after the header, and no empty space is kept for the bar.
    if (section.exp) {
        layout->addSpacing(z.pi(6));
        const std::uint32_t textColor = palette::atPercent(section.exp->color, 80);
        auto* texts = row();
        texts->addWidget(label(section.exp->leftText, panelFont(z.f(9)), textColor));
        // Holds the two texts at opposite ends, over the start and the end of the bar.
        texts->addStretch(1);
        texts->addWidget(label(section.exp->rightText, panelFont(z.f(9)), textColor));
        layout->addLayout(texts);
        layout->addSpacing(z.pi(2));
        // The height and the radius go in unrounded; the bar rounds its height itself and keeps it
        // at one pixel or more.
        layout->addWidget(new FillBar(section.exp->fraction, section.exp->color, 6 * z.s(), 2 * z.s()));
    }
    return offset(frame, z.pi(8));
}

QWidget* cardLevelWidget(const CardLevelDisplay& display, const Sizes& z) {
    auto* frame = new BoxFrame(box(palette::atPercent(display.color, 10), palette::atPercent(display.color, 30), 6 * z.s()));
    auto* layout = row(frame, z.pi(6));
    setMargins(layout, z.pi(12), z.pi(6));
    layout->addWidget(new IconBox(display.icon, display.color, z.i(14)));
    layout->addWidget(label(display.text, panelFont(z.f(11), fontWeight::bold), display.color));
    if (display.hero) {
        // Adds to the row's own spacing, to set the hero's pill a little further from the level
        // text.
        layout->addSpacing(z.pi(2));
        auto* pill = new BoxFrame(box(palette::atPercent(display.color, 20), 0, 3 * z.s()));
        auto* pillRow = row(pill);
        setMargins(pillRow, z.pi(4), z.pi(1));
        pillRow->addWidget(label(leveltext::kMaxLevel, panelFont(z.f(8)), palette::atPercent(display.color, 80)));
        layout->addWidget(pill);
    }
    // Centred, so the box is as wide as its content instead of spanning the panel as the unit's
    // level box does.
    return centred(frame);
}

QWidget* zodiacWidget(const ZodiacBadge& badge, const Sizes& z) {
    auto* frame = new BoxFrame(box(palette::atPercent(badge.color, 15), palette::atPercent(badge.color, 40), 8 * z.s()));
    auto* layout = row(frame, z.pi(6));
    setMargins(layout, z.pi(10), z.pi(6));
    layout->addWidget(label(badge.glyph, panelFont(z.f(16)), badge.color));
    layout->addWidget(label(badge.text, panelFont(z.f(10), fontWeight::bold, false, 1), badge.color));
    return centred(frame);
}

// Serves both a unit and a card preview. The preview has a little more space around the header and
// no letter spacing in the title; the slots themselves are drawn alike.
QWidget* itemSlotsWidget(const ItemSlotsDisplay& display, const Sizes& z) {
    auto* frame = new BoxFrame(box(palette::atPercent(palette::brown, 10), palette::atPercent(palette::brown, 30), 6 * z.s()));
    auto* layout = column(frame, z.pi(8));
    auto* header = row(nullptr, z.pi(display.cardPreview ? 6 : 4));
    header->addWidget(new IconBox(IconId::storageBox, kBrown300, z.i(14)));
    header->addWidget(label(display.title, panelFont(z.f(10), fontWeight::bold, false, display.cardPreview ? 0 : 1), kBrown300));
    header->addStretch(1);
    // An empty count is left out, and the title then stands alone at the left.
    if (!display.count.isEmpty()) header->addWidget(label(display.count, panelFont(z.f(10)), kBrown200));
    layout->addLayout(header);
    layout->addSpacing(z.pi(display.cardPreview ? 8 : 6));
    auto* icons = new QWidget;
    auto* flow = new FlowLayout(icons, z.pi(6), z.pi(6));
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& slot : display.slots) {
        // At scale 1 a slot is 32 wide with a 16 pixel icon and an 8 pixel dot. They grow by the
        // same scale, so the proportions hold, and the flow puts slots that do not fit on a new
        // line.
        flow->addWidget(new SlotIconWidget(slot, 32 * z.s(), 6 * z.s(), z.i(16), 8 * z.s()));
    }
    layout->addWidget(icons);
    return frame;
}

QWidget* nameWithCostWidget(const CardNameWithCost& name) {
    auto* holder = new QWidget;
    auto* layout = row(holder, 8);
    // The two outer stretches centre the circle and the name as one group, so the name by itself
    // is not at the middle of the panel.
    layout->addStretch(1);
    layout->addWidget(new CostCircle(name.cost), 0, Qt::AlignVCenter);
    // The wrapped name keeps the height it needs for the row's width: a name
    // on two lines pushes the type line down rather than running over it.
    auto* title = label(name.name, panelFont(16, fontWeight::bold), palette::white, Qt::AlignCenter, true);
    layout->addWidget(title, 0);
    layout->addStretch(1);
    return holder;
}

QWidget* castCostWidget(const CastCostSection& cost) {
    auto* frame = new BoxFrame(box(palette::atPercent(cost.color, 15), palette::atPercent(cost.color, 50), 6));
    auto* layout = column(frame, 0, 2);
    // Replaces the margin of 0 given to column(), since this box needs more room at the sides than
    // above and below.
    setMargins(layout, 10, 6);
    auto* header = row(nullptr, 4);
    // The header is centred by its own pair of stretches, as the text below centres itself by its
    // alignment.
    header->addStretch(1);
    header->addWidget(new IconBox(cost.icon, cost.color, 14));
    header->addWidget(label(paneltext::kCastCost, panelFont(9, fontWeight::bold, false, 1), cost.color));
    header->addStretch(1);
    layout->addLayout(header);
    layout->addWidget(label(cost.text, panelFont(10, fontWeight::medium), palette::atPercent(cost.color, 90), Qt::AlignCenter, true));
    return centred(frame);
}

QWidget* cardBadgeWidget(const CardBadge& badge) {
    auto* frame = new BoxFrame(box(palette::atPercent(badge.color, 15), palette::atPercent(badge.color, 50), 8, 1.5));
    auto* layout = row(frame, 8);
    setMargins(layout, 12, 8);
    layout->addStretch(1);
    layout->addWidget(new IconBox(badge.icon, badge.color, 20));
    // A loose column, handed to the row further down by addLayout(); its two labels get the frame
    // as their parent that way.
    auto* texts = column(nullptr);
    texts->addWidget(label(badge.title, panelFont(12, fontWeight::bold, false, 1), badge.color));
    texts->addWidget(label(badge.subtitle, panelFont(9), palette::atPercent(badge.color, 80)));
    layout->addLayout(texts);
    layout->addStretch(1);
    // The space above belongs to the badge, so it is absent when the model has no badge.
    return offset(frame, 8);
}

QWidget* ownerLabelWidget(const OwnerLabel& owner) {
    auto* frame = new BoxFrame(box(palette::atPercent(owner.color, 20), palette::atPercent(owner.color, 50), 4));
    auto* layout = row(frame, 6);
    setMargins(layout, 12, 6);
    layout->addWidget(new IconBox(IconId::eye, owner.color, 14));
    // Two lines before a cut: "Place Your Champion's Card" stays whole in a narrow panel.
    FittedText* text = elidingLabel(owner.text, panelFont(11, fontWeight::bold), owner.color);
    text->setMaxLines(2);
    // The text may take all the width the icon leaves, so it breaks into a second line as late as
    // possible.
    layout->addWidget(text, 1);
    return centred(frame);
}

QWidget* terrainWidget(const TerrainPicture& picture) {
    // Width to height is 1.5: a panel 240 wide gives a picture 160 high.
    auto* frame = new AspectBox(box(picture.color, 0, 8), 1.5);
    auto* content = new QWidget;
    auto* layout = column(content, 0, 4);
    layout->addStretch(1);
    layout->addWidget(new IconBox(picture.icon, palette::atPercent(palette::white, 70), 48), 0, Qt::AlignHCenter);
    layout->addWidget(label(picture.position, panelFont(14, fontWeight::bold), palette::white, Qt::AlignCenter));
    layout->addStretch(1);
    // The box has no border here, so the content needs no inset. The layout is on the content and
    // not on the box, which must answer for its height by the ratio alone.
    frame->setContent(content, 0);
    return frame;
}

QWidget* miniStat(const char* name, const QString& value, std::uint32_t color) {
    auto* holder = new QWidget;
    auto* layout = row(holder);
    // The name is a plain C string, which QString reads as UTF-8; the colon and the space are
    // added here.
    layout->addWidget(label(QString(name) + QStringLiteral(": "), panelFont(9), palette::atPercent(color, 70)));
    layout->addWidget(label(value, panelFont(10, fontWeight::bold), color));
    return holder;
}

QWidget* tileUnitPreviewWidget(const TileUnitPreview& preview, const InfoPanelSectionEnv& env) {
    // Handle and callback are captured by copy, because the tap comes long after this call, when
    // the environment passed in no longer exists and the model may have been replaced.
    auto tap = [handle = preview.unit, onTap = env.onPreviewTap] {
        if (onTap) onTap(handle);
    };
    auto* frame = new TapBox(box(palette::atPercent(preview.sideColor, 15), palette::atPercent(preview.sideColor, 50), 8), tap);
    // The name lets the preview be found among the panel's children, for example with findChild().
    frame->setObjectName(QStringLiteral("tileUnitPreview"));
    auto* layout = row(frame, 8);
    setMargins(layout, 8, 8);
    auto* square = new BoxFrame(box(palette::atPercent(preview.sideColor, 20), 0, 6));
    square->setFixedSize(40, 40);
    auto* squareLayout = column(square);
    squareLayout->addWidget(new IconBox(preview.icon, preview.sideColor, 24), 0, Qt::AlignCenter);
    layout->addWidget(square);
    auto* texts = column(nullptr, 0, 2);
    auto* nameRow = row(nullptr, 4);
    // The name is cut when the panel is narrow, so the karma icon after it stays visible.
    nameRow->addWidget(elidingLabel(preview.name, panelFont(12, fontWeight::bold), palette::white));
    nameRow->addWidget(new IconBox(preview.karmaIcon, preview.karmaColor, 12));
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* stats = row(nullptr, 8);
    stats->addWidget(miniStat(infotext::kHp, preview.hp, palette::red));
    stats->addWidget(miniStat(infotext::kAtk, preview.atk, palette::orange));
    stats->addWidget(miniStat(infotext::kDef, preview.def, palette::blue));
    stats->addStretch(1);
    texts->addLayout(stats);
    // The texts take the spare width, which puts the arrow at the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(new IconBox(IconId::chevronRight, palette::atPercent(preview.sideColor, 60), 20));
    return frame;
}

QWidget* placeholderWidget(const Sizes& z) {
    auto* holder = new QWidget;
    auto* layout = column(holder, z.pi(16), z.pi(8));
    // With its counterpart at the end this centres the hint vertically, as the placeholder is
    // given the whole height of the panel.
    layout->addStretch(1);
    layout->addWidget(new IconBox(IconId::pointingHand, kWhite54, z.i(48)), 0, Qt::AlignHCenter);
    layout->addWidget(label(paneltext::kSelectPrompt, panelFont(z.f(12)), kWhite54, Qt::AlignCenter, true));
    layout->addWidget(label(paneltext::kRightClickHint, panelFont(z.f(10)), kWhite38, Qt::AlignCenter, true));
    layout->addStretch(1);
    return holder;
}

// Joins several lambdas into one callable by inheriting their call operators, so std::visit picks
// the lambda by the section's type. A type added to the variant that no lambda accepts stops the
// build instead of being passed over at run time.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

// Loads nothing here: the path is kept and the picture is asked for when painting, as its size is
// known only then. The icon size and the corner radius come in already scaled.
InfoPanelCardArtImage::InfoPanelCardArtImage(QString artPath, std::uint32_t color, IconId icon, double iconSize,
                                             double cornerRadius, QWidget* parent)
    : QWidget(parent),
      artPath_(std::move(artPath)),
      color_(color),
      icon_(icon),
      iconSize_(iconSize),
      cornerRadius_(cornerRadius) {}

void InfoPanelCardArtImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    // Reset at each paint, so the flag tells whether the latest one showed the picture or fell
    // back to the icon.
    showedPicture_ = false;
    if (!artPath_.isEmpty() && !area.isEmpty()) {
        const qreal dpr = devicePixelRatioF();
        // The picture is requested in device pixels, so it stays sharp on a dense screen: 100 wide
        // at a ratio of 1.5 asks for 150.
        const QSize pixels(whole(area.width() * dpr), whole(area.height() * dpr));
        QImage picture = ArtImageCache::game().cover(artPath_.toStdString(), pixels);
        // A null picture is no error here: the code goes on to the icon below, as it does for an
        // empty path or an empty area.
        if (!picture.isNull()) {
            // Marks the pixels as dense, so that drawImage() lays them out at the widget's logical
            // size. Without it a picture of 150 pixels would cover 150 units instead of 100.
            picture.setDevicePixelRatio(dpr);
            painter.setClipPath(roundedBoxPath(area, CornerRadii::all(cornerRadius_)));
            // Laid through the rounded clip in bands of rows: the raster
            // engine hands a clipped blend this tall to its thread pool, whose
            // wake costs more than the blend (the same pixels).
            drawInRowBands(painter, area, [&] { painter.drawImage(area.topLeft(), picture); });
            showedPicture_ = true;
            return;
        }
    }
    // The fallback: the icon centred at its own size, without a clip, since the picture branch has
    // already returned.
    const QRectF icon(area.center().x() - iconSize_ / 2, area.center().y() - iconSize_ / 2, iconSize_, iconSize_);
    paintIcon(painter, icon_, icon, argbColor(color_));
}

PanelVeilWidget::PanelVeilWidget(PanelVeil veil, double iconSize, QWidget* parent)
    : QWidget(parent), veil_(veil), iconSize_(iconSize) {
    // The veil lies over the content but lets the mouse through, so scrolling and taps still reach
    // what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The fill covers the whole panel, and the veil's colour decides how much of the content shows
// through it. The icon goes on top of the fill, in the middle.
void PanelVeilWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), argbColor(veil_.color));
    const QRectF area(rect());
    const QRectF icon(area.center().x() - iconSize_ / 2, area.center().y() - iconSize_ / 2, iconSize_, iconSize_);
    paintIcon(painter, veil_.icon, icon, argbColor(kWhite38));
}

InfoPanelScrollable::InfoPanelScrollable(double margin, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The area sets the column's width to the viewport's and lets it grow in height; without this
    // the column would keep its own size when the panel is resized.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fill is off on the area, its viewport and, further down, the column. One of them left on
    // would hide the panel's background.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    column_ = new QWidget;
    auto* layout = column(column_, whole(margin));
    layout->setSpacing(0);
    // The column is as wide as the viewport, never wider: a section that
    // cannot shrink further wraps or cuts its own text inside that width
    // rather than widening every section past the scroll bar.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Ignored makes the area disregard the column's preferred width, so a wide section cannot push
    // the column beyond the viewport.
    column_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The area takes ownership of the column. The layout is set before this, as QScrollArea
    // expects of a widget whose size comes from its layout.
    setWidget(column_);
    // setWidget turns the fill on; the panel's own background shows through.
    column_->setAutoFillBackground(false);
}

// Sections appear in the order of the calls. The column takes ownership, so the caller passes a
// widget that belongs to nobody else.
void InfoPanelScrollable::addSection(QWidget* section) { column_->layout()->addWidget(section); }

// The stretch collects the spare height below the last section; without it a short panel would
// spread its sections over the viewport. Sections added later would land beneath the stretch. The
// cast holds because the constructor gave the column a QVBoxLayout.
void InfoPanelScrollable::finish() { static_cast<QVBoxLayout*>(column_->layout())->addStretch(1); }

// Returns a widget without a parent, which the caller must place in a layout or give a parent. The
// environment is needed just for the call: sizes are worked out now, so a new scale means building
// the section again, and the tap callback is copied.
QWidget* buildSectionWidget(const InfoPanelSection& section, const InfoPanelSectionEnv& env) {
    const Sizes z{env.scaling, env.fixedSizes};
    return std::visit(
        Overloaded{
            [&](const PanelGap& gap) { return gapWidget(gap, z); },
            [&](const InfoPanelPortrait& portrait) { return portraitWidget(portrait, z); },
            [&](const InfoPanelNameHeader& header) { return nameHeaderWidget(header, z); },
            [&](const KarmaSuitRow& karma) { return karmaSuitWidget(karma, z); },
            [&](const UnitSubtypesDisplay& subtypes) { return subtypesWidget(subtypes, z); },
            [&](const CoreStatsRow& stats) { return coreStatsWidget(stats, z); },
            [&](const ManifestStats& stats) { return manifestStatsWidget(stats, z); },
            [&](const AttackTypesDisplay& attacks) { return attackTypesWidget(attacks, z); },
            [&](const StatusEffectsDisplay& statuses) { return statusWidget(statuses, z); },
            [&](const DescriptionSection& text) { return textBox(text.text, panelFont(z.f(10)), kWhite70, 0, z); },
            [&](const FlavorTextSection& text) {
                // Unlike the description, the flavor text is italic and has a faint border.
                return textBox(text.text, panelFont(z.f(10), fontWeight::regular, true), kWhite60, kFaintBorder, z);
            },
            [&](const EffectsSection& effects) { return effectsWidget(effects, z); },
            [&](const ModifierSection& modifiers) { return modifierSectionWidget(modifiers); },
            [&](const LevelSection& level) { return levelWidget(level, z); },
            [&](const CardLevelDisplay& level) { return cardLevelWidget(level, z); },
            [&](const ZodiacBadge& badge) { return zodiacWidget(badge, z); },
            [&](const ItemSlotsDisplay& slots) { return itemSlotsWidget(slots, z); },
            [&](const CardNameWithCost& name) { return nameWithCostWidget(name); },
            [&](const CardTypeLabel& type) {
                // std::visit needs one return type from all the lambdas, so those that hold a more
                // derived pointer cast it to QWidget*.
                return static_cast<QWidget*>(label(type.text, panelFont(11), kWhite60, Qt::AlignCenter, true));
            },
            [&](const FullPlayCostLine& cost) {
                auto* line =
                    label(cost.text, panelFont(10, fontWeight::medium), palette::lightBlue, Qt::AlignCenter, true);
                // Named so that this line can be told from the other plain labels of the panel.
                line->setObjectName(QStringLiteral("detailFullCost"));
                return static_cast<QWidget*>(line);
            },
            [&](const CastCostSection& cost) { return castCostWidget(cost); },
            [&](const CardBadge& badge) { return cardBadgeWidget(badge); },
            [&](const OwnerLabel& owner) { return ownerLabelWidget(owner); },
            [&](const TerrainPicture& picture) { return terrainWidget(picture); },
            [&](const TileTypeName& name) {
                // Kept on one line, unlike the card's type label, which wraps.
                return static_cast<QWidget*>(label(name.text, panelFont(16, fontWeight::bold), palette::white, Qt::AlignCenter));
            },
            [&](const TileInfoBox& info) {
                // Position and effects are two labels in one box and wrap separately, so long
                // effects text makes the box taller.
                auto* frame = new BoxFrame(box(kDarkFill, kFaintBorder, 8));
                auto* layout = column(frame, 8, 4);
                layout->addWidget(label(info.positionLine, panelFont(11), palette::white, Qt::AlignLeft, true));
                layout->addWidget(label(info.effectsLine, panelFont(11), palette::white, Qt::AlignLeft, true));
                return static_cast<QWidget*>(frame);
            },
            [&](const TileUnitCaption& caption) {
                return static_cast<QWidget*>(label(caption.text, panelFont(11), caption.color));
            },
            [&](const TileUnitPreview& preview) { return tileUnitPreviewWidget(preview, env); },
            [&](const InfoPanelPlaceholder&) { return placeholderWidget(z); },
        },
        section);
}

}  // namespace veyra
