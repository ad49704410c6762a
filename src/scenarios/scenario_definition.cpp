// The scenario records are plain aggregates; this unit keeps the header
// compiled on its own.
#include "scenarios/scenario_definition.h"
