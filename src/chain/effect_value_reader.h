#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/log_sink.h"
#include "base/ordered.h"

namespace veyra {

// Reads the entries of a card effect's value during a match. Card data never
// stops a match: an entry of the wrong JSON kind counts as absent (so the
// handler's default applies). Null counts as absent. Where a reading says so,
// the wrong kind is noted on the log, once, as
// "[<tag>] <card id>: ignored <key> of the wrong kind".
//   number         integer or real, cut toward zero (noted)
//   wholeNumber    integer only (noted)
//   text           a text (noted unless told to pass over quietly)
//   flag           on only for true (noted)
//   textList       keeps the text items of a list (noted when not a list)
//   onlyTextList   a list of texts only; any other item makes it absent (noted)
//   numberTable    the numeric entries of a map, cut toward zero (noted when
//                  not a map, unless told to pass over quietly)
//   anyAsText      any value as text: texts as they are, others as JSON
//   itemsAsText    each item of a list as anyAsText gives it; empty otherwise
class EffectValueReader {
public:
    // What a reading does with an entry of the wrong kind besides ignoring it.
    enum class WrongKind { noted, quiet };

    // `value` may be anything or nothing; only a map has entries. The log
    // sink must outlive the reader.
    EffectValueReader(const Json* value, std::string tag, std::string cardId, const LogSink& log);

    bool isMap() const { return map_ != nullptr; }
    // The whole value as a whole number (a real or any other kind gives none).
    std::optional<std::int64_t> asWholeNumber() const;
    // Present and not null.
    bool has(std::string_view key) const;

    std::optional<std::int64_t> number(std::string_view key) const;
    std::optional<std::int64_t> wholeNumber(std::string_view key) const;
    std::optional<std::string> text(std::string_view key, WrongKind wrongKind = WrongKind::noted) const;
    bool flag(std::string_view key) const;
    std::optional<std::vector<std::string>> textList(std::string_view key) const;
    std::optional<std::vector<std::string>> onlyTextList(std::string_view key) const;
    OrderedMap<std::string, std::int64_t> numberTable(std::string_view key,
                                                      WrongKind wrongKind = WrongKind::noted) const;
    std::optional<std::string> anyAsText(std::string_view key) const;
    std::vector<std::string> itemsAsText(std::string_view key) const;
    // A map entry, carried unchanged.
    const Json* object(std::string_view key) const;
    // Any present, non-null entry.
    const Json* any(std::string_view key) const;

    // Notes an entry of the wrong kind on the log.
    void ignored(std::string_view key) const;

private:
    const Json* value_ = nullptr;
    const Json* map_ = nullptr;
    std::string tag_;
    std::string cardId_;
    const LogSink& log_;
};

}  // namespace veyra
