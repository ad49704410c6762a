#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <QString>

class QSettings;

namespace veyra {

// A stored preference that cannot be read as asked (wrong kind of value), or a
// store that cannot be opened or written.
class PreferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player's key-value preferences, an INI file in the platform's app-data
// folder (named after the application's organisation and name).
//
// Values keep their kind in the text: reals always carry a decimal point or an
// exponent ("50.0"), integers never do ("3"), flags are "true" or "false". A read
// of one kind refuses a value of another, naming the key, except that a real
// read takes an integer ("60", as a person may write it by hand) as that real.
class PreferencesStore {
public:
    // The platform's store for this application.
    PreferencesStore();
    // A store in the given INI file (tests use a temporary one).
    explicit PreferencesStore(const QString& iniPath);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Absent keys give nullopt; a value of another kind throws PreferenceError.
    std::optional<double> readReal(const QString& key) const;
    std::optional<bool> readBool(const QString& key) const;
    std::optional<std::int64_t> readInt(const QString& key) const;
    std::optional<QString> readText(const QString& key) const;

    void writeReal(const QString& key, double value);
    void writeBool(const QString& key, bool value);
    void writeInt(const QString& key, std::int64_t value);
    // Writes raw text, e.g. to plant a damaged value in tests.
    void writeText(const QString& key, const QString& text);

    // Flushes to disk; throws PreferenceError when the file cannot be written.
    void sync();

    QString fileName() const;

    // Text forms of the value kinds.
    static QString realText(double value);

private:
    void checkOpen() const;
    QString textOf(const QString& key, const char* expected) const;

    std::unique_ptr<QSettings> settings_;
};

}  // namespace veyra
