/*
 * Holds the README's "Build variants" section to the texts the build accepts and the values the
 * game parses. Each README test cuts the section out of the file once, then reads table rows or
 * command lines from it and compares them with two comma-joined lists that arrive as macros. Table
 * rows also go through AppModeConfig or LaunchConfig, so a row must be accepted and must also mean
 * what it says. The last test leaves the README aside and compares the lists with the parsers
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/route_table.h"
#include "base/text.h"
#include "services/app_mode_config.h"
#include "services/launch_config.h"

// The README's "Build variants" section is how a player finds the screens that
// only some builds open. Every value it names must be one that configuring
// accepts and that the game maps to what the section promises, so the section
// cannot drift away from the build.

namespace veyra {
namespace {

// The end is searched from start + 1 because the heading's own leading newline would match at
// start. A "### " subheading does not end the section, and a last section runs to the end of the
// text. An unreadable README gives empty text and so an empty result, which the callers assert
// against.
std::string readmeVariantsSection() {
    std::ifstream in(std::filesystem::path(VEYRA_SOURCE_DIR) / "README.md");
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    const auto start = text.find("\n## Build variants\n");
    if (start == std::string::npos) return {};
    const auto end = text.find("\n## ", start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Items are kept exactly as written, without trimming: "a,b" gives "a" and "b", while "a, b" gives
// "a" and " b".
std::vector<std::string> acceptedByConfigure(std::string_view joined) {
    std::vector<std::string> out;
    std::stringstream in{std::string(joined)};
    for (std::string item; std::getline(in, item, ',');) out.push_back(item);
    return out;
}

// Only the value is lowered, so an entry in the list can match only if it is itself in lower case.
bool configureAccepts(const std::vector<std::string>& accepted, std::string_view value) {
    return std::find(accepted.begin(), accepted.end(), lowerAscii(value)) != accepted.end();
}

struct VariantRow {
    std::string value;  // the `value` of the first cell
    std::string rest;   // the other cells
};

// The body rows of the table whose header row starts with `header`.
std::vector<VariantRow> variantRows(const std::string& section, std::string_view header) {
    std::vector<VariantRow> rows;
    std::stringstream in(section);
    bool inTable = false;
    // The first cell must hold a backquoted value; the greedy second group keeps later cells
    // together. "| `x` | a | b |" gives value "x" and rest "a | b".
    static const std::regex row(R"(^\| `([^`]+)`[^|]*\| (.*) \|$)");
    for (std::string line; std::getline(in, line);) {
        if (!inTable) {
            inTable = line.rfind("| " + std::string(header), 0) == 0;
            continue;
        }
        // The first line without a leading bar ends the table, so a later table in the section is
        // not mixed in. The dashed line under the header passes this check but has no backquoted
        // value, so the pattern skips it.
        if (line.rfind("|", 0) != 0) break;
        std::smatch m;
        if (std::regex_match(line, m, row)) rows.push_back({m[1], m[2]});
    }
    return rows;
}

std::string withoutUnderscores(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
    return text;
}

std::string shoutedVariant(std::string text) {
    // Going through unsigned char keeps the argument in the range toupper is defined for, as a
    // plain char may be negative.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(BuildVariantsReadmeTest, AppModeTableNamesEachModeAsTheGameReadsIt) {
    const std::string section = readmeVariantsSection();
    ASSERT_FALSE(section.empty()) << "README.md has no \"## Build variants\" section";
    const auto accepted = acceptedByConfigure(VEYRA_ACCEPTED_APP_MODES);
    const std::vector<VariantRow> rows = variantRows(section, "App mode");
    std::set<AppMode> named;
    for (const VariantRow& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_TRUE(configureAccepts(accepted, r.value));
        const AppMode mode = AppModeConfig::parse(r.value);
        // Turning the parsed mode back into text exposes a row that only landed on the fallback:
        // an unknown name read as debug would give "AppMode.debug", not its own name.
        EXPECT_EQ(appModeText(mode), "AppMode." + r.value);
        named.insert(mode);
    }
    // Comparing whole sets makes a missing row fail, and also an empty table, for which the loop
    // above checks nothing.
    EXPECT_EQ(named, (std::set<AppMode>{AppMode::debug, AppMode::demo, AppMode::release}));
}

TEST(BuildVariantsReadmeTest, LaunchTableOpensTheRouteEachRowNames) {
    const std::string section = readmeVariantsSection();
    ASSERT_FALSE(section.empty()) << "README.md has no \"## Build variants\" section";
    const auto accepted = acceptedByConfigure(VEYRA_ACCEPTED_LAUNCH_SETTINGS);
    const std::vector<VariantRow> rows = variantRows(section, "Launch setting");
    // The delimiter "re" is needed because the pattern itself contains a closing parenthesis
    // followed by a quote, which would end a plain raw string.
    static const std::regex routeFirst(R"re(^"(/[a-z-]+)")re");
    std::set<LaunchSetting> named;
    for (const VariantRow& r : rows) {
        SCOPED_TRACE(r.value);
        const LaunchSetting setting = LaunchConfig::parse(r.value);
        std::smatch m;
        // A fatal check, since the next comparison reads the group this search fills.
        ASSERT_TRUE(std::regex_search(r.rest, m, routeFirst)) << r.rest;
        EXPECT_EQ(RouteTable::launchRoute(setting), m[1].str());
        named.insert(setting);
        // The section also promises any letter case and the spelling without underscores.
        for (const std::string& spelling : {r.value, withoutUnderscores(r.value), shoutedVariant(r.value)}) {
            EXPECT_TRUE(configureAccepts(accepted, spelling)) << spelling;
            EXPECT_EQ(LaunchConfig::parse(spelling), setting) << spelling;
        }
    }
    // The set counts distinct settings, so two rows that parse to the same one count once and
    // leave the total short.
    EXPECT_EQ(named.size(), 10u) << "every first screen the build can choose has a row";
}

TEST(BuildVariantsReadmeTest, CommandsUseValuesThatConfiguringAccepts) {
    const std::string section = readmeVariantsSection();
    ASSERT_FALSE(section.empty()) << "README.md has no \"## Build variants\" section";
    // Each pattern takes both ways of writing a setting, so "--app-mode demo" and
    // "-DAPP_MODE=demo" both capture "demo".
    const struct {
        const char* pattern;
        std::vector<std::string> accepted;
    } options[] = {
        {R"((?:--app-mode[ =]|-DAPP_MODE=)([A-Za-z_]+))", acceptedByConfigure(VEYRA_ACCEPTED_APP_MODES)},
        {R"((?:--launch[ =]|-DLAUNCH_SETTING=)([A-Za-z_]+))", acceptedByConfigure(VEYRA_ACCEPTED_LAUNCH_SETTINGS)},
    };
    for (const auto& option : options) {
        SCOPED_TRACE(option.pattern);
        // The regex needs a name of its own because the iterators below keep a pointer to it while
        // they run.
        const std::regex pattern(option.pattern);
        int found = 0;
        for (auto it = std::sregex_iterator(section.begin(), section.end(), pattern); it != std::sregex_iterator();
             ++it, ++found) {
            EXPECT_TRUE(configureAccepts(option.accepted, (*it)[1].str())) << (*it)[0].str();
        }
        // Without this count a section that shows no command at all would pass, as the loop would
        // have nothing to check.
        EXPECT_GT(found, 0) << "the section shows a command for each setting";
    }
}

// What configuring lets through must be what the game recognises: only "default"
// and "debug" may land on the fallbacks, which they name.
TEST(BuildVariantsReadmeTest, ConfiguringAcceptsOnlyTextsTheGameRecognises) {
    for (const std::string& text : acceptedByConfigure(VEYRA_ACCEPTED_LAUNCH_SETTINGS)) {
        SCOPED_TRACE(text);
        // Comparing two truth values checks both directions: "default" must give defaultFlow, and
        // every other accepted text must give something else.
        EXPECT_EQ(LaunchConfig::parse(text) == LaunchSetting::defaultFlow, text == "default");
    }
    for (const std::string& text : acceptedByConfigure(VEYRA_ACCEPTED_APP_MODES)) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AppModeConfig::parse(text) == AppMode::debug, text == "debug");
    }
    // The values this very build was configured with must be in the lists too.
    EXPECT_TRUE(configureAccepts(acceptedByConfigure(VEYRA_ACCEPTED_APP_MODES), VEYRA_APP_MODE));
    EXPECT_TRUE(configureAccepts(acceptedByConfigure(VEYRA_ACCEPTED_LAUNCH_SETTINGS), VEYRA_LAUNCH_SETTING));
}

}  // namespace
}  // namespace veyra
