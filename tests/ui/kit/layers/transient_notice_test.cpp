/*
 * Checks TransientNotice, a message box shown at the foot of a page for a span of paced time. A
 * notice is fetched through TransientNotice::of, which gives back the page's one notice on
 * repeated calls. Showing a message starts the count, a newer message restarts it, and deleting
 * the page ends it.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <optional>

#include "async/pacer.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/layers/transient_notice.h"

namespace veyra {
namespace {

using std::chrono::milliseconds;

struct NoticeRig {
    // Declared before the page so that it outlives the page and the notice counting on it.
    Pacer pacer{Pacer::Mode::manual};
    QWidget page;

    NoticeRig() {
        page.resize(400, 300);
        page.show();
    }
    TransientNotice& notice() { return TransientNotice::of(&page, pacer); }
};

TEST(TransientNoticeTest, StaysItsDurationOfPacedTimeAtTheFootOfThePage) {
    struct Case {
        const char* name;
        std::optional<milliseconds> duration;
        milliseconds expected;
    };
    for (const Case& c : {Case{"default", std::nullopt, milliseconds(4000)}, Case{"told", milliseconds(2000), milliseconds(2000)}}) {
        SCOPED_TRACE(c.name);
        NoticeRig rig;
        if (c.duration) {
            rig.notice().showMessage("Settings saved", 0xFF424242, palette::white, *c.duration);
        } else {
            rig.notice().showMessage("Settings saved", 0xFF424242, palette::white);
        }
        const QRect box = rig.notice().geometry();
        // QRect::bottom is the last row inside the box, so a 16 pixel margin in a 300 high page
        // gives 283.
        EXPECT_EQ(box.bottom(), 300 - 16 - 1);
        EXPECT_EQ(box.left(), (400 - box.width()) / 2);
        // Samples two rows below the top edge, where the fill is expected rather than the text.
        EXPECT_EQ(rig.page.grab().toImage().pixel(box.center().x(), box.top() + 2), 0xFF424242u);

        // Pins the end to the millisecond: with the default, the notice is visible at 3999 ms and
        // hidden at 4000 ms.
        rig.pacer.advance(c.expected - milliseconds(1));
        EXPECT_TRUE(rig.notice().isVisible());
        rig.pacer.advance(milliseconds(1));
        EXPECT_FALSE(rig.notice().isVisible());
    }
}

TEST(TransientNoticeTest, ANewMessageReplacesTheOneOnShowAndRestartsTheCount) {
    NoticeRig rig;
    rig.notice().showMessage("First", palette::red, palette::white);
    rig.pacer.advance(milliseconds(3000));
    rig.notice().showMessage("<b>Second</b>", palette::green, palette::black);
    EXPECT_EQ(rig.page.findChildren<TransientNotice*>().size(), 1);
    EXPECT_EQ(rig.notice().text(), "<b>Second</b>");
    EXPECT_EQ(rig.notice().fill(), palette::green);

    // This reaches 6999 ms in total. The first message's count would have ended at 4000 ms, but
    // the second runs from 3000 to 7000 ms.
    rig.pacer.advance(milliseconds(3999));
    EXPECT_TRUE(rig.notice().isVisible());
    rig.pacer.advance(milliseconds(1));
    EXPECT_FALSE(rig.notice().isVisible());
}

TEST(TransientNoticeLifetimeTest, ACountStillRunningEndsWithItsPage) {
    Pacer pacer{Pacer::Mode::manual};
    auto* page = new QWidget;
    QPointer<TransientNotice> notice = &TransientNotice::of(page, pacer);
    notice->showMessage("Deck saved", palette::green, palette::white);
    delete page;
    EXPECT_TRUE(notice.isNull());
    // Goes beyond the default 4000 ms, so a count that survived the page would come due here.
    pacer.advance(milliseconds(5000));
}

}  // namespace
}  // namespace veyra
