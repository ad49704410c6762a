/*
 * Turns the controller's selection into a model of the panel, and that model into child widgets.
 * refresh() chooses the content, builds the next model and stops there when it equals the one
 * already shown; otherwise rebuild() swaps the widgets. A resize goes straight to rebuild() when
 * the scale changes, and merely places the children again when it does not. The children have no
 * layout, so layoutChildren() gives them their geometry.
 */
#include "ui/views/info_panel/info_panel_widget.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "controller/unified_game_controller.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel/info_panel_widgets.h"

namespace veyra {

InfoPanelWidget::InfoPanelWidget(UnifiedGameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
    // The panel fills all of itself: what lies beneath need not be painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The scale comes before the first refresh(), which already sizes the sections by it.
    scaling_.scale = InfoPanelScaling::computeScale(width(), height());
    refresh();
}

// Reads controller_ without a test, so callers check it first, as refresh() and the tap handler
// do.
InfoPanelContext InfoPanelWidget::context() const {
    const MatchSelection& state = controller_->selection();
    return InfoPanelContext{state.gameState ? state.gameState() : nullptr, state.humanPlayer, state.isSpectatorMode,
                            state.visionPlayer()};
}

void InfoPanelWidget::release() { controller_ = nullptr; }

void InfoPanelWidget::refresh() {
    if (!controller_) return;
    const InfoPanelContent content = chooseInfoPanelContent(controller_->selection(), controller_->view());
    InfoPanelModel next = buildInfoPanelModel(content, context());
    // built_ makes the first call build even if the new model equals a default one.
    if (built_ && next == model_) return;
    model_ = std::move(next);
    rebuild();
}

void InfoPanelWidget::rebuild() {
    // The same subject keeps its place in the scroll.
    int scrollOffset = 0;
    // The subject is read back from the old widget, because model_ already holds the next model
    // here.
    const bool sameSubject = built_ && content_ && content_->property("subject").toString() ==
                                                       QString::fromStdString(model_.subject);
    if (auto* scroll = dynamic_cast<InfoPanelScrollable*>(content_); scroll && sameSubject) {
        scrollOffset = scroll->verticalScrollBar()->value();
    }
    // The old widgets may be inside their own event (a tap on the tile
    // preview that selected a unit): they are taken out now and deleted later.
    for (QWidget* old : {content_, static_cast<QWidget*>(veil_)}) {
        if (!old) continue;
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    content_ = nullptr;
    veil_ = nullptr;

    InfoPanelSectionEnv env;
    env.scaling = &scaling_;
    env.fixedSizes = model_.fixedSizes;
    // The handle is locked at tap time: a unit gone since the build, or a released controller,
    // makes the tap do nothing.
    env.onPreviewTap = [this](const UnitHandle& handle) {
        auto unit = handle.unit.lock();
        if (!unit || !controller_) return;
        // A unit of the other side opens in the enemy panel, which shows only
        // what the fog lets the player know of it.
        controller_->selectUnit(unit, tilePreviewOpensAsEnemy(*unit, context()));
    };

    if (model_.placeholder) {
        // A placeholder fills the panel without a scroll area, and just the first section of its
        // model is used.
        content_ = model_.sections.empty() ? new QWidget : buildSectionWidget(model_.sections.front(), env);
        content_->setParent(this);
    } else {
        auto* scroll =
            new InfoPanelScrollable(InfoPanelScalingExt::scaledPadding(&scaling_, 8), this);
        for (const auto& section : model_.sections) scroll->addSection(buildSectionWidget(section, env));
        scroll->finish();
        content_ = scroll;
    }
    content_->setProperty("subject", QString::fromStdString(model_.subject));
    if (model_.veil) {
        veil_ = new PanelVeilWidget(*model_.veil, InfoPanelScalingExt::scaledIcon(&scaling_, 32), this);
    }
    layoutChildren();
    content_->show();
    if (veil_) {
        veil_->show();
        veil_->raise();
    }
    if (auto* scroll = dynamic_cast<InfoPanelScrollable*>(content_); scroll && scrollOffset > 0) {
        // The scroll bar's range follows the column's height. Without this the new column may not
        // have its size yet, and setValue would clamp the offset to too small a range.
        scroll->widget()->adjustSize();
        scroll->verticalScrollBar()->setValue(scrollOffset);
    }
    built_ = true;
    ++rebuilds_;
}

void InfoPanelWidget::layoutChildren() {
    if (content_) content_->setGeometry(rect());
    if (veil_) veil_->setGeometry(rect());
}

void InfoPanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(kBackground));
}

void InfoPanelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    InfoPanelScaling next;
    next.scale = InfoPanelScaling::computeScale(width(), height());
    if (next.updateShouldNotify(scaling_)) {
        scaling_ = next;
        // The model still holds, so the widgets are rebuilt from it without asking the controller;
        // this works after release() too.
        rebuild();
        return;
    }
    layoutChildren();
}

}  // namespace veyra
