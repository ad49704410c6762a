/*
 * Checks the popup shown for a selected unit in the main phase: item rows, ability rows, and the
 * chooser that picks a card to discard. A stage places one unit, lets the test shape its card,
 * selects it and swaps three callbacks for recorders. The popup is a snapshot: a test sets flow,
 * hand, items or menu state, calls build(), then looks widgets up by text or object name. Clicks
 * change the shared state or append to calls, but nothing is redrawn until build() runs again.
 */
#include <QTest>

#include "popup_test_support.h"
#include "ui/match_screen/popups/selection_popup_builders.h"

namespace veyra::popupstest {
namespace {

// An own unit in the main phase, its card changed by the test, and the
// popup its builders make with callbacks that record what they are asked.
class MainPhaseStage {
public:
    // The card is replaced before the unit is selected, so the selection and later builds work
    // with the changed card.
    explicit MainPhaseStage(std::function<void(CardModel&)> change) {
        unit = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
        unit->card = rig.cardLike(cards::kSwordsman, std::move(change));
        rig.state().selectUnit(unit);
        // The selection's own commands go to the controller.
        callbacks = controllerPopupCallbacks(rig.f.c());
        // The recorders capture this, so a stage has to stay where it was constructed. A call for
        // a different unit gets the suffix " other", so comparing with a plain "item 3" also
        // proves that the right unit was passed.
        callbacks.onUseItem = [this](const UnitPtr& u, std::int64_t slot) {
            calls.push_back("item " + std::to_string(slot) + (u == unit ? "" : " other"));
        };
        // A null card is recorded as "none", which tells abilities used without a discard from
        // those that name the discarded card.
        callbacks.onUseUnitAbility = [this](const UnitPtr& u, std::int64_t index, const CardPtr& card) {
            calls.push_back("ability " + std::to_string(index) + " " + (card ? card->name : "none") +
                            (u == unit ? "" : " other"));
        };
        callbacks.onDismiss = [this] { calls.push_back("dismiss"); };
    }

    // The popup as the player sees it now.
    QWidget* build() {
        const SelectionPopupBuilders builders(rig.state(), rig.f.c().view(), callbacks);
        // Resetting destroys the previous popup, so widget pointers fetched before a rebuild
        // dangle and must be looked up again. The builders object is gone once this returns, so
        // the popup's handlers have to work without it.
        popup.reset(buildPopupWidget(builders.buildUnitActionPopup(unit)));
        popup->show();
        return popup.get();
    }
    QWidget* text(const QString& shown) const { return ScreenFixture::findByText(popup.get(), shown); }
    QWidget* named(const QString& name) const { return ScreenFixture::findByName(popup.get(), name); }

    PopupRig rig;
    UnitPtr unit;
    SelectionPopupCallbacks callbacks;
    std::vector<std::string> calls;
    // Declared last so that it is destroyed first, while the rig, callbacks and call list its
    // handlers use still exist.
    std::unique_ptr<QWidget> popup;
};

// With the description left empty, the row falls back to a name derived from the effect; otherwise
// the description is shown.
CardEffect mainPhaseAbility(const std::string& effect, Json cost, const std::string& description = {}) {
    return popupEffect("activated_ability", effect, std::move(cost), description);
}

TEST(MainPhasePopupTest, SlotsWithoutItemsAndAbilitiesAlone) {
    // Two slots with nothing equipped still give an item section, with the count 0/2 and a
    // placeholder line.
    MainPhaseStage slotsOnly([](CardModel& card) { card.stats->itemSlots = 2; });
    slotsOnly.build();
    EXPECT_NE(slotsOnly.text("Items: 0/2"), nullptr);
    EXPECT_NE(slotsOnly.text("No items equipped"), nullptr);
    EXPECT_EQ(slotsOnly.text("Abilities"), nullptr);

    MainPhaseStage abilitiesOnly(
        [](CardModel& card) { card.effects = {mainPhaseAbility("tap_for_buff", Json("tap"))}; });
    abilitiesOnly.build();
    EXPECT_NE(abilitiesOnly.text("Abilities"), nullptr);
    EXPECT_NE(abilitiesOnly.text("Tap for Buff"), nullptr);
    EXPECT_EQ(abilitiesOnly.text("No items equipped"), nullptr);

    // Neither slots nor abilities: no popup in the main phase.
    MainPhaseStage plain([](CardModel&) {});
    // Even without content build() returns a real widget, so emptiness is checked by its zero size
    // and not by null.
    EXPECT_EQ(plain.build()->size(), QSize(0, 0));
}

TEST(MainPhasePopupTest, ItemRowsShowCooldownsAndOfferUseOnlyWhenReady) {
    MainPhaseStage stage([](CardModel& card) { card.stats->itemSlots = 5; });
    // The activate cost of 1 would allow use, so the cooldown is the only thing that withholds the
    // button.
    equip(stage.unit, 0, popupItem("Longsword", 1, "weapon"))->currentCooldown = 2;
    equip(stage.unit, 1, popupItem("Trinket", std::nullopt, "accessory"));
    // popupItem hands back a pointer to const, so the cast is needed to add an effect before the
    // item is equipped.
    auto battleOnly = std::const_pointer_cast<CardModel>(popupItem("War Horn", 1));
    CardEffect onActivate = popupEffect("on_item_activate", "buff");
    onActivate.condition = Json("battle_phase_only");
    battleOnly->effects = {onActivate};
    equip(stage.unit, 2, battleOnly);
    // The one row that is ready: it has a cost, no cooldown and no phase condition. Being
    // possessed adds its HP and the ghost symbol without blocking use.
    equip(stage.unit, 3, popupItem("Cursed Blade", 2, std::nullopt, true))->possessedHp = 5;
    stage.build();

    EXPECT_NE(stage.text("Items: 4/5"), nullptr);
    EXPECT_NE(stage.text("CD: 2"), nullptr);
    EXPECT_EQ(stage.named("itemUse_0"), nullptr);  // cooling down
    EXPECT_EQ(stage.named("itemUse_1"), nullptr);  // no activate cost
    EXPECT_EQ(stage.named("itemUse_2"), nullptr);  // used in the battle phase
    // The text lookup finds the label inside the chip, while the tooltip sits on the label's
    // parent.
    QWidget* chip = stage.text("Battle")->parentWidget();
    EXPECT_EQ(plainToolTip(chip), "Use during Battle Phase");
    EXPECT_NE(stage.text("HP: 5"), nullptr);
    EXPECT_NE(stage.text("👻"), nullptr);

    // The number in the object name is the slot, and it comes back unchanged in the callback. The
    // popup reports the use first and asks to be dismissed after it.
    ScreenFixture::click(stage.named("itemUse_3"));
    EXPECT_EQ(stage.calls, (std::vector<std::string>{"item 3", "dismiss"}));
}

TEST(MainPhasePopupTest, AbilityRowsMirrorTheirChecks) {
    MainPhaseStage stage([](CardModel& card) {
        card.effects = {mainPhaseAbility("sacrifice_for_damage", Json{{"type", "flow"}, {"amount", 9}}),
                        mainPhaseAbility("tap_for_buff", Json("tap"), "Brace for the charge")};
    });
    // Flow must be set before build(), since affordability is read then: a cost of 9 against 3
    // greys out row 0 and gives the reason.
    stage.rig.f.setFlow(Player::player1, 3);
    stage.build();
    EXPECT_NE(stage.text("Sacrifice HP for Damage"), nullptr);
    EXPECT_NE(stage.text("Need 9 flow (have 3)"), nullptr);
    EXPECT_FALSE(stage.named("abilityUse_0")->isEnabled());
    EXPECT_NE(stage.text("Brace for the charge"), nullptr);  // the description names it
    // An assertion, because clicking a disabled button would only make the later call check fail
    // in a less telling way.
    ASSERT_TRUE(stage.named("abilityUse_1")->isEnabled());
    ScreenFixture::click(stage.named("abilityUse_1"));
    EXPECT_EQ(stage.calls, (std::vector<std::string>{"ability 1 none", "dismiss"}));

    // CLOSE clears the whole selection, then drops the anchor.
    stage.calls.clear();
    ScreenFixture::click(stage.text("CLOSE"));
    EXPECT_EQ(stage.rig.state().selectedUnit(), nullptr);
    EXPECT_EQ(stage.calls, std::vector<std::string>{"dismiss"});
}

TEST(MainPhasePopupTest, AbilityNamesFromEffectNames) {
    // The first three effects have fixed names. An effect without one just has its underscores
    // turned into spaces and gains no capitals, as "call_the_storm" shows.
    const std::pair<const char*, const char*> cases[] = {
        {"discard_for_flow", "Discard for Flow"},
        {"sacrifice_for_damage", "Sacrifice HP for Damage"},
        {"tap_for_buff", "Tap for Buff"},
        {"call_the_storm", "call the storm"},
    };
    for (const auto& [effect, shown] : cases) {
        SCOPED_TRACE(effect);
        EXPECT_EQ(SelectionPopupBuilders::getAbilityDisplayName(effect), shown);
    }
}

TEST(MainPhasePopupTest, DiscardChooserServesTheFirstDiscardAbility) {
    // The discard abilities sit at indices 1 and 2, behind one that needs no discard, so the index
    // reported at the end shows which of them the chooser served.
    MainPhaseStage stage([](CardModel& card) {
        card.effects = {mainPhaseAbility("tap_for_buff", Json("tap")),
                        mainPhaseAbility("discard_for_flow", Json("discard"), "Discard a card for flow"),
                        mainPhaseAbility("discard_for_flow", Json("discard"), "The second way")};
    });
    stage.rig.f.setHand(Player::player1, {cards::kSmite, cards::kSnare, cards::kBeacon});
    stage.build();
    // A discard ability needs a card first, so its button only opens the chooser. The choice of
    // row is not kept: the click is on index 2, yet the chooser shows and later reports index 1.
    ScreenFixture::click(stage.named("abilityUse_2"));
    EXPECT_TRUE(stage.rig.state().showingUnitAbilitiesMenu);
    EXPECT_TRUE(stage.calls.empty());  // nothing is dismissed

    stage.build();
    EXPECT_NE(stage.text("Discard a card for flow"), nullptr);
    EXPECT_EQ(stage.text("The second way"), nullptr);
    EXPECT_NE(stage.text("Snare (1⚡)"), nullptr);
    EXPECT_FALSE(stage.text("CONFIRM")->isEnabled());

    // Picking a card only stores its hand index; CONFIRM becomes usable in the next build. Index 1
    // of Smite, Snare, Beacon is Snare, hence "ability 1 Snare" below.
    ScreenFixture::click(stage.named("discardCard_1"));
    EXPECT_EQ(stage.rig.state().selectedDiscardCardIndex, 1);
    stage.build();
    ASSERT_TRUE(stage.text("CONFIRM")->isEnabled());
    ScreenFixture::click(stage.text("CONFIRM"));
    EXPECT_EQ(stage.calls, (std::vector<std::string>{"ability 1 Snare", "dismiss"}));
    EXPECT_FALSE(stage.rig.state().showingUnitAbilitiesMenu);
}

TEST(MainPhasePopupTest, DiscardChooserWithAnEmptyOrShrunkHand) {
    MainPhaseStage stage([](CardModel& card) {
        card.effects = {mainPhaseAbility("discard_for_flow", Json("discard"), "Discard a card for flow")};
    });
    stage.rig.f.setHand(Player::player1, {});
    // Opens the chooser directly through the state, without going through an ability button.
    stage.rig.state().showUnitAbilitiesMenu();
    stage.build();
    EXPECT_NE(stage.text("No cards in hand!"), nullptr);
    EXPECT_FALSE(stage.text("CONFIRM")->isEnabled());

    // A choice made before the hand shrank leaves CONFIRM grey.
    stage.rig.f.setHand(Player::player1, {cards::kSmite, cards::kSnare, cards::kBeacon, cards::kColossus});
    // Index 3 is the last of four cards. Once the hand is down to two, only 0 and 1 are valid, so
    // the stored 3 must be checked against the current hand and not merely for being set.
    stage.rig.state().selectAbilityDiscardCard(3);
    stage.build();
    EXPECT_TRUE(stage.text("CONFIRM")->isEnabled());
    stage.rig.f.setHand(Player::player1, {cards::kSmite, cards::kSnare});
    stage.build();
    QWidget* confirm = stage.text("CONFIRM");
    EXPECT_FALSE(confirm->isEnabled());
    ScreenFixture::click(confirm);
    EXPECT_TRUE(stage.calls.empty());

    // CANCEL does more than close the chooser: it also clears the unit selection and dismisses the
    // popup, and no ability is reported.
    ScreenFixture::click(stage.text("CANCEL"));
    EXPECT_FALSE(stage.rig.state().showingUnitAbilitiesMenu);
    EXPECT_EQ(stage.rig.state().selectedUnit(), nullptr);
    EXPECT_EQ(stage.calls, std::vector<std::string>{"dismiss"});
}

}  // namespace
}  // namespace veyra::popupstest
