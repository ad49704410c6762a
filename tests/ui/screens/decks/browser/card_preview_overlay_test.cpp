/*
 * Drives a CardPreviewOverlay laid over a shown host widget and checks its geometry, painted
 * colours, child widgets and texts. A test calls open() with a fixture card id, then looks up
 * children by object name or by visible text and sends them mouse and key events. The overlay
 * answers through two callbacks that bump counters; the add callback also changes the controller,
 * whose changed signal hands the current draft back to the overlay so that its footer follows. The
 * lifetime test at the end skips open() and lets the close callback give the overlay away for
 * deletion.
 */
#include "ui/screens/decks/browser/card_preview_overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "screen_fixture/screen_fixture.h"
#include "ui/screens/decks/deck_view_fixture.h"
#include "ui/kit/kit.h"

namespace veyra {
namespace {

using test_support::DeckViewFixture;

// The preview of one fixture card over a shown 1280 x 720 host, wired to the
// controller as the deck builder screen wires it.
class CardPreviewTest : public DeckViewFixture {
public:
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // host is activated and the events are run before any overlay opens. The Escape cases send
    // their key to that widget.
    CardPreviewTest() {
        host.resize(1280, 720);
        host.show();
        QApplication::setActiveWindow(&host);
        QApplication::processEvents();
    }

    // Replaces the current overlay: the new one is built first, then the assignment deletes the
    // old one. The returned reference and any pointer got from find() are therefore good only
    // until the next open().
    CardPreviewOverlay& open(const std::string& id, bool withDraft = true) {
        const CardPtr card = cardById(id);
        overlay = std::make_unique<CardPreviewOverlay>(
            card, withDraft ? controller->draft() : nullptr, [this] { ++closes; },
            [this, card] {
                // The callback keeps its own copy of the CardPtr, because the local one is gone by
                // the time the button is clicked.
                ++adds;
                controller->addCard(*card);
            },
            &host);
        // The overlay is the context object, so the connection ends with it and a replaced overlay
        // gets no more drafts. withDraft is captured as well, so that an overlay opened without a
        // draft is still handed null after a change.
        QObject::connect(controller.get(), &DeckBuilderController::changed, overlay.get(),
                         [this, withDraft] { overlay->setDraft(withDraft ? controller->draft() : nullptr); });
        overlay->show();
        QApplication::processEvents();
        return *overlay;
    }

    QWidget* find(const char* name) { return ScreenFixture::findByName(overlay.get(), QString::fromUtf8(name)); }
    // False both for a missing widget and for one hidden inside the overlay, so
    // EXPECT_FALSE(shows(...)) covers either way of leaving a text out.
    bool shows(const QString& text) {
        QWidget* widget = ScreenFixture::findByText(overlay.get(), text);
        return widget && widget->isVisibleTo(overlay.get());
    }
    // Reads the text through the property system, so labels and buttons need no cast. A missing
    // widget gives "<missing name>", which makes a failed comparison name the widget instead of
    // crashing on null.
    QString textOf(const char* name) {
        QWidget* widget = find(name);
        return widget ? widget->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    // Must stay declared before overlay. Members are destroyed in reverse order, so the unique_ptr
    // deletes the overlay first and Qt takes it off the host's child list; the other way round,
    // the host would delete its child and the unique_ptr would delete it again.
    QWidget host;
    std::unique_ptr<CardPreviewOverlay> overlay;
    // open() leaves both counters alone, so they add up over several overlays unless a test resets
    // them.
    int closes = 0;
    int adds = 0;
};

TEST_F(CardPreviewTest, EachWayOutClosesOnceAndATapOnThePanelDoesNot) {
    struct Case {
        const char* way;
        std::function<void(CardPreviewTest&)> act;
    };
    // The lambdas capture nothing and find their target when they run, since each row opens a new
    // overlay. The point (5, 5) lies in the margin around the panel and so hits the scrim.
    const Case cases[] = {
        {"scrim", [](CardPreviewTest& t) { ScreenFixture::click(t.overlay.get(), QPoint(5, 5)); }},
        {"escape", [](CardPreviewTest&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"cross", [](CardPreviewTest& t) { ScreenFixture::click(t.find("previewCloseButton")); }},
        {"footer", [](CardPreviewTest& t) { ScreenFixture::click(t.find("previewFooterCloseButton")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        closes = 0;
        open("squire");
        EXPECT_EQ(overlay->geometry(), host.rect());
        // The focus is the overlay's from the start, so Escape reaches it.
        EXPECT_EQ(QApplication::focusWidget(), overlay.get());
        // Inside the panel, on its description, and another key: nothing.
        ScreenFixture::click(find("previewDescription"));
        // This click is aimed at the overlay itself, not at a child, so the overlay has to tell by
        // position that the point belongs to the panel and not to the scrim.
        ScreenFixture::click(overlay.get(), overlay->panelRect().topLeft() + QPoint(40, 4));
        QTest::keyClick(overlay.get(), Qt::Key_A);
        EXPECT_EQ(closes, 0);
        c.act(*this);
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(CardPreviewTest, PanelIsCentredWithinItsLimitsAndFramedInTheKarmaColour) {
    open("queen");
    const QRect panel = overlay->panelRect();
    EXPECT_EQ(panel.width(), CardPreviewOverlay::kMaxPanelWidth);
    EXPECT_LE(panel.height(), 720 - 2 * CardPreviewOverlay::kPanelMargin);
    EXPECT_EQ(panel.center().x(), host.rect().center().x());
    // Grabbing the host draws its overlay child too. The overlay covers the whole host, so
    // panelRect() can be used as image coordinates, given one image pixel per widget pixel. A
    // scrim of 80 % black leaves at most a fifth of the brightness, 51 of 255, which is under the
    // limit of 60.
    const QImage image = host.grab().toImage();
    // Scrim: black at 80 % over the host; frame: white karma, amber.
    EXPECT_LT(image.pixelColor(5, 5).lightness(), 60);
    // The three bounds together single out amber: a white frame would fail on blue and a pure red
    // one on green.
    const QColor frame = image.pixelColor(panel.center().x(), panel.top());
    EXPECT_GT(frame.red(), 200);
    EXPECT_GT(frame.green(), 150);
    EXPECT_LT(frame.blue(), 80);

    // A narrow body: 24 from each edge.
    host.resize(400, 720);
    QApplication::processEvents();
    // With a margin of 24 this is 400 - 48 = 352, so here the host's width sets the panel's size
    // and kMaxPanelWidth no longer does.
    EXPECT_EQ(overlay->panelRect().width(), 400 - 2 * CardPreviewOverlay::kPanelMargin);

    // A low one: the panel fills the height and its body scrolls, with the
    // header and the footer still in the panel.
    host.resize(1280, 400);
    QApplication::processEvents();
    EXPECT_EQ(overlay->panelRect().height(), 400 - 2 * CardPreviewOverlay::kPanelMargin);
    auto* body = static_cast<QScrollArea*>(find("previewBody"));
    // A maximum above zero means that the content is taller than the viewport, so there is
    // something to scroll.
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
    const QRect panelInOverlay = overlay->panelRect();
    for (const char* name : {"previewCloseButton", "previewAddButton"}) {
        SCOPED_TRACE(name);
        QWidget* widget = find(name);
        // panelRect() is in overlay coordinates while a widget's position is relative to its
        // parent, hence mapTo(). The whole rectangle must lie inside, so a button cut off at the
        // panel's edge fails.
        EXPECT_TRUE(panelInOverlay.contains(QRect(widget->mapTo(overlay.get(), QPoint()), widget->size())));
    }
}

TEST_F(CardPreviewTest, AddToDeckKeepsTheOverlayOpenAndStopsAtTheLimit) {
    // Two copies go in before the overlay exists, so the first count has to come from the draft
    // passed to the constructor and not from a changed signal.
    controller->addCard(*cardById("squire"));
    controller->addCard(*cardById("squire"));
    open("squire");
    EXPECT_EQ(textOf("previewInDeck"), QStringLiteral("In deck: 2 / 4"));
    ScreenFixture::click(find("previewAddButton"));
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(textOf("previewInDeck"), QStringLiteral("In deck: 3 / 4"));

    open("magician");
    ScreenFixture::click(find("previewAddButton"));
    EXPECT_EQ(textOf("previewInDeck"), QStringLiteral("In deck: 1 / 1"));
    EXPECT_FALSE(find("previewAddButton")->isEnabled());
    // The button is disabled by now and must swallow the click: adds stays at 2, one from the
    // squire and one from the magician.
    ScreenFixture::click(find("previewAddButton"));
    EXPECT_EQ(adds, 2);
    // A new deck replaces the draft; the footer follows it.
    controller->newDeck();
    EXPECT_EQ(textOf("previewInDeck"), QStringLiteral("In deck: 0 / 1"));
    EXPECT_TRUE(find("previewAddButton")->isEnabled());

    // Without a draft: no count line, and the button stays enabled.
    open("magician", false);
    // The count label still exists without a draft and is only hidden; the direct call on find()
    // relies on that.
    EXPECT_FALSE(find("previewInDeck")->isVisibleTo(overlay.get()));
    EXPECT_TRUE(find("previewAddButton")->isEnabled());
}

TEST_F(CardPreviewTest, ArtShowsThePictureOrTheFallbackAndItsTags) {
    for (const char* id : {"squire", "ghost"}) {
        SCOPED_TRACE(id);
        open(id);
        EXPECT_TRUE(shows("No portrait"));
        EXPECT_EQ(find("previewArt")->height(), 120);
    }
    // A card with a picture gets a taller art area, 200 against 120 for the fallback, and no tag
    // widget is built for it.
    open("magician");
    EXPECT_FALSE(shows("No portrait"));
    EXPECT_EQ(find("previewArt")->height(), 200);
    EXPECT_EQ(find("previewTempArt"), nullptr);

    open("sketch");
    EXPECT_EQ(textOf("previewTempArt"), QStringLiteral("TEMP ART"));
    EXPECT_EQ(textOf("previewArtist"), QStringLiteral("🎨 A. Painter"));
}

TEST_F(CardPreviewTest, HeaderBadgesFollowTheCard) {
    struct Case {
        const char* id;
        QString type;
        QString subtype;  // empty: none
        QString karma;
        QString suit;  // empty: none
    };
    const Case cases[] = {
        {"squire", "UNIT", "Soldier", "⚖️ NEUTRAL", "♥"},
        {"helm", "ITEM", "Armor", "⚖️ NEUTRAL", ""},
        {"fireball", "SPELL", "", "🌙 BLACK", ""},
        {"trap", "SOCKET", "", "⚖️ NEUTRAL", ""},
        {"magician", "UNIT", "", "☀️ WHITE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        open(c.id);
        EXPECT_EQ(textOf("previewTypeBadge"), c.type);
        // A badge that was not built is read as an empty string, to match the empty column in the
        // table; textOf() alone would return its "<missing ...>" text.
        EXPECT_EQ(find("previewSubtypeBadge") ? textOf("previewSubtypeBadge") : QString(), c.subtype);
        EXPECT_EQ(textOf("previewKarmaBadge"), c.karma);
        EXPECT_EQ(find("previewSuitBadge") ? textOf("previewSuitBadge") : QString(), c.suit);
        EXPECT_EQ(find("previewCostDisc") != nullptr, true);
    }
}

TEST_F(CardPreviewTest, CastCostSectionOnlyForACostThatIsNotFree) {
    open("fireball");
    ASSERT_NE(find("previewCastCost"), nullptr);
    EXPECT_TRUE(shows("CAST COST"));
    for (const char* id : {"offering", "squire"}) {
        SCOPED_TRACE(id);
        open(id);
        // The section is not built at all for these cards, rather than built and hidden.
        EXPECT_EQ(find("previewCastCost"), nullptr);
        EXPECT_FALSE(shows("CAST COST"));
    }
}

TEST_F(CardPreviewTest, ManifestChipsShowPositiveValuesAndTheRangeOfBasicAttacks) {
    open("archer");
    // The range is attached to stab only, though slash is an attack chip of the same card. A type
    // without a positive value, such as fire here, gets no chip.
    EXPECT_EQ(textOf("attackChip_stab"), QStringLiteral("🗡️ stab: 2 (Range 3)"));
    EXPECT_EQ(textOf("attackChip_slash"), QStringLiteral("⚔️ slash: 1"));
    EXPECT_EQ(find("attackChip_fire"), nullptr);
    EXPECT_TRUE(shows("ATTACK MANIFESTS"));
    EXPECT_FALSE(shows("DEFENSE MANIFESTS"));

    open("squire");
    EXPECT_EQ(textOf("defenseChip_slash"), QStringLiteral("⚔️ slash: 2"));
    // A side without chips loses its heading as well.
    EXPECT_FALSE(shows("ATTACK MANIFESTS"));
    EXPECT_TRUE(shows("DEFENSE MANIFESTS"));
}

TEST_F(CardPreviewTest, StatsLevelHeroAndZodiacBoxes) {
    struct Case {
        const char* id;
        QString level;  // empty: no level box
        QString hero;   // empty: no hero box
        bool zodiac;
        QString speed;
        QString vision;
    };
    const Case cases[] = {
        {"queen", "Starting Level: 1", "Hero Unit (Queen)", true, "-", "5"},
        {"wanderer", "Starting Level: -", "Hero Unit (?)", false, "-", "5"},
        {"squire", "Level: 2", "", false, "-", "5"},
        {"magician", "Level: -", "", false, "3", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        open(c.id);
        // An empty column turns the check round: the box must then be absent instead of showing
        // the text. Hero cards say "Starting Level" and others "Level", with "-" standing in for a
        // level that is not set.
        EXPECT_EQ(c.level.isEmpty() ? !find("previewLevel") : shows(c.level), true);
        EXPECT_EQ(c.hero.isEmpty() ? !find("previewHero") : shows(c.hero), true);
        EXPECT_EQ(shows("Max Level: 5"), !c.hero.isEmpty());
        EXPECT_EQ(find("previewZodiacBadge") != nullptr, c.zodiac);
        QWidget* speed = find("previewStat_SPD");
        ASSERT_NE(speed, nullptr);
        // The search starts at the stat box because the boxes use the same name, "value", for the
        // label inside.
        EXPECT_EQ(ScreenFixture::findByName(speed, "value")->property("text").toString(), c.speed);
        EXPECT_EQ(ScreenFixture::findByName(find("previewStat_VIS"), "value")->property("text").toString(),
                  c.vision);
    }
    // The loop ended on the magician, so the queen has to be opened again.
    open("queen");
    EXPECT_TRUE(shows("Leo"));
    EXPECT_TRUE(shows("Fire"));
    EXPECT_TRUE(shows("Can level up"));
}

TEST_F(CardPreviewTest, ThreeSlotsWithOneListedTypeShowAWeaponAndTwoAny) {
    open("queen");
    EXPECT_TRUE(shows("Item Slots: 3"));
    // The one listed type takes the first slot and the remaining slots up to the count of three
    // are filled with "Any".
    const QString tips[] = {"Weapon", "Any", "Any"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid while find() runs.
        QWidget* slot = find(QStringLiteral("itemSlot_%1").arg(i).toUtf8().constData());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(plainToolTip(slot), tips[i]);
    }
    EXPECT_EQ(find("itemSlot_3"), nullptr);
}

TEST_F(CardPreviewTest, SocketSectionTellsTriggerFromContinuous) {
    struct Case {
        const char* id;
        QString title;
        QString description;
    };
    const Case cases[] = {
        {"trap", "Trigger Socket", "Activates once when condition is met"},
        {"aura", "Continuous Socket", "Provides ongoing effect while socketed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        open(c.id);
        EXPECT_TRUE(shows(c.title));
        EXPECT_TRUE(shows(c.description));
    }
    open("squire");
    EXPECT_EQ(find("previewSocket"), nullptr);
}

TEST_F(CardPreviewTest, EffectsShowTriggerCostAndDescription) {
    open("fireball");
    EXPECT_TRUE(shows("EFFECTS"));
    EXPECT_TRUE(shows("ON_CAST"));
    EXPECT_TRUE(shows("Cost: 1 Flow"));
    EXPECT_TRUE(shows("Deals 3 damage."));
    open("squire");
    EXPECT_EQ(find("previewEffects"), nullptr);
}

// The screen drops the overlay from its close callback, as it does when the
// controller hides the preview: by deleteLater, from within each way out.
class CardPreviewLifetimeTest : public CardPreviewTest {};

// Each way out ends in the close callback, so the overlay loses its owner while its own or a
// child's event handler is still running.
TEST_F(CardPreviewLifetimeTest, OverlayDroppedFromItsCloseCallbackGoesCleanly) {
    const std::function<void(CardPreviewTest&)> ways[] = {
        [](CardPreviewTest& t) { ScreenFixture::click(t.overlay.get(), QPoint(5, 5)); },
        [](CardPreviewTest&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
        [](CardPreviewTest& t) { ScreenFixture::click(t.find("previewCloseButton")); },
        [](CardPreviewTest& t) { ScreenFixture::click(t.find("previewFooterCloseButton")); },
    };
    for (const auto& way : ways) {
        const CardPtr card = cardById("queen");
        QPointer<CardPreviewOverlay> dropped;
        // release() empties the unique_ptr, so nothing deletes the overlay twice, and
        // deleteLater() puts the deletion off until the handler that called back has returned.
        // Deleting it at once would pull the object away from under that handler.
        overlay = std::make_unique<CardPreviewOverlay>(
            card, controller->draft(), [this] { overlay.release()->deleteLater(); }, [] {}, &host);
        // Taken before the way out is tried, because overlay is null afterwards. A QPointer turns
        // null by itself when its object is destroyed.
        dropped = overlay.get();
        overlay->show();
        QApplication::processEvents();
        way(*this);
        // The deletion is still pending after the click or key, so the event loop has to run
        // before the pointer is checked.
        settle(1);
        EXPECT_TRUE(dropped.isNull());
    }
}

}  // namespace
}  // namespace veyra
