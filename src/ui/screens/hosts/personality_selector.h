#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/ai_personality.h"
#include "ui/kit/widgets/combo.h"

namespace veyra {

class PaintedBox;
class PlainLabel;

// How one personality reads in the list: the character's name (drawn bold)
// and its archetype's value name in brackets (drawn grey).
struct PersonalityEntryLook {
    QString name;
    QString archetype;  // "(coolStrategist)"
    // Both, as the list's item text: "Name (coolStrategist)".
    QString text() const { return name + QLatin1Char(' ') + archetype; }
};
PersonalityEntryLook personalityEntryLook(const AIPersonality& personality);

// One side's choice on the set-up page: a box tinted with the side's colour
// holding the side's label, a full-width list of every personality, and the
// chosen one's short biography in small grey text.
class PersonalitySelector : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLabelText = 16;
    static constexpr double kBioText = 12;
    // The biography's room, in lines: a longer one is cut with "…".
    static constexpr int kBioLines = 3;

    PersonalitySelector(const QString& label, std::uint32_t color, QWidget* parent = nullptr);

    // The list and the chosen one (may be null: no choice, no biography).
    void setPersonalities(const std::vector<AIPersonalityPtr>& personalities, const AIPersonalityPtr& chosen);
    // Called with the personality picked in the list.
    std::function<void(const AIPersonalityPtr&)> onChosen;

    // The drop-down over the personalities: its rows and closed face draw each
    // entry look as plain text.
    Combo* combo() const { return combo_; }
    AIPersonalityPtr personalityAt(int row) const;

    static constexpr int kRowHeight = 36;
    static constexpr double kTextSize = 14;
    // Paints the entry of `personality` into `rect`.
    static void paintEntry(QPainter& painter, const QRectF& rect, const AIPersonality& personality);
    PlainLabel* bio() const { return bio_; }
    std::uint32_t color() const { return color_; }

private:
    void showChosen(const AIPersonalityPtr& chosen);

    std::uint32_t color_;
    PaintedBox* box_ = nullptr;
    Combo* combo_ = nullptr;
    std::vector<AIPersonalityPtr> personalities_;
    PlainLabel* bio_ = nullptr;
};

}  // namespace veyra
