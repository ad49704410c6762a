/*
 * Gives handlers typed access to the entries of a JSON effect value without throwing over a wrong
 * kind. Each keyed reading goes through one lookup that treats a missing map, a missing key and
 * null alike, then tests the kind and returns the value or an absent result. Readings that report
 * a mismatch share one logging helper. The reader only points at the JSON, so that value must
 * outlive it and any pointer it hands out.
 */
#include "chain/effect_value_reader.h"

namespace veyra {

namespace {

// Text is returned bare because dump() would add quotes and escapes; other kinds use their JSON
// form, so true becomes "true" and a list of 1 and 2 becomes "[1,2]".
std::string asText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

EffectValueReader::EffectValueReader(const Json* value, std::string tag, std::string cardId, const LogSink& log)
    : value_(value), tag_(std::move(tag)), cardId_(std::move(cardId)), log_(log) {
    // With a value that is not an object map_ stays null, so every keyed reading is absent, while
    // asWholeNumber still reads value_.
    if (value_ && value_->is_object()) map_ = value_;
}

std::optional<std::int64_t> EffectValueReader::asWholeNumber() const {
    if (!value_) return std::nullopt;
    return jsonStrictInteger(*value_);
}

const Json* EffectValueReader::any(std::string_view key) const {
    if (!map_) return nullptr;
    auto it = map_->find(key);
    if (it == map_->end() || it->is_null()) return nullptr;
    // Points into the caller's JSON, not at a copy.
    return &*it;
}

bool EffectValueReader::has(std::string_view key) const { return any(key) != nullptr; }

void EffectValueReader::ignored(std::string_view key) const {
    logLazy(log_, [&] { return "[" + tag_ + "] " + cardId_ + ": ignored " + std::string(key) + " of the wrong kind"; });
}

std::optional<std::int64_t> EffectValueReader::number(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    auto result = jsonInteger(*entry);
    if (!result) ignored(key);
    return result;
}

std::optional<std::int64_t> EffectValueReader::wholeNumber(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    auto result = jsonStrictInteger(*entry);
    if (!result) ignored(key);
    return result;
}

std::optional<std::string> EffectValueReader::text(std::string_view key, WrongKind wrongKind) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    if (!entry->is_string()) {
        if (wrongKind == WrongKind::noted) ignored(key);
        return std::nullopt;
    }
    return entry->get<std::string>();
}

bool EffectValueReader::flag(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return false;
    if (!entry->is_boolean()) {
        ignored(key);
        return false;
    }
    return entry->get<bool>();
}

std::optional<std::vector<std::string>> EffectValueReader::textList(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    if (!entry->is_array()) {
        ignored(key);
        return std::nullopt;
    }
    std::vector<std::string> items;
    // Items of other kinds are dropped silently: "a", 3, "b" gives "a" and "b". An empty list is
    // returned as present but empty, so a caller's value_or default does not apply.
    for (const auto& item : *entry)
        if (item.is_string()) items.push_back(item.get<std::string>());
    return items;
}

std::optional<std::vector<std::string>> EffectValueReader::onlyTextList(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    std::vector<std::string> items;
    if (entry->is_array()) {
        for (const auto& item : *entry) {
            // Stopping early leaves fewer items than entries, which the size test below turns into
            // absent: "a", 3, "b" stops at 1 of 3. An empty list passes as 0 of 0.
            if (!item.is_string()) break;
            items.push_back(item.get<std::string>());
        }
        if (items.size() == entry->size()) return items;
    }
    ignored(key);
    return std::nullopt;
}

OrderedMap<std::string, std::int64_t> EffectValueReader::numberTable(std::string_view key, WrongKind wrongKind) const {
    OrderedMap<std::string, std::int64_t> table;
    const Json* entry = any(key);
    if (!entry) return table;
    if (!entry->is_object()) {
        if (wrongKind == WrongKind::noted) ignored(key);
        return table;
    }
    // A non-numeric entry is skipped without a note; the others are kept.
    for (const auto& [name, item] : entry->items())
        if (auto amount = jsonInteger(item)) table.insert_or_assign(name, *amount);
    return table;
}

std::optional<std::string> EffectValueReader::anyAsText(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    return asText(*entry);
}

std::vector<std::string> EffectValueReader::itemsAsText(std::string_view key) const {
    std::vector<std::string> items;
    const Json* entry = any(key);
    if (!entry || !entry->is_array()) return items;
    // A null item inside the list is kept, as the text "null".
    for (const auto& item : *entry) items.push_back(asText(item));
    return items;
}

const Json* EffectValueReader::object(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return nullptr;
    if (!entry->is_object()) {
        ignored(key);
        return nullptr;
    }
    return entry;
}

}  // namespace veyra
