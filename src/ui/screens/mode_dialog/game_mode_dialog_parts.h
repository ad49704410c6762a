#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "ui/screens/mode_dialog/game_mode_dialog_look.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/chip.h"
#include "ui/kit/widgets/combo.h"

class QBoxLayout;
class QHBoxLayout;

// The pieces the game-mode dialog is made of. Each is made once and changed
// through its setters; the dialog works out their look values.
namespace veyra {

class PlainLabel;

// A choice drawn as a row: a radio button, a title, an optional subtitle under
// it and an optional trailing view beside the title. A click anywhere on the
// row outside the trailing view chooses it; a disabled tile ignores clicks.
class RadioTile : public QWidget {
    Q_OBJECT
public:
    RadioTile(const QString& title, QWidget* parent = nullptr);

    // The trailing view (owned by the tile from now on).
    void setTrailing(QWidget* trailing);
    void setSubtitle(const QString& subtitle);
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    void setLook(const RadioTileLook& look, const GameModeDialogSizing& sizing);
    const RadioTileLook& look() const { return look_; }

    PlainLabel* titleLabel() const { return title_; }
    PlainLabel* subtitleLabel() const { return subtitle_; }

Q_SIGNALS:
    void chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QHBoxLayout* row_;
    PlainLabel* title_;
    PlainLabel* subtitle_;
    QWidget* trailing_ = nullptr;
    RadioTileLook look_{};
    GameModeDialogSizing sizing_{};
    bool chosen_ = false;
    bool pressed_ = false;
};

// A side chip's face: its icon over its label (beside it when very compact)
// in a rounded box, in the dialog's sizing.
ChipLook sideChipFace(const SideChipLook& look, const GameModeDialogSizing& sizing);

// The dialog's drop-downs: each item a name cut with "…" and a coloured
// trailing text, with an optional icon after it, drawn alike in the closed box
// and in the list. Until an item is chosen the box shows its placeholder in grey.
// Item data roles beside Qt::DisplayRole (the name) and Qt::UserRole (the value):
inline constexpr int kChoiceTrailingRole = Qt::UserRole + 1;
inline constexpr int kChoiceTrailingColorRole = Qt::UserRole + 2;
inline constexpr int kChoiceIconRole = Qt::UserRole + 3;

Combo* makeChoiceCombo(QWidget* parent = nullptr);
void addChoice(Combo& combo, const QString& name, const QVariant& value, const QString& trailing,
               std::uint32_t trailingColor, std::optional<IconId> icon = std::nullopt);
// The face in the dialog's sizing; a focused box is edged in `accent`.
ComboLook choiceComboLook(std::uint32_t accent, const GameModeDialogSizing& sizing);

}  // namespace veyra
