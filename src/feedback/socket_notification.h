#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "model/board/position.h"
#include "model/card/card_model.h"

namespace veyra {

// Colours of a socket notification by the card's karma ("white", "black",
// anything else; matched exactly). Colours are ARGB.
struct SocketNotificationStyle {
    static constexpr std::chrono::milliseconds kDuration{1500};

    std::uint32_t backgroundColor = 0;
    std::uint32_t borderColor = 0;
    std::uint32_t textColor = 0;
    // Life of a notification.
    std::chrono::milliseconds duration = kDuration;

    static SocketNotificationStyle forKarma(std::string_view karma);
    // The popup's own border and glow colours.
    static std::uint32_t karmaBorderColor(std::string_view karma);
    static std::uint32_t karmaGlowColor(std::string_view karma);

    friend bool operator==(const SocketNotificationStyle&, const SocketNotificationStyle&) = default;
};

// One triggered socket card shown over a board cell.
struct SocketNotificationEvent {
    // Id "<epoch ms>_socket_<card name>"; createdAt (microseconds since the
    // epoch) from `clock`.
    SocketNotificationEvent(std::string cardName, std::string karma, Position position,
                            std::optional<std::string> effectDescription = std::nullopt, CardPtr card = nullptr,
                            const Clock& clock = Clock::system());

    std::string id;
    std::string cardName;
    std::string karma;
    Position position;
    std::optional<std::string> effectDescription;
    // Gives the art, type and cost; may be null.
    CardPtr card;
    std::int64_t createdAt;

    SocketNotificationStyle style() const { return SocketNotificationStyle::forKarma(karma); }
    // "SocketNotificationEvent(<card name> at Position(3, 4))".
    std::string toString() const;
};

}  // namespace veyra
