#pragma once

#include <memory>

#include <QObject>

#include "async/match_lifetime.h"

class QWidget;

namespace veyra {

// The life of one screen on the navigator: from its making until the
// navigator starts removing it (popped or replaced), or its destruction at
// the latest. Every delayed step of a screen waits through the pacer with
// token(), so the steps of a removed screen unwind (GameReset) and touch
// nothing. A leaving page may still paint and animate; only its steps stop.
//
// A QObject child of its page: the page's destruction ends it.
class ScreenLifetime : public QObject {
    Q_OBJECT
public:
    explicit ScreenLifetime(QWidget* page);
    ~ScreenLifetime() override;

    // The same token for the whole life; ended once end() ran.
    LifetimeToken token() const { return token_; }
    // "Still shown": this lifetime has not ended.
    bool isShown() const { return token_.isAlive(); }
    // Ends the lifetime; later calls do nothing.
    void end();

    // Ends every screen lifetime within `page` (the navigator calls it when
    // it starts removing the page).
    static void endAllWithin(QWidget* page);

private:
    std::unique_ptr<MatchLifetime> lifetime_;
    LifetimeToken token_;
};

}  // namespace veyra
