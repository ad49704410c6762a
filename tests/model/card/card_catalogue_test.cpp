/*
 * Checks that a card catalogue holds one shared card per id, whether cards arrive through the
 * constructor or through add. The first card with an id wins, and later duplicates and null
 * pointers are left out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/card/card_catalogue.h"

namespace veyra {
namespace {

CardPtr catalogueCard(const std::string& id, const std::string& name, const std::string& rarity = "common") {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = name;
    card->rarity = rarity;
    return card;
}

TEST(CardCatalogueTest, OneIdIsOneCardPointerInInsertionOrder) {
    const CardPtr knight = catalogueCard("unit_knight", "Knight");
    const CardPtr imp = catalogueCard("token_imp", "Imp", "token");
    const CardPtr knightAgain = catalogueCard("unit_knight", "Second Knight");
    // Four pointers go in and two stay: knightAgain repeats an id and the last one is null.
    const CardCatalogue catalogue({knight, imp, knightAgain, nullptr});

    // Two look-ups of one id give the very same object, the first one added.
    EXPECT_EQ(catalogue.find("unit_knight"), catalogue.find("unit_knight"));
    EXPECT_EQ(catalogue.find("unit_knight"), knight);
    EXPECT_EQ(catalogue.find("unit_ghost"), nullptr);
    EXPECT_FALSE(catalogue.contains("unit_ghost"));
    // Asserted, so a wrong size stops the test before the indexing below.
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue.all()[0], knight);
    EXPECT_EQ(catalogue.all()[1], imp);
    // Only imp was built with rarity "token"; knight keeps the helper's default "common".
    EXPECT_EQ(catalogue.tokens(), std::vector<CardPtr>{imp});
}

TEST(CardCatalogueTest, AddRefusesAKnownIdAndNull) {
    CardCatalogue catalogue;
    EXPECT_TRUE(catalogue.empty());
    EXPECT_TRUE(catalogue.add(catalogueCard("spell_fire", "Fire")));
    EXPECT_FALSE(catalogue.add(catalogueCard("spell_fire", "Other Fire")));
    EXPECT_FALSE(catalogue.add(nullptr));
    // The refused add must leave the stored card as it was, not overwrite it.
    EXPECT_EQ(catalogue.find("spell_fire")->name, "Fire");
}

}  // namespace
}  // namespace veyra
