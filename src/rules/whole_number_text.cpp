#include "rules/whole_number_text.h"

#include "model/card/card_effect.h"

namespace veyra {

std::optional<std::int64_t> wholeNumberFromText(const std::string& text) {
    // The card effect's own reading of a text amount, so both agree exactly.
    CardEffect probe;
    probe.value = Json(text);
    return probe.effectiveIntValue();
}

}  // namespace veyra
