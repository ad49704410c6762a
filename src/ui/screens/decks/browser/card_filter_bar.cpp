/*
 * Turns the controller's filters into a search field, chips and sort buttons, and the user's input
 * back into controller calls. Input goes through handlers that call a controller setter. The way
 * back is CardFilterBar::refresh(), which reads the filters and hands the chips and sort buttons
 * their state through setValue() and setSort(); these send nothing to the controller, so the two
 * directions do not loop. Chip values travel as text, with the cost turned into a number on the
 * way in and back into text on the way out.
 */
#include "ui/screens/decks/browser/card_filter_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "decks/deck_builder_controller.h"
#include "ui/screens/decks/deck_look.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/paint/css_color.h"
#include "ui/kit/kit.h"

namespace veyra {

namespace {

QString filterBarText(std::string_view text) { return deckText(text); }

// An empty value in the table stands for "no filter" and becomes nullopt, so picking that option
// clears the filter instead of searching for an empty string.
std::vector<FilterDropdown::Option> textOptions(std::span<const FilterChipOption> table) {
    std::vector<FilterDropdown::Option> out;
    for (const auto& o : table)
        out.push_back({filterBarText(o.label), o.value.empty() ? std::nullopt : std::optional<std::string>(o.value)});
    return out;
}

// Costs are written with std::to_string, the same form CardFilterBar::refresh() gives the current
// cost. The chip compares texts, so both sides have to agree: a cost of 3 is "3" here and "3"
// there.
std::vector<FilterDropdown::Option> costOptions() {
    std::vector<FilterDropdown::Option> out;
    for (const auto& o : costFilterOptions())
        out.push_back({filterBarText(o.label), o.value ? std::optional<std::string>(std::to_string(*o.value))
                                                       : std::nullopt});
    return out;
}

// The search icon in front of the field's text.
QIcon searchIcon() {
    // The icon takes 32 of the 40 pixels, which leaves a clear border of 4 on each side. The
    // painter is ended before the pixmap is copied into the icon.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIcon(painter, IconId::search, QRectF(4, 4, 32, 32), argbColor(deckTone::hintText));
    painter.end();
    return QIcon(pixmap);
}

QColor lerpArgb(std::uint32_t a, std::uint32_t b, double t) { return lerpColor(argbColor(a), argbColor(b), t); }

}  // namespace

QString cardCountText(std::size_t count) { return QString::number(count) + QStringLiteral(" cards"); }

// ---- FilterDropdown --------------------------------------------------------

FilterDropdown::FilterDropdown(QString label, std::vector<Option> options, OnChosen onChosen, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), options_(std::move(options)), onChosen_(std::move(onChosen)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    combo_ = new Combo(deckComboLook(deckTone::chipFill, deckTone::chipBorder, deckTone::chipText, 15, deckTone::chipText),
                       this);
    combo_->setPlaceholderText(label_);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const auto& option : options_) combo_->addItem(option.text);
    layout->addWidget(combo_);
    // The pick only goes out through onChosen_, which must hold a function; value_ and the chip's
    // colours follow when the owner calls setValue(). The row is checked first because it indexes
    // options_ directly.
    connect(combo_, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(options_.size())) return;
        onChosen_(options_[static_cast<std::size_t>(row)].value);
    });
    setValue(std::nullopt);
}

// If several options hold the value, the last one wins. A value without an option is still stored:
// a cost of "12" missing from the list gives row -1, so the chip shows its label but is blue,
// since isHighlighted() looks at value_ alone. For the same reason value_ is assigned before
// restyle() runs.
void FilterDropdown::setValue(const std::optional<std::string>& value) {
    value_ = value;
    int row = -1;
    for (std::size_t i = 0; i < options_.size(); ++i)
        if (options_[i].value == value) row = static_cast<int>(i);
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(row);
    restyle();
}

QComboBox& FilterDropdown::comboBox() const { return *combo_; }

// With row -1 a combo box has no current text and shows its placeholder, so that is what is
// reported.
QString FilterDropdown::shownText() const {
    return combo_->currentIndex() < 0 ? combo_->placeholderText() : combo_->currentText();
}

void FilterDropdown::restyle() {
    const bool set = isHighlighted();
    const std::uint32_t fill = set ? palette::atPercent(palette::blue, 30) : deckTone::chipFill;
    const std::uint32_t border = set ? palette::blue : deckTone::chipBorder;
    const std::uint32_t text = set ? palette::white : deckTone::chipText;
    combo_->setLook(deckComboLook(fill, border, text, 15, text));
}

// ---- SortButton ------------------------------------------------------------

SortButton::SortButton(const QString& label, std::string key, const Clock& clock, const Pacer& pacer, QWidget* parent)
    : PaintedButton(label, {}, parent),
      key_(std::move(key)),
      highlight_(clock, pacer, kHighlightDuration),
      ticker_([this] { update(); }, this) {
    setObjectName(QString::fromStdString("sortButton_" + key_));
    // While the timeline runs, the ticker repaints the button frame by frame. At the end it is
    // stopped, and one more update() draws the resting look through the base class.
    highlight_.setOnEnd([this] {
        ticker_.setLive(false);
        update();
    });
    ButtonLook look;
    look.radius = 16;
    look.fontPixelSize = 13;
    look.padding = QMargins(12, 6, 12, 6);
    look.iconSize = 16;
    look.iconGap = 4;
    look.borderWidth = 1;
    setLook(look);
    // highlighted_ starts out false, so a key that does not match only fills in the grey look and
    // starts no animation.
    setSort({}, true);
}

// Runs on every refresh of the bar, so the timeline starts only when the highlight really changes;
// a refresh in mid-change, or a mere turn of the direction, does not restart it. When the sort
// moves from one button to another, the old one runs in reverse and the new one forward. The look
// jumps to its final colours at once, and paintEvent() covers the jump by blending.
void SortButton::setSort(const std::string& sortBy, bool ascending) {
    const bool highlighted = sortBy == key_;
    ascending_ = ascending;
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        if (highlighted) highlight_.forward();
        else highlight_.reverse();
        ticker_.setLive(true);
    }
    ButtonLook look = this->look();
    look.fill = highlighted ? palette::blue : deckTone::chipFill;
    look.borderColor = highlighted ? palette::blue : deckTone::chipBorder;
    look.textColor = highlighted ? palette::white : deckTone::chipText;
    look.fontWeight = highlighted ? fontWeight::bold : fontWeight::medium;
    // The arrow's room is kept on every button so a change of sort moves nothing.
    look.icon = highlighted ? std::optional<IconId>(ascending ? IconId::arrowUp : IconId::arrowDown) : std::nullopt;
    setLook(look);
}

void SortButton::paintEvent(QPaintEvent* event) {
    if (!highlight_.isRunning()) {
        PaintedButton::paintEvent(event);
        return;
    }
    // During the change the fill and frame pass from grey to blue (or back),
    // drawn under the new label.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The value is used as the share of blue: 0 gives the chip's grey and 1 the highlight. A
    // reversed timeline needs no case of its own, as its value runs back down. Only fill and
    // border are blended; the text already has its new colour.
    const double t = highlight_.value();
    ButtonColors colors = currentColors();
    colors.fill = lerpArgb(deckTone::chipFill, palette::blue, t).rgba();
    colors.border = lerpArgb(deckTone::chipBorder, palette::blue, t).rgba();
    paintButtonBox(painter, colors);
    const QFont font = textFont();
    const QRectF content = QRectF(rect()).marginsRemoved(QMarginsF(look().padding));
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
    // Icon and label are centred as one group. With a content width of 100, a text of 60 and an
    // icon of 16 plus a gap of 4, the group starts (100 - 60 - 20) / 2 = 10 from the left and the
    // text 20 further on. A group wider than the content starts at its left edge, not before it.
    const double iconWidth = look().icon ? look().iconSize + look().iconGap : 0;
    const double left = content.left() + std::max(0.0, (content.width() - textWidth - iconWidth) / 2);
    if (look().icon)
        paintIcon(painter, *look().icon,
                  QRectF(left, content.center().y() - look().iconSize / 2, look().iconSize, look().iconSize),
                  argbColor(colors.text));
    paintText(painter, QRectF(left + iconWidth, content.top(), content.right() - left - iconWidth, content.height()),
              text(), {.font = font, .color = colors.text, .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                       .maxLines = 1, .shadows = {}});
}

// ---- CardFilterBar ---------------------------------------------------------

CardFilterBar::CardFilterBar(DeckBuilderController& controller, const Clock& clock, const Pacer& pacer,
                             QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName("cardFilterBar");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 8);
    column->setSpacing(10);

    searchField_ = new QLineEdit(this);
    searchField_->setObjectName("searchField");
    searchField_->setPlaceholderText(filterBarText(kSearchHint));
    searchField_->setFont(kitFont(KitFamily::sans, 14));
    searchField_->addAction(searchIcon(), QLineEdit::LeadingPosition);
    searchField_->setMinimumHeight(40);
    searchField_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px;"
                                               " padding: 4px 36px 4px 4px; color: %3; }")
                                    .arg(cssColor(deckTone::sectionFill), cssColor(deckTone::chipBorder),
                                         cssColor(palette::white)));
    column->addWidget(searchField_);
    // A child of the field and in no layout, so eventFilter() has to place it. The 36 pixels of
    // right padding in the style sheet keep typed text from running under it.
    searchClear_ = new PaintedButton({}, iconButtonLook(IconId::close, deckTone::hintText, 18), searchField_);
    searchClear_->setObjectName("searchClearButton");
    searchClear_->hide();
    // textEdited comes only from the user's typing, while textChanged also follows setText() and
    // clear(). The query is therefore sent on the first, and the clear button's visibility hangs
    // on the second.
    connect(searchField_, &QLineEdit::textEdited, this, &CardFilterBar::onSearchEdited);
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        searchClear_->setVisible(!text.isEmpty());
    });
    // clear() does not emit textEdited, so the controller has to be told of the empty query
    // separately.
    connect(searchClear_, &QAbstractButton::clicked, this, [this] {
        searchField_->clear();
        controller_.setSearchQuery("");
    });
    // Installed after searchClear_ exists, because the filter uses that button without a check.
    searchField_->installEventFilter(this);

    auto* chipRow = new QWidget(this);
    auto* chips = new FlowLayout(chipRow, kChipGap, kChipGap);
    chips->setContentsMargins(0, 0, 0, 0);
    auto textSetter = [](auto setter) {
        return [setter](const std::optional<std::string>& value) { setter(value); };
    };
    // The order of chips_ is shared by the object names below, the calls in refresh() and the
    // index-based accessors in the header; a chip that moves has to move in all of them.
    chips_[0] = new FilterDropdown(QStringLiteral("Type"), textOptions(typeFilterOptions()),
                                   textSetter([this](const auto& v) { controller_.setTypeFilter(v); }), chipRow);
    chips_[1] = new FilterDropdown(QStringLiteral("Karma"), textOptions(karmaFilterOptions()),
                                   textSetter([this](const auto& v) { controller_.setKarmaFilter(v); }), chipRow);
    chips_[2] = new FilterDropdown(QStringLiteral("Suit"), textOptions(suitFilterOptions()),
                                   textSetter([this](const auto& v) { controller_.setSuitFilter(v); }), chipRow);
    // The texts come from costOptions(), so std::stoll gets a number that std::to_string wrote:
    // "3" becomes 3. It would throw on text that is no number. No value passes on as nullopt and
    // clears the filter.
    chips_[3] = new FilterDropdown(QStringLiteral("Cost"), costOptions(), [this](const std::optional<std::string>& v) {
        controller_.setCostFilter(v ? std::optional<std::int64_t>(std::stoll(*v)) : std::nullopt);
    }, chipRow);
    chips_[4] = new FilterDropdown(QStringLiteral("Rarity"), textOptions(rarityFilterOptions()),
                                   textSetter([this](const auto& v) { controller_.setRarityFilter(v); }), chipRow);
    const char* names[] = {"typeFilter", "karmaFilter", "suitFilter", "costFilter", "rarityFilter"};
    for (int i = 0; i < 5; ++i) {
        chips_[i]->setObjectName(names[i]);
        chips->addWidget(chips_[i]);
    }
    ButtonLook clearChipLook;
    clearChipLook.fill = palette::atPercent(palette::red, 20);
    clearChipLook.borderColor = palette::red;
    clearChipLook.borderWidth = 1;
    clearChipLook.textColor = palette::redAccent;
    clearChipLook.icon = IconId::clearAll;
    clearChipLook.iconSize = 16;
    clearChipLook.iconGap = 6;
    clearChipLook.radius = 16;
    clearChipLook.fontPixelSize = 13;
    clearChipLook.padding = QMargins(12, 6, 12, 6);
    clearChip_ = new PaintedButton(filterBarText(kClearFiltersText), clearChipLook, chipRow);
    clearChip_->setObjectName("clearFiltersChip");
    keepIconButtonTextWhole(clearChip_);
    // Its place is kept while no filter is set: setting one does not push
    // the sort row down from under the pointer.
    QSizePolicy clearPolicy = clearChip_->sizePolicy();
    clearPolicy.setRetainSizeWhenHidden(true);
    clearChip_->setSizePolicy(clearPolicy);
    clearChip_->hide();
    chips->addWidget(clearChip_);
    connect(clearChip_, &QAbstractButton::clicked, this, [this] { controller_.clearFilters(); });
    column->addWidget(chipRow);

    auto* sortRow = new QHBoxLayout();
    sortRow->setSpacing(kChipGap);
    auto* sortBy = new PlainLabel(filterBarText(kSortByText), this);
    sortBy->setFont(kitFont(KitFamily::sans, 13));
    sortBy->setTextColor(deckTone::hintText);
    sortRow->addWidget(sortBy);
    for (const auto& option : sortKeyOptions()) {
        auto* button = new SortButton(deckText(option.label), std::string(option.value), clock, pacer, this);
        // The key is captured by value, so the handler holds its own copy.
        connect(button, &QAbstractButton::clicked, this, [this, key = button->key()] { handleSortTap(key); });
        sortButtons_.push_back(button);
        sortRow->addWidget(button);
    }
    sortRow->addStretch(1);
    countLabel_ = new PlainLabel({}, this);
    countLabel_->setObjectName("sortRowCountLabel");
    countLabel_->setFont(kitFont(KitFamily::sans, 13, fontWeight::medium));
    countLabel_->setTextColor(deckTone::hintText);
    sortRow->addWidget(countLabel_);
    column->addLayout(sortRow);

    refresh();
}

// Brings the widgets in line with the controller. Nothing here listens for the controller's
// changes, so the owner has to call this after each one.
void CardFilterBar::refresh() {
    const CardFilters& filters = controller_.filters();
    const QString query = QString::fromStdString(filters.searchQuery);
    // While the user types, the field already holds the query, and setting it again would throw
    // the cursor to the end. The text is replaced only when it differs, for instance after the
    // query was cleared elsewhere.
    if (searchField_->text() != query) {
        const QSignalBlocker block(searchField_);
        searchField_->setText(query);
        // The blocked textChanged would have done this, so it is done by hand.
        searchClear_->setVisible(!query.isEmpty());
    }
    chips_[0]->setValue(filters.type);
    chips_[1]->setValue(filters.karma);
    chips_[2]->setValue(filters.suit);
    chips_[3]->setValue(filters.cost ? std::optional<std::string>(std::to_string(*filters.cost)) : std::nullopt);
    chips_[4]->setValue(filters.rarity);
    clearChip_->setVisible(filters.hasActiveFilters());
    for (auto* button : sortButtons_) button->setSort(filters.sortBy, filters.ascending);
    countLabel_->setText(cardCountText(controller_.filteredCards().size()));
}

// Only the controller is told; the buttons take their new state from the next refresh(). A second
// tap on the current key turns the direction instead of choosing the key again.
void CardFilterBar::handleSortTap(const std::string& key) {
    if (controller_.filters().sortBy == key) controller_.toggleSortDirection();
    else controller_.setSort(key, true);
}

void CardFilterBar::onSearchEdited(const QString& text) { controller_.setSearchQuery(text.toStdString()); }

bool CardFilterBar::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the button 6 pixels from the right edge and centred in height: in a field of 300 by
    // 40, a button of 18 by 18 goes to x = 276, y = 11. The event is not consumed, so the field
    // handles its own resize as well.
    if (watched == searchField_ && event->type() == QEvent::Resize) {
        const QSize hint = searchClear_->sizeHint();
        searchClear_->setGeometry(searchField_->width() - hint.width() - 6, (searchField_->height() - hint.height()) / 2,
                                  hint.width(), hint.height());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace veyra
