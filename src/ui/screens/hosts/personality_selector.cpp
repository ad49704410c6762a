/*
 * Shows a titled box with a drop-down of AI personalities and the short biography of the chosen
 * one. personalities_ and the drop-down's rows run in the same order, and the row number is the
 * link between them for painting, choosing and selecting. A choice by the person passes through
 * showChosen() and then the onChosen callback; a choice set by the owner through
 * setPersonalities() takes the same showChosen() path but does not call back.
 */
#include "ui/screens/hosts/personality_selector.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/combo.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/text/fitted_text.h"

namespace veyra {

namespace {

constexpr std::uint32_t kComboFill = 0xFF2A2A2A;
constexpr std::uint32_t kRowFill = 0xFF212121;
constexpr std::uint32_t kRowLit = 0xFF3A3A3A;
constexpr std::uint32_t kArchetypeGrey = palette::grey;
constexpr double kPad = 12;

QFont entryFont(int weight) { return kitFont(KitFamily::sans, PersonalitySelector::kTextSize, weight); }

ComboLook personalityComboLook() {
    ComboLook look;
    look.fill = kComboFill;
    look.radius = 8;
    look.boxInset = 0.5;
    look.contentRight = 32;
    look.arrowColor = palette::grey;
    look.arrowSize = 16;
    look.arrowRight = 8;
    look.rowFill = kRowFill;
    look.rowLit = kRowLit;
    look.rowSize = {240, PersonalitySelector::kRowHeight};
    look.hint = {320, PersonalitySelector::kRowHeight + 4};
    // Both hints are 4 taller than a row, while the width may shrink from 320 to 120 in a narrow
    // layout.
    look.minimumHint = {120, PersonalitySelector::kRowHeight + 4};
    return look;
}

}  // namespace

PersonalityEntryLook personalityEntryLook(const AIPersonality& personality) {
    const std::string_view archetype = valueName(personality.character.archetype);
    // The archetype name is a string_view, which need not end in a zero, so its length is passed
    // along with its data.
    return {QString::fromStdString(personality.character.name),
            QStringLiteral("(%1)").arg(QString::fromUtf8(archetype.data(), static_cast<qsizetype>(archetype.size())))};
}

// ---- the drop-down ----

AIPersonalityPtr PersonalitySelector::personalityAt(int row) const {
    // Qt uses row -1 for "nothing selected", so out-of-range rows give null and callers must test
    // the result.
    if (row < 0 || row >= static_cast<int>(personalities_.size())) return nullptr;
    return personalities_[static_cast<std::size_t>(row)];
}

// Draws the bold name first and gives the archetype what is left. In a 240 wide rectangle the room
// is 216; a name 100 wide takes 101, and after the gap of 6 the archetype has 109.
void PersonalitySelector::paintEntry(QPainter& painter, const QRectF& rect, const AIPersonality& personality) {
    const PersonalityEntryLook look = personalityEntryLook(personality);
    const QFont bold = entryFont(fontWeight::bold);
    const QFont regular = entryFont(fontWeight::regular);
    const QRectF room = rect.adjusted(kPad, 0, -kPad, 0);
    const double nameWidth = std::min(room.width(), QFontMetricsF(bold).horizontalAdvance(look.name) + 1);
    TextStyle nameStyle{bold, palette::white};
    paintText(painter, QRectF(room.left(), room.top(), nameWidth, room.height()), look.name, nameStyle);
    const double gap = 6;
    // A name that fills the room would leave -6 here, so the width is held at zero.
    const QRectF rest(room.left() + nameWidth + gap, room.top(), std::max(0.0, room.width() - nameWidth - gap),
                      room.height());
    paintText(painter, rest, look.archetype, TextStyle{regular, kArchetypeGrey});
}

// ---- the side's box ----

PersonalitySelector::PersonalitySelector(const QString& label, std::uint32_t color, QWidget* parent)
    : QWidget(parent), color_(color) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    box_ = new PaintedBox(palette::atPercent(color, 15), palette::atPercent(color, 50), 1, 12, this);
    box_->setObjectName("selectorBox");
    outer->addWidget(box_);
    auto* column = new QVBoxLayout(box_);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* title = new PlainLabel(label, box_);
    title->setObjectName("selectorLabel");
    title->setFont(kitFont(KitFamily::sans, kLabelText, fontWeight::bold));
    title->setTextColor(color);
    column->addWidget(title);

    combo_ = new Combo(personalityComboLook(), box_);
    combo_->setObjectName("personalityCombo");
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(8);
    combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo_->setItemPainter([this](QPainter& painter, const QRectF& rect, const QModelIndex& index) {
        if (const AIPersonalityPtr personality = personalityAt(index.row())) paintEntry(painter, rect, *personality);
    });
    column->addWidget(combo_);
    // activated is sent only when the person picks a row, even the current one again, so setting
    // the index from code does not reach onChosen.
    connect(combo_, &QComboBox::activated, this, [this](int row) {
        const AIPersonalityPtr chosen = personalityAt(row);
        if (!chosen) return;
        // The box is brought up to date before the callback runs, so the owner finds the new
        // choice already shown.
        showChosen(chosen);
        if (onChosen) onChosen(chosen);
    });

    // The biography keeps the room of its longest text whatever is chosen,
    // so choosing a personality never moves what lies below the box.
    auto* bio = new FittedText(FittedText::Fit::elide, kBioLines, box_);
    bio_ = bio;
    bio_->setObjectName("personalityBio");
    bio->setLook(kitFont(KitFamily::sans, kBioText), palette::grey, Qt::AlignLeft | Qt::AlignTop);
    // The height is taken after setLook(), so that it is measured with the biography's own font.
    bio_->setFixedHeight(kBioLines * bio->lineHeight());
    column->addWidget(bio_);
}

void PersonalitySelector::setPersonalities(const std::vector<AIPersonalityPtr>& personalities,
                                           const AIPersonalityPtr& chosen) {
    // The same list keeps its rows (and an open list stays open).
    if (personalities != personalities_) {
        // Clearing and refilling move the current index, and the blocker keeps those passing
        // changes from being signalled. The list comparison above goes by pointer, so new objects
        // with equal contents also cause a refill.
        const QSignalBlocker quiet(combo_);
        personalities_ = personalities;
        combo_->clear();
        // Each entry is dereferenced without a test, so the list must hold no null pointers.
        for (const AIPersonalityPtr& personality : personalities_)
            combo_->addItem(personalityEntryLook(*personality).text(), QString::fromStdString(personality->id));
    }
    showChosen(chosen);
}

// Finds the row by pointer identity, and the last match wins if an entry occurs twice. A null
// choice, or one not in the list, gives row -1 and an empty selection; the biography still follows
// the choice itself, so it is blank only for null or when the text is empty.
void PersonalitySelector::showChosen(const AIPersonalityPtr& chosen) {
    int row = -1;
    for (int i = 0; i < combo_->count(); ++i) {
        if (personalityAt(i) == chosen) row = i;
    }
    {
        const QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(row);
    }
    bio_->setText(chosen ? QString::fromStdString(chosen->character.lore.shortBio) : QString());
}

}  // namespace veyra
