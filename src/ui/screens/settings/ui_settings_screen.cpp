/*
 * Shows the match layout settings as preset chips, sliders and a switch beside a live preview.
 * Control runs in a loop: a control writes to the shared settings object, its changed signal marks
 * the edits as unsaved, and refresh copies the settings back into the widgets. The constructor
 * builds both sides first and calls refresh last, because refresh uses the widgets they create.
 * Saving happens on the Save button, or in the destructor when edits are left.
 */
#include "ui/screens/settings/ui_settings_screen.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/log.h"
#include "services/ui_settings.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/widgets/flow_layout.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/toggle_switch.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/screens/settings/layout_controls.h"
#include "ui/screens/settings/layout_preview.h"
#include "ui/screens/settings/settings_look.h"
#include "ui/screens/settings/settings_widgets.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/widgets/scroll_area.h"
#include "ui/kit/widgets/painted_box.h"

namespace veyra {

namespace {

constexpr int kInset = 16;
constexpr int kSectionGap = 24;
constexpr int kAfterLastSection = 32;
constexpr int kSectionIconSize = 20;
constexpr double kSectionTitleSize = 16;
constexpr double kSmallTextSize = 12;
constexpr int kBoxInset = 12;
constexpr double kBoxRadius = 8;

constexpr double kChipFontSize = 14;
constexpr int kChipGap = 8;
constexpr int kSliderGap = 16;

ButtonLook chipLook(bool selected) {
    ButtonLook look;
    look.fill = selected ? palette::blue : settingsTone::darkGrey;
    look.textColor = selected ? palette::white : settingsTone::lightGrey;
    look.fontPixelSize = kChipFontSize;
    look.fontWeight = selected ? fontWeight::bold : fontWeight::regular;
    look.radius = 16;
    look.padding = QMargins(14, 7, 14, 7);
    return look;
}

}  // namespace

QString UISettingsScreen::presetChipName(UIPreset preset) {
    // Without a dot, find gives npos, and npos + 1 wraps to 0, so the whole text would be kept.
    const std::string text = uiPresetText(preset);  // "UIPreset.boardFocus"
    return "presetChip_" + QString::fromStdString(text.substr(text.find('.') + 1));
}

QString UISettingsScreen::presetDescription(UIPreset preset) {
    // There is no default case, so a compiler that checks enum switches can point out a preset
    // added without a description. Custom leaves the switch for the empty string at the end.
    switch (preset) {
        case UIPreset::balanced:
            return "Default balanced layout";
        case UIPreset::boardFocus:
            return "Maximized board for better visibility";
        case UIPreset::cardFocus:
            return "Larger hand area for easier card reading";
        case UIPreset::streamerMode:
            return "Larger player portraits for webcam overlay";
        case UIPreset::competitive:
            return "Minimal UI, maximum board and hand";
        case UIPreset::custom:
            break;
    }
    return {};
}

UISettingsScreen::UISettingsScreen(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), services_(services), settings_(services.settings) {
    connectFullscreenAware(this, settings_, [this] { refresh(); });
    ownListener_ = connect(&settings_, &UISettings::changed, this, [this] { onSettingsChanged(); });
    Log::forward(LogLevel::info, kOpened);
    setObjectName("uiSettingsScreen");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new AppBar(kTitle, palette::white, settingsTone::darkGrey, this);
    PaintedButton* reset = appBar_->addIconButton(IconId::refresh, "Reset to Default", kResetButton);
    PaintedButton* save = appBar_->addIconButton(IconId::disk, "Save Settings", kSaveButton);
    connect(reset, &PaintedButton::clicked, this, [this] { resetLayout(); });
    connect(save, &PaintedButton::clicked, this, [this] { saveLayout(); });
    column->addWidget(appBar_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The two sides share the width left by the one-pixel divider 4 to 5: of 901 pixels the
    // preview side gets 400 and the controls 500, if their minimum widths allow it.
    row->addWidget(buildPreviewSide(), 4);
    divider_ = new QWidget(this);
    divider_->setFixedWidth(1);
    // A plain child widget paints no background of its own; with auto fill it paints the Window
    // colour set below, and that is the visible line.
    divider_->setAutoFillBackground(true);
    QPalette line = divider_->palette();
    line.setColor(QPalette::Window, argbColor(settingsTone::darkGrey));
    divider_->setPalette(line);
    row->addWidget(divider_);
    row->addWidget(buildControlsSide(), 5);
    column->addLayout(row, 1);

    refresh();
}

UISettingsScreen::~UISettingsScreen() {
    // Cut first, so that a changed signal raised by the save below cannot call refresh on a screen
    // being destroyed.
    disconnect(ownListener_);
    // Edits persist whether or not Save was pressed; a failed save was
    // reported on the console by the settings.
    if (hasUnsavedChanges_) settings_.save();
    disconnectFullscreenAware();
}

QWidget* UISettingsScreen::buildPreviewSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(0);
    column->addWidget(settingsLabel("Live Preview", 18, fontWeight::bold, palette::white, side));
    column->addSpacing(8);
    column->addWidget(settingsLabel("Shows how your game screen will look", kSmallTextSize, fontWeight::regular,
                                palette::grey, side));
    column->addSpacing(16);
    preview_ = new LayoutPreview(side);
    column->addWidget(preview_, 1);
    return side;
}

// Takes over content, which arrives without a parent: adding it to the box's layout makes the box
// its parent. The section returned has no parent either until the caller adds it to a layout.
QWidget* UISettingsScreen::buildSection(IconId icon, const QString& title, const QString& subtitle,
                                        QWidget* content) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconBox(icon, palette::grey, kSectionIconSize, section));
    header->addWidget(settingsLabel(title, kSectionTitleSize, fontWeight::bold, palette::white, section), 1);
    column->addLayout(header);
    // An empty subtitle adds neither a label nor its gap, so the box then follows 12 pixels under
    // the header.
    if (!subtitle.isEmpty()) {
        column->addSpacing(4);
        auto* line = settingsLabel(subtitle, kSmallTextSize, fontWeight::regular, palette::grey, section);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    column->addSpacing(12);
    auto* box = new BoxFrame(styles::boxStyle(argbColor(settingsTone::veryDarkGrey), 0, 0, CornerRadii::all(kBoxRadius)),
                             section);
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(kBoxInset, kBoxInset, kBoxInset, kBoxInset);
    inside->addWidget(content);
    column->addWidget(box);
    return section;
}

QWidget* UISettingsScreen::buildPresets() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* chipArea = new QWidget(content);
    auto* flow = new FlowLayout(chipArea, kChipGap, kChipGap);
    for (const PresetChip& chip : presetChips()) {
        auto* button = new PaintedButton(QString::fromUtf8(chip.label.data(), static_cast<qsizetype>(chip.label.size())),
                                         chipLook(false), chipArea);
        button->setObjectName(presetChipName(chip.preset));
        // "Custom" is only ever shown: the settings become custom by editing.
        if (!presetChipChoosable(chip)) button->setCursor(Qt::ArrowCursor);
        // The lambda keeps a reference to the chip entry, so the entries of presetChips() must
        // outlive the button. It leaves the button's look alone: refresh sets that from the
        // settings.
        connect(button, &PaintedButton::clicked, this, [this, &chip] { pressPresetChip(chip, settings_); });
        flow->addWidget(button);
        chips_.emplace_back(chip.preset, button);
    }
    column->addWidget(chipArea);
    description_ = settingsLabel({}, kSmallTextSize, fontWeight::regular, palette::grey, content, true);
    description_->setObjectName(kPresetDescription);
    description_->setWordWrap(true);
    // Hidden for custom settings, it keeps its room (a line at least): the
    // first move of a slider makes the settings custom, and the sliders must
    // not jump from under the pointer.
    QSizePolicy policy = description_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    description_->setSizePolicy(policy);
    // When the screen opens on custom settings the label has not had a text yet, so there is no
    // earlier height to keep and one line is reserved instead.
    description_->setMinimumHeight(QFontMetrics(description_->font()).height());
    column->addWidget(description_);
    return content;
}

// Walks the whole slider table and adds only the rows of one group. Each row also goes into
// sliderRows_, whose order is therefore that of the calls: horizontal, vertical, then board size.
void UISettingsScreen::addSliderRows(QVBoxLayout* column, LayoutSliderGroup group, QWidget* parent) {
    for (const LayoutSliderBinding& binding : layoutSliders()) {
        if (binding.group != group) continue;
        auto* row = new LayoutSliderRow(binding, parent);
        // The row only asks for a value; refresh then moves it to what the settings hold. The
        // binding is captured by reference, so the slider table has to outlive the rows.
        connect(row, &LayoutSliderRow::valueRequested, this,
                [this, &binding](double value) { onSliderMoved(binding, value); });
        column->addWidget(row);
        sliderRows_.push_back(row);
    }
}

QWidget* UISettingsScreen::buildSliders(LayoutSliderGroup group) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSliderGap);
    addSliderRows(column, group, content);
    return content;
}

QWidget* UISettingsScreen::buildAdvanced() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* lockRow = new QHBoxLayout;
    lockRow->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(settingsLabel("Lock Board Aspect Ratio", 14, fontWeight::regular, palette::white, content));
    lockSubtitle_ = settingsLabel({}, kSmallTextSize, fontWeight::regular, palette::grey, content);
    lockSubtitle_->setObjectName(kLockAspectSubtitle);
    texts->addWidget(lockSubtitle_);
    lockRow->addLayout(texts, 1);
    lockSwitch_ = new ToggleSwitch(settings_.lockAspectRatio(), palette::blue, content);
    lockSwitch_->setObjectName(kLockAspectSwitch);
    // The request goes to the settings, and refresh sets the switch and its subtitle from what
    // they hold.
    connect(lockSwitch_, &ToggleSwitch::toggleRequested, this, [this](bool on) { settings_.setLockAspectRatio(on); });
    lockRow->addWidget(lockSwitch_);
    column->addLayout(lockRow);
    // These rows share the column with the lock and are hidden by refresh while it is on; a hidden
    // row takes no room in the layout.
    addSliderRows(column, LayoutSliderGroup::boardSize, content);
    return content;
}

QWidget* UISettingsScreen::buildControlsSide() {
    auto* list = new QWidget;
    auto* sections = new QVBoxLayout(list);
    sections->setContentsMargins(kInset, kInset, kInset, kInset);
    sections->setSpacing(kSectionGap);
    sections->addWidget(buildSection(IconId::dashboard, "Presets", {}, buildPresets()));
    sections->addWidget(buildSection(IconId::leftRightArrows, "Horizontal Layout",
                                     "Adjust panel widths (balanced automatically)",
                                     buildSliders(LayoutSliderGroup::horizontal)));
    sections->addWidget(buildSection(IconId::upDownArrows, "Vertical Layout", "Adjust game area vs hand area heights",
                                     buildSliders(LayoutSliderGroup::vertical)));
    sections->addWidget(buildSection(IconId::tune, "Advanced", {}, buildAdvanced()));
    sections->addSpacing(kAfterLastSection - kSectionGap);
    // Takes the spare height when the list is given more than it needs, so the sections stay
    // together at the top.
    sections->addStretch(1);
    QScrollArea* scroll = transparentScrollArea(list, this);
    scroll->setObjectName("layoutControls");
    return scroll;
}

// Runs for each changed signal while the screen is open, whoever caused it, so a change made
// elsewhere also counts as unsaved.
void UISettingsScreen::onSettingsChanged() {
    hasUnsavedChanges_ = true;
    refresh();
}

void UISettingsScreen::onSliderMoved(const LayoutSliderBinding& binding, double value) {
    // The unsaved flag is not touched here. An accepted value comes back through
    // onSettingsChanged, which sets it; an ignored one leaves it as it was.
    binding.set(settings_, value);
    // A value the setter ignored notified nobody: the thumb goes back to
    // what the settings hold.
    refresh();
}

// Reads only the settings and writes only to the widgets, so it can follow any change, and a
// second call in a row gives the same result.
void UISettingsScreen::refresh() {
    const UIPreset current = settings_.currentPreset();
    for (const auto& [preset, chip] : chips_) chip->setLook(chipLook(preset == current));
    // Custom settings have no description: the last one stays behind the
    // hidden label, so its room stays the same.
    if (current != UIPreset::custom) description_->setText(presetDescription(current));
    description_->setVisible(current != UIPreset::custom);

    const bool locked = settings_.lockAspectRatio();
    for (LayoutSliderRow* row : sliderRows_) {
        row->setValue(row->binding().get(settings_));
        if (row->binding().group == LayoutSliderGroup::boardSize) row->setVisible(!locked);
    }
    lockSwitch_->setOn(locked);
    lockSubtitle_->setText(locked ? "Board maintains square shape" : "Width and height can differ");
    preview_->setValues(LayoutPreviewValues::of(settings_));
}

void UISettingsScreen::resetLayout() {
    settings_.reset();
    // Set here as well as in onSettingsChanged, so the reset is written on leaving even if the
    // settings already held the defaults and notified nobody.
    hasUnsavedChanges_ = true;
    showMessage(kResetMessage, settingsTone::darkGrey);
}

void UISettingsScreen::saveLayout() {
    if (!settings_.save()) {
        // Still changed, so leaving tries again.
        showMessage(kSaveFailedMessage, palette::redDark);
        return;
    }
    // Cleared after save has returned, so a changed signal raised during the save cannot leave the
    // flag set. The destructor then writes nothing unless another edit follows.
    hasUnsavedChanges_ = false;
    showMessage(kSavedMessage, settingsTone::darkGrey);
}

void UISettingsScreen::showMessage(const QString& text, std::uint32_t fill) {
    TransientNotice::of(this, services_.pacer).showMessage(text, fill, palette::white, kMessageDuration);
}

void UISettingsScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient starts under the app bar: with a bar 56 high on a page of 800 it covers the 744
    // pixels from y = 56 down. Child widgets are painted over it afterwards.
    paintPageGradient(painter, QRectF(0, appBar_->height(), width(), height() - appBar_->height()),
                      settingsTone::panelGrey, palette::black);
}

}  // namespace veyra
