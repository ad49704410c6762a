#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/views/info_panel/info_panel_model.h"
#include "ui/views/info_panel/info_panel_scaling.h"

// The widgets the detail panel's sections are made of, built once per
// content model. Texts are PlainLabels (findable by their text), tooltips go
// through setPlainToolTip, and every icon is an IconBox whose id and colour
// tests can read.
namespace veyra {

// The card art cropped to cover its box, the icon in its place when the
// picture cannot be shown.
class InfoPanelCardArtImage : public QWidget {
public:
    InfoPanelCardArtImage(QString artPath, std::uint32_t color, IconId icon, double iconSize, double cornerRadius,
                          QWidget* parent = nullptr);
    // Whether the last paint drew the picture (false: the icon).
    bool showedPicture() const { return showedPicture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString artPath_;
    std::uint32_t color_;
    IconId icon_;
    double iconSize_;
    double cornerRadius_;
    bool showedPicture_ = false;
};

// The layer over a fogged or never-seen enemy: it lets input through.
class PanelVeilWidget : public QWidget {
public:
    PanelVeilWidget(PanelVeil veil, double iconSize, QWidget* parent = nullptr);
    const PanelVeil& veil() const { return veil_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelVeil veil_;
    double iconSize_;
};

// The scrolling column every unit, card and tile panel is stacked in: a
// vertical scroll area with a margin of `margin` all round, its children at
// full width.
class InfoPanelScrollable : public QScrollArea {
public:
    InfoPanelScrollable(double margin, QWidget* parent = nullptr);
    void addSection(QWidget* section);
    void finish();

private:
    QWidget* column_;
};

struct InfoPanelSectionEnv {
    // Null: base sizes.
    const InfoPanelScaling* scaling = nullptr;
    // The tile panel's sizes do not follow the scale.
    bool fixedSizes = false;
    // A tap on the tile panel's unit preview.
    std::function<void(const UnitHandle&)> onPreviewTap;
};

// The widget of one section.
QWidget* buildSectionWidget(const InfoPanelSection& section, const InfoPanelSectionEnv& env);

}  // namespace veyra
