#include "ui/screen_lifetime.h"

#include <QWidget>

namespace veyra {

ScreenLifetime::ScreenLifetime(QWidget* page)
    : QObject(page), lifetime_(std::make_unique<MatchLifetime>()), token_(lifetime_->token()) {}

ScreenLifetime::~ScreenLifetime() = default;

// A MatchLifetime ends its token when it is destroyed, and a reset would hand
// out a fresh, living one: destroying it keeps the ended token for good.
void ScreenLifetime::end() { lifetime_.reset(); }

void ScreenLifetime::endAllWithin(QWidget* page) {
    if (!page) return;
    for (ScreenLifetime* lifetime : page->findChildren<ScreenLifetime*>()) lifetime->end();
}

}  // namespace veyra
