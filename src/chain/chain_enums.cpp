/*
 * Spells out enumeration values as text. The valueName overloads return views of string literals,
 * which stay valid for the whole run, and the toString overloads put the enumeration's name in
 * front of them in a newly built string.
 */
#include "chain/chain_enums.h"

namespace veyra {

// The switch has no default, so compilers that check switches over enumerations can point out a
// value that was added without a name here.
std::string_view valueName(SpellSpeed value) {
    switch (value) {
        case SpellSpeed::speed1: return "speed1";
        case SpellSpeed::speed2: return "speed2";
        case SpellSpeed::speed3: return "speed3";
    }
    // Reached only by a number cast to the type that matches no enumerator. Without this return
    // such a value would run off the end of the function, which is undefined behaviour.
    return "speed1";
}

std::string_view valueName(EffectType value) {
    switch (value) {
        case EffectType::ignition: return "ignition";
        case EffectType::triggerMandatory: return "triggerMandatory";
        case EffectType::triggerOptional: return "triggerOptional";
        case EffectType::quick: return "quick";
        case EffectType::counter: return "counter";
        case EffectType::continuous: return "continuous";
        case EffectType::passive: return "passive";
    }
    return "passive";
}

std::string_view valueName(ResponseTrigger value) {
    switch (value) {
        case ResponseTrigger::phaseStart: return "phaseStart";
        case ResponseTrigger::phaseEnd: return "phaseEnd";
        case ResponseTrigger::summon: return "summon";
        case ResponseTrigger::attack: return "attack";
        case ResponseTrigger::spell: return "spell";
        case ResponseTrigger::damage: return "damage";
        case ResponseTrigger::death: return "death";
    }
    // The gap in the numbering ends up here: a ResponseTrigger cast from 6 reads as phaseStart.
    return "phaseStart";
}

std::string_view valueName(PhaseResponsePoint value) {
    switch (value) {
        case PhaseResponsePoint::drawPhaseEnd: return "drawPhaseEnd";
        case PhaseResponsePoint::standbyPhaseStart: return "standbyPhaseStart";
        case PhaseResponsePoint::standbyPhaseEnd: return "standbyPhaseEnd";
        case PhaseResponsePoint::mainPhaseStart: return "mainPhaseStart";
        case PhaseResponsePoint::mainPhaseEnd: return "mainPhaseEnd";
        case PhaseResponsePoint::endPhaseStart: return "endPhaseStart";
        case PhaseResponsePoint::endPhaseEnd: return "endPhaseEnd";
    }
    return "drawPhaseEnd";
}

// The view is copied into a std::string first because a literal and a string_view cannot be joined
// with +.
std::string toString(SpellSpeed value) { return "SpellSpeed." + std::string(valueName(value)); }
std::string toString(EffectType value) { return "EffectType." + std::string(valueName(value)); }
std::string toString(ResponseTrigger value) { return "ResponseTrigger." + std::string(valueName(value)); }
std::string toString(PhaseResponsePoint value) { return "PhaseResponsePoint." + std::string(valueName(value)); }

}  // namespace veyra
