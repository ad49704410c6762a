/*
 * Builds the modal window that shows one card in full. show() asks cardDetailSections() which
 * sections the card and the flags call for, builds each one, and sorts them into three places: the
 * header on top, the middle sections in a scroll area, the buttons below. It then measures the
 * content, fixes the box's height up to a limit, and gives the box to a ModalLayer, which it opens
 * and returns. The builders return widgets without a parent, so the caller has to put each into a
 * layout. The widgets copy what they show, and none keeps a reference to the card.
 */
#include "ui/views/card_detail_dialog.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/card/effect_values.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/widgets/flow_layout.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/info_panel_utils.h"
#include "ui/views/temp_art_overlay.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/widgets/scroll_area.h"

namespace veyra {
namespace {

// Also gives the outer layout's margins in show() and goes into the header's corner radius, so the
// content stays inside the painted border when this changes.
constexpr double kBorder = 3;
constexpr double kRadius = 16;
constexpr int kSide = 12;  // the sections' distance from the box's edges
constexpr int kArtHeight = 120;
constexpr int kArtIcon = 64;
constexpr std::uint32_t kPurple900Line = palette::purple;
constexpr std::uint32_t kOrangeLine = palette::orange;

// The label has no parent until it is added to a layout that belongs to a widget. With `wrap` set
// its height depends on its width, which is why show() measures the content at the box's real
// inner width.
PlainLabel* label(const QString& text, double size, std::uint32_t color, int weight = fontWeight::regular,
                  bool italic = false, bool wrap = false) {
    auto* label = new PlainLabel(text);
    label->setFont(kitFont(KitFamily::sans, size, weight, italic));
    label->setTextColor(color);
    label->setWordWrap(wrap);
    return label;
}

// A widget that paints a box under its children, with an optional line
// along its bottom.
class Panel : public QWidget {
public:
    // Only the style is stored; the box is painted at the widget's current size, so it follows
    // whatever the layout gives it.
    explicit Panel(BoxStyle style, QWidget* parent = nullptr) : QWidget(parent), style_(std::move(style)) {}
    void setBottomLine(std::uint32_t color, double width) {
        lineColor_ = color;
        lineWidth_ = width;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, rect(), style_);
        // A width of 0, the default, means no line. It is drawn after the box so the fill does not
        // cover it, and it lies inside the widget, so the layout's bottom margin has to leave room
        // for it.
        if (lineWidth_ > 0)
            painter.fillRect(QRectF(0, height() - lineWidth_, width(), lineWidth_), QColor::fromRgba(lineColor_));
    }

private:
    BoxStyle style_;
    std::uint32_t lineColor_ = 0;
    double lineWidth_ = 0;
};

// A square that paints one icon over its whole area. The fixed size keeps a row layout from
// stretching it.
class IconBox : public QWidget {
public:
    IconBox(IconId icon, int size, std::uint32_t color, QWidget* parent = nullptr)
        : QWidget(parent), icon_(icon), color_(color) {
        setFixedSize(size, size);
    }
    IconId icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintIcon(painter, icon_, rect(), QColor::fromRgba(color_));
    }

private:
    IconId icon_;
    std::uint32_t color_;
};

// The cost in a filled circle. The fixed square size is what keeps drawEllipse() round, and the
// number is turned into text once, at construction.
class CostCircle : public QWidget {
public:
    explicit CostCircle(std::int64_t cost, QWidget* parent = nullptr) : QWidget(parent), cost_(QString::number(cost)) {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(palette::blue));
        painter.drawEllipse(rect());
        paintText(painter, rect(), cost_,
                  styles::textStyle(kitFont(KitFamily::sans, 16, fontWeight::bold), palette::white, Qt::AlignCenter));
    }

private:
    QString cost_;
};

// The art area: the card's picture covering it (with the temporary mark),
// or the card's icon when there is no picture.
class CardArtArea : public QWidget {
public:
    // Copies the path, the mark flag and the icon, so painting never goes back to the card.
    // Without art the path stays empty and paintEvent() draws the icon.
    CardArtArea(const CardModel& card, std::uint32_t karma, QWidget* parent = nullptr)
        : QWidget(parent), karma_(karma), icon_(detail::getCardIcon(card)) {
        setObjectName(QStringLiteral("cardDetailArt"));
        setFixedHeight(kArtHeight);
        if (card.art) {
            path_ = card.art->imagePath;
            isTemp_ = card.art->isTemp;
        }
    }
    // Whether the picture (not the icon) was drawn last.
    bool showsPicture() const { return showsPicture_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        const CornerRadii radii = CornerRadii::all(8);
        paintBox(painter, box, styles::boxStyle(QColor::fromRgba(styles::argbOpacity(karma_, 0.15)), 0, 0, radii));
        painter.save();
        // Keeps the picture and its mark inside the rounded corners. The clip lasts until
        // restore(), which has to come before the border is painted.
        painter.setClipPath(roundedBoxPath(box, radii), Qt::IntersectClip);
        QImage image;
        if (!path_.empty()) {
            // The picture is asked for in device pixels so that it stays sharp on scaled screens:
            // an area of 350x120 at a ratio of 1.5 asks for 525x180. The cache keeps one copy per
            // size, so repaints at an unchanged size can reuse it.
            const qreal dpr = devicePixelRatioF();
            image = ArtImageCache::game().preferredCover(
                path_, QSize(static_cast<int>(std::lround(box.width() * dpr)),
                             static_cast<int>(std::lround(box.height() * dpr))));
        }
        // Set anew on each paint and false before the first one. A path that yields no picture
        // also ends up in the icon branch.
        showsPicture_ = !image.isNull();
        if (showsPicture_) {
            // The image is larger than the box on a scaled screen; drawing it into `box` maps it
            // back to logical size.
            painter.drawImage(box, image);
            if (isTemp_) paintTempMark(painter, box, TempMarkStyle{});
        } else {
            // Half the icon's size is taken off the centre: in an area 120 high the icon runs from
            // 60 - 32 = 28 down to 92.
            const QRectF icon(box.center() - QPointF(kArtIcon / 2.0, kArtIcon / 2.0), QSizeF(kArtIcon, kArtIcon));
            paintIcon(painter, icon_, icon, QColor::fromRgba(karma_));
        }
        painter.restore();
        // Border only, painted last and outside the clip, so that it lies over the picture's edge.
        paintBox(painter, box, styles::boxStyle(Qt::NoBrush, 1, styles::argbOpacity(karma_, 0.5), radii));
    }

private:
    std::uint32_t karma_;
    IconId icon_;
    std::string path_;
    bool isTemp_ = false;
    bool showsPicture_ = false;
};

// The dialog's box: the glow, the dark fill and the karma border.
class CardDetailBox : public QWidget {
public:
    explicit CardDetailBox(std::uint32_t karma) : karma_(karma) { setObjectName(QStringLiteral("cardDetailDialog")); }
    // Its height is fixed from its content when it is built; the wrapping
    // labels inside must not ask for more.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, rect(),
                 styles::boxStyle(QColor::fromRgba(CardDetailDialog::kBackground), kBorder, karma_,
                                 CornerRadii::all(kRadius), {styles::boxShadow(styles::argbOpacity(karma_, 0.3), 16, 2)}));
    }

private:
    std::uint32_t karma_;
};

// The match is exact and lower case. Any other string gives a question mark, so the suit chip is
// never without a symbol.
QString suitSymbol(const std::string& suit) {
    if (suit == "diamonds") return QStringLiteral("♦");
    if (suit == "clubs") return QStringLiteral("♣");
    if (suit == "spades") return QStringLiteral("♠");
    if (suit == "hearts") return QStringLiteral("♥");
    return QStringLiteral("?");
}

// Gives `inner` outer margins by placing it in a plain holder. addWidget() makes `inner` a child
// of the holder, so the holder owns it from here on and is itself left for the caller to place.
QWidget* padded(QWidget* inner, int left, int top, int right, int bottom) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(left, top, right, bottom);
    layout->addWidget(inner);
    return holder;
}

}  // namespace

// ---------------------------------------------------------------------------
// Pure parts

namespace detail {

// Below 1000 the number is shown as it is, negative ones included. From 1000 on it is rounded to
// tenths of a thousand, and a zero tenth is left out: 1000 gives "1k", 1249 gives "1.2k", 1250
// gives "1.3k" and 1960 gives "2k".
QString formatSpeed(std::int64_t speed) {
    if (speed < 1000) return QString::number(speed);
    // Adding 50 before the integer division rounds half up. Working in tenths also lets the carry
    // reach the whole part: 1960 becomes 2010 / 100 = 20 tenths, so whole is 2 and fraction is 0.
    const std::int64_t tenths = (speed + 50) / 100;
    const std::int64_t whole = tenths / 10;
    const std::int64_t fraction = tenths % 10;
    if (fraction == 0) return QStringLiteral("%1k").arg(whole);
    return QStringLiteral("%1.%2k").arg(whole).arg(fraction);
}

// Colours are 0xAARRGGBB with full alpha. The comparison is case-sensitive, so the caller has to
// pass the rarity as stored; an unknown one gets the grey.
std::uint32_t getRarityColor(std::string_view rarity) {
    if (rarity == "common") return 0xFFBDBDBD;
    if (rarity == "uncommon") return 0xFF66BB6A;
    if (rarity == "rare") return 0xFF42A5F5;
    if (rarity == "epic") return 0xFFAB47BC;
    if (rarity == "legendary") return 0xFFFFA726;
    return palette::grey;
}

// The first match wins, so a unit gets its icon whatever its other fields say. Past the third test
// the card is a socket: only a config with oneShot off gives the infinity sign, while a one-shot
// socket and one without a config both get the bolt.
IconId getCardIcon(const CardModel& card) {
    if (card.isUnit()) return IconId::person;
    if (card.type == kCardTypeSpell) return IconId::wand;
    if (!card.isSocket()) return IconId::helpOutline;
    if (card.socketConfig && !card.socketConfig->oneShot) return IconId::infinity;
    return IconId::bolt;
}

std::uint32_t dialogKarmaColor(std::string_view karma) { return karmaColor(karma, palette::grey); }

// Drops values of zero or below and keeps the map's order. With fire = 3 and ice = 0 only the fire
// entry comes back, so the result can be empty even when the map is not.
std::vector<QString> manifestEntries(const OrderedMap<std::string, std::int64_t>& values) {
    std::vector<QString> entries;
    for (const auto& [name, value] : values)
        if (value > 0) entries.push_back(QString::fromStdString(capitalize(name)) + ": " + QString::number(value));
    return entries;
}

// Cuts towards zero rather than rounding: 1.9 becomes 1 and 0.5 becomes 0. manifestEntries() later
// drops the zeros, so an effectiveness below 1 does not appear in the row.
OrderedMap<std::string, std::int64_t> wholeEffectiveness(const OrderedMap<std::string, double>& values) {
    OrderedMap<std::string, std::int64_t> whole;
    for (const auto& [name, value] : values) whole[name] = static_cast<std::int64_t>(std::trunc(value));
    return whole;
}

// Decides what the dialog shows, and in which order, without touching a widget. Header, art and
// badges are in every list; the rest depends on the card and the flags. A card with stats and one
// effect, no flavour text and both button flags off gives header, art, stats, badges, effects.
std::vector<CardDetailSection> cardDetailSections(const CardModel& card, bool isPossessedItemEquipped,
                                                  bool showDiscardButton, bool showPlayButton) {
    std::vector<CardDetailSection> sections{CardDetailSection::header};
    if (isPossessedItemEquipped) sections.push_back(CardDetailSection::alreadyEquipped);
    // The two notices exclude each other: once the item is equipped, only the notice above is
    // listed.
    if (card.isItem() && card.itemConfig && card.itemConfig->possessed && !isPossessedItemEquipped)
        sections.push_back(CardDetailSection::possessedItem);
    sections.push_back(CardDetailSection::art);
    if (card.stats) sections.push_back(CardDetailSection::stats);
    sections.push_back(CardDetailSection::badges);
    if (card.flavorText && !card.flavorText->empty()) sections.push_back(CardDetailSection::flavor);
    // Description and effects are never listed together. A card with effects shows the text of
    // each effect, and its own description is left out even when it has one.
    if (!card.description.empty() && card.effects.empty()) sections.push_back(CardDetailSection::description);
    if (!card.effects.empty()) sections.push_back(CardDetailSection::effects);
    // One flag is enough for the section; buildActions() then makes a button only for each flag
    // that is set.
    if (showPlayButton || showDiscardButton) sections.push_back(CardDetailSection::actions);
    return sections;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Builders

QWidget* CardDetailDialog::buildStatColumn(const QString& name, const QString& value, std::uint32_t color) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* valueLabel = label(value, 20, color, fontWeight::bold);
    // The caption doubles as the end of the object name, so "HP" can be found as
    // cardDetailStat_HP. Changing a caption changes that name too.
    valueLabel->setObjectName(QStringLiteral("cardDetailStat_") + name);
    valueLabel->setAlignment(Qt::AlignCenter);
    auto* nameLabel = label(name, 10, styles::argbOpacity(color, 0.7));
    nameLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(valueLabel);
    layout->addWidget(nameLabel);
    return column;
}

QWidget* CardDetailDialog::buildManifestRow(const QString& name, const OrderedMap<std::string, std::int64_t>& values,
                                            std::uint32_t color) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("cardDetailRow_") + name);
    const std::vector<QString> entries = detail::manifestEntries(values);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Reached with a non-empty map when no value is above zero. The row is still returned, with no
    // height, so callers can add the result without testing for null.
    if (entries.empty()) {
        row->setFixedHeight(0);
        return row;
    }
    auto* chip = new Panel(styles::boxStyle(QColor::fromRgba(styles::argbOpacity(color, 0.2)), 0, 0, CornerRadii::all(4)));
    // The same width in each row, so the entries of the ATK, DEF and EFF rows start at the same x.
    chip->setFixedWidth(32);
    auto* chipLayout = new QVBoxLayout(chip);
    chipLayout->setContentsMargins(0, 2, 0, 2);
    auto* chipLabel = label(name, 10, color, fontWeight::bold);
    chipLabel->setAlignment(Qt::AlignCenter);
    chipLayout->addWidget(chipLabel);
    // Keeps the chip beside the first line when the entries wrap onto several.
    layout->addWidget(chip, 0, Qt::AlignTop);
    auto* wrap = new QWidget;
    auto* flow = new FlowLayout(wrap, 8, 4);
    // The same 2 above and below as in the chip, so that the entries start level with its text.
    flow->setContentsMargins(0, 2, 0, 2);
    for (const QString& entry : entries) flow->addWidget(label(entry, 11, color));
    layout->addWidget(wrap, 1);
    return row;
}

// One colour gives the whole badge: a fifth of its opacity for the fill, half for the border, full
// for the text.
QWidget* CardDetailDialog::buildBadge(const QString& text, std::uint32_t color) {
    auto* badge = new Panel(styles::boxStyle(QColor::fromRgba(styles::argbOpacity(color, 0.2)), 1,
                                            styles::argbOpacity(color, 0.5), CornerRadii::all(4)));
    auto* layout = new QHBoxLayout(badge);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(label(text, 10, color, fontWeight::bold));
    return badge;
}

QWidget* CardDetailDialog::buildCardArtImage(const CardModel& card, std::uint32_t karma) {
    return new CardArtArea(card, karma);
}

QWidget* CardDetailDialog::buildHeader(const CardModel& card, std::uint32_t karma, ModalLayer* layer) {
    // The header lies inside the border, so its two rounded corners use the box's radius less the
    // border: 16 - 3 = 13. With the full 16 its curve would not follow the border's inner edge.
    auto* header = new Panel(styles::boxStyle(QColor::fromRgba(styles::argbOpacity(karma, 0.2)), 0, 0,
                                             CornerRadii{kRadius - kBorder, kRadius - kBorder, 0, 0}));
    header->setObjectName(QStringLiteral("cardDetailHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kSide, kSide, 4, kSide);
    row->setSpacing(12);
    row->addWidget(new CostCircle(card.cost));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* name = label(QString::fromStdString(card.name), 18, palette::white, fontWeight::bold, false, true);
    name->setObjectName(QStringLiteral("cardDetailName"));
    column->addWidget(name);
    auto* typeLine = new QHBoxLayout;
    typeLine->setSpacing(0);
    typeLine->addWidget(label(QString::fromStdString(card.type).toUpper(), 12, karma, fontWeight::bold));
    if (card.subtype)
        typeLine->addWidget(label(kSubtypeSeparator + QString::fromStdString(*card.subtype), 12, palette::dimmedWhite));
    typeLine->addStretch(1);
    column->addLayout(typeLine);
    // The stretch gives the column the width that the circle and the close button leave over, and
    // the name wraps within it.
    row->addLayout(column, 1);
    auto* close = new PaintedButton(QString(), closeButtonLook(22));
    close->setObjectName(QStringLiteral("cardDetailClose"));
    // The layer is the connection's context object, so Qt drops the connection when the layer is
    // destroyed and the lambda never runs with a dead pointer.
    QObject::connect(close, &PaintedButton::clicked, layer, [layer] { layer->dismiss(); });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* CardDetailDialog::buildStatsBlock(const CardModel& card) {
    // No test here: cardDetailSections() lists the stats section only when card.stats is set, and
    // the dereference relies on that. Any other caller has to check first.
    const CardStats& stats = *card.stats;
    auto* block = new Panel(styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 38)), 0, 0,
                                            CornerRadii::all(8)));
    block->setObjectName(QStringLiteral("cardDetailStats"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(kSide, kSide, kSide, kSide);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    // Equal stretches before, between and after the four columns share out the spare width, so the
    // columns stay evenly spread whatever their text widths are.
    row->addStretch(1);
    row->addWidget(buildStatColumn(QStringLiteral("HP"), QString::number(stats.hp), palette::red));
    row->addStretch(1);
    // Speed, move and range are optional and show as 0 when absent. Only speed goes through
    // formatSpeed(), so a speed of 1250 reads "1.3k" while the others are written out in full.
    row->addWidget(buildStatColumn(QStringLiteral("SPD"), detail::formatSpeed(stats.speed.value_or(0)), palette::yellow));
    row->addStretch(1);
    row->addWidget(buildStatColumn(QStringLiteral("MOV"), QString::number(stats.move.value_or(0)), palette::purple));
    row->addStretch(1);
    row->addWidget(buildStatColumn(QStringLiteral("RNG"), QString::number(stats.attackRange.value_or(0)), palette::orange));
    row->addStretch(1);
    column->addLayout(row);

    // A card without a suit gets neither the chip nor the gap above it. The symbol and the colour
    // are both looked up with the stored string; only the text beside them is put in upper case.
    if (stats.suit) {
        column->addSpacing(12);
        const std::uint32_t suitColor = getSuitColor(*stats.suit);
        auto* chip = new Panel(styles::boxStyle(QColor::fromRgba(styles::argbOpacity(suitColor, 0.2)), 1,
                                               styles::argbOpacity(suitColor, 0.6), CornerRadii::all(8)));
        chip->setObjectName(QStringLiteral("cardDetailSuit"));
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(12, 2, 12, 2);
        chipRow->setSpacing(6);
        chipRow->addWidget(label(suitSymbol(*stats.suit), 24, suitColor));
        chipRow->addWidget(label(QString::fromStdString(*stats.suit).toUpper(), 12, suitColor, fontWeight::bold));
        column->addWidget(chip, 0, Qt::AlignHCenter);
    }
    const auto atk = stats.manifestAtk();
    // An empty map skips the gap as well as the row, so blocks without these values do not grow.
    // The next two rows follow the same pattern.
    if (!atk.empty()) {
        column->addSpacing(8);
        column->addWidget(buildManifestRow(QStringLiteral("ATK"), atk, palette::orange));
    }
    const auto def = stats.manifestDef();
    if (!def.empty()) {
        column->addSpacing(4);
        column->addWidget(buildManifestRow(QStringLiteral("DEF"), def, palette::blue));
    }
    const auto eff = stats.effectiveness();
    if (!eff.empty()) {
        column->addSpacing(4);
        column->addWidget(buildManifestRow(QStringLiteral("EFF"), detail::wholeEffectiveness(eff), palette::cyan));
    }
    if (!stats.basicAttackManifests.empty()) {
        column->addSpacing(8);
        QString names;
        // The separator goes in front of each name but the first: "fire" and "ice" give "fire,
        // ice". The names keep their stored spelling.
        for (const std::string& name : stats.basicAttackManifests)
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromStdString(name);
        auto* attack = new QHBoxLayout;
        attack->setSpacing(0);
        attack->addWidget(label(kAttackTypePrefix, 11, palette::dimmedWhite));
        auto* list = label(names, 11, palette::lightOrange, fontWeight::bold, false, true);
        list->setObjectName(QStringLiteral("cardDetailAttackTypes"));
        // The stretch hands the rest of the line to the list, which wraps there instead of
        // widening the dialog.
        attack->addWidget(list, 1);
        column->addLayout(attack);
    }
    return block;
}

QWidget* CardDetailDialog::buildEffects(const CardModel& card) {
    auto* effects = new QWidget;
    effects->setObjectName(QStringLiteral("cardDetailEffects"));
    auto* column = new QVBoxLayout(effects);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = label(kEffectsTitle, 12, palette::dimmedWhite, fontWeight::bold);
    // Starts from the font that label() has just set, so this has to come after the label is made.
    title->setFont(withLetterSpacing(title->font(), 1));
    column->addWidget(title);
    // Each effect gets its own box: the trigger chip and the condition share the first line, and
    // the description goes below.
    for (const CardEffect& effect : card.effects) {
        auto* box = new Panel(styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 26)), 0, 0,
                                              CornerRadii::all(8)));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(8, 8, 8, 8);
        boxColumn->setSpacing(4);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* chip = new Panel(styles::boxStyle(QColor::fromRgba(palette::orange), 0, 0, CornerRadii::all(4)));
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(6, 1, 6, 1);
        chipRow->addWidget(label(QString::fromStdString(effect.trigger).toUpper(), 9, palette::white, fontWeight::bold));
        row->addWidget(chip, 0, Qt::AlignTop);
        // The condition is stored as JSON and shown in its text form, which can be long, so it
        // wraps in the width beside the chip. Without one, a stretch takes that width and keeps
        // the chip at the left.
        if (effect.condition) {
            auto* condition = label(kConditionPrefix + QString::fromStdString(jsonTextForm(*effect.condition)), 11,
                                    palette::lightYellow, fontWeight::regular, false, true);
            condition->setObjectName(QStringLiteral("cardDetailCondition"));
            row->addWidget(condition, 1);
        } else {
            row->addStretch(1);
        }
        boxColumn->addLayout(row);
        // An empty description adds no label, so the box ends right after its first line.
        if (!effect.description.empty())
            boxColumn->addWidget(label(QString::fromStdString(effect.description), 12, palette::lightGreyText,
                                       fontWeight::regular, false, true));
        column->addWidget(box);
    }
    return effects;
}

// The callbacks are copied into the button connections, so they outlive this call, and whatever
// they capture has to live as long as the layer can be clicked. Either may be empty; its button
// then only closes the dialog.
QWidget* CardDetailDialog::buildActions(bool canAfford, bool playable, bool showDiscard, bool showPlay,
                                        ModalLayer* layer,
                                        std::function<void()> onDiscard, std::function<void()> onPlay) {
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("cardDetailActions"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(kSide, 8, kSide, 0);
    row->setSpacing(8);
    if (showDiscard) {
        ButtonLook look;
        look.fill = palette::red;
        look.icon = IconId::binOutline;
        look.iconSize = 18;
        auto* discard = new PaintedButton(kDiscardText, look);
        discard->setObjectName(QStringLiteral("cardDetailDiscard"));
        // Ignored makes the layout disregard the width of the button's text. Together with the
        // equal stretch of 1, two buttons come out equally wide, and a single one fills the row.
        discard->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QObject::connect(discard, &PaintedButton::clicked, layer, [layer, onDiscard] {
            layer->dismiss();
            if (onDiscard) onDiscard();
        });
        row->addWidget(discard, 1);
    }
    if (showPlay) {
        ButtonLook look;
        look.fill = palette::green;
        look.icon = IconId::play;
        look.iconSize = 18;
        // The caption depends on canAfford alone, while the button is enabled only if the card is
        // playable too. An affordable card that cannot be played now keeps the play caption on a
        // disabled button.
        auto* play = new PaintedButton(canAfford ? kPlayText : kCantAffordText, look);
        play->setObjectName(QStringLiteral("cardDetailPlay"));
        play->setEnabled(canAfford && playable);
        play->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QObject::connect(play, &PaintedButton::clicked, layer, [layer, onPlay] {
            layer->dismiss();
            if (onPlay) onPlay();
        });
        row->addWidget(play, 1);
    }
    return actions;
}

// ---------------------------------------------------------------------------

ModalLayer* CardDetailDialog::show(QWidget* context, const CardPtr& card, bool canAfford,
                                   bool isPossessedItemEquipped, std::function<void()> onDiscard,
                                   std::function<void()> onPlay, bool showDiscardButton, bool showPlayButton,
                                   bool playable) {
    // Without a context or a card nothing is built, so callers that use the returned layer have to
    // allow for null.
    if (!context || !card) return nullptr;
    const CardModel& c = *card;
    const std::uint32_t karma = detail::dialogKarmaColor(c.karma);
    auto* layer = new ModalLayer(context);
    auto* box = new CardDetailBox(karma);
    box->setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(box);
    // Layout margins are whole numbers, so the border is converted once and the same value serves
    // the margins and the height sum below.
    const int border = static_cast<int>(kBorder);
    outer->setContentsMargins(border, border, border, border);
    outer->setSpacing(0);

    // The middle sections, which scroll when the box would grow past its
    // height limit; the header and the actions stay in view.
    auto* middle = new QWidget;
    middle->setObjectName(QStringLiteral("cardDetailBody"));
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Held back until the scroll area is in place: the outer layout stacks its items in the order
    // they are added, and the buttons belong at the bottom.
    QWidget* actions = nullptr;
    // Only the header goes straight into the outer layout, and the scroll area follows after the
    // loop. The other sections join `column` in list order, except the buttons, which are kept in
    // `actions`.
    for (detail::CardDetailSection section :
         detail::cardDetailSections(c, isPossessedItemEquipped, showDiscardButton, showPlayButton)) {
        using S = detail::CardDetailSection;
        switch (section) {
        case S::header:
            outer->addWidget(buildHeader(c, karma, layer));
            break;
        case S::alreadyEquipped: {
            auto* band = new Panel(styles::boxStyle(QColor::fromRgba(palette::orangeNoticeBand)));
            band->setBottomLine(kOrangeLine, 2);
            band->setObjectName(QStringLiteral("cardDetailAlreadyEquipped"));
            auto* row = new QHBoxLayout(band);
            // The bottom margin of 10 is the top margin of 8 plus the 2 taken by the bottom line,
            // so the text has the same clear space above and below.
            row->setContentsMargins(kSide, 8, kSide, 10);
            row->setSpacing(10);
            row->addWidget(new IconBox(IconId::link, 20, palette::lightOrange));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* title = label(kAlreadyEquippedTitle, 12, palette::lightOrange, fontWeight::bold);
            title->setFont(withLetterSpacing(title->font(), 1));
            texts->addWidget(title);
            texts->addWidget(label(kAlreadyEquippedText, 11, palette::dimmedWhite, fontWeight::regular, false, true));
            row->addLayout(texts, 1);
            column->addWidget(band);
            break;
        }
        case S::possessedItem: {
            auto* band = new Panel(styles::boxStyle(QColor::fromRgba(palette::purpleNoticeBand)));
            band->setBottomLine(kPurple900Line, 1);
            band->setObjectName(QStringLiteral("cardDetailPossessed"));
            auto* row = new QHBoxLayout(band);
            row->setContentsMargins(kSide, 8, kSide, 8);
            row->setSpacing(6);
            row->addWidget(new IconBox(IconId::sparkles, 18, palette::purpleAccent));
            row->addWidget(label(kPossessedItemTitle, 12, palette::purpleAccent, fontWeight::bold));
            auto* text = label(kPossessedItemText, 11, palette::dimmedWhite, fontWeight::regular, false, true);
            row->addWidget(text, 1);
            column->addWidget(band);
            break;
        }
        case S::art:
            column->addWidget(padded(buildCardArtImage(c, karma), kSide, 0, kSide, 0));
            break;
        case S::stats:
            column->addWidget(padded(buildStatsBlock(c), kSide, 0, kSide, 0));
            break;
        case S::badges: {
            auto* badges = new QWidget;
            badges->setObjectName(QStringLiteral("cardDetailBadges"));
            auto* row = new QHBoxLayout(badges);
            row->setContentsMargins(kSide, 0, kSide, 0);
            row->setSpacing(8);
            // This stretch and the one after the last badge keep the group centred.
            row->addStretch(1);
            row->addWidget(buildBadge(QString::fromStdString(c.karma).toUpper(), karma));
            // The colour is looked up with the rarity as stored. The upper-case text made for the
            // badge would match none of the names and always give grey.
            row->addWidget(buildBadge(QString::fromStdString(c.rarity).toUpper(), detail::getRarityColor(c.rarity)));
            row->addWidget(buildBadge(QString::fromStdString(c.cardNumber), palette::grey));
            row->addStretch(1);
            column->addWidget(badges);
            break;
        }
        case S::flavor: {
            auto* box = new Panel(styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 26)), 0, 0,
                                                  CornerRadii::all(8)));
            box->setObjectName(QStringLiteral("cardDetailFlavor"));
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(kSide, 8, kSide, 8);
            // flavorText can be dereferenced because cardDetailSections() lists this section only
            // when the text is set and not empty.
            layout->addWidget(label("\"" + QString::fromStdString(*c.flavorText) + "\"", 12, palette::dimmedWhite,
                                    fontWeight::regular, true, true));
            column->addWidget(padded(box, kSide, 0, kSide, 0));
            break;
        }
        case S::description: {
            auto* box = new Panel(styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 26)), 0, 0,
                                                  CornerRadii::all(8)));
            box->setObjectName(QStringLiteral("cardDetailDescription"));
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(kSide, 8, kSide, 8);
            layout->addWidget(label(QString::fromStdString(c.description), 12, palette::lightGreyText,
                                    fontWeight::regular, false, true));
            column->addWidget(padded(box, kSide, 0, kSide, 0));
            break;
        }
        case S::effects:
            column->addWidget(padded(buildEffects(c), kSide, 0, kSide, 0));
            break;
        case S::actions:
            actions = buildActions(canAfford, playable, showDiscardButton, showPlayButton, layer, onDiscard, onPlay);
            break;
        }
    }

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cardDetailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the scroll area fit the content to the viewport's width, so text wraps there and the
    // horizontal bar, switched off above, is not needed.
    scroll->setWidgetResizable(true);
    // The box's own fill shows through the scrolling part.
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(clear);
    scroll->viewport()->setPalette(clear);
    scroll->viewport()->setAutoFillBackground(false);
    styleDialogScrollBar(scroll->verticalScrollBar());
    // The gap of 12 under the header belongs to the holder, so it scrolls away with the content
    // and is already part of middleHeight below.
    auto* middleHolder = padded(middle, 0, 12, 0, 0);
    // QScrollArea::setWidget() turns on background filling for the widget it takes, so it is the
    // transparent palette that lets the box's fill show through.
    middleHolder->setPalette(clear);
    middleHolder->setAutoFillBackground(false);
    scroll->setWidget(middleHolder);
    // The only item here with a stretch, so it takes the height that the header and the buttons
    // leave. When the box reaches its limit, this is the part that gives way and scrolls.
    outer->addWidget(scroll, 1);
    if (actions) outer->addWidget(actions);
    outer->addSpacing(8);

    // The box follows its content up to the limit.
    const int inner = kWidth - 2 * border;
    // Pins the holder to the width between the borders while it is measured, because wrapped text
    // has a different height at any other width.
    middleHolder->setFixedWidth(inner);
    middleHolder->adjustSize();
    // A layout answers heightForWidth() with a value of zero or less when its height does not
    // depend on its width; the size hint is used then.
    const int middleHeight = middleHolder->layout()->heightForWidth(inner) > 0
                                 ? middleHolder->layout()->heightForWidth(inner)
                                 : middleHolder->sizeHint().height();
    // Undoes the pinned width, which would otherwise stop the scroll area from resizing the holder
    // to its viewport.
    middleHolder->setMinimumWidth(0);
    middleHolder->setMaximumWidth(QWIDGETSIZE_MAX);
    // Starts with what the loop below cannot see: the top and bottom borders and the spacing of 8
    // added last, so 2 * 3 + 8 = 14. If that spacing changes, this sum has to change with it.
    int fixed = 2 * border + 8;
    for (int i = 0; i < outer->count(); ++i) {
        QLayoutItem* item = outer->itemAt(i);
        // Adds the header and, if present, the buttons. The spacer has no widget and the scroll
        // area is left out, since its content is counted as middleHeight. The height at the inner
        // width comes first, so a name that wraps onto a second line is allowed for.
        if (item->widget() && item->widget() != scroll) fixed += item->widget()->heightForWidth(inner) > 0
                                                                    ? item->widget()->heightForWidth(inner)
                                                                    : item->widget()->sizeHint().height();
    }
    // With a header of 70, buttons of 48 and a middle part of 400 the box wants 14 + 70 + 48 + 400
    // = 532. If that is above kMaxHeight the limit applies, and the middle part scrolls.
    box->setFixedHeight(std::min(kMaxHeight, fixed + middleHeight));

    // By now the box holds all its content and its width and height are fixed, so the layer
    // receives it at its final size.
    layer->setBox(box);
    layer->open();
    return layer;
}

}  // namespace veyra
