#include "chain/effect_value_reader.h"


namespace veyra {

EffectValueReader::EffectValueReader(const std::optional<Json>& value,
                                     std::function<void(const std::string& key)> reportWrongKind)
    : value_(value ? &*value : nullptr), report_(std::move(reportWrongKind)) {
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
    return &*it;
}

bool EffectValueReader::has(std::string_view key) const { return any(key) != nullptr; }

void EffectValueReader::wrongKind(std::string_view key) const {
    if (report_) report_(std::string(key));
}

std::optional<std::int64_t> EffectValueReader::number(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    auto result = jsonInteger(*entry);
    if (!result) wrongKind(key);
    return result;
}

std::optional<std::int64_t> EffectValueReader::wholeNumber(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    auto result = jsonStrictInteger(*entry);
    if (!result) wrongKind(key);
    return result;
}

std::optional<std::string> EffectValueReader::text(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    if (!entry->is_string()) {
        wrongKind(key);
        return std::nullopt;
    }
    return entry->get<std::string>();
}

bool EffectValueReader::flag(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return false;
    if (!entry->is_boolean()) {
        wrongKind(key);
        return false;
    }
    return entry->get<bool>();
}

std::optional<std::vector<std::string>> EffectValueReader::textList(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return std::nullopt;
    if (!entry->is_array()) {
        wrongKind(key);
        return std::nullopt;
    }
    std::vector<std::string> items;
    for (const auto& item : *entry)
        if (item.is_string()) items.push_back(item.get<std::string>());
    return items;
}

OrderedMap<std::string, std::int64_t> EffectValueReader::numberTable(std::string_view key) const {
    OrderedMap<std::string, std::int64_t> table;
    const Json* entry = any(key);
    if (!entry) return table;
    if (!entry->is_object()) {
        wrongKind(key);
        return table;
    }
    for (const auto& [name, item] : entry->items())
        if (auto amount = jsonInteger(item)) table.insert_or_assign(name, *amount);
    return table;
}

const Json* EffectValueReader::object(std::string_view key) const {
    const Json* entry = any(key);
    if (!entry) return nullptr;
    if (!entry->is_object()) {
        wrongKind(key);
        return nullptr;
    }
    return entry;
}

}  // namespace veyra
