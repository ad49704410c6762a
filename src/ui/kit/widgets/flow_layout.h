#pragma once

#include <QLayout>
#include <QList>

namespace veyra {

// Lays its items out left to right and starts a new row when the next item
// would cross the right edge (Qt ships no wrapping layout). Items keep their
// size hints, except that an item wider than the whole row is narrowed to
// it (never below its minimum width), as tall as it then needs when its
// height follows its width; a row is as tall as its tallest item and its
// items sit at its top. Hidden widgets take no place. With nothing to show it
// has zero size.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalGap = 0, int verticalGap = 0);
    ~FlowLayout() override;

    // Gap between neighbours in a row, and between rows.
    void setGaps(int horizontal, int vertical);
    int horizontalGap() const { return horizontalGap_; }
    int verticalGap() const { return verticalGap_; }
    // Centred rows share their free width equally on both sides.
    void setCentred(bool centred);
    bool isCentred() const { return centred_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    // One row of every item.
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items within `rect` (only measures when `apply` is false)
    // and answers the height used, margins included.
    int arrange(const QRect& rect, bool apply) const;
    // The item's size in a row `rowWidth` wide.
    static QSize fitted(const QLayoutItem* item, int rowWidth);

    QList<QLayoutItem*> items_;
    int horizontalGap_;
    int verticalGap_;
    bool centred_ = false;
};

}  // namespace veyra
