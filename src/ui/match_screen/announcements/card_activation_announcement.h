#pragma once

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/match/card_activation.h"
#include "ui/kit/layers/announcement_overlay.h"
#include "ui/kit/paint/icons.h"

namespace veyra {

// The label, icon and colour of an activation type, by its place in
// CardActivationType's order.
struct ActivationTypeLook {
    QString label;
    IconId icon = IconId::plusCircle;
    std::uint32_t color = 0;

    bool operator==(const ActivationTypeLook&) const = default;
};
ActivationTypeLook activationTypeLook(CardActivationType type);

// The panel's scale, opacity and vertical offset (a share of the overlay's
// height) at a progress of the run (0..1): it rises and grows into place,
// holds, then lifts, shrinks and fades.
double activationScaleAt(double progress);
double activationOpacityAt(double progress);
double activationOffsetAt(double progress);

// "Row <r>, Col <c>" for a summon the viewer may see at its square; none for
// anything else.
std::optional<QString> activationTargetChip(const CardActivationDisplayInfo& info);

// Shows which card a player activates and how, in a dark panel over a dimmed
// screen, for the duration the host gives. It takes every tap until the host
// removes it, also after it has faded; it completes once (at its end or its
// removal). New inputs change what it draws, never its run.
class CardActivationAnnouncement : public AnnouncementOverlay {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "cardActivationAnnouncement";
    static constexpr double kPanelMaxWidth = 280;
    static constexpr double kCardWidth = 130;
    static constexpr double kCardHeight = 175;

    // The clock and pacer are the match's and must outlive the overlay.
    CardActivationAnnouncement(CardActivationDisplayInfo displayInfo, QString playerName,
                               Timeline::Duration duration, std::function<void()> onComplete, const Clock& clock,
                               const Pacer& pacer, QWidget* parent = nullptr);

    void setInputs(CardActivationDisplayInfo displayInfo, QString playerName);
    const CardActivationDisplayInfo& displayInfo() const { return displayInfo_; }
    const QString& playerName() const { return playerName_; }
    ActivationTypeLook typeLook() const { return activationTypeLook(displayInfo_.type); }
    std::optional<QString> targetChip() const { return activationTargetChip(displayInfo_); }
    double scale() const { return activationScaleAt(progress()); }
    double opacity() const { return activationOpacityAt(progress()); }
    // The backdrop's black alpha share: 0.54 of the panel's opacity.
    double backdropOpacity() const { return 0.54 * opacity(); }
    // The panel at full size, moved by the offset of this moment.
    QRectF panelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardActivationDisplayInfo displayInfo_;
    QString playerName_;
};

}  // namespace veyra
