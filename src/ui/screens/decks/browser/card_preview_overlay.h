#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

#include "model/card/card_model.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace veyra {

class DeckDraft;
class PaintedButton;
class PlainLabel;

// Everything about one card over the deck builder's body: a dark scrim with a
// centred panel holding the card's header, its art, texts, cast cost, stats,
// effects and socket kind, and a footer with its copies in the deck and the
// buttons that close the overlay and add a copy.
//
// Made with a parent, it covers the parent and follows its size; the screen
// gives it the body under its app bar, so the app bar stays usable. It takes
// the keyboard focus whenever it is shown. Each way out (a tap on the scrim,
// Escape, the header's cross, the footer's "Close") calls onClose once; it
// does not delete itself, the screen decides when it goes. onClose runs inside
// the overlay's own event handlers, so an owner that drops the overlay then
// does it with deleteLater().
class CardPreviewOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr std::string_view kNoPortraitText = "No portrait";
    static constexpr std::string_view kTempArtText = "TEMP ART";
    static constexpr std::string_view kCastCostTitle = "CAST COST";
    static constexpr std::string_view kStatsTitle = "STATS";
    static constexpr std::string_view kAttackManifestsTitle = "ATTACK MANIFESTS";
    static constexpr std::string_view kDefenseManifestsTitle = "DEFENSE MANIFESTS";
    static constexpr std::string_view kEffectsTitle = "EFFECTS";
    static constexpr std::string_view kCloseText = "Close";
    static constexpr std::string_view kAddToDeckText = "Add to Deck";

    static constexpr int kMaxPanelWidth = 520;
    static constexpr int kMaxPanelHeight = 900;
    static constexpr int kPanelMargin = 24;
    static constexpr int kScrimPercent = 80;

    // `draft` null: no deck yet (no count line, "Add to Deck" enabled). The
    // controller replaces its draft on a new or loaded deck, so its owner
    // hands the overlay the controller's current draft on every change
    // (setDraft), before anything else can read it.
    CardPreviewOverlay(CardPtr card, const DeckDraft* draft, std::function<void()> onClose,
                       std::function<void()> onAdd, QWidget* parent = nullptr);
    ~CardPreviewOverlay() override;

    const CardPtr& card() const { return card_; }
    // The draft now in force (null: none), read into the footer at once.
    void setDraft(const DeckDraft* draft);
    // Rereads the copies of the card in the draft last given.
    void refresh();

    // The panel's rectangle within the overlay.
    QRect panelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestClose();
    void layoutPanel();

    CardPtr card_;
    const DeckDraft* draft_;
    std::function<void()> onClose_;
    std::function<void()> onAdd_;
    QWidget* panel_ = nullptr;
    QScrollArea* body_ = nullptr;
    PlainLabel* countLabel_ = nullptr;
    PaintedButton* addButton_ = nullptr;
    bool scrimPressed_ = false;
};

}  // namespace veyra
