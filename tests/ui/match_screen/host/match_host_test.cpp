/*
 * Checks the host behind a match page: which page it chooses, where its services come from, how it
 * makes and stops controllers, and what its notices and queued commands do. A HostFixture comes
 * first in the tests that build a host, because it installs the services that the host picks up.
 * Time passes for a notice when a test advances the fixture, and deferred deletions run when it
 * settles. The lifetime of the page matters throughout: once it has ended, nothing may reach the
 * page any more.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "async/run_task.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/match_screen/host/match_host.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/screen_lifetime.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

// Some cases set two conditions at once and so fix the order of the rules: loading comes before a
// start error, a start error before a winner, the controller's loading before its error, and that
// error before a winner.
TEST(MatchHostTest, PageChoiceTakesTheFirstRuleThatHolds) {
    struct Case {
        const char* name;
        HostPageInputs inputs;
        HostPage page;
    };
    // The base of the cases: a started match with nothing to report, which alone gives the match
    // page. A case changes only the fields it is about.
    const auto running = [] {
        HostPageInputs inputs;
        inputs.loading = false;
        inputs.hasController = true;
        inputs.controllerLoading = false;
        return inputs;
    };
    auto loadingWithError = running();
    loadingWithError.loading = true;
    loadingWithError.hasStartError = true;
    auto startError = running();
    startError.hasStartError = true;
    startError.hasWinner = true;
    auto noController = running();
    noController.hasController = false;
    auto controllerLoading = running();
    controllerLoading.controllerLoading = true;
    controllerLoading.hasControllerError = true;
    auto controllerError = running();
    controllerError.hasControllerError = true;
    controllerError.hasWinner = true;
    auto winner = running();
    winner.hasWinner = true;
    auto overWithoutName = running();
    overWithoutName.phaseIsGameOver = true;
    const Case cases[] = {
        {"loading wins over everything", loadingWithError, HostPage::loading},
        {"a start error", startError, HostPage::error},
        {"no controller yet", noController, HostPage::loading},
        {"the controller still loading", controllerLoading, HostPage::loading},
        {"the controller's error", controllerError, HostPage::error},
        {"a named winner", winner, HostPage::gameOver},
        {"over without a name", overWithoutName, HostPage::gameOver},
        {"a running match", running(), HostPage::match},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseHostPage(c.inputs), c.page);
    }
}

// Overrides work like a stack. The fixture puts its services over the defaults, the inner scope
// puts its own over those, and the end of each scope brings back what was current before it.
TEST(MatchHostTest, OverridesNestAndTheDefaultsAreTheProcessWideServices) {
    EXPECT_EQ(MatchHostServices::current().database, nullptr);
    EXPECT_EQ(MatchHostServices::current().controller.pacer, &Pacer::global());
    {
        HostFixture f;
        EXPECT_EQ(MatchHostServices::current().database, f.database.get());
        Pacer inner(Pacer::Mode::manual);
        // A copy of the fixture's services with one pointer exchanged. The pacer it points to is
        // declared outside the override's scope, so it outlives the override.
        MatchHostServices services = f.hostServices;
        services.controller.pacer = &inner;
        {
            MatchHostServices::ScopedOverride scope(services);
            EXPECT_EQ(MatchHostServices::current().controller.pacer, &inner);
        }
        EXPECT_EQ(MatchHostServices::current().controller.pacer, &f.pacer);
    }
    EXPECT_EQ(MatchHostServices::current().database, nullptr);
}

TEST(MatchHostTest, LoadsTheBundlesCardsAndSeedsItsControllersFromItsOwnSource) {
    HostFixture f;
    QWidget page;
    MatchHost host(&page);
    const auto catalogue = host.loadCatalogue();
    EXPECT_EQ(catalogue->all().size(), 12u);
    EXPECT_EQ(host.catalogue(), catalogue);

    // A second source started from the same seed predicts the host's draws. The first number
    // becomes the controller's seed and the second is the host's next own draw. One extra draw in
    // the host before or between them would break both or the last comparison.
    RandomSource expected(11);
    const std::uint64_t firstSeed = expected.nextU64();
    UnifiedGameController& controller = host.makeController(GameModeConfig::debugGameplay(nullptr, true));
    EXPECT_EQ(controller.random().seed(), firstSeed);
    // The host's own choices go on from the same source.
    EXPECT_EQ(host.random().nextU64(), expected.nextU64());
}

TEST(MatchHostTest, StoppingEndsTheSequenceDisposesAndDeletesBodyBeforeController) {
    HostFixture f;
    QWidget page;
    int changes = 0;
    MatchHost host(&page, [&] { ++changes; });
    const LifetimeToken token = host.token();
    UnifiedGameController& made = host.makeController(GameModeConfig::debugGameplay(nullptr, true));
    runTask(made.initialize(*host.loadCatalogue()));
    // The count has to be above zero here. Otherwise the check that it stays the same after the
    // stop would also pass for a page that never listened.
    const int changesAfterStart = changes;
    EXPECT_GT(changesAfterStart, 0);

    // These pointers become null when their object is deleted, so using the controller after the
    // stop also relies on its deletion being put off.
    QPointer<UnifiedGameController> controller(&made);
    QPointer<QWidget> body = new QWidget(&page);
    std::vector<std::string> order;
    QObject::connect(body.data(), &QObject::destroyed, [&] { order.push_back("body"); });
    QObject::connect(controller.data(), &QObject::destroyed, [&] { order.push_back("controller"); });

    // Stopping ends the old token, disposes the controller and lets go of it, but leaves both
    // deletions to the event loop.
    host.stop(body);
    EXPECT_FALSE(token.isAlive());
    EXPECT_TRUE(host.token().isAlive());  // a new generation for the next start
    EXPECT_TRUE(controller->isDisposed());
    EXPECT_EQ(host.controller(), nullptr);
    EXPECT_TRUE(order.empty());  // nothing is deleted inside the call
    // Notifies by hand on the controller that still exists, to show that its connection to the
    // page has been cut.
    controller->notifyListeners();
    EXPECT_EQ(changes, changesAfterStart);  // the page no longer listens

    HostFixture::settle();
    // The body goes first, so it does not outlive the controller it may still refer to.
    EXPECT_EQ(order, (std::vector<std::string>{"body", "controller"}));
}

TEST(MatchHostTest, NoticeIsRedAndGoneAfterFourSecondsAndNeverShownOnAnEndedPage) {
    HostFixture f;
    QWidget page;
    page.resize(800, 600);
    page.show();
    MatchHost host(&page);
    host.showNotice("Cannot move there");
    auto* notice = page.findChild<TransientNotice*>("transientNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "Cannot move there");
    EXPECT_EQ(notice->fill(), 0xFFF44336u);
    f.advance(3000ms);
    host.showNotice("Not your turn");  // replaces it and counts again
    EXPECT_EQ(notice->text(), "Not your turn");
    // The second notice has now stood for 3900 ms, though 6900 ms have passed since the first.
    // Being visible shows that the count began again; 200 ms more make 4100 and pass the limit of
    // 4000.
    f.advance(3900ms);
    EXPECT_TRUE(notice->isVisible());
    f.advance(200ms);
    EXPECT_FALSE(notice->isVisible());

    host.screenLifetime().end();
    host.showNotice("Late");
    // The old text is still there, so the late notice did not even reach the widget.
    EXPECT_EQ(notice->text(), "Not your turn");
}

TEST(MatchHostTest, QueuedCommandsRunLaterAndNotAfterThePageIsGone) {
    HostFixture f;
    auto page = std::make_unique<QWidget>();
    MatchHost host(page.get());
    int runs = 0;
    host.queue([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    ScreenFixture::processEvents();
    EXPECT_EQ(runs, 1);
    host.queue([&] { ++runs; });
    // The page is destroyed while the command waits and the host still lives. The command must be
    // dropped because of the page, not because its host went away.
    page.reset();
    ScreenFixture::processEvents();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace veyra
