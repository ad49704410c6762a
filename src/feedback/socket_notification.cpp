/*
 * Maps a karma string to fixed colours and builds the record of one shown socket card. The three
 * lookups test the same two names and give a grey-blue set for any other string. The border values
 * appear in both forKarma and karmaBorderColor, so a change to one needs the same change in the
 * other.
 */
#include "feedback/socket_notification.h"

#include <utility>

namespace veyra {

SocketNotificationStyle SocketNotificationStyle::forKarma(std::string_view karma) {
    if (karma == "white") return {0xE6FFFFFF, 0xFFFFD700, 0xFF2C1810};
    if (karma == "black") return {0xE61A0A2E, 0xFF8B00FF, 0xFFE6E6FA};
    return {0xE62C2C3C, 0xFF6B8E9F, 0xFFE0E8F0};
}

std::uint32_t SocketNotificationStyle::karmaBorderColor(std::string_view karma) {
    if (karma == "white") return 0xFFFFD700;
    if (karma == "black") return 0xFF8B00FF;
    return 0xFF6B8E9F;
}

// The border's RGB with alpha 0xAA, which is 170 of 255 or about two thirds opaque.
std::uint32_t SocketNotificationStyle::karmaGlowColor(std::string_view karma) {
    if (karma == "white") return 0xAAFFD700;
    if (karma == "black") return 0xAA8B00FF;
    return 0xAA6B8E9F;
}

// The id is declared first in the struct, so it is built before cardName is moved into its member;
// declaring it later would read a moved-from string. The clock is read twice, so createdAt can
// fall in a later millisecond than the id.
SocketNotificationEvent::SocketNotificationEvent(std::string cardName, std::string karma, Position position,
                                                 std::optional<std::string> effectDescription, CardPtr card,
                                                 const Clock& clock)
    : id(std::to_string(clock.nowMillis()) + "_socket_" + cardName),
      cardName(std::move(cardName)),
      karma(std::move(karma)),
      position(position),
      effectDescription(std::move(effectDescription)),
      card(std::move(card)),
      createdAt(clock.nowMicros()) {}

std::string SocketNotificationEvent::toString() const {
    return "SocketNotificationEvent(" + cardName + " at " + position.toString() + ")";
}

}  // namespace veyra
