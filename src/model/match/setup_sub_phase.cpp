/*
 * Turns each setup step into its fixed text, bare or with the "SetupSubPhase." prefix; a value
 * outside the enum reads as "placeChampion".
 */
#include "model/match/setup_sub_phase.h"

namespace veyra {

std::string_view valueName(SetupSubPhase value) {
    switch (value) {
    case SetupSubPhase::placeChampion: return "placeChampion";
    case SetupSubPhase::placeCastle: return "placeCastle";
    case SetupSubPhase::complete: return "complete";
    }
    return "placeChampion";
}

std::string toString(SetupSubPhase value) { return "SetupSubPhase." + std::string(valueName(value)); }

}  // namespace veyra
