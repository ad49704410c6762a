#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// Reads the entries of a card effect's value during a match. Card data never
// stops a match: an entry of the wrong JSON kind counts as absent (so the
// handler's default applies) and is reported once through `reportWrongKind`
// with its key. Null counts as absent and is not reported.
//   number       integer or real, cut toward zero
//   wholeNumber  integer only
//   flag         on only for true
//   textList     keeps the text items of a list
//   numberTable  the numeric entries of a map, cut toward zero
class EffectValueReader {
public:
    EffectValueReader(const std::optional<Json>& value, std::function<void(const std::string& key)> reportWrongKind);

    bool isMap() const { return map_ != nullptr; }
    // The whole value as a whole number (a real or any other kind gives none).
    std::optional<std::int64_t> asWholeNumber() const;
    // Present and not null.
    bool has(std::string_view key) const;

    std::optional<std::int64_t> number(std::string_view key) const;
    std::optional<std::int64_t> wholeNumber(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    bool flag(std::string_view key) const;
    std::optional<std::vector<std::string>> textList(std::string_view key) const;
    OrderedMap<std::string, std::int64_t> numberTable(std::string_view key) const;
    // A map entry, carried unchanged.
    const Json* object(std::string_view key) const;
    // Any present, non-null entry.
    const Json* any(std::string_view key) const;

private:
    void wrongKind(std::string_view key) const;

    const Json* value_ = nullptr;
    const Json* map_ = nullptr;
    std::function<void(const std::string&)> report_;
};

}  // namespace veyra
