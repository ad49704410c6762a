/*
 * Runs the personality manager's catalogue loading against JSON files in a temporary directory and
 * checks the records, the log lines and the number of asset reads. Each test first arranges the
 * files on disk, then starts a LogCapture, runs loadAll to completion through runTask, and finally
 * compares the captured lines and the lookups. The fixture mounts the temporary directory under
 * the asset prefix, so files written by the helpers reach the manager through the counting bundle.
 * Files must be in place before loadAll, because a second call on a loaded manager reads nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "common/deep_json.h"
#include "ai/ai_personality_manager.h"
#include "async/run_task.h"
#include "base/log.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

// Counts the files it is asked for.
class CountingBundle : public DirectoryAssetBundle {
public:
    // Mutable because load is const yet has to count.
    mutable int reads = 0;

protected:
    std::optional<QByteArray> load(const std::string& path) const override {
        // Counted before delegating, so a request for a missing file counts too.
        ++reads;
        return DirectoryAssetBundle::load(path);
    }
};

// Builds a minimal record that loads, with its sections left empty. Each raw string piece ends at
// the first parenthesis followed by a quote, so the quotes around id and name belong to the
// neighbouring pieces. Both values go in unescaped and must not contain quotes or backslashes.
std::string catalogueFile(const std::string& id, const std::string& name, bool enabled = true) {
    return R"({"id": ")" + id + R"(", "version": 2, "enabled": )" + (enabled ? "true" : "false") +
           R"(, "character": {"name": ")" + name + R"("}, "strategy": {}, "targeting": {}, "positioning": {},
        "economy": {}, "cardPreferences": {}, "riskTolerance": {}, "timing": {}})";
}

std::string nameFor(std::string_view id) { return "Name " + std::string(id); }

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Maps assets/ai_personalities/x.json to ai_personalities/x.json inside the temporary
        // directory.
        bundle_.mount("assets/", dir_.path().toStdString());
        // QFile does not create missing directories, so writeFile depends on this one.
        ASSERT_TRUE(QDir(dir_.path()).mkpath("ai_personalities"));
    }

    // The id here only picks the file name; the id inside the text may differ. WriteOnly
    // truncates, so a call after writeAll replaces that file's content. The file is closed when
    // the function returns, before any load.
    void writeFile(std::string_view id, const std::string& text) {
        QFile file(dir_.filePath(QString::fromStdString("ai_personalities/" + std::string(id) + ".json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    void writeAll() {
        for (std::string_view id : AIPersonalityManager::kPersonalityIds) {
            writeFile(id, catalogueFile(std::string(id), nameFor(id)));
        }
    }

    void removeFile(std::string_view id) {
        QFile::remove(dir_.filePath(QString::fromStdString("ai_personalities/" + std::string(id) + ".json")));
    }

    static std::string line(const std::string& text) { return "[AIPersonalityManager] " + text; }

    // The catalogue's lines without the stack traces' frames, which vary.
    static std::vector<std::string> linesOf(const LogCapture& capture) {
        std::vector<std::string> out;
        for (const auto& l : capture.lines()) {
            // rfind with position 0 matches only at the start of the line, so this is a prefix
            // test.
            out.push_back(l.rfind(line("Stack trace: "), 0) == 0 ? line("Stack trace: ...") : l);
        }
        return out;
    }

    std::vector<std::string> enabledIds() const {
        std::vector<std::string> out;
        for (const auto& p : manager_.enabled()) out.push_back(p->id);
        return out;
    }

    // Declaration order matters: manager_ is constructed from bundle_, so bundle_ must come first.
    // Destruction runs in reverse, which removes the directory last.
    QTemporaryDir dir_;
    CountingBundle bundle_;
    AIPersonalityManager manager_{bundle_};
};

TEST_F(CatalogueFixture, LoadsTheFixedListOnceAndReportsEachStep) {
    writeAll();
    // A valid file whose id is not in the fixed list. The read count stays at 22 and the lookup
    // gives null, so the directory's content does not decide what is loaded.
    writeFile("unlisted_extra", catalogueFile("unlisted_extra", "Extra"));
    EXPECT_FALSE(manager_.isLoaded());
    LogCapture capture;
    runTask(manager_.loadAll());

    std::vector<std::string> expected = {line("Loading AI personalities..."), line("Found 22 personality files")};
    for (std::string_view id : AIPersonalityManager::kPersonalityIds) {
        expected.push_back(line("Loaded: " + std::string(id) + " (" + nameFor(id) + ")"));
    }
    expected.push_back(line("Loaded 22 personalities:"));
    for (std::string_view id : AIPersonalityManager::kPersonalityIds) {
        expected.push_back(line("  - " + std::string(id) + ": " + nameFor(id) + " (enabled)"));
    }
    EXPECT_EQ(capture.lines(), expected);
    EXPECT_TRUE(manager_.isLoaded());
    EXPECT_EQ(bundle_.reads, 22);
    EXPECT_EQ(manager_.enabled().size(), 22u);
    EXPECT_EQ(manager_.getPersonality("unlisted_extra"), nullptr);
    EXPECT_EQ(manager_.getPersonality("arcana_13_death")->character.name, nameFor("arcana_13_death"));

    // Drops the first run's lines so that the comparison below sees only what the second call
    // logs.
    capture.clear();
    runTask(manager_.loadAll());
    EXPECT_EQ(capture.lines(), std::vector<std::string>{line("Already loaded 22 personalities")});
    EXPECT_EQ(bundle_.reads, 22);
}

TEST_F(CatalogueFixture, SkipsEachUnreadableFileAndLoadsTheRest) {
    writeAll();
    writeFile("arcana_02_the_high_priestess", "{ not json");
    writeFile("arcana_03_the_empress", R"([{"id": "arcana_03_the_empress"}])");
    // The character section is absent too, but the expected error names strategy.
    writeFile("arcana_04_the_emperor", R"({"id": "arcana_04_the_emperor", "version": 2})");
    // Lacks strategy as well, yet the expected error is about version, so version is checked
    // first. 2.0 is rejected because it is a real, not an integer.
    writeFile("arcana_06_the_lovers", R"({"id": "arcana_06_the_lovers", "version": 2.0})");
    removeFile("arcana_05_the_hierophant");
    LogCapture capture;
    runTask(manager_.loadAll());

    const std::string dir = "assets/ai_personalities/";
    std::vector<std::string> errors;
    for (const auto& l : linesOf(capture)) {
        if (l.find("ERROR") != std::string::npos || l.find("Stack trace") != std::string::npos) errors.push_back(l);
    }
    // Five bad files give an error line and a stack trace line each, in list order: errors at even
    // indexes, traces at odd ones. The assertion stops the test before the indexing below could
    // run past the end.
    ASSERT_EQ(errors.size(), 10u);
    // Only the prefix is compared, leaving the parser's own wording open.
    EXPECT_EQ(errors[0].rfind(line("ERROR loading " + dir + "arcana_02_the_high_priestess.json: $: "), 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[2], line("ERROR loading " + dir + "arcana_03_the_empress.json: $: expected object, got array"));
    EXPECT_EQ(errors[4], line("ERROR loading " + dir + "arcana_04_the_emperor.json: $.strategy: missing required key"));
    EXPECT_EQ(errors[6], line("ERROR loading " + dir + "arcana_05_the_hierophant.json: Asset not found: " + dir +
                              "arcana_05_the_hierophant.json"));
    EXPECT_EQ(errors[8], line("ERROR loading " + dir + "arcana_06_the_lovers.json: $.version: expected integer, got real"));
    for (std::size_t i = 1; i < errors.size(); i += 2) EXPECT_EQ(errors[i], line("Stack trace: ..."));
    EXPECT_TRUE(capture.contains(line("Loaded 17 personalities:")));
    EXPECT_TRUE(manager_.isLoaded());
    EXPECT_EQ(manager_.enabled().size(), 17u);
    EXPECT_EQ(manager_.getPersonality("arcana_05_the_hierophant"), nullptr);
    EXPECT_NE(manager_.getPersonality("arcana_07_the_chariot"), nullptr);
}

// Of 22 files, two share the id arcana_01_the_magician, which leaves 21 records; one of those is
// disabled, which leaves 20 enabled. The later duplicate supplies the content, while the record
// keeps the earlier one's position.
TEST_F(CatalogueFixture, KeysRecordsByInnerIdAndKeepsTheFirstPlaceOfADuplicate) {
    writeAll();
    writeFile("arcana_eris", catalogueFile("balanced_standard", "Stand-in"));
    writeFile("arcana_06_the_lovers", catalogueFile("arcana_01_the_magician", "Second Magician"));
    writeFile("arcana_09_the_hermit", catalogueFile("arcana_09_the_hermit", "Hidden", false));
    LogCapture capture;
    runTask(manager_.loadAll());

    EXPECT_EQ(manager_.getPersonality("arcana_eris"), nullptr);
    EXPECT_EQ(manager_.getPersonality("balanced_standard")->character.name, "Stand-in");
    EXPECT_EQ(manager_.getPersonality("arcana_01_the_magician")->character.name, "Second Magician");
    EXPECT_EQ(manager_.getPersonality("arcana_06_the_lovers"), nullptr);
    // A disabled record can still be looked up by id; it is only left out of enabled().
    EXPECT_EQ(manager_.getPersonality("arcana_09_the_hermit")->character.name, "Hidden");

    const std::vector<std::string> ids = enabledIds();
    ASSERT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids.front(), "arcana_01_the_magician");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "arcana_09_the_hermit"), 0);
    EXPECT_EQ(ids.back(), "balanced_standard");
    EXPECT_TRUE(capture.contains(line("Loaded 21 personalities:")));
    EXPECT_TRUE(capture.contains(line("  - arcana_01_the_magician: Second Magician (enabled)")));
    EXPECT_TRUE(capture.contains(line("  - arcana_09_the_hermit: Hidden (disabled)")));
}

TEST_F(CatalogueFixture, EndsLoadedAndEmptyWhenEveryFileFails) {
    LogCapture capture;
    runTask(manager_.loadAll());
    const auto lines = linesOf(capture);
    // Two opening lines, an error and a trace for each of the 22 absent files, and the closing
    // summary: 47 lines.
    ASSERT_EQ(lines.size(), 2u + 2u * 22u + 1u);
    EXPECT_EQ(lines[2], line("ERROR loading assets/ai_personalities/arcana_01_the_magician.json: Asset not found: "
                             "assets/ai_personalities/arcana_01_the_magician.json"));
    EXPECT_EQ(lines[3], line("Stack trace: ..."));
    EXPECT_EQ(lines.back(), line("Loaded 0 personalities:"));
    EXPECT_TRUE(manager_.isLoaded());
    EXPECT_TRUE(manager_.enabled().empty());
    EXPECT_EQ(manager_.getPersonality("default"), nullptr);
}

TEST_F(CatalogueFixture, AFileNestedTooDeeplyIsReportedAndTheOthersLoad) {
    // One file a depth around the limit; the deep value is one level down.
    const std::size_t limit = kMaxJsonDepth;
    writeAll();
    const auto deepFile = [](std::string_view id, std::size_t depth) {
        std::string text = catalogueFile(std::string(id), nameFor(id));
        // The last brace closes the root object, so notes becomes a top-level member beside the
        // required sections.
        text.insert(text.rfind('}'), R"(, "notes": "@deep@")");
        // The root object uses up one level, hence depth - 1 for the value under notes.
        return test_support::withDeepJson(text, depth - 1);
    };
    writeFile("arcana_02_the_high_priestess", deepFile("arcana_02_the_high_priestess", limit));
    writeFile("arcana_03_the_empress", deepFile("arcana_03_the_empress", limit + 1));
    writeFile("arcana_04_the_emperor", deepFile("arcana_04_the_emperor", 20'000));
    LogCapture capture;
    runTask(manager_.loadAll());

    // Both files over the limit must give this same path, although one is a single level too deep
    // and the other has 20,000 levels: the error is reported where the limit is first exceeded.
    // The file exactly at the limit loads, leaving 20 of 22.
    const std::string problem =
        "$.notes" + test_support::deepJsonPath(limit - 1) + ": " + std::string(test_support::kTooDeepProblem);
    const std::string dir = "assets/ai_personalities/";
    EXPECT_TRUE(capture.contains(line("ERROR loading " + dir + "arcana_03_the_empress.json: " + problem)));
    EXPECT_TRUE(capture.contains(line("ERROR loading " + dir + "arcana_04_the_emperor.json: " + problem)));
    EXPECT_TRUE(capture.contains(line("Loaded 20 personalities:")));
    EXPECT_NE(manager_.getPersonality("arcana_02_the_high_priestess"), nullptr);
    EXPECT_EQ(manager_.getPersonality("arcana_03_the_empress"), nullptr);
    EXPECT_EQ(manager_.getPersonality("arcana_04_the_emperor"), nullptr);
}

}  // namespace
}  // namespace veyra
