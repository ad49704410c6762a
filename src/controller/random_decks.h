#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "model/card/card_model.h"

namespace veyra {

class RandomSource;

// Every match is dealt from the whole card catalogue: random champions and
// castles, and one random deck per side. The same random source drives every
// draw, so a seed gives the same match.

constexpr std::int64_t kMinDeckSize = 60;
constexpr std::int64_t kMaxDeckSize = 100;

// clamp(round(40 r³) + 60, 60, 100), halves away from zero: the cube leans
// deck sizes towards 60 (r = 0.5 gives 65).
std::int64_t biasedDeckSize(double r);
// biasedDeckSize of one uniform draw.
std::int64_t generateBiasedDeckSize(RandomSource& random);

// One deck over the catalogue (tokens left out): 60 % units with up to three
// copies of each, 25 % spells and the sockets' share with up to two, 5 %
// items with one each (kill-stack items first), then units topped up to 60
// cards, shuffled. A kind that runs short is not made up by the others.
// Prints the "[DeckBuilder]" summary line.
std::vector<CardPtr> buildDeck(const std::vector<CardPtr>& catalogue, RandomSource& random);

// Champions and castles of both sides. Castles are null when the catalogue
// has none (the set-up then uses each side's default castle).
struct MatchLeaders {
    CardPtr player1Champion;
    CardPtr player2Champion;
    CardPtr player1Castle;
    CardPtr player2Castle;
};

constexpr const char* kNoHeroCards = "No Hero cards found in card pool";

// Shuffles the heroes, then the castles; player 1 takes the first, player 2
// the second (the first again when there is only one). Throws
// std::runtime_error(kNoHeroCards) without a hero. Prints the picks.
MatchLeaders pickLeaders(const std::vector<CardPtr>& catalogue, RandomSource& random);

}  // namespace veyra
