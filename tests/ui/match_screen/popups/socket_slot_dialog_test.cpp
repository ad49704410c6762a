/*
 * Covers the dialog that assigns a card to one of five socket slots: its texts and icons, the look
 * of its rows, what clicks report, and its fit in the window. SocketDialogStage takes cards and
 * slots from a PopupRig's match but opens the dialog over a window of its own, and it records each
 * reported slot in order. Tests fill the slots first, then open the dialog, then click its rows.
 * The look of a row is also checked directly, with no dialog open.
 */
#include <QDir>
#include <QTest>

#include "model/match/socketed_card.h"
#include "popup_test_support.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/match_screen/popups/socket_slot_dialog.h"

namespace veyra::popupstest {
namespace {

// A window with the human side's slots, some filled, and the dialog opened
// over it for a card.
class SocketDialogStage {
public:
    // The size goes to this window alone. The rig keeps its default size and only supplies the
    // match.
    explicit SocketDialogStage(QSize size = {1280, 720}) {
        window.resize(size);
        window.show();
    }
    // Replaces whatever the slot held. The number is used unchecked as an array index, so it has
    // to be from 0 to 4.
    void fill(std::int64_t slot, CardPtr card) {
        side().socketSlots[static_cast<std::size_t>(slot)] = std::make_shared<SocketedCard>(
            "s" + std::to_string(slot), std::move(card), Player::player1, slot, 1, false);
    }
    // The callback writes into this stage, so the stage has to outlive the open dialog.
    void open(CardPtr card) {
        layer = SocketSlotSelectionDialog::open(&window, std::move(card), side(),
                                                [this](std::int64_t slot) { chosen.push_back(slot); });
        ScreenFixture::processEvents();
    }
    QWidget* dialog() { return ScreenFixture::findByName(&window, "socketSlotDialog"); }
    // Looks inside the dialog, so it is meant for use after open().
    QWidget* row(int i) { return ScreenFixture::findByName(dialog(), "socketSlot_" + QString::number(i)); }
    PlayerState& side() { return rig.f.game().playerState(Player::player1); }

    PopupRig rig;
    QWidget window;
    // Becomes null when the layer is deleted, which lets a test tell a deleted layer from one that
    // is still open.
    QPointer<ModalLayer> layer;
    // A list instead of the last slot, so that a second callback for one click would show.
    std::vector<std::int64_t> chosen;
};

TEST(SocketSlotDialogTest, KindTextsAndIcons) {
    struct Case {
        const char* name;
        // Three states: one-shot, continuous, and no socket settings at all.
        std::optional<bool> oneShot;
        QString text;
        IconId icon;
    };
    const Case cases[] = {
        {"one-shot", true, "Trigger Socket", IconId::bolt},
        {"continuous", false, "Continuous Socket", IconId::loop},
        {"no socket settings", std::nullopt, "Card", IconId::loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketDialogStage stage;
        auto card = stage.rig.cardLike(cards::kSnare, [&](CardModel& made) {
            // The snare brings socket settings of its own, so they are removed first; otherwise
            // the case without settings would still show a trigger socket.
            made.socketConfig.reset();
            if (c.oneShot) made.socketConfig = VeyraSocketConfig{.oneShot = *c.oneShot};
        });
        EXPECT_EQ(socketKindText(*card), c.text);
        EXPECT_EQ(socketKindIcon(*card), c.icon);
        stage.open(card);
        EXPECT_NE(ScreenFixture::findByText(stage.dialog(), c.text), nullptr);
        EXPECT_NE(ScreenFixture::findByText(stage.dialog(), "Cost: 1 | NEUTRAL"), nullptr);
    }
}

TEST(SocketSlotDialogTest, SlotRowsByIndexAndContent) {
    struct Case {
        std::int64_t index;
        bool occupied;
        std::uint32_t slotColor;
        QString number;
        QString text;
    };
    // Indices count from 0 and the shown numbers from 1, so index 2 reads "3". Each slot has its
    // own colour.
    const Case cases[] = {
        {0, false, 0xFF00BCD4, "1", "Empty - Click to assign"},
        {1, false, 0xFF9C27B0, "2", "Empty - Click to assign"},
        {2, true, 0xFFFF9800, "3", "Beacon"},
        {3, false, 0xFF4CAF50, "4", "Empty - Click to assign"},
        {4, false, 0xFFE91E63, "5", "Empty - Click to assign"},
    };
    PopupRig rig;
    auto socketed = std::make_shared<SocketedCard>("s", rig.f.card(cards::kBeacon), Player::player1, 2, 1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const SocketSlotRowLook look = socketSlotRowLook(c.index, c.occupied ? socketed : nullptr);
        EXPECT_EQ(look.slotColor, c.slotColor);
        EXPECT_EQ(look.number, c.number);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.free, !c.occupied);
        // A free slot is filled with its colour at 15 percent and framed in the full colour, 2
        // wide. An occupied one is grey with a border of 1, whatever the slot's colour.
        EXPECT_EQ(look.fill, c.occupied ? 0xFF424242u : palette::atPercent(c.slotColor, 15));
        EXPECT_EQ(look.border, c.occupied ? 0xFF757575u : c.slotColor);
        EXPECT_EQ(look.borderWidth, c.occupied ? 1 : 2);
        EXPECT_EQ(look.kindIcon, c.occupied ? std::optional(IconId::loop) : std::nullopt);
    }
    // An empty name falls back to "Unknown", while the icon still follows the card's socket kind.
    auto nameless = std::make_shared<SocketedCard>(
        "n", rig.cardLike(cards::kSnare, [](CardModel& card) { card.name.clear(); }), Player::player1, 0, 1, false);
    EXPECT_EQ(socketSlotRowLook(0, nameless).text, "Unknown");
    EXPECT_EQ(socketSlotRowLook(0, nameless).kindIcon, IconId::bolt);
}

TEST(SocketSlotDialogTest, AChoiceCallsBackOnceAndLeavesTheDialogOpen) {
    SocketDialogStage stage;
    stage.fill(1, stage.rig.f.card(cards::kBeacon));
    stage.open(stage.rig.f.card(cards::kSnare));
    ASSERT_NE(stage.dialog(), nullptr);

    ScreenFixture::click(stage.row(1));  // occupied: nothing
    EXPECT_TRUE(stage.chosen.empty());
    ScreenFixture::click(stage.row(3));
    // Exactly one entry: the occupied row added nothing and the free one reported once.
    EXPECT_EQ(stage.chosen, std::vector<std::int64_t>{3});
    ASSERT_TRUE(stage.layer);
    // A choice is only reported. It does not answer the layer, so the dialog stays up until
    // something else closes it.
    EXPECT_FALSE(stage.layer->isAnswered());
    EXPECT_TRUE(stage.dialog()->isVisible());

    ScreenFixture::click(ScreenFixture::findByName(stage.dialog(), "socketSlotCancel"));
    EXPECT_EQ(stage.chosen, std::vector<std::int64_t>{3});
    ScreenFixture::processEvents();
    // Once events have run, the layer may be deleted or merely answered, and either counts as
    // closed.
    EXPECT_TRUE(!stage.layer || stage.layer->isAnswered());
}

TEST(SocketSlotDialogTest, WithEverySlotTakenNoRowReacts) {
    SocketDialogStage stage;
    for (std::int64_t slot = 0; slot < 5; ++slot) stage.fill(slot, stage.rig.f.card(cards::kBeacon));
    stage.open(stage.rig.f.card(cards::kSnare));
    // The rows of taken slots are still there to be clicked, but none of them reports.
    for (int i = 0; i < 5; ++i) ScreenFixture::click(stage.row(i));
    EXPECT_TRUE(stage.chosen.empty());
    EXPECT_FALSE(stage.layer->isAnswered());
}

TEST(SocketSlotDialogTest, NamesShowAsTyped) {
    SocketDialogStage stage;
    // Read as rich text, this name would appear as a bold "Beacon" without its tags. The card is
    // both the one to assign and the one in slot 0, so its name also appears in a row.
    auto marked = stage.rig.cardLike(cards::kBeacon, [](CardModel& card) { card.name = "<b>Beacon</b>"; });
    stage.fill(0, marked);
    stage.open(marked);
    EXPECT_EQ(ScreenFixture::findAllByText(stage.dialog(), "<b>Beacon</b>").size(), 3u);  // title, summary, slot
}

TEST(SocketSlotDialogTest, FitsTheWindowAtBothSizes) {
    const QString folder = qEnvironmentVariable("VEYRA_POPUP_PICTURES");
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        SocketDialogStage stage(size);
        stage.fill(2, stage.rig.f.card(cards::kBeacon));
        // The long name tests whether an occupied row can widen the dialog past the window.
        stage.fill(4, stage.rig.cardLike(cards::kSnare, [](CardModel& card) {
            card.name = "Snare of the Unending Night and the Long Northern Road";
        }));
        stage.open(stage.rig.cardLike(cards::kSnare, [](CardModel& card) { card.karma = "white"; }));
        // The dialog's corner is mapped to window coordinates, because its own position is
        // relative to its direct parent.
        const QRect box(stage.dialog()->mapTo(&stage.window, QPoint(0, 0)), stage.dialog()->size());
        EXPECT_TRUE(stage.window.rect().contains(box));
        if (!folder.isEmpty())
            stage.window.grab().save(QDir(folder).filePath(QString("socket_dialog_%1.png").arg(size.width())));
    }
}

}  // namespace
}  // namespace veyra::popupstest
