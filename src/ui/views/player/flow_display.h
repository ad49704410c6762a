#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/match/player_state.h"
#include "ui/kit/widgets/chip.h"

class QLabel;

// A side's flow against its flow cap: a read-out and a row of chips, one per
// point of the cap, in as much of it as the height allows.
namespace veyra {

class FlowLayout;

inline constexpr const char* kFlowWord = "Flow";
inline constexpr const char* kFlowBolt = "⚡";

struct FlowDisplayInputs {
    std::shared_ptr<const PlayerState> playerState;
    bool isTopPosition = false;
};

enum class FlowDisplayForm {
    oneLine,          // "⚡<flow>/<cap>" alone
    readOut,          // the read-out row alone
    readOutAndChips,  // the read-out row over the chips
};

struct FlowDisplayLook {
    std::uint32_t accent = 0;
    std::uint32_t background = 0;
    double chipSize = 0;
    bool narrow = false;
    FlowDisplayForm form = FlowDisplayForm::readOutAndChips;
    QString readOut;  // "<flow>/<cap>"
    bool showFlowWord = false;
    QString oneLine;  // "⚡<flow>/<cap>"
    int chipCount = 0;
    int filledCount = 0;

    bool operator==(const FlowDisplayLook&) const = default;
};

// The look for a display of `size`; an unbounded height (height < 0) gives
// the read-out over the chips. A cap below 0 counts as 0; flow above the cap
// fills every chip and negative flow none.
FlowDisplayLook flowDisplayLook(std::int64_t flow, std::int64_t cap, bool isTopPosition, QSize size);

// One chip's look.
struct FlowChipLook {
    std::uint32_t fill = 0;
    std::uint32_t border = 0;
    double borderWidth = 0;
    bool glow = false;
    bool bolt = false;

    bool operator==(const FlowChipLook&) const = default;
};

FlowChipLook flowChipLook(bool isFilled, std::uint32_t accent, double size);

class FlowDisplay : public QWidget {
    Q_OBJECT
public:
    explicit FlowDisplay(FlowDisplayInputs inputs = {}, QWidget* parent = nullptr);

    void setInputs(FlowDisplayInputs inputs);
    const FlowDisplayLook& look() const { return look_; }
    // The chips shown, in order.
    std::vector<const Chip*> chips() const;

    // The read-out over the chips, as tall as it needs at the current width.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // One chip per point of the cap, the first `filled` filled.
    void buildChips(double chipSize);
    QRectF readOutRect() const;

    FlowDisplayInputs inputs_;
    FlowDisplayLook look_;
    QWidget* chipArea_ = nullptr;
    FlowLayout* chipLayout_ = nullptr;
    std::vector<Chip*> chipPool_;
    // The size the current look was laid out at.
    std::optional<QSize> builtSize_;
};

}  // namespace veyra
