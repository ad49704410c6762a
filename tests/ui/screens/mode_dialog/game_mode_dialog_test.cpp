/*
 * Tests the dialog that sets up a game: which deck, opponent and side are chosen, when the game
 * may start and what is answered. The rig saves its decks first, then opens the dialog over a page
 * and keeps the pending answer as a coroutine task. Opening only queues the load, so a test sees
 * the loading state until it settles. After that it clicks tiles, picks list items, reads labels
 * and takes the answer, which works once per rig. The functions that turn stored rows, difficulty
 * and window size into what is shown are also tested without a dialog.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/run_task.h"
#include "base/log.h"
#include "base/ordered.h"
#include "decks/deck_builder_controller.h"
#include <SQLiteCpp/Database.h>
#include "services/ui_settings.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"
#include "ui/screens/mode_dialog/game_mode_dialog_parts.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/text/fitted_text.h"

namespace veyra {
namespace {

using test_support::HostFixture;

// A deck of `cards` Swordsmen with the fixture's champion and castle, saved
// under `name`: it keeps the deck rules from 60 cards on.
void modeDialogSaveDeck(HostFixture& f, const std::string& name, std::int64_t cards) {
    f.saveSwordsmanDeck(name, cards);
}

// The dialog opened over a plain page of a window, as the main menu opens it,
// on the fixture's database and personalities.
struct ModeDialogRig {
    // Built first, because the dialog uses its settings and one constructor fills damagedSave from
    // it. Members are destroyed in reverse order, so the task goes before the window, and the
    // window before the fixture.
    HostFixture f;
    LogCapture console;
    QWidget window;
    // Owned by the window as its child, not by the rig. A test may delete it early, which also
    // takes it out of the window's children.
    QWidget* page;
    std::optional<QCoro::Task<GameModeDialog::Answer>> task;
    // Turns null by itself when the dialog is deleted, which is how the tests see that it has
    // gone.
    QPointer<GameModeDialog> dialog;
    std::string damagedSave;

    explicit ModeDialogRig(QSize size = {1280, 720}, const std::vector<std::pair<std::string, int>>& decks = {},
                           bool isDemo = false, std::function<void(HostFixture&)> before = {}) {
        // The stored cards the picked decks are checked against.
        f.allowManySwordsmen();
        f.loadCards();
        // Decks are saved before the dialog opens, so that its queued load finds them.
        for (const auto& [name, cards] : decks) modeDialogSaveDeck(f, name, cards);
        // Runs over the loaded cards and saved decks, so it can add to them or break them. open()
        // then returns without settling, which leaves the load still to come.
        if (before) before(f);
        open(size, isDemo);
    }
    // Over the person's saved data cut short, a deck saved in it.
    struct OverDamagedSave {};
    // The usual cards and decks are skipped. The damaged file is made in the initialiser, ahead of
    // open(), so the dialog's first read meets it.
    ModeDialogRig(OverDamagedSave, QSize size) : damagedSave(f.makeDamagedSave()) { open(size, false); }
    // Queued events and deletions run here, while the members they may touch still exist.
    ~ModeDialogRig() { HostFixture::settle(); }

    void open(QSize size, bool isDemo) {
        window.resize(size);
        page = new QWidget(&window);
        page->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        // A QCoro task starts running at the call, so the dialog is already a child of the window
        // on the next line, while its answer is still pending.
        task.emplace(GameModeDialog::show(page, isDemo, f.settings));
        dialog = window.findChild<GameModeDialog*>();
    }

    void settle() { HostFixture::settle(); }
    template <class T = QWidget>
    T* find(const char* name) const {
        // Searches the whole tree below the dialog. With the dialog gone it gives null, so click()
        // and pick() fail with the widget's name.
        return dialog ? dialog->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    }
    void click(const char* name) {
        QWidget* widget = find(name);
        ASSERT_NE(widget, nullptr) << name;
        // Visible is required but enabled is not, since tests press disabled controls on purpose
        // to see the press ignored. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(widget->isVisible()) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
        settle();
    }
    // Opens the drop-down and chooses the item with `text`.
    void pick(const char* comboName, const QString& text) {
        auto* combo = find<QComboBox>(comboName);
        ASSERT_NE(combo, nullptr) << comboName;
        // By default findText wants the whole text in the same case and gives -1 for no match, so
        // a cut or reworded item must be named just as it is shown.
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        QTest::mouseClick(combo, Qt::LeftButton);
        settle();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        // The list ignores a release so soon after it opened (it takes it for
        // the opening click's own), so the item is chosen as by the keys.
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        settle();
    }
    bool startEnabled() const { return find("startGameButton")->isEnabled(); }
    // The reasons shown under the deck, or "(hidden)".
    QString deckProblem() const {
        auto* label = find<PlainLabel>("deckProblem");
        return label && label->isVisible() ? label->text() : QString("(hidden)");
    }
    QString subtitle(const char* tile) const {
        // isVisibleTo asks whether the label is hidden within its tile, leaving aside whether the
        // tile itself is on display.
        auto* label = find(tile)->findChild<PlainLabel*>("tileSubtitle");
        return label->isVisibleTo(find(tile)) ? label->text() : QString("(hidden)");
    }
    // Moves the task out of the rig, so call it once, and only after something has closed the
    // dialog or taken its opener away.
    GameModeDialog::Answer answer() { return runTask(std::move(*task)); }
};

// The trailing text is a deck's card count or an opponent's stars, depending on the list.
QString modeDialogTrailing(QComboBox* combo, int row) { return combo->itemData(row, kChoiceTrailingRole).toString(); }

// The first settle divides this test: ahead of it no deck is known, behind it Alpha with 60 cards
// and Beta with 40 are listed. The checks build on each other, so their order matters.
TEST(GameModeDialogTest, CustomDeckOpensWithTheLoadAndStartFollowsThePickedDeck) {
    ModeDialogRig t({1280, 720}, {{"Alpha", 60}, {"Beta", 40}});
    ASSERT_NE(t.dialog, nullptr);
    // Before the queued load: both lists loading, no decks, the spinner.
    EXPECT_TRUE(t.dialog->isLoadingDecks());
    EXPECT_TRUE(t.dialog->isLoadingPersonalities());
    EXPECT_FALSE(t.find("customDeckTile")->isEnabled());
    EXPECT_EQ(t.subtitle("customDeckTile"), "No saved decks found");
    EXPECT_EQ(t.subtitle("randomDeckTile"), "Auto-generated test deck");
    EXPECT_EQ(t.subtitle("randomOpponentTile"), "Face a random AI personality");
    EXPECT_TRUE(t.startEnabled());
    t.click("customDeckTile");  // disabled: ignored
    EXPECT_TRUE(t.startEnabled());

    t.settle();
    EXPECT_FALSE(t.dialog->isLoadingDecks());
    EXPECT_FALSE(t.dialog->isLoadingPersonalities());
    EXPECT_TRUE(t.find("customDeckTile")->isEnabled());
    EXPECT_EQ(t.subtitle("customDeckTile"), "(hidden)");

    auto* decks = t.find<QComboBox>("deckCombo");
    EXPECT_FALSE(decks->isVisible());
    t.click("customDeckTile");
    EXPECT_TRUE(decks->isVisible());
    EXPECT_EQ(decks->placeholderText(), "Select deck...");
    EXPECT_EQ(decks->currentIndex(), -1);
    // Choosing the custom tile is not yet a choice of deck. Until a row is picked START GAME stays
    // off, and no reason is shown as there is no deck to judge.
    EXPECT_FALSE(t.startEnabled());
    EXPECT_EQ(t.deckProblem(), "(hidden)");
    // Beta breaks the deck rules: START GAME stays disabled, the reason shows.
    t.pick("deckCombo", "Beta");
    EXPECT_FALSE(t.startEnabled());
    EXPECT_EQ(t.deckProblem(), "Deck needs at least 60 cards (currently 40)");
    t.pick("deckCombo", "Alpha");
    EXPECT_TRUE(t.startEnabled());
    EXPECT_EQ(t.deckProblem(), "(hidden)");
    EXPECT_EQ(t.dialog->selection().deckName, "Alpha");

    // Back to the random deck: the pick is forgotten.
    t.click("randomDeckTile");
    EXPECT_TRUE(t.startEnabled());
    EXPECT_EQ(t.dialog->selection().deckName, std::nullopt);
    t.click("customDeckTile");
    // Qt uses -1 for no current item, so the list is back at its placeholder and START GAME is off
    // again.
    EXPECT_EQ(decks->currentIndex(), -1);
    EXPECT_FALSE(t.startEnabled());
}

// Each case opens a dialog of its own, as one dialog answers once. An opponent tile without a pick
// counts as random and may start, while a custom deck without a pick may not, so only the opponent
// has a case for it.
TEST(GameModeDialogTest, StartGameAnswersTheChosenDeckOpponentAndSide) {
    struct Case {
        const char* name;
        std::optional<QString> deck;      // none: random
        int opponent;                     // -1 random, 0 chosen but unpicked, 1 the first personality
        const char* chip;
        std::string expected;
        std::optional<std::string> personalityId;
    };
    const Case cases[] = {
        {"all random", std::nullopt, -1, "sideChipRandom", "GameModeSelection(deck: random, ai: random, side: random)",
         std::nullopt},
        {"custom deck, sun", QString("Alpha"), -1, "sideChipSun",
         "GameModeSelection(deck: Alpha, ai: random, side: sun)", std::nullopt},
        {"chosen opponent, moon", std::nullopt, 1, "sideChipMoon",
         "GameModeSelection(deck: random, ai: Magician, side: moon)", HostFixture::kFirstPersonality},
        {"opponent not picked", QString("Alpha"), 0, "sideChipSun",
         "GameModeSelection(deck: Alpha, ai: random, side: sun)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeDialogRig t({1280, 720}, {{"Alpha", 60}, {"Beta", 59}});
        t.settle();
        if (c.deck) {
            t.click("customDeckTile");
            t.pick("deckCombo", *c.deck);
        }
        // Holds for 0 and 1 alike, so case 0 ends with the tile chosen and nothing picked from the
        // list.
        if (c.opponent >= 0) t.click("chooseOpponentTile");
        const std::string magician = t.f.personalities->getPersonality(HostFixture::kFirstPersonality)->character.name;
        if (c.opponent == 1) {
            t.pick("opponentCombo",
                   opponentListName(*t.f.personalities->getPersonality(HostFixture::kFirstPersonality)));
        }
        t.click(c.chip);
        t.click("startGameButton");
        const GameModeDialog::Answer answer = t.answer();
        ASSERT_TRUE(answer.has_value());
        std::string expected = c.expected;
        // The expected text is written with the name Magician, and its 8 letters are replaced by
        // the name the fixture's personality carries. Texts without that word stay as they are.
        if (const auto at = expected.find("Magician"); at != std::string::npos) expected.replace(at, 8, magician);
        EXPECT_EQ(answer->toString(), expected);
        EXPECT_EQ(answer->aiPersonalityId, c.personalityId);
        // The name is filled in only along with a picked opponent; a random one leaves both id and
        // name empty.
        EXPECT_EQ(answer->aiName.has_value(), c.opponent == 1);
        t.settle();
        EXPECT_EQ(t.dialog, nullptr);  // deleted once it answered
    }
}

// Reasons come as one text, a line for each, the card count before the champion. Both 60 and 64
// cards pass, so 60 is a lower limit and not an exact size.
TEST(GameModeDialogTest, ADeckThatBreaksTheDeckRulesCannotStartAndShowsWhy) {
    struct Case {
        const char* name;
        std::int64_t cards;
        std::optional<std::string> champion;
        QString problem;  // "(hidden)": playable
    };
    const Case cases[] = {
        {"valid", 60, fixturecards::kChampion, "(hidden)"},
        {"valid, the other champion", 64, fixturecards::kRivalChampion, "(hidden)"},
        {"too small", 35, fixturecards::kChampion, "Deck needs at least 60 cards (currently 35)"},
        {"missing champion", 60, std::nullopt, "You must select a starting Hero (Champion) for your deck"},
        {"too small and no champion", 35, std::nullopt,
         "Deck needs at least 60 cards (currently 35)\nYou must select a starting Hero (Champion) for your deck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeDialogRig t({1280, 720}, {}, false,
                        [&c](HostFixture& f) { f.saveSwordsmanDeck("Play Test Deck", c.cards, c.champion); });
        t.settle();
        t.click("customDeckTile");
        t.pick("deckCombo", "Play Test Deck");
        // One flag, taken from the expected reason, is held against both the button and
        // canStart(), so the three have to agree.
        const bool playable = c.problem == "(hidden)";
        EXPECT_EQ(t.deckProblem(), c.problem);
        EXPECT_EQ(t.startEnabled(), playable);
        EXPECT_EQ(t.dialog->canStart(), playable);
        // For a playable deck this press answers. Otherwise the button is disabled, and the block
        // below turns to the random deck and presses again, so both ways end with an answer to
        // read.
        t.click("startGameButton");
        if (!playable) {
            // Pressed while disabled: the dialog stays and answers nothing.
            ASSERT_NE(t.dialog, nullptr);
            // The random deck needs no rules: START GAME again, no reason.
            t.click("randomDeckTile");
            EXPECT_EQ(t.deckProblem(), "(hidden)");
            EXPECT_TRUE(t.startEnabled());
            t.click("startGameButton");
        }
        const GameModeDialog::Answer answer = t.answer();
        ASSERT_TRUE(answer.has_value());
        // After the switch to the random deck the answer must not name the deck that was refused.
        EXPECT_EQ(answer->deckName, playable ? std::optional<std::string>("Play Test Deck") : std::nullopt);
    }
}

// Whatever the person chooses, the dialog keeps its place and size, so START
// GAME stays where they aim: a deck's reasons, the opponent's list and the
// opponent's preview come into room kept for them.
TEST(GameModeDialogTest, ChoicesMoveNeitherTheDialogNorStartGame) {
    // The last height, 480, is below the 500 at which the dialog turns compact, so the kept room
    // is checked in that layout too.
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(1280, 480)}) {
        SCOPED_TRACE(size.height());
        ModeDialogRig t(size, {}, false, [](HostFixture& f) {
            f.saveSwordsmanDeck("Short Deck", 35, std::nullopt);
            f.saveSwordsmanDeck("Play Test Deck", 60, fixturecards::kChampion);
        });
        t.settle();
        QWidget* start = t.find("startGameButton");
        // The button is measured relative to the dialog, and box is the dialog's place in its
        // parent. Together they catch a shift inside the dialog as well as a shift of the dialog
        // itself.
        const auto placeOf = [&t](QWidget* w) { return QRect(w->mapTo(t.dialog, QPoint(0, 0)), w->size()); };
        const QRect box = t.dialog->geometry();
        const QRect startPlace = placeOf(start);
        const auto unmoved = [&](const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(t.dialog->geometry(), box);
            EXPECT_EQ(placeOf(start), startPlace);
        };
        t.click("customDeckTile");
        unmoved("custom deck");
        // 35 cards and no champion give two reasons at once, so this step needs more room for text
        // than a deck with one reason.
        t.pick("deckCombo", "Short Deck");
        ASSERT_NE(t.deckProblem(), "(hidden)");
        unmoved("a deck with two reasons");
        t.pick("deckCombo", "Play Test Deck");
        ASSERT_EQ(t.deckProblem(), "(hidden)");
        unmoved("a playable deck");
        t.click("chooseOpponentTile");
        unmoved("choose opponent");
        const AIPersonalityPtr second = t.f.personalities->getPersonality(HostFixture::kSecondPersonality);
        t.pick("opponentCombo", opponentListName(*second));
        unmoved("an opponent with its preview");
        t.click("randomOpponentTile");
        t.click("randomDeckTile");
        unmoved("random again");
    }
}

// Going back to the random tile clears the id, the name and the preview, and a return to the list
// does not restore them. The index must fall to -1 as well, or the list would show an opponent the
// selection no longer holds.
TEST(GameModeDialogTest, RandomOpponentForgetsThePickAndTheHintComesBack) {
    ModeDialogRig t;
    t.settle();
    auto* opponents = t.find<QComboBox>("opponentCombo");
    t.click("chooseOpponentTile");
    EXPECT_EQ(opponents->placeholderText(), "Select opponent...");
    EXPECT_FALSE(t.find("aiPreview")->isVisible());
    const AIPersonalityPtr second = t.f.personalities->getPersonality(HostFixture::kSecondPersonality);
    t.pick("opponentCombo", opponentListName(*second));
    EXPECT_TRUE(t.find("aiPreview")->isVisible());
    EXPECT_EQ(t.find<FittedText>("previewName")->text(), QString::fromStdString(second->character.name));
    EXPECT_EQ(t.dialog->selection().aiPersonalityId, HostFixture::kSecondPersonality);

    t.click("randomOpponentTile");
    EXPECT_FALSE(opponents->isVisible());
    EXPECT_FALSE(t.find("aiPreview")->isVisible());
    EXPECT_EQ(t.dialog->selection().aiPersonalityId, std::nullopt);
    EXPECT_EQ(t.dialog->selection().aiName, std::nullopt);
    t.click("chooseOpponentTile");
    EXPECT_EQ(opponents->currentIndex(), -1);
    EXPECT_FALSE(t.find("aiPreview")->isVisible());
    EXPECT_EQ(t.dialog->selection().aiPersonalityId, std::nullopt);
}

TEST(GameModeDialogTest, StarsAndPreviewTagsAtTheirEdges) {
    HostFixture f;
    LogCapture quiet;
    // No dialog is opened in this test, so nothing else loads the personalities. The first one is
    // then copied, and the cases change the copy and not the fixture's own.
    runTask(f.personalities->loadAll());
    const AIPersonality base = *f.personalities->getPersonality(HostFixture::kFirstPersonality);
    struct Case {
        const char* name;
        std::int64_t difficulty;
        double aggression;
        std::vector<std::string> tags;
        QString stars;
        QStringList expectedTags;
    };
    // Full stars equal the difficulty and empty ones make up the rest to five, neither going below
    // zero: 3 gives 3 and 2, 7 gives 7 and 0, -1 gives 0 and 6. The first tag is shown, or
    // Balanced if there is none. Aggro follows above an aggression of 0.6 and Def below 0.4;
    // exactly 0.6 or 0.4 adds nothing.
    const Case cases[] = {
        {"three", 3, 0.5, {"tempo"}, "★★★☆☆", {"tempo"}},
        {"zero", 0, 0.6, {"tempo", "x"}, "☆☆☆☆☆", {"tempo"}},
        {"seven", 7, 0.61, {}, "★★★★★★★", {"Balanced", "Aggro"}},
        {"below zero", -1, 0.4, {}, "☆☆☆☆☆☆", {"Balanced"}},
        {"five", 5, 0.39, {"control"}, "★★★★★", {"control", "Def"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIPersonality p = base;
        p.meta.difficulty = c.difficulty;
        p.strategy.aggressionLevel = c.aggression;
        p.meta.tags = c.tags;
        EXPECT_EQ(difficultyStars(p.meta.difficulty), c.stars);
        EXPECT_EQ(previewTags(p), c.expectedTags);
    }
    // Without a title the list falls back to the character's name; with one, it shows the title
    // alone.
    AIPersonality untitled = base;
    untitled.character.title.clear();
    EXPECT_EQ(opponentListName(untitled), QString::fromStdString(base.character.name));
    EXPECT_EQ(opponentListName(base), QString::fromStdString(base.character.title));
}

TEST(GameModeDialogTest, OpponentItemsAndThePreviewShowTheFixturePersonalities) {
    ModeDialogRig t;
    t.settle();
    auto* opponents = t.find<QComboBox>("opponentCombo");
    const std::vector<AIPersonalityPtr> enabled = t.f.personalities->enabled();
    // Rows follow the order of enabled(), so one index serves both. An item's default data is the
    // personality's id, which ties a picked row to its personality.
    ASSERT_EQ(opponents->count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opponents->itemText(i), opponentListName(*enabled[i]));
        EXPECT_EQ(modeDialogTrailing(opponents, i), difficultyStars(enabled[i]->meta.difficulty));
        EXPECT_EQ(opponents->itemData(i, kChoiceTrailingColorRole).toUInt(), palette::amber);
        EXPECT_EQ(opponents->itemData(i).toString().toStdString(), enabled[i]->id);
    }
    t.click("chooseOpponentTile");
    t.pick("opponentCombo", opponents->itemText(0));
    QStringList shown;
    // Tag labels may exist while hidden, so only those on display within the dialog are gathered.
    for (PlainLabel* tag : t.find("aiPreview")->findChildren<PlainLabel*>("previewTag"))
        if (tag->isVisibleTo(t.dialog)) shown << tag->text();
    EXPECT_EQ(shown, previewTags(*enabled[0]));
    EXPECT_EQ(t.find<PlainLabel>("previewStars")->text(), difficultyStars(enabled[0]->meta.difficulty));
    auto* bio = t.find<FittedText>("previewBio");
    EXPECT_EQ(bio->text(), QString::fromStdString(enabled[0]->character.lore.shortBio));
    // text() gives the whole bio however long it is, while shownLines() holds the lines that fit,
    // two at most.
    EXPECT_LE(bio->shownLines().size(), 2);
    EXPECT_TRUE(bio->font().italic());
}

// Colour and icon follow from the count: 59 is orange with a warning, 60 is green with a check,
// and 120 is still green. The name with angle brackets has to come through as plain text, both in
// the list and in the database.
TEST(GameModeDialogTest, DeckItemsShowTheirCountColourAndIcon) {
    ModeDialogRig t({1280, 720}, {{"Full", 60}, {"Short", 59}, {"Big", 120}, {"<b>x</b>", 1}});
    t.settle();
    auto* decks = t.find<QComboBox>("deckCombo");
    struct Case {
        QString name;
        QString count;
        std::uint32_t color;
        IconId icon;
    };
    const Case cases[] = {
        {"Full", "60", palette::green, IconId::check},
        {"Short", "59", palette::orange, IconId::warning},
        {"Big", "120", palette::green, IconId::check},
        {"<b>x</b>", "1", palette::orange, IconId::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const int row = decks->findText(c.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(modeDialogTrailing(decks, row), c.count);
        EXPECT_EQ(decks->itemData(row, kChoiceTrailingColorRole).toUInt(), c.color);
        EXPECT_EQ(decks->itemData(row, kChoiceIconRole).toInt(), static_cast<int>(c.icon));
    }
    // The item's value is the deck id, and picking stores the row's name.
    t.click("customDeckTile");
    t.pick("deckCombo", "<b>x</b>");
    const int row = decks->findText("<b>x</b>");
    const auto id = decks->itemData(row).toLongLong();
    EXPECT_EQ(t.f.database->loadDeckById(id)->at("deck_name"), "<b>x</b>");
    // With 1 card this deck cannot start, yet the pick is recorded; the deck rules hold back the
    // button, not the selection.
    EXPECT_EQ(t.dialog->selection().deckName, "<b>x</b>");
}

// A stored deck of 60 unknown copies with an unknown champion and castle,
// loaded in the deck builder, given one Swordsman and saved under its name:
// the list counts the one card the builder counts, with no full-deck mark.
TEST(GameModeDialogTest, ADeckOfUnknownCardsSavedByTheBuilderIsListedByTheCardsItKnows) {
    // Stays -1 if the callback stops early. A failed ASSERT in the lambda leaves only the lambda,
    // so the check for 1 further down is what ends the test in that case.
    std::int64_t builderTotal = -1;
    ModeDialogRig t({1280, 720}, {}, false, [&builderTotal](HostFixture& f) {
        OrderedMap<std::string, std::int64_t> strangers;
        // 30 names with 2 copies each make 60, which would pass for a full deck if unknown cards
        // were counted.
        for (int i = 0; i < 30; ++i) strangers.insert({"stranger_" + std::to_string(i), 2});
        f.database->saveDeck(strangers, std::string("lost_keep"), "Strangers", "lost_king", {});
        // The builder works on the fixture's own database before the dialog opens, so the dialog
        // reads what the builder saved.
        CardLoaderService loader(*f.database, f.cardVersions.get());
        DeckBuilderController builder(&loader, f.database.get());
        builder.initialize();
        ASSERT_TRUE(builder.loadDeck("Strangers"));
        // Swordsman is taken from the cards the builder offers, so it is a known card. The draft
        // then counts 1, not 61.
        for (const CardPtr& card : builder.filteredCards())
            if (card->name == fixturecards::kSwordsman) ASSERT_TRUE(builder.addCard(*card));
        builderTotal = builder.draft()->totalCards();
        ASSERT_TRUE(builder.saveDeck());
    });
    t.settle();
    ASSERT_EQ(builderTotal, 1);
    auto* decks = t.find<QComboBox>("deckCombo");
    // Saving under the same name replaced the stored deck, so there is one row and not two.
    ASSERT_EQ(decks->count(), 1);
    EXPECT_EQ(decks->itemText(0), "Strangers");
    EXPECT_EQ(modeDialogTrailing(decks, 0), QString("1"));
    EXPECT_EQ(decks->itemData(0, kChoiceTrailingColorRole).toUInt(), palette::orange);
    EXPECT_EQ(decks->itemData(0, kChoiceIconRole).toInt(), static_cast<int>(IconId::warning));
}

// A stored name of ten megabytes is listed by its first characters; the
// pick still names the whole deck.
TEST(GameModeDialogTest, ATenMegabyteDeckNameIsListedCut) {
    // This makes 10,485,760 letters. The row shows the first 80 and an ellipsis, 81 characters in
    // all, and is picked by that cut text, while the selection must return the full name.
    const std::string huge(10 * 1024 * 1024, 'N');
    ModeDialogRig t({1280, 720}, {{huge, 60}});
    t.settle();
    const QString shown = QString(80, 'N') + QChar(0x2026);
    auto* decks = t.find<QComboBox>("deckCombo");
    ASSERT_EQ(decks->count(), 1);
    EXPECT_EQ(decks->itemText(0), shown);
    t.click("customDeckTile");
    t.pick("deckCombo", shown);
    EXPECT_EQ(t.deckProblem(), "(hidden)");
    EXPECT_EQ(t.dialog->selection().deckName, huge);
}

TEST(GameModeDialogTest, DeckRowsThatCannotBeListedAreLeftOutWithALine) {
    // Three rows stay and three go. A deck_id must be an integer, which rules out the text "2" and
    // the number 6.5, and a deck_name must be text, which rules out the number 3. A total that is
    // missing or is not a number does not cost a row its place; it counts as 0.
    const std::vector<Json> rows = {
        Json{{"deck_id", 1}, {"deck_name", "One"}, {"total_cards", 61}},
        Json{{"deck_id", "2"}, {"deck_name", "Two"}, {"total_cards", 60}},
        Json{{"deck_id", 3}, {"deck_name", 3}, {"total_cards", 60}},
        Json{{"deck_id", 4}, {"deck_name", "No total"}},
        Json{{"deck_id", 5}, {"deck_name", "Odd total"}, {"total_cards", "sixty"}},
        Json{{"deck_id", 6.5}, {"deck_name", "Real id"}},
    };
    std::vector<std::string> lines;
    // The callback gets one line for each row left out, in the order of the rows, and the test
    // gathers them to compare.
    const std::vector<DeckChoice> choices =
        deckChoicesFrom(rows, [&lines](const std::string& line) { lines.push_back(line); });
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].name, "One");
    EXPECT_EQ(choices[0].totalCards, 61);
    EXPECT_EQ(choices[1].name, "No total");
    EXPECT_EQ(choices[1].totalCards, 0);
    EXPECT_EQ(choices[2].id, 5);
    EXPECT_EQ(choices[2].totalCards, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"[GameModeDialog] Deck row left out: deck_id is not an integer",
                                               "[GameModeDialog] Deck row left out: deck_name is not text",
                                               "[GameModeDialog] Deck row left out: deck_id is not an integer"}));
    // A total of 0, as a missing one gives, gets the same look as a deck that is too small.
    const DeckCountLook none = deckCountLook(choices[1].totalCards);
    EXPECT_EQ(none.text, "0");
    EXPECT_EQ(none.color, palette::orange);
    EXPECT_EQ(none.icon, IconId::warning);
}

// Over a save cut short, a deck saved in it: the deck tile says the saved
// decks could not be read and from which file, not that there are none; the
// random deck still starts, and the file is left as it is.
TEST(GameModeDialogTest, ACutShortSaveSaysTheDecksCouldNotBeRead) {
    ModeDialogRig t(ModeDialogRig::OverDamagedSave{}, {1280, 720});
    // Read while the load is still queued and again at the end. Equal bytes show that the failed
    // load neither repaired nor replaced the file.
    const std::string bytes = test_support::fileBytes(t.damagedSave);
    t.settle();
    EXPECT_FALSE(t.dialog->isLoadingDecks());
    EXPECT_TRUE(t.dialog->decks().empty());
    EXPECT_FALSE(t.find("customDeckTile")->isEnabled());
    EXPECT_EQ(t.subtitle("customDeckTile"), "Saved decks could not be read from veyra_quellum.db");
    // The tile gives only the file's name, while the log line has the full path and SQLite's own
    // reason.
    EXPECT_TRUE(t.console.contains("[GameModeDialog] Failed to load decks: Cannot open database " + t.damagedSave +
                                   ": database disk image is malformed"));
    EXPECT_TRUE(t.startEnabled());
    EXPECT_EQ(test_support::fileBytes(t.damagedSave), bytes);
}

TEST(GameModeDialogTest, AFailedDeckReadStillListsTheOpponents) {
    // With the table dropped the database still opens and the query is what fails. So the subtitle
    // names no file here, unlike the one for the damaged save.
    ModeDialogRig t({1280, 720}, {{"Alpha", 60}}, false,
                    [](HostFixture& f) { f.database->database().exec("DROP TABLE local_decks"); });
    t.settle();
    EXPECT_FALSE(t.dialog->isLoadingDecks());
    EXPECT_FALSE(t.dialog->isLoadingPersonalities());
    EXPECT_TRUE(t.dialog->decks().empty());
    EXPECT_EQ(t.find<QComboBox>("opponentCombo")->count(), 2);
    EXPECT_FALSE(t.find("customDeckTile")->isEnabled());
    EXPECT_EQ(t.subtitle("customDeckTile"), "Saved decks could not be read");
    int failures = 0;
    for (const std::string& line : t.console.lines()) {
        // rfind with position 0 asks whether the line begins with this text. The failure must be
        // logged exactly once, and the message must name the table that is gone.
        if (line.rfind("[GameModeDialog] Failed to load decks: ", 0) == 0) {
            ++failures;
            EXPECT_NE(line.find("local_decks"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(failures, 1);
    t.click("chooseOpponentTile");
    EXPECT_TRUE(t.find<QComboBox>("opponentCombo")->isVisible());
    // A spinner still turning here would mean that the failed deck read had held up the opponents
    // as well.
    EXPECT_FALSE(t.find<ProgressRing>("opponentSpinner")->isVisible());
}

TEST(GameModeDialogTest, EachWindowHeightGivesItsSize) {
    struct Case {
        int height;
        double scale;
        bool compact;
        bool veryCompact;
    };
    // Scale is the height over 900, held between 0.5 and 1: 1000 gives 1, 499 gives about 0.554,
    // and 399 would give 0.443 but is raised to 0.5. The heights stand close to the limits: 500 is
    // not compact and 499 is, 450 is not yet very compact and 399 is.
    const Case cases[] = {
        {1000, 1.0, false, false}, {900, 1.0, false, false},  {500, 500.0 / 900, false, false},
        {499, 499.0 / 900, true, false}, {450, 0.5, true, false}, {399, 0.5, true, true},
        {300, 0.5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        ModeDialogRig t({1280, c.height}, {{"Alpha", 60}});
        t.settle();
        // With an opponent picked the preview has something to show, so whether it is visible
        // below depends on the height alone.
        t.click("chooseOpponentTile");
        t.pick("opponentCombo", t.find<QComboBox>("opponentCombo")->itemText(0));
        const GameModeDialogSizing& z = t.dialog->sizing();
        EXPECT_DOUBLE_EQ(z.scale, c.scale);
        EXPECT_EQ(z.compact, c.compact);
        EXPECT_EQ(z.veryCompact, c.veryCompact);
        EXPECT_LE(z.titleFont, 18);
        EXPECT_EQ(t.subtitle("randomDeckTile"), c.compact ? "(hidden)" : "Auto-generated test deck");
        EXPECT_EQ(t.find("aiPreview")->isVisible(), !c.veryCompact);
        auto* scroll = t.find<QScrollArea>("dialogBody");
        EXPECT_EQ(scroll->verticalScrollBarPolicy(), c.veryCompact ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        if (c.veryCompact) {
            // No scroll bar is shown in this layout, so the body has to be exactly as high as its
            // viewport, or part of it would be out of sight without a hint.
            EXPECT_EQ(scroll->widget()->height(), scroll->viewport()->height());
        }
        auto* chip = t.find<Chip>("sideChipSun");
        EXPECT_EQ(chip->look().iconBeside, c.veryCompact);
        // Width 420 at most, and the box inside the window's edges.
        const QRect box = t.dialog->geometry();
        // The inset shrinks with the scale and starts from 8 instead of 16 when very compact: 16
        // at a height of 900, 9 at 499 and 4 at 399.
        const int edge = static_cast<int>(std::lround((c.veryCompact ? 8 : 16) * c.scale));
        EXPECT_EQ(box.width(), 420);
        EXPECT_GE(box.top(), edge);
        // QRect::bottom() is the last row inside the box, one less than top plus height, hence the
        // + 1.
        EXPECT_LE(box.bottom() + 1, c.height - edge);
        EXPECT_LE(box.height(), static_cast<int>(0.85 * c.height));
        // The three chips share the row alike.
        const int widths[] = {t.find("sideChipRandom")->width(), chip->width(), t.find("sideChipMoon")->width()};
        // A row that does not divide by three leaves a pixel or two over, so the widths may differ
        // by 1.
        EXPECT_LE(std::max({widths[0], widths[1], widths[2]}) - std::min({widths[0], widths[1], widths[2]}), 1);
    }
}

TEST(GameModeDialogTest, WidthFollowsTheWindowAndResizingRecomputesTheSize) {
    // These widths fit nine tenths of the window's width, at most 420: 1000 would give 900 and is
    // held at 420, 400 gives 360, and 320 gives 288.
    EXPECT_EQ(gameModeDialogSizing({1000, 800}).width, 420);
    EXPECT_EQ(gameModeDialogSizing({400, 800}).width, 360);
    EXPECT_EQ(gameModeDialogSizing({320, 900}).width, 288);
    // Never closer than the inset to the window's edges, even below 280.
    EXPECT_EQ(gameModeDialogSizing({300, 900}).width, 300 - 32);
    // At 800 high the inset is 16 * 800 / 900, rounded to 14, so 272 is left. That is more than
    // nine tenths of 300, which is 270, so the lower limit of 280 applies first and the inset then
    // cuts it to 272.
    EXPECT_EQ(gameModeDialogSizing({300, 800}).width, 300 - 2 * 14);

    ModeDialogRig t({1280, 900});
    t.settle();
    EXPECT_FALSE(t.dialog->sizing().compact);
    // Going from 900 to 450 takes the scale from 1 to 0.5 and crosses the compact limit on a
    // dialog that is already open, so sizing has to be worked out on a resize too and not just at
    // opening.
    t.window.resize(1280, 450);
    t.settle();
    EXPECT_TRUE(t.dialog->sizing().compact);
    EXPECT_DOUBLE_EQ(t.dialog->sizing().scale, 0.5);
    EXPECT_EQ(t.subtitle("randomDeckTile"), "(hidden)");
    // A notification of the settings refreshes too (it keeps the size).
    Q_EMIT t.f.settings.changed();
    EXPECT_TRUE(t.dialog->sizing().compact);
}

TEST(GameModeDialogTest, CancelEscapeAndStartAnswerAndAClickOutsideDoesNot) {
    struct Case {
        const char* name;
        std::function<void(ModeDialogRig&)> act;
        bool answered;
    };
    // Cancel and Escape give no value and START GAME gives one. The key is sent to a tile inside
    // the dialog, so Escape has to work from a child widget as well.
    const Case cases[] = {
        {"cancel", [](ModeDialogRig& t) { t.click("cancelButton"); }, false},
        {"escape", [](ModeDialogRig& t) { QTest::keyClick(t.find("randomDeckTile"), Qt::Key_Escape); }, false},
        {"start", [](ModeDialogRig& t) { t.click("startGameButton"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeDialogRig t;
        t.settle();
        // Outside the box, on the scrim: nothing happens.
        auto* layer = t.window.findChild<ModalLayer*>("gameModeDialogLayer");
        ASSERT_NE(layer, nullptr);
        // At 720 high the scale is 0.8 and the box keeps 13 pixels from the top edge, so (5, 5)
        // lies on the layer and not on the box.
        QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        t.settle();
        ASSERT_NE(t.dialog, nullptr);
        EXPECT_TRUE(t.dialog->isVisible());
        c.act(t);
        const GameModeDialog::Answer answer = t.answer();
        EXPECT_EQ(answer.has_value(), c.answered);
        if (answer) {
            EXPECT_EQ(answer->toString(), "GameModeSelection(deck: random, ai: random, side: random)");
        }
        t.settle();
        EXPECT_EQ(t.dialog, nullptr);
    }
}

// Losing the opener counts as a cancel: the dialog goes with it and the waiting task ends without
// a value, so its caller is not left hanging.
TEST(GameModeDialogTest, AnOpenerThatGoesAnswersNone) {
    ModeDialogRig t;
    t.settle();
    // The layer covers the whole window; its opener page goes first.
    delete t.page;
    t.settle();
    EXPECT_EQ(t.dialog, nullptr);
    EXPECT_EQ(t.answer(), std::nullopt);
}

TEST(GameModeDialogTest, ThemesAndLooksFollowTheFlagAndTheChoices) {
    for (bool demo : {true, false}) {
        SCOPED_TRACE(demo);
        ModeDialogRig t({1280, 720}, {}, demo);
        t.settle();
        const GameModeTheme& theme = t.dialog->theme();
        EXPECT_EQ(t.find<PlainLabel>("dialogTitle")->text(), demo ? "DEMO MODE" : "DEBUG GAME SETUP");
        EXPECT_EQ(t.find<IconBox>("headerIcon")->icon(), demo ? IconId::gameController : IconId::insect);
        EXPECT_EQ(theme.primary, demo ? palette::deepPurple : palette::orange);
        EXPECT_EQ(theme.accent, demo ? palette::lightDeepPurple : palette::lightOrange);
        auto* start = t.find<PaintedButton>("startGameButton");
        EXPECT_EQ(start->look().fill, theme.primary);
        EXPECT_EQ(start->look().icon, IconId::play);
        EXPECT_EQ(start->text(), "START GAME");
        EXPECT_EQ(t.find<PaintedButton>("cancelButton")->text(), "Cancel");

        auto* tile = t.find<RadioTile>("randomDeckTile");
        EXPECT_EQ(tile->look().border, theme.accent);
        EXPECT_EQ(t.find<RadioTile>("customDeckTile")->look().opacity, 0.5);  // no saved decks
        EXPECT_EQ(t.find<RadioTile>("customDeckTile")->look().titleColor, palette::grey);
        // The chosen chip in its colour, the others grey; a tap moves the choice.
        EXPECT_EQ(t.find<Chip>("sideChipRandom")->look().iconColor, theme.accent);
        EXPECT_EQ(t.find<Chip>("sideChipSun")->look().iconColor, palette::grey);
        // The accent belongs to the random chip. Moon and sun have colours of their own, which
        // stay the same in both themes.
        t.click("sideChipMoon");
        EXPECT_EQ(t.find<Chip>("sideChipMoon")->look().iconColor, palette::lightBlue);
        EXPECT_EQ(t.find<Chip>("sideChipMoon")->look().content, palette::white);
        EXPECT_EQ(t.find<Chip>("sideChipRandom")->look().iconColor, palette::grey);
        t.click("sideChipSun");
        EXPECT_EQ(t.find<Chip>("sideChipSun")->look().iconColor, palette::amber);

        // The chosen tile's tint is drawn: more of the primary colour than
        // in the tile beneath it, which is not chosen.
        const QImage picture = t.dialog->grab().toImage();
        // Takes one pixel, 6 from the tile's right edge and half way down. Blue is read in the
        // purple theme and red in the orange one, as the primary colour is strong there. mapTo
        // gives logical coordinates, which match the picture's pixels at a device pixel ratio of
        // 1.
        const auto channel = [&](const char* name) {
            QWidget* at = t.find(name);
            const QColor c = picture.pixelColor(at->mapTo(t.dialog, QPoint(at->width() - 6, at->height() / 2)));
            return demo ? c.blue() : c.red();
        };
        // The margin of 10 steps out of 255 keeps a small rounding difference from passing for a
        // tint.
        EXPECT_GT(channel("randomDeckTile"), channel("customDeckTile") + 10);
    }
}

// Writes the window with the dialog at the sizes a person uses, with a saved
// deck and an opponent picked, for a look at what is cut off or unreadable.
TEST(GameModeDialogTest, GrabsTheDialogAtItsSizes) {
    // Without the variable the test is skipped, so an ordinary run writes no files. GTEST_SKIP
    // returns from the test at once.
    const char* out = std::getenv("MODE_DIALOG_GRABS");
    if (!out) GTEST_SKIP() << "set MODE_DIALOG_GRABS to a folder to write the pictures";
    // Four sizes, two themes and two decks make 16 pictures. The height of 380 gives the very
    // compact layout, where the picked opponent has no preview.
    for (QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(800, 480), QSize(640, 380)}) {
        for (bool demo : {false, true}) {
            for (const char* deck : {"A deck with a rather long name for its row", "Short"}) {
                ModeDialogRig t(size, {{"A deck with a rather long name for its row", 60}, {"Short", 59}}, demo);
                t.settle();
                t.click("customDeckTile");
                t.pick("deckCombo", deck);
                t.click("chooseOpponentTile");
                t.pick("opponentCombo", t.find<QComboBox>("opponentCombo")->itemText(0));
                t.click("sideChipMoon");
                // The deck called Short has 59 cards, so its first letter is enough to mark the
                // picture as invalid. A name comes out as mode_dialog_debug_invalid_1280x720.png.
                // Saving does not create the folder, so it has to exist already.
                t.window.grab().save(QString("%1/mode_dialog_%2_%3_%4x%5.png")
                                         .arg(out, demo ? "demo" : "debug", deck[0] == 'S' ? "invalid" : "valid")
                                         .arg(size.width())
                                         .arg(size.height()));
            }
        }
    }
}

}  // namespace
}  // namespace veyra
