/*
 * Checks a drop-down box with two kinds of face: one painted from a look and an item painter, one
 * coloured through a style sheet. For the painted kind, a rig installs an item painter that draws
 * nothing and only notes each rectangle and row. The tests can thus compare where content would go
 * and still see the fill beneath it. Painting also happens on showing and opening, so the notes
 * are cleared just before the grab under test.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/combo.h"

namespace veyra {
namespace {

// Where the item painter was asked to draw, and which row.
struct Drawn {
    QRectF rect;
    int row;
};

// The item painter keeps the rig's address, so a rig must stay where it was built and not be
// copied or moved.
struct Rig {
    explicit Rig(const ComboLook& look) : combo(look) {
        combo.addItem("Alpha", 1);
        combo.addItem("Beta", 2);
        combo.setItemPainter([this](QPainter&, const QRectF& rect, const QModelIndex& index) {
            drawn.push_back({rect, index.row()});
        });
        combo.resize(200, look.hint.height());
        combo.show();
        // Runs the events queued by showing, so the first paints are over before a test looks at
        // the notes.
        QCoreApplication::processEvents();
    }
    QImage picture() {
        // Drops notes from earlier paints, leaving only the calls made by this grab.
        drawn.clear();
        return combo.grab().toImage();
    }
    Combo combo;
    std::vector<Drawn> drawn;
};

ComboLook lookOf(double contentLeft, double contentRight, double arrowSize, double arrowRight, int height) {
    ComboLook look;
    look.fill = 0xFF2A2A2A;
    look.contentLeft = contentLeft;
    look.contentRight = contentRight;
    look.arrowSize = arrowSize;
    look.arrowRight = arrowRight;
    look.hint = {200, height};
    look.minimumHint = {60, height};
    look.fixedHeight = true;
    return look;
}

TEST(ComboTest, APaintedFaceDrawsTheChosenItemBetweenItsInsetsAndTheArrowAtItsRightEdge) {
    struct Case {
        const char* name;
        ComboLook look;
        QRectF content;  // of a 200-wide box
        QRectF arrow;
    };
    // Content runs from the left inset to 200 less the right one, and the arrow is centred in the
    // height. For the padded face that is 200 - 10 - 30 = 160 wide, with the arrow at x = 200 - 11
    // - 16 = 173 and y = (32 - 16) / 2 = 8.
    const Case cases[] = {
        {"a selector's face", lookOf(0, 24, 16, 4, 40), QRectF(0, 0, 176, 40), QRectF(180, 12, 16, 16)},
        {"a personality face", lookOf(0, 32, 16, 8, 40), QRectF(0, 0, 168, 40), QRectF(176, 12, 16, 16)},
        {"a padded choice face", lookOf(10, 30, 16, 11, 32), QRectF(10, 0, 160, 32), QRectF(173, 8, 16, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.look);
        EXPECT_EQ(rig.combo.size(), QSize(200, c.look.hint.height()));
        EXPECT_EQ(rig.combo.sizeHint(), c.look.hint);
        EXPECT_EQ(rig.combo.minimumSizeHint(), c.look.minimumHint);
        EXPECT_EQ(rig.combo.arrowRect(), c.arrow);

        rig.combo.setCurrentIndex(1);
        const QImage shown = rig.picture();
        // Exactly one call means the closed face asks for the chosen row alone. The assertion also
        // guards the indexing below.
        ASSERT_EQ(rig.drawn.size(), 1u);
        EXPECT_EQ(rig.drawn[0].rect, c.content);
        EXPECT_EQ(rig.drawn[0].row, 1);
        // The box's fill shows where nothing is drawn over it.
        EXPECT_EQ(shown.pixel(static_cast<int>(c.content.left()) + 4, c.look.hint.height() / 2), 0xFF2A2A2AU);

        // No choice: no item, the placeholder (painted by the face) instead.
        rig.combo.setCurrentIndex(-1);
        rig.combo.setPlaceholderText("Pick one");
        // Called for its painting, not its image: it refills the notes, or leaves them empty.
        rig.picture();
        EXPECT_TRUE(rig.drawn.empty());
    }
}

TEST(ComboTest, TheListPaintsEachRowWithTheItemPainterInsideItsPadding) {
    struct Case {
        const char* name;
        double rowPadding;
        QSize rowSize;
        int rowHeight;  // as the list lays a row out
    };
    // A set row size decides the height, 36 even though the box is 32 high. A default QSize is
    // invalid and leaves the height to the list, which here comes to the box's 32.
    const Case cases[] = {
        {"fixed rows, no padding", 0, QSize(240, 36), 36},
        {"Qt's rows, at least the box's height, padded", 10, QSize(), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboLook look = lookOf(10, 30, 16, 11, 32);
        look.rowPadding = c.rowPadding;
        look.rowSize = c.rowSize;
        look.rowFill = 0xFF212121;
        Rig rig(look);
        rig.combo.showPopup();
        // The list has to be shown and laid out before its row rectangles can be read.
        QCoreApplication::processEvents();
        QAbstractItemView* list = rig.combo.view();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        EXPECT_EQ(first.height(), c.rowHeight);
        // Opening the list has already painted rows. Only those painted by the next grab should
        // count.
        rig.drawn.clear();
        const QImage rows = list->viewport()->grab().toImage();
        // A copy, so that later paints cannot alter the calls being checked.
        std::vector<Drawn> drawn = rig.drawn;
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].row, 0);
        // A row spans the list's width, less the padding on either side.
        EXPECT_EQ(drawn[0].rect,
                  QRectF(c.rowPadding, first.top(), list->viewport()->width() - 2 * c.rowPadding, c.rowHeight));
        // The second row is neither hovered nor current: the row fill.
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // The recording painter draws nothing, so the row's own fill is left to be seen.
        EXPECT_EQ(rows.pixel(second.left() + 2, second.center().y()), 0xFF212121U);
        rig.combo.hidePopup();
    }
}

TEST(ComboTest, AStyledFaceTakesItsColoursIntoTheStyleSheetAndKeysChooseItems) {
    ComboLook look;
    look.face = ComboLook::Face::styled;
    look.fill = 0xFF303030;
    look.border = 0xFF2196F3;
    look.textColor = 0xFFFFFFFF;
    look.radius = 15;
    look.rowFill = 0xFF1E1E1E;
    look.listTextColor = 0xFFE0E0E0;
    look.rowLit = palette::blueDark;
    Combo combo(look);
    const QString sheet = combo.styleSheet();
    // Colours are written as decimal channels: 0x30 is 48, and 0xFF2196F3 becomes 33, 150, 243
    // with alpha 255. The match is on exact text, so spacing and order in the sheet matter too.
    EXPECT_TRUE(sheet.contains("background: rgba(48,48,48,255)")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("border: 1px solid rgba(33,150,243,255); border-radius: 15px")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("QAbstractItemView { background: rgba(30,30,30,255); color: rgba(224,224,224,255)"))
        << sheet.toStdString();
    EXPECT_EQ(combo.cursor().shape(), Qt::PointingHandCursor);

    combo.addItem("Name", "name");
    combo.addItem("Cost", "cost");
    combo.show();
    combo.setFocus();
    // Qt sends this signal when the user picks an item, not when code sets the index. The first
    // item added became current, so one Down reaches row 1.
    QSignalSpy activated(&combo, &QComboBox::activated);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentText(), "Cost");
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);
}

}  // namespace
}  // namespace veyra
