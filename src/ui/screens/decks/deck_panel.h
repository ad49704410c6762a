#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace veyra {

class CastleSelection;
class Clock;
class DeckBox;
class DeckBuilderController;
class DeckDraft;
class DeckList;
class DeckStats;
class HeroSelection;
class IconBox;
class Pacer;
class PlainLabel;

// The header of the deck panel: "Your Deck" with the size badge, the
// validity line, and the first error.
class DeckPanelHeader : public QWidget {
    Q_OBJECT
public:
    explicit DeckPanelHeader(QWidget* parent = nullptr);
    void refresh(const DeckDraft& draft);

    QString badgeText() const;
    std::uint32_t badgeColor() const { return badgeColor_; }
    QString statusText() const;
    // Empty when not shown.
    QString warningText() const;
    QString firstErrorText() const;
    bool showsErrorBox() const;
    bool isValidLook() const { return valid_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlainLabel* badge_;
    std::uint32_t badgeColor_ = 0;
    IconBox* statusIcon_;
    PlainLabel* status_;
    PlainLabel* warning_;
    DeckBox* errorBox_;
    PlainLabel* error_;
    bool valid_ = false;
};

// The deck half of the deck builder: a progress indicator until there is a
// draft, then the header over a scrolling column of the champion and castle
// selectors, the statistics and the card list.
class DeckPanel : public QWidget {
    Q_OBJECT
public:
    DeckPanel(DeckBuilderController& controller, const Clock& clock, const Pacer& pacer, QWidget* parent = nullptr);
    void refresh();

    bool showsProgress() const;
    DeckPanelHeader* header() const { return header_; }
    HeroSelection* heroSelection() const { return hero_; }
    CastleSelection* castleSelection() const { return castle_; }
    DeckStats* stats() const { return stats_; }
    DeckList* list() const { return list_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeckBuilderController& controller_;
    QWidget* progress_;
    QWidget* content_;
    DeckPanelHeader* header_;
    HeroSelection* hero_;
    CastleSelection* castle_;
    DeckStats* stats_;
    DeckList* list_;
};

}  // namespace veyra
