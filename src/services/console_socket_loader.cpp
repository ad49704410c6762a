#include "services/console_socket_loader.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPointer>
#include <QThread>

#include <vector>

#include "async/one_shot.h"

namespace veyra {

struct ConsoleSocketLoader::State {
    enum class Phase { idle, loading, done };
    Phase phase = Phase::idle;
    // While held, a load asked for waits for release().
    bool held = false;
    bool wanted = false;
    // Written by the loading thread only, read once it has finished.
    QLibrary library;
    Result result;
    QThread* thread = nullptr;
    OneShot<> finished;
};

namespace {

// Loads still running when the application object goes. The program may end
// while a load is under way (a quick quit, a short test); the loading thread
// then still runs inside the dynamic loader and Qt's library registry, which
// the exit's static destructors take down (the registry is made on the loading
// thread, so it is destroyed before any loader made earlier waits for it).
// Waiting here, while the application object is destroyed, ends every load
// before the exit begins.
std::vector<QPointer<QThread>>& runningLoads() {
    static std::vector<QPointer<QThread>> threads;
    return threads;
}

void waitForRunningLoads() {
    for (const QPointer<QThread>& thread : runningLoads())
        if (thread) thread->wait();
    runningLoads().clear();
}

}  // namespace

ConsoleSocketLoader& ConsoleSocketLoader::standard() {
    static ConsoleSocketLoader loader(standardFile());
    return loader;
}

QString ConsoleSocketLoader::standardFile() {
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QLatin1String(kModuleFileName);
}

ConsoleSocketLoader::ConsoleSocketLoader(QString file) : file_(std::move(file)), state_(std::make_shared<State>()) {}

ConsoleSocketLoader::~ConsoleSocketLoader() {
    if (QThread* thread = state_->thread) {
        thread->wait();
        delete thread;
        state_->thread = nullptr;
    }
}

void ConsoleSocketLoader::start() {
    if (state_->phase != State::Phase::idle) return;
    state_->phase = State::Phase::loading;
    if (state_->held) {
        state_->wanted = true;
        return;
    }
    launch();
}

void ConsoleSocketLoader::launch() {
    std::shared_ptr<State> state = state_;
    const QString file = file_;
    QThread* thread = QThread::create([state, file] {
        state->library.setFileName(file);
        if (!state->library.load()) {
            state->result.problem = state->library.errorString().toStdString();
            return;
        }
        const auto prepare = reinterpret_cast<console_socket_module::Prepare>(
            state->library.resolve(console_socket_module::kPrepareSymbol));
        const auto make =
            reinterpret_cast<console_socket_module::Make>(state->library.resolve(console_socket_module::kMakeSymbol));
        if (!prepare || !make) {
            state->result.problem = file.toStdString() + " holds no console socket";
            return;
        }
        prepare();
        state->result.make = make;
    });
    thread->setObjectName(QStringLiteral("console socket loader"));
    state->thread = thread;
    if (QCoreApplication::instance()) {
        if (runningLoads().empty()) qAddPostRoutine(&waitForRunningLoads);
        runningLoads().emplace_back(thread);
    }
    // Reported on this thread, where the loader's thread object lives.
    QObject::connect(thread, &QThread::finished, thread, [state] {
        state->phase = State::Phase::done;
        if (state->thread) state->thread->deleteLater();
        state->thread = nullptr;
        state->finished.complete();
    });
    thread->start();
}

void ConsoleSocketLoader::hold() { state_->held = true; }

bool ConsoleSocketLoader::isHeld() const { return state_->held; }

void ConsoleSocketLoader::release() {
    if (!state_->held) return;
    state_->held = false;
    if (state_->wanted) {
        state_->wanted = false;
        launch();
    }
}

QCoro::Task<ConsoleSocketLoader::Result> ConsoleSocketLoader::load() {
    start();
    std::shared_ptr<State> state = state_;
    if (state->phase != State::Phase::done) co_await state->finished.wait();
    co_return state->result;
}

}  // namespace veyra
