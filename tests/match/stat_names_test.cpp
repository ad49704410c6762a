/*
 * Checks formatStatName against a table: five damage types joined to Atk or Def get a readable
 * label, and other keys come back unchanged.
 */
#include <gtest/gtest.h>

#include "match/stat_names.h"

namespace veyra {
namespace {

TEST(StatNamesTest, DamageTypeKeysGetLabelsAndOtherKeysStayRaw) {
    // crushAtk has a known ending but an unlisted first part, so the ending alone earns no label.
    const std::pair<const char*, const char*> cases[] = {
        {"slashAtk", "Slash ATK"},
        {"stabAtk", "Stab ATK"},
        {"strikeAtk", "Strike ATK"},
        {"shockAtk", "Shock ATK"},
        {"magicAtk", "Magic ATK"},
        {"slashDef", "Slash DEF"},
        {"stabDef", "Stab DEF"},
        {"strikeDef", "Strike DEF"},
        {"shockDef", "Shock DEF"},
        {"magicDef", "Magic DEF"},
        {"atk", "atk"},
        {"crushAtk", "crushAtk"},
        {"", ""},
    };
    for (const auto& [key, label] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(formatStatName(key), label);
    }
}

}  // namespace
}  // namespace veyra
