#include "services/localization.h"

namespace veyra {
namespace {

void flattenInto(const Json& node, const std::string& prefix, OrderedMap<std::string, std::string>& out) {
    for (const auto& [key, value] : node.items()) {
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        if (value.is_object()) {
            flattenInto(value, path, out);
        } else if (value.is_string()) {
            out[path] = value.get<std::string>();
        } else {
            throw JsonFormatError("$." + path, "expected string or object, got " + jsonKindName(value));
        }
    }
}

}  // namespace

Localization& Localization::instance() {
    static Localization localization;
    return localization;
}

OrderedMap<std::string, std::string> Localization::flatten(const Json& document) {
    if (!document.is_object()) throw JsonFormatError("$", "expected object, got " + jsonKindName(document));
    OrderedMap<std::string, std::string> out;
    flattenInto(document, "", out);
    return out;
}

void Localization::initialize(const AssetBundle& bundle, const std::string& folder) {
    const std::string path = folder + "/" + kFallbackLanguage + ".json";
    std::string text;
    try {
        text = bundle.readText(path);
    } catch (const AssetError& e) {
        throw LocalizationError("cannot read translation file " + path + ": " + e.what());
    }
    try {
        texts_ = flatten(parseJson(text));
    } catch (const JsonFormatError& e) {
        throw LocalizationError("translation file " + path + ": " + e.what());
    }
    language_ = kFallbackLanguage;
    initialized_ = true;
}

std::string Localization::tr(std::string_view key) const {
    auto it = texts_.find(std::string(key));
    return it == texts_.end() ? std::string(key) : it->second;
}

bool Localization::has(std::string_view key) const { return texts_.find(std::string(key)) != texts_.end(); }

}  // namespace veyra
