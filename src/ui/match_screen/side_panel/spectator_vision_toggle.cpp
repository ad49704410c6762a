/*
 * Draws a small titled panel with one button per vision mode, shown only while the selection state
 * has spectator mode on. One table feeds both the building of the buttons and each later
 * restyling, so a button and its look share an index. A tap passes the button's mode to the
 * callback and then rereads the state; the widget keeps no mode of its own. Visibility, button
 * looks and size are settled together in refresh, so a mode changed elsewhere reaches the buttons
 * only once that is called.
 */
#include "ui/match_screen/side_panel/spectator_vision_toggle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/icon_box.h"

namespace veyra {

namespace {

constexpr std::uint32_t kPanelFill = palette::atPercent(palette::purple, 10);
constexpr std::uint32_t kPanelBorder = palette::atPercent(palette::purple, 50);
constexpr std::uint32_t kUnselectedFill = palette::darkGrey;
constexpr std::uint32_t kUnselectedText = palette::grey;

struct VisionChoice {
    const char* label;
    SpectatorVisionMode mode;
    std::uint32_t selectedFill;
};

// The order here is the order on screen. visionChoiceLooks keeps it in its result, which lets
// refresh pair looks and buttons by index.
constexpr std::array<VisionChoice, 3> kVisionChoices{{
    {"All", SpectatorVisionMode::showAll, 0xFF388E3C},
    {"P1", SpectatorVisionMode::player1Vision, 0xFF1976D2},
    {"P2", SpectatorVisionMode::player2Vision, 0xFFD32F2F},
}};

}  // namespace

std::vector<VisionChoiceLook> visionChoiceLooks(SpectatorVisionMode current) {
    std::vector<VisionChoiceLook> looks;
    for (const auto& choice : kVisionChoices) {
        VisionChoiceLook look;
        look.label = QString::fromUtf8(choice.label);
        look.mode = choice.mode;
        look.isSelected = choice.mode == current;
        look.button.fill = look.isSelected ? choice.selectedFill : kUnselectedFill;
        look.button.textColor = look.isSelected ? palette::white : kUnselectedText;
        look.button.fontWeight = look.isSelected ? fontWeight::bold : fontWeight::regular;
        look.button.fontPixelSize = 10;
        look.button.radius = 4;
        look.button.padding = QMargins(8, 3, 8, 3);
        looks.push_back(look);
    }
    return looks;
}

SpectatorVisionToggle::SpectatorVisionToggle(const MatchSelection& state, Choose choose, QWidget* parent)
    : QWidget(parent), state_(&state), choose_(std::move(choose)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(4);
    // The layout must not impose its own minimum size on the widget, because refresh fixes the
    // size itself, down to zero by zero.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(new IconBox(IconId::eye, kAccent, 12, this));
    auto* title = new PlainLabel(QString::fromUtf8(kTitle), this);
    title->setFont(kitFont(KitFamily::sans, 10, fontWeight::bold));
    title->setTextColor(kAccent);
    header->addWidget(title);
    header->addStretch(1);
    column->addLayout(header);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (const auto& look : visionChoiceLooks(state.visionMode)) {
        auto* button = new PaintedButton(look.label, look.button, this);
        // Copied out so that the lambda holds its own mode: look is gone after this pass of the
        // loop.
        const SpectatorVisionMode mode = look.mode;
        connect(button, &QAbstractButton::clicked, this, [this, mode] {
            // The callback runs first so that refresh can pick up a mode it has already changed.
            // With an empty callback the tap only redraws the current choice.
            if (state_ && choose_) choose_(mode);
            refresh();
        });
        buttons_.push_back(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    refresh();
}

void SpectatorVisionToggle::setState(const MatchSelection& state) {
    state_ = &state;
    refresh();
}

void SpectatorVisionToggle::refresh() {
    const bool shown = state_ && state_->isSpectatorMode;
    const auto looks = visionChoiceLooks(state_ ? state_->visionMode : SpectatorVisionMode::showAll);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // A bold label is wider: each button takes the size of its new look.
        buttons_[i]->setLook(looks[i].button);
        buttons_[i]->setFixedSize(buttons_[i]->sizeHint());
    }
    // A layout gives hidden children no room, so visibility has to be set, and the cached hint
    // dropped, before sizeHint is asked below.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setVisible(shown);
    layout()->invalidate();
    // Out of spectator mode the toggle takes no room at all in the host's panel.
    setFixedSize(shown ? layout()->sizeHint() : QSize(0, 0));
    // Places the children in the new size at once instead of waiting for the event loop.
    layout()->activate();
    updateGeometry();
    update();
}

// Tests the same condition as refresh, so the hint and the fixed size agree in both modes.
QSize SpectatorVisionToggle::sizeHint() const {
    return state_ && state_->isSpectatorMode ? layout()->sizeHint() : QSize(0, 0);
}

void SpectatorVisionToggle::paintEvent(QPaintEvent*) {
    if (!state_ || !state_->isSpectatorMode) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxStyle box;
    box.fill = argbColor(kPanelFill);
    box.borderWidth = 1;
    box.borderColor = kPanelBorder;
    box.radii = CornerRadii::all(8);
    paintBox(painter, QRectF(rect()), box);
}

}  // namespace veyra
