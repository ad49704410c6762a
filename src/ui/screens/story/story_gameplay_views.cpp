/*
 * Supplies the story page's building blocks: a styled label, a debug read-out, the side panel for
 * battles and a modal dialog with a row of buttons. None of them decides anything about the story
 * or the match: callers push in finished lines and badge looks, and clicks are forwarded or
 * answered as a button index. The lines from buildDebugInfo fit StoryDebugPanel::setLines, which
 * sizes the panel to them before it is painted. The dialog is assembled completely, callback
 * included, before it opens.
 */
#include "ui/screens/story/story_gameplay_views.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <any>

#include "story/story_enums.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/side_panel/host_panel_look.h"

namespace veyra {
namespace {

constexpr std::uint32_t kDebugFill = palette::atPercent(palette::black, 54);
constexpr double kDebugRadius = 6;
constexpr int kDialogMinWidth = 320;
constexpr int kDialogMaxWidth = 480;
// A text-only button measured to its text's exact advance can fall a pixel
// short of what the text painter measures, and then shows its text cut.
constexpr int kTextButtonSlack = 8;
constexpr int kTextButtonMinWidth = 88;
constexpr std::uint32_t kPanelDivider = palette::atPercent(palette::white, 24);
constexpr double kTurnBadgeText = 14;
constexpr int kTurnBadgeHeight = 30;
constexpr double kPhaseBadgeText = 12;
constexpr int kPhaseBadgeHeight = 26;

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

PlainLabel* storyLabel(const QString& text, double pixelSize, int weight, std::uint32_t color, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(KitFamily::sans, pixelSize, weight));
    label->setTextColor(color);
    return label;
}

void keepRoomForText(PaintedButton* button) {
    // The larger value wins: a size hint of 60 gives max(68, 88) = 88, one of 100 gives max(108,
    // 88) = 108. The hint is read once, so a button whose text changes later needs another call.
    button->setMinimumWidth(std::max(button->sizeHint().width() + kTextButtonSlack, kTextButtonMinWidth));
}

std::vector<DebugLine> buildDebugInfo(const std::optional<StoryPlaybackState>& playback, bool inBattle,
                                      const std::optional<std::string>& background, std::size_t characterCount) {
    std::vector<DebugLine> lines;
    // Playback may exist while its episode pointer is null, so both are checked before the title
    // is read. The result has two lines at least (title and character count) and five at most,
    // since the battle and background lines exclude each other.
    lines.push_back({playback && playback->episode ? fromUtf8(playback->episode->title) : QString("No episode"),
                     palette::white});
    if (playback) {
        const StoryScene& scene = playback->currentScene;
        lines.push_back({"Scene: " + fromUtf8(scene.id) + " (" + fromUtf8(std::string(valueName(scene.type))) + ")",
                         palette::dimmedWhite});
        // beatIndex counts from zero, so index 0 in a queue of 5 reads "Beat: 1/5".
        lines.push_back({"Beat: " + QString::number(playback->beatIndex + 1) + "/" +
                             QString::number(static_cast<qlonglong>(playback->beatQueue.size())),
                         palette::dimmedWhite});
    }
    if (inBattle) lines.push_back({"IN BATTLE", palette::red});
    if (background && !inBattle) lines.push_back({"BG: " + fromUtf8(*background), palette::dimmedWhite});
    lines.push_back({"Characters: " + QString::number(static_cast<qlonglong>(characterCount)), palette::dimmedWhite});
    return lines;
}

// ---- debug panel ----

StoryDebugPanel::StoryDebugPanel(QWidget* parent) : QWidget(parent) {
    // The panel can lie over other widgets, so clicks have to pass through it to whatever is
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StoryDebugPanel::setLines(std::vector<DebugLine> lines) {
    // Unchanged lines end here, so a caller may pass them on every refresh without causing a
    // resize or repaint.
    if (lines == lines_) return;
    lines_ = std::move(lines);
    // Resizing keeps the top left corner in place, so a panel held against a right edge must be
    // moved again after its lines change. The update that follows is still needed, as new text of
    // the same size would not trigger a repaint by itself.
    resize(sizeHint());
    update();
}

QSize StoryDebugPanel::sizeHint() const {
    // Font, line height and padding must match those in paintEvent, or the text is cut off. Three
    // lines of height 14 with a widest advance of 120 give 120 by 42, plus the padding on both
    // sides; no lines leave just the padding.
    const QFontMetrics metrics(kitFont(KitFamily::mono, kFontPixelSize));
    int width = 0;
    for (const DebugLine& line : lines_) width = std::max(width, metrics.horizontalAdvance(line.text));
    const int height = metrics.height() * static_cast<int>(lines_.size());
    return {width + 2 * kPadding, height + 2 * kPadding};
}

void StoryDebugPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the rounded background gets no outline; the loop below sets a pen again for
    // each line's text.
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(kDebugFill));
    painter.drawRoundedRect(QRectF(rect()), kDebugRadius, kDebugRadius);
    const QFont font = kitFont(KitFamily::mono, kFontPixelSize);
    painter.setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    // One rectangle serves for all lines: it spans the width inside the padding and moves down one
    // line height after each.
    QRect row(kPadding, kPadding, width() - 2 * kPadding, lineHeight);
    for (const DebugLine& line : lines_) {
        painter.setPen(argbColor(line.color));
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, line.text);
        row.translate(0, lineHeight);
    }
}

// ---- battle panel ----

StoryBattlePanel::StoryBattlePanel(QWidget* parent) : QWidget(parent) {
    setObjectName("storyBattlePanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconBox(IconId::book, palette::amber, 20, this));
    header->addWidget(storyLabel(kHeader, 14, fontWeight::bold, palette::amber, this), 1);
    column->addLayout(header);

    turnBadge_ = new PanelBadge(this);
    turnBadge_->setObjectName("storyTurnBadge");
    column->addWidget(turnBadge_);
    phaseBadge_ = new PanelBadge(this);
    phaseBadge_->setObjectName("storyPhaseBadge");
    column->addWidget(phaseBadge_);
    // Hides both badges until a turn is known. It has to follow their creation, because setTurn
    // uses both pointers.
    setTurn(std::nullopt);

    endTurn_ = new PaintedButton(kEndTurn, {.fill = palette::blue, .fontWeight = fontWeight::bold, .icon = IconId::skip},
                                 this);
    endTurn_->setObjectName("endTurnButton");
    endTurn_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(endTurn_);
    // Takes up the spare height, which keeps the debug controls and the exit button at the bottom
    // of the panel.
    column->addStretch(1);

    // Divider, caption and both buttons share this container, so setDebugControlsShown can hide
    // them with one call.
    debugControls_ = new QWidget(this);
    auto* debug = new QVBoxLayout(debugControls_);
    debug->setContentsMargins(0, 0, 0, 0);
    debug->setSpacing(8);
    auto* divider = new PaintedBox(kPanelDivider, 0, 0, 0, debugControls_);
    divider->setFixedHeight(1);
    debug->addWidget(divider);
    auto* caption = storyLabel(kDebugCaption, 12, fontWeight::medium, palette::lightGreyText, debugControls_);
    caption->setObjectName("debugControlsCaption");
    debug->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    win_ = new PaintedButton(kWin, {.fill = palette::green, .fontWeight = fontWeight::bold}, debugControls_);
    win_->setObjectName("debugWinButton");
    lose_ = new PaintedButton(kLose, {.fill = palette::red, .fontWeight = fontWeight::bold}, debugControls_);
    lose_->setObjectName("debugLoseButton");
    for (PaintedButton* button : {win_, lose_}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    debug->addLayout(row);
    column->addWidget(debugControls_);

    exit_ = new PaintedButton(kExitStory, {.fill = palette::darkGrey, .icon = IconId::exit}, this);
    exit_->setObjectName("exitStoryButton");
    exit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(exit_);

    // The panel acts on none of these clicks itself; whoever connects to it carries them out.
    connect(endTurn_, &PaintedButton::clicked, this, &StoryBattlePanel::endTurnClicked);
    connect(win_, &PaintedButton::clicked, this, &StoryBattlePanel::winClicked);
    connect(lose_, &PaintedButton::clicked, this, &StoryBattlePanel::loseClicked);
    connect(exit_, &PaintedButton::clicked, this, &StoryBattlePanel::exitClicked);
}

void StoryBattlePanel::setTurn(std::optional<std::pair<BadgeLook, BadgeLook>> turnAndPhase) {
    // The pair holds the turn look first and the phase look second, and both badges show or hide
    // together. Without a value the function returns before the pair is read, and the hidden
    // badges keep their last look.
    turnBadge_->setVisible(turnAndPhase.has_value());
    phaseBadge_->setVisible(turnAndPhase.has_value());
    if (!turnAndPhase) return;
    turnBadge_->setLook(turnAndPhase->first, kTurnBadgeText, kTurnBadgeHeight);
    phaseBadge_->setLook(turnAndPhase->second, kPhaseBadgeText, kPhaseBadgeHeight);
}

// A hidden button gives up its place in the column, and the stretch below it absorbs the height.
void StoryBattlePanel::setEndTurnShown(bool shown) { endTurn_->setVisible(shown); }

void StoryBattlePanel::setDebugControlsShown(bool shown) { debugControls_->setVisible(shown); }

// ---- dialogs ----

ModalLayer* openStoryDialog(QWidget* opener, const QString& objectName, const QString& title,
                            std::uint32_t titleColor, const QString& text, const std::vector<StoryDialogButton>& buttons,
                            bool closeOnOutsideTap, std::function<void(std::optional<int>)> answer) {
    // One flag governs both ways of dismissing: when it is false, neither a tap outside nor Escape
    // closes the dialog, so one of its buttons must be used.
    auto* layer = new ModalLayer(opener, {.closeOnScrimTap = closeOnOutsideTap, .closeOnEscape = closeOnOutsideTap});
    layer->setObjectName(objectName);
    auto* box = new ModalBox;
    box->setMinimumWidth(kDialogMinWidth);
    box->setMaximumWidth(kDialogMaxWidth);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    auto* heading = storyLabel(title, 20, fontWeight::bold, titleColor, box);
    heading->setObjectName(objectName + "Title");
    // The box is at most kDialogMaxWidth wide, so long text has to wrap and grow downwards.
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* body = storyLabel(text, 14, fontWeight::regular, palette::dimmedWhite, box);
    body->setObjectName(objectName + "Text");
    body->setWordWrap(true);
    column->addWidget(body);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const StoryDialogButton& entry = buttons[i];
        // A transparent fill marks a text-only button, which gets blue text; a filled one gets
        // white.
        const bool plain = entry.fill == palette::transparent;
        auto* button = new PaintedButton(entry.text, {.fill = entry.fill, .textColor = plain ? palette::blue : palette::white},
                                         box);
        button->setObjectName(entry.objectName);
        keepRoomForText(button);
        row->addWidget(button);
        // The index is copied into the lambda because the click comes long after the loop has
        // ended. The first button answers 0, the second 1, so the order of the buttons is part of
        // the agreement with the caller. With the layer as context, the connection ends when the
        // layer is destroyed.
        QObject::connect(button, &PaintedButton::clicked, layer,
                         [layer, index = static_cast<int>(i)] { layer->answer(index); });
    }
    column->addLayout(row);

    layer->setBox(box);
    // Set before open, so that no answer can arrive while the callback is still missing.
    layer->setCallback(ModalLayer::answerAs<int>(std::move(answer)));
    layer->open();
    return layer;
}

}  // namespace veyra
