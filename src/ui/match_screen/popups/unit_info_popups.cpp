// The main-phase popup, the discard chooser, and the berserked and enemy
// popups of SelectionPopupBuilders.
#include <algorithm>

#include "ui/kit/paint/palette.h"
#include "ui/match_screen/popups/selection_popup_builders.h"

namespace veyra {

namespace {

constexpr std::uint32_t kTealDark = 0xFF00796B;
constexpr std::uint32_t kPossessedPurple = 0xFFAB47BC;
constexpr std::uint32_t kAbilityBorderIdle = 0xFF757575;
constexpr std::uint32_t kUseGreen = 0xFF388E3C;
constexpr std::uint32_t kDeepOrange = 0xFFFF5722;
constexpr std::uint32_t kFogText = 0xFFFFCC80;
constexpr std::uint32_t kLightGrey = 0xFFE0E0E0;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Text and icon share one colour. The icon stays at 14 whatever the text size, so lines of
// different sizes keep equal icons.
TextLine iconLine(IconId icon, const QString& text, std::uint32_t color, double size) {
    TextLine made = textLine(text, color, size);
    made.icon = icon;
    made.iconSize = 14;
    made.iconColor = color;
    return made;
}

PopupElement compactRow(std::vector<PopupElement> buttons) {
    return popupElement(RowElement{std::move(buttons), 6, false});
}

PopupElement compactButton(IconId icon, const QString& label, std::uint32_t color, PopupCallback onPressed,
                           const QString& objectName = {}) {
    return popupElement(CompactButtonElement{icon, label, color, {std::move(onPressed)}, objectName});
}

// There is no default label, so a compiler can warn when a new cost kind lacks a case. A cost of
// none leaves the switch and gets the sparkles.
IconId costIcon(AbilityCostKind cost) {
    switch (cost) {
        case AbilityCostKind::discardCard: return IconId::minusCircle;
        case AbilityCostKind::payFlow: return IconId::bolt;
        case AbilityCostKind::sacrificeHp: return IconId::heartOutline;
        case AbilityCostKind::tap: return IconId::clockwiseArrow;
        case AbilityCostKind::none: break;
    }
    return IconId::sparkles;
}

// A missing value shows as "?", which keeps it apart from a real 0.
QString statText(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QString("?");
}

}  // namespace

// ---- helpers ----

QString SelectionPopupBuilders::getAbilityDisplayName(std::string_view effectName) {
    if (effectName == "discard_for_flow") return "Discard for Flow";
    if (effectName == "sacrifice_for_damage") return "Sacrifice HP for Damage";
    if (effectName == "tap_for_buff") return "Tap for Buff";
    // Other names are only made readable: "draw_two_cards" becomes "draw two cards", with its case
    // unchanged. The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(effectName.data(), static_cast<qsizetype>(effectName.size())).replace('_', ' ');
}

// One matching effect is enough, and an item without effects gives false. The condition is tested
// for presence and for being a string before it is read, so a condition of another type just does
// not match.
bool SelectionPopupBuilders::isBattlePhaseOnlyItem(const CardModel& item) {
    return std::any_of(item.effects.begin(), item.effects.end(), [](const CardEffect& effect) {
        return effect.trigger == "on_item_activate" && effect.condition && effect.condition->is_string() &&
               effect.condition->get<std::string>() == "battle_phase_only";
    });
}

// The first match wins, so the order matters: a possessed weapon shows the weapon icon, and the
// ghost appears only when no earlier test applies. The slot type must match exactly, while the
// subtype may merely contain the word; both are lowercased first. Missing settings become an empty
// string, which matches nothing.
QString SelectionPopupBuilders::getItemSlotIcon(const CardModel& item) {
    const QString slot =
        item.itemConfig && item.itemConfig->slotType ? qs(*item.itemConfig->slotType).toLower() : QString();
    const QString sub = item.subtype ? qs(*item.subtype).toLower() : QString();
    if (slot == "weapon" || sub.contains("weapon")) return QStringLiteral("⚔️");
    if (slot == "armor" || sub.contains("armor")) return QStringLiteral("🛡️");
    if (slot == "accessory" || sub.contains("accessory")) return QStringLiteral("💍");
    if (sub.contains("consumable")) return QStringLiteral("🧪");
    if (item.itemConfig && item.itemConfig->possessed) return QStringLiteral("👻");
    return QStringLiteral("📦");
}

// ---- the main-phase popup ----

PopupLook SelectionPopupBuilders::buildUnitMainPhasePopup(const UnitPtr& unit) const {
    // The accessor may be unset and may also return null. In either case, as for a null unit, an
    // empty look is returned.
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!unit || !game) return {};
    // The order of this list matters: an ability's position in it is the index handed to
    // onUseUnitAbility, both here and in the discard chooser.
    const std::vector<ActivatedAbilityInfo> abilities = view.activatedAbilities(*unit);
    // The chooser replaces the whole popup while the menu flag is set, and it gets the same list
    // so that its indices agree with the rows below.
    if (state.showingUnitAbilitiesMenu && !abilities.empty()) return buildUnitAbilitiesMenuPopup(unit, abilities);
    const std::int64_t slots = unit->itemSlotCount();
    // Without items, slots or abilities there is nothing to show, so no card is built just for a
    // name and a CLOSE button.
    if (unit->equippedItems.empty() && slots <= 0 && abilities.empty()) return {};

    // The button lambdas hold copies of the callbacks and of the unit pointer rather than a
    // reference to this builder, so they do not depend on how long it lives.
    const auto dismiss = callbacks.onDismiss;
    std::vector<PopupElement> children;
    if (slots > 0) {
        // One item in a unit with two slots reads "Items: 1/2".
        children.push_back(popupElement(iconLine(
            IconId::storageBox, "Items: " + QString::number(unit->equippedItems.size()) + "/" + QString::number(slots),
            0xFF4DB6AC, 11)));
        if (!unit->equippedItems.empty()) {
            children.push_back(popupElement(SpacerElement{8}));
            std::vector<PopupElement> rows;
            // The row names use the slot key, not the row's position. If slot 0 is skipped as
            // null, the item in slot 1 is still "itemRow_1" and its button still reports slot 1.
            for (const auto& [slot, item] : unit->equippedItems) {
                if (!item) continue;
                const bool possessed = item->card->itemConfig && item->card->itemConfig->possessed;
                ItemRowElement row{getItemSlotIcon(*item->card),
                                   qs(item->card->name),
                                   std::nullopt,
                                   std::nullopt,
                                   possessed ? kPossessedPurple : kTealDark,
                                   ItemRowTrailing::none,
                                   {},
                                   "itemRow_" + QString::number(slot),
                                   "itemUse_" + QString::number(slot)};
                // A cooldown of 0 leaves the field unset, so "CD: 0" is never written.
                if (item->currentCooldown > 0) row.cooldown = "CD: " + QString::number(item->currentCooldown);
                if (possessed && item->possessedHp) row.possessedHp = "HP: " + QString::number(*item->possessedHp);
                // The battle-only test comes first because such an item can be activated in
                // principle but not from this main-phase popup: it gets a chip and no action. An
                // item that cannot be activated keeps the trailing none set above.
                if (item->canActivate() && isBattlePhaseOnlyItem(*item->card)) {
                    row.trailing = ItemRowTrailing::battleChip;
                } else if (item->canActivate()) {
                    row.trailing = ItemRowTrailing::use;
                    // The item is used before the popup is dismissed. Both callbacks are optional,
                    // hence the tests.
                    row.onUse = {[use = callbacks.onUseItem, dismiss, unit, slot] {
                        if (use) use(unit, slot);
                        if (dismiss) dismiss();
                    }};
                }
                rows.push_back(popupElement(std::move(row)));
            }
            children.push_back(popupElement(ColumnElement{std::move(rows), 6, 0}));
        } else {
            children.push_back(popupElement(SpacerElement{4}));
            children.push_back(
                popupElement(textLine(popuptext::kNoItemsEquipped, palette::grey, 10, fontWeight::regular, true)));
        }
    }
    if (!abilities.empty()) {
        // The gap separates the abilities from the items section, so it is left out when that
        // section is absent.
        if (slots > 0) children.push_back(popupElement(SpacerElement{10}));
        children.push_back(popupElement(iconLine(IconId::sparkles, "Abilities", palette::amberLight, 11)));
        children.push_back(popupElement(SpacerElement{6}));
        std::vector<PopupElement> rows;
        for (std::size_t i = 0; i < abilities.size(); ++i) {
            const ActivatedAbilityInfo& ability = abilities[i];
            const auto index = static_cast<std::int64_t>(i);
            const AbilityAvailability& check = ability.availability;
            // canUse decides the colours here and, further down, whether the row gets an action at
            // all. The text is the ability's own description, or a name made from its effect when
            // that is empty.
            AbilityRowElement row{
                costIcon(ability.costType),
                check.canUse ? palette::amberLight : palette::grey,
                check.canUse ? palette::amberDark : kAbilityBorderIdle,
                ability.description.empty() ? getAbilityDisplayName(ability.effect) : qs(ability.description),
                check.canUse ? palette::white : palette::lightGreyText,
                std::nullopt,
                check.canUse ? palette::amberDark : palette::greyDark,
                {},
                "abilityUse_" + QString::number(index)};
            // The reason is given only for an ability that cannot be used, and only if the check
            // supplied one.
            if (!check.canUse && check.reason) row.reason = qs(*check.reason);
            if (check.canUse) {
                // A discard cost needs a card first, so this row asks for the chooser and leaves
                // the popup open. Other costs need no card: the ability is used at once with a
                // null card, and the popup is dismissed.
                if (ability.costType == AbilityCostKind::discardCard) {
                    row.onUse = {[show = callbacks.onShowAbilities] {
                        if (show) show();
                    }};
                } else {
                    row.onUse = {[use = callbacks.onUseUnitAbility, dismiss, unit, index] {
                        if (use) use(unit, index, nullptr);
                        if (dismiss) dismiss();
                    }};
                }
            }
            rows.push_back(popupElement(std::move(row)));
        }
        children.push_back(popupElement(ColumnElement{std::move(rows), 6, 0}));
    }
    children.push_back(popupElement(SpacerElement{8}));
    children.push_back(compactRow({compactButton(IconId::close, "CLOSE", palette::greyDark, closeAction())}));
    return buildPopupCard(std::move(children), qs(unit->card->name), palette::teal);
}

// ---- the discard chooser ----

PopupLook SelectionPopupBuilders::buildUnitAbilitiesMenuPopup(const UnitPtr& unit,
                                                              const std::vector<ActivatedAbilityInfo>& abilities) const {
    // Tested again although the main-phase popup has already done so, which lets this method be
    // called without relying on its caller.
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!unit || !game) return {};
    // The chooser serves the first ability with a discard cost; without one it returns an empty
    // look.
    const auto served = std::find_if(abilities.begin(), abilities.end(), [](const ActivatedAbilityInfo& ability) {
        return ability.costType == AbilityCostKind::discardCard;
    });
    if (served == abilities.end()) return {};
    // The position in the full list, not among discard abilities: for a tap ability followed by a
    // discard one it is 1, the same index the main-phase rows use.
    const auto abilityIndex = static_cast<std::int64_t>(served - abilities.begin());
    // This is the hand of the player whose turn it is, and the rows and the chosen index both
    // count along it.
    const std::vector<CardPtr>& hand = game->getCurrentPlayerState().hand;
    const std::optional<std::int64_t> chosen = state.selectedDiscardCardIndex;
    // A choice made before the hand shrank may point past its end: CONFIRM
    // then stays grey rather than read outside the hand.
    const bool chosenInHand = chosen && *chosen >= 0 && *chosen < static_cast<std::int64_t>(hand.size());
    const auto dismiss = callbacks.onDismiss;

    std::vector<PopupElement> children;
    children.push_back(popupElement(textLine(qs(served->description), 0xFFFFE082, 10)));
    children.push_back(popupElement(SpacerElement{8}));
    if (!hand.empty()) {
        std::vector<PopupElement> rows;
        for (std::size_t i = 0; i < hand.size(); ++i) {
            const auto index = static_cast<std::int64_t>(i);
            // Cards are told apart by position, so of two copies of one card only the chosen one
            // is marked. With no choice made, the empty optional equals no index and no row is
            // marked. A card named Spark with cost 2 reads "Spark (2⚡)".
            rows.push_back(popupElement(
                DiscardRowElement{qs(hand[i]->name) + " (" + QString::number(hand[i]->cost) + "⚡)",
                                  chosen == index,
                                  {[choose = callbacks.onChooseDiscard, index] {
                                      if (choose) choose(index);
                                  }},
                                  "discardCard_" + QString::number(index)}));
        }
        children.push_back(popupElement(ColumnElement{std::move(rows), 4, 200}));
    } else {
        children.push_back(popupElement(textLine(popuptext::kNoCardsInHand, 0xFFE57373, 10)));
    }
    children.push_back(popupElement(SpacerElement{8}));

    // Stays empty without a valid choice. In a hand of two cards, indices 0 and 1 give an action,
    // while a leftover 2 does not.
    PopupCallback confirm;
    if (chosenInHand) {
        // The card itself is captured now, not its index, so a later change in the hand's order
        // cannot swap in a different card.
        confirm = [use = callbacks.onUseUnitAbility, hide = callbacks.onHideAbilities, dismiss, unit, abilityIndex,
                   card = hand[static_cast<std::size_t>(*chosen)]] {
            // The ability is used first, then the chooser is hidden and the popup dismissed.
            if (use) use(unit, abilityIndex, card);
            if (hide) hide();
            if (dismiss) dismiss();
        };
    }
    // CANCEL uses no ability. It hides the chooser, then clears the selection, which CONFIRM does
    // not do here, and dismisses the popup last.
    children.push_back(compactRow(
        {compactButton(IconId::check, "CONFIRM", chosenInHand ? kUseGreen : palette::greyDark, std::move(confirm)),
         compactButton(IconId::close, "CANCEL", palette::greyDark, [hide = callbacks.onHideAbilities, clear = callbacks.onClearSelection, dismiss] {
             if (hide) hide();
             if (clear) clear();
             if (dismiss) dismiss();
         })}));
    return buildPopupCard(std::move(children), popuptext::kSelectCardToDiscard, palette::amber);
}

// ---- berserked and enemy units ----

PopupLook SelectionPopupBuilders::buildBerserkedUnitPopup(const UnitPtr& unit) const {
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!unit || !game) return {};
    const UnitPtr& current = state.currentBattleUnit;
    // Units are compared by id, so two different objects for the same unit still match. Outside
    // the battle phase the unit does not count as acting, even if currentBattleUnit is set. The
    // result only chooses between the two status texts.
    const bool acting = game->phase == GamePhase::battlePhase && current && current->id == unit->id;

    TextLine stats;
    stats.size = 10;
    stats.spanGap = 8;
    // Three spans let the dot have its own colour; together they read like "HP 7/10 • SPD 3". The
    // maximum and the speed come from the unit's methods, not from the printed card.
    stats.spans = {{"HP " + QString::number(unit->currentHp) + "/" + QString::number(unit->maxHp()), kLightGrey},
                   {QStringLiteral("•"), palette::grey},
                   {"SPD " + QString::number(unit->effectiveSpeedWithItems()), kLightGrey}};
    // CLOSE is the one button, as this popup offers no orders for the unit.
    return buildPopupCard({popupElement(BannerElement{IconId::psychology, "BERSERKED", 0xFFFF8A65,
                                                      palette::atPercent(0xFFBF360C, 80), 0xFFFF7043}),
                           popupElement(SpacerElement{8}),
                           popupElement(textLine(acting ? popuptext::kActingAutonomously : popuptext::kActsOnItsOwn,
                                                 palette::lightGreyText, 10, fontWeight::regular, true)),
                           popupElement(SpacerElement{8}), popupElement(stats), popupElement(SpacerElement{8}),
                           compactRow({compactButton(IconId::close, "CLOSE", palette::greyDark, closeAction())})},
                          qs(unit->card->name), kDeepOrange);
}

PopupLook SelectionPopupBuilders::buildEnemyUnitPopup(const UnitPtr& unit) const {
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!unit || !game) return {};
    // Judged from the human player's side. The answer decides which numbers may be shown, so the
    // unit's live values must be read only in the visible case.
    const std::string visibility = game->getUnitVisibilityState(*unit, state.humanPlayer);
    QString label;
    QString stats;
    const auto statsOf = [](const QString& atk, const QString& hp) { return "ATK " + atk + " / HP " + hp; };
    if (visibility == GameState::kVisible) {
        label = "Enemy";
        stats = statsOf(QString::number(unit->atk), QString::number(unit->currentHp));
    } else if (visibility == GameState::kFogged) {
        label = "Enemy (Last Known)";
        // A fogged unit shows its recorded state, since live values would give away damage or
        // healing the player has not seen. Without a record the line reads "ATK ? / HP ?".
        const UnitPtr known = game->getLastKnownUnitState(unit->id);
        stats = known ? statsOf(QString::number(known->atk), QString::number(known->currentHp)) : statsOf("?", "?");
    } else {
        label = "Enemy (Unknown)";
        // For an enemy that is neither visible nor fogged, the printed card values stand in. A
        // card without stats gives "?" twice. Attack is optional by itself, so it can be "?"
        // beside a known HP.
        const auto& cardStats = unit->card->stats;
        stats = statsOf(statText(cardStats ? cardStats->atk : std::nullopt),
                        statText(cardStats ? std::optional(cardStats->hp) : std::nullopt));
    }
    const bool visible = visibility == GameState::kVisible;
    // Live values are in faded white. Remembered and printed ones share the fog colour, which
    // marks them as possibly out of date.
    TextLine text = textLine(label + " • " + stats, visible ? palette::atPercent(palette::white, 60) : kFogText, 11,
                             fontWeight::regular, !visible);
    ActionButtonElement close{{.icon = IconId::close,
                               .label = std::nullopt,
                               .color = palette::greyDark,
                               .enabled = true,
                               .highlighted = false,
                               .iconOnly = true,
                               .isLarge = false,
                               .onPressed = closeAction(),
                               .tooltip = std::nullopt},
                              "popupClose"};
    // The line and its close button sit in a single row, so this popup stays lower than those that
    // stack their parts.
    return buildPopupCard(
        {popupElement(RowElement{{popupElement(std::move(text)), popupElement(std::move(close))}, 12, false})},
        qs(unit->card->name), palette::red);
}

}  // namespace veyra
