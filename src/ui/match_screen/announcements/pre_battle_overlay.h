#pragma once

#include <QStringList>
#include <QPixmap>
#include <QRectF>
#include <array>
#include <functional>
#include <string>

#include "ai/ai_personality.h"
#include "ui/match_screen/announcements/pre_battle_look.h"
#include "ui/kit/layers/announcement_overlay.h"

namespace veyra {

class PlayerState;

// What the intro is given. The states are read when given, never kept.
struct PreBattleOverlayInputs {
    const PlayerState* player1State = nullptr;
    const PlayerState* player2State = nullptr;
    std::string player1Name;
    std::string player2Name;
    AIPersonalityPtr player1Personality;
    AIPersonalityPtr player2Personality;
    bool player1Human = false;
    bool player2Human = false;
    std::function<void()> onComplete;
};

// The versus screen that opens a match: on black, player 1's panel comes in
// from the left and player 2's from the right around a red VS emblem; they
// hold, then leave while the picture fades. It runs a fixed 6375 ms and
// completes once (at its end or its removal). It takes no input. Each
// panel's content is painted once per size into a picture; content taller
// than the panel is cut at the panel's bottom edge (nobody can scroll it).
class PreBattleOverlay : public AnnouncementOverlay {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "preBattleOverlay";
    static constexpr Timeline::Duration kDuration{6375};

    // The clock and pacer are the match's and must outlive the overlay.
    PreBattleOverlay(const PreBattleOverlayInputs& inputs, const Clock& clock, const Pacer& pacer,
                     QWidget* parent = nullptr);

    // New inputs change what it shows, not its run (the callback is kept).
    void setInputs(const PreBattleOverlayInputs& inputs);

    const PreBattleSideLook& sideLook(bool left) const { return looks_[left ? 0 : 1]; }
    double scaleFactor() const { return preBattleScale(size()); }
    PreBattleSizes sizes() const { return preBattleSizes(scaleFactor()); }
    double opacity() const { return preBattleOpacityAt(progress()); }
    // In pixels, scaled.
    double leftShift() const { return preBattleLeftShiftAt(progress()) * scaleFactor(); }
    double rightShift() const { return preBattleRightShiftAt(progress()) * scaleFactor(); }
    double vsScale() const { return preBattleVsScaleAt(progress()); }

    // A panel's box at rest, and the VS column.
    QRectF panelRect(bool left) const;
    QRectF vsColumnRect() const;
    // The card row's displays of a panel, in the panel's own coordinates.
    std::vector<QRectF> cardRects(bool left) const;
    // The lines a card's name is drawn in under a picture `width` wide.
    static QStringList cardNameLines(const QString& name, double width, const PreBattleSizes& s);
    // Pictures painted so far (a panel's picture is painted once per size).
    int panelPaintCount() const { return panelPaints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PanelLayout;
    PanelLayout layoutPanel(const PreBattleSideLook& look, const PreBattleSizes& sizes, double boxWidth) const;
    const QPixmap& panelPicture(bool left);
    void paintPanel(QPainter& painter, const QRectF& box, const PreBattleSideLook& look, const PreBattleSizes& sizes);
    void paintHumanPortrait(QPainter& painter, const QRectF& square, std::uint32_t primary,
                            const PreBattleSizes& sizes) const;
    void paintCardDisplay(QPainter& painter, const QRectF& area, const PreBattleCardLook& card,
                          std::uint32_t primary, const PreBattleSizes& sizes) const;
    void paintVsDivider(QPainter& painter, const QRectF& column, const PreBattleSizes& sizes) const;

    std::array<PreBattleSideLook, 2> looks_;
    std::array<QPixmap, 2> pictures_;
    int panelPaints_ = 0;
};

}  // namespace veyra
