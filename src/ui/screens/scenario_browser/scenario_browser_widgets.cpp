/*
 * Turns scenario tags, categories and start phases into colours, icons and texts, and builds the
 * browser's chips, badges and cards from them. The category and tag chip looks both go through
 * filterChipLook, so they share one set of measures and differ in colours, weight and check mark.
 * A ScenarioCard takes its colour from the category and makes one tagBadge for each tag
 * getScenarioTags returns. Its child widgets let mouse events through to the card, which is the
 * actual button and paints only the background itself.
 */
#include "ui/screens/scenario_browser/scenario_browser_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/text/fitted_text.h"
#include "ui/kit/widgets/flow_layout.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace scenariolook {

namespace {

// The order here is the listing order. A new tag needs an entry here, a larger array size and a
// case in tagLook; raising the size alone would fill the last slot with the enumerator of value 0.
constexpr std::array<ScenarioTag, 8> kAllTags = {
    ScenarioTag::battlePhase, ScenarioTag::mainPhase, ScenarioTag::aiActive,   ScenarioTag::scriptedAI,
    ScenarioTag::hasItems,    ScenarioTag::hasSockets, ScenarioTag::hasUnits, ScenarioTag::sandbox,
};

}  // namespace

// The span points into an array that lives as long as the program, so callers may keep it.
std::span<const ScenarioTag> allTags() { return kAllTags; }

TagLook tagLook(ScenarioTag tag) {
    switch (tag) {
        case ScenarioTag::battlePhase: return {"Battle Phase", palette::red, IconId::flash};
        case ScenarioTag::mainPhase: return {"Main Phase", palette::blue, IconId::play};
        case ScenarioTag::aiActive: return {"AI Active", palette::orange, IconId::robot};
        case ScenarioTag::scriptedAI: return {"Scripted AI", palette::cyan, IconId::code};
        case ScenarioTag::hasItems: return {"Has Items", palette::brown, IconId::backpack};
        case ScenarioTag::hasSockets: return {"Has Sockets", palette::purple, IconId::stars};
        case ScenarioTag::hasUnits: return {"Has Units", palette::green, IconId::group};
        case ScenarioTag::sandbox: return {"Sandbox", palette::teal, IconId::flask};
    }
    // Reached only by a value without a case above; it gives an empty text in grey rather than
    // undefined behaviour.
    return {"", palette::grey, IconId::flask};
}

// The comparison is case-sensitive, so "item system" would get the fallback teal and not brown.
// getCategoryIcon tests the same four texts, and a new or renamed category has to be changed in
// both.
std::uint32_t getCategoryColor(const std::string& category) {
    if (category == "Multi-Attack") return palette::orange;
    if (category == "Item System") return palette::brown;
    if (category == "Scripted AI") return palette::cyan;
    if (category == "Battle Abilities") return palette::amber;
    return palette::teal;
}

IconId getCategoryIcon(const std::string& category) {
    if (category == "Multi-Attack") return IconId::flash;
    if (category == "Item System") return IconId::backpack;
    if (category == "Scripted AI") return IconId::robot;
    if (category == "Battle Abilities") return IconId::bolt;
    return IconId::flask;
}

IconId scenarioIcon(const ScenarioDefinition& scenario) {
    // Looks for lowercase "battle" anywhere in the phase's name, so each phase whose name contains
    // it gets the flash. Renaming phase values can change the icon without any compile error.
    return valueName(scenario.startPhase).find("battle") != std::string_view::npos ? IconId::flash : IconId::flask;
}

}  // namespace scenariolook

// ---- chips ----

namespace {

constexpr int kChipHeight = 32;
constexpr int kChipPad = 12;
constexpr int kChipIcon = 16;
constexpr int kChipGap = 6;

// Holds what the filter chips have in common, so selecting one changes its colours, weight and
// check mark but not its height, padding or icon size.
ChipLook filterChipLook(std::uint32_t fill, std::uint32_t border, std::uint32_t content, bool bold, bool check) {
    ChipLook look;
    look.fill = fill;
    look.border = border;
    look.content = content;
    look.font = kitFont(KitFamily::sans, 13, bold ? fontWeight::bold : fontWeight::regular);
    look.check = check;
    look.height = kChipHeight;
    look.boxInset = 0.5;
    look.padding = kChipPad;
    look.iconSize = kChipIcon;
    look.gap = kChipGap;
    return look;
}

}  // namespace

ChipLook categoryChipLook(std::uint32_t color, bool selected) {
    // The category's colour shows only while the chip is selected: a 30 percent fill under a
    // full-strength border, with bold text. An idle chip ignores `color` and looks the same for
    // each category.
    if (selected) return filterChipLook(palette::atPercent(color, 30), color, color, true, true);
    return filterChipLook(scenariolook::kChipIdle, palette::transparent, palette::lightGreyText, false, false);
}

ChipLook tagChipLook(std::uint32_t color, bool selected) {
    // Fainter than a selected category chip, with a 20 percent fill, a 50 percent border and
    // regular weight, so the two rows can be told apart.
    if (selected) return filterChipLook(palette::atPercent(color, 20), palette::atPercent(color, 50), color, false, true);
    return filterChipLook(scenariolook::kTagChipIdle, palette::transparent, palette::grey, false, false);
}

Chip* makeFilterChip(const QString& text, std::optional<IconId> icon, QWidget* parent) {
    auto* chip = new Chip(text, icon, categoryChipLook(palette::grey, false), parent);
    // Size and weight must match the selected face in filterChipLook, the widest text a chip
    // shows. If that font changes and this one does not, the reserved width no longer fits the
    // text.
    chip->setMeasureFont(kitFont(KitFamily::sans, 13, fontWeight::bold));
    return chip;
}

// ---- cards ----

namespace {

constexpr int kSquare = 48;
constexpr int kSquareIcon = 28;
constexpr int kPlayIcon = 32;
constexpr int kBadgeIcon = 12;

// Children of a card leave its clicks to the card.
template <class W>
W* passive(W* widget) {
    // The attribute also covers the widget's own children, so the icon and label inside a badge
    // need no call of their own. Returning the pointer with its own type lets the call wrap a
    // `new` expression.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

}  // namespace

QWidget* tagBadge(ScenarioTag tag, QWidget* parent) {
    const scenariolook::TagLook look = scenariolook::tagLook(tag);
    auto* badge = new PaintedBox(palette::atPercent(look.color, 20), palette::atPercent(look.color, 40), 1, 4, parent);
    badge->setObjectName("tagBadge");
    // Lets the badge's text be read from the box itself, without searching for the label inside
    // it.
    badge->setProperty("text", QString::fromUtf8(look.text));
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    row->addWidget(new IconBox(look.icon, look.color, kBadgeIcon, badge));
    auto* text = new PlainLabel(QString::fromUtf8(look.text), badge);
    text->setFont(kitFont(KitFamily::sans, 10, fontWeight::medium));
    text->setTextColor(look.color);
    row->addWidget(text);
    return badge;
}

// The scenario is dereferenced straight away, so it must not be null. Texts, colours and tags are
// read once here; later changes to the scenario do not reach a card already built.
ScenarioCard::ScenarioCard(const ScenarioPtr& scenario, QWidget* parent) : QAbstractButton(parent), scenario_(scenario) {
    setObjectName(QString::fromStdString("scenarioCard_" + scenario->id));
    setCursor(Qt::PointingHandCursor);
    // The card takes the keyboard focus through Tab but not through a click.
    setFocusPolicy(Qt::TabFocus);
    // The button's own text is never painted, as paintEvent draws only the background; the visible
    // name is the label made below.
    setText(QString::fromStdString(scenario->name));
    const std::uint32_t color = scenariolook::getCategoryColor(scenario->category);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* square = passive(new PaintedBox(palette::atPercent(color, 20), 0, 0, 8, this));
    square->setObjectName("scenarioIcon");
    square->setFixedSize(kSquare, kSquare);
    auto* squareRow = new QHBoxLayout(square);
    squareRow->setContentsMargins(0, 0, 0, 0);
    // The 28 pixel icon is centred in the 48 pixel square, which leaves 10 on each side.
    squareRow->addWidget(passive(new IconBox(scenariolook::scenarioIcon(*scenario), color, kSquareIcon, square)), 0,
                         Qt::AlignCenter);
    // Held at the top, so the square stays level with the name when the description or wrapped
    // tags make the card taller. The play mark is centred on the height instead.
    row->addWidget(square, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* name = passive(new PlainLabel(QString::fromStdString(scenario->name), this));
    name->setObjectName("scenarioName");
    name->setFont(kitFont(KitFamily::sans, 15, fontWeight::bold));
    name->setTextColor(palette::white);
    column->addWidget(name);
    auto* description = passive(new FittedText(FittedText::Fit::elide, 2, this));
    description->setText(QString::fromStdString(scenario->description));
    description->setLook(kitFont(KitFamily::sans, 12), palette::lightGreyText, Qt::AlignLeft | Qt::AlignTop);
    // It takes the row's width, whatever its text's length.
    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The ignored width hint would let the layout squeeze the text to nothing, so this sets a
    // floor.
    description->setMinimumWidth(40);
    description->setObjectName("scenarioDescription");
    column->addWidget(description);
    auto* tags = passive(new QWidget(this));
    tags->setObjectName("scenarioTags");
    auto* flow = new FlowLayout(tags, 6, 4);
    flow->setContentsMargins(0, 4, 0, 0);
    for (const ScenarioTag tag : getScenarioTags(*scenario)) flow->addWidget(passive(tagBadge(tag, tags)));
    column->addWidget(tags);
    // The column alone stretches, which pushes the play mark to the card's right edge.
    row->addLayout(column, 1);

    auto* play = passive(new IconBox(IconId::playCircle, scenariolook::kPlay, kPlayIcon, this));
    play->setObjectName("playMark");
    row->addWidget(play, 0, Qt::AlignVCenter);
    // A button's children would draw their text in its button-text role.
    for (auto* label : findChildren<PlainLabel*>()) label->setForegroundRole(QPalette::WindowText);
}

void ScenarioCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = QColor::fromRgba(scenariolook::kCard);
    // Pressed is tested before hovered, because the pointer is normally over the card during a
    // press too. The card's grey of 44 rises to about 57 when pressed and about 50 when hovered.
    if (isDown()) fill = fill.lighter(130);
    else if (underMouse()) fill = fill.lighter(115);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

}  // namespace veyra
