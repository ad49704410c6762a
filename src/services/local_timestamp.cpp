#include "services/local_timestamp.h"

#include <cstdio>

#include <QDate>
#include <QDateTime>

#include "base/numeric.h"

namespace veyra {

namespace {

// The digits text[at, at + count) as a number, or -1 when any is not a digit.
std::int64_t digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string localIsoTimestamp(std::int64_t microsSinceEpoch) {
    return LocalDateTime::fromMicros(microsSinceEpoch).toString();
}

LocalDateTime LocalDateTime::fromMicros(std::int64_t microsSinceEpoch) {
    const std::int64_t micro = nonNegativeMod(microsSinceEpoch, 1000);
    const std::int64_t millis = (microsSinceEpoch - micro) / 1000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    const QDate date = local.date();
    const QTime time = local.time();
    return LocalDateTime{date.year(), date.month(), date.day(),  time.hour(),
                         time.minute(), time.second(), time.msec() * 1000 + micro};
}

std::int64_t LocalDateTime::toMicros() const {
    const QDateTime local(QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)),
                          QTime(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second),
                                static_cast<int>(microsecond / 1000)),
                          Qt::LocalTime);
    return local.toMSecsSinceEpoch() * 1000 + microsecond % 1000;
}

std::string LocalDateTime::toString() const {
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(hour),
                  static_cast<long long>(minute), static_cast<long long>(second),
                  static_cast<long long>(microsecond / 1000));
    std::string out = text;
    if (microsecond % 1000 != 0) {
        std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(microsecond % 1000));
        out += text;
    }
    return out;
}

std::optional<LocalDateTime> parseLocalIsoTimestamp(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss[.zzz[uuu]]
    if (text.size() != 19 && text.size() != 23 && text.size() != 26) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
    LocalDateTime t;
    t.year = digitsAt(text, 0, 4);
    t.month = digitsAt(text, 5, 2);
    t.day = digitsAt(text, 8, 2);
    t.hour = digitsAt(text, 11, 2);
    t.minute = digitsAt(text, 14, 2);
    t.second = digitsAt(text, 17, 2);
    if (text.size() > 19) {
        if (text[19] != '.') return std::nullopt;
        const std::int64_t fraction = digitsAt(text, 20, text.size() - 20);
        if (fraction < 0) return std::nullopt;
        t.microsecond = text.size() == 23 ? fraction * 1000 : fraction;
    }
    if (t.year < 0 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0) return std::nullopt;
    if (!QDate(static_cast<int>(t.year), static_cast<int>(t.month), static_cast<int>(t.day)).isValid())
        return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

}  // namespace veyra
