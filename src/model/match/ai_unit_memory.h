#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/board/position.h"

namespace veyra {

class UnitOnBoard;

// What one side's AI knows of one enemy piece: the live piece while it is in
// view, else its fog copy with a confidence that fades with time.
struct AIUnitMemory {
    std::shared_ptr<UnitOnBoard> unit;
    bool isVisible = false;
    Position position;         // current cell when visible, else last known
    double confidence = 1.0;  // 1.0 when visible, down to 0.1

    // "AIUnitMemory(<name> @ Position(r, c), VISIBLE)" or
    // "AIUnitMemory(<name> @ Position(r, c), FOGGED, <n>% conf)".
    std::string toString() const;
};

}  // namespace veyra
