#pragma once

#include <QComboBox>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/card/card_catalogue.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/combo.h"

class QGridLayout;
class QPainter;

namespace veyra {

class DeckBuilderController;
class IconBox;
class PaintedButton;
class DeckBox;
class PlainLabel;

// The two selectors are one design; the kind picks texts, icons and figures.
enum class SelectorKind { champion, castle };

// What one option row shows, worked out from its card.
struct SelectorRowLook {
    QString sign;                // "♦" … or "?"
    std::uint32_t suitColor = 0;  // sign and rank
    QString rank;                // "King", "Queen", "Jack" or "?"
    QString text;                // "of Hearts" or the castle's name
    bool hasStats = false;
    QString hp;
    IconId figureIcon = IconId::speedometer;
    std::uint32_t figureColor = 0;
    QString figure;  // speed ("-" without one) or vision range (5 without one)
};
SelectorRowLook selectorRowLook(SelectorKind kind, const CardModel& card);

inline constexpr const char* kViewChipText = "View";
// Paints an option row in `rect`; the "View" chip sits at selectorViewChip().
void paintSelectorRow(QPainter& painter, const QRectF& rect, const SelectorRowLook& look);
QRectF selectorViewChip(const QRectF& rect, const SelectorRowLook& look);
// The width an option row needs to show everything: sign, rank, the whole
// text, the chip and the figures.
double selectorRowNaturalWidth(const SelectorRowLook& look);

// One framed row: the kind's icon and label, the drop-down, "Preview" and
// "Clear" while a card is chosen, and a status icon. The frame is orange
// while nothing is chosen and green once something is.
class CardSelector : public QWidget {
    Q_OBJECT
public:
    CardSelector(SelectorKind kind, DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();
    SelectorKind kind() const { return kind_; }
    bool hasChoice() const { return chosen_ != nullptr; }
    std::uint32_t frameColor() const;
    IconId statusIcon() const;
    // The drop-down: its closed box shows the chosen card's row, or the hint.
    Combo* dropdown() const { return dropdown_; }
    const std::vector<CardPtr>& options() const { return options_; }
    CardPtr cardAt(int row) const;

    // From this width the selector is one line; below, the drop-down goes
    // under the icon, label and buttons.
    static constexpr int kOneRowFrom = 400;
    static constexpr int kListMinWidth = 320;
    bool isOneRow() const { return oneRow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool oneRow);
    // The option card under a point of the open list, when the point is on its chip.
    CardPtr chipCardAt(QPoint viewportPoint) const;
    void select(const std::optional<std::string>& id);

    SelectorKind kind_;
    DeckBuilderController& controller_;
    DeckBox* frame_;
    QGridLayout* grid_;
    IconBox* icon_;
    PlainLabel* label_;
    bool oneRow_ = true;
    Combo* dropdown_;
    std::vector<CardPtr> options_;
    PaintedButton* preview_;
    PaintedButton* clear_;
    IconBox* status_;
    CardPtr chosen_;
};

class HeroSelection : public CardSelector {
    Q_OBJECT
public:
    explicit HeroSelection(DeckBuilderController& controller, QWidget* parent = nullptr)
        : CardSelector(SelectorKind::champion, controller, parent) {}
};

class CastleSelection : public CardSelector {
    Q_OBJECT
public:
    explicit CastleSelection(DeckBuilderController& controller, QWidget* parent = nullptr)
        : CardSelector(SelectorKind::castle, controller, parent) {}
};

}  // namespace veyra
