/*
 * Reads and writes a card's picture record: the image path is required, a missing temporary flag
 * reads as false, and toJson writes both whatever their values, unlike artist and variant.
 */
#include "model/card/card_art.h"

namespace veyra {

CardArt CardArt::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

CardArt CardArt::fromJson(const JsonReader& r) {
    CardArt a;
    a.imagePath = r.requireString("imagePath");
    a.isTemp = r.getBool("isTemp", false);
    a.artist = r.optString("artist");
    a.variant = r.optString("variant");
    return a;
}

Json CardArt::toJson() const {
    Json out = Json::object();
    out["imagePath"] = imagePath;
    out["isTemp"] = isTemp;
    putOptional(out, "artist", artist);
    putOptional(out, "variant", variant);
    return out;
}

}  // namespace veyra
