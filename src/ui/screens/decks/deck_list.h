#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/card/card_catalogue.h"
#include "ui/screens/decks/deck_panel_look.h"

class QVBoxLayout;

namespace veyra {

class DeckBuilderController;
class DeckDraft;
class PaintedButton;
class PlainLabel;

// One card of the deck: cost badge, karma dot, name, copies, and the remove
// buttons. A click elsewhere on the row opens the card's preview.
class DeckCardEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;

    DeckCardEntry(DeckBuilderController& controller, QWidget* parent = nullptr);
    void setCard(const CardPtr& card, std::int64_t copies);
    const CardPtr& card() const { return card_; }
    std::int64_t copies() const { return copies_; }
    bool isHovered() const { return hovered_; }
    QSize sizeHint() const override { return {240, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);
    void applyLooks();

    DeckBuilderController& controller_;
    CardPtr card_;
    std::int64_t copies_ = 0;
    bool hovered_ = false;
    PaintedButton* removeAll_;
    PaintedButton* removeOne_;
};

// A group of the deck list: a tinted header strip with the group's icon,
// label and total, over its cards.
class CardTypeGroup : public QWidget {
    Q_OBJECT
public:
    explicit CardTypeGroup(QWidget* parent = nullptr);
    void setGroup(const std::string& key, std::int64_t total, const std::vector<DeckCardEntry*>& entries);
    const CardGroupLook& look() const { return look_; }
    std::int64_t total() const { return total_; }
    const std::string& key() const { return key_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string key_;
    CardGroupLook look_;
    std::int64_t total_ = 0;
    QVBoxLayout* rows_;
};

// The deck's cards by type, with "Clear All", or the empty state.
class DeckList : public QWidget {
    Q_OBJECT
public:
    explicit DeckList(DeckBuilderController& controller, QWidget* parent = nullptr);
    void refresh();
    // Groups in the order shown.
    std::vector<CardTypeGroup*> groups() const;
    bool showsEmptyState() const;

private:
    void confirmClearDeck();

    DeckBuilderController& controller_;
    QWidget* cardsBox_;
    QWidget* emptyBox_;
    PaintedButton* clearAll_;
    QVBoxLayout* groupColumn_;
    std::map<std::string, CardTypeGroup*> groupsByKey_;
    std::map<std::string, DeckCardEntry*> entriesById_;
};

}  // namespace veyra
