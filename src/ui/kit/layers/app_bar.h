#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"

class QHBoxLayout;

namespace veyra {

class PaintedButton;
class PlainLabel;

// The bar at the top of a full page: the back arrow ("backButton"), the title
// in a given colour (cut with "…" when short of room), an optional widget
// right after the title, and optional icon or text buttons at the right with
// plain tooltips. The back arrow goes back by the one back convention
// (goBack) unless the page gives it an action of its own (a page that asks
// before leaving); Escape and Alt+Left press it (addBackKeys).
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
    // A text button with an icon before its text, both in `color`, after the
    // buttons added before.
    PaintedButton* addTextButton(IconId icon, const QString& text, std::uint32_t color,
                                 const QString& objectName = {});
    // Shown right after the title; the title then takes only its own width
    // (less when short of room) and the space left goes after the widget.
    void setTitleAccessory(QWidget* accessory);
    // Replaces what the back arrow does; an empty action restores goBack.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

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
    std::function<void()> backAction_;
};

}  // namespace veyra
