/*
 * Assembles the deck panel: a fixed header with count and validity above a scrolling column of
 * hero, castle, statistics and card list, or a progress ring while the controller has no draft.
 * The controller's changed signal drives DeckPanel::refresh, which updates the parts in turn. The
 * header and the statistics are handed the draft, while the others get a bare refresh, for which
 * the card list asks the controller itself. The panel keeps no copy of the draft.
 */
#include "ui/screens/decks/deck_panel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "decks/deck_builder_controller.h"
#include "ui/screens/decks/card_selector.h"
#include "ui/screens/decks/deck_list.h"
#include "ui/screens/decks/deck_panel_look.h"
#include "ui/screens/decks/deck_stats.h"
#include "ui/screens/decks/deck_panel_widgets.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

namespace {

// A label drawn on a rounded fill: the size badge.
class BadgeLabel : public PlainLabel {
public:
    using PlainLabel::PlainLabel;
    void setFill(std::uint32_t fill) {
        fill_ = fill;
        update();
    }

protected:
    // The inner block ends the first painter before the base class paints the text, since only one
    // painter may be active on a widget at a time.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(argbColor(fill_));
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        PlainLabel::paintEvent(event);
    }

private:
    std::uint32_t fill_ = 0;
};

}  // namespace

DeckPanelHeader::DeckPanelHeader(QWidget* parent) : QWidget(parent) {
    setObjectName("deckPanelHeader");
    // The fixed vertical policy holds the header at its natural height, leaving spare height to
    // the scroll area.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->addWidget(deckLabel("Your Deck", 16, fontWeight::bold, palette::white, this));
    top->addStretch(1);
    // setFill exists only on BadgeLabel, so the fill is set through a cast in refresh; badge_ must
    // therefore never point to another kind of label.
    auto* badge = new BadgeLabel({}, this);
    badge->setFont(kitFont(KitFamily::sans, 12, fontWeight::bold));
    badge->setTextColor(palette::white);
    // These margins act as padding: the fill covers the whole label while the text stays inside
    // them.
    badge->setContentsMargins(10, 3, 10, 3);
    badge->setObjectName("deckCountBadge");
    badge_ = badge;
    top->addWidget(badge_);
    column->addLayout(top);

    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    statusIcon_ = new IconBox(IconId::warning, palette::orange, 16, this);
    line->addWidget(statusIcon_);
    status_ = deckLabel({}, 12, fontWeight::medium, deckTone::orange300, this);
    status_->setObjectName("deckStatusText");
    line->addWidget(status_);
    warning_ = deckLabel({}, 10, fontWeight::regular, palette::yellow, this);
    warning_->setObjectName("deckWarningText");
    line->addWidget(warning_);
    line->addStretch(1);
    column->addLayout(line);

    // Groups icon and message so that refresh can show or hide them together.
    errorBox_ = new DeckBox(palette::atPercent(deckTone::red900, 50), palette::transparent, 6, this);
    errorBox_->setObjectName("deckErrorBox");
    auto* errorRow = new QHBoxLayout(errorBox_);
    errorRow->setContentsMargins(8, 6, 8, 6);
    errorRow->setSpacing(6);
    // Aligned to the top, the icon stays beside the first line when a long message wraps.
    errorRow->addWidget(new IconBox(IconId::error, deckTone::red300, 16, errorBox_), 0, Qt::AlignTop);
    error_ = deckLabel({}, 11, fontWeight::regular, deckTone::red300, errorBox_);
    error_->setWordWrap(true);
    errorRow->addWidget(error_, 1);
    column->addWidget(errorBox_);
}

// Rewrites every changeable part from the draft on each call, so nothing from an earlier state
// lingers.
void DeckPanelHeader::refresh(const DeckDraft& draft) {
    const std::int64_t total = draft.totalCards();
    badge_->setText(QString::fromStdString(deckCountBadgeText(total)));
    badgeColor_ = getCountColor(total);
    static_cast<BadgeLabel*>(badge_)->setFill(badgeColor_);

    const auto errors = draft.errors();
    const auto warnings = draft.warnings();
    valid_ = draft.isValid();
    if (valid_) {
        statusIcon_->setIcon(IconId::checkCircle, palette::green);
        // The length is passed along because the constant is read by data and size, with no
        // reliance on a terminating zero.
        status_->setText(QString::fromUtf8(kDeckValidText.data(), static_cast<int>(kDeckValidText.size())));
        status_->setTextColor(deckTone::green300);
    } else {
        statusIcon_->setIcon(IconId::warning, palette::orange);
        status_->setText(QString::fromStdString(issuesText(errors.size())));
        status_->setTextColor(deckTone::orange300);
    }
    // Errors take precedence: with two errors and one warning, the status counts the two, the box
    // shows the first one's message, and the warning stays hidden until both are solved.
    const bool showWarnings = errors.empty() && !warnings.empty();
    warning_->setText(showWarnings ? QString::fromStdString(warningsText(warnings.size())) : QString());
    warning_->setVisible(showWarnings);
    errorBox_->setVisible(!errors.empty());
    // front() on an empty list is undefined, so the emptiness test has to come first.
    error_->setText(errors.empty() ? QString() : QString::fromStdString(errors.front().message));
}

QString DeckPanelHeader::badgeText() const { return badge_->text(); }
QString DeckPanelHeader::statusText() const { return status_->text(); }
// A hidden label or box reads as empty text, so callers get what is shown. isHidden looks at the
// widget's own flag and works before the window appears.
QString DeckPanelHeader::warningText() const { return warning_->isHidden() ? QString() : warning_->text(); }
QString DeckPanelHeader::firstErrorText() const { return errorBox_->isHidden() ? QString() : error_->text(); }
bool DeckPanelHeader::showsErrorBox() const { return !errorBox_->isHidden(); }

void DeckPanelHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(deckTone::grey900));
    // A line one pixel high along the bottom edge parts the header from the scrolling column.
    painter.fillRect(QRect(0, height() - 1, width(), 1), argbColor(deckTone::divider));
}

// Both the ring and the content are built up front and share the outer layout; refresh then shows
// exactly one of them.
DeckPanel::DeckPanel(DeckBuilderController& controller, const Clock& clock, const Pacer& pacer, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName("deckPanel");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    progress_ = new QWidget(this);
    auto* progressColumn = new QVBoxLayout(progress_);
    progressColumn->addWidget(new ProgressRing(progress_), 0, Qt::AlignCenter);
    outer->addWidget(progress_);

    content_ = new QWidget(this);
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    header_ = new DeckPanelHeader(content_);
    contentColumn->addWidget(header_);
    auto* scroll = new QScrollArea(content_);
    scroll->setObjectName("deckPanelScroll");
    // The column follows the viewport's width, which is why the horizontal bar can be switched
    // off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent, as setWidget below takes ownership of it. Its layout is filled
    // before that call.
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(10, 10, 10, 10);
    items->setSpacing(10);
    hero_ = new HeroSelection(controller, column);
    castle_ = new CastleSelection(controller, column);
    stats_ = new DeckStats(clock, pacer, column);
    list_ = new DeckList(controller, column);
    items->addWidget(hero_);
    items->addWidget(castle_);
    items->addWidget(stats_);
    items->addWidget(list_);
    // The stretch takes up spare height, so a short column stays at the top.
    items->addStretch(1);
    scroll->setWidget(column);
    // The column keeps the panel's dark ground below its last box.
    QPalette dark = scroll->viewport()->palette();
    dark.setColor(QPalette::Window, argbColor(deckTone::panelBackground));
    scroll->viewport()->setPalette(dark);
    scroll->viewport()->setAutoFillBackground(true);
    contentColumn->addWidget(scroll, 1);
    outer->addWidget(content_, 1);
    // Connected once all parts exist, because refresh uses each of them. The direct call after it
    // sets the first state without waiting for a signal.
    connect(&controller_, &DeckBuilderController::changed, this, &DeckPanel::refresh);
    refresh();
}

// Without a draft it stops after switching to the ring: the parts keep their old content, unseen,
// until a draft returns and they are refreshed.
void DeckPanel::refresh() {
    const DeckDraft* draft = controller_.draft();
    progress_->setVisible(draft == nullptr);
    content_->setVisible(draft != nullptr);
    if (!draft) return;
    header_->refresh(*draft);
    hero_->refresh();
    castle_->refresh();
    stats_->refresh(draft);
    list_->refresh();
}

bool DeckPanel::showsProgress() const { return !progress_->isHidden(); }

// The painter is a temporary that ends with the statement, so painting is finished before the
// function returns.
void DeckPanel::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), argbColor(deckTone::panelBackground)); }

}  // namespace veyra
