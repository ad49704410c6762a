/*
 * Tests the card detail dialog at two levels. The helpers in detail are called directly for
 * section order, colours, icons and number formats, while the built dialog is opened through
 * CardDetailHarness and examined by object name. The harness counts the discard and play callbacks
 * and records whether the layer was already answered when one ran. Clicks go through QTest, so
 * button state and closing are tested along with the callbacks.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "screen_fixture/settle.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/card_detail_dialog.h"
#include "views_test_support.h"

namespace veyra {
namespace {

using detail::CardDetailSection;

// Only hp is set in the stats; the tests of absent values rely on the others staying unset. The
// cost doesn't settle whether the card can be played, as callers pass canAfford to the dialog
// separately.
std::shared_ptr<CardModel> cardDetailUnit(std::int64_t cost = 3) {
    auto card = viewstest::makeCard("knight", kCardTypeUnit, "white");
    card->cost = cost;
    card->stats = CardStats{};
    card->stats->hp = 12;
    return card;
}

std::shared_ptr<CardModel> cardDetailPossessed() {
    auto card = viewstest::makeCard("orb", kCardTypeItem, "black");
    card->itemConfig = ItemConfig{};
    card->itemConfig->possessed = true;
    return card;
}

// A window with the dialog open over it, and what its callbacks saw.
struct CardDetailHarness {
    QWidget window;
    // Becomes null once the layer is deleted, so a test can tell a dialog that is answered but
    // still alive from one that is gone.
    QPointer<ModalLayer> layer;
    int discards = 0;
    int plays = 0;
    // Set inside the callbacks, and true only if the layer still existed and was already answered
    // at that moment.
    bool closedBeforeCallback = false;

    // The window is shown first because a child widget counts as visible only when its ancestors
    // are.
    CardDetailHarness() {
        window.resize(1280, 720);
        window.show();
    }
    void open(const CardPtr& card, bool canAfford, bool equipped, bool showDiscard, bool showPlay,
              bool withPlay = true) {
        std::function<void()> onPlay;
        // With withPlay false the function stays empty, though showPlay can still ask for the
        // button. That is how a Play button without an action is tested.
        if (withPlay)
            onPlay = [this] {
                ++plays;
                closedBeforeCallback = layer && layer->isAnswered();
            };
        layer = CardDetailDialog::show(
            &window, card, canAfford, equipped,
            [this] {
                ++discards;
                closedBeforeCallback = layer && layer->isAnswered();
            },
            onPlay, showDiscard, showPlay);
        // Lets pending show and layout events run, so that sizes and positions are settled before
        // a test reads or clicks them.
        QApplication::processEvents();
    }
    template <class T = QWidget>
    T* find(const char* name) const {
        // Gives null both for a missing child and for a deleted layer, so a check that something
        // is absent means little unless the layer is known to exist.
        return layer ? layer->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
};

TEST(CardDetailDialogTest, ActionRowsByCase) {
    auto spell = viewstest::makeCard("bolt", kCardTypeSpell);
    struct Case {
        const char* name;
        CardPtr card;
        bool canAfford;
        bool equipped;
        bool showDiscard;
        bool showPlay;
        bool discard;
        std::optional<QString> play;  // its text; absent: no Play button
        bool playEnabled;
    };
    // The flags choose the buttons and canAfford chooses the state of Play. The unaffordable unit,
    // with showPlay true and canAfford false, keeps its button, but disabled and reading Can't
    // Afford.
    const Case cases[] = {
        {"spell on the human's turn", spell, true, false, true, false, true, std::nullopt, false},
        {"unaffordable unit", cardDetailUnit(9), false, false, true, true, true, QString("Can't Afford"), false},
        {"affordable unit", cardDetailUnit(), true, false, true, true, true, QString("Play"), true},
        {"not the human's turn", cardDetailUnit(), true, false, false, false, false, std::nullopt, false},
        {"equipped possessed item", cardDetailPossessed(), true, true, true, false, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardDetailHarness h;
        h.open(c.card, c.canAfford, c.equipped, c.showDiscard, c.showPlay);
        ASSERT_TRUE(h.layer);
        EXPECT_EQ(h.find("cardDetailActions") != nullptr, c.showDiscard || c.showPlay);
        auto* discard = h.find<QAbstractButton>("cardDetailDiscard");
        EXPECT_EQ(discard != nullptr, c.discard);
        if (discard) { EXPECT_EQ(discard->text(), QStringLiteral("Discard")); }
        auto* play = h.find<QAbstractButton>("cardDetailPlay");
        // An assertion rather than an expectation, because the text check below dereferences the
        // optional whenever the button exists.
        ASSERT_EQ(play != nullptr, c.play.has_value());
        if (play) {
            EXPECT_EQ(play->text(), *c.play);
            EXPECT_EQ(play->isEnabled(), c.playEnabled);
        }
        if (discard && play) { EXPECT_EQ(discard->width(), play->width()); }
    }
}

TEST(CardDetailDialogTest, NoticesAndSectionsInOrder) {
    using S = CardDetailSection;
    auto possessed = cardDetailPossessed();
    // The first flag selects the notice: an equipped possessed item shows alreadyEquipped in place
    // of possessedItem, never both. Either of the other two flags is enough to add the actions row
    // at the end.
    EXPECT_EQ(detail::cardDetailSections(*possessed, true, false, false),
              (std::vector<S>{S::header, S::alreadyEquipped, S::art, S::badges}));
    EXPECT_EQ(detail::cardDetailSections(*possessed, false, true, false),
              (std::vector<S>{S::header, S::possessedItem, S::art, S::badges, S::actions}));

    auto described = cardDetailUnit();
    described->description = "Holds the line.";
    described->flavorText = "Old and steady.";
    EXPECT_EQ(detail::cardDetailSections(*described, false, false, false),
              (std::vector<S>{S::header, S::art, S::stats, S::badges, S::flavor, S::description}));
    // One effect, even an empty one, replaces the description section although the description is
    // still set. An empty flavour text counts as none.
    described->effects.push_back(CardEffect{});
    described->flavorText = "";
    EXPECT_EQ(detail::cardDetailSections(*described, false, false, true),
              (std::vector<S>{S::header, S::art, S::stats, S::badges, S::effects, S::actions}));
    auto bare = viewstest::makeCard("x", kCardTypeSpell);
    EXPECT_EQ(detail::cardDetailSections(*bare, false, false, false),
              (std::vector<S>{S::header, S::art, S::badges}));

    CardDetailHarness h;
    h.open(possessed, true, true, true, false);
    ASSERT_NE(h.find("cardDetailAlreadyEquipped"), nullptr);
    EXPECT_EQ(h.find("cardDetailPossessed"), nullptr);
}

TEST(CardDetailDialogTest, AbsentStatsShowZero) {
    auto card = cardDetailUnit();
    CardDetailHarness h;
    h.open(card, true, false, false, false);
    struct Case {
        const char* name;
        const char* value;
    };
    // The 12 is the hp set by cardDetailUnit; the other three stats were left unset and must still
    // get a label.
    for (const Case& c : {Case{"cardDetailStat_HP", "12"}, Case{"cardDetailStat_SPD", "0"},
                          Case{"cardDetailStat_MOV", "0"}, Case{"cardDetailStat_RNG", "0"}}) {
        SCOPED_TRACE(c.name);
        auto* label = h.find<QLabel>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.value));
    }
    // The suit chip comes from the stats' suit only.
    EXPECT_EQ(h.find("cardDetailSuit"), nullptr);
}

TEST(CardDetailDialogTest, SpeedFormat) {
    struct Case {
        std::int64_t speed;
        const char* text;
    };
    // Below 1000 the number is written as it is, negatives included. From 1000 on it is divided by
    // 1000 and rounded to one decimal, and a trailing zero is dropped: 1049 gives 1.0 and so 1k,
    // 1050 gives 1.1k, and 1960 gives 2.0 and so 2k.
    const Case cases[] = {{0, "0"},        {-5, "-5"},       {999, "999"},     {1000, "1k"},   {1049, "1k"},
                          {1050, "1.1k"},  {1500, "1.5k"},   {1949, "1.9k"},   {1960, "2k"},   {12345, "12.3k"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(detail::formatSpeed(c.speed), QString::fromUtf8(c.text));
    }
}

TEST(CardDetailDialogTest, RarityAndKarmaColours) {
    struct Case {
        const char* word;
        std::uint32_t color;
    };
    // Words are matched with their case: Rare falls back to grey just as the unlisted token does.
    for (const Case& c : {Case{"common", 0xFFBDBDBD}, Case{"uncommon", 0xFF66BB6A}, Case{"rare", 0xFF42A5F5},
                          Case{"epic", 0xFFAB47BC}, Case{"legendary", 0xFFFFA726}, Case{"token", palette::grey},
                          Case{"Rare", palette::grey}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(detail::getRarityColor(c.word), c.color);
    }
    EXPECT_EQ(detail::dialogKarmaColor("white"), palette::amber);
    EXPECT_EQ(detail::dialogKarmaColor("black"), palette::deepPurple);
    EXPECT_EQ(detail::dialogKarmaColor("neutral"), palette::grey);
    EXPECT_EQ(detail::dialogKarmaColor("chaotic"), palette::grey);
}

TEST(CardDetailDialogTest, IconsOfCardsWithoutArt) {
    auto oneShot = viewstest::makeCard("t", kCardTypeSocket);
    // The settings keep their default oneShot, which must give the same bolt as a socket with no
    // settings at all. Only an explicit false leads to the infinity icon.
    oneShot->socketConfig = VeyraSocketConfig{};
    auto continuous = viewstest::makeCard("c", kCardTypeVeyraSocket);
    continuous->socketConfig = VeyraSocketConfig{};
    continuous->socketConfig->oneShot = false;
    struct Case {
        const char* name;
        CardPtr card;
        IconId icon;
    };
    const Case cases[] = {
        {"unit", cardDetailUnit(), IconId::person},
        {"spell", viewstest::makeCard("s", kCardTypeSpell), IconId::wand},
        {"item", viewstest::makeCard("i", kCardTypeItem), IconId::helpOutline},
        {"one-shot socket", oneShot, IconId::bolt},
        {"socket without settings", viewstest::makeCard("b", kCardTypeSocket), IconId::bolt},
        {"continuous socket", continuous, IconId::infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detail::getCardIcon(*c.card), c.icon);
    }
}

TEST(CardDetailDialogTest, EffectivenessDropsFractionsAndRowsShowOnlyValuesAboveZero) {
    OrderedMap<std::string, double> effectiveness;
    effectiveness["fire"] = 1.5;
    effectiveness["shock"] = 0.5;
    // Fractions are cut off, not rounded: 1.5 becomes 1, where rounding would give 2. The 0.5
    // becomes 0, so shock stays in the map but gets no row.
    const auto whole = detail::wholeEffectiveness(effectiveness);
    EXPECT_EQ(whole.at("fire"), 1);
    EXPECT_EQ(whole.at("shock"), 0);
    EXPECT_EQ(detail::manifestEntries(whole), (std::vector<QString>{"Fire: 1"}));
    OrderedMap<std::string, std::int64_t> belowOne;
    belowOne["shock"] = 0;
    EXPECT_TRUE(detail::manifestEntries(belowOne).empty());
}

TEST(CardDetailDialogTest, EffectsShowTriggerConditionTextAndDescription) {
    auto card = cardDetailUnit();
    card->description = "Never shown beside effects.";
    CardEffect effect;
    effect.trigger = "on_attack";
    // The condition is shown as text without the quotes JSON puts around keys, hence hp_below: 5
    // inside the braces.
    effect.condition = Json::object({{"hp_below", 5}});
    effect.description = "Hits twice.";
    card->effects.push_back(effect);
    CardDetailHarness h;
    h.open(card, true, false, false, false);
    EXPECT_EQ(h.find("cardDetailDescription"), nullptr);
    auto* condition = h.find<QLabel>("cardDetailCondition");
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->text(), QStringLiteral("IF: {hp_below: 5}"));
    QWidget* effects = h.find("cardDetailEffects");
    ASSERT_NE(effects, nullptr);
    bool trigger = false;
    bool description = false;
    // These labels are looked up by their text within the effects section. The trigger must appear
    // in capitals, so on_attack is sought as ON_ATTACK.
    for (QLabel* label : effects->findChildren<QLabel*>()) {
        trigger = trigger || label->text() == QStringLiteral("ON_ATTACK");
        description = description || label->text() == QStringLiteral("Hits twice.");
    }
    EXPECT_TRUE(trigger);
    EXPECT_TRUE(description);
}

TEST(CardDetailDialogTest, DiscardClosesFirstAndRunsOnce) {
    CardDetailHarness h;
    h.open(cardDetailUnit(), true, false, true, true);
    QTest::mouseClick(h.find("cardDetailDiscard"), Qt::LeftButton);
    EXPECT_EQ(h.discards, 1);
    EXPECT_EQ(h.plays, 0);
    // The layer must be answered before the callback runs, so that an action which opens something
    // else doesn't find this dialog still waiting.
    EXPECT_TRUE(h.closedBeforeCallback);
    // An answered layer is still alive right after the click; running the event loop lets its
    // deletion finish, which clears the QPointer.
    settle(0);
    EXPECT_FALSE(h.layer);

    CardDetailHarness played;
    played.open(cardDetailUnit(), true, false, true, true);
    QTest::mouseClick(played.find("cardDetailPlay"), Qt::LeftButton);
    EXPECT_EQ(played.plays, 1);
    EXPECT_TRUE(played.closedBeforeCallback);

    // Play without an action only closes.
    CardDetailHarness bare;
    bare.open(cardDetailUnit(), true, false, true, true, false);
    QTest::mouseClick(bare.find("cardDetailPlay"), Qt::LeftButton);
    // The layer may be deleted already or only answered; both count as closed.
    EXPECT_TRUE(!bare.layer || bare.layer->isAnswered());
}

TEST(CardDetailDialogTest, DisabledPlayAndScrimCloseRunNothing) {
    CardDetailHarness h;
    h.open(cardDetailUnit(9), false, false, true, true);
    // A click on the disabled button must neither run the action nor close the dialog, so the
    // layer has to be unanswered before the scrim is tried.
    QTest::mouseClick(h.find("cardDetailPlay"), Qt::LeftButton);
    EXPECT_EQ(h.plays, 0);
    ASSERT_TRUE(h.layer);
    EXPECT_FALSE(h.layer->isAnswered());
    // The point lies near the layer's top left corner, away from the box, so the click lands on
    // the scrim.
    QTest::mouseClick(h.layer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(!h.layer || h.layer->isAnswered());
    EXPECT_EQ(h.discards, 0);
    EXPECT_EQ(h.plays, 0);
}

TEST(CardDetailDialogTest, NullCardOpensNothing) {
    QWidget window;
    // The null result is how a caller learns that no layer was opened, so it has to be checked
    // before use.
    EXPECT_EQ(CardDetailDialog::show(&window, nullptr, true, false, {}, {}, true, true), nullptr);
}

TEST(CardDetailDialogTest, EightEffectsScrollBetweenHeaderAndButtons) {
    auto card = cardDetailUnit();
    // Eight long descriptions need more height than kMaxHeight allows, which forces the box to its
    // limit and the middle part to scroll.
    for (int i = 0; i < 8; ++i) {
        CardEffect effect;
        effect.trigger = "on_turn_start";
        effect.description = "Restores a little health to every allied unit standing next to this one.";
        card->effects.push_back(effect);
    }
    CardDetailHarness h;
    h.open(card, true, false, true, true);
    QWidget* box = h.layer->box();
    EXPECT_EQ(box->height(), CardDetailDialog::kMaxHeight);
    EXPECT_EQ(box->width(), CardDetailDialog::kWidth);
    auto* scroll = h.find<QScrollArea>("cardDetailScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    for (const char* name : {"cardDetailHeader", "cardDetailDiscard", "cardDetailPlay", "cardDetailClose"}) {
        SCOPED_TRACE(name);
        QWidget* widget = h.find(name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible());
        // Translated into the box's coordinates, the whole rectangle must fit inside it.
        // Visibility alone wouldn't show this, since isVisible stays true for a widget that is
        // clipped or scrolled out of sight.
        const QRect inBox(widget->mapTo(box, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(box->rect().contains(inBox));
    }

    // A card that fits takes only the height it needs.
    CardDetailHarness small;
    small.open(viewstest::makeCard("s", kCardTypeSpell), true, false, true, false);
    EXPECT_LT(small.layer->box()->height(), CardDetailDialog::kMaxHeight);
    // A scroll bar maximum of zero means the content fits its viewport completely, so the lower
    // height hides nothing.
    EXPECT_EQ(small.find<QScrollArea>("cardDetailScroll")->verticalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace veyra
