#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"
#include "services/asset_bundle.h"

namespace veyra {

class LocalizationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Translations read from "<language>.json" files in a folder of the asset
// bundle. Nested objects give dotted keys: {"app": {"title": "…"}} holds
// "app.title". English is the only language and the fallback.
class Localization {
public:
    static constexpr const char* kDefaultFolder = "assets/i18n";
    static constexpr const char* kFallbackLanguage = "en";

    // The process-wide instance.
    static Localization& instance();

    // Loads the fallback language's file from a folder of the bundle; throws
    // LocalizationError naming the file and what was wrong with it.
    void initialize(const AssetBundle& bundle, const std::string& folder = kDefaultFolder);

    bool isInitialized() const { return initialized_; }
    const std::string& language() const { return language_; }
    std::vector<std::string> supportedLanguages() const { return {kFallbackLanguage}; }

    // The text for a key; a key without a translation is returned as it is.
    std::string tr(std::string_view key) const;
    bool has(std::string_view key) const;

    // Builds the key-to-text table of one translation document.
    static OrderedMap<std::string, std::string> flatten(const Json& document);

private:
    bool initialized_ = false;
    std::string language_ = kFallbackLanguage;
    OrderedMap<std::string, std::string> texts_;
};

}  // namespace veyra
