#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/painted_button.h"

// The painted buttons of the main menu. Each reads its opacity and downward
// shift while painting, so an entry or exit animation needs no widget moves.
namespace veyra {

struct MenuButtonMotion {
    std::function<double()> opacity = [] { return 1.0; };
    std::function<double()> shift = [] { return 0.0; };
};

// A wide menu entry: icon, title with its subtitle under it, a forward arrow,
// in its colour over a 20 % fill.
class MenuButton : public PaintedButton {
    Q_OBJECT
public:
    MenuButton(const QString& title, const QString& subtitle, std::uint32_t color, IconId icon,
               MenuButtonMotion motion, QWidget* parent = nullptr);

    QString subtitle() const { return subtitle_; }
    std::uint32_t color() const { return color_; }
    IconId icon() const { return icon_; }
    // Sizes at a layout scale s (subtitle shown or not).
    void setScale(double s, bool showSubtitle);
    bool showsSubtitle() const { return showSubtitle_; }
    // The height its content needs at the current scale.
    double contentHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString subtitle_;
    std::uint32_t color_;
    IconId icon_;
    MenuButtonMotion motion_;
    double scale_ = 1;
    bool showSubtitle_ = true;
};

// A small developer entry: its icon above its label.
class SmallMenuButton : public PaintedButton {
    Q_OBJECT
public:
    SmallMenuButton(const QString& label, std::uint32_t color, IconId icon, MenuButtonMotion motion,
                    QWidget* parent = nullptr);
    void setScale(double s) {
        scale_ = s;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t color_;
    IconId icon_;
    MenuButtonMotion motion_;
    double scale_ = 1;
};

// The pill back to the title screen, at fixed sizes, its glow pulsing with
// the ambient value.
class ReturnToStarsButton : public PaintedButton {
    Q_OBJECT
public:
    ReturnToStarsButton(const QString& text, std::function<double()> opacity, std::function<double()> ambient,
                        QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<double()> opacity_;
    std::function<double()> ambient_;
};

}  // namespace veyra
