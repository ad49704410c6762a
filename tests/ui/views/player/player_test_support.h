#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "ai/ai_personality.h"
#include "model/card/card_model.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "services/directory_asset_bundle.h"

// Small personalities, cards, player states and a bundle of portraits for the
// tests of the player column and the card dialogs.
namespace veyra::playertest {

inline AIPersonalityPtr makePersonality(const std::string& name, const std::string& title,
                                        const std::string& portraitPath = "", const std::string& primary = "#102030",
                                        const std::string& accent = "#FFFFFF", bool isTemp = false) {
    auto personality = std::make_shared<AIPersonality>();
    personality->id = "test";
    personality->character.name = name;
    personality->character.title = title;
    personality->character.appearance.portraitPath = portraitPath;
    personality->character.appearance.primaryColor = primary;
    personality->character.appearance.accentColor = accent;
    personality->character.appearance.isTemp = isTemp;
    return personality;
}

// A directory bundle over a temporary "assets/" folder with portraits/
// green.png (8 x 8 of 0xFF00C000), broken.png and broken.svg (no pictures),
// pink.svg (a square filled 0xFFFF0080) and upper.SVG (a PNG under an upper
// case SVG name).
class PortraitBundle {
public:
    PortraitBundle() {
        const QString folder = dir_.path() + "/portraits";
        QDir().mkpath(folder);
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(QColor(0, 0xC0, 0));
        image.save(folder + "/green.png");
        image.save(folder + "/upper.SVG", "PNG");
        write(folder + "/broken.png", "not a picture");
        write(folder + "/broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' <<<");
        write(folder + "/pink.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
              "<rect width='10' height='10' fill='#FF0080'/></svg>");
        bundle_.mount("assets/", dir_.path().toStdString());
    }
    const AssetBundle* bundle() const { return &bundle_; }
    QString path() const { return dir_.path(); }

private:
    static void write(const QString& path, const char* bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    QTemporaryDir dir_;
    DirectoryAssetBundle bundle_;
};

inline std::shared_ptr<CardModel> makeCard(const std::string& id, const std::string& type,
                                           const std::string& karma = "neutral", std::int64_t cost = 3) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = "Card " + id;
    card->type = type;
    card->karma = karma;
    card->cost = cost;
    card->rarity = "common";
    card->cardNumber = "001";
    return card;
}

inline std::shared_ptr<CardModel> withStats(std::shared_ptr<CardModel> card, std::int64_t hp,
                                            std::optional<std::int64_t> atk = std::nullopt,
                                            std::optional<std::int64_t> def = std::nullopt) {
    card->stats = CardStats{};
    card->stats->hp = hp;
    card->stats->atk = atk;
    card->stats->def = def;
    return card;
}

inline std::shared_ptr<CardModel> socketCard(const std::string& id, std::optional<bool> oneShot) {
    auto card = makeCard(id, kCardTypeSocket);
    if (oneShot) {
        card->socketConfig = VeyraSocketConfig{};
        card->socketConfig->oneShot = *oneShot;
    }
    return card;
}

// A player state named `name` with a champion card of 20 hp and a castle
// card of 30 hp, nothing placed, and an empty deck.
inline std::shared_ptr<PlayerState> makePlayer(const std::string& name, Player player = Player::player1) {
    auto champion = withStats(makeCard("champion", kCardTypeUnit), 20);
    auto castle = withStats(makeCard("castle", kCardTypeUnit), 30);
    return std::make_shared<PlayerState>(player, name, champion, castle, std::vector<CardPtr>{});
}

// Sets `card` into the player's slot as the match does (through the hand).
inline std::shared_ptr<SocketedCard> setSocket(PlayerState& player, int slot, CardPtr card, bool faceUp = false) {
    player.hand.push_back(card);
    player.socketCard(card, slot, 1, faceUp);
    return player.socketSlots[static_cast<std::size_t>(slot)];
}

// A unit of the card with `hp` current hit points.
inline std::shared_ptr<UnitOnBoard> makeUnitWithHp(CardPtr card, Player owner, std::int64_t hp) {
    UnitOptions options;
    auto unit = std::make_shared<UnitOnBoard>(std::move(card), "u", owner, Position{}, options);
    unit->currentHp = hp;
    return unit;
}

}  // namespace veyra::playertest
