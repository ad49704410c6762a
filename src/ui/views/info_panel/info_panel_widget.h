#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/views/info_panel/info_panel_content.h"
#include "ui/views/info_panel/info_panel_model.h"
#include "ui/views/info_panel/info_panel_scaling.h"

// The detail panel at the left of the match screen: one thing at a time,
// chosen from the selection state (the set-up previews, a unit, a hand card,
// a viewed card, a tile, or a hint), on a dark background.
namespace veyra {

class UnifiedGameController;
class InfoPanelScrollable;
class PanelVeilWidget;

class InfoPanelWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kBackground = 0xFF212121;

    explicit InfoPanelWidget(UnifiedGameController& controller, QWidget* parent = nullptr);

    // Reads the selection state and the match anew (the controller's state
    // object is replaced by initialize, so it is never kept). The child
    // widgets are rebuilt only when what they show changed, or the scale did.
    void refresh();
    // The controller is going away before the panel: it is never read again,
    // refresh() does nothing and a tap on the tile preview selects nothing.
    // What is shown stays (the model holds copies, not the match's objects).
    void release();

    const InfoPanelModel& model() const { return model_; }
    double scale() const { return scaling_.scale; }
    // The shown content's top widget (the scroll area, or the placeholder).
    QWidget* contentWidget() const { return content_; }
    // The veil over the panel; null without one.
    PanelVeilWidget* veilWidget() const { return veil_; }
    // Rebuilds since the panel was made.
    int rebuildCount() const { return rebuilds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layoutChildren();
    InfoPanelContext context() const;

    UnifiedGameController* controller_;
    InfoPanelScaling scaling_;
    InfoPanelModel model_;
    bool built_ = false;
    QWidget* content_ = nullptr;
    PanelVeilWidget* veil_ = nullptr;
    int rebuilds_ = 0;
};

}  // namespace veyra
