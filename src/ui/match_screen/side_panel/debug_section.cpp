/*
 * Shows a compact panel with both players' card counts, the animation speed on a slider, and a
 * text dump of what the pointer rests on. Data is pulled: refresh() asks the MatchSelection for
 * the match and the hover, and the AnimationConfig for the speed, turns them into text, a colour
 * and a slider place through the detail functions, and hands those to the child widgets. A drag
 * runs the other way: it writes a multiplier into the config, whose changed signal leads back to
 * refresh(). Nothing here listens to the match or the hover, so their changes show only after a
 * call to refresh() or setState().
 */
#include "ui/match_screen/side_panel/debug_section.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "model/card/effect_values.h"
#include "services/animation_config.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

namespace {

// The slider spans five doublings, so one division is 5/12 of a doubling: neighbouring stops
// differ by a factor of about 1.33.
constexpr int kDivisions = 12;
constexpr std::uint32_t kGround = palette::atPercent(palette::black, 54);
constexpr std::uint32_t kBorder = palette::atPercent(palette::orange, 50);
constexpr std::uint32_t kSpeedFrame = palette::atPercent(palette::orange, 30);
constexpr std::uint32_t kDumpFill = palette::atPercent(palette::black, 40);
// Shared by the painting and the layout: the box is painted 4 px in from each side, and the layout
// adds 4 more, so the content starts 8 px from the widget's edge and 4 px inside the box.
constexpr int kSideMargin = 4;

// One step of the colour scale. The bound is inclusive and is a duration multiplier, so small
// values mean fast animations.
struct SpeedBand {
    double upTo;
    std::uint32_t color;
};
// The bounds must stay in ascending order, because speedColor takes the first band that fits; a
// larger bound placed earlier would hide the ones after it.
constexpr SpeedBand kSpeedBands[] = {
    {0.125, 0xFF2E7D32}, {0.25, 0xFF43A047}, {0.5, 0xFF7CB342}, {0.75, 0xFFC0CA33},
    {1.25, 0xFFFB8C00},  {1.5, 0xFFF4511E},
};
constexpr std::uint32_t kSlowestColor = 0xFFE53935;

// The speed slider: the track grey after the thumb and in the speed's colour
// up to it, under a white thumb.
PaintedSliderLook speedSliderLook(std::uint32_t speedColor) {
    PaintedSliderLook look;
    look.active = speedColor;
    look.inactive = 0xFF616161;
    look.thumb = palette::white;
    look.thickness = 4;
    look.thumbRadius = 7;
    look.track = PaintedSliderLook::Track::layered;
    look.naturalWidth = 40;
    return look;
}

std::string flag(bool value) { return value ? "true" : "false"; }

// Keeps a missing value apart from a real zero: an absent stat reads "null", a stat of 0 reads
// "0".
std::string orNull(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string("null");
}

// Builds the text section by section and leaves out the sections the card has no data for, so a
// card without stats goes straight from its rarity to its description or effects.
std::string cardDump(const CardModel& card) {
    std::string out = "=== CARD ===\n";
    out += "Name: " + card.name + "\n";
    out += "ID: " + card.id + "\n";
    out += "Cost: " + std::to_string(card.cost) + "\n";
    out += "Karma: " + card.karma + "\n";
    // The subtype follows in brackets only when there is one. The empty std::string gives both
    // branches of the conditional the same type.
    out += "Type: " + card.type + (card.subtype ? " (" + *card.subtype + ")" : std::string()) + "\n";
    out += "Rarity: " + card.rarity + "\n";
    if (card.stats) {
        const CardStats& stats = *card.stats;
        out += "\n=== STATS ===\n";
        out += "HP: " + std::to_string(stats.hp) + "\n";
        out += "ATK: " + orNull(stats.atk) + "\n";
        out += "DEF: " + orNull(stats.def) + "\n";
        out += "Speed: " + orNull(stats.speed) + "\n";
        out += "Move: " + orNull(stats.move) + "\n";
    }
    if (!card.description.empty()) out += "\n=== DESCRIPTION ===\n" + card.description;
    if (!card.effects.empty()) {
        // The description ends without a line break, so this heading brings two: one ends that
        // line, the other leaves a blank one.
        out += "\n\n=== EFFECTS ===\n";
        int number = 1;
        for (const CardEffect& effect : card.effects) {
            out += std::to_string(number++) + ". " + effect.description + "\n";
            out += "   Trigger: " + effect.trigger + "\n";
            if (effect.condition) out += "   Condition: " + jsonTextForm(*effect.condition) + "\n";
        }
    }
    // Two tests are needed: the flavour text may be absent, or present but empty, and neither
    // should leave a bare heading.
    if (card.flavorText && !card.flavorText->empty()) out += "\n=== FLAVOR ===\n" + *card.flavorText + "\n";
    return out;
}

// Puts ", " before each item once there is output, so {"a", "b"} gives "a, b" with nothing
// trailing. An empty list gives an empty string, which is why the callers put "none" in its place.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Writes the tile part in every case, even without a match or a tile, and adds the unit part only
// when a unit stands on the cell.
std::string cellDump(const GameState* game, const Position& cell) {
    const Tile* tile = game ? game->getTile(cell) : nullptr;
    std::string out = "=== TILE ===\n";
    out += "Position: (" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")\n";
    out += "Type: " + (tile ? std::string(valueName(tile->type)) : std::string("null")) + "\n";
    // No tile carries a highlight of its own, and the dump never names a trap.
    out += "Highlighted: false\n";
    // "null" means there is no tile at this position, "none" means the tile exists but has no
    // effects.
    out += "Effects: " + (tile ? (tile->effects.empty() ? std::string("none") : joined(tile->effects)) : "null") + "\n";
    out += "Trap: none";

    if (!game) return out;
    const auto found = game->units.find(cell);
    // An entry in the map may hold a null pointer; it counts as an empty cell, and the test keeps
    // the dereference below from failing.
    if (found == game->units.end() || !found->second) return out;
    const UnitOnBoard& unit = *found->second;
    out += "\n\n=== UNIT ===\n";
    out += "Name: " + (unit.card ? unit.card->name : std::string()) + "\n";
    out += "ID: " + unit.id + "\n";
    out += "Owner: " + std::string(valueName(unit.owner)) + "\n";
    out += "Category: " + std::string(valueName(unit.category)) + "\n";
    out += "Z-Index: " + std::to_string(unit.zIndex) + "\n";
    // The figure after the slash is the HP on the unit's card, not a maximum kept by the unit. A
    // unit without a card, or whose card has no stats, shows 0 there, for example "7/0".
    const std::int64_t cardHp = unit.card && unit.card->stats ? unit.card->stats->hp : 0;
    out += "HP: " + std::to_string(unit.currentHp) + "/" + std::to_string(cardHp) + "\n";
    out += "ATK: " + std::to_string(unit.atk) + " | DEF: " + std::to_string(unit.def) + "\n";
    out += "Speed: " + std::to_string(unit.speed) + " | Move: " + std::to_string(unit.move) + "\n";
    out += "Vision: " + std::to_string(unit.visionRange) + "\n";
    out += "HasMoved: " + flag(unit.hasMoved) + " | HasAttacked: " + flag(unit.hasAttacked) + "\n";
    out += "Tapped: " + flag(unit.isTapped) + "\n";
    out += "BlocksMove: " + flag(unit.blocksMovement) + " | BlocksVision: " + flag(unit.blocksVision) + "\n";
    out += "Status: " + (unit.statuses.empty() ? std::string("none") : joined(unit.statuses));
    return out;
}

PlainLabel* sectionLabel(const QString& text, KitFamily family, double size, int weight, std::uint32_t color,
                         QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(family, size, weight));
    label->setTextColor(color);
    return label;
}

// The speed's name on a rounded fill in the speed's colour. A style sheet
// drew the fill once, but it also sent the label's text through the style
// sheet's layout on every frame; the fill is painted here the way the style
// sheet paints "background: ...; border-radius: 4px" (the kit's rounded box
// outline is the style sheet's: straight edges and quarter arcs; the same
// antialiased fill) and the text comes from the label's kept picture.
class SpeedBadge : public PlainLabel {
public:
    explicit SpeedBadge(QWidget* parent) : PlainLabel({}, parent) {}

    void setFill(std::uint32_t rgb) {
        // Only the low 24 bits are kept, so the badge is opaque whatever the top byte holds:
        // 0xFF2E7D32 fills as 0x2E7D32.
        fill_ = QColor::fromRgb(rgb & 0xFFFFFFu);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The colour is invalid until the first setFill; until then only the text is drawn.
        if (fill_.isValid()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(roundedBoxPath(QRectF(rect()), CornerRadii::all(kRadius)), fill_);
        }
        // The text has to come after the fill, which would otherwise cover it.
        PlainLabel::paintEvent(event);
    }

private:
    static constexpr double kRadius = 4;
    QColor fill_;
};

// "16x", "1x" and "0.5x" side by side at the start of the speed box, 24 px
// apart, drawn smaller when the box is narrower than they are. The marks
// change only with the row's width, so they are drawn once per width into a
// kept picture and copied on every frame after that; laying out their text
// anew each frame cost more than the copy.
class SpeedScaleRow : public QWidget {
public:
    explicit SpeedScaleRow(QWidget* parent) : QWidget(parent) { setFixedHeight(10); }

protected:
    void paintEvent(QPaintEvent*) override {
        // Everything the kept picture depends on from outside. A move to a screen with another
        // pixel ratio changes it and forces a new drawing, just as a new width does.
        const Look look{size(), devicePixelRatioF(), logicalDpiX(), logicalDpiY()};
        if (picture_.isNull() || !(look == look_)) {
            look_ = look;
            // The picture is sized in device pixels: a 100 x 10 row at a ratio of 1.5 needs 150 x
            // 15. At least one pixel each way is kept, because a QImage without area is null and
            // cannot be painted on.
            const QSize pixels = (QSizeF(size()) * look.dpr).toSize().expandedTo(QSize(1, 1));
            picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(look.dpr);
            // Fonts are sized for the picture as for the row.
            picture_.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
            // An inch is 0.0254 m, so 96 dots per inch become 3780 dots per metre.
            picture_.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
            // A new QImage holds uninitialised memory, so it must be cleared before the marks are
            // drawn over it.
            picture_.fill(Qt::transparent);
            // This painter ends with the block, before the picture is read for the copy below.
            QPainter painter(&picture_);
            paintMarks(painter);
        }
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), picture_);
    }

private:
    void paintMarks(QPainter& painter) const {
        struct Mark {
            const char* text;
            std::uint32_t color;
        };
        static constexpr Mark kMarks[] = {{"16x", palette::lightGreen}, {"1x", palette::lightGreyText}, {"0.5x", palette::lightRed}};
        const QFont font = kitFont(KitFamily::sans, 7);
        double natural = 0;
        for (const Mark& mark : kMarks) natural += textAdvance(font, QString::fromUtf8(mark.text));
        // Three marks have two gaps between them. The 24 must match the step in the drawing loop,
        // or the scale would be worked out for the wrong width.
        natural += 2 * 24;
        // Shrinks but never enlarges: marks 100 px wide in an 80 px row are drawn at 0.8, gaps
        // included, while a 200 px row leaves them at 1.
        const double scale = natural > width() && natural > 0 ? width() / natural : 1.0;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setFont(font);
        double x = 0;
        for (const Mark& mark : kMarks) {
            painter.setPen(QColor::fromRgba(mark.color));
            // drawText takes the baseline, not the top, so the font's ascent places the top of the
            // text at the row's upper edge.
            painter.drawText(QPointF(x, fontAscent(font)), QString::fromUtf8(mark.text));
            x += textAdvance(font, QString::fromUtf8(mark.text)) + 24;
        }
    }

    // What the picture was drawn for.
    struct Look {
        QSize size;
        double dpr = 0;
        int dpiX = 0;
        int dpiY = 0;
        // Compares field by field, so a field added to Look takes part in the redraw test by
        // itself.
        bool operator==(const Look&) const = default;
    };
    Look look_;
    QImage picture_;
};

}  // namespace

namespace detail {

// The formula gives 1/16 at s = 0, exactly 1 at s = 0.8 and 2 at s = 1, before the limits apply.
// The right end is therefore the slow one.
double sliderToMultiplier(double s) {
    return clampOr(std::pow(2.0, 5.0 * s - 4.0), AnimationConfig::kMinMultiplier, AnimationConfig::kMaxMultiplier,
                   AnimationConfig::kMinMultiplier);
}

double multiplierToSlider(double m) {
    // Written as a negation so that NaN, which fails every comparison, also returns 0 here instead
    // of reaching the logarithm.
    if (!(m > AnimationConfig::kMinMultiplier)) return 0;
    if (m >= AnimationConfig::kMaxMultiplier) return 1;
    // The inverse of sliderToMultiplier: m = 0.5 has log2 of -1, which gives (-1 + 4) / 5 = 0.6.
    return clampOr((std::log2(m) + 4.0) / 5.0, 0, 1, 0);
}

double snapToDivision(double s) {
    // For s = 0.52 the product is 6.24, which rounds to 6 and gives 0.5. Both ends are divisions
    // too, so the slider has 13 stops.
    return std::round(clampOr(s, 0, 1, 0) * kDivisions) / kDivisions;
}

std::uint32_t speedColor(double m) {
    for (const SpeedBand& band : kSpeedBands) {
        // The bound belongs to its band: 0.25 takes the second colour, 1 falls in the band up to
        // 1.25, and 2 passes them all and gets kSlowestColor.
        if (m <= band.upTo) return band.color;
    }
    return kSlowestColor;
}

// Gives an empty string when there is no way to ask for the match or no match is running;
// otherwise a line such as "You: 5h 30d | AI: 4h 31d". Player 1 stands first even when the human
// is player 2.
std::string buildPlayerStatsText(const MatchSelection& state) {
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!game) return {};
    std::string out;
    for (Player side : {Player::player1, Player::player2}) {
        const PlayerState& player = game->playerState(side);
        if (!out.empty()) out += " | ";
        out += side == state.humanPlayer ? "You" : "AI";
        out += ": " + std::to_string(player.hand.size()) + "h " + std::to_string(player.deck.size()) + "d";
    }
    return out;
}

std::string buildDebugInfo(const MatchSelection& state) {
    if (const CardPtr card = state.hoveredCard()) return cardDump(*card);
    // A hovered cell is dumped even without a match; cellDump then gets null and reports the tile
    // type as "null".
    if (state.hoveredPosition) return cellDump(state.gameState ? state.gameState() : nullptr, *state.hoveredPosition);
    return DebugSectionWidget::kNoHover;
}

}  // namespace detail

// ---- the section ----

ButtonLook DebugSectionWidget::miniButtonLook(bool hasAction) {
    ButtonLook look;
    look.fill = hasAction ? kActionFill : kNoActionFill;
    look.textColor = palette::white;
    look.fontPixelSize = 8;
    look.fontWeight = fontWeight::bold;
    look.radius = 4;
    look.padding = QMargins(6, 2, 6, 2);
    return look;
}

// Builds the rows from top to bottom: buttons, counts, speed box, dump. applyCallbacks() and
// refresh() use the child pointers without testing them, so they must stay at the end, after every
// child is made.
DebugSectionWidget::DebugSectionWidget(const MatchSelection& state, Action onDrawCard, Action onAddFlow,
                                       AnimationConfig* animation, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      animation_(animation ? *animation : AnimationConfig::instance()),
      onDrawCard_(std::move(onDrawCard)),
      onAddFlow_(std::move(onAddFlow)) {
    setObjectName("debugSection");
    setMaximumHeight(kMaxHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargin + 4, 2, kSideMargin + 4, 2);
    column->setSpacing(2);

    auto* title = new QHBoxLayout;
    title->setSpacing(4);
    title->addWidget(
        sectionLabel(QString::fromUtf8(kWrench), KitFamily::sans, 8, fontWeight::regular, palette::lightOrange, this));
    // The stretch takes the free width and pushes both buttons to the right edge.
    title->addStretch(1);
    draw_ = new PaintedButton(QString::fromUtf8(kDrawText), miniButtonLook(false), this);
    draw_->setObjectName("debugDrawButton");
    addFlow_ = new PaintedButton(QString::fromUtf8(kAddFlowText), miniButtonLook(false), this);
    addFlow_->setObjectName("debugAddFlowButton");
    for (PaintedButton* button : {draw_, addFlow_}) {
        button->setFixedHeight(20);
        title->addWidget(button);
    }
    // The lambda reads the member at the moment of the click, so setCallbacks needs no new
    // connection. The test matters because calling an empty std::function throws.
    connect(draw_, &QAbstractButton::clicked, this, [this] {
        if (onDrawCard_) onDrawCard_();
    });
    connect(addFlow_, &QAbstractButton::clicked, this, [this] {
        if (onAddFlow_) onAddFlow_();
    });
    column->addLayout(title);

    stats_ = sectionLabel({}, KitFamily::mono, 9, fontWeight::regular, palette::lightGreyText, this);
    stats_->setObjectName("debugStats");
    // An explicit minimum replaces the label's own size hint in the layout, so a long line of
    // counts cannot force the panel wider. Zero would not do, since Qt takes it as unset.
    stats_->setMinimumWidth(1);
    column->addWidget(stats_);

    auto* speedBox = new PaintedBox(palette::transparent, kSpeedFrame, 1, 4, this);
    auto* speed = new QVBoxLayout(speedBox);
    speed->setContentsMargins(6, 2, 6, 2);
    speed->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(new IconBox(IconId::speedometer, palette::lightOrange, 12, speedBox));
    header->addWidget(
        sectionLabel(QString::fromUtf8(kSpeedTitle), KitFamily::sans, 9, fontWeight::bold, palette::lightOrange, speedBox),
        1);
    auto* badge = new SpeedBadge(speedBox);
    badge->setFont(kitFont(KitFamily::sans, 8, fontWeight::bold));
    badge->setTextColor(palette::white);
    // Kept as a PlainLabel pointer, but refresh() casts it back to SpeedBadge without a check, so
    // nothing except a SpeedBadge may be stored here.
    badge_ = badge;
    badge_->setObjectName("speedBadge");
    badge_->setContentsMargins(5, 1, 5, 1);
    badge_->setAutoFillBackground(false);
    header->addWidget(badge_);
    speed->addLayout(header);
    // The thumb stands at the exact place of the speed; a press or a drag
    // asks for the nearest of the divisions.
    slider_ = new Slider(0, 1, speedSliderLook(0), speedBox);
    slider_->setObjectName("speedSlider");
    slider_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    slider_->setSnap(detail::snapToDivision);
    // The handler writes to the config alone. Badge, colours and thumb follow through the config's
    // changed signal, the same way as for a speed set elsewhere.
    connect(slider_, &Slider::moved, this,
            [this](double s) { animation_.setSpeedMultiplier(detail::sliderToMultiplier(s)); });
    speed->addWidget(slider_);
    scaleRow_ = new SpeedScaleRow(speedBox);
    speed->addWidget(scaleRow_);
    column->addWidget(speedBox);

    auto* dumpBox = new PaintedBox(kDumpFill, 0, 0, 4, this);
    auto* dumpLayout = new QVBoxLayout(dumpBox);
    dumpLayout->setContentsMargins(0, 0, 0, 0);
    // The dump gives way first when the host gives the section little height.
    dumpBox->setMinimumHeight(0);
    dumpArea_ = new QScrollArea(dumpBox);
    dumpArea_->setMinimumHeight(0);
    dumpArea_->setFrameShape(QFrame::NoFrame);
    // The label takes the width of the viewport, so its text wraps there; with the horizontal bar
    // switched off, wider text could not be reached.
    dumpArea_->setWidgetResizable(true);
    dumpArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style sheet styles the scroll bar alone: set on the area, it would
    // reach the dump label too, which then paints through the style sheet's
    // text layout on every frame instead of from its kept picture. The area
    // draws no background of its own (no frame, the viewport unfilled).
    dumpArea_->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 6px; }"
                       "QScrollBar::handle:vertical { background: rgba(255,255,255,80);"
                       " border-radius: 3px; min-height: 16px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));
    dumpArea_->viewport()->setAutoFillBackground(false);
    dump_ = sectionLabel({}, KitFamily::mono, 9, fontWeight::regular, palette::lightGreyText, dumpArea_);
    dump_->setObjectName("debugDump");
    dump_->setWordWrap(true);
    dump_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dump_->setContentsMargins(6, 4, 6, 4);
    dump_->setTextInteractionFlags(Qt::NoTextInteraction);
    dumpArea_->setWidget(dump_);
    // The scroll area fills its widget's background; the dump stays on its box.
    dump_->setAutoFillBackground(false);
    dumpLayout->addWidget(dumpArea_);
    // The only row with a stretch factor, so spare height goes to the dump.
    column->addWidget(dumpBox, 1);

    // Passing this as the context ends the connection when the widget is destroyed, so a config
    // that lives longer never calls into a dead panel.
    connect(&animation_, &AnimationConfig::changed, this, [this] { onAnimationConfigChanged(); });
    applyCallbacks();
    refresh();
}

void DebugSectionWidget::setCallbacks(Action onDrawCard, Action onAddFlow) {
    onDrawCard_ = std::move(onDrawCard);
    onAddFlow_ = std::move(onAddFlow);
    applyCallbacks();
}

// Keeps a pointer, not a copy. Passing the same object again does nothing, even if its contents
// have changed; refresh() is the call for that.
void DebugSectionWidget::setState(const MatchSelection& state) {
    if (state_ == &state) return;
    state_ = &state;
    refresh();
}

// Look and enabled state come from the same test, so a button cannot look active while it is
// disabled. It must run after each change of the two actions.
void DebugSectionWidget::applyCallbacks() {
    const bool canDraw = static_cast<bool>(onDrawCard_);
    const bool canAddFlow = static_cast<bool>(onAddFlow_);
    draw_->setLook(miniButtonLook(canDraw));
    draw_->setEnabled(canDraw);
    addFlow_->setLook(miniButtonLook(canAddFlow));
    addFlow_->setEnabled(canAddFlow);
}

void DebugSectionWidget::onAnimationConfigChanged() { refresh(); }

// May be called as often as wanted: texts and badge colour are compared first and set only when
// they differ, which spares needless layout and repainting.
void DebugSectionWidget::refresh() {
    const QString stats = QString::fromStdString(detail::buildPlayerStatsText(*state_));
    if (stats_->text() != stats) stats_->setText(stats);

    const double multiplier = animation_.speedMultiplier();
    const std::uint32_t color = detail::speedColor(multiplier);
    const QString label = QString::fromStdString(animation_.speedLabel());
    if (badge_->text() != label) badge_->setText(label);
    // badgeFill_ starts at 0, which is none of the speed colours, so the first refresh always
    // passes the colour on to the badge.
    if (badgeFill_ != color) {
        badgeFill_ = color;
        static_cast<SpeedBadge*>(badge_)->setFill(color);
    }
    slider_->setLook(speedSliderLook(color));
    slider_->setValue(detail::multiplierToSlider(multiplier));

    const QString info = QString::fromStdString(detail::buildDebugInfo(*state_));
    if (dump_->text() != info) dump_->setText(info);
}

void DebugSectionWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A host that gives the section very little height keeps the controls
    // whole: the scale under the slider gives way.
    scaleRow_->setVisible(height() >= kScaleRowMinHeight);
}

void DebugSectionWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxStyle style;
    style.fill = QBrush(QColor::fromRgba(kGround));
    style.borderWidth = 1;
    style.borderColor = kBorder;
    style.radii = CornerRadii::all(6);
    // Only the sides are drawn in: a widget 200 px wide gets a box from x = 4 to x = 196 over its
    // full height. The children are painted afterwards and lie on top.
    paintBox(painter, QRectF(rect()).adjusted(kSideMargin, 0, -kSideMargin, 0), style);
}

}  // namespace veyra
