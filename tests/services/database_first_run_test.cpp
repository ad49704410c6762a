#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include "services/database_fixture.h"
#include "services/database_initializer.h"
#include "services/preferences_store.h"
#include "services/sql_access.h"

namespace veyra {
namespace {

constexpr const char* kFirstRunCard = R"({"id": "c1", "name": "One", "type": "spell", "karma": "white", "cost": 1,
  "rarity": "common", "effects": [{"trigger": "on_cast", "effect": "heal"}], "description": "d", "card_number": "1"})";

// A VFS over SQLite's default one that counts every operation that changes
// files (open, write, truncate, sync, delete) and, once armed, ends the
// process with SIGKILL at the chosen one: the process dies at that moment of
// its writes, with no clean-up of any kind.
struct FirstRunKillSwitch {
    struct File {
        sqlite3_file header;
        sqlite3_file* real;
    };

    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline long operations = 0;
    static inline long killAt = 0;  // 0: count only

    static void step() {
        if (++operations == killAt) std::raise(SIGKILL);
    }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        step();
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        wrapped->header.pMethods = nullptr;
        const int rc = base->xOpen(base, name, wrapped->real, flags, outFlags);
        if (wrapped->real->pMethods) wrapped->header.pMethods = &methods;
        return rc;
    }
    static int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
        step();
        return base->xDelete(base, name, syncDir);
    }

    static void install(long killAtOperation) {
        if (!base) {
            base = sqlite3_vfs_find(nullptr);
            vfs = *base;
            vfs.zName = "first_run_kill_switch";
            vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
            vfs.xOpen = xOpen;
            vfs.xDelete = xDelete;
            methods.iVersion = 1;  // no shared memory, no memory mapping
            methods.xClose = [](sqlite3_file* f) {
                const int rc = real(f)->pMethods->xClose(real(f));
                f->pMethods = nullptr;
                return rc;
            };
            methods.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
                return real(f)->pMethods->xRead(real(f), out, n, at);
            };
            methods.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
                step();
                return real(f)->pMethods->xWrite(real(f), in, n, at);
            };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                step();
                return real(f)->pMethods->xTruncate(real(f), size);
            };
            methods.xSync = [](sqlite3_file* f, int flags) {
                step();
                return real(f)->pMethods->xSync(real(f), flags);
            };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return real(f)->pMethods->xFileSize(real(f), size);
            };
            methods.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
            methods.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return real(f)->pMethods->xCheckReservedLock(real(f), out);
            };
            methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            };
            methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
        }
        operations = 0;
        killAt = killAtOperation;
        sqlite3_vfs_register(&vfs, 1);
    }
    static void uninstall() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(base, 1);
    }
};

class DatabaseFirstRunTest : public test_support::DatabaseFixture {
protected:
    DatabaseFirstRunTest() {
        writeAsset("assets/cards/.card_version", "1");
        writeAsset("assets/cards/minor_arcana/c1.json", kFirstRunCard);
    }
    // One start of the program over the fixture's folders.
    void startUp() {
        PreferencesStore preferences(QString::fromStdString(tempPath("prefs.ini")));
        DatabaseInitializer(reopen(), &preferences).initialize();
    }
    std::string databasePath() const { return databaseFile_; }
    std::string buildingPath() const { return databaseFile_ + std::string(DatabaseHelper::kBuildingSuffix); }
    // Closes the database as the end of the process would.
    void closeDatabase() { helper_.reset(); }

    const std::string databaseFile_ = helper().databasePath();

    // A database that is there is whole: the schema, the player and the card.
    void expectWholeDatabase() {
        SQLite::Database db(databasePath(), SQLite::OPEN_READONLY);
        EXPECT_EQ(sqlRawQuery(db, "PRAGMA integrity_check").at(0).at("integrity_check"), "ok");
        EXPECT_EQ(sqlUserVersion(db), DatabaseHelper::kDatabaseVersion);
        EXPECT_EQ(sqlFirstInt(db, "SELECT COUNT(*) FROM local_player"), 1);
        EXPECT_EQ(sqlFirstInt(db, "SELECT COUNT(*) FROM local_card_definitions"), 1);
        EXPECT_EQ(sqlFirstInt(db, "SELECT COUNT(*) FROM story_state WHERE state_id = 1"), 1);
    }
};

TEST_F(DatabaseFirstRunTest, AKillAtAnyWriteLeavesNoDatabaseOrTheWholeNewOne) {
    // How many file operations a whole first run makes.
    FirstRunKillSwitch::install(0);
    {
        LogCapture quiet(true);
        startUp();
    }
    closeDatabase();
    const long total = FirstRunKillSwitch::operations;
    FirstRunKillSwitch::uninstall();
    ASSERT_GT(total, 10);

    int absent = 0;
    int whole = 0;
    for (long killAt = 1; killAt <= total; ++killAt) {
        SCOPED_TRACE("killed at file operation " + std::to_string(killAt) + " of " + std::to_string(total));
        std::filesystem::remove_all(databaseDir());
        std::filesystem::remove(tempPath("prefs.ini"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LogCapture quiet(true);
            FirstRunKillSwitch::install(killAt);
            startUp();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        if (std::filesystem::exists(databasePath())) {
            ++whole;
            expectWholeDatabase();
        } else {
            ++absent;
        }
        // The next start works from whatever was left.
        LogCapture log(true);
        startUp();
        EXPECT_TRUE(log.contains("[DatabaseInitializer] Initialization complete!"));
        EXPECT_FALSE(std::filesystem::exists(buildingPath()));
        closeDatabase();
        expectWholeDatabase();
    }
    // Both outcomes were met: kills before and after the file took its name.
    EXPECT_GT(absent, 0);
    EXPECT_GT(whole, 0);
}

TEST_F(DatabaseFirstRunTest, TheFirstRunWritesTheSameDatabaseAndLinesAsBefore) {
    LogCapture log;
    startUp();
    EXPECT_EQ(sqlUserVersion(helper().database()), DatabaseHelper::kDatabaseVersion);
    EXPECT_FALSE(std::filesystem::exists(buildingPath()));
    // The connection kept open is the database's own, with its keys enforced.
    EXPECT_EQ(sqlFirstInt(helper().database(), "PRAGMA foreign_keys"), 1);
    // Later writes are journalled on disk and wait for it, as on every run.
    EXPECT_EQ(sqlRawQuery(helper().database(), "PRAGMA journal_mode").at(0).at("journal_mode"), "delete");
    EXPECT_EQ(sqlFirstInt(helper().database(), "PRAGMA synchronous"), 2);
    for (const char* line : {"[DatabaseHelper] Initializing database at: ", "[DatabaseHelper] Database opened",
                             "[DatabaseHelper] Database version: 4"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.rfind(line, 0) == 0; }),
                  1);
    }
    EXPECT_TRUE(log.contains("[DatabaseHelper] Initializing database at: " + databasePath()));
    closeDatabase();
    expectWholeDatabase();
}

TEST_F(DatabaseFirstRunTest, AFailedFirstRunLeavesNothingAndTheNextStartBuildsItAgain) {
    const std::string script = bundle().readText(migration(3));
    writeAsset(migration(3), script + "INSERT INTO no_such_table VALUES (1);\n");
    {
        LogCapture log(true);
        EXPECT_THROW(startUp(), SQLite::Exception);
        EXPECT_TRUE(log.contains("[DatabaseInitializer] ERROR: Failed to initialize database"));
    }
    EXPECT_FALSE(std::filesystem::exists(databasePath()));
    EXPECT_FALSE(std::filesystem::exists(buildingPath()));

    // Leftovers of a first run killed while building are never used.
    std::ofstream(buildingPath(), std::ios::binary) << std::string(4096, '#');
    std::ofstream(buildingPath() + "-journal", std::ios::binary) << std::string(512, '#');
    writeAsset(migration(3), script);
    LogCapture log(true);
    startUp();
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Creating new database..."));
    EXPECT_FALSE(std::filesystem::exists(buildingPath()));
    EXPECT_FALSE(std::filesystem::exists(buildingPath() + "-journal"));
    closeDatabase();
    expectWholeDatabase();
}

TEST_F(DatabaseFirstRunTest, ADatabaseThatAppearedMeanwhileIsKeptAndOursDropped) {
    // Another start of the program finished its first run while ours built.
    {
        LogCapture quiet(true);
        startUp();
    }
    closeDatabase();
    const std::string theirs = tempPath("theirs.db");
    std::filesystem::rename(databasePath(), theirs);
    {
        SQLite::Database db(theirs, SQLite::OPEN_READWRITE);
        db.exec("UPDATE local_player SET player_name = 'Theirs'");
    }

    LogCapture quiet(true);
    DatabaseHelper& ours = reopen();
    DatabaseHelper::FirstRun firstRun(ours);
    ours.database();
    std::filesystem::rename(theirs, databasePath());
    firstRun.commit();
    EXPECT_EQ(ours.getLocalPlayer()->at("player_name"), "Theirs");
    EXPECT_FALSE(std::filesystem::exists(buildingPath()));
}

}  // namespace
}  // namespace veyra
