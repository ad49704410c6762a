/*
 * Builds the dialogs that save, load and delete stored decks, and words how long ago a deck was
 * updated. The two open functions each put a box into a new ModalLayer, connect the box's signals
 * to the layer's answer or dismissal, and then open it, so a box reports a choice but doesn't
 * close itself. The load box keeps its own list of rows and redraws from it after a deletion. A
 * deck is identified by its stored name all the way from row to signal to delete action.
 */
#include "ui/screens/decks/deck_dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "decks/deck_draft.h"
#include "services/local_timestamp.h"
#include "ui/screens/decks/deck_panel_look.h"
#include "ui/screens/decks/deck_panel_widgets.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/text/fitted_text.h"
#include "ui/kit/text/shown_text.h"

namespace veyra {

namespace {

// Ages are compared in microseconds, the unit of toMicros(). A day is 86,400,000,000 of them,
// which doesn't fit in 32 bits, so these have to stay 64-bit.
constexpr std::int64_t kMinuteMicros = 60'000'000;
constexpr std::int64_t kHourMicros = 60 * kMinuteMicros;
constexpr std::int64_t kDayMicros = 24 * kHourMicros;
constexpr int kLoadAreaSide = 400;

PlainLabel* dialogTitle(const QString& text, QWidget* parent) {
    return deckLabel(text, 20, fontWeight::medium, palette::white, parent);
}

PaintedButton* textAction(const QString& text, std::uint32_t fill, std::uint32_t color, QWidget* parent) {
    return new PaintedButton(text, {.fill = fill, .textColor = color}, parent);
}

// A missing key or a value that isn't text, such as null, reads as an empty string, so an
// incomplete row can still be drawn.
std::string rowText(const SqlRow& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-numeric column reads as 0, so callers can't tell it from a stored 0.
std::int64_t rowNumber(const SqlRow& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}

// Unlike rowText, this keeps an absent value apart from an empty string, which is the form
// formatDate takes.
std::optional<std::string> rowOptionalText(const SqlRow& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// One stored deck in the load dialog; a click outside its delete button picks it.
class StoredDeckRow : public QWidget {
public:
    // The row data is read only while constructing; afterwards the widget relies on its callbacks
    // alone. The index serves just the object names, so the same deck can get another number after
    // a rebuild.
    StoredDeckRow(const SqlRow& row, int index, std::int64_t nowMicros, std::function<void()> onPick,
                  std::function<void()> onDelete, QWidget* parent)
        : QWidget(parent), onPick_(std::move(onPick)) {
        setObjectName("deckRow_" + QString::number(index));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(56);
        // Only a stored 1 counts as valid. A row without the column reads 0 and gets the orange
        // warning icon.
        const bool valid = rowNumber(row, "is_valid") == 1;
        const std::int64_t total = rowNumber(row, "total_cards");
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 6, 6, 6);
        line->setSpacing(10);
        auto* icon = new IconBox(valid ? IconId::checkCircle : IconId::warning, valid ? palette::green : palette::orange,
                                 22, this);
        icon->setObjectName("deckRowIcon");
        line->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new FittedText(shownText(rowText(row, "deck_name")), this);
        name->setFont(kitFont(KitFamily::sans, 14, fontWeight::bold));
        name->setTextColor(palette::white);
        name->setObjectName("deckRowName");
        // With no minimum width and an ignored size hint, a long name takes the space left over
        // instead of widening the row past the list, which has no horizontal scroll bar.
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        auto* details = new QHBoxLayout;
        details->setSpacing(4);
        auto* count = deckLabel(QString::fromStdString(cardsText(total)), 12, fontWeight::regular,
                                deckSizeColor(total), this);
        count->setObjectName("deckRowCount");
        details->addWidget(count);
        details->addWidget(deckLabel("•", 12, fontWeight::regular, palette::grey, this));
        auto* age = deckLabel(QString::fromStdString(formatDate(rowOptionalText(row, "updated_at"), nowMicros)), 12,
                              fontWeight::regular, palette::grey, this);
        age->setObjectName("deckRowAge");
        details->addWidget(age);
        // Takes the spare width, so the count, the dot and the age stay together on the left.
        details->addStretch(1);
        texts->addLayout(details);
        line->addLayout(texts, 1);
        auto* remove = roundIconButton(IconId::binOutline, palette::red, palette::transparent, 36, "Delete deck", this);
        remove->setObjectName("deleteDeckButton_" + QString::number(index));
        connect(remove, &PaintedButton::clicked, this, std::move(onDelete));
        line->addWidget(remove);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(underMouse() ? deckTone::divider : deckTone::grey850));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt keeps sending mouse events to the pressed widget while the button is held, so the
        // release can land elsewhere. The bounds test lets a user drag off the row to abandon the
        // pick.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onPick_();
    }

private:
    std::function<void()> onPick_;
};

}  // namespace

// Adds nothing to the behaviour of ModalLayer::confirm but gives the layer and its buttons the
// object names used for deck dialogs. A button that isn't found under its expected name is left
// alone.
ModalLayer* askDeckConfirm(QWidget* parent, const QString& title, const QString& text, const QString& cancelText,
                           const QString& okText, bool okIsDanger, std::function<void(bool)> callback) {
    ModalLayer* layer = ModalLayer::confirm(parent, title, text, cancelText, okText, okIsDanger, std::move(callback));
    layer->setObjectName("confirmDialog");
    if (auto* ok = layer->findChild<QWidget*>("okButton")) ok->setObjectName("confirmOkButton");
    if (auto* cancel = layer->findChild<QWidget*>("cancelButton")) cancel->setObjectName("confirmCancelButton");
    return layer;
}

// The limits are tested in rising order, so each branch needs only its upper bound. Division
// rounds down: an age of 90 minutes passes the hour limit and gives 90 / 60 = 1, shown as "1h
// ago".
std::string formatDate(const std::optional<std::string>& text, std::int64_t nowMicros) {
    if (!text) return "Unknown";
    const std::optional<LocalDateTime> parsed = parseLocalIsoTimestamp(*text);
    if (!parsed) return "Unknown";
    const std::int64_t age = nowMicros - parsed->toMicros();
    // A timestamp later than nowMicros gives a negative age, which also ends up here.
    if (age < kMinuteMicros) return "Just now";
    if (age < kHourMicros) return std::to_string(age / kMinuteMicros) + "m ago";
    if (age < kDayMicros) return std::to_string(age / kHourMicros) + "h ago";
    // Six days and 23 hours still reads "6d ago"; from exactly seven days on, the date is shown,
    // month first and without padding, as in 3/5/2024.
    if (age < 7 * kDayMicros) return std::to_string(age / kDayMicros) + "d ago";
    return std::to_string(parsed->month) + "/" + std::to_string(parsed->day) + "/" + std::to_string(parsed->year);
}

SaveDeckDialog::SaveDeckDialog(const QString& initialName, QWidget* parent) : ModalBox(parent) {
    setObjectName("saveDeckDialog");
    setMinimumWidth(380);
    setMaximumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    column->addWidget(dialogTitle("Save Deck", this));
    column->addWidget(deckLabel("Deck Name", 12, fontWeight::medium, palette::lightGreyText, this));
    field_ = new QLineEdit(this);
    // The limit holds for the initial name as well as for typing: a longer one is cut to fit.
    field_->setMaxLength(DeckDraft::kMaxNameLength);
    field_->setText(initialName);
    field_->setObjectName("deckNameField");
    field_->setPlaceholderText("Enter a name for your deck");
    field_->setFont(kitFont(KitFamily::sans, 14));
    field_->setMinimumHeight(36);
    // Starts from the field's own palette, so the roles not set below keep their values.
    QPalette dark = field_->palette();
    dark.setColor(QPalette::Base, argbColor(deckTone::grey850));
    dark.setColor(QPalette::Text, argbColor(palette::white));
    dark.setColor(QPalette::PlaceholderText, argbColor(palette::grey));
    field_->setPalette(dark);
    column->addWidget(field_);
    auto* note = deckLabel("If a deck with this name exists, it will be overwritten.", 11, fontWeight::regular,
                           palette::grey, this);
    note->setWordWrap(true);
    column->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = textAction("Cancel", palette::transparent, palette::blue, this);
    cancel->setObjectName("saveDeckCancelButton");
    auto* save = textAction("Save", palette::blue, palette::white, this);
    save->setObjectName("saveDeckConfirmButton");
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    // The Save button and the Return key both go through submit(), so neither can get round its
    // check for a blank name.
    connect(cancel, &PaintedButton::clicked, this, &SaveDeckDialog::cancelled);
    connect(save, &PaintedButton::clicked, this, &SaveDeckDialog::submit);
    connect(field_, &QLineEdit::returnPressed, this, &SaveDeckDialog::submit);
}

// Surrounding spaces are dropped before the check, so "  Elves " is reported as "Elves". A name of
// spaces alone emits nothing and the dialog stays open.
void SaveDeckDialog::submit() {
    const QString name = field_->text().trimmed();
    if (!name.isEmpty()) Q_EMIT named(name);
}

ModalLayer* openSaveDeckDialog(QWidget* parent, const QString& initialName,
                               std::function<void(std::optional<std::string>)> callback) {
    auto* layer = new ModalLayer(parent);
    auto* dialog = new SaveDeckDialog(initialName);
    layer->setBox(dialog);
    layer->setCallback(ModalLayer::answerAs<std::string>(std::move(callback)));
    // The layer is the context object of these connections, so Qt drops them when it is destroyed
    // and the captured pointer isn't used after that.
    QObject::connect(dialog, &SaveDeckDialog::named, layer, [layer](const QString& name) { layer->answer(name.toStdString()); });
    QObject::connect(dialog, &SaveDeckDialog::cancelled, layer, [layer] { layer->dismiss(); });
    layer->open();
    // Lets the user type a name at once, without clicking the field first.
    dialog->nameField()->setFocus();
    return layer;
}

// The time is fixed when the dialog is built, so the ages of the remaining rows don't change when
// the list is redrawn. rebuildRows() comes last because it needs rows_ and rowsHost_ to exist.
LoadDeckDialog::LoadDeckDialog(std::vector<SqlRow> decks, DeleteAction deleteAction, std::int64_t nowMicros,
                               QWidget* parent)
    : ModalBox(parent), decks_(std::move(decks)), deleteAction_(std::move(deleteAction)), nowMicros_(nowMicros) {
    setObjectName("loadDeckDialog");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(dialogTitle("Load Deck", this));
    auto* scroll = new QScrollArea(this);
    // A fixed size keeps the dialog from shrinking as decks are deleted.
    scroll->setFixedSize(kLoadAreaSide, kLoadAreaSide);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsHost_ = new QWidget;
    rows_ = new QVBoxLayout(rowsHost_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(6);
    scroll->setWidget(rowsHost_);
    // These two calls must follow setWidget(), which turns background filling on for the widget it
    // is given.
    scroll->viewport()->setAutoFillBackground(false);
    rowsHost_->setAutoFillBackground(false);
    column->addWidget(scroll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = textAction("Cancel", palette::transparent, palette::blue, this);
    cancel->setObjectName("loadDeckCancelButton");
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(cancel, &PaintedButton::clicked, this, &LoadDeckDialog::cancelled);
    rebuildRows();
}

// Empties the layout and fills it again from decks_, so it serves both the first build and the
// redraw after a deletion.
void LoadDeckDialog::rebuildRows() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, because a rebuild can be set off by a click that
            // began in one of these rows. Until then the old row would still be painted over the
            // new ones, so it is hidden first.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over ownership of the item, so it is freed here. The closing stretch is
        // an item without a widget and needs nothing more.
        delete item;
    }
    if (decks_.empty()) {
        rows_->addWidget(deckLabel("No saved decks", 14, fontWeight::regular, palette::grey, rowsHost_), 1,
                         Qt::AlignCenter);
        return;
    }
    for (std::size_t i = 0; i < decks_.size(); ++i) {
        // Both callbacks hold their own copy of the name, since positions in decks_ shift when a
        // deck is removed. It is the stored text, not the shownText() form, so it still matches in
        // later lookups.
        const std::string name = rowText(decks_[i], "deck_name");
        rows_->addWidget(new StoredDeckRow(
            decks_[i], static_cast<int>(i), nowMicros_, [this, name] { Q_EMIT picked(QString::fromStdString(name)); },
            [this, name] { confirmDelete(name); }, rowsHost_));
    }
    // Takes the height left over, so a short list stays at the top: two rows need 56 + 6 + 56 =
    // 118 of the 400 pixels.
    rows_->addStretch(1);
}

// Only the question uses the display form of the name; the delete action and the comparison below
// use the stored one. The callback copies the name, so it doesn't depend on the row that asked.
void LoadDeckDialog::confirmDelete(const std::string& name) {
    const QString text = "Are you sure you want to delete \"" + shownText(name, kShownNameInTextChars) +
                         "\"?\n\nThis cannot be undone.";
    askDeckConfirm(this, "Delete Deck?", text, "Cancel", "Delete", true, [this, name](bool yes) {
        if (!yes) return;
        // A deletion that failed keeps its row: the deck is still stored.
        if (!deleteAction_ || !deleteAction_(name)) {
            // A dialog without a delete action counts as a failure too.
            Q_EMIT deleteFailed(QString::fromStdString(name));
            return;
        }
        // Removes all rows with this name from the local list, without reading the stored decks
        // again.
        std::erase_if(decks_, [&](const SqlRow& row) { return rowText(row, "deck_name") == name; });
        rebuildRows();
        // Comes after the redraw because openLoadDeckDialog dismisses the layer on this signal. A
        // dialog that starts with no decks doesn't emit it, so its "No saved decks" text stays up
        // until it is cancelled.
        if (decks_.empty()) Q_EMIT emptied();
    });
}

ModalLayer* openLoadDeckDialog(QWidget* parent, std::vector<SqlRow> decks, LoadDeckDialog::DeleteAction deleteAction,
                               std::int64_t nowMicros,
                               std::function<void(ModalLayer* layer, const std::string& name)> onDeleteFailed,
                               std::function<void(std::optional<std::string>)> callback) {
    auto* layer = new ModalLayer(parent);
    auto* dialog = new LoadDeckDialog(std::move(decks), std::move(deleteAction), nowMicros);
    layer->setBox(dialog);
    layer->setCallback(ModalLayer::answerAs<std::string>(std::move(callback)));
    QObject::connect(dialog, &LoadDeckDialog::picked, layer, [layer](const QString& name) { layer->answer(name.toStdString()); });
    QObject::connect(dialog, &LoadDeckDialog::cancelled, layer, [layer] { layer->dismiss(); });
    // Deleting the last deck closes the dialog the same way as Cancel does.
    QObject::connect(dialog, &LoadDeckDialog::emptied, layer, [layer] { layer->dismiss(); });
    QObject::connect(dialog, &LoadDeckDialog::deleteFailed, layer,
                     [layer, onDeleteFailed = std::move(onDeleteFailed)](const QString& name) {
                         // Calling an empty std::function would throw, so the handler is optional.
                         // The layer is passed along and stays open, leaving the user free to pick
                         // another deck.
                         if (onDeleteFailed) onDeleteFailed(layer, name.toStdString());
                     });
    layer->open();
    return layer;
}

}  // namespace veyra
