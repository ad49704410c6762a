// Saves a benchmark's frame as a picture when VEYRA_BENCH_GRAB names a
// folder: `<folder>/<name>.png`, for comparing the pixels of two builds.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>

namespace veyra::bench {

inline void grabFrame(const QImage& image, const char* name) {
    const char* folder = std::getenv("VEYRA_BENCH_GRAB");
    if (!folder || !*folder) return;
    image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

}  // namespace veyra::bench
