#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/unit/equipped_item.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/painted_button.h"

// The buttons and badges the selection popups are built from. Each member
// takes its inputs once; its look values come from a pure function of them,
// so tests read sizes, colours and texts without painting.
namespace veyra {

using PopupCallback = std::function<void()>;

// Something drawn around a widget, outside its own rectangle: raised
// shadows and glows. The popup's frame paints these for every widget inside
// it before the widgets paint themselves, since a widget cannot paint
// outside its rectangle.
class OuterShadowSource {
public:
    virtual ~OuterShadowSource() = default;
    virtual std::vector<BoxShadow> outerShadows() const = 0;
    virtual double outerRadius() const = 0;
};

// Paints the outer shadows of the visible widgets inside `root` that have
// any, in `root`'s coordinates.
void paintDescendantShadows(QPainter& painter, const QWidget& root);
// Asks every widget that holds `widget` to repaint what its outer shadows
// cover, after they changed.
void updateOuterShadows(QWidget& widget, int reach);

// A widget tapped anywhere inside, its empty parts included: a press and a
// release within it run the action once. Without an action it takes no taps.
class TapWidget : public QWidget {
public:
    explicit TapWidget(PopupCallback onTap, QWidget* parent = nullptr);
    bool isPressed() const { return pressed_; }
    bool hasTap() const { return static_cast<bool>(onTap_); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PopupCallback onTap_;
    bool pressed_ = false;
};

// ---- ActionButton ----

struct ActionButtonInputs {
    IconId icon = IconId::close;
    std::optional<QString> label;
    std::uint32_t color = 0;
    bool enabled = true;
    bool highlighted = false;
    bool iconOnly = false;
    bool isLarge = false;
    PopupCallback onPressed{};
    std::optional<QString> tooltip{};
};

struct ActionButtonLook {
    IconId icon = IconId::close;
    int height = 0;
    int minWidth = 0;
    double iconSize = 0;
    // Empty when the label is not shown.
    QString label;
    double labelSize = 0;
    double labelGap = 0;
    double radius = 0;
    std::uint32_t fill = 0;
    std::uint32_t content = 0;
    // The white frame inside the outline of a highlighted button.
    double borderWidth = 0;
    int elevation = 1;
    bool pressable = false;
    QString tooltip;

    bool operator==(const ActionButtonLook&) const = default;
};

ActionButtonLook actionButtonLook(const ActionButtonInputs& inputs);

class ActionButton : public PaintedButton, public OuterShadowSource {
    Q_OBJECT
public:
    explicit ActionButton(ActionButtonInputs inputs, QWidget* parent = nullptr);
    const ActionButtonLook& popupLook() const { return look_; }
    std::vector<BoxShadow> outerShadows() const override;
    double outerRadius() const override { return look_.radius; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActionButtonLook look_;
};

// ---- CompactActionButton ----

struct CompactButtonLook {
    QString label;
    IconId icon = IconId::close;
    std::uint32_t fill = 0;
    std::uint32_t content = 0;
    bool enabled = false;

    bool operator==(const CompactButtonLook&) const = default;
};

// Height 24, radius 4, icon 12 and a 4 px gap, label 10 bold.
inline constexpr int kCompactButtonHeight = 24;

CompactButtonLook compactButtonLook(IconId icon, const QString& label, std::uint32_t color, bool hasAction);

class CompactActionButton : public PaintedButton {
    Q_OBJECT
public:
    // Without `onPressed` the button is disabled.
    CompactActionButton(IconId icon, const QString& label, std::uint32_t color, PopupCallback onPressed,
                        QWidget* parent = nullptr);
    const CompactButtonLook& popupLook() const { return look_; }
    QSize sizeHint() const override { return PaintedButton::sizeHint() + QSize(2, 0); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CompactButtonLook look_;
};

// ---- badges ----

// "<cost> Flow", white 16 bold on blue 0xFF1565C0, radius 16.
class FlowCostBadge : public QWidget {
    Q_OBJECT
public:
    explicit FlowCostBadge(std::int64_t cost, QWidget* parent = nullptr);
    static QString textFor(std::int64_t cost);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// "Socket <n> (Face-Down)", n counted from 1, as wide as its content.
class SocketBadge : public QWidget {
    Q_OBJECT
public:
    explicit SocketBadge(std::int64_t slotIndex, QWidget* parent = nullptr);
    static QString textFor(std::int64_t slotIndex);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// ---- ItemActivationButton ----

// The symbol of an item in the battle items menu, by its subtype.
QString itemActivationIcon(const CardModel& item);

struct ItemActivationLook {
    QString symbol;
    QString name;
    QString description;
    std::int64_t cost = 0;
    std::uint32_t fill = 0;
    std::uint32_t border = 0;
    std::uint32_t nameColor = 0;
    std::uint32_t descriptionColor = 0;
    std::uint32_t pillFill = 0;
    std::uint32_t pillContent = 0;
    Qt::CursorShape cursor = Qt::PointingHandCursor;
    bool tappable = false;

    bool operator==(const ItemActivationLook&) const = default;
};

ItemActivationLook itemActivationLook(const EquippedItem& item, std::int64_t activateCost, bool canAfford, bool hasTap);

class ItemActivationButton : public TapWidget {
    Q_OBJECT
public:
    // `onTap` is given only when the item can be afforded.
    ItemActivationButton(const EquippedItem& item, std::int64_t activateCost, bool canAfford, PopupCallback onTap,
                         QWidget* parent = nullptr);
    ItemActivationButton(ItemActivationLook look, PopupCallback onTap, QWidget* parent = nullptr);
    const ItemActivationLook& popupLook() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ItemActivationLook look_;
};

// ---- CompactAttackTypeButton ----

struct AttackTypeInputs {
    QString label;
    IconId icon = IconId::helpOutline;
    std::uint32_t color = 0;
    std::int64_t attack = 0;
    std::int64_t range = 0;

    bool operator==(const AttackTypeInputs&) const = default;
};

struct AttackTypeLook {
    std::uint32_t fill = 0;
    std::uint32_t border = 0;
    std::uint32_t content = 0;
    // Empty when not hovered.
    std::vector<BoxShadow> glow;
    QString label;  // upper case
};

AttackTypeLook attackTypeLook(const AttackTypeInputs& inputs, bool hovered);

class CompactAttackTypeButton : public TapWidget, public OuterShadowSource {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 90;
    static constexpr int kMinHeight = 48;

    CompactAttackTypeButton(AttackTypeInputs inputs, PopupCallback onTap, QWidget* parent = nullptr);
    bool isHovered() const { return isHovered_; }
    AttackTypeLook currentLook() const { return attackTypeLook(inputs_, isHovered_); }
    std::vector<BoxShadow> outerShadows() const override { return currentLook().glow; }
    double outerRadius() const override { return 6; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    AttackTypeInputs inputs_;
    bool isHovered_ = false;
};

// Paints an icon followed by a text, centred together in `box`; the text
// gives way first. `iconSize` 0 paints the text alone.
void paintIconAndText(QPainter& painter, const QRectF& box, std::optional<IconId> icon, double iconSize, double gap,
                      const QString& text, const QFont& font, std::uint32_t color);

}  // namespace veyra
