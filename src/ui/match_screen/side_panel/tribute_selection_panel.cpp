/*
 * Shows the progress of a tribute summon and offers to cancel or confirm it. The constructor
 * builds the widgets once, with the cost line, the list of chosen units and the hint's icon in the
 * debug form only; those pointers stay null in the scenario form. After that, applySizes sets
 * fonts and spacing from the panel's size on each resize, while refresh sets texts, colours and
 * readiness from the controller's selection. Neither calls the other, and both edit the summon
 * button's look. The panel changes no selection itself: its buttons only run the host's commands.
 */
#include "ui/match_screen/side_panel/tribute_selection_panel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "controller/unified_game_controller.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

namespace {

constexpr std::uint32_t kHeaderBorder = palette::atPercent(palette::redAccent, 60);
constexpr std::uint32_t kHintFill = palette::atPercent(palette::white, 8);
constexpr std::uint32_t kRowFill = palette::atPercent(palette::red, 18);

// Makes a centred label owned by its parent. A null name leaves the object name unset, as for the
// counter's caption; callers that want left alignment set it afterwards.
PlainLabel* tributeLabel(const char* name, double size, int weight, std::uint32_t color, QWidget* parent) {
    auto* label = new PlainLabel({}, parent);
    if (name) label->setObjectName(name);
    label->setFont(kitFont(KitFamily::sans, size, weight));
    label->setTextColor(color);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// The controller comes as a function that refresh asks anew each time, so the panel holds no
// pointer to a controller that may since have been replaced.
TributeSelectionPanel::TributeSelectionPanel(Form form, ControllerSource controller, HostPanelCommands commands,
                                             QWidget* parent)
    : QWidget(parent), form_(form), controller_(std::move(controller)), commands_(std::move(commands)) {
    setObjectName("tributeSelectionPanel");
    // It fills all of itself with the panel's ground: nothing beneath it
    // needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(8);
    // The body decides the panel's size; the panel fits itself into it.
    column_->setSizeConstraint(QLayout::SetNoConstraint);

    header_ = new PaintedBox(hostpanel::kTributeRed, kHeaderBorder, 1, 8, this);
    header_->setObjectName("tributeHeader");
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(8, 6, 8, 6);
    headerColumn->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    headerIcon_ = new IconBox(IconId::groupRemove, palette::white, 16, header_);
    titleRow->addWidget(headerIcon_);
    headerTitle_ = new FittedText(FittedText::Fit::shrink, 1, header_);
    // The ignored width policy keeps a long text from widening the panel: the text gets the width
    // that is left and shrinks into it. The card name below does the same but is elided.
    headerTitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    headerTitle_->setText(QString::fromUtf8(hostpanel::kTributeSummon));
    titleRow->addWidget(headerTitle_, 1);
    headerColumn->addLayout(titleRow);
    cardName_ = new FittedText(FittedText::Fit::elide, 1, header_);
    cardName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cardName_->setObjectName("tributeCardName");
    headerColumn->addWidget(cardName_);
    column_->addWidget(header_);

    // The border colour of 0 is only a start value; refresh sets it together with the fill. The
    // border's width depends on the form and stays as given here.
    counter_ = new PaintedBox(hostpanel::kWaitingBox, 0, form_ == Form::scenario ? 3 : 2, 8, this);
    counter_->setObjectName("tributeCounterBox");
    auto* counterColumn = new QVBoxLayout(counter_);
    counterColumn->setContentsMargins(6, 6, 6, 6);
    counterColumn->setSpacing(0);
    counterText_ = tributeLabel("tributeCounter", 36, fontWeight::bold, palette::white, counter_);
    counterColumn->addWidget(counterText_);
    counterCaption_ = tributeLabel(nullptr, 11, fontWeight::regular, palette::dimmedWhite, counter_);
    counterCaption_->setText(QString::fromUtf8(hostpanel::kUnitsSelected));
    counterColumn->addWidget(counterCaption_);
    column_->addWidget(counter_);

    hint_ = new PaintedBox(kHintFill, 0, 0, 8, this);
    auto* hintColumn = new QVBoxLayout(hint_);
    hintColumn->setContentsMargins(8, 6, 8, 6);
    hintColumn->setSpacing(4);
    auto* hintRow = new QHBoxLayout;
    hintRow->setSpacing(6);
    hintText_ = tributeLabel("tributeHint", 11, fontWeight::regular, palette::lightGreyText, hint_);
    hintText_->setText(QString::fromUtf8(hostpanel::kTributeHint));
    hintText_->setWordWrap(true);
    if (form_ == Form::debug) {
        hintIcon_ = new IconBox(IconId::info, palette::lightBlue, 16, hint_);
        hintRow->addWidget(hintIcon_, 0, Qt::AlignTop);
        hintText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    hintRow->addWidget(hintText_, 1);
    hintColumn->addLayout(hintRow);
    if (form_ == Form::debug) {
        costLine_ = new PlainLabel({}, hint_);
        costLine_->setObjectName("tributeCost");
        costLine_->setFont(kitFont(KitFamily::sans, 10, fontWeight::regular, true));
        costLine_->setTextColor(palette::lightOrange);
        costLine_->setWordWrap(true);
        hintColumn->addWidget(costLine_);
    }
    column_->addWidget(hint_);

    // refresh takes a non-null list_ as the sign that the title and the row layout exist too, so
    // the three have to be created together.
    if (form_ == Form::debug) {
        listTitle_ = tributeLabel("tributeListTitle", 11, fontWeight::bold, palette::lightGreyText, this);
        listTitle_->setText(QString::fromUtf8(hostpanel::kSelectedForSacrifice));
        listTitle_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column_->addWidget(listTitle_);
        list_ = new QWidget(this);
        list_->setObjectName("tributeList");
        listRows_ = new QVBoxLayout(list_);
        listRows_->setContentsMargins(0, 0, 0, 0);
        listRows_->setSpacing(4);
        column_->addWidget(list_);
    }
    // Takes up the spare height, which keeps the buttons at the bottom edge whatever is shown
    // above them.
    column_->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    ButtonLook cancelLook;
    cancelLook.fill = palette::transparent;
    cancelLook.textColor = palette::lightGreyText;
    cancelLook.borderColor = palette::grey;
    cancelLook.borderWidth = 1;
    cancelLook.icon = IconId::close;
    // The 4 pixels on the left and on the right are the 8 that applySizes adds when it measures
    // the summon label; a change here has to be made there too.
    cancelLook.padding = QMargins(4, 2, 4, 2);
    cancel_ = new PaintedButton(QString::fromUtf8(hostpanel::kCancel), cancelLook, this);
    cancel_->setObjectName("tributeCancelButton");
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (commands_.cancelTribute) commands_.cancelTribute();
    });
    ButtonLook summonLook;
    summonLook.fill = palette::grey;
    summonLook.fontWeight = fontWeight::bold;
    summonLook.icon = IconId::check;
    summonLook.padding = QMargins(4, 2, 4, 2);
    summon_ = new PaintedButton(QString::fromUtf8(hostpanel::kSummon), summonLook, this);
    summon_->setObjectName("tributeSummonButton");
    connect(summon_, &QAbstractButton::clicked, this, [this] {
        // The command may be empty, and then a tap does nothing. The panel neither closes nor
        // refreshes itself here; that is left to the host.
        if (commands_.confirmTribute) commands_.confirmTribute();
    });
    buttons->addWidget(cancel_, 1);
    buttons->addWidget(summon_, 1);
    column_->addLayout(buttons);

    // Both calls use the widgets above without null checks, apart from the debug-only ones, so
    // they have to come after everything is built.
    applySizes();
    refresh();
}

std::uint32_t TributeSelectionPanel::counterFill() const { return counter_->fill(); }
QWidget* TributeSelectionPanel::counterBox() const { return counter_; }

void TributeSelectionPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applySizes();
}

// Works from the current width and height alone and needs no controller. The scenario form takes
// fixed text sizes and spacing, but its button row still follows the width.
void TributeSelectionPanel::applySizes() {
    const bool scenario = form_ == Form::scenario;
    const DebugPanelScale s = debugPanelScale(width(), height());
    const double headerText = scenario ? 13 : s.cycleText;
    const double counterText = scenario ? 36 : s.counterText;
    // The floor of 9 keeps small debug panels readable: a badge text of 9 would give 8 and is held
    // at 9. The card name below has the same floor, so a header text of 13 gives 11 and one of 10
    // gives 9.
    const double hintText = scenario ? 10 : std::max(9.0, s.turnBadgeText - 1);
    const int inset = scenario ? 12 : s.inset;
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(scenario ? 8 : s.gap);
    headerTitle_->setLook(kitFont(KitFamily::sans, headerText, fontWeight::bold), palette::white);
    cardName_->setLook(kitFont(KitFamily::sans, std::max(9.0, headerText - 2)), palette::white);
    counterText_->setFont(kitFont(KitFamily::sans, counterText, fontWeight::bold));
    hintText_->setFont(kitFont(KitFamily::sans, hintText));

    TributeButtonRow row = tributeButtonRow(width());
    // Each button gets half the row; where the longer label would be cut at
    // the row's sizes, it takes the smallest label and icon of their bounds.
    const double perButton = (width() - 2.0 * inset - 8) / 2;
    // The width the summon button needs: icon, gap of 4, bold label and side padding of 8. An icon
    // of 20 and a label 60 wide need 92, which fits in 124 but not in the 74 that a panel 180 wide
    // leaves.
    const auto needed = [this](const TributeButtonRow& sizes) {
        const QFontMetricsF metrics(kitFont(KitFamily::sans, sizes.label, fontWeight::bold));
        return sizes.icon + 4 + metrics.horizontalAdvance(summon_->text()) + 8;
    };
    if (needed(row) > perButton) {
        row.label = 11;
        row.icon = 16;
    }
    // Both buttons take the same sizes even though only the summon label was measured. Starting
    // from the present look keeps the fill that refresh chose.
    for (PaintedButton* button : {cancel_, summon_}) {
        ButtonLook look = button->look();
        look.fontPixelSize = row.label;
        look.iconSize = row.icon;
        look.iconGap = 4;
        button->setLook(look);
        button->setFixedHeight(row.height);
    }
}

// Has to be called after each change of the selection, since the panel listens to nothing. Without
// a controller it returns early and leaves the panel as it last was.
void TributeSelectionPanel::refresh() {
    UnifiedGameController* c = controller_ ? controller_() : nullptr;
    if (!c) return;
    const MatchSelection& state = c->selection();
    const CardPtr& card = state.tributeCard;
    // Made signed so that it compares with the signed required count without conversion surprises.
    const auto selected = static_cast<std::int64_t>(state.selectedTributes.size());
    const std::int64_t required = state.requiredTributeCount;
    // More units than required also count as ready, and a required count of 0 is ready at once.
    // With 1 of 2 the counter reads "1 / 2" in the waiting colours; with 2 of 2 it turns to the
    // ready ones.
    ready_ = selected >= required;

    cardName_->setText(card ? QString::fromStdString(card->name) : QString());
    counterText_->setText(QString::number(selected) + " / " + QString::number(required));
    counterText_->setTextColor(ready_ ? hostpanel::kReadyDigits : palette::white);
    counter_->setColors(ready_ ? hostpanel::kReadyBox : hostpanel::kWaitingBox,
                        ready_ ? palette::green : palette::grey);

    if (costLine_) {
        // The null test comes first, so a selection without a card hides the line and clears its
        // text.
        const bool hasCost = card && card->castCost.has_value();
        costLine_->setVisible(hasCost);
        costLine_->setText(hasCost ? QString::fromStdString(card->castCost->displayString()) : QString());
    }

    if (list_) {
        std::vector<std::string> ids;
        // A null unit adds an empty id, which keeps the list as long as the selection.
        for (const auto& unit : state.selectedTributes) ids.push_back(unit ? unit->id : std::string());
        listTitle_->setVisible(!ids.empty());
        list_->setVisible(!ids.empty());
        // The comparison covers order as well as content, so the same units in another order
        // rebuild the rows. An unchanged selection keeps its widgets.
        if (ids != listedIds_) {
            // The rows are few and change only on a pick: made anew.
            while (QLayoutItem* item = listRows_->takeAt(0)) {
                // takeAt hands over the layout item but not the widget in it, so each is disposed
                // of separately. The loop ends when takeAt returns null on the empty layout.
                if (QWidget* row = item->widget()) row->deleteLater();
                delete item;
            }
            for (const auto& unit : state.selectedTributes) {
                auto* row = new PaintedBox(kRowFill, palette::atPercent(palette::red, 50), 1, 4, list_);
                row->setObjectName("tributeRow");
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(6, 3, 6, 3);
                line->setSpacing(6);
                line->addWidget(new IconBox(IconId::close, palette::redAccent, 12, row));
                auto* name = new FittedText(FittedText::Fit::elide, 1, row);
                name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                // A unit that is null or has no card still gets a row, with an empty name.
                name->setText(QString::fromStdString(unit && unit->card ? unit->card->name : std::string()));
                name->setLook(kitFont(KitFamily::sans, 11), palette::redAccent, Qt::AlignLeft | Qt::AlignVCenter);
                line->addWidget(name, 1);
                listRows_->addWidget(row);
            }
            // Stored only after the rows are built, as the record of what they show; ids is not
            // read again after the move.
            listedIds_ = std::move(ids);
        }
    }

    // Changes only the fill of the present look, so the label and icon sizes set by applySizes
    // survive.
    ButtonLook summonLook = summon_->look();
    summonLook.fill = ready_ ? palette::green : palette::grey;
    summon_->setLook(summonLook);
    // A disabled button emits no click, so this is what holds back the confirm command until
    // enough units are chosen.
    summon_->setEnabled(ready_);
}

// Qt does not erase the background of a widget marked opaque, so this fill has to cover the whole
// rectangle; otherwise old pixels could show between the boxes.
void TributeSelectionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(hostpanel::kPanelGround));
}

}  // namespace veyra
