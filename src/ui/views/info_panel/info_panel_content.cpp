/*
 * Decides what the info panel shows and turns that choice into a list of sections for display.
 * chooseInfoPanelContent reads the selection state in a fixed order of priority and returns a kind
 * with its unit, card or position. buildInfoPanelModel then checks that this payload is present
 * and hands it to the matching panel builder, or falls back to the placeholder. Each builder fills
 * a local Stack with sections and gaps from top to bottom, so the order of the calls is the order
 * of the sections in the model. The builders rely on the checks made before them, since they
 * dereference the unit's card without testing it.
 */
#include "ui/views/info_panel/info_panel_content.h"

#include "controller/match_selection.h"
#include "controller/match_view.h"
#include "model/board/tile.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "ui/views/game_colors.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel/info_panel_sections.h"
#include "ui/views/info_panel/unit_level_and_slots.h"
#include "ui/views/info_panel/unit_modifier_sections.h"
#include "ui/views/info_panel_utils.h"

namespace veyra {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Appends a section and the gaps around it.
class Stack {
public:
    // The flag is copied into every PanelGap this stack adds. The two unit panels pass true, the
    // tile and card panels false.
    explicit Stack(bool scaledGaps) : scaledGaps_(scaledGaps) {}
    Stack& gap(double base) {
        model.sections.push_back(PanelGap{base, scaledGaps_});
        return *this;
    }
    template <class T>
    Stack& add(T section) {
        model.sections.push_back(std::move(section));
        return *this;
    }
    // This overload is more specialised than the plain one, so a builder result that is an
    // optional lands here and an empty one adds nothing. That lets optional sections sit in the
    // middle of a call chain without an if.
    template <class T>
    Stack& add(std::optional<T> section) {
        if (section) model.sections.push_back(std::move(*section));
        return *this;
    }
    // The gap only together with the section.
    template <class T>
    Stack& gapAnd(double base, std::optional<T> section) {
        // After the dereference the section is no longer an optional, so the plain add takes it.
        // An empty section leaves no stray gap behind.
        if (section) gap(base).add(std::move(*section));
        return *this;
    }

    // Public because the builders also set the subject, the veil and the fixed-size flag on it
    // directly before returning it.
    InfoPanelModel model;

private:
    bool scaledGaps_;
};

IconId unitPortraitIcon(const UnitOnBoard& unit) {
    return unit.category == UnitCategory::champion ? IconId::star : IconId::person;
}

std::optional<QString> unitSuitSymbol(const UnitOnBoard& unit) {
    if (!unit.suit) return std::nullopt;
    return suitSymbolOf(*unit.suit);
}

// The pointer refers into the card itself, so it must not outlive the card. Null stands for a card
// without stats.
const CardStats* statsOf(const CardModel& card) { return card.stats ? &*card.stats : nullptr; }

std::array<QString, 4> liveStatTexts(const UnitOnBoard& unit) {
    // The maximum is the hp printed on the card, and 0 when the card or its stats are absent. With
    // currentHp 7 and a printed hp of 10 the first text is "7/10". The order hp, speed, move,
    // vision must match cardStatTexts, because both arrays feed buildCoreStatsRow.
    const std::int64_t maxHp = unit.card && unit.card->stats ? unit.card->stats->hp : 0;
    return {QStringLiteral("%1/%2").arg(unit.currentHp).arg(maxHp), QString::number(unit.effectiveSpeedWithItems()),
            QString::number(unit.effectiveMoveWithItems()), QString::number(unit.effectiveVisionWithItems())};
}

QString optionalNumber(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QString(infotext::kUnknownValue);
}

std::array<QString, 4> cardStatTexts(const CardStats& stats) {
    // Only hp is printed as it stands. A missing speed or move shows the unknown mark, while a
    // missing vision range takes kDefaultVision before it is formatted.
    return {QString::number(stats.hp), optionalNumber(stats.speed), optionalNumber(stats.move),
            qs(getVisionDisplay(stats.visionRange.value_or(kDefaultVision)))};
}

// The identity of what is shown, so a rebuild of the same subject keeps its
// scroll position.
std::string cardSubject(const CardModel& card) {
    // The identity is the address of the card object, so two cards with the same name stay
    // distinct, and a copy of a card counts as a new subject.
    return "card:" + std::to_string(reinterpret_cast<std::uintptr_t>(&card));
}

// The head of both unit panels: portrait, name, karma and suit, subtypes.
void unitHead(Stack& stack, const UnitOnBoard& unit, std::uint32_t side, const QString& subtitle,
              std::uint32_t subtitleColor, bool italic) {
    // The unit must have a card here. buildInfoPanelModel tests this for the live unit, and
    // EnemyUnitPanel uses a last known copy only if it has a card too.
    const CardModel& card = *unit.card;
    stack.add(buildPortrait(side, unitPortraitIcon(unit), card.art))
        .gap(8)
        .add(buildNameHeader(card.name, subtitle, subtitleColor, italic))
        .gap(4)
        .add(buildKarmaSuitRow(card.karma, unit.suit, unitSuitSymbol(unit)));
    if (card.unitSubtypes) stack.gapAnd(6, buildUnitSubtypes(*card.unitSubtypes));
}

void attackSection(Stack& stack, const UnitOnBoard& unit) {
    const auto ids = getEffectiveAttackManifests(unit);
    // A unit on the board passes itself and no stats; cardUnitStats passes the stats and no unit.
    // An empty list leaves out the gap as well as the section.
    if (!ids.empty()) stack.gap(8).add(buildAttackTypes(ids, &unit, nullptr));
}

void modifierSections(Stack& stack, const UnitOnBoard& unit) {
    if (!unit.statuses.empty()) stack.gap(8).add(buildStatusEffects(unit.statuses));
    stack.gapAnd(8, buildShieldsSection(unit.shields));
    if (hasAuraEffects(unit)) stack.gapAnd(8, buildAuraEffectsSection(unit));
    // Auras have their own section above, so the buff and debuff lists are fetched through the
    // non-aura helpers to keep an effect from being listed twice.
    stack.gapAnd(8, buildBuffsSection(getNonAuraBuffs(unit)));
    stack.gapAnd(8, buildDebuffsSection(getNonAuraDebuffs(unit)));
}

void unitTexts(Stack& stack, const CardModel& card) {
    // The description is shown only when the card has no effects; otherwise the effect list takes
    // its place. HandCardPanel follows the same rule, but ViewingCardPanel shows both.
    if (!card.description.empty() && card.effects.empty()) stack.gap(8).add(buildDescription(card.description));
    if (!card.effects.empty()) stack.gap(8).add(buildEffects(card.effects));
}

// ---- card panels ----

std::optional<std::string> cardPanelSuit(const CardModel& card) {
    // A unit's suit comes from its stats alone, even if the card carries one of its own. Other
    // cards prefer their own suit and use the one in the stats as a fallback.
    if (card.isUnit()) return card.stats ? card.stats->suit : std::nullopt;
    if (card.suit) return card.suit;
    return card.stats ? card.stats->suit : std::nullopt;
}

std::optional<QString> cardPanelSuitSymbol(const CardModel& card) {
    if (card.isUnit()) {
        // A unit without stats has no symbol at all, while one with stats but no suit still gets
        // whatever suitSymbolOf returns for a missing suit. Cards that are not units yield a value
        // in every case.
        if (!card.stats) return std::nullopt;
        return suitSymbolOf(card.stats->suit.value_or(""));
    }
    return qs(card.suitSymbol());
}

CardNameWithCost cardNameWithCost(const CardModel& card) {
    return CardNameWithCost{QString::number(card.cost), qs(card.name)};
}

// An item's play costs its equip cost on top of the cost on its face.
std::optional<FullPlayCostLine> fullPlayCostLine(const CardModel& card, std::optional<std::int64_t> fullCost) {
    // No line appears unless the full cost is above the printed one. For an item printed at 3 with
    // a full cost of 5, the text starts with 5 and then splits it as ": 3 + 2", where 2 is the
    // difference. Other cards get only the total.
    if (!fullCost || *fullCost <= card.cost) return std::nullopt;
    QString text = QString::number(*fullCost) + paneltext::kFlowToPlay;
    if (card.isItem())
        text += QStringLiteral(": ") + QString::number(card.cost) + QStringLiteral(" + ") +
                QString::number(*fullCost - card.cost) + paneltext::kToEquip;
    return FullPlayCostLine{text};
}

CardTypeLabel cardTypeLabel(const CardModel& card) {
    QString text = qs(card.type).toUpper();
    // The slot is put before the type with one space between them, and both are upper-cased. An
    // item without a configured slot shows its type alone.
    if (card.isItem() && card.itemConfig && card.itemConfig->slotType) {
        text = qs(*card.itemConfig->slotType).toUpper() + QStringLiteral(" ") + text;
    }
    return CardTypeLabel{text};
}

std::optional<CastCostSection> castCostSection(const CardModel& card) {
    if (!card.castCost || card.castCost->isFreeCost()) return std::nullopt;
    CastCostSection section;
    const std::string& type = card.castCost->type;
    if (type == kCastCostSacrificeUnits) {
        section.color = palette::red;
        section.icon = IconId::groupRemove;
    } else if (type == kCastCostDiscardCards) {
        section.color = palette::orange;
        section.icon = IconId::binOutline;
    } else if (type == kCastCostPayHp) {
        section.color = palette::pink;
        section.icon = IconId::heart;
    } else {
        // A cost type not matched above still gets a section, with a warning look and the cost's
        // own display string, so it is not silently dropped.
        section.color = palette::yellow;
        section.icon = IconId::warning;
    }
    section.text = qs(card.castCost->displayString());
    return section;
}

std::optional<CardBadge> socketTypeBadge(const CardModel& card) {
    if (!card.isSocket()) return std::nullopt;
    // Continuous needs a config that says the socket is not one-shot. A socket without any config
    // is therefore labelled as a trigger.
    const bool continuous = card.socketConfig && !card.socketConfig->oneShot;
    if (continuous) {
        return CardBadge{palette::cyan, IconId::infinity, paneltext::kContinuous, paneltext::kContinuousSubtitle};
    }
    return CardBadge{palette::amber, IconId::bolt, paneltext::kTrigger, paneltext::kTriggerSubtitle};
}

std::optional<CardBadge> possessedItemBadge(const CardModel& card) {
    if (!card.isItem() || !card.itemConfig || !card.itemConfig->possessed) return std::nullopt;
    const std::int64_t hp = card.itemConfig->possessedHp.value_or(0);
    // A missing possessedHp counts as 0, and any value below 1 gives the subtitle without a
    // number. A value of 4 is written between the hp prefix and the unique suffix.
    const QString subtitle = hp < 1 ? QString(paneltext::kUniqueEquipped)
                                    : paneltext::kPossessedHp + QString::number(hp) + paneltext::kUniqueSuffix;
    return CardBadge{palette::purple, IconId::sparkles, paneltext::kPossessed, subtitle};
}

// The rows a unit card with stats shows under its level.
void cardUnitStats(Stack& stack, const CardStats& stats, bool withSlots) {
    stack.add(buildCoreStatsRow(cardStatTexts(stats), nullptr, nullptr)).add(buildCardManifestStats(stats));
    if (!stats.basicAttackManifests.empty()) {
        stack.gap(8).add(buildAttackTypes(stats.basicAttackManifests, nullptr, &stats));
    }
    if (withSlots) stack.gapAnd(8, buildCardItemSlotsPreview(stats));
}

bool isUnitWithStats(const CardModel& card) { return card.isUnit() && card.stats.has_value(); }

}  // namespace

IconId cardIcon(const CardModel& card) {
    // A card has no board category to ask, so the hero flag in its stats picks the star, where
    // unitPortraitIcon looks at the unit's category. A unit without stats gets the person.
    if (card.isUnit()) return card.stats && card.stats->isHeroUnit ? IconId::star : IconId::person;
    if (card.type == kCardTypeSpell) return IconId::wand;
    if (card.isSocket()) return IconId::boltCircle;
    if (card.isItem()) return IconId::storageBox;
    return IconId::helpOutline;
}

InfoPanelContent chooseInfoPanelContent(const MatchSelection& state, const MatchView& view) {
    InfoPanelContent content;
    // gameState is a callable that may be unset, so it is tested before the call. The pointer it
    // returns can be null too, which the setup check below allows for.
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    const PlayerState* human = state.humanPlayerState();
    // During setup, the champion or castle to be placed takes precedence over anything selected.
    // If the sub-phase is a different one or the card is absent, control falls through to the
    // normal selection order; spectators skip this block entirely.
    if (game && human && game->phase == GamePhase::setup && !state.isSpectatorMode) {
        const SetupSubPhase sub = view.setupSubPhase();
        if (sub == SetupSubPhase::placeChampion && human->championCard) {
            content.kind = InfoPanelContent::Kind::viewingCard;
            content.card = human->championCard;
            content.label = paneltext::kPlaceYourChampion;
            return content;
        }
        if (sub == SetupSubPhase::placeCastle && human->castleCard) {
            content.kind = InfoPanelContent::Kind::viewingCard;
            content.card = human->castleCard;
            content.label = paneltext::kPlaceYourCastle;
            return content;
        }
    }
    // A selected unit without a card is passed over, and the checks for a card or a tile below
    // still run.
    if (UnitPtr unit = state.selectedUnit(); unit && unit->card) {
        content.kind = state.isEnemySelected ? InfoPanelContent::Kind::enemyUnit : InfoPanelContent::Kind::ownUnit;
        content.unit = std::move(unit);
        return content;
    }
    // The cost the controller answers for a play, which the face's printed
    // cost may fall short of.
    const auto fullCostOf = [&state](const CardPtr& card) -> std::optional<std::int64_t> {
        // The result is set only when it says more than the face does: a printed cost of 3 and a
        // play cost of 5 give 5, while a play cost of 3 gives nothing. The card is dereferenced,
        // so callers pass only a non-null pointer.
        const std::int64_t cost = state.handCardPlay(card).cost;
        return cost > card->cost ? std::optional(cost) : std::nullopt;
    };
    if (CardPtr card = state.selectedCard()) {
        content.kind = InfoPanelContent::Kind::handCard;
        // This must come before the move on the next line, which empties the local pointer that
        // fullCostOf reads.
        content.fullCost = fullCostOf(card);
        content.card = std::move(card);
        return content;
    }
    if (state.viewingCard) {
        content.kind = InfoPanelContent::Kind::viewingCard;
        content.card = state.viewingCard;
        content.fullCost = fullCostOf(state.viewingCard);
        content.label = state.viewingCardOwner;
        return content;
    }
    if (state.selectedTile) {
        content.kind = InfoPanelContent::Kind::tile;
        content.position = state.selectedTile;
        return content;
    }
    return content;
}

bool tilePreviewOpensAsEnemy(const UnitOnBoard& unit, const InfoPanelContext& context) {
    // A spectator gets false for the units of both sides, since neither side is theirs.
    return !context.spectator && unit.owner != context.human;
}

InfoPanelModel OwnUnitPanel::build(const UnitOnBoard& unit, const InfoPanelContext& context) {
    const CardModel& card = *unit.card;
    const CardStats* stats = statsOf(card);
    // Ownership is compared here instead of being assumed, because this panel can also be given a
    // unit of the other side. For a spectator the label is then replaced by one naming the player.
    const bool enemy = unit.owner != context.human;
    const std::uint32_t side = sideColor(unit.owner);
    const char* label = enemy ? paneltext::kEnemyUnit : paneltext::kYourUnit;
    if (context.spectator) label = unit.owner == Player::player1 ? paneltext::kPlayer1Unit : paneltext::kPlayer2Unit;

    Stack stack(true);
    stack.model.subject = "unit:" + unit.id;
    unitHead(stack, unit, side, label, side, false);
    stack.add(buildLevelSection(unit));
    // The badge needs all three: a hero card, a sign that is set, and a sign that is not empty.
    if (stats && stats->isHeroUnit && unit.zodiacSign && !unit.zodiacSign->empty()) {
        stack.gap(8).add(buildZodiacBadge(*unit.zodiacSign));
    }
    stack.gap(8).add(buildCoreStatsRow(liveStatTexts(unit), stats, &unit)).add(buildUnitManifestStats(unit, stats));
    attackSection(stack, unit);
    modifierSections(stack, unit);
    if (unit.itemSlotCount() > 0) stack.gap(8).add(buildItemSlotsDisplay(unit));
    unitTexts(stack, card);
    return stack.model;
}

InfoPanelModel EnemyUnitPanel::build(const UnitOnBoard& unit, const InfoPanelContext& context) {
    // Without a game there is nothing to ask about sight, so the unit is treated as unknown.
    const std::string visibility =
        context.game ? context.game->getUnitVisibilityState(unit, context.human) : std::string(GameState::kUnknown);
    const bool visible = visibility == GameState::kVisible;
    const bool fogged = visibility == GameState::kFogged;

    UnitPtr copy;
    if (fogged && context.game) copy = context.game->getLastKnownUnitState(unit.id);
    // shown may refer into copy, so copy is declared at function level to keep the recorded state
    // alive until the model is built.
    const UnitOnBoard& shown = copy && copy->card ? *copy : unit;
    const CardModel& card = *shown.card;
    const CardStats* stats = statsOf(card);

    Stack stack(true);
    // The id is taken from the live unit in every state, so the panel keeps its scroll position
    // when the unit passes between visible and fogged.
    stack.model.subject = "unit:" + unit.id;
    const std::uint32_t side = sideColor(unit.owner);
    if (visible) {
        unitHead(stack, shown, side, paneltext::kEnemyVisible, side, false);
    } else if (fogged) {
        unitHead(stack, shown, side, paneltext::kEnemyLastKnown, palette::orange, true);
        // The veil is lighter over a last known state, 30 percent black, than over an unknown
        // unit, 50 percent.
        stack.model.veil = PanelVeil{palette::atPercent(palette::black, 30), IconId::eyeOff};
    } else {
        unitHead(stack, shown, side, paneltext::kEnemyUnknown, palette::orange, true);
        stack.model.veil = PanelVeil{palette::atPercent(palette::black, 50), IconId::helpOutline};
    }

    stack.gap(8);
    if (visible || fogged) {
        stack.add(buildCoreStatsRow(liveStatTexts(shown), stats, &shown)).add(buildUnitManifestStats(shown, stats));
    } else {
        // For an unknown unit the row is filled with the values printed on its card, and a null
        // unit is passed along with them so that no live unit reaches the row. Without stats all
        // four texts stay at the unknown mark.
        std::array<QString, 4> texts{QString(infotext::kUnknownValue), QString(infotext::kUnknownValue),
                                     QString(infotext::kUnknownValue), QString(infotext::kUnknownValue)};
        if (stats) texts = cardStatTexts(*stats);
        stack.add(buildCoreStatsRow(texts, stats, nullptr));
        if (stats) {
            stack.add(buildCardManifestStats(*stats));
        } else {
            stack.add(buildUnitManifestStats(shown, nullptr));
        }
    }
    attackSection(stack, shown);
    // Statuses, shields, auras, buffs and debuffs appear for a visible unit only, so a last known
    // or unknown unit shows none of these sections.
    if (visible) modifierSections(stack, shown);
    unitTexts(stack, card);
    return stack.model;
}

InfoPanelModel TilePanel::build(const Position& position, const InfoPanelContext& context) {
    const GameState* game = context.game;
    const Tile* tile = game ? game->getTile(position) : nullptr;
    // An empty type covers both a missing game and a position without a tile. The colour, icon and
    // name lookups below each have an answer for it.
    const std::optional<TileType> type = tile ? std::optional<TileType>(tile->type) : std::nullopt;
    const QString cell = QStringLiteral("(%1, %2)").arg(position.row).arg(position.col);

    Stack stack(false);
    stack.model.fixedSizes = true;
    stack.model.subject = "tile:" + std::to_string(position.row) + "," + std::to_string(position.col);
    stack.add(TerrainPicture{GameColors::getTileColor(type).rgba(), GameColors::getTileIcon(type), cell})
        .gap(8)
        .add(TileTypeName{type ? qs(std::string(valueName(*type))).toUpper() : QString(paneltext::kUnknownTile)})
        .gap(8);

    QString effects;
    if (tile) {
        for (const auto& name : tile->effects) {
            // The separator goes in front of every name but the first, so "a" and "b" become "a,
            // b" with nothing trailing.
            if (!effects.isEmpty()) effects += QStringLiteral(", ");
            effects += qs(name);
        }
    }
    if (effects.isEmpty()) effects = paneltext::kNoEffects;
    stack.add(TileInfoBox{paneltext::kPosition + cell, paneltext::kEffectsPrefix + effects});

    // A unit of the human side or on a visible cell is shown live; a fogged
    // building from its recorded copy; nothing on an empty cell.
    UnitPtr preview;
    bool lastKnown = false;
    if (game) {
        auto found = game->units.find(position);
        if (found != game->units.end() && found->second) {
            const UnitPtr& unit = found->second;
            // A spectator who has not picked a viewer sees every unit. With a viewer picked, the
            // tile is judged by that player's sight, just as the human side's is in a normal
            // match.
            if (context.spectator && !context.viewer) {
                preview = unit;
            } else if (const Player viewer = context.spectator ? *context.viewer : context.human;
                       unit->owner == viewer || game->isVisibleTo(position, viewer)) {
                preview = unit;
            } else if (game->isBuildingFogged(position, viewer)) {
                preview = game->getLastKnownBuilding(position);
                // The record may be absent, so the flag follows the pointer. It selects the orange
                // caption with the last known note.
                lastKnown = preview != nullptr;
            }
        }
    }
    if (preview && preview->card) {
        TileUnitCaption caption = lastKnown
                                      ? TileUnitCaption{QString(paneltext::kUnitOnTile) + QStringLiteral(" ") +
                                                            paneltext::kLastKnownNote,
                                                        palette::orange}
                                      : TileUnitCaption{paneltext::kUnitOnTile, palette::atPercent(palette::white, 60)};
        // Each map is kept in a local so that the empty test and the begin call below look at the
        // same object.
        const ManifestMap atk = preview->effectiveManifestAtk();
        const ManifestMap def = preview->effectiveManifestDef();
        TileUnitPreview unitPreview;
        unitPreview.unit.unit = preview;
        unitPreview.sideColor = sideColor(preview->owner);
        unitPreview.icon = unitPortraitIcon(*preview);
        unitPreview.name = qs(preview->card->name);
        unitPreview.karmaColor = karmaColor(preview->card->karma);
        unitPreview.karmaIcon = preview->card->karma == "white" ? IconId::sun : IconId::moon;
        unitPreview.hp = QString::number(preview->currentHp);
        // Only the first entry of the map fits in this short preview, and an empty map reads as 0.
        // Defence works the same way.
        unitPreview.atk = QString::number(atk.empty() ? 0 : atk.begin()->second);
        unitPreview.def = QString::number(def.empty() ? 0 : def.begin()->second);
        stack.gap(8).add(caption).gap(4).add(unitPreview);
    }
    return stack.model;
}

InfoPanelModel HandCardPanel::build(const CardModel& card, std::optional<std::int64_t> fullCost) {
    Stack stack(false);
    stack.model.subject = cardSubject(card);
    // The gaps on both sides of the cast cost are added even when there is none, so the type label
    // or play cost is then followed by 4 + 4 = 8. ViewingCardPanel ties the first gap to the
    // section and is left with 4.
    stack.add(buildPortrait(karmaColor(card.karma), cardIcon(card), card.art))
        .gap(8)
        .add(cardNameWithCost(card))
        .add(cardTypeLabel(card))
        .add(fullPlayCostLine(card, fullCost))
        .gap(4)
        .add(castCostSection(card))
        .gap(4)
        .add(buildKarmaSuitRow(card.karma, cardPanelSuit(card), cardPanelSuitSymbol(card)));
    if (card.unitSubtypes) stack.gapAnd(6, buildUnitSubtypes(*card.unitSubtypes));
    stack.add(socketTypeBadge(card)).add(possessedItemBadge(card));
    if (isUnitWithStats(card)) stack.gap(8).add(buildCardLevelDisplay(*card.stats));
    // This gap is added with or without unit stats after it. Each text section below brings its
    // own 8, so on a card without unit stats the first text follows a total of 16.
    stack.gap(8);
    if (isUnitWithStats(card)) cardUnitStats(stack, *card.stats, true);
    if (card.flavorText && !card.flavorText->empty()) stack.gap(8).add(buildFlavorText(*card.flavorText));
    if (!card.description.empty() && card.effects.empty()) stack.gap(8).add(buildDescription(card.description));
    if (!card.effects.empty()) stack.gap(8).add(buildEffects(card.effects));
    return stack.model;
}

InfoPanelModel ViewingCardPanel::build(const CardModel& card, const std::optional<std::string>& ownerName,
                                       const InfoPanelContext& context, std::optional<std::int64_t> fullCost) {
    std::optional<std::string> player1Name;
    // Left empty when there is no game or no first player. A named owner then matches nothing and
    // gets the red colour below.
    if (context.game && context.game->player1) player1Name = context.game->player1->name;
    OwnerLabel owner;
    owner.text = ownerName ? qs(*ownerName) + paneltext::kOwnersCard : QString(paneltext::kCardPreview);
    // The side is told by comparing names. Blue also covers a preview without an owner, which is
    // tested first.
    owner.color = (!ownerName || ownerName == player1Name) ? palette::blue : palette::red;

    Stack stack(false);
    stack.model.subject = cardSubject(card);
    stack.add(owner)
        .gap(8)
        .add(buildPortrait(karmaColor(card.karma), cardIcon(card), card.art))
        .gap(8)
        .add(cardNameWithCost(card))
        .add(cardTypeLabel(card))
        .add(fullPlayCostLine(card, fullCost))
        .gapAnd(4, castCostSection(card))
        .gap(4)
        .add(buildKarmaSuitRow(card.karma, cardPanelSuit(card), cardPanelSuitSymbol(card)));
    if (card.unitSubtypes) stack.gapAnd(6, buildUnitSubtypes(*card.unitSubtypes));
    // Unlike the hand card panel, this one leaves out the possessed badge, the flavour text and,
    // through the false passed below, the item slots.
    stack.add(socketTypeBadge(card));
    if (isUnitWithStats(card)) stack.gap(8).add(buildCardLevelDisplay(*card.stats));
    stack.gap(8);
    if (isUnitWithStats(card)) cardUnitStats(stack, *card.stats, false);
    if (!card.description.empty()) stack.gap(8).add(buildDescription(card.description));
    if (!card.effects.empty()) stack.gap(8).add(buildEffects(card.effects));
    return stack.model;
}

InfoPanelModel buildInfoPanelModel(const InfoPanelContent& content, const InfoPanelContext& context) {
    // Each case tests its payload because the builders take references. If the payload is missing,
    // the break leads to the placeholder below instead of a null dereference.
    switch (content.kind) {
        case InfoPanelContent::Kind::ownUnit:
            if (content.unit && content.unit->card) return OwnUnitPanel::build(*content.unit, context);
            break;
        case InfoPanelContent::Kind::enemyUnit:
            if (content.unit && content.unit->card) return EnemyUnitPanel::build(*content.unit, context);
            break;
        case InfoPanelContent::Kind::handCard:
            if (content.card) return HandCardPanel::build(*content.card, content.fullCost);
            break;
        case InfoPanelContent::Kind::viewingCard:
            // The label chosen earlier is passed as the owner's name, which the panel puts in its
            // heading.
            if (content.card) return ViewingCardPanel::build(*content.card, content.label, context, content.fullCost);
            break;
        case InfoPanelContent::Kind::tile:
            if (content.position) return TilePanel::build(*content.position, context);
            break;
        case InfoPanelContent::Kind::placeholder: break;
    }
    // The subject is a constant, so repeated rebuilds of the empty panel count as the same
    // subject.
    InfoPanelModel model;
    model.placeholder = true;
    model.subject = "placeholder";
    model.sections.push_back(InfoPanelPlaceholder{});
    return model;
}

}  // namespace veyra
