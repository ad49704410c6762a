/*
 * Checks when queued values reach listeners and what cuts a delivery short. An emit only queues
 * its value for the listeners subscribed at that moment, and the tests run the queue by hand, so
 * they can cancel, drop or destroy things between the emit and the delivery. A shared log records
 * who was called and in which order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "async/event_stream.h"

using veyra::EventStream;
using veyra::Subscription;

namespace {

// Runs the calls already posted to this thread without waiting for new events.
void runPostedCalls() { QCoreApplication::sendPostedEvents(); }

}  // namespace

TEST(EventStreamTest, DeliversAfterTheEmitterReturnedInEmitOrderToListenersOfThatMoment) {
    EventStream<int> stream;
    std::vector<std::string> log;
    auto first = stream.subscribe([&](int v) { log.push_back("first " + std::to_string(v)); });
    stream.emit(1);
    // Subscribed between the two emits, so it must see 2 but not 1, although neither has been
    // delivered yet.
    auto second = stream.subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
    stream.emit(2);
    log.push_back("emitted");
    runPostedCalls();
    EXPECT_EQ(log, (std::vector<std::string>{"emitted", "first 1", "first 2", "second 2"}));
    EXPECT_EQ(stream.listenerCount(), 2u);
}

TEST(EventStreamTest, CancelledListenersAndDestroyedStreamsGetNothingMoreQueuedIncluded) {
    std::vector<std::string> log;
    auto stream = std::make_unique<EventStream<std::string>>();
    auto cancelled = stream->subscribe([&](const std::string& v) { log.push_back("cancelled " + v); });
    // Held by pointer so that the test can destroy the subscription itself while "a" is still
    // queued, without calling cancel.
    auto dropped = std::make_unique<Subscription>(stream->subscribe([&](const std::string& v) { log.push_back("dropped " + v); }));
    Subscription later;
    // The first listener cancels a later one in the middle of a delivery.
    auto canceller = stream->subscribe([&](const std::string& v) {
        log.push_back("canceller " + v);
        later.cancel();
    });
    later = stream->subscribe([&](const std::string& v) { log.push_back("later " + v); });

    stream->emit("a");
    cancelled.cancel();
    dropped.reset();
    runPostedCalls();
    EXPECT_EQ(log, std::vector<std::string>{"canceller a"});
    // Of four subscriptions, one was cancelled, one destroyed and one cancelled during delivery,
    // which leaves the canceller.
    EXPECT_EQ(stream->listenerCount(), 1u);

    stream->emit("b");
    stream.reset();
    runPostedCalls();
    EXPECT_EQ(log, std::vector<std::string>{"canceller a"});
    EXPECT_FALSE(later.isActive());
}

TEST(EventStreamTest, AListenerDestroyingTheStreamStopsTheRestOfThatDelivery) {
    std::vector<std::string> log;
    auto stream = std::make_unique<EventStream<int>>();
    auto killer = stream->subscribe([&](int) {
        log.push_back("killer");
        // Destroys the stream while its own delivery is still running, with a live listener yet to
        // be called.
        stream.reset();
    });
    auto after = stream->subscribe([&](int) { log.push_back("after"); });
    stream->emit(1);
    runPostedCalls();
    EXPECT_EQ(log, std::vector<std::string>{"killer"});
}
