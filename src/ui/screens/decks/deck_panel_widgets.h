#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"

class QBoxLayout;

// Small pieces the deck builder's views share.
namespace veyra {

class PaintedButton;

// A plain label in the kit's sans family at a size, weight and colour.
PlainLabel* deckLabel(const QString& text, double pixelSize, int weight, std::uint32_t color,
                      QWidget* parent = nullptr);

// A round icon-only button of the given side with a plain tooltip.
PaintedButton* roundIconButton(IconId icon, std::uint32_t iconColor, std::uint32_t fill, int side,
                               const QString& toolTip, QWidget* parent = nullptr);

// A rounded box with a fill and an optional border, for the panel's sections.
class DeckBox : public QWidget {
    Q_OBJECT
public:
    DeckBox(std::uint32_t fill, std::uint32_t border, double radius, QWidget* parent = nullptr);
    void setColors(std::uint32_t fill, std::uint32_t border);
    std::uint32_t borderColor() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t fill_;
    std::uint32_t border_;
    double radius_;
};

}  // namespace veyra
