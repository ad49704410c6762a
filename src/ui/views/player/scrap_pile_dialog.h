#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/card/card_model.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/icons.h"

class QWidget;

// The list of one side's scrap pile, oldest first, as it was when opened.
namespace veyra {

class ModalLayer;

inline constexpr const char* kScrapPileTitle = "%1's Scrap Pile";
inline constexpr const char* kScrapPileCount = "%1 cards";
inline constexpr const char* kScrapPileEmpty = "Scrap pile is empty";
inline constexpr const char* kScrapRowSeparator = " • ";

// One row's look values.
struct ScrapCardTileLook {
    std::uint32_t karmaColor = 0;
    QString cost;
    IconId icon = IconId::helpOutline;
    QString name;
    QString subtitle;  // "<TYPE> • <KARMA>"
    std::optional<QString> stats;  // "<atk>/<def>/<hp>", "-" for an absent value

    bool operator==(const ScrapCardTileLook&) const = default;
};

// One row of the list, painted by the list's delegate.
class ScrapCardTile {
public:
    static ScrapCardTileLook look(const CardModel& card);
    static void paint(QPainter& painter, const QRectF& rect, const CardModel& card);
    // The row's height, the 8 px below it included.
    static int rowHeight();
};

// Paints each visible row as a ScrapCardTile, so a pile of any length costs
// only the rows on screen.
class ScrapCardTileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    std::size_t paintCount() const { return paints_; }

private:
    mutable std::size_t paints_ = 0;
};

class ScrapPileModel : public QAbstractListModel {
public:
    static constexpr int kCardRole = Qt::UserRole + 1;
    explicit ScrapPileModel(std::vector<CardPtr> cards, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const CardModel* card(int row) const;

private:
    std::vector<CardPtr> cards_;
};

class ScrapPileDialog {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 500;
    static constexpr std::uint32_t kBackground = 0xFF212121;

    // Opens the list of `playerState`'s scrap pile over the window of
    // `context` and returns at once. The list keeps the pile as it was.
    static ModalLayer* show(QWidget* context, const PlayerState& playerState);
};

}  // namespace veyra
