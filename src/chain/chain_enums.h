#pragma once

#include <string>
#include <string_view>

namespace veyra {

// How fast an effect is; speed 2 and 3 are the fast speeds that windows offer.
enum class SpellSpeed { speed1, speed2, speed3 };

// What kind of effect an entry is. Only ever compared for identity.
enum class EffectType { ignition, triggerMandatory, triggerOptional, quick, counter, continuous, passive };

// What opened a response window. The indices are fixed; 5 to 7 are unused.
enum class ResponseTrigger { phaseStart = 0, phaseEnd = 1, summon = 2, attack = 3, spell = 4, damage = 8, death = 9 };

// Fixed points of a player's turn at which phase windows open; the odd indices
// are the start points.
enum class PhaseResponsePoint {
    drawPhaseEnd,
    standbyPhaseStart,
    standbyPhaseEnd,
    mainPhaseStart,
    mainPhaseEnd,
    endPhaseStart,
    endPhaseEnd,
};

// Value names ("speed2", "triggerMandatory", "death", "mainPhaseEnd").
std::string_view valueName(SpellSpeed value);
std::string_view valueName(EffectType value);
std::string_view valueName(ResponseTrigger value);
std::string_view valueName(PhaseResponsePoint value);

// Text forms: the enumeration name, a point and the value name.
std::string toString(SpellSpeed value);
std::string toString(EffectType value);
std::string toString(ResponseTrigger value);
std::string toString(PhaseResponsePoint value);

}  // namespace veyra
