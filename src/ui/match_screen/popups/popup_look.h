#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ui/kit/paint/fonts.h"
#include "ui/match_screen/popups/popup_buttons.h"

// A selection popup as plain look values: a frame and a column of elements.
// Builders make these; one factory turns them into widgets; the popup host
// compares two of them to decide whether the shown widget can stay. Actions
// take part in a comparison only by whether they are there, since two builds
// over the same selection bind the same handlers.
namespace veyra {

struct PopupAction {
    PopupCallback run;
    explicit operator bool() const { return static_cast<bool>(run); }
    bool operator==(const PopupAction& other) const { return static_cast<bool>(run) == static_cast<bool>(other.run); }
};

struct TextSpan {
    QString text;
    std::uint32_t color = 0;
    bool operator==(const TextSpan&) const = default;
};

// A line of text, in one or more coloured runs, after an optional icon.
struct TextLine {
    std::vector<TextSpan> spans;
    double size = 10;
    int weight = fontWeight::regular;
    bool italic = false;
    int maxLines = 1;
    double spanGap = 0;
    std::optional<IconId> icon;
    double iconSize = 0;
    std::uint32_t iconColor = 0;
    double iconGap = 6;

    bool operator==(const TextLine&) const = default;
};

struct ActionButtonElement {
    ActionButtonInputs inputs;
    QString objectName;
    bool operator==(const ActionButtonElement& other) const {
        return objectName == other.objectName && actionButtonLook(inputs) == actionButtonLook(other.inputs);
    }
};

struct CompactButtonElement {
    IconId icon = IconId::close;
    QString label;
    std::uint32_t color = 0;
    PopupAction onPressed;
    QString objectName;
    bool operator==(const CompactButtonElement&) const = default;
};

struct ItemActivationElement {
    ItemActivationLook look;
    PopupAction onTap;
    QString objectName;
    bool operator==(const ItemActivationElement&) const = default;
};

struct AttackTypeElement {
    AttackTypeInputs inputs;
    PopupAction onTap;
    QString objectName;
    bool operator==(const AttackTypeElement&) const = default;
};

// A coloured strip with an icon and a word: the berserked banner.
struct BannerElement {
    IconId icon = IconId::psychology;
    QString text;
    std::uint32_t content = 0;
    std::uint32_t fill = 0;
    std::uint32_t border = 0;
    bool operator==(const BannerElement&) const = default;
};

// What stands at the right end of an item row of the main-phase popup.
enum class ItemRowTrailing { none, battleChip, use };

struct ItemRowElement {
    QString symbol;
    QString name;
    std::optional<QString> cooldown;
    std::optional<QString> possessedHp;
    std::uint32_t border = 0;
    ItemRowTrailing trailing = ItemRowTrailing::none;
    PopupAction onUse;
    QString objectName;
    QString useName;
    bool operator==(const ItemRowElement&) const = default;
};

struct AbilityRowElement {
    IconId icon = IconId::sparkles;
    std::uint32_t iconColor = 0;
    std::uint32_t border = 0;
    QString name;
    std::uint32_t nameColor = 0;
    std::optional<QString> reason;
    std::uint32_t useColor = 0;
    PopupAction onUse;
    QString useName;
    bool operator==(const AbilityRowElement&) const = default;
};

struct DiscardRowElement {
    QString text;
    bool chosen = false;
    PopupAction onTap;
    QString objectName;
    bool operator==(const DiscardRowElement&) const = default;
};

// "<cost> Flow" (FlowCostBadge).
struct FlowCostElement {
    std::int64_t cost = 0;
    bool operator==(const FlowCostElement&) const = default;
};

// "Socket <n> (Face-Down)" (SocketBadge).
struct SocketBadgeElement {
    std::int64_t slotIndex = 0;
    bool operator==(const SocketBadgeElement&) const = default;
};

struct SpacerElement {
    int height = 0;
    bool operator==(const SpacerElement&) const = default;
};

struct PopupElement;

// Children side by side, `gap` apart; with `stretch` they share the width.
struct RowElement {
    std::vector<PopupElement> children;
    int gap = 6;
    bool stretch = false;
    bool operator==(const RowElement& other) const;
};

// Children stacked, `gap` apart, scrolling when taller than `maxHeight`
// (0: never).
struct ColumnElement {
    std::vector<PopupElement> children;
    int gap = 0;
    int maxHeight = 0;
    bool operator==(const ColumnElement& other) const;
};

struct PopupElement {
    std::variant<TextLine, ActionButtonElement, CompactButtonElement, ItemActivationElement, AttackTypeElement,
                 BannerElement, ItemRowElement, AbilityRowElement, DiscardRowElement, FlowCostElement,
                 SocketBadgeElement, SpacerElement, RowElement, ColumnElement>
        value;
    bool operator==(const PopupElement&) const = default;
};

inline bool RowElement::operator==(const RowElement& other) const {
    return gap == other.gap && stretch == other.stretch && children == other.children;
}
inline bool ColumnElement::operator==(const ColumnElement& other) const {
    return gap == other.gap && maxHeight == other.maxHeight && children == other.children;
}

template <class T>
PopupElement popupElement(T value) {
    return PopupElement{std::move(value)};
}

// One run of text in one colour.
inline TextLine textLine(const QString& text, std::uint32_t color, double size, int weight = fontWeight::regular,
                         bool italic = false) {
    TextLine line;
    line.spans = {{text, color}};
    line.size = size;
    line.weight = weight;
    line.italic = italic;
    return line;
}

enum class PopupFrame {
    none,           // nothing to show: an element of zero size
    card,           // the shared popup card
    compactAttack,  // the damage-type chooser's frame
    compactItems,   // the items menu's frame
};

struct PopupLook {
    PopupFrame frame = PopupFrame::none;
    QString title;
    std::uint32_t accent = 0;
    bool isLarge = false;
    std::vector<PopupElement> children;

    bool isEmpty() const { return frame == PopupFrame::none; }
    bool operator==(const PopupLook&) const = default;
};

// Every frame keeps this much room around its box for its glow and shadow;
// the box's top-left corner is this far inside the widget.
inline constexpr int kPopupShadowMargin = 20;
// No popup box is drawn wider than the box the placement keeps free.
inline constexpr int kPopupMaxBoxWidth = 320;
// But a large card's one row of large buttons needs more; the host keeps
// such a popup inside the body.
inline constexpr int kPopupMaxLargeBoxWidth = 480;

// The widget of a look, named "selectionPopup"; a zero-size widget for an
// empty look. Interactive parts carry the elements' objectNames and keep
// their texts findable.
QWidget* buildPopupWidget(const PopupLook& look, QWidget* parent = nullptr);

// The widget of one element, for views that lay popup pieces out themselves.
QWidget* buildPopupElementWidget(const PopupElement& element, QWidget* parent);

// The frame's box within a widget made by buildPopupWidget.
QRect popupBoxRect(const QWidget& popup);

}  // namespace veyra
