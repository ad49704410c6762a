/*
 * Turns one filter state into everything the scenario page shows. Chips, the search field and the
 * clear buttons change filter_ and then call refresh(), which restyles the chips, rewrites the
 * count and rebuilds the cards only when the passing scenarios differ from those already listed.
 * The constructor makes the widgets first and refreshes last, because refresh() uses them without
 * null checks. A click on a card leads to launchScenario(), which asks the injected maker for a
 * page and hands it to the Navigator. The help dialog stands apart and leaves the filter alone.
 */
#include "ui/screens/scenario_browser/scenario_test_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "scenarios/scenario_library.h"
#include "ui/screens/scenario_browser/scenario_browser_widgets.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/navigator.h"

namespace veyra {

namespace {

using namespace scenariolook;

// Side margin shared by the filter panel, the count row and the list, so that their edges line up.
constexpr int kInset = 16;
// chipRow() adds 6 for the bar, making 46, and its layout margins take 4 above and 10 below, which
// leaves 32 pixels for a chip.
constexpr int kChipRowHeight = 40;
constexpr int kHelpWidth = 440;

// The label belongs to `parent`. Without a `name` its objectName stays unset, as for the number
// inside a section's badge.
PlainLabel* browserLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                         const char* name = nullptr) {
    auto* label = new PlainLabel(text, parent);
    if (name) label->setObjectName(name);
    label->setFont(kitFont(KitFamily::sans, size, weight));
    label->setTextColor(color);
    return label;
}

// A text button with an icon in front, both in `color`, on no fill.
PaintedButton* browserTextButton(const QString& text, IconId icon, std::uint32_t color, double textSize,
                                 double iconSize, const char* name, QWidget* parent) {
    ButtonLook look;
    look.fill = palette::transparent;
    look.textColor = color;
    look.icon = icon;
    look.iconSize = iconSize;
    look.iconGap = 4;
    look.fontPixelSize = textSize;
    look.padding = QMargins(8, 4, 8, 4);
    auto* button = new PaintedButton(text, look, parent);
    button->setObjectName(name);
    // The kit's hint for an icon and a text is a few pixels short of what it
    // paints, which would cut the text.
    button->setMinimumWidth(button->sizeHint().width() + 12);
    return button;
}

// Thin grey bars on the dark page, in place of the platform's light ones.
void thinScrollBars(QScrollArea* area) {
    // The sheets go on the bars themselves, because one set on the area would cascade to the
    // widgets inside it. The zero-sized add-line and sub-line parts remove the arrow buttons.
    area->horizontalScrollBar()->setStyleSheet(
        "QScrollBar:horizontal { background: transparent; height: 6px; margin: 0; }"
        "QScrollBar::handle:horizontal { background: #616161; border-radius: 3px; min-width: 24px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }");
    area->verticalScrollBar()->setStyleSheet(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #616161; border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
}

// A scroll area that shows what lies beneath it: the page's gradient.
QScrollArea* seeThroughScrollArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's size, so that cards stretch to the page's width and
    // the stretch items inside the layouts have room to take up.
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    // The viewport is a widget of its own with its own fill, so clearing the flag on the area
    // alone would still hide the gradient.
    area->viewport()->setAutoFillBackground(false);
    thinScrollBars(area);
    return area;
}

// Puts `content` into `area` without the fill that setWidget gives it.
void setSeeThroughContent(QScrollArea* area, QWidget* content) {
    // The order matters: setWidget turns autoFillBackground on, so clearing the flag before it
    // would be undone. The area also becomes the owner of `content`.
    area->setWidget(content);
    content->setAutoFillBackground(false);
}

// A row of chips that scrolls sideways and never shows a vertical bar.
QScrollArea* chipRow(const char* name, QWidget* parent, QHBoxLayout** row) {
    // `row` is an out parameter: it receives the layout that callers fill with chips afterwards.
    // The layout's parentWidget() is the content widget, which callers use as the parent of those
    // chips.
    auto* area = seeThroughScrollArea(parent);
    area->setObjectName(name);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Room for the chips and, under them, the thin bar.
    area->setFixedHeight(kChipRowHeight + 6);
    // Starts without a parent and gets its layout before it goes into the area. QScrollArea needs
    // that order, since content whose layout is added later may stay invisible.
    auto* content = new QWidget;
    *row = new QHBoxLayout(content);
    (*row)->setContentsMargins(0, 4, 0, 10);
    (*row)->setSpacing(8);
    setSeeThroughContent(area, content);
    return area;
}

// The translucent panel behind the search field and the chip rows, with a
// thin light line along its foot.
class FilterPanel : public QWidget {
public:
    explicit FilterPanel(QWidget* parent) : QWidget(parent) { setObjectName("filterPanel"); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // fromRgba keeps the alpha byte, which QColor's constructor from a QRgb would drop,
        // turning the panel opaque. The foot line is blended over this fill, so it has to be drawn
        // second.
        painter.fillRect(rect(), QColor::fromRgba(kFilterPanel));
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(kFilterPanelEdge));
    }
};

// Icon, name and badge take the category's one colour, the badge's fill at 20 percent of it. The
// trailing stretch keeps them together at the left.
QWidget* sectionHeader(const std::string& category, int count, QWidget* parent) {
    const std::uint32_t color = getCategoryColor(category);
    auto* header = new QWidget(parent);
    header->setObjectName("sectionHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);
    auto* icon = new IconBox(getCategoryIcon(category), color, 22, header);
    icon->setObjectName("sectionIcon");
    row->addWidget(icon);
    row->addWidget(browserLabel(QString::fromStdString(category), 18, fontWeight::bold, color, header, "sectionName"));
    auto* badge = new PaintedBox(palette::atPercent(color, 20), 0, 0, 10, header);
    badge->setObjectName("sectionCount");
    // The number is also kept as a dynamic property, so it can be read from the named badge
    // without searching for the unnamed label inside it.
    badge->setProperty("text", QString::number(count));
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(8, 2, 8, 2);
    badgeRow->addWidget(browserLabel(QString::number(count), 12, fontWeight::bold, color, badge));
    row->addWidget(badge);
    row->addStretch(1);
    return header;
}

}  // namespace

ScenarioTestScreen::ScenarioTestScreen(const ScreenServices& services, ScenarioPageMaker makeScenarioPage,
                                       QWidget* parent)
    : QWidget(parent), services_(services), makeScenarioPage_(std::move(makeScenarioPage)) {
    // The callback runs refresh(), which needs the widgets made further down, so it must not fire
    // before the constructor has finished. The destructor takes the connection back.
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    setObjectName("scenarioTestScreen");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new AppBar(QString::fromUtf8(kTitle), palette::white, kTopBar, this);
    clearFiltersButton_ =
        appBar_->addIconButton(IconId::clearAll, QString::fromUtf8(kClearFilters), QStringLiteral("clearFiltersButton"));
    connect(clearFiltersButton_, &QAbstractButton::clicked, this, [this] { clearFilters(); });
    auto* help =
        appBar_->addIconButton(IconId::helpOutline, QString::fromUtf8(kAboutScenarios), QStringLiteral("helpButton"));
    connect(help, &QAbstractButton::clicked, this, [this] { showHelpDialog(); });
    column->addWidget(appBar_);

    buildFilterPanel(column);

    auto* countRow = new QHBoxLayout;
    countRow->setContentsMargins(kInset, 8, kInset, 4);
    // Starts empty; refresh() writes the text. Its stretch of 1 pushes the clear button to the
    // right edge.
    countLine_ = browserLabel({}, 13, fontWeight::regular, palette::lightGreyText, this, "countLine");
    countRow->addWidget(countLine_, 1);
    countClear_ = browserTextButton(QString::fromUtf8(kClear), IconId::close, palette::lightGreyText, 13, 14,
                                    "countClearButton", this);
    connect(countClear_, &QAbstractButton::clicked, this, [this] { clearFilters(); });
    countRow->addWidget(countClear_);
    column->addLayout(countRow);

    // Holds the card list and the empty view on top of each other. refresh() picks which of the
    // two is seen.
    results_ = new QStackedWidget(this);
    list_ = seeThroughScrollArea(results_);
    list_->setObjectName("scenarioList");
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    results_->addWidget(list_);

    emptyView_ = new QWidget(results_);
    emptyView_->setObjectName("emptyView");
    auto* empty = new QVBoxLayout(emptyView_);
    // This stretch and the equal one after the button keep the message vertically centred.
    empty->addStretch(1);
    empty->addWidget(new IconBox(IconId::searchOff, palette::grey, 64, emptyView_), 0, Qt::AlignHCenter);
    auto* noMatches = browserLabel(QString::fromUtf8(kNoMatches), 18, fontWeight::bold, palette::lightGreyText,
                                   emptyView_, "emptyTitle");
    noMatches->setAlignment(Qt::AlignCenter);
    empty->addWidget(noMatches);
    auto* adjust = browserLabel(QString::fromUtf8(kTryAdjusting), 14, fontWeight::regular, palette::grey, emptyView_,
                                "emptyHint");
    adjust->setAlignment(Qt::AlignCenter);
    empty->addWidget(adjust);
    auto* emptyClear = browserTextButton(QString::fromUtf8(kClearFilters), IconId::clearAll, palette::purpleAccent, 14,
                                         18, "emptyClearButton", emptyView_);
    connect(emptyClear, &QAbstractButton::clicked, this, [this] { clearFilters(); });
    empty->addWidget(emptyClear, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    results_->addWidget(emptyView_);
    column->addWidget(results_, 1);

    // Has to stay last: it reads the widgets made above. It also builds the first list.
    refresh();
}

// The body runs before any member is destroyed, so the callback is disconnected while everything
// refresh() touches still exists.
ScenarioTestScreen::~ScenarioTestScreen() { disconnectFullscreenAware(); }

// Meant to run once, from the constructor: it appends to categoryChips_ and tagChips_, so a second
// call would leave the first chips in both lists.
void ScenarioTestScreen::buildFilterPanel(QVBoxLayout* column) {
    auto* panel = new FilterPanel(this);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(kInset, 12, kInset, 8);
    inner->setSpacing(6);

    auto* field = new PaintedBox(palette::atPercent(palette::white, 8), palette::atPercent(palette::white, 15), 1, 12,
                                 panel);
    field->setObjectName("searchBox");
    field->setFixedHeight(44);
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(12, 0, 4, 0);
    fieldRow->setSpacing(8);
    fieldRow->addWidget(new IconBox(IconId::search, palette::grey, 20, field));
    searchField_ = new QLineEdit(field);
    searchField_->setObjectName("searchField");
    searchField_->setFrame(false);
    searchField_->setPlaceholderText(QString::fromUtf8(kSearchHint));
    searchField_->setFont(kitFont(KitFamily::sans, 15));
    QPalette colours = searchField_->palette();
    // A transparent base lets the fill of the box around the field show through. With the frame
    // off as well, only the box's own edge is seen.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Qt::white);
    colours.setColor(QPalette::PlaceholderText, QColor::fromRgba(palette::grey));
    searchField_->setPalette(colours);
    searchField_->setAttribute(Qt::WA_MacShowFocusRect, false);
    fieldRow->addWidget(searchField_, 1);
    ButtonLook crossLook;
    crossLook.fill = palette::transparent;
    crossLook.textColor = palette::grey;
    crossLook.icon = IconId::close;
    crossLook.padding = QMargins(8, 8, 8, 8);
    searchClear_ = new PaintedButton({}, crossLook, field);
    searchClear_->setObjectName("searchClearButton");
    fieldRow->addWidget(searchClear_);
    // textEdited reports only what the user types. Changes made by code, such as clear(), do not
    // emit it, so whoever clears the field must also update the filter.
    connect(searchField_, &QLineEdit::textEdited, this, [this](const QString& text) { setSearch(text); });
    connect(searchClear_, &QAbstractButton::clicked, this, [this] {
        // clear() does not reach setSearch by itself, hence the explicit call after it. Without
        // that the field would look empty while the old query still narrowed the list.
        searchField_->clear();
        setSearch({});
    });
    inner->addWidget(field);

    QHBoxLayout* categories = nullptr;
    inner->addWidget(chipRow("categoryChips", panel, &categories));
    // Makes one chip, with nullopt standing for the "All" chip. The pair stored in categoryChips_
    // lets refresh() match each chip to its category; the pointer there does not own the chip.
    const auto addCategory = [this, categories](const std::optional<std::string>& category) {
        auto* chip = makeFilterChip(category ? QString::fromStdString(*category) : QString::fromUtf8(kAll), std::nullopt,
                                    categories->parentWidget());
        chip->setObjectName("categoryChip");
        categories->addWidget(chip);
        categoryChips_.emplace_back(category, chip);
        // The handler holds its own copy of `category`, since the parameter is a reference that
        // ends with this call. A click on another chip replaces the choice, and "All" passes
        // nullopt whatever is chosen, so clicking it twice changes nothing.
        connect(chip, &QAbstractButton::clicked, this, [this, category] {
            // The chosen chip again goes back to every category.
            selectCategory(category && filter_.selectedCategory == category ? std::nullopt : category);
        });
    };
    // Added ahead of the library's categories so that it stands first in the row.
    addCategory(std::nullopt);
    for (const std::string& category : ScenarioLibrary::categories()) addCategory(category);
    categories->addStretch(1);

    QHBoxLayout* tags = nullptr;
    inner->addWidget(chipRow("tagChips", panel, &tags));
    for (const ScenarioTag tag : allTags()) {
        const TagLook look = tagLook(tag);
        auto* chip = makeFilterChip(QString::fromUtf8(look.text), look.icon, tags->parentWidget());
        chip->setObjectName("tagChip");
        tags->addWidget(chip);
        // refresh() walks these pairs to restyle the chips. Unlike categories, tags are switched
        // one by one, so several chips can be lit together.
        tagChips_.emplace_back(tag, chip);
        connect(chip, &QAbstractButton::clicked, this, [this, tag] { toggleTag(tag); });
    }
    tags->addStretch(1);
    column->addWidget(panel);
}

// ---- filter state ----

void ScenarioTestScreen::setSearch(const QString& text) {
    // Kept as typed, converted to UTF-8; nothing is trimmed here.
    filter_.searchQuery = text.toStdString();
    refresh();
}

// Sets the category and does not toggle it: passing the current one again keeps it. Going back to
// all categories on a second click is decided in the chip's handler.
void ScenarioTestScreen::selectCategory(const std::optional<std::string>& category) {
    filter_.selectedCategory = category;
    refresh();
}

void ScenarioTestScreen::toggleTag(ScenarioTag tag) {
    // erase returns how many entries it removed. A result of 0 means the tag was not chosen, so it
    // is inserted; otherwise the erase has already switched it off.
    if (!filter_.selectedTags.erase(tag)) filter_.selectedTags.insert(tag);
    refresh();
}

void ScenarioTestScreen::clearFilters() {
    // refresh() never writes to the field, so it is emptied by hand. This does not trigger
    // setSearch, and the whole reset costs a single refresh.
    searchField_->clear();
    filter_ = ScenarioFilter{};
    refresh();
}

// ---- what the page shows ----

void ScenarioTestScreen::refresh() {
    // Both clear-all buttons follow the whole filter, while the cross in the search field follows
    // the query alone.
    const bool active = filter_.isActive();
    clearFiltersButton_->setVisible(active);
    countClear_->setVisible(active);
    searchClear_->setVisible(!filter_.searchQuery.empty());
    for (const auto& [category, chip] : categoryChips_) {
        // Two empty optionals compare equal, so the "All" chip, stored with nullopt, counts as
        // selected exactly when no category is chosen.
        const bool selected = filter_.selectedCategory == category;
        chip->setLook(categoryChipLook(category ? getCategoryColor(*category) : kAllChip, selected), selected);
    }
    for (const auto& [tag, chip] : tagChips_) {
        const bool selected = filter_.selectedTags.count(tag) > 0;
        chip->setLook(tagChipLook(tagLook(tag).color, selected), selected);
    }

    const std::vector<ScenarioPtr>& all = ScenarioLibrary::scenarios();
    std::vector<ScenarioPtr> passing = filter_.filterScenarios(all);
    // Reads like "3 of 12 scenarios". It must come before the move below, after which the size of
    // `passing` can no longer be relied on.
    countLine_->setText(QString::number(passing.size()) + QString::fromUtf8(kCountOf) + QString::number(all.size()) +
                        QString::fromUtf8(kCountSuffix));
    // An unchanged result keeps its cards, for example when one more typed letter excludes
    // nothing. listBuilt_ covers the first call: passing_ starts empty, so a first result with no
    // scenarios would otherwise look unchanged and build nothing.
    if (!listBuilt_ || passing != passing_) {
        passing_ = std::move(passing);
        buildList();
    }
    // passing_ is current here whether or not the list was rebuilt, so the choice can be made on
    // every refresh.
    results_->setCurrentWidget(passing_.empty() ? emptyView_ : static_cast<QWidget*>(list_));
}

// Builds a complete new content widget from passing_ and then swaps it in, so passing_ must be set
// beforehand. The old cards are not reused.
void ScenarioTestScreen::buildList() {
    listBuilt_ = true;
    ++listBuilds_;
    auto* content = new QWidget;
    content->setObjectName("scenarioListContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kInset, 4, kInset, kInset);
    column->setSpacing(8);
    for (const ScenarioSection& section : groupScenarios(passing_)) {
        column->addWidget(sectionHeader(section.category, static_cast<int>(section.scenarios.size()), content));
        for (const ScenarioPtr& scenario : section.scenarios) {
            auto* card = new ScenarioCard(scenario, content);
            // Captures a copy of the pointer, because `section` and `scenario` refer to grouping
            // results that are gone once the loop ends, long before a click.
            connect(card, &QAbstractButton::clicked, this, [this, scenario] { launchScenario(scenario); });
            column->addWidget(card);
        }
        column->addSpacing(16);
    }
    column->addStretch(1);
    // Takes the old content out first, since setWidget would delete it on the spot. deleteLater
    // waits for the event loop, so a card still handling an event is not destroyed under it. On
    // the first build there is no content and takeWidget returns null.
    if (QWidget* old = list_->takeWidget()) old->deleteLater();
    setSeeThroughContent(list_, content);
}

void ScenarioTestScreen::launchScenario(const ScenarioPtr& scenario) {
    Navigator* navigator = Navigator::of(this);
    // Does nothing when the page sits in no navigator, when the scenario is null, or when no maker
    // was given; calling an empty std::function would throw.
    if (!navigator || !scenario || !makeScenarioPage_) return;
    navigator->push(makeScenarioPage_(scenario, services_), kPageNamePrefix + scenario->id);
}

void ScenarioTestScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The end point is the current height, so the gradient spans the whole page again after each
    // resize. It shows through the unfilled scroll areas and tints the translucent filter panel.
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor::fromRgba(kGroundTop));
    ground.setColorAt(1, QColor::fromRgba(kGroundBottom));
    painter.fillRect(rect(), ground);
}

void ScenarioTestScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Launched as the first page there is nothing to go back to.
    Navigator* navigator = Navigator::of(this);
    // Decided at each show and not in the constructor, because the position in the navigator
    // belongs to a page that already exists. Without a navigator the button is hidden too.
    appBar_->backButton()->setVisible(navigator && navigator->indexOf(this) > 0);
}

// ---- help ----

ModalLayer* ScenarioTestScreen::showHelpDialog() {
    auto* layer = new ModalLayer(this);
    // Created without a parent and handed to the layer by setBox once its contents are complete.
    auto* box = new ModalBox(nullptr, kHelpDialog);
    box->setObjectName("helpDialog");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->addWidget(browserLabel(QString::fromUtf8(kAboutScenarios), 20, fontWeight::bold, palette::white, box,
                                   "helpTitle"));

    // Only the texts scroll. The title and the button are added to the box itself, so they stay in
    // view in a low window.
    auto* scroll = seeThroughScrollArea(box);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* texts = new QWidget;
    texts->setObjectName("helpTexts");
    auto* lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    const auto line = [texts, lines](const char* text, int weight = fontWeight::regular,
                                     std::uint32_t color = palette::lightGreyText) {
        auto* label = browserLabel(QString::fromUtf8(text), 14, weight, color, texts, "helpLine");
        label->setWordWrap(true);
        lines->addWidget(label);
    };
    // Captures `line` by reference, so it must not outlive this function.
    const auto head = [&line, lines](const char* text) {
        lines->addSpacing(8);
        line(text, fontWeight::bold, palette::white);
    };
    line(kHelpIntro);
    head(kHelpSearchHead);
    line(kHelpSearchBar);
    line(kHelpCategory);
    line(kHelpTagLogic);
    head(kHelpTagsHead);
    // Takes icon, colour and text from tagLook(), as the filter chips do, so a tag in the help
    // matches its chip and a new entry in allTags() appears in both places.
    for (const ScenarioTag tag : allTags()) {
        const TagLook look = tagLook(tag);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new IconBox(look.icon, look.color, 16, texts));
        row->addWidget(browserLabel(QString::fromUtf8(look.text), 14, fontWeight::regular, look.color, texts, "helpLine"),
                       1);
        lines->addLayout(row);
    }
    head(kHelpAddingHead);
    line(kHelpAdding);
    setSeeThroughContent(scroll, texts);
    // 440 - 48 = 392 pixels: the dialog's width less the box's side margins of 24 each.
    texts->setFixedWidth(kHelpWidth - 48);
    // As tall as the texts, unless the window is too low for them.
    const int room = std::max(120, window()->height() - 2 * ModalLayer::kMargin - 140);
    // Texts 300 high with a room of 400 give an area of 300, with no blank space below; texts 500
    // high give 400 and scroll. The room itself never drops under 120, however low the window is.
    scroll->setFixedHeight(std::min(texts->sizeHint().height(), room));
    column->addWidget(scroll);

    ButtonLook gotItLook;
    gotItLook.fill = palette::transparent;
    gotItLook.textColor = palette::purpleAccent;
    gotItLook.fontWeight = fontWeight::bold;
    auto* gotIt = new PaintedButton(QString::fromUtf8(kGotIt), gotItLook, box);
    gotIt->setObjectName("gotItButton");
    column->addWidget(gotIt, 0, Qt::AlignRight);
    // The layer is the connection's context object, so the handler goes away together with it.
    connect(gotIt, &QAbstractButton::clicked, layer, [layer] { layer->answer(true); });
    box->setFixedWidth(kHelpWidth);
    // The box is complete and has its final width before the layer receives it, and opening comes
    // last.
    layer->setBox(box);
    layer->open();
    return layer;
}

}  // namespace veyra
