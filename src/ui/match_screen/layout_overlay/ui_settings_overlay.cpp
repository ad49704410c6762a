/*
 * Builds the layout editor as a backdrop with a panel on top and keeps its controls in step with
 * the settings. Data runs in a circle: a control writes to the settings, their changed signal
 * comes back to onSettingsChanged(), and refresh() reads the stored values into the chips, sliders
 * and switch, so no control has to update another. The build methods fill chips_, sliders_ and
 * lockSwitch_, which refresh() walks, so they run before its first call. The close paths meet in
 * finish(), guarded by finished_, which saves when hasChanges_ is set.
 */
#include "ui/match_screen/layout_overlay/ui_settings_overlay.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <utility>

#include "services/ui_settings.h"
#include "ui/kit/widgets/chip.h"
#include "ui/kit/widgets/slider.h"
#include "ui/kit/widgets/flow_layout.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/toggle_switch.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/widgets/scroll_area.h"

namespace veyra {
namespace {

using styles::boxShadow;
using styles::boxStyle;
using styles::textStyle;

// Teal 700: the selected chip and the Save button.
constexpr std::uint32_t kTeal700 = 0xFF00796B;
// Grey 900 at 95 %: the panel.
constexpr std::uint32_t kPanelFill = palette::atPercent(0xFF212121, 95);
// The faint tint of the section boxes and the footer band.
constexpr std::uint32_t kFaintTint = palette::atPercent(palette::white, 5);
constexpr double kPanelRadius = 16;
// Two other places depend on this width: the panel layout's margins of 2, which keep the content
// off the border, and the footer's corner radius. Change the margins with it.
constexpr double kPanelBorder = 2;
constexpr int kSectionGap = 20;
constexpr int kSliderGap = 12;
constexpr int kChipGap = 6;
constexpr int kBodyInset = 16;

// The footer's band: its lower corners follow the panel's, inside its border.
class FooterBand : public QWidget {
public:
    FooterBand(std::uint32_t fill, CornerRadii radii, QWidget* parent) : QWidget(parent), fill_(fill), radii_(radii) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, QRectF(rect()), boxStyle(argbColor(fill_), 0, 0, radii_));
    }

private:
    std::uint32_t fill_;
    CornerRadii radii_;
};

// The dimmed screen behind the panel; a tap on it closes the overlay. It also
// draws the panel's shadow, which falls outside the panel.
class Backdrop : public QWidget {
public:
    Backdrop(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {}
    // Takes the panel's rectangle in the backdrop's own coordinates. These match the overlay's
    // because the backdrop covers the overlay from its origin.
    void setPanelRect(QRect rect) {
        panelRect_ = rect;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), argbColor(palette::atPercent(palette::black, 30)));
        // The rectangle is empty until the panel is first placed, and again when the overlay is
        // too small to hold one; there is no shadow to draw then.
        if (panelRect_.isEmpty()) return;
        painter.setRenderHint(QPainter::Antialiasing);
        // The box has no brush and no border, so its shadow is the part that counts. It is painted
        // here because a child widget's painting is clipped to its own rectangle, and the panel
        // could not draw outside itself.
        paintBox(painter, QRectF(panelRect_),
                 boxStyle(Qt::NoBrush, 0, 0, CornerRadii::all(kPanelRadius),
                          {boxShadow(palette::atPercent(palette::black, 50), 20, 0, QPointF(0, 8))}));
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Another button clears the flag, so a right press never arms a close. Accepting the event
        // keeps it from passing on to the parent widget.
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // A tap counts only when the left press began here and the release is still inside;
        // dragging off the backdrop cancels it. The exchange clears the flag on both outcomes, so
        // an old press cannot pair with a later release.
        if (!std::exchange(pressed_, false) || !rect().contains(event->position().toPoint())) return;
        if (onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    QRect panelRect_;
    bool pressed_ = false;
};

// The panel's box; taps on its empty parts go no further, so they never
// reach the backdrop.
class PanelBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, QRectF(rect()),
                 boxStyle(argbColor(kPanelFill), kPanelBorder, palette::grey, CornerRadii::all(kPanelRadius)));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// The tinted chip at the right of a slider's label, holding its value.
ChipLook valueChipLook(std::uint32_t color) {
    ChipLook look;
    look.fill = palette::atPercent(color, 30);
    look.content = palette::white;
    look.font = kitFont(KitFamily::sans, 11, fontWeight::bold);
    look.radius = 4;
    look.height = 20;
    look.padding = 6;
    look.kind = ChipKind::label;
    return look;
}

// A layout slider: slim, in its binding's colour with the inactive track at
// 30 %, 5 px thick when highlighted, else 3 px.
PaintedSliderLook layoutSliderLook(std::uint32_t color, bool highlighted) {
    PaintedSliderLook look;
    look.active = color;
    look.inactive = palette::atPercent(color, 30);
    look.thumb = color;
    look.thickness = highlighted ? 5 : 3;
    look.thumbRadius = 7;
    look.endInset = 1;
    look.track = PaintedSliderLook::Track::split;
    return look;
}

// A string_view need not end in a zero byte, so the length is passed along instead of being
// searched for.
QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

PlainLabel* layoutLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(KitFamily::sans, size, weight));
    label->setTextColor(color);
    return label;
}

// Giving the parent to the constructor installs the layout on that widget, so call this once per
// widget. Without margins given, they are 0 and not the style's default.
QVBoxLayout* columnLayout(QWidget* parent, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(parent);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// Made without a parent because a row is nested in a column; addLayout() takes ownership of it.
QHBoxLayout* rowLayout(int spacing) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The look of a preset chip in either state. refresh() builds it again for each chip, so a new
// state needs no code besides this.
ButtonLook chipLook(bool selected) {
    ButtonLook look;
    look.fill = selected ? kTeal700 : palette::darkGrey;
    look.textColor = selected ? palette::white : palette::grey;
    look.fontPixelSize = 12;
    look.fontWeight = selected ? fontWeight::bold : fontWeight::regular;
    look.radius = 8;
    look.padding = QMargins(10, 5, 10, 5);
    return look;
}

// One look for both footer buttons: filled is Save, with no border, and outlined is Reset.
ButtonLook footerLook(bool filled) {
    ButtonLook look;
    look.fill = filled ? kTeal700 : palette::transparent;
    look.textColor = filled ? palette::white : palette::lightGreyText;
    look.borderColor = filled ? palette::transparent : palette::grey;
    look.borderWidth = filled ? 0 : 1;
    look.icon = filled ? IconId::disk : IconId::refresh;
    look.iconSize = 18;
    look.radius = 8;
    look.padding = QMargins(16, 8, 16, 8);
    return look;
}

}  // namespace

// The order matters here. The backdrop is created before the panel, so Qt stacks the panel above
// it. The sections are built before refresh(), which fills in their values, and the signal is
// connected last, so this first fill does not mark anything as changed. No geometry is set here;
// that waits for the first resize event.
UISettingsOverlay::UISettingsOverlay(std::function<void()> onClose, UISettings& settings, const Pacer& pacer,
                                     QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)), settings_(settings), pacer_(pacer) {
    setObjectName(QStringLiteral("uiSettingsOverlay"));
    auto* backdrop = new Backdrop([this] { requestClose(); }, this);
    backdrop->setObjectName(QStringLiteral("uiSettingsBackdrop"));
    backdrop_ = backdrop;

    panel_ = new PanelBox(this);
    panel_->setObjectName(QStringLiteral("uiSettingsPanel"));
    // The margins equal the panel's border, so the header, divider and footer band do not paint
    // over it.
    auto* panelLayout = columnLayout(panel_, 0, QMargins(2, 2, 2, 2));
    panelLayout->addWidget(buildHeader(panel_));
    auto* divider = new PaintedBox(palette::grey, 0, 0, 0, panel_);
    divider->setFixedHeight(1);
    panelLayout->addWidget(divider);

    auto* scroll = new QScrollArea(panel_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body takes the width of the viewport. With the horizontal scroll bar off, content that
    // is too wide could not be reached, which is why the preset chips wrap.
    scroll->setWidgetResizable(true);
    // Leaves the viewport unfilled so that the panel's own fill shows through.
    scroll->viewport()->setAutoFillBackground(false);
    styleDialogScrollBar(scroll->verticalScrollBar());
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto* bodyLayout = columnLayout(body, kSectionGap, QMargins(kBodyInset, kBodyInset, kBodyInset, kBodyInset));
    bodyLayout->addWidget(buildPresetsSection(body));
    bodyLayout->addWidget(buildHorizontalLayoutSection(body));
    bodyLayout->addWidget(buildVerticalLayoutSection(body));
    bodyLayout->addWidget(buildAdvancedSection(body));
    // Takes up spare height, so the sections stay packed at the top of a tall panel instead of
    // spreading out.
    bodyLayout->addStretch(1);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // setWidget turns it on
    // Only the scroll area has a stretch factor, so it gets the height left between the header and
    // the footer, which stay in view while the body scrolls.
    panelLayout->addWidget(scroll, 1);
    panelLayout->addWidget(buildFooter(panel_));

    refresh();
    settingsConnection_ = connect(&settings_, &UISettings::changed, this, [this] { onSettingsChanged(); });
}

// Covers an overlay that is destroyed without being closed. After requestClose() this does
// nothing, since finish() has already run; onClose_ is not called from here.
UISettingsOverlay::~UISettingsOverlay() { finish(); }

QWidget* UISettingsOverlay::buildHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(10);
    row->addWidget(new IconBox(IconId::tune, palette::teal, 24, header));
    row->addWidget(layoutLabel(kTitle, 18, fontWeight::bold, palette::white, header));
    row->addStretch(1);
    auto* close = new PaintedButton(QString(), closeButtonLook(20), header);
    close->setObjectName(QStringLiteral("uiSettingsClose"));
    setPlainToolTip(close, QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] { requestClose(); });
    row->addWidget(close);
    return header;
}

// Stacks a title row over a tinted box and hands the box's layout to `fill`. `fill` runs before
// this returns and is not kept, so it may capture by reference. Inside it, parentWidget() of the
// layout is the box, the right parent for the content.
QWidget* UISettingsOverlay::buildSection(IconId icon, const QString& title,
                                         const std::function<void(QVBoxLayout*)>& fill, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = columnLayout(section, 8);
    auto* titleRow = rowLayout(8);
    titleRow->addWidget(new IconBox(icon, palette::grey, 16, section));
    titleRow->addWidget(layoutLabel(title, 13, fontWeight::bold, palette::grey, section));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto* box = new PaintedBox(kFaintTint, 0, 0, 8, section);
    fill(columnLayout(box, kSliderGap, QMargins(12, 12, 12, 12)));
    column->addWidget(box);
    return section;
}

QWidget* UISettingsOverlay::buildPresetsSection(QWidget* parent) {
    return buildSection(IconId::dashboard, QStringLiteral("Presets"),
                        [this](QVBoxLayout* box) {
                            auto* holder = new QWidget(box->parentWidget());
                            auto* flow = new FlowLayout(holder, kChipGap, kChipGap);
                            for (const PresetChip& chip : presetChips())
                                flow->addWidget(buildPresetChip(chip, holder));
                            box->addWidget(holder);
                        },
                        parent);
}

// Starts with the unselected look; refresh() sets the real one through the entry added to chips_.
// The entry and the click handler keep the address of the chip, so it has to come from the static
// table behind presetChips(), never from a copy.
PaintedButton* UISettingsOverlay::buildPresetChip(const PresetChip& chip, QWidget* parent) {
    auto* button = new PaintedButton(text(chip.label),
                                     chipLook(false), parent);
    if (!presetChipChoosable(chip)) {
        // "Custom" stays in view as an indicator: it lights up when the settings become custom but
        // takes no clicks.
        button->setEnabled(false);
    } else {
        connect(button, &QAbstractButton::clicked, this, [this, &chip] { pressPresetChip(chip, settings_); });
    }
    chips_.push_back({&chip, button});
    return button;
}

// Builds one row: swatch, label and value chip above the slider. The chip starts empty and the
// slider without a value, both filled by refresh() through the entry added to sliders_. `binding`
// must be an element of the static table, because its address is kept there and in the slider's
// handler.
QWidget* UISettingsOverlay::buildLayoutSlider(const LayoutSliderBinding& binding, QWidget* parent) {
    const QString name = QString::fromStdString(layoutSliderObjectName(binding));
    auto* row = new QWidget(parent);
    auto* column = columnLayout(row, 4);
    auto* head = rowLayout(8);
    auto* swatch = new PaintedBox(binding.color, 0, 0, 0, row);
    swatch->setFixedSize(10, 10);
    head->addWidget(swatch);
    head->addWidget(layoutLabel(text(binding.label), 12,
                                binding.highlighted ? fontWeight::bold : fontWeight::regular, palette::white, row));
    head->addStretch(1);
    auto* chip = new Chip({}, std::nullopt, valueChipLook(binding.color), row);
    chip->setObjectName(name + QStringLiteral("_value"));
    head->addWidget(chip);
    column->addLayout(head);
    auto* slider = new Slider(binding.min, binding.max, layoutSliderLook(binding.color, binding.highlighted), row);
    slider->setObjectName(name);
    slider->setResolution(0.01);
    // Writes the setting and leaves the thumb and the value chip alone. They follow through
    // changed and refresh(), so when the setter clamps a value, the row shows what was stored and
    // not where the pointer stands.
    connect(slider, &Slider::moved, this, [this, &binding](double value) { binding.set(settings_, value); });
    column->addWidget(slider);
    sliders_.push_back({&binding, row, slider, chip});
    return row;
}

// Picks its rows by group and keeps the table's order, so a new horizontal slider needs only a new
// entry in the table.
QWidget* UISettingsOverlay::buildHorizontalLayoutSection(QWidget* parent) {
    return buildSection(IconId::leftRightArrows, QStringLiteral("Horizontal Layout"),
                        [this](QVBoxLayout* box) {
                            for (const auto& binding : layoutSliders())
                                if (binding.group == LayoutSliderGroup::horizontal)
                                    box->addWidget(buildLayoutSlider(binding, box->parentWidget()));
                        },
                        parent);
}

QWidget* UISettingsOverlay::buildVerticalLayoutSection(QWidget* parent) {
    return buildSection(IconId::upDownArrows, QStringLiteral("Vertical Layout"),
                        [this](QVBoxLayout* box) {
                            for (const auto& binding : layoutSliders())
                                if (binding.group == LayoutSliderGroup::vertical)
                                    box->addWidget(buildLayoutSlider(binding, box->parentWidget()));
                        },
                        parent);
}

// The board width and height rows are built whatever the lock's state and are hidden or shown by
// refresh(), so turning the lock on or off rebuilds nothing.
QWidget* UISettingsOverlay::buildAdvancedSection(QWidget* parent) {
    return buildSection(IconId::gear, QStringLiteral("Advanced"),
                        [this](QVBoxLayout* box) {
                            QWidget* owner = box->parentWidget();
                            auto* lockRow = rowLayout(8);
                            lockRow->addWidget(layoutLabel(QStringLiteral("Lock Board Aspect Ratio"), 13,
                                                           fontWeight::regular, palette::grey, owner));
                            lockRow->addStretch(1);
                            lockSwitch_ = new ToggleSwitch(settings_.lockAspectRatio(), palette::teal, owner);
                            lockSwitch_->setObjectName(QStringLiteral("lockAspectSwitch"));
                            // The switch only asks for the new state; the settings receive it, and
                            // refresh() then sets the switch to what they hold.
                            connect(lockSwitch_, &ToggleSwitch::toggleRequested, this,
                                    [this](bool on) { settings_.setLockAspectRatio(on); });
                            lockRow->addWidget(lockSwitch_);
                            box->addLayout(lockRow);
                            for (const auto& binding : layoutSliders())
                                if (binding.group == LayoutSliderGroup::boardSize)
                                    box->addWidget(buildLayoutSlider(binding, owner));
                        },
                        parent);
}

QWidget* UISettingsOverlay::buildFooter(QWidget* parent) {
    // The band lies inside the border, so its curve is tighter by the border's width: 16 - 2 = 14.
    // With the full 16 its lower corners would not run parallel to the border.
    const double inner = kPanelRadius - kPanelBorder;
    auto* footer = new FooterBand(kFaintTint, CornerRadii{0, 0, inner, inner}, parent);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 12, 16, 12);
    auto* reset = new PaintedButton(QStringLiteral("Reset"), footerLook(false), footer);
    connect(reset, &QAbstractButton::clicked, this, [this] {
        settings_.reset();
        showSnackBar(kResetMessage);
    });
    auto* save = new PaintedButton(QStringLiteral("Save"), footerLook(true), footer);
    // `this->` is needed because the local button pointer `save` hides the method of the same
    // name.
    connect(save, &QAbstractButton::clicked, this, [this] { this->save(); });
    row->addWidget(reset);
    row->addStretch(1);
    row->addWidget(save);
    return footer;
}

// Clearing hasChanges_ after a successful write means that closing does not save a second time.
// After a failed one the flag keeps its value, so finish() tries again if there were changes.
void UISettingsOverlay::save() {
    // The save answers whether it wrote; only a save that happened is
    // reported as one, and only then is there nothing left unsaved.
    if (settings_.save()) {
        hasChanges_ = false;
        showSnackBar(kSavedMessage);
    } else {
        showSnackBar(kSaveFailedMessage);
    }
}

void UISettingsOverlay::showSnackBar(const QString& text) {
    // The notice belongs to the overlay, so it goes when the overlay closes.
    if (finished_) return;
    TransientNotice::of(this, pacer_).showMessage(text, palette::darkGrey, palette::white, kSnackBarDuration);
}

// Runs for the overlay's own writes as well as for changes from elsewhere. The flag records that
// something changed, not what: moving a slider away and back still leaves it set.
void UISettingsOverlay::onSettingsChanged() {
    hasChanges_ = true;
    refresh();
}

// Reads everything again instead of tracking which value changed, because one write can move
// several controls: a preset sets many values, and an edited value changes which chip is selected.
void UISettingsOverlay::refresh() {
    for (const ChipButton& entry : chips_)
        entry.button->setLook(chipLook(presetChipSelected(*entry.chip, settings_)));
    const bool locked = settings_.lockAspectRatio();
    for (const SliderRow& row : sliders_) {
        const double value = row.binding->get(settings_);
        row.slider->setValue(value);
        row.valueChip->setText(QString::fromStdString(formatLayoutSliderValue(value, row.binding->suffix)));
        // While locked, both sizes are derived from the board percent, so their rows are hidden.
        // They are still given their values above and are up to date when they appear.
        if (row.binding->group == LayoutSliderGroup::boardSize) row.row->setVisible(!locked);
    }
    if (lockSwitch_) lockSwitch_->setOn(locked);
}

QString UISettingsOverlay::valueText(const LayoutSliderBinding& slider) const {
    // Matches by address, not by label: pass a reference obtained from layoutSliders() or
    // layoutSlider(). A copy of a binding matches no row and gives an empty string.
    for (const SliderRow& row : sliders_)
        if (row.binding == &slider) return row.valueChip->text();
    return {};
}

// The flag is set before anything else, so a second call, such as the destructor's after a close,
// returns at once. The disconnect comes before the save, so a change signalled while saving no
// longer reaches the controls.
void UISettingsOverlay::finish() {
    if (std::exchange(finished_, true)) return;
    disconnect(settingsConnection_);
    if (hasChanges_) settings_.save();
}

// Saves before telling the owner, so the settings are already written when onClose_ runs. Further
// requests, such as a second click on the cross, are ignored and onClose_ is called at most once.
void UISettingsOverlay::requestClose() {
    if (finished_) return;
    finish();
    if (onClose_) onClose_();
}

// Puts the panel at the right edge with a 16 px inset. In a 1000 x 700 overlay it is 380 wide at x
// = 1000 - 16 - 380 = 604 and 668 high; in one 300 wide it shrinks to 268 at x = 16. Below 32 px
// the size is held at 0 rather than going negative. The backdrop is told the rectangle because it
// draws the shadow.
void UISettingsOverlay::placePanel() {
    const int width = std::max(0, std::min(kPanelWidth, this->width() - 2 * kPanelInset));
    const QRect panelRect(this->width() - kPanelInset - width, kPanelInset, width,
                          std::max(0, height() - 2 * kPanelInset));
    backdrop_->setGeometry(rect());
    panel_->setGeometry(panelRect);
    static_cast<Backdrop*>(backdrop_)->setPanelRect(panelRect);
}

// The overlay has no layout of its own, so this is what sizes the backdrop and the panel, the
// first time as well as later.
void UISettingsOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanel();
}

}  // namespace veyra
