/*
 * Builds and paints one episode row. The constructor creates the child widgets once, and
 * setProgress then shows, hides and recolours them from a progress value. The constructor ends
 * with a setProgress call of its own, so the row is consistent before its owner supplies real
 * progress. The stored status drives the look: badge, text colours, card fill and enabled state
 * follow from it. A click on the card and one on its play button leave through the same signal,
 * and the options button shares its signal with the long press.
 */
#include "ui/screens/story/episode_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/long_press.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr double kTitlePixelSize = 18;
constexpr double kDescriptionPixelSize = 14;
constexpr double kPlayCountPixelSize = 12;
constexpr int kDescriptionLines = 2;
constexpr int kPadlockSize = 24;

PlainLabel* cardLabel(const QString& text, double pixelSize, int weight, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(KitFamily::sans, pixelSize, weight));
    // Within a button a label would take the button's text role, and
    // draw in the button text colour rather than its own.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

PaintedButton* cardIconButton(IconId icon, std::uint32_t color, QWidget* parent) {
    // The corner radius is half the fixed side, 40 / 2 = 20, which makes the button's shape a
    // circle. With no padding, the 28 px icon leaves 40 - 28 = 12 px of room across the button.
    auto* button = new PaintedButton({},
                                     {.fill = palette::transparent,
                                      .textColor = color,
                                      .radius = EpisodeCard::kButtonSize / 2.0,
                                      .padding = {0, 0, 0, 0},
                                      .icon = icon,
                                      .iconSize = 28},
                                     parent);
    button->setFixedSize(EpisodeCard::kButtonSize, EpisodeCard::kButtonSize);
    return button;
}

}  // namespace

std::uint32_t getStatusColor(EpisodeStatus status) {
    switch (status) {
        case EpisodeStatus::locked:
            return palette::greyDark;
        case EpisodeStatus::unlocked:
            return storyListTone::orangeDark;
        case EpisodeStatus::inProgress:
            return palette::blueDark;
        case EpisodeStatus::completed:
            return storyListTone::greenDark;
    }
    // Reached only by a value that no case names; such a status looks locked, here as in
    // statusIcon.
    return palette::greyDark;
}

IconId statusIcon(EpisodeStatus status) {
    switch (status) {
        case EpisodeStatus::locked:
            return IconId::lock;
        case EpisodeStatus::unlocked:
            return IconId::lockOpen;
        case EpisodeStatus::inProgress:
            return IconId::play;
        case EpisodeStatus::completed:
            return IconId::check;
    }
    return IconId::lock;
}

QString playCountText(EpisodeStatus status, std::int64_t playCount) {
    // The empty text doubles as the sign to hide the line: setProgress shows the label only when
    // something comes back. An episode in progress gives nothing even with 5 plays counted.
    if (status != EpisodeStatus::completed || playCount <= 0) return {};
    const QString unit = playCount >= 2 ? QStringLiteral("times") : QStringLiteral("time");
    return QStringLiteral("Completed ") + QString::number(playCount) + QLatin1Char(' ') + unit;
}

// ---- StatusBadge ----

StatusBadge::StatusBadge(QWidget* parent) : QWidget(parent) { setFixedSize(kSize, kSize); }

void StatusBadge::setStatus(std::uint32_t color, IconId icon) {
    // Setting the same pair again schedules no repaint, so setProgress can call this on each
    // update.
    if (color == color_ && icon == icon_) return;
    color_ = color;
    icon_ = icon;
    update();
}

void StatusBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(color_));
    painter.drawEllipse(QRectF(rect()));
    // The icon takes half the disc's width and is centred: with kSize 48 it is 24 wide and starts
    // (48 - 24) / 2 = 12 px from the left and top edges.
    const double icon = kSize / 2.0;
    paintIcon(painter, icon_, QRectF((kSize - icon) / 2, (kSize - icon) / 2, icon, icon), argbColor(palette::white));
}

// ---- EpisodeCard ----

EpisodeCard::EpisodeCard(StoryEpisodePtr episode, const Pacer& pacer, QWidget* parent)
    : QAbstractButton(parent), episode_(std::move(episode)) {
    // The parameter has been moved from, so everything below reads the member. The episode must
    // not be null: it is dereferenced here and again by episode().
    const QString id = QString::fromStdString(episode_->id);
    setObjectName("episodeCard_" + id);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(16);
    badge_ = new StatusBadge(this);
    row->addWidget(badge_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    title_ = cardLabel(QString::fromStdString(episode_->title), kTitlePixelSize, fontWeight::bold, this);
    title_->setObjectName("episodeTitle_" + id);
    texts->addWidget(title_);
    description_ = new FittedText(FittedText::Fit::elide, kDescriptionLines, this);
    description_->setText(QString::fromStdString(episode_->description));
    description_->setFont(kitFont(KitFamily::sans, kDescriptionPixelSize));
    description_->setForegroundRole(QPalette::WindowText);
    description_->setObjectName("episodeDescription_" + id);
    texts->addWidget(description_);
    playCount_ = cardLabel({}, kPlayCountPixelSize, fontWeight::medium, this);
    playCount_->setObjectName("episodePlayCount_" + id);
    playCount_->setTextColor(palette::green);
    texts->addWidget(playCount_);
    // Stretch 1 against the 0 of the other items gives the texts all the spare width and keeps the
    // buttons at the row's end.
    row->addLayout(texts, 1);

    options_ = cardIconButton(IconId::moreVertical, palette::white, this);
    options_->setObjectName("episodeOptionsButton_" + id);
    setPlainToolTip(options_, kMoreOptions);
    row->addWidget(options_, 0, Qt::AlignVCenter);
    play_ = cardIconButton(IconId::play, palette::orangeAccent, this);
    play_->setObjectName("episodePlayButton_" + id);
    row->addWidget(play_, 0, Qt::AlignVCenter);
    padlock_ = new IconBox(IconId::lock, palette::grey, kPadlockSize, this);
    padlock_->setObjectName("episodePadlock_" + id);
    row->addWidget(padlock_, 0, Qt::AlignVCenter);

    connect(this, &QAbstractButton::clicked, this, &EpisodeCard::playRequested);
    connect(play_, &QAbstractButton::clicked, this, &EpisodeCard::playRequested);
    connect(options_, &QAbstractButton::clicked, this, &EpisodeCard::optionsRequested);
    auto* longPress = new LongPress(this, pacer);
    // The hold is timed from the press alone, which reaches a disabled card
    // too: the lock is checked when it fires.
    connect(longPress, &LongPress::longPressed, this, [this] {
        if (!isLocked()) Q_EMIT optionsRequested();
    });

    // Must stay after the widgets are made: setProgress dereferences each child pointer, and these
    // have no initial value in the class.
    setProgress(EpisodeProgress{.episodeId = episode_->id});
}

// Each call derives the whole look anew, so nothing of an earlier progress stays behind. The
// progress's episodeId is not compared with the card's episode: the caller passes the matching
// one.
void EpisodeCard::setProgress(const EpisodeProgress& progress) {
    // Stored first, because isLocked() and background() read the member and not the argument.
    status_ = progress.status;
    const bool locked = isLocked();
    // Disabled, the card takes no press at all: neither a tap nor a long press.
    setEnabled(!locked);
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    badge_->setStatus(getStatusColor(status_), statusIcon(status_));
    const std::uint32_t textColor = locked ? palette::grey : palette::white;
    title_->setTextColor(textColor);
    description_->setTextColor(textColor);
    const QString count = playCountText(status_, progress.playCount);
    playCount_->setText(count);
    playCount_->setVisible(!count.isEmpty());
    options_->setVisible(!locked && status_ == EpisodeStatus::completed && episode_->id == kFirstStoryEpisodeId);
    // The whole look is read, changed and written back, so the colour, radius and padding given by
    // cardIconButton survive the change of icon.
    ButtonLook look = play_->look();
    look.icon = status_ == EpisodeStatus::inProgress ? IconId::playCircle : IconId::play;
    play_->setLook(look);
    play_->setVisible(!locked);
    padlock_->setVisible(locked);
    // The card's own fill depends on the lock through background(), and no child's update would
    // repaint it.
    update();
}

std::uint32_t EpisodeCard::background() const {
    return isLocked() ? palette::atPercent(storyListTone::cardFill, 50) : storyListTone::cardFill;
}

// Paints the rounded ground alone. The badge, texts and buttons are child widgets and paint
// themselves over it.
void EpisodeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(background()));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

}  // namespace veyra
