#pragma once

#include <QPointF>
#include <string>

// What the story views are told about the characters on stage.
namespace veyra {

// Stage slots, left to right.
enum class CharacterPosition { farLeft, left, center, right, farRight };

// One character on stage, as the character layer draws it.
struct CharacterDisplayConfig {
    std::string name{};
    std::string expression{};
    CharacterPosition position = CharacterPosition::center;
    bool isSpeaking = false;
    double scale = 1;
    QPointF offset{};

    CharacterDisplayConfig withSpeaking(bool speaking) const {
        CharacterDisplayConfig copy = *this;
        copy.isSpeaking = speaking;
        return copy;
    }
    bool operator==(const CharacterDisplayConfig&) const = default;
};

// How one backdrop gives way to the next.
enum class BackgroundTransition { fade };

}  // namespace veyra
