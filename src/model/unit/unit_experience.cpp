// Experience and levels of hero units.

#include <algorithm>

#include "base/numeric.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

// Cumulative EXP totals for a card without stats.
const std::vector<std::int64_t> kDefaultExpThresholds = {0, 10, 25, 50, 100};

// Castles are excluded even when flagged as hero units, and a card without stats does not level at
// all. Both canLevelUp and gainExp depend on this.
bool isLevellingHero(const CardModel& card) {
    return card.stats && card.stats->isHeroUnit && !card.stats->isCastle;
}

}  // namespace

std::vector<std::int64_t> UnitOnBoard::expThresholds() const {
    if (!card->stats) return kDefaultExpThresholds;
    const std::int64_t step = card->stats->expToLevel();
    std::vector<std::int64_t> out;
    // The entries are running totals rather than costs per level: a step of 10 gives 10, 20, 30
    // and so on, with kMaxUnitLevel entries.
    for (std::int64_t i = 0; i < kMaxUnitLevel; ++i) out.push_back((i + 1) * step);
    return out;
}

std::int64_t UnitOnBoard::expForNextLevel() const {
    // The 0 means there is no further level. Any experience of 0 or more would satisfy it, so
    // callers need canLevelUp first, as the loop in gainExp does.
    if (level >= kMaxUnitLevel) return 0;
    const auto thresholds = expThresholds();
    // The current level indexes the table; a level below 0 (bad card data)
    // reads the first entry rather than outside the table.
    const auto index = static_cast<std::size_t>(clampSafe(level, 0, static_cast<std::int64_t>(thresholds.size()) - 1));
    return thresholds[index];
}

bool UnitOnBoard::canLevelUp() const { return isLevellingHero(*card) && level < kMaxUnitLevel; }

bool UnitOnBoard::gainExp(std::int64_t amount) {
    if (!isLevellingHero(*card)) return false;
    exp += amount;
    bool gained = false;
    // One large gain can cross several thresholds. Experience is not spent on a level because the
    // thresholds are totals, and the loop ends since levelUp raises the level each time until
    // canLevelUp fails.
    while (canLevelUp() && exp >= expForNextLevel()) {
        levelUp();
        gained = true;
    }
    return gained;
}

void UnitOnBoard::levelUp() {
    // This check also guarantees that the card has stats, which the next line reads without
    // testing.
    if (!canLevelUp()) return;
    if (auto gains = card->stats->getGainsForLevel()) {
        for (const auto& [key, value] : *gains) {
            if (key == "hp") {
                // Both values rise together, so the maximum grows and a wounded unit keeps the
                // same number of missing hit points: 6 of 10 with a gain of 3 becomes 9 of 13.
                currentHp += value;
                permanentHpBonus += value;
            } else if (key == "atk") {
                atk += value;
            } else if (key == "def") {
                def += value;
            } else if (key == "speed") {
                speed += value;
            } else if (key == "move") {
                move += value;
            } else if (key == "visionRange") {
                visionRange += value;
            } else if (key.ends_with("Atk")) {
                // The three-letter suffix is cut to get the manifest name, so "fireAtk" with 2
                // adds 2 to "fire". The test is case-sensitive, and the plain "atk" key was
                // handled above.
                const std::string manifest = key.substr(0, key.size() - 3);
                setManifestAtk(manifest, getManifestAtk(manifest) + value);
            } else if (key.ends_with("Def")) {
                const std::string manifest = key.substr(0, key.size() - 3);
                setManifestDef(manifest, getManifestDef(manifest) + value);
            }
        }
    }
    // The level rises even when the card lists no gains for it.
    ++level;
}

std::int64_t UnitOnBoard::expValueOnKill() const {
    const bool hero = card->stats && card->stats->isHeroUnit;
    // A level 3 hero is worth 30, any other level 3 unit 15.
    return level * (hero ? 10 : 5);
}

}  // namespace veyra
