#include "services/local_timestamp.h"

#include <cstdio>

#include <QDateTime>

#include "base/numeric.h"

namespace veyra {

std::string localIsoTimestamp(std::int64_t microsSinceEpoch) {
    const std::int64_t micro = nonNegativeMod(microsSinceEpoch, 1000);
    const std::int64_t millis = (microsSinceEpoch - micro) / 1000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    std::string text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    if (micro != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(micro));
        text += digits;
    }
    return text;
}

}  // namespace veyra
