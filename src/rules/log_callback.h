#pragma once

// The rule systems take the match's sink type from base.
#include "base/log_sink.h"
