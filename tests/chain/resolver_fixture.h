/*
 * Runs effect handlers on throwaway boards and compares both what they return and what they leave
 * behind. A case's setup places units and builds one link, run hands that link to the resolver
 * with the board's state, and the case's check looks at the board last. The log lines gathered on
 * the way let a check ask for an exact line.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/id_generator.h"
#include "chain/effect_resolver.h"
#include "chain_fixture.h"

namespace veyra::chaintest {

// A board with a resolver over it and a capture of its log lines.
struct ResolverBoard : Board {
    // clock, ids and resolver are initialised in declaration order and the later ones take the
    // earlier ones, so this order must stay.
    FakeClock clock;
    IdGenerator ids{clock};
    EffectResolver resolver{ids, clock};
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
        // A source unit brings its own card, so a case can give that card special settings;
        // without one the board's shared card is used.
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

// One handler run on a fresh board: `setup` places units and builds the link,
// `check` looks at the board afterwards.
struct HandlerCase {
    std::string label;
    std::function<ChainLink(ResolverBoard&)> setup;
    std::string message;
    std::string data;  // JSON text, "" for no data
    std::function<void(ResolverBoard&)> check = [](ResolverBoard&) {};
};

inline void runHandlerCases(const std::vector<HandlerCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResolverBoard b;
        ChainLink link = c.setup(b);
        EffectResolutionResult result = b.run(link);
        EXPECT_EQ(result.message, c.message);
        // Success follows from the message: rfind gives 0 just when the text starts with the
        // prefix, so a fizzle message expects false and other text expects true.
        EXPECT_EQ(result.success, c.message.rfind("Effect fizzled: ", 0) != 0);
        // The streamed dump is evaluated only on failure, which is when data holds a value.
        if (c.data.empty()) EXPECT_FALSE(result.data.has_value()) << result.data->dump();
        else if (result.data) EXPECT_EQ(result.data->dump(), parseJson(c.data).dump());
        else ADD_FAILURE() << "no data";
        c.check(b);
    }
}

inline Json j(const std::string& text) { return parseJson(text); }

}  // namespace veyra::chaintest
