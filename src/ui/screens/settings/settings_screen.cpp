/*
 * Describes the whole page as data for a given fullscreen flag, builds one tile per entry, and
 * later updates those same tiles by producing the data again and matching on object names. A tap
 * or a switch request starts a detached task; when the settings have finished switching, the
 * screen copies their flag into isFullscreen_ and asks for a refresh. A change made elsewhere
 * arrives through the screen's own listener, which ignores it while the screen is not shown. Since
 * refresh() draws from isFullscreen_ and not from the settings, the copy has to be updated before
 * the refresh is requested.
 */
#include "ui/screens/settings/settings_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <string>

#include "async/detach.h"
#include "base/log.h"
#include "services/ui_settings.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/toggle_switch.h"
#include "ui/navigator.h"
#include "ui/screen_lifetime.h"
#include "ui/screens/settings/settings_look.h"
#include "ui/screens/settings/settings_widgets.h"
#include "ui/screens/settings/ui_settings_screen.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/widgets/scroll_area.h"
#include "ui/kit/widgets/painted_box.h"

namespace veyra {

namespace {

constexpr int kListInset = 16;
constexpr int kSectionGap = 24;
constexpr int kHeaderIconGap = 8;
constexpr int kHeaderIconSize = 24;
constexpr double kHeaderFontSize = 18;
constexpr double kTitleFontSize = 16;
constexpr double kSubtitleFontSize = 14;
constexpr double kCardRadius = 4;

// The fields not set here keep their defaults: no trailing view, switch off, no action. objectName
// is kept as a bare pointer, so the string must outlive the look; the literals used in this file
// do.
SettingsTileLook tileLook(const char* objectName, IconId icon, const QString& title, const QString& subtitle) {
    SettingsTileLook look;
    look.objectName = objectName;
    look.icon = icon;
    look.title = title;
    look.subtitle = subtitle;
    return look;
}

// The action stays none, so these entries are inert. A null trailingKey leaves the trailing text
// empty, as for the volume entries, whose text fixedTrailingText() adds afterwards.
SettingsTileLook comingSoon(const char* objectName, IconId icon, const char* titleKey,
                            TileTrailing trailing = TileTrailing::none, const char* trailingKey = nullptr) {
    SettingsTileLook look = tileLook(objectName, icon, settingsText(titleKey), settingsText("settings.coming_soon"));
    look.trailing = trailing;
    if (trailingKey) look.trailingText = settingsText(trailingKey);
    return look;
}

// Works on its own copy of the look, so it can wrap a temporary. The text is shown as given,
// without a translation lookup.
SettingsTileLook fixedTrailingText(SettingsTileLook look, const char* text) {
    look.trailing = TileTrailing::text;
    look.trailingText = QString::fromUtf8(text);
    return look;
}

// The header of a section: its icon, 8, its bold title.
QWidget* sectionHeader(const SettingsSectionLook& section, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(kHeaderIconGap);
    row->addWidget(new IconBox(section.icon, section.color, kHeaderIconSize, header));
    row->addWidget(settingsLabel(section.title, kHeaderFontSize, fontWeight::bold, section.color, header), 1);
    return header;
}

}  // namespace

// The object names are the keys by which refresh() finds the tiles, so they must be unique on the
// page and the same for both flag values. Trailing kinds and actions must not depend on the flag
// either, because a tile sets those up once, in its constructor. What the flag changes is the
// fullscreen entry's icon, texts and switch state.
std::vector<SettingsSectionLook> settingsSections(bool isFullscreen) {
    SettingsTileLook panelSizes =
        tileLook(SettingsScreen::kPanelSizesTile, IconId::aspectRatio, "Panel Sizes", "Adjust board, panels, and hand sizes");
    panelSizes.trailing = TileTrailing::chevron;
    panelSizes.action = TileAction::openPanelSizes;

    SettingsTileLook fullscreen =
        tileLook(SettingsScreen::kFullscreenTile, isFullscreen ? IconId::fullscreenExit : IconId::fullscreen,
                 "Fullscreen Mode", isFullscreen ? "Press F11 or toggle to exit" : "Enable for immersive gameplay");
    fullscreen.trailing = TileTrailing::fullscreenSwitch;
    fullscreen.switchOn = isFullscreen;
    fullscreen.action = TileAction::toggleFullscreen;

    const SettingsTileLook version = tileLook("versionTile", IconId::code, settingsText("settings.about.version"),
                                              settingsText("settings.about.version_number"));

    const std::uint32_t plain = settingsTone::lightGrey;
    return {
        {IconId::compactView, "UI Layout", palette::teal, {panelSizes}},
        {IconId::speaker,
         settingsText("settings.audio.title"),
         plain,
         {fixedTrailingText(comingSoon("musicVolumeTile", IconId::musicNote, "settings.audio.music_volume"), "100%"),
          fixedTrailingText(comingSoon("sfxVolumeTile", IconId::equalizer, "settings.audio.sfx_volume"), "100%")}},
        {IconId::brush,
         settingsText("settings.graphics.title"),
         plain,
         {fullscreen,
          comingSoon("qualityTile", IconId::hqBadge, "settings.graphics.quality", TileTrailing::text,
                     "settings.graphics.quality_high"),
          comingSoon("resolutionTile", IconId::screenRotation, "settings.graphics.resolution", TileTrailing::text,
                     "settings.graphics.resolution_auto")}},
        {IconId::gamepad,
         settingsText("settings.controls.title"),
         plain,
         {comingSoon("keybindingsTile", IconId::keyboard, "settings.controls.keybindings")}},
        {IconId::person,
         settingsText("settings.account.title"),
         plain,
         {comingSoon("profileTile", IconId::accountCircle, "settings.account.profile"),
          comingSoon("signOutTile", IconId::exit, "settings.account.sign_out")}},
        {IconId::info,
         settingsText("settings.about.title"),
         plain,
         {version, comingSoon("creditsTile", IconId::copyright, "settings.about.credits")}},
    };
}

// ---- SettingsTile ----

SettingsTile::SettingsTile(const SettingsTileLook& look, QWidget* parent) : QAbstractButton(parent), look_(look) {
    setObjectName(QString::fromUtf8(look.objectName));
    setMinimumHeight(kMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // A button's labels would take its button roles and draw their text in
    // the button-text colour instead of their own.
    setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(this);
    // The leading icon is painted, not laid out, so the left margin keeps its place free: 16 + 24
    // + 16 = 56 px before the texts.
    row->setContentsMargins(kPadding + kIconSize + kPadding, 8, kPadding, 8);
    row->setSpacing(kPadding);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Both labels start empty; setLook() at the end of the constructor fills them.
    title_ = settingsLabel({}, kTitleFontSize, fontWeight::regular, palette::white, this);
    subtitle_ = settingsLabel({}, kSubtitleFontSize, fontWeight::regular, settingsTone::midGrey, this);
    subtitle_->setWordWrap(true);
    texts->addStretch(1);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    switch (look.trailing) {
        case TileTrailing::none:
            break;
        case TileTrailing::chevron:
            // The chevron is painted too; this space keeps the texts from running under it.
            row->addSpacing(kIconSize);
            break;
        case TileTrailing::text:
            trailingText_ = settingsLabel({}, kSubtitleFontSize, fontWeight::regular, settingsTone::lightGrey, this);
            row->addWidget(trailingText_);
            break;
        case TileTrailing::fullscreenSwitch:
            // The switch starts off whatever the look says, and setLook() below puts it in its
            // real state.
            toggle_ = new ToggleSwitch(false, palette::deepPurple, this);
            toggle_->setObjectName(SettingsScreen::kFullscreenSwitch);
            subtitle_->setObjectName(SettingsScreen::kFullscreenSubtitle);
            row->addWidget(toggle_);
            break;
    }
    // Cursor, focus and hover are decided here once. A later setLook() with another action would
    // not change them.
    if (look.action == TileAction::none) {
        // Nothing to do: no pointer hand, no focus, no pressed look.
        setFocusPolicy(Qt::NoFocus);
    } else {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);  // repaint for the hover look
    }
    setLook(look);
}

// Needs both labels to exist, so the constructor calls it last. The trailing label and the switch
// are null unless the trailing kind created them, hence the checks.
void SettingsTile::setLook(const SettingsTileLook& look) {
    look_ = look;
    title_->setText(look.title);
    subtitle_->setText(look.subtitle);
    if (trailingText_) trailingText_->setText(look.trailingText);
    if (toggle_) toggle_->setOn(look.switchOn);
    // The leading icon is drawn from look_ in paintEvent(), so the tile itself has to be
    // repainted; changing the labels is not enough to show a new icon.
    update();
}

// Raises the layout's height to the minimum where needed: a layout hint of 60 gives 72, one of 90
// stays 90. The width is passed on unchanged.
QSize SettingsTile::sizeHint() const {
    const QSize inner = layout()->sizeHint();
    return {inner.width(), std::max(kMinHeight, inner.height())};
}

void SettingsTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed wins over hovered: 10 percent white while the button is down, 4 percent under the
    // mouse. Entries without an action get neither.
    if (look_.action != TileAction::none && (isDown() || underMouse())) {
        painter.fillRect(rect(), argbColor(palette::atPercent(palette::white, isDown() ? 10 : 4)));
    }
    // Halving as a double keeps the icon centred at odd heights too: at 72 px the middle is 36 and
    // the icon's top 24; at 73 px they are 36.5 and 24.5.
    const double midY = height() / 2.0;
    paintIcon(painter, look_.icon, QRectF(kPadding, midY - kIconSize / 2.0, kIconSize, kIconSize),
              argbColor(settingsTone::lightGrey));
    if (look_.trailing == TileTrailing::chevron) {
        // Mirrors the leading icon at the right edge: in a tile 400 px wide the chevron spans x
        // 360 to 384, leaving the 16 px padding.
        paintIcon(painter, IconId::chevronRight,
                  QRectF(width() - kPadding - kIconSize, midY - kIconSize / 2.0, kIconSize, kIconSize),
                  argbColor(palette::grey));
    }
}

// ---- SettingsScreen ----

SettingsScreen::SettingsScreen(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    // Several notifications in one turn give one refresh, so the console
    // sees one line per change.
    connectFullscreenAware(this, services_.settings, [this] { refresh(); }, Refresh::coalesced);
    // Read before the list is built, because the first settingsSections() call below depends on
    // it.
    isFullscreen_ = services_.settings.isFullscreen();
    // The connection is kept so that the destructor can cut it. Left to QObject's own destructor,
    // it would last until after this class's members are gone.
    ownListener_ = connect(&services_.settings, &UISettings::changed, this, [this] { updateFullscreenState(); });
    lifetime_ = new ScreenLifetime(this);
    setObjectName("settingsScreen");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new AppBar(settingsText("settings.title"), palette::white, settingsTone::darkGrey, this);
    column->addWidget(appBar_);

    auto* list = new QWidget;
    auto* sections = new QVBoxLayout(list);
    sections->setContentsMargins(kListInset, kListInset, kListInset, kListInset);
    sections->setSpacing(kSectionGap);
    for (const SettingsSectionLook& section : settingsSections(isFullscreen_)) {
        auto* block = new QWidget(list);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(0);
        blockColumn->addWidget(sectionHeader(section, block));
        auto* card = new BoxFrame(
            styles::boxStyle(argbColor(palette::atPercent(settingsTone::darkGrey, 30)), 0, 0, CornerRadii::all(kCardRadius)),
            block);
        auto* entries = new QVBoxLayout(card);
        entries->setContentsMargins(0, 0, 0, 0);
        entries->setSpacing(0);
        for (const SettingsTileLook& look : section.tiles) {
            auto* tile = new SettingsTile(look, card);
            entries->addWidget(tile);
            // These pointers do not own the tiles; each tile belongs to its card through the
            // parent given above.
            tiles_.push_back(tile);
            // Copied out because look refers into a temporary vector that is gone after the loop,
            // while the click handler lives on.
            const TileAction action = look.action;
            connect(tile, &SettingsTile::clicked, this, [this, action] { onTileClicked(action); });
            // The switch reports the value it asks for, whereas a tap elsewhere on the tile
            // inverts the current flag, so the two need separate connections.
            if (ToggleSwitch* toggle = tile->toggle()) {
                connect(toggle, &ToggleSwitch::toggleRequested, this, [this](bool on) { toggleFullscreen(on); });
            }
        }
        blockColumn->addWidget(card);
        sections->addWidget(block);
    }
    // Takes up spare height at the bottom, so that a tall window does not spread the sections
    // apart.
    sections->addStretch(1);
    QScrollArea* scroll = transparentScrollArea(list, this);
    scroll->setObjectName("settingsList");
    column->addWidget(scroll, 1);

    // The tiles already show this state; the call is needed here for the log line of the first
    // display.
    refresh();
}

SettingsScreen::~SettingsScreen() {
    // The screen's own listener goes first, then the mixin's.
    disconnect(ownListener_);
    disconnectFullscreenAware();
}

// A plain search in page order; an unknown name gives null, which callers have to check.
SettingsTile* SettingsScreen::tile(const QString& objectName) const {
    for (SettingsTile* tile : tiles_) {
        if (tile->objectName() == objectName) return tile;
    }
    return nullptr;
}

// Updates the existing tiles instead of replacing them, which preserves their signal connections
// and the pointers in tiles_. A description without a matching tile is skipped.
void SettingsScreen::refresh() {
    for (const SettingsSectionLook& section : settingsSections(isFullscreen_)) {
        for (const SettingsTileLook& look : section.tiles) {
            if (SettingsTile* shown = tile(QString::fromUtf8(look.objectName))) shown->setLook(look);
        }
    }
    Log::forward(LogLevel::info, kDisplayed);
}

void SettingsScreen::updateFullscreenState() {
    // While the screen is not shown the copy keeps its old value and no refresh is requested from
    // here.
    if (!lifetime_->isShown()) return;
    isFullscreen_ = services_.settings.isFullscreen();
    requestRefresh();
}

// Unlike updateFullscreenState(), this does not ask whether the screen is shown; runToggle()
// checks its lifetime token before calling.
void SettingsScreen::takeFullscreenState() {
    isFullscreen_ = services_.settings.isFullscreen();
    requestRefresh();
}

void SettingsScreen::onTileClicked(TileAction action) {
    switch (action) {
        // Tiles without an action are connected like the others, so their clicks end here.
        case TileAction::none:
            return;
        case TileAction::openPanelSizes:
            // Without a navigator around this screen the tap does nothing, and no layout screen is
            // created.
            if (Navigator* navigator = Navigator::of(this)) navigator->push(new UISettingsScreen(services_), "");
            return;
        case TileAction::toggleFullscreen:
            // Inverts the screen's copy, which is the state the user sees: a switch shown as off
            // asks for true.
            toggleFullscreen(!isFullscreen_);
            return;
    }
}

void SettingsScreen::toggleFullscreen(bool value) {
    // Not bound to the screen's lifetime: the window finishes switching, and
    // the line is logged, after the screen has closed.
    detach(runToggle(services_.settings, this, lifetime_->token(), value), kComponent);
}

// Static, with what it needs passed in, because the screen may be deleted while the task waits and
// this would then dangle. The pointer and the token are held by value in the coroutine; settings
// is a reference, so that object has to outlive the task.
QCoro::Task<> SettingsScreen::runToggle(UISettings& settings, QPointer<SettingsScreen> screen, LifetimeToken shown,
                                        bool value) {
    co_await settings.setFullscreen(value);
    // The flag as it is now: a switch that failed leaves it where it was.
    if (screen && shown.isAlive()) screen->takeFullscreenState();
    // Logs the settings' flag, not the requested value: if true was asked for and the switch
    // failed from windowed mode, the line ends in "disabled".
    Log::forward(LogLevel::info, std::string(kFullscreenMode) + (settings.isFullscreen() ? "enabled" : "disabled"));
}

void SettingsScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Leaves out the strip of the app bar: with a bar of 50 px in a screen 600 px high, the
    // gradient runs over the lower 550 px.
    const QRectF below(0, appBar_->height(), width(), height() - appBar_->height());
    paintPageGradient(painter, below, settingsTone::veryDarkGrey, palette::black);
}

}  // namespace veyra
