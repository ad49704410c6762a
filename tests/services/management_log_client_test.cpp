/*
 * Drives ManagementLogClient against a fake console on the local machine and checks both sides:
 * what the console receives and what the client logs and reports about itself. A test connects,
 * waits with spinUntil while the event loop delivers messages, and then compares. The exchange
 * runs from registration through acknowledgement and status to logs, pings and commands, and a
 * lost or refused link leads to a new attempt after a short delay until disconnect ends it. The
 * last tests cover ConsoleSocketLoader, which loads the WebSocket module the client needs.
 */
#include <gtest/gtest.h>

#include <regex>

#include <QTcpServer>
#include <qcoro/qcorotask.h>

#include "async/detach.h"
#include "async/run_task.h"
#include "base/log.h"
#include "services/console_socket_loader.h"
#include "services/local_timestamp.h"
#include "services/management_log_client.h"
#include "services/fake_console.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::spinFor;
using test_support::spinUntil;

std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Members are destroyed in reverse order of declaration, so the client goes before the console it
// talks to and the clock it was built with. Keep the client below both.
class ManagementLogClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(console.listen()); }

    // Takes the port as a parameter so that a test can aim at something other than the fixture's
    // console. The timings are, in order, the ping interval, the reconnect delay and the handshake
    // limit; with 30 s between pings none is expected in a short test, while the 100 ms delay
    // keeps the reconnect tests quick.
    std::unique_ptr<ManagementLogClient> makeClient(quint16 port) {
        auto client = std::make_unique<ManagementLogClient>("desktop_game_client", "Desktop Game Client", 0, port, clock);
        // The handshake limit is far beyond a handshake on a loaded machine;
        // only the test of a silent console shortens it.
        client->setTimings(30s, 100ms, 30s);
        client->setOnCommand([this](const std::string& c) { commands.push_back(c); });
        return client;
    }

    // A finished connect() covers the client's side only. The wait for the register message makes
    // sure that the console has seen it, so that tests can read the console's records at once.
    void connectClient() {
        client = makeClient(console.port());
        runTask(client->connect());
        ASSERT_TRUE(client->isConnected());
        ASSERT_TRUE(spinUntil([&] { return !console.ofType("register").empty(); }));
    }

    // The microsecond part, 123456, has non-zero digits below the millisecond, so timestamps taken
    // from this clock are written with six digits.
    FakeClock clock{1'765'000'000'123'456};
    test_support::FakeConsole console;
    std::unique_ptr<ManagementLogClient> client;
    std::vector<std::string> commands;
};

TEST_F(ManagementLogClientTest, RegistersAndReportsRunningOnAcknowledgement) {
    LogCapture capture;
    connectClient();
    const std::string port = std::to_string(console.port());
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                   "[ManagementLogClient] Connecting to ws://127.0.0.1:" + port + "...",
                                   "[ManagementLogClient] ✓ Connected to Management GUI",
                                   "[ManagementLogClient] Registration sent",
                               }));
    const Json reg = console.ofType("register").at(0);
    EXPECT_EQ(keysOf(reg), (std::vector<std::string>{"type", "service_id", "service_name", "pid", "port"}));
    EXPECT_EQ(reg["service_id"], "desktop_game_client");
    EXPECT_EQ(reg["service_name"], "Desktop Game Client");
    EXPECT_EQ(reg["pid"], QCoreApplication::applicationPid());
    EXPECT_EQ(reg["port"], 0);
    EXPECT_TRUE(client->pinging());

    console.sendText(R"({"type":"register_ack"})");
    ASSERT_TRUE(spinUntil([&] { return !console.ofType("status").empty(); }));
    EXPECT_TRUE(capture.contains("[ManagementLogClient] ✓ Registration acknowledged"));
    const Json status = console.ofType("status").at(0);
    // Compared as exact text, which also fixes the order of the fields and the absence of spaces.
    EXPECT_EQ(status.dump(), R"({"type":"status","service_id":"desktop_game_client","status":"running","pid":)" +
                                 std::to_string(QCoreApplication::applicationPid()) + "}");

    capture.clear();
    runTask(client->connect());
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[ManagementLogClient] Already connected"});
    EXPECT_EQ(console.connections, 1);
}

TEST_F(ManagementLogClientTest, LogsCarryALocalTimestampWithoutZone) {
    connectClient();
    client->log("error", "Desktop error: boom");
    ASSERT_TRUE(spinUntil([&] { return !console.ofType("log").empty(); }));
    const Json log = console.ofType("log").at(0);
    EXPECT_EQ(keysOf(log), (std::vector<std::string>{"type", "service_id", "level", "message", "timestamp"}));
    EXPECT_EQ(log["level"], "error");
    EXPECT_EQ(log["message"], "Desktop error: boom");
    EXPECT_EQ(log["timestamp"], localIsoTimestamp(clock.nowMicros()));
    // regex_match has to match the whole string, so a trailing Z or an offset such as +05:30 would
    // fail here.
    EXPECT_TRUE(std::regex_match(log["timestamp"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.123456)")));
}

TEST(LocalTimestampTest, MillisecondsAlwaysMicrosecondsWhenNotZero) {
    // TZ belongs to the whole process and other tests use local time too, so the old value is kept
    // and put back at the end. tzset() makes the C library take up each change.
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "UTC");
    tzset();
    EXPECT_EQ(localIsoTimestamp(1'765'000'000'123'000), "2025-12-06T05:46:40.123");
    EXPECT_EQ(localIsoTimestamp(1'765'000'000'000'007), "2025-12-06T05:46:40.000007");
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    // Asia/Kolkata is 5 h 30 min ahead of UTC, so 05:46:40 becomes 11:16:40 for the same instant.
    EXPECT_EQ(localIsoTimestamp(1'765'000'000'123'000), "2025-12-06T11:16:40.123");
    if (savedTz.isEmpty()) qunsetenv("TZ");
    else qputenv("TZ", savedTz);
    tzset();
}

TEST_F(ManagementLogClientTest, PingsWhileConnected) {
    client = makeClient(console.port());
    // The 40 ms interval replaces the fixture's 30 s, and waiting for two pings shows that pinging
    // repeats.
    client->setTimings(40ms, 100ms);
    runTask(client->connect());
    ASSERT_TRUE(spinUntil([&] { return console.ofType("ping").size() >= 2; }));
    EXPECT_EQ(console.ofType("ping").at(0).dump(), R"({"type":"ping"})");
}

TEST_F(ManagementLogClientTest, WithoutAConsoleItRetriesAndDropsLogs) {
    // Keeps hold of a port that refuses connections until release(), so that the late console
    // below can listen on the same number the client keeps trying.
    test_support::RefusingPort noConsole;
    const quint16 port = noConsole.port();
    ASSERT_NE(port, 0);
    client = makeClient(port);
    LogCapture capture;
    runTask(client->connect());  // completes normally
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->hasSocket());
    EXPECT_TRUE(client->reconnectPending());
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[1], "[ManagementLogClient] Failed to connect: Connection refused");
    client->log("info", "lost");  // dropped silently
    client->sendStatus("running");

    ASSERT_TRUE(spinUntil([&] { return capture.contains("[ManagementLogClient] Attempting to reconnect..."); }));
    ASSERT_TRUE(spinUntil([&] {
        return std::count(capture.lines().begin(), capture.lines().end(),
                          "[ManagementLogClient] Failed to connect: Connection refused") >= 2;
    }));

    // A console that starts later is found by the next attempt.
    test_support::FakeConsole late;
    noConsole.release();
    ASSERT_TRUE(late.listen(port));
    ASSERT_TRUE(spinUntil([&] { return !late.ofType("register").empty(); }));
    EXPECT_TRUE(client->isConnected());
    // The message logged while offline was dropped, not queued, so it does not follow the
    // registration.
    EXPECT_TRUE(late.ofType("log").empty());
}

TEST_F(ManagementLogClientTest, ReconnectsAfterTheConsoleGoesAway) {
    connectClient();
    LogCapture capture;
    console.dropClients();
    ASSERT_TRUE(spinUntil([&] { return !client->isConnected(); }));
    EXPECT_TRUE(capture.contains("[ManagementLogClient] WebSocket connection closed") ||
                capture.containsSubstring("[ManagementLogClient] WebSocket error: "));
    // Losing the link stops the pings and gives up the socket before the new attempt, which is
    // still waiting out its 100 ms delay here.
    EXPECT_FALSE(client->pinging());
    EXPECT_FALSE(client->hasSocket());
    EXPECT_TRUE(client->reconnectPending());
    ASSERT_TRUE(spinUntil([&] { return console.ofType("register").size() == 2; }));
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(console.connections, 2);
}

TEST_F(ManagementLogClientTest, AnOverSizeMessageIsRefusedWithALineAndTheLinkComesBack) {
    connectClient();
    LogCapture capture;
    // Each x takes one byte as UTF-8, so this is 2 MiB, twice the limit named in the log line.
    console.sendText(QString(2 * 1024 * 1024, QChar('x')));
    ASSERT_TRUE(spinUntil([&] { return capture.containsSubstring("Refused a console message over 1 MiB"); }));
    ASSERT_TRUE(spinUntil([&] { return console.ofType("register").size() == 2 && client->isConnected(); }));
    // Small messages are handled as before on the new link.
    console.sendText(R"({"type": "command", "command": "ping_back"})");
    ASSERT_TRUE(spinUntil([&] { return !commands.empty(); }));
    EXPECT_EQ(commands.back(), "ping_back");
}

TEST_F(ManagementLogClientTest, AConsoleThatHangsUpAtOnceLeavesNoHalfOpenConnection) {
    console.dropOnArrival = true;
    client = makeClient(console.port());
    runTask(client->connect());
    ASSERT_TRUE(spinUntil([&] { return console.connections >= 2; }));  // it keeps trying
    // Attempts keep coming and going, so this waits for a moment between two of them, when there
    // must be no socket and no ping timer left over.
    ASSERT_TRUE(spinUntil([&] { return !client->isConnected() && client->reconnectPending(); }));
    EXPECT_FALSE(client->hasSocket());
    EXPECT_FALSE(client->pinging());
}

// Twelve messages go out and eight log lines come back. A command that is absent or null, the pong
// and the binary frame leave no trace; unknown types and malformed input cost one line each, and
// none of them closes the link.
TEST_F(ManagementLogClientTest, HandsCommandsOverAndSurvivesMalformedInput) {
    connectClient();
    LogCapture capture;
    console.sendText(R"({"type":"command","command":"stop"})");
    console.sendText(R"({"type":"command"})");
    console.sendText(R"({"type":"command","command":null})");
    console.sendText(R"({"type":"pong"})");
    console.sendBinary("{\"type\":\"command\",\"command\":\"binary\"}");
    console.sendText(R"({"type":"telemetry"})");
    console.sendText(R"({"hello":1})");
    console.sendText("not json");
    console.sendText("[1,2]");
    console.sendText(R"({"type":5})");
    console.sendText(R"({"type":"command","command":["stop"]})");
    // Has to be sent last: messages on one connection arrive in order, so once this command is
    // there, the ones before it have been handled.
    console.sendText(R"({"type":"command","command":"hot_reload"})");
    ASSERT_TRUE(spinUntil([&] { return commands.size() == 2; }));
    EXPECT_EQ(commands, (std::vector<std::string>{"stop", "hot_reload"}));

    const auto& lines = capture.lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "[ManagementLogClient] Received command: stop");
    EXPECT_EQ(lines[1], "[ManagementLogClient] Unknown message type: telemetry");
    EXPECT_EQ(lines[2], "[ManagementLogClient] Unknown message type: null");
    EXPECT_EQ(lines[3].rfind("[ManagementLogClient] Failed to handle message: ", 0), 0u);
    EXPECT_EQ(lines[4], "[ManagementLogClient] Failed to handle message: $: expected object, got array");
    EXPECT_EQ(lines[5], "[ManagementLogClient] Failed to handle message: $.type: expected string, got integer");
    EXPECT_EQ(lines[6], "[ManagementLogClient] Failed to handle message: $.command: expected string, got array");
    EXPECT_EQ(lines[7], "[ManagementLogClient] Received command: hot_reload");

    EXPECT_TRUE(client->isConnected());
    client->log("info", "still here");
    ASSERT_TRUE(spinUntil([&] { return !console.ofType("log").empty(); }));
}

TEST_F(ManagementLogClientTest, DisconnectSendsStoppedAndNeverReconnects) {
    connectClient();
    LogCapture capture;
    runTask(client->disconnect());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->autoReconnect());
    EXPECT_TRUE(capture.contains("[ManagementLogClient] Disconnected"));
    // The message may still be on its way when disconnect() completes, so the console is given
    // time to receive it.
    ASSERT_TRUE(spinUntil([&] { return !console.ofType("status").empty(); }));
    EXPECT_EQ(console.ofType("status").at(0)["status"], "stopped");
    // Three times the 100 ms reconnect delay, long enough for an unwanted attempt to show itself.
    spinFor(300ms);
    EXPECT_FALSE(client->reconnectPending());
    EXPECT_EQ(console.connections, 1);
    EXPECT_FALSE(capture.contains("[ManagementLogClient] Attempting to reconnect..."));
}

TEST_F(ManagementLogClientTest, AConsoleThatNeverAnswersTheHandshakeIsGivenUp) {
    // The system accepts the TCP connection for a listening socket, but nothing here answers the
    // WebSocket upgrade, so it takes the 300 ms handshake limit to end the attempt.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    client = makeClient(silent.serverPort());
    client->setTimings(30s, 100ms, 300ms);
    LogCapture capture;
    runTask(client->connect());
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(client->reconnectPending());
    EXPECT_TRUE(capture.containsSubstring("[ManagementLogClient] Failed to connect: "));
    runTask(client->disconnect());
}

TEST_F(ManagementLogClientTest, WithoutItsSocketModuleTheClientSaysSoOnceAndStaysOff) {
    // The path does not exist, so the load fails although a working console is listening; the last
    // check, zero connections, shows that the client did not get as far as the network.
    ConsoleSocketLoader missing(QStringLiteral("/nonexistent/veyra_console_socket.so"));
    client = makeClient(console.port());
    client->setSocketLoader(missing);
    LogCapture capture;
    runTask(client->connect());  // completes normally
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->available());
    EXPECT_FALSE(client->hasSocket());
    EXPECT_FALSE(client->reconnectPending());
    ASSERT_EQ(capture.lines().size(), 2u);
    const std::string& line = capture.lines()[1];
    EXPECT_EQ(line.rfind("[ManagementLogClient] No console link: the WebSocket module could not be loaded (", 0), 0u)
        << line;
    EXPECT_NE(line.find("/nonexistent/veyra_console_socket.so"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("); the management console stays off")) << line;

    // Everything else is a quiet no-op; a second attempt says nothing new.
    client->log("info", "dropped");
    client->sendStatus("running");
    runTask(client->connect());
    runTask(client->disconnect());
    spinFor(200ms);
    EXPECT_EQ(std::count_if(capture.lines().begin(), capture.lines().end(),
                            [](const std::string& l) { return l.find("No console link") != std::string::npos; }),
              1);
    EXPECT_EQ(console.connections, 0);
}

TEST(ConsoleSocketLoaderTest, FindsTheModuleBesideTheProgramAndNamesWhatIsWrongElsewhere) {
    ConsoleSocketLoader& standard = ConsoleSocketLoader::standard();
    EXPECT_EQ(standard.file(), QCoreApplication::applicationDirPath() + QStringLiteral("/veyra_console_socket.so"));
    const ConsoleSocketLoader::Result found = runTask(standard.load());
    ASSERT_NE(found.make, nullptr) << found.problem;
    EXPECT_TRUE(found.problem.empty());
    // Loaded once: a second load answers the same maker.
    EXPECT_EQ(runTask(standard.load()).make, found.make);
    // make() hands over a raw pointer, and the unique_ptr takes ownership of it. A fresh socket
    // has not been opened, so it is neither valid nor connected.
    const std::unique_ptr<ConsoleSocket> socket(found.make());
    EXPECT_FALSE(socket->isValid());
    EXPECT_TRUE(socket->isUnconnected());

    // A library that is not the module: loaded, but without a console socket.
    ConsoleSocketLoader other(QStringLiteral(VEYRA_QT_CORE_LIBRARY));
    const ConsoleSocketLoader::Result wrong = runTask(other.load());
    EXPECT_EQ(wrong.make, nullptr);
    EXPECT_EQ(wrong.problem, std::string(VEYRA_QT_CORE_LIBRARY) + " holds no console socket");
}

TEST(ConsoleSocketLoaderTest, AHeldLoadStartsOnlyWhenReleased) {
    ConsoleSocketLoader loader(ConsoleSocketLoader::standardFile());
    loader.release();  // not held: nothing happens
    EXPECT_FALSE(loader.isHeld());
    loader.hold();
    EXPECT_TRUE(loader.isHeld());
    bool done = false;
    ConsoleSocketLoader::Result result;
    // A lambda coroutine reads its captures through the lambda object, so waiting must stay a
    // named local that outlives the task; calling a temporary lambda would leave the coroutine
    // with dangling captures.
    auto waiting = [&]() -> QCoro::Task<> {
        result = co_await loader.load();
        done = true;
    };
    // Detached because runTask would block here for a load that cannot start before the release()
    // further down.
    detach(waiting(), "test");
    spinFor(300ms);
    EXPECT_FALSE(done);
    loader.release();
    EXPECT_FALSE(loader.isHeld());
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_NE(result.make, nullptr) << result.problem;
    // Once loaded, holding again changes nothing for later loads.
    loader.hold();
    EXPECT_EQ(runTask(loader.load()).make, result.make);
    loader.release();
}

}  // namespace
}  // namespace veyra
