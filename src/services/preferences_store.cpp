/*
 * Keeps preferences as text in a QSettings INI file and parses them back strictly by kind. A read
 * checks that the key exists, goes through textOf, which insists on a string, and then parses; a
 * write turns its value into a string before QSettings sees it. A failed write shows up as an
 * exception in sync, not in the write methods.
 */
#include "services/preferences_store.h"

#include "base/numeric.h"

#include <charconv>
#include <cmath>

#include <QCoreApplication>
#include <QSettings>
#include <QVariant>

namespace veyra {
namespace {

std::string quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

}  // namespace

PreferencesStore::PreferencesStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QCoreApplication::organizationName(),
                                            QCoreApplication::applicationName())) {
    checkOpen();
}

PreferencesStore::PreferencesStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
    checkOpen();
}

// Defined here because unique_ptr needs the full QSettings type to delete it, and the header only
// forward-declares that class.
PreferencesStore::~PreferencesStore() = default;

// QSettings does not throw on an unreadable or malformed file; it records a status, which both
// constructors check here. A file that does not exist yet is no error.
void PreferencesStore::checkOpen() const {
    if (settings_->status() != QSettings::NoError) {
        throw PreferenceError("preferences store " + quoted(settings_->fileName()) + " cannot be read");
    }
}

QString PreferencesStore::fileName() const { return settings_->fileName(); }

QString PreferencesStore::textOf(const QString& key, const char* expected) const {
    const QVariant value = settings_->value(key);
    // An unquoted comma makes QSettings read a list: 17,5 arrives as two strings, not as one text.
    // Without this test toString would turn that list into an empty string.
    if (value.typeId() != QMetaType::QString) {
        throw PreferenceError(key.toStdString() + ": expected " + expected + ", found a value of type " +
                              std::string(value.typeName() ? value.typeName() : "unknown"));
    }
    return value.toString();
}

std::optional<double> PreferencesStore::readReal(const QString& key) const {
    if (!settings_->contains(key)) return std::nullopt;
    const QString text = textOf(key, "a real");
    const std::string s = text.trimmed().toStdString();
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use, so "50px" is caught by the end test.
    // It also accepts "inf" and "nan", which isfinite refuses.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        throw PreferenceError(key.toStdString() + ": expected a real, found " + quoted(text));
    }
    return value;
}

std::optional<bool> PreferencesStore::readBool(const QString& key) const {
    if (!settings_->contains(key)) return std::nullopt;
    const QString text = textOf(key, "a flag");
    // The match is exact: "True", "1" or a padded "true " throws.
    if (text == "true") return true;
    if (text == "false") return false;
    throw PreferenceError(key.toStdString() + ": expected a flag, found " + quoted(text));
}

std::optional<std::int64_t> PreferencesStore::readInt(const QString& key) const {
    if (!settings_->contains(key)) return std::nullopt;
    const QString text = textOf(key, "an integer");
    const std::string s = text.trimmed().toStdString();
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "3.0" stops at the point and is refused as not fully consumed; a number beyond 64 bits sets
    // ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        throw PreferenceError(key.toStdString() + ": expected an integer, found " + quoted(text));
    }
    return value;
}

std::optional<QString> PreferencesStore::readText(const QString& key) const {
    if (!settings_->contains(key)) return std::nullopt;
    return textOf(key, "a text");
}

QString PreferencesStore::realText(double value) {
    return QString::fromStdString(formatReal(value));
}

void PreferencesStore::writeReal(const QString& key, double value) {
    // Stored as a string, not as a double: QSettings can hand back the very variant it was given,
    // and textOf would refuse a double.
    settings_->setValue(key, realText(value));
}

void PreferencesStore::writeBool(const QString& key, bool value) {
    settings_->setValue(key, QString(value ? "true" : "false"));
}

void PreferencesStore::writeInt(const QString& key, std::int64_t value) {
    settings_->setValue(key, QString::number(value));
}

void PreferencesStore::writeText(const QString& key, const QString& text) { settings_->setValue(key, text); }

void PreferencesStore::sync() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        throw PreferenceError("preferences store " + quoted(settings_->fileName()) + " cannot be written");
    }
}

}  // namespace veyra
