/*
 * Builds and runs the modal preview of one card: a scrim over the whole parent with a centred
 * panel holding a header, a scrolling body and a footer. The constructor reads the card once and
 * makes the widgets with the helpers of the unnamed namespace. Afterwards refresh() updates the
 * footer's count and add button from the draft, which the overlay reads but doesn't own. The panel
 * is sized by layoutPanel() on show and on resize, and an event filter on the parent keeps the
 * overlay as large as the parent. Closing and adding are handed to the owner's callbacks; the
 * overlay neither hides itself nor changes the draft.
 */
#include "ui/screens/decks/browser/card_preview_overlay.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "decks/deck_draft.h"
#include "ui/screens/decks/deck_look.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/widgets/scroll_area.h"
#include "ui/kit/kit.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/info_panel_utils.h"
#include "ui/views/zodiac_utils.h"

namespace veyra {

namespace {

// Serves both as the panel's layout margins and in layoutPanel(), which takes it off twice to find
// the body's width, so the two uses have to agree.
constexpr int kPreviewPanelPadding = 16;
// The gap between header, body and footer, and also between the sections inside the body.
constexpr int kPreviewSectionGap = 12;
constexpr double kPreviewPanelRadius = 16;
constexpr int kPreviewGlowPercent = 30;

QString previewText(const std::string& text) { return QString::fromStdString(text); }

// A tag's colour for its text on the dark panel: part of the way to white,
// since the deeper hues (brown, purple) would be hard to read as they are.
std::uint32_t previewReadable(std::uint32_t argb, double towardWhite = 0.35) {
    return lerpColor(argbColor(argb), argbColor(palette::white), towardWhite).rgba();
}

// The parent owns the label, and the caller still has to put it in a layout. Wrapping is off by
// default; the longer texts ask for it, and their height then depends on their width, which is why
// layoutPanel() measures by height for width.
PlainLabel* previewLabel(const QString& text, double size, std::uint32_t color, QWidget* parent,
                         int weight = fontWeight::regular, bool italic = false, bool wrap = false) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(KitFamily::sans, size, weight, italic));
    label->setTextColor(color);
    label->setWordWrap(wrap);
    return label;
}

// A rounded box tinted and framed in one colour.
class PreviewBox : public QWidget {
public:
    // The fill is a faint tint of the same colour the frame uses at 60 percent, so one colour
    // argument sets the whole look.
    PreviewBox(std::uint32_t color, QWidget* parent, int fillPercent = 10) : QWidget(parent), color_(color),
                                                                             fillPercent_(fillPercent) {}
    std::uint32_t color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(argbColor(palette::atPercent(color_, 60)), 1));
        painter.setBrush(argbColor(palette::atPercent(color_, fillPercent_)));
        // A pen 1 wide is centred on its path, so the path goes in by half a pixel to keep the
        // stroke inside the widget: on a 36 by 36 square it runs from 0.5 to 35.5 and the stroke
        // covers 0 to 36.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    std::uint32_t color_;
    int fillPercent_;
};

// A box with a row layout and a column layout ready for its content.
PreviewBox* previewBox(std::uint32_t color, QWidget* parent, const QString& objectName) {
    auto* box = new PreviewBox(color, parent);
    box->setObjectName(objectName);
    // Callers cast box->layout() to QVBoxLayout without a check, so another kind of layout here
    // would break those casts.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    return box;
}

// The row comes back without an owner; the caller's addLayout takes it over. The parent given has
// to be the box whose layout receives the row, since the icon is made as its child. The text takes
// the spare width.
QHBoxLayout* previewIconRow(IconId icon, std::uint32_t iconColor, PlainLabel* text, QWidget* parent) {
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(new IconBox(icon, iconColor, 20, parent));
    row->addWidget(text, 1);
    return row;
}

// The holder carries the flow layout, and callers add through holder->layout(). Children should be
// made with the holder as their parent. Zero margins line the first tag up with the section's left
// edge.
QWidget* previewFlow(QWidget* parent, int gap = 6) {
    auto* holder = new QWidget(parent);
    auto* flow = new FlowLayout(holder, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    return holder;
}

// The blue cost disc of the header.
class CostDisc : public QWidget {
public:
    static constexpr int kSize = 36;
    CostDisc(std::int64_t cost, QWidget* parent) : QWidget(parent), text_(QString::number(cost)) {
        setFixedSize(kSize, kSize);
        setObjectName("previewCostDisc");
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(palette::blue));
        painter.drawEllipse(QRectF(rect()));
        // The number is laid out in the same rect as the ellipse, so centring it there centres it
        // in the disc.
        paintText(painter, QRectF(rect()), text_,
                  {.font = kitFont(KitFamily::sans, 16, fontWeight::bold), .color = palette::white,
                   .alignment = Qt::AlignCenter, .maxLines = 1, .shadows = {}});
    }

private:
    QString text_;
};

// The art: the picture fitted in a box 200 high with rounded corners, or the
// fallback box 120 high with the type icon and "No portrait".
class ArtSection : public QWidget {
public:
    static constexpr int kArtHeight = 200;
    static constexpr int kFallbackHeight = 120;
    static constexpr int kIconSize = 48;

    // The height is fixed here by whether there is a picture, so the body's height can be worked
    // out before the section is first painted.
    ArtSection(const CardModel& card, QWidget* parent) : QWidget(parent), icon_(previewTypeIcon(card.type)) {
        setObjectName("previewArt");
        // The picture is asked for once. No art and a null image from the cache end the same way:
        // the fallback is kept for the life of this widget.
        if (card.art) image_ = ArtImageCache::game().image(card.art->imagePath);
        setFixedHeight(image_.isNull() ? kFallbackHeight : kArtHeight);
        if (image_.isNull()) {
            noPortrait_ = previewLabel(deckText(CardPreviewOverlay::kNoPortraitText), 13, deckTone::hintText, this);
            noPortrait_->setObjectName("previewNoPortrait");
        }
        // The two tags depend on the art's data and not on the picture, so a card whose image is
        // null can show them over the fallback.
        if (card.art && card.art->isTemp) {
            tempTag_ = makeTag(deckText(CardPreviewOverlay::kTempArtText),
                               {palette::orange, palette::transparent, palette::white, 10, true}, this);
            tempTag_->setObjectName("previewTempArt");
        }
        // The artist is optional and may also be an empty text; either way no tag is made.
        if (card.art && card.art->artist && !card.art->artist->empty()) {
            artist_ = makeTag(QStringLiteral("🎨 ") + previewText(*card.art->artist),
                              {palette::atPercent(palette::black, 60), palette::transparent, palette::white, 11, false},
                              this);
            artist_->setObjectName("previewArtist");
        }
    }

    bool showsFallback() const { return image_.isNull(); }

protected:
    // The label and tags float over the painted art and are in no layout, so they are placed by
    // hand on each resize. adjustSize() comes first because the positions are worked out from
    // their own sizes.
    void resizeEvent(QResizeEvent*) override {
        if (noPortrait_) {
            noPortrait_->adjustSize();
            // Stands just below the icon that paintEvent draws. At the fallback height of 120 the
            // icon runs from 24 to 72 and the label starts at (120 + 48) / 2 - 4 = 80, which
            // leaves 8 between them. A change to either formula has to be matched in the other.
            noPortrait_->move((width() - noPortrait_->width()) / 2, (height() + kIconSize) / 2 - 4);
        }
        if (tempTag_) {
            tempTag_->adjustSize();
            tempTag_->move(width() - tempTag_->width() - 8, 8);
        }
        if (artist_) {
            artist_->adjustSize();
            artist_->move(width() - artist_->width() - 8, height() - artist_->height() - 8);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        // One rounded path fills the background and later clips the picture, so the strips a
        // narrow or flat picture leaves free show the section's fill within the same corners.
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(clip, argbColor(deckTone::sectionFill));
        if (image_.isNull()) {
            const QRectF icon((width() - kIconSize) / 2.0, (height() - kIconSize) / 2.0 - 12, kIconSize, kIconSize);
            paintIcon(painter, icon_, icon, argbColor(deckTone::hintText));
            return;
        }
        painter.setClipPath(clip);
        // Fits the whole picture inside without cropping, scaling small ones up as well. A 300 by
        // 400 image in a 400 by 200 box becomes 150 by 200 and is drawn 125 from the left.
        const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, image_);
    }

private:
    IconId icon_;
    QImage image_;
    PlainLabel* noPortrait_ = nullptr;
    PlainLabel* tempTag_ = nullptr;
    PlainLabel* artist_ = nullptr;
};

// The zodiac sign's box: its glyph, its name over its element.
QWidget* zodiacBadge(const ZodiacData& sign, QWidget* parent) {
    auto* box = new PreviewBox(sign.color, parent, 15);
    box->setObjectName("previewZodiacBadge");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    // Some signs' colours are dark: their texts take the colour halfway to
    // white, so they stay readable on the dark panel.
    const std::uint32_t readable = previewReadable(sign.color, 0.5);
    row->addWidget(previewLabel(deckText(sign.symbol), 28, readable, box));
    auto* names = new QVBoxLayout();
    names->setSpacing(0);
    names->addWidget(previewLabel(deckText(sign.name), 14, palette::white, box, fontWeight::bold));
    names->addWidget(previewLabel(QString::fromStdString(zodiacElementDisplay(sign.element)), 12, readable, box));
    row->addLayout(names);
    // Takes the spare width, so the glyph and the names stay together at the left.
    row->addStretch(1);
    return box;
}

// A coloured box with an icon, a bold text and a text at its right.
QWidget* previewBanner(const QString& objectName, std::uint32_t color, IconId icon, const QString& text,
                       const QString& right, QWidget* parent) {
    auto* box = new PreviewBox(color, parent, 15);
    box->setObjectName(objectName);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(new IconBox(icon, color, 20, box));
    row->addWidget(previewLabel(text, 13, palette::white, box, fontWeight::bold), 1);
    // An empty text adds no label at all; the level banner of a unit that isn't a hero uses this.
    // Otherwise the stretch on the bold text pushes this one to the right edge.
    if (!right.isEmpty()) row->addWidget(previewLabel(right, 12, color, box, fontWeight::medium));
    return box;
}

// Gives a range just for the card's basic attacks; for other ids the result is empty and the chip
// shows none. A basic attack takes the range of its own config, then the unit's attackRange, then
// 1.
std::optional<int> previewAttackRange(const CardModel& card, const CardStats& stats, const std::string& id) {
    const auto& basic = card.effectiveBasicAttackManifests();
    if (std::find(basic.begin(), basic.end(), id) == basic.end()) return std::nullopt;
    if (const auto config = stats.getAttackConfig(id)) return static_cast<int>(config->range);
    return static_cast<int>(stats.attackRange.value_or(1));
}

void addManifestChips(QVBoxLayout* column, const QString& title, std::uint32_t color,
                      const OrderedMap<std::string, std::int64_t>& values, const CardModel& card,
                      const CardStats& stats, bool attack, QWidget* parent) {
    std::vector<std::pair<std::string, std::int64_t>> shown;
    // Walks the fixed chip order and not the map, so chips stand in the same order on different
    // cards. An id that isn't in that order gets no chip, even if the card has a value for it.
    for (const std::string_view id : manifestChipOrder()) {
        const auto it = values.find(std::string(id));
        // Zero and negative values are dropped: with one manifest at 3 and another at 0, a single
        // chip is made.
        if (it != values.end() && it->second > 0) shown.emplace_back(std::string(id), it->second);
    }
    // Returning before the title is added keeps a heading from standing over an empty row.
    if (shown.empty()) return;
    column->addWidget(previewLabel(title, 12, color, parent, fontWeight::bold));
    QWidget* chips = previewFlow(parent);
    for (const auto& [id, value] : shown) {
        // Defence chips pass no range, so the same text function serves both rows.
        const auto range = attack ? previewAttackRange(card, stats, id) : std::nullopt;
        auto* chip = makeTag(QString::fromStdString(manifestChipText(id, static_cast<int>(value), range)),
                             {palette::atPercent(color, 20), color, palette::white, 12, false, 12}, chips);
        // The prefix keeps the names apart when one manifest appears among both the attack and the
        // defence chips.
        chip->setObjectName(QString::fromStdString((attack ? "attackChip_" : "defenseChip_") + id));
        chips->layout()->addWidget(chip);
    }
    column->addWidget(chips);
}

// A section under a bold title, and the column its content goes in.
std::pair<QWidget*, QVBoxLayout*> previewTitledSection(const char* objectName, std::string_view title,
                                                       QWidget* parent) {
    // The column belongs to the section. Callers fill the column and hand back the section, with
    // the title already in first place.
    auto* section = new QWidget(parent);
    section->setObjectName(QString::fromUtf8(objectName));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(previewLabel(deckText(title), 13, palette::white, section, fontWeight::bold));
    return {section, column};
}

QWidget* statsSection(const CardModel& card, const CardStats& stats, QWidget* parent) {
    auto [section, column] = previewTitledSection("previewStats", CardPreviewOverlay::kStatsTitle, parent);
    if (card.hasUnitSubtypes()) {
        QWidget* tags = previewFlow(section);
        tags->setObjectName("previewUnitSubtypes");
        for (const auto& subtype : card.effectiveUnitSubtypes())
            tags->layout()->addWidget(makeTag(QString::fromStdString(subtype).toUpper(),
                                              {deckTone::chipFill, deckTone::chipBorder, deckTone::chipText, 11},
                                              tags));
        column->addWidget(tags);
    }
    QWidget* figures = previewFlow(section, 16);
    // The values are turned into texts up front, so one loop can build the four figures whatever
    // their source types. A card without a visionRange shows 5.
    const struct {
        IconId icon;
        const char* label;
        std::string value;
    } items[] = {
        {IconId::heart, "HP:", std::to_string(stats.hp)},
        {IconId::speedometer, "SPD:", statValueText(stats.speed)},
        {IconId::walking, "MOV:", statValueText(stats.move)},
        {IconId::eye, "VIS:", std::to_string(stats.visionRange.value_or(5))},
    };
    for (const auto& item : items) {
        auto* stat = new QWidget(figures);
        // Drops the colon from the label for the object name: "HP:" gives previewStat_HP.
        stat->setObjectName(QStringLiteral("previewStat_") + QString::fromUtf8(item.label).chopped(1));
        auto* row = new QHBoxLayout(stat);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(new IconBox(item.icon, deckTone::hintText, 16, stat));
        row->addWidget(previewLabel(QString::fromUtf8(item.label), 13, deckTone::hintText, stat));
        auto* value = previewLabel(QString::fromStdString(item.value), 13, palette::white, stat, fontWeight::bold);
        // All four figures use this name, so look it up within its own previewStat_ widget and not
        // from the section.
        value->setObjectName("value");
        row->addWidget(value);
        figures->layout()->addWidget(stat);
    }
    column->addWidget(figures);
    addManifestChips(column, deckText(CardPreviewOverlay::kAttackManifestsTitle), palette::red, stats.manifestAtk(),
                     card, stats, true, section);
    addManifestChips(column, deckText(CardPreviewOverlay::kDefenseManifestsTitle), palette::blue,
                     stats.manifestDef(), card, stats, false, section);
    // A badge needs a hero, a sign on the card and data found for that sign; if one of them is
    // missing, nothing is added.
    if (stats.isHeroUnit && stats.zodiacSign)
        if (const auto sign = ZodiacUtils::getData(*stats.zodiacSign)) column->addWidget(zodiacBadge(*sign, section));
    // Units get a level banner: amber with a medal and a text at the right for heroes, teal with
    // an outlined star and no right text for the others. The hero banner further down tests
    // isHeroUnit alone, so a hero unit gets both.
    if (card.isUnit()) {
        if (stats.isHeroUnit)
            column->addWidget(previewBanner("previewLevel", palette::amber, IconId::medal,
                                            QString::fromStdString(levelBoxText(true, stats.level)),
                                            deckText(kMaxLevelText), section));
        else
            column->addWidget(previewBanner("previewLevel", palette::teal, IconId::starOutline,
                                            QString::fromStdString(levelBoxText(false, stats.level)), {}, section));
    }
    if (stats.isHeroUnit)
        column->addWidget(previewBanner("previewHero", palette::amber, IconId::star,
                                        QString::fromStdString(heroBoxText(stats.heroRank)),
                                        deckText(kCanLevelUpText), section));
    if (stats.itemSlots > 0) {
        PreviewBox* box = previewBox(palette::brown, section, "previewItemSlots");
        // Relies on previewBox() having installed a QVBoxLayout.
        auto* boxColumn = static_cast<QVBoxLayout*>(box->layout());
        boxColumn->addLayout(previewIconRow(
            IconId::storageBox, deckTone::lightBrown,
            previewLabel(QStringLiteral("Item Slots: ") + QString::number(stats.itemSlots), 13, palette::white, box,
                         fontWeight::bold),
            box));
        QWidget* squares = previewFlow(box, 8);
        int i = 0;
        // The squares follow the list that itemSlotTypes() returns, not the raw count. The index
        // numbers the object names from 0: itemSlot_0, itemSlot_1 and so on.
        for (const std::string& type : itemSlotTypes(stats.itemSlots, stats.itemSlotTypes)) {
            const SlotLook look = slotLook(type);
            auto* square = new PreviewBox(look.color, squares, 15);
            square->setObjectName(QStringLiteral("itemSlot_") + QString::number(i++));
            // 36 less the margins of 8 on both sides leaves 20, exactly the icon's size; change
            // these numbers together.
            square->setFixedSize(36, 36);
            auto* inner = new QHBoxLayout(square);
            inner->setContentsMargins(8, 8, 8, 8);
            inner->addWidget(new IconBox(look.icon, look.color, 20, square));
            setPlainToolTip(square, QString::fromStdString(slotToolTip(type)));
            squares->layout()->addWidget(square);
        }
        boxColumn->addWidget(squares);
        column->addWidget(box);
    }
    return section;
}

// "Cost: ..." of an effect: a text as written, anything else as its JSON.
QString previewEffectCost(const Json& cost) {
    // dump() would put quotation marks around a text, so texts are taken out directly. The number
    // 3 comes out as 3 by the second way.
    if (cost.is_string()) return QString::fromStdString(cost.get<std::string>());
    return QString::fromStdString(cost.dump());
}

QWidget* effectsSection(const CardModel& card, QWidget* parent) {
    auto [section, column] = previewTitledSection("previewEffects", CardPreviewOverlay::kEffectsTitle, parent);
    for (const CardEffect& effect : card.effects) {
        PreviewBox* box = previewBox(deckTone::chipBorder, section, "previewEffect");
        auto* top = new QHBoxLayout();
        top->addWidget(makeTag(QString::fromStdString(effect.trigger).toUpper(),
                               {palette::atPercent(palette::purple, 30), palette::purple, palette::purpleAccent, 10},
                               box));
        top->addStretch(1);
        // A cost can be present and still be a JSON null, which counts as no cost; without the
        // second test the label would read "Cost: null".
        if (effect.cost && !effect.cost->is_null())
            top->addWidget(previewLabel(QStringLiteral("Cost: ") + previewEffectCost(*effect.cost), 12,
                                        palette::orangeAccent, box));
        // Goes in before the description, since the box's column stacks its items in the order
        // they are added.
        static_cast<QVBoxLayout*>(box->layout())->addLayout(top);
        box->layout()->addWidget(previewLabel(previewText(effect.description), 13, deckTone::chipText, box,
                                              fontWeight::regular, false, true));
        column->addWidget(box);
    }
    return section;
}

}  // namespace

// The panel accepts the taps on itself, so they never reach the scrim.
class PreviewPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A press on a child that ignores it climbs up to the panel and ends here, so a click on plain
    // text in the panel doesn't count as one on the scrim.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// The card is required. The draft may be null; it is kept as a plain pointer and read again by
// refresh(), so it has to stay alive until setDraft() replaces it or the overlay is gone. Either
// callback may be empty, and its button then does nothing.
CardPreviewOverlay::CardPreviewOverlay(CardPtr card, const DeckDraft* draft, std::function<void()> onClose,
                                       std::function<void()> onAdd, QWidget* parent)
    : QWidget(parent), card_(std::move(card)), draft_(draft), onClose_(std::move(onClose)), onAdd_(std::move(onAdd)) {
    setObjectName("cardPreviewOverlay");
    // Lets the overlay hold keyboard focus, by Tab or click as well as from showEvent(), so that
    // key presses such as Escape arrive here.
    setFocusPolicy(Qt::StrongFocus);
    // Keeps mouse events that the overlay doesn't accept, such as the wheel, from going on to the
    // page behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    // Tests the member because the parameter has already been moved from. refresh() and
    // paintEvent() use card_ without a check and rely on this one.
    if (!card_) throw std::invalid_argument("CardPreviewOverlay: no card to preview");
    const CardModel& c = *card_;

    panel_ = new PreviewPanel(this);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(kPreviewPanelPadding, kPreviewPanelPadding, kPreviewPanelPadding, kPreviewPanelPadding);
    column->setSpacing(kPreviewSectionGap);

    // Header: cost disc, name over the badge row, close cross.
    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    // Aligned to the top so that the disc stays beside the first line when a long name wraps; the
    // closing cross does the same.
    header->addWidget(new CostDisc(c.cost, panel_), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(6);
    auto* name = previewLabel(previewText(c.name), 18, palette::white, panel_, fontWeight::bold, false, true);
    name->setObjectName("previewName");
    titles->addWidget(name);
    QWidget* badges = previewFlow(panel_);
    badges->setObjectName("previewBadges");
    const std::uint32_t typeColour = typeBadgeColor(c.type);
    auto* typeBadge = makeTag(QString::fromStdString(typeBadgeText(c.type)),
                              {palette::atPercent(typeColour, 20), typeColour, previewReadable(typeColour)}, badges);
    typeBadge->setObjectName("previewTypeBadge");
    badges->layout()->addWidget(typeBadge);
    // Copied, since the card is const and the slot type may take its place below.
    std::optional<std::string> subtype = c.subtype;
    // For items and equipment the slot type, when set, wins over the subtype. With neither of them
    // no badge is made.
    if ((c.type == "item" || c.type == "equipment") && c.itemConfig && c.itemConfig->slotType)
        subtype = c.itemConfig->slotType;
    if (subtype) {
        auto* tag = makeTag(QString::fromStdString(formatSubtype(*subtype)),
                            {deckTone::chipFill, palette::grey, deckTone::chipText}, badges);
        tag->setObjectName("previewSubtypeBadge");
        badges->layout()->addWidget(tag);
    }
    const std::uint32_t karmaColour = deckKarmaColor(c.karma);
    auto* karma = makeTag(deckText(karmaBadgeIcon(c.karma)) + QStringLiteral(" ") +
                              QString::fromStdString(karmaBadgeText(c.karma)),
                          {palette::atPercent(karmaColour, 20), karmaColour, previewReadable(karmaColour)}, badges);
    karma->setObjectName("previewKarmaBadge");
    badges->layout()->addWidget(karma);
    // The suit is part of the stats, so a card without stats has no suit badge. Its text uses the
    // suit's colour as it is, unlike the type and karma badges, which lighten theirs.
    if (c.stats && c.stats->suit) {
        const std::uint32_t suitColour = getSuitColor(*c.stats->suit);
        auto* suit = makeTag(deckText(suitBadgeText(*c.stats->suit)),
                             {palette::atPercent(suitColour, 20), suitColour, suitColour, 13}, badges);
        suit->setObjectName("previewSuitBadge");
        badges->layout()->addWidget(suit);
    }
    titles->addWidget(badges);
    header->addLayout(titles, 1);
    auto* cross = new PaintedButton({}, iconButtonLook(IconId::close, palette::white, 22), panel_);
    cross->setObjectName("previewCloseButton");
    connect(cross, &QAbstractButton::clicked, this, &CardPreviewOverlay::requestClose);
    header->addWidget(cross, 0, Qt::AlignTop);
    column->addLayout(header);

    // Body.
    body_ = new QScrollArea(panel_);
    body_->setObjectName("previewBody");
    // Makes the content follow the viewport's width, so long texts wrap and grow downwards; the
    // horizontal bar can then stay off.
    body_->setWidgetResizable(true);
    body_->setFrameShape(QFrame::NoFrame);
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget();
    content->setObjectName("previewBodyContent");
    content->setAutoFillBackground(false);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(kPreviewSectionGap);
    sections->addWidget(new ArtSection(c, content));
    auto* description = previewLabel(previewText(c.description), 14, deckTone::chipText, content, fontWeight::regular,
                                     false, true);
    description->setObjectName("previewDescription");
    sections->addWidget(description);
    // An empty flavour text is treated like a missing one, so it leaves no blank gap between
    // sections.
    if (c.flavorText && !c.flavorText->empty()) {
        auto* flavour = previewLabel(previewText(*c.flavorText), 13, deckTone::hintText, content, fontWeight::regular,
                                     true, true);
        flavour->setObjectName("previewFlavour");
        sections->addWidget(flavour);
    }
    // A free cost gets no box, just like a missing one.
    if (c.castCost && !c.castCost->isFreeCost()) {
        const SectionLook look = castCostLook(c.castCost->type);
        PreviewBox* box = previewBox(look.color, content, "previewCastCost");
        static_cast<QVBoxLayout*>(box->layout())
            ->addLayout(previewIconRow(look.icon, look.color,
                                       previewLabel(deckText(kCastCostTitle), 12, look.color, box, fontWeight::bold),
                                       box));
        box->layout()->addWidget(previewLabel(QString::fromStdString(c.castCost->displayString()), 13,
                                              palette::white, box, fontWeight::regular, false, true));
        sections->addWidget(box);
    }
    if (c.stats) sections->addWidget(statsSection(c, *c.stats, content));
    if (!c.effects.empty()) sections->addWidget(effectsSection(c, content));
    if (c.isSocket()) {
        // Keeps three cases apart: one-shot, not one-shot, and no socket config at all, which is
        // passed on as an empty optional and not as false.
        const SocketKindLook look = socketKindLook(c.socketConfig ? std::optional<bool>(c.socketConfig->oneShot)
                                                                  : std::nullopt);
        PreviewBox* box = previewBox(palette::cyan, content, "previewSocket");
        static_cast<QVBoxLayout*>(box->layout())
            ->addLayout(previewIconRow(look.icon, palette::cyan,
                                       previewLabel(deckText(look.title), 13, palette::cyan, box, fontWeight::bold),
                                       box));
        box->layout()->addWidget(previewLabel(deckText(look.description), 12, deckTone::chipText, box,
                                              fontWeight::regular, false, true));
        sections->addWidget(box);
    }
    // Takes up surplus height, so short content stays at the top and its sections aren't
    // stretched.
    sections->addStretch(1);
    // The scroll area takes ownership of the content. The call also switches on the content's
    // autoFillBackground, so the flag has to be cleared after it, not just before.
    body_->setWidget(content);
    // The scroll area paints what it holds opaque; the panel's fill shows through instead.
    content->setAutoFillBackground(false);
    body_->viewport()->setAutoFillBackground(false);
    body_->setStyleSheet(slimScrollBarStyle());
    // The body alone has a stretch, so it takes the height that the header and footer leave.
    column->addWidget(body_, 1);

    // Footer.
    auto* footer = new QHBoxLayout();
    footer->setSpacing(8);
    // Made empty; refresh() fills it in, or hides it when there is no draft.
    countLabel_ = previewLabel({}, 13, deckTone::chipText, panel_, fontWeight::medium);
    countLabel_->setObjectName("previewInDeck");
    footer->addWidget(countLabel_);
    footer->addStretch(1);
    ButtonLook closeLook;
    closeLook.fill = palette::transparent;
    closeLook.borderColor = deckTone::chipBorder;
    closeLook.borderWidth = 1;
    closeLook.textColor = deckTone::chipText;
    auto* closeButton = new PaintedButton(deckText(kCloseText), closeLook, panel_);
    closeButton->setObjectName("previewFooterCloseButton");
    connect(closeButton, &QAbstractButton::clicked, this, &CardPreviewOverlay::requestClose);
    footer->addWidget(closeButton);
    ButtonLook addLook;
    addLook.fill = palette::green;
    addLook.icon = IconId::plus;
    addButton_ = new PaintedButton(deckText(kAddToDeckText), addLook, panel_);
    addButton_->setObjectName("previewAddButton");
    keepIconButtonTextWhole(addButton_);
    // Adding is the owner's work. The count and the button change on the next refresh() or
    // setDraft(), so the owner has to call one of them after changing the draft.
    connect(addButton_, &QAbstractButton::clicked, this, [this] {
        if (onAdd_) onAdd_();
    });
    footer->addWidget(addButton_);
    column->addLayout(footer);

    // Without a parent there is nothing to cover or follow, and whoever shows the overlay has to
    // size it.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    // Comes last because it writes to the count label and the add button, which have to exist by
    // now.
    refresh();
}

CardPreviewOverlay::~CardPreviewOverlay() = default;

// Null is allowed and puts the footer in its state without a draft.
void CardPreviewOverlay::setDraft(const DeckDraft* draft) {
    draft_ = draft;
    refresh();
}

// Brings the footer in line with the draft; the rest of the panel depends on the card alone and
// stays as built.
void CardPreviewOverlay::refresh() {
    const std::int64_t copies = draft_ ? draft_->getCardCount(card_->id) : 0;
    const std::int64_t limit = DeckDraft::copyLimit(*card_);
    countLabel_->setVisible(draft_ != nullptr);
    countLabel_->setText(draft_ ? QString::fromStdString(inDeckText(copies, limit)) : QString());
    // Without a draft there is no limit to reach, so adding stays possible. With a limit of 4, the
    // button is green at 3 copies, and grey and disabled at 4.
    const bool canAdd = !draft_ || copies < limit;
    // Changes a copy of the current look, so the icon and the other settings survive the new fill.
    ButtonLook look = addButton_->look();
    look.fill = canAdd ? palette::green : palette::grey;
    addButton_->setLook(look);
    addButton_->setEnabled(canAdd);
}

// In the overlay's own coordinates, so it can be compared with mouse positions and painted around
// directly.
QRect CardPreviewOverlay::panelRect() const { return panel_->geometry(); }

void CardPreviewOverlay::layoutPanel() {
    // The margin comes off both sides, and the outer max keeps a very small overlay from giving a
    // negative size.
    const int width = std::max(0, std::min(kMaxPanelWidth, this->width() - 2 * kPanelMargin));
    const int room = std::max(0, std::min(kMaxPanelHeight, height() - 2 * kPanelMargin));
    // As tall as the content asks, up to the room there is; the body scrolls
    // beyond that.
    auto* column = panel_->layout();
    int wanted = room;
    if (width > 0) {
        const int inner = width - 2 * kPreviewPanelPadding;
        // The body is measured through its content's layout at the width the text will really
        // have, because wrapped labels get taller as they get narrower.
        const int bodyHeight = body_->widget()->layout()->totalHeightForWidth(inner);
        // What the header, footer, gaps and margins need: the whole column less the body's own
        // hint, which says little about the content. With a column of 420, a hint of 200 and
        // content 700 high, this is 220 and the panel wants 920; if the room is 600, it gets 600
        // and the body scrolls.
        const int others = column->totalHeightForWidth(width) - body_->sizeHint().height();
        wanted = others + bodyHeight;
    }
    const int h = std::min(room, wanted);
    panel_->setGeometry((this->width() - width) / 2, (height() - h) / 2, width, h);
}

// Paints the panel's box here, behind the panel widget, which paints nothing itself. The glow
// reaches beyond the panel's edges and would be cut off if the panel drew it.
void CardPreviewOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), argbColor(palette::atPercent(palette::black, kScrimPercent)));
    const std::uint32_t karma = deckKarmaColor(card_->karma);
    BoxStyle style;
    style.fill = QBrush(argbColor(deckTone::panelFill));
    style.borderWidth = 2;
    style.borderColor = karma;
    style.radii = CornerRadii::all(kPreviewPanelRadius);
    BoxShadow glow;
    glow.color = palette::atPercent(karma, kPreviewGlowPercent);
    glow.blurRadius = 20;
    glow.spread = 2;
    style.shadows = {glow};
    paintBox(painter, QRectF(panelRect()), style);
}

void CardPreviewOverlay::mousePressEvent(QMouseEvent* event) {
    // Remembers whether the press began on the scrim; the release alone doesn't close the overlay.
    scrimPressed_ = event->button() == Qt::LeftButton && !panelRect().contains(event->position().toPoint());
    event->accept();
}

void CardPreviewOverlay::mouseReleaseEvent(QMouseEvent* event) {
    // Both press and release must be with the left button and outside the panel, so a drag that
    // ends over the panel leaves the overlay open.
    const bool tap = scrimPressed_ && event->button() == Qt::LeftButton &&
                     !panelRect().contains(event->position().toPoint());
    scrimPressed_ = false;
    event->accept();
    // The callback comes last, after the flag is reset and the event accepted, so nothing here
    // touches the overlay once the owner has been told to close it.
    if (tap) requestClose();
}

// Escape is the overlay's own while it is open, not the page's way back.
bool CardPreviewOverlay::event(QEvent* event) {
    // Qt sends ShortcutOverride before it tries shortcuts. Accepting it makes Escape arrive as an
    // ordinary key press in keyPressEvent(); otherwise a shortcut on Escape could take the key
    // first.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CardPreviewOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        requestClose();
        return;
    }
    // Other keys get QWidget's default handling, which ignores them and lets them go on to the
    // parent.
    QWidget::keyPressEvent(event);
}

void CardPreviewOverlay::resizeEvent(QResizeEvent*) { layoutPanel(); }

// Raises the overlay above its siblings, lays the panel out even if no resize came before, and
// takes the focus that Escape depends on.
void CardPreviewOverlay::showEvent(QShowEvent*) {
    raise();
    layoutPanel();
    setFocus(Qt::OtherFocusReason);
}

bool CardPreviewOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The new geometry leads to resizeEvent() and so to layoutPanel(), which centres the panel
    // again. The event isn't swallowed, so the parent still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Where the cross, the footer button, a tap on the scrim and Escape all meet. It just tells the
// owner, who has to hide or delete the overlay; with no callback it stays open.
void CardPreviewOverlay::requestClose() {
    if (onClose_) onClose_();
}

}  // namespace veyra
