#pragma once

#include <QDir>

// Draws one portrait per AI personality file (assets/ai_personalities/*.json)
// to the file's character.appearance.portraitPath. Returns the number written,
// or -1 when a file could not be read or written.
int writePortraits(const QDir& root);
