#include "services/local_time_stamp.h"

#include <cstdio>

#include <QDateTime>

#include "base/numeric.h"

namespace veyra {

std::string localTimeStamp(std::int64_t microsSinceEpoch) {
    // Floor division so that times before the epoch still split correctly.
    const std::int64_t micros = nonNegativeMod(microsSinceEpoch, 1000);
    const std::int64_t millis = (microsSinceEpoch - micros) / 1000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    std::string text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    if (micros != 0) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%03d", static_cast<int>(micros));
        text += buffer;
    }
    return text;
}

}  // namespace veyra
