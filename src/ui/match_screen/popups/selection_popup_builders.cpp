/*
 * Describes the popups for a player's own unit in battle as plain look values: the main battle
 * menu, the attack type chooser and the items menu. The entry point picks one from the game phase,
 * the unit's state and the menu flags in the selection, and hands berserked units and main phase
 * units to their own builders. Nothing here changes the match; each button carries copies of the
 * callbacks it needs, and pressing it changes state that the next build reads. Whether a button
 * also dismisses matters, because a popup without an anchor is not shown, so buttons that open a
 * submenu leave the anchor alone.
 */
#include "ui/match_screen/popups/selection_popup_builders.h"

#include <QStringList>

#include "base/log.h"
#include "model/unit/combat_system.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/manifest_display.h"

namespace veyra {

namespace {

constexpr std::uint32_t kMoveColor = 0xFF546E7A;
constexpr std::uint32_t kAttackColor = 0xFFC62828;
constexpr std::uint32_t kItemsColor = 0xFF00796B;
constexpr std::uint32_t kWaitColor = 0xFFF57C00;
constexpr std::uint32_t kCancelGrey = palette::greyDark;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

PopupElement actionButton(IconId icon, const QString& label, std::uint32_t color, bool enabled, PopupCallback onPressed,
                          std::optional<QString> tooltip) {
    // A disabled button gets an empty callback as well as the disabled flag, so callers can pass
    // the action without checking first.
    return popupElement(ActionButtonElement{{.icon = icon,
                                             .label = label,
                                             .color = color,
                                             .enabled = enabled,
                                             .highlighted = false,
                                             .iconOnly = false,
                                             .isLarge = false,
                                             .onPressed = enabled ? std::move(onPressed) : PopupCallback{},
                                             .tooltip = std::move(tooltip)},
                                            {}});
}

// A compact button on a row of its own, at its natural width.
PopupElement compactButtonRow(IconId icon, const QString& label, std::uint32_t color, PopupCallback onPressed) {
    return popupElement(
        RowElement{{popupElement(CompactButtonElement{icon, label, color, {std::move(onPressed)}, {}})}, 6, false});
}

}  // namespace

SelectionPopupBuilders::SelectionPopupBuilders(const MatchSelection& state, MatchView view,
                                               SelectionPopupCallbacks callbacks, QWidget* context)
    : state(state), view(view), callbacks(std::move(callbacks)), context(context) {}

PopupCallback SelectionPopupBuilders::closeAction() const {
    // Copies the two callbacks instead of capturing this, since the builders object is a local of
    // the build call and is gone by the time a button is pressed.
    return [clear = callbacks.onClearSelection, dismiss = callbacks.onDismiss] {
        if (clear) clear();
        if (dismiss) dismiss();
    };
}

// ---- frames ----

PopupLook SelectionPopupBuilders::buildPopupCard(std::vector<PopupElement> children, const QString& title,
                                                 std::uint32_t accent, bool isLarge) {
    return {PopupFrame::card, title, accent, isLarge, std::move(children)};
}

PopupLook SelectionPopupBuilders::buildCompactAttackPopup(std::vector<PopupElement> children) {
    return {PopupFrame::compactAttack, "Attack", 0xFFEF5350, false, std::move(children)};
}

PopupLook SelectionPopupBuilders::buildCompactItemsPopup(std::vector<PopupElement> children) {
    return {PopupFrame::compactItems, "Use Item", 0xFF26A69A, false, std::move(children)};
}

// ---- the own-unit entry ----

PopupLook SelectionPopupBuilders::buildUnitActionPopup(const UnitPtr& unit) const {
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!unit || !game) return {};
    // Tested before the phase, so a berserked unit gets its own popup in any phase and never the
    // command menus.
    if (unit->isBerserked()) return buildBerserkedUnitPopup(unit);

    const bool hasAbilities = view.hasActivatedAbilities(*unit);
    // A unit with neither item slots nor activated abilities has nothing to offer in the main
    // phase; it falls through to the phase check below and gets an empty look.
    if (game->phase == GamePhase::mainPhase && (unit->itemSlotCount() > 0 || hasAbilities)) {
        return buildUnitMainPhasePopup(unit);
    }
    if (game->phase != GamePhase::battlePhase) return {};

    const bool canMove = unit->canMove() && unit->category != UnitCategory::building;
    const std::vector<UnitPtr> targets = view.validAttackTargets(unit);
    // The test for targets is part of canAttack, and buildBattleMenu relies on it when it reads
    // the first target.
    const bool canAttack = !unit->hasAttacked && !unit->isTapped && unit->canDeclareAttacks() && !targets.empty();
    const UnitPtr& current = state.currentBattleUnit;
    // Compared by id, not by pointer, so two separate objects for the same unit still match.
    const bool isCurrent = current && current->id == unit->id;

    const auto yesNo = [](bool value) { return value ? "true" : "false"; };
    Log::write(popuptext::kComponent, "buildUnitActionPopup: " + unit->card->name);
    Log::write(popuptext::kComponent, "  currentBattleUnit: " + (current ? current->card->name : std::string("null")));
    Log::write(popuptext::kComponent, std::string("  isCurrentBattleUnit: ") + yesNo(isCurrent));
    Log::write(popuptext::kComponent, std::string("  canMove: ") + yesNo(canMove) + ", canAttack: " + yesNo(canAttack));

    const bool hasItems = unit->hasActivatableItems();
    const bool multipleTypes = hasMultipleAttackOptions(*unit);
    // Only the unit whose battle turn it is gets a menu. The return stands after the log lines, so
    // the reason for an empty popup can be read there.
    if (!isCurrent) return {};
    // The attack type chooser wins if both menu flags are set. A flag alone is not enough: with
    // one attack type or no activatable item, the plain battle menu is shown instead.
    if (state.showingAttackTypeSelection && multipleTypes) return buildAttackTypeSelectionPopup(unit);
    if (state.showingItemsMenu && hasItems) return buildItemsMenuPopup(unit);
    return buildBattleMenu(unit, canMove, canAttack, targets, hasItems, multipleTypes);
}

PopupLook SelectionPopupBuilders::buildBattleMenu(const UnitPtr& unit, bool canMove, bool canAttack,
                                                  const std::vector<UnitPtr>& targets, bool hasItems,
                                                  bool multipleTypes) const {
    // Wraps a command that may be unset into an action that can always be called; calling an empty
    // std::function would throw.
    const auto call = [](const std::function<void()>& command) {
        return [command] {
            if (command) command();
        };
    };
    const auto dismiss = callbacks.onDismiss;
    // Runs the command first and drops the popup's anchor second. The dismiss callback is copied
    // into the action, so it does not depend on this call's locals.
    const auto thenDismiss = [dismiss](auto first) {
        return [first, dismiss] {
            first();
            if (dismiss) dismiss();
        };
    };

    std::vector<PopupElement> row1;
    // The tooltip only explains why the button is disabled; an enabled MOVE has none.
    row1.push_back(actionButton(IconId::walking, "MOVE", kMoveColor, canMove,
                                thenDismiss(call(callbacks.onToggleMoves)),
                                canMove ? std::nullopt : std::optional<QString>(popuptext::kAlreadyMoved)));

    QString attackLabel = "ATTACK";
    std::optional<QString> attackTooltip;
    // Three cases: several attack types give "ATTACK..." without a tooltip; a single usable attack
    // names its type, so a type displayed as Fire reads "ATTACK (FIRE)"; otherwise the label stays
    // "ATTACK" and the tooltip gives a reason.
    if (multipleTypes) {
        attackLabel = "ATTACK...";
    } else if (canAttack) {
        // Reading the first target needs a non-empty list, which canAttack guarantees. If no type
        // comes back for it, the plain label stays and there is no tooltip.
        if (const auto type = getSelectedManifestForAttack(*unit, *targets.front())) {
            attackLabel = "ATTACK (" + qs(getManifestDisplayName(*type)).toUpper() + ")";
            attackTooltip = buildManifestRangeTooltip(*unit, *targets.front());
        }
    } else {
        attackTooltip =
            unit->hasAttacked || unit->isTapped ? popuptext::kAlreadyAttacked : popuptext::kNoEnemiesInRange;
    }
    // Opening the type chooser must not dismiss: the chooser is shown at the same anchor, and
    // without one the host would remove the popup. Going straight to the attack mode has no
    // further menu, so it dismisses.
    PopupCallback attack = multipleTypes ? PopupCallback(call(callbacks.onShowAttackTypes))
                                         : PopupCallback(thenDismiss(call(callbacks.onToggleAttacks)));
    row1.push_back(
        actionButton(IconId::crosshair, attackLabel, kAttackColor, canAttack, std::move(attack), attackTooltip));

    std::vector<PopupElement> row2;
    if (view.hasBattleAbility(*unit)) {
        // The button appears whenever the unit has a battle ability, even if it can't be used now;
        // then it is grey and its tooltip gives the reason reported, or a general text if there is
        // none.
        const AbilityAvailability check = view.battleAbilityAvailability(*unit);
        const QString tooltip = check.canUse ? QString(popuptext::kUseBattleAbility)
                                             : qs(check.reason.value_or(popuptext::kCannotUseAbility));
        // The action holds a shared pointer to the unit, which keeps the object alive as long as
        // the popup's button exists.
        row2.push_back(actionButton(
            IconId::sparkles, "ABILITY", check.canUse ? palette::purpleDark : kCancelGrey, check.canUse,
            [use = callbacks.onUseBattleAbility, unit] {
                if (use) use(unit);
            },
            tooltip));
    }
    if (hasItems) {
        // As with the type chooser, no dismissal here, because the items menu needs the anchor.
        row2.push_back(actionButton(
            IconId::storageBox, "ITEMS", kItemsColor, true, call(callbacks.onShowItems),
            QString(popuptext::kUseItemAbility)));
    }
    // WAIT is added without any condition, so the second row is never empty and the unit can pass
    // even when all else is disabled.
    row2.push_back(actionButton(IconId::hourglass, "WAIT", kWaitColor, true, thenDismiss([wait = callbacks.onWait] {
                                    if (wait) wait();
                                }),
                                std::nullopt));

    return buildPopupCard({popupElement(RowElement{std::move(row1), 6, false}), popupElement(SpacerElement{6}),
                           popupElement(RowElement{std::move(row2), 6, false})},
                          qs(unit->card->name), palette::blue);
}

QString SelectionPopupBuilders::buildManifestRangeTooltip(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    const std::int64_t distance = attacker.position.attackDistanceTo(target.position);
    QStringList lines;
    for (const std::string& type : attacker.basicAttackManifests) {
        // A range of 1 stands when the card has no stats or the stats have no entry for this type.
        std::int64_t range = 1;
        if (attacker.card->stats) {
            if (const auto config = attacker.card->stats->getAttackConfig(type)) range = config->range;
        }
        // The range includes its limit: at distance 3 a range of 3 is in range and a range of 2 is
        // not. Each type is judged by its own range, so one tooltip can show both marks.
        lines << qs(getManifestDisplayName(type)).toUpper() + " (Range " + QString::number(range) +
                     "): " + QString::number(attacker.getEffectiveManifestAtk(type)) + " ATK " +
                     (range < distance ? QStringLiteral("✗ Out of Range") : QStringLiteral("✓ In Range"));
    }
    return lines.join('\n');
}

// ---- the damage-type chooser and the items menu ----

PopupLook SelectionPopupBuilders::buildAttackTypeSelectionPopup(const UnitPtr& unit) const {
    std::vector<PopupElement> choices;
    for (const std::string& type : unit->basicAttackManifests) {
        AttackTypeInputs inputs{qs(getManifestDisplayName(type)), getManifestIcon(type), getManifestColor(type),
                                unit->getEffectiveManifestAtk(type), unit->getAttackRangeForManifest(type)};
        // The type is copied into the action, since the loop variable is only a reference into the
        // unit's list. Choosing a type calls that one callback and neither hides the chooser nor
        // dismisses by itself.
        choices.push_back(popupElement(AttackTypeElement{std::move(inputs),
                                                         {[choose = callbacks.onAttackTypeSelected, type] {
                                                             if (choose) choose(type);
                                                         }},
                                                         "attackType_" + qs(type)}));
    }
    std::vector<PopupElement> rows;
    // Exactly two choices stand side by side; any other number, such as three, is stacked in a
    // column.
    if (choices.size() == 2) {
        rows.push_back(popupElement(RowElement{std::move(choices), 6, true}));
    } else {
        rows.push_back(popupElement(ColumnElement{std::move(choices), 6, 0}));
    }
    rows.push_back(popupElement(SpacerElement{6}));
    rows.push_back(compactButtonRow(IconId::close, "CANCEL", kCancelGrey,
                                    [cancel = callbacks.onCancelAttackTypes] {
                                        if (cancel) cancel();
                                    }));
    return buildCompactAttackPopup(std::move(rows));
}

PopupLook SelectionPopupBuilders::buildItemsMenuPopup(const UnitPtr& unit) const {
    // Needs a game to be present; buildUnitActionPopup checks this before it comes here.
    const GameState& game = *state.gameState();
    // The flow of the player whose turn it is. That is the user here, because the popup for an own
    // unit is built only on the user's turn.
    const std::int64_t flow = game.getCurrentPlayerState().flow;
    std::vector<PopupElement> items;
    for (const auto& [slot, item] : unit->equippedItems) {
        // Empty slots and items that can't be activated are left out, while an item that is merely
        // too expensive keeps its row.
        if (!item || !item->canActivate()) continue;
        // An item without a configuration or without an activation cost counts as free.
        const std::int64_t cost = item->card->itemConfig ? item->card->itemConfig->activateCost.value_or(0) : 0;
        // Having exactly the cost is enough: with 3 flow an item costing 3 can be used and one
        // costing 4 cannot.
        const bool canAfford = flow >= cost;
        PopupCallback tap;
        if (canAfford) {
            // Uses the item first, then closes the menu and drops the anchor. Unit and slot are
            // copied, so the action doesn't refer to the loop. For an unaffordable item tap stays
            // empty and the row does nothing.
            tap = [use = callbacks.onUseItem, hide = callbacks.onHideItems, dismiss = callbacks.onDismiss, unit, slot] {
                if (use) use(unit, slot);
                if (hide) hide();
                if (dismiss) dismiss();
            };
        }
        items.push_back(popupElement(ItemActivationElement{itemActivationLook(*item, cost, canAfford, canAfford),
                                                           {std::move(tap)},
                                                           "itemRow_" + QString::number(slot)}));
    }
    std::vector<PopupElement> rows{popupElement(ColumnElement{std::move(items), 6, 0}), popupElement(SpacerElement{6})};
    // Cancelling here goes further than in the attack type chooser: it also clears the selection
    // and drops the anchor, so the player doesn't return to the battle menu but must select the
    // unit again.
    rows.push_back(
        compactButtonRow(IconId::close, "CANCEL", kCancelGrey,
                         [hide = callbacks.onHideItems, clear = callbacks.onClearSelection, dismiss = callbacks.onDismiss] {
            if (hide) hide();
            if (clear) clear();
            if (dismiss) dismiss();
        }));
    return buildCompactItemsPopup(std::move(rows));
}

}  // namespace veyra
