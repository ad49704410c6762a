#pragma once

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/board/board_enums.h"
#include "ui/kit/layers/announcement_overlay.h"
#include "ui/kit/paint/icons.h"

namespace veyra {

class AnimationConfig;

// The look of one phase's announcement card.
struct PhaseDisplayInfo {
    QString title;
    IconId icon = IconId::info;
    std::uint32_t primaryColor = 0;
    std::uint32_t secondaryColor = 0;
    std::uint32_t accentColor = 0;
    // Absent for the end of the match.
    std::optional<QString> subtitle;

    bool operator==(const PhaseDisplayInfo&) const = default;
};
PhaseDisplayInfo phaseDisplayInfo(GamePhase phase);

// The card's opacity and scale at a progress of the run (0..1): it pops in
// past full size, settles, holds, and shrinks as it fades.
double phaseAnnouncementOpacityAt(double progress);
double phaseAnnouncementScaleAt(double progress);

// Tells the players that the match entered a new phase: a card in the
// phase's colours pops in at the centre, holds and fades, then the overlay
// completes (once, at the end or at its removal). Input passes through to
// the board beneath. After the end it stays, invisible, at the end values
// until the host drops it.
class PhaseAnnouncementOverlay : public AnnouncementOverlay {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "phaseAnnouncement";

    // The run's length is read from `config` here, once: a speed change later
    // only affects the next announcement. The clock and pacer are the
    // match's and must outlive the overlay.
    PhaseAnnouncementOverlay(GamePhase phase, std::function<void()> onComplete, const Clock& clock,
                             const Pacer& pacer, const AnimationConfig& config, QWidget* parent = nullptr);

    GamePhase phase() const { return phase_; }
    const PhaseDisplayInfo& info() const { return info_; }
    double opacity() const { return phaseAnnouncementOpacityAt(progress()); }
    double scale() const { return phaseAnnouncementScaleAt(progress()); }
    // The card at full size, centred in the overlay.
    QRectF cardRect() const;
    // The card with its shadow at the largest it grows to: a frame of the
    // run repaints only that, not the screen beneath the whole overlay.
    QRect frameArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GamePhase phase_;
    PhaseDisplayInfo info_;
};

}  // namespace veyra
