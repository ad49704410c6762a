#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/kit/icons.h"
#include "ui/kit/palette.h"

class QHBoxLayout;

namespace veyra {

class PaintedButton;
class PlainLabel;

// The bar at the top of a full page: the back arrow ("backButton"), the title
// in a given colour and optional icon buttons at the right with plain
// tooltips. The back arrow goes back by the one back convention (goBack).
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kButtonSize = 48;
    static constexpr double kIconSize = 24;
    static constexpr double kTitlePixelSize = 20;
    static constexpr const char* kBackToolTip = "Back";

    AppBar(const QString& title, std::uint32_t titleColor, std::uint32_t background = palette::transparent,
           QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    std::uint32_t titleColor() const { return titleColor_; }

    // An icon button after those added before, drawn in the title colour.
    // The caller connects its clicked() and may hide it while it does not apply.
    PaintedButton* addIconButton(IconId icon, const QString& toolTip, const QString& objectName = {});

    PaintedButton* backButton() const { return back_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintedButton* iconButton(IconId icon, const QString& toolTip);

    std::uint32_t titleColor_;
    std::uint32_t background_;
    QHBoxLayout* row_;
    PaintedButton* back_;
    PlainLabel* title_;
};

}  // namespace veyra
