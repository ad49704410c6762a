#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"
#include "services/app_mode_config.h"
#include "services/directory_asset_bundle.h"
#include "ui/views/art_image_cache.h"

// Small cards, units and a bundle with one good and one broken picture for
// the tests of the card and unit pictures.
namespace veyra::viewstest {

// The colour of the good picture: a plain fill the tests can find.
inline constexpr QRgb kArtColor = 0xFF00C000;
inline constexpr const char* kGoodArt = "assets/art/good.png";
inline constexpr const char* kBrokenArt = "assets/art/broken.png";
inline constexpr const char* kMissingArt = "assets/art/missing.png";

// A directory bundle over a temporary "assets/" folder holding art/good.png
// (8 x 8 of kArtColor) and art/broken.png (bytes that are no picture).
class ArtBundle {
public:
    ArtBundle() {
        const QString art = dir_.path() + "/art";
        QDir().mkpath(art);
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(QColor::fromRgba(kArtColor));
        image.save(art + "/good.png");
        QFile broken(art + "/broken.png");
        if (broken.open(QIODevice::WriteOnly)) broken.write("not a picture");
        bundle_.mount("assets/", dir_.path().toStdString());
    }
    const AssetBundle* bundle() const { return &bundle_; }

private:
    QTemporaryDir dir_;
    DirectoryAssetBundle bundle_;
};

// Points the developer folder at `folder` for one test in `mode`, and puts
// the mode back.
class ArtCacheDeveloperFolder {
public:
    ArtCacheDeveloperFolder(const QString& folder, AppMode mode) : mode_(AppModeConfig::current()) {
        qputenv(ArtImageCache::kDeveloperFolderVariable, folder.toUtf8());
        AppModeConfig::setCurrent(mode);
    }
    ~ArtCacheDeveloperFolder() {
        qunsetenv(ArtImageCache::kDeveloperFolderVariable);
        AppModeConfig::setCurrent(mode_);
    }
    ArtCacheDeveloperFolder(const ArtCacheDeveloperFolder&) = delete;
    ArtCacheDeveloperFolder& operator=(const ArtCacheDeveloperFolder&) = delete;

private:
    AppMode mode_;
};

inline std::shared_ptr<CardModel> makeCard(const std::string& id, const std::string& type,
                                           const std::string& karma = "neutral") {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = "Card " + id;
    card->type = type;
    card->karma = karma;
    card->cost = 3;
    card->rarity = "common";
    return card;
}

inline std::shared_ptr<CardModel> withArt(std::shared_ptr<CardModel> card, const std::string& path,
                                          bool isTemp = false) {
    card->art = CardArt{};
    card->art->imagePath = path;
    card->art->isTemp = isTemp;
    return card;
}

// A unit on the board with `hp` hit points and, when `atk` is given, one
// basic damage type "slash" of that base ATK.
inline UnitPtr makeUnit(CardPtr card, Player owner, UnitCategory category, std::int64_t hp,
                        std::optional<std::int64_t> atk = std::nullopt) {
    UnitOptions options;
    options.category = category;
    auto unit = std::make_shared<UnitOnBoard>(std::move(card), "u1", owner, Position{}, options);
    unit->currentHp = hp;
    unit->basicAttackManifests.clear();
    if (atk) {
        unit->basicAttackManifests = {"slash"};
        unit->setManifestAtk("slash", *atk);
    }
    return unit;
}

}  // namespace veyra::viewstest
