/*
 * Lays out the browser's parts and routes data between them and the controller. A click or a pick
 * in the header calls a controller operation; the controller's changed() signal then runs
 * refresh(), which reads the filters back and passes the call on to the filter bar and the grid.
 * Neither of those connects to changed() itself, so a new control added here has to be brought up
 * to date in refresh() too.
 */
#include "ui/screens/decks/browser/card_browser_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "decks/deck_builder_controller.h"
#include "ui/screens/decks/browser/card_filter_bar.h"
#include "ui/screens/decks/browser/card_grid.h"
#include "ui/screens/decks/deck_look.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/kit.h"

namespace veyra {

CardBrowserPanel::CardBrowserPanel(DeckBuilderController& controller, const Pacer& pacer, const Clock& clock,
                                   QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName("cardBrowserPanel");
    // A plain QWidget paints no background by default; with auto-fill on, Qt fills it with the
    // palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, argbColor(deckTone::pageBackground));
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    filterBar_ = new CardFilterBar(controller, clock, pacer, this);
    column->addWidget(filterBar_);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(12, 4, 12, 4);
    header->setSpacing(8);
    headerCount_ = new PlainLabel({}, this);
    headerCount_->setObjectName("cardCountLabel");
    headerCount_->setFont(kitFont(KitFamily::sans, 14, fontWeight::bold));
    headerCount_->setTextColor(palette::white);
    header->addWidget(headerCount_);
    header->addSpacing(8);
    header->addWidget(new IconBox(IconId::mouse, deckTone::hintText, 16, this));
    auto* hint = new PlainLabel(deckText(kRightClickHint), this);
    hint->setFont(kitFont(KitFamily::sans, 12));
    hint->setTextColor(deckTone::hintText);
    header->addWidget(hint);
    header->addStretch(1);
    auto* sortLabel = new PlainLabel(deckText(kSortLabel), this);
    sortLabel->setFont(kitFont(KitFamily::sans, 13));
    sortLabel->setTextColor(deckTone::hintText);
    header->addWidget(sortLabel);
    sortDropdown_ = new Combo(deckComboLook(deckTone::chipFill, deckTone::chipBorder, deckTone::chipText, 6, 0xFFE0E0E0),
                              this);
    sortDropdown_->setObjectName("sortDropdown");
    for (const auto& key : sortKeyOptions()) sortDropdown_->addItem(deckText(key.label), deckText(key.value));
    // activated reports only the user's own picks, so the row that refresh() sets does not come
    // back here as a new sort.
    connect(sortDropdown_, &QComboBox::activated, this, [this](int row) {
        if (row >= 0) controller_.setSort(sortDropdown_->itemData(row).toString().toStdString());
    });
    header->addWidget(sortDropdown_);
    directionButton_ = new PaintedButton({}, iconButtonLook(IconId::arrowUp, palette::white, 20), this);
    directionButton_->setObjectName("sortDirectionButton");
    connect(directionButton_, &QAbstractButton::clicked, this, [this] { controller_.toggleSortDirection(); });
    header->addWidget(directionButton_);
    column->addLayout(header);

    grid_ = new CardGrid(controller, pacer, this);
    column->addWidget(grid_, 1);

    connect(&controller_, &DeckBuilderController::changed, this, &CardBrowserPanel::refresh);
    refresh();
}

CardBrowserPanel::~CardBrowserPanel() = default;

void CardBrowserPanel::refresh() {
    const CardFilters& filters = controller_.filters();
    filterBar_->refresh();
    headerCount_->setText(cardCountText(controller_.filteredCards().size()));
    {
        // findData gives -1 for a sort key that has no row, which leaves the drop-down without a
        // selection. The blocker keeps currentIndexChanged quiet meanwhile.
        const QSignalBlocker block(sortDropdown_);
        sortDropdown_->setCurrentIndex(sortDropdown_->findData(QString::fromStdString(filters.sortBy)));
    }
    // The look is copied, changed in its icon alone and set back, so the size and colour given in
    // the constructor stay.
    ButtonLook look = directionButton_->look();
    look.icon = filters.ascending ? IconId::arrowUp : IconId::arrowDown;
    directionButton_->setLook(look);
    setPlainToolTip(directionButton_, deckText(filters.ascending ? kAscendingToolTip : kDescendingToolTip));
    grid_->refresh();
}

}  // namespace veyra
