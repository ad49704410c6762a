#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered.h"
#include "model/card/card_model.h"
#include "ui/kit/paint/icons.h"

class QWidget;
class QVBoxLayout;

// Everything about one card of the human's hand, with Discard and Play. It
// changes nothing itself: an action closes the dialog and then runs the
// callback it was given.
namespace veyra {

class ModalLayer;

inline constexpr const char* kAlreadyEquippedTitle = "ALREADY EQUIPPED";
inline constexpr const char* kAlreadyEquippedText = "This possessed item is bound to a unit on the field";
inline constexpr const char* kPossessedItemTitle = "POSSESSED ITEM";
inline constexpr const char* kPossessedItemText = "• Returns to hand when unequipped";
inline constexpr const char* kDiscardText = "Discard";
inline constexpr const char* kPlayText = "Play";
inline constexpr const char* kCantAffordText = "Can't Afford";
inline constexpr const char* kEffectsTitle = "Effects:";
inline constexpr const char* kConditionPrefix = "IF: ";
inline constexpr const char* kAttackTypePrefix = "Attack Type: ";
inline constexpr const char* kSubtypeSeparator = " • ";

namespace detail {

// Below 1000 the number; from 1000 whole tenths of a thousand, halves away
// from zero, with "k" and without a trailing ".0": 1050 gives "1.1k".
QString formatSpeed(std::int64_t speed);

// Shade 400 of the rarity's colour; plain grey for any other word.
std::uint32_t getRarityColor(std::string_view rarity);

// A person for a unit; the wand for a spell; a question mark in a circle
// for anything but a socket card; the infinity sign for a continuous socket
// card; the lightning bolt for any other socket card.
IconId getCardIcon(const CardModel& card);

// The dialog's karma colour: "white" amber, "black" deep purple, anything
// else grey.
std::uint32_t dialogKarmaColor(std::string_view karma);

// The entries of a damage-type row: those above 0, as "<Name>: <n>", in the
// map's order.
std::vector<QString> manifestEntries(const OrderedMap<std::string, std::int64_t>& values);

// Effectiveness values as whole numbers, any fraction dropped.
OrderedMap<std::string, std::int64_t> wholeEffectiveness(const OrderedMap<std::string, double>& values);

// The sections shown, in order.
enum class CardDetailSection {
    header,
    alreadyEquipped,
    possessedItem,
    art,
    stats,
    badges,
    flavor,
    description,
    effects,
    actions,
};

std::vector<CardDetailSection> cardDetailSections(const CardModel& card, bool isPossessedItemEquipped,
                                                  bool showDiscardButton, bool showPlayButton);

}  // namespace detail

class CardDetailDialog {
public:
    static constexpr int kWidth = 350;
    static constexpr int kMaxHeight = 600;
    static constexpr std::uint32_t kBackground = 0xFF212121;

    // Opens the dialog over the dimmed window of `context` and returns at
    // once; null for a null card. Between the header and the action row the
    // sections scroll when the box would be taller than kMaxHeight.
    // Play is labelled by `canAfford` and pressable only when the card can
    // also be played now (`playable`, the controller's answer).
    static ModalLayer* show(QWidget* context, const CardPtr& card, bool canAfford, bool isPossessedItemEquipped,
                            std::function<void()> onDiscard, std::function<void()> onPlay, bool showDiscardButton,
                            bool showPlayButton, bool playable = true);

private:
    static QWidget* buildStatColumn(const QString& label, const QString& value, std::uint32_t color);
    static QWidget* buildManifestRow(const QString& label, const OrderedMap<std::string, std::int64_t>& values,
                                     std::uint32_t color);
    static QWidget* buildBadge(const QString& text, std::uint32_t color);
    static QWidget* buildCardArtImage(const CardModel& card, std::uint32_t karma);
    static QWidget* buildStatsBlock(const CardModel& card);
    static QWidget* buildHeader(const CardModel& card, std::uint32_t karma, ModalLayer* layer);
    static QWidget* buildEffects(const CardModel& card);
    static QWidget* buildActions(bool canAfford, bool playable, bool showDiscard, bool showPlay, ModalLayer* layer,
                                 std::function<void()> onDiscard, std::function<void()> onPlay);
};

}  // namespace veyra
