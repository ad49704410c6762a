#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "chain/effect_resolver.h"
#include "chain_fixture.h"

namespace veyra::chaintest {

// A board with a resolver over it and a capture of its log lines.
struct ResolverBoard : Board {
    FakeClock clock;
    IdGenerator ids{clock};
    EffectResolver resolver{ids};
    std::vector<std::string> lines;
    CardPtr sourceCard = makeCard("src_card", "Source Card");

    ResolverBoard() {
        resolver.onLog = [this](const std::string& line) { lines.push_back(line); };
    }

    // A link of player 1 (unless told otherwise) for the keyword.
    ChainLink link(const std::string& action, std::optional<Json> value = std::nullopt, UnitPtr target = nullptr,
                   UnitPtr source = nullptr, std::optional<EventContext> context = std::nullopt,
                   Player player = Player::player1) {
        auto effect = std::make_shared<ActivatableEffect>();
        effect->id = "effect_" + action;
        effect->name = "Source Card - " + action;
        effect->sourceCard = source ? source->card : sourceCard;
        effect->sourceUnit = source;
        effect->owner = player;
        effect->trigger = "on_summon";
        effect->action = action;
        effect->value = std::move(value);
        return ChainLink{.number = 1, .effect = effect, .player = player, .targetUnit = target,
                         .contextData = std::move(context), .negated = false};
    }

    EffectResolutionResult run(const ChainLink& l) { return resolver.resolve(l, *state); }

    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace veyra::chaintest
