/*
 * Holds the layout of the match screen, keeps its sizes consistent, and moves them to and from the
 * preferences store. A layout setter clamps its value, ignores a very small change, adjusts the
 * sizes that depend on it, marks the preset custom and emits changed. The layout setters and
 * applyPreset do not write to the store, so save must be called afterwards; setFullscreen saves by
 * itself. Store errors are logged here and do not reach the caller.
 */
#include "services/ui_settings.h"

#include <cmath>
#include <exception>


#include "base/log.h"
#include "base/numeric.h"
#include "base/stack_trace.h"

namespace veyra {
namespace {

constexpr const char* kComponent = "UISettings";
constexpr const char* kLoadFailed = "Failed to load: ";
constexpr const char* kSaveFailed = "Failed to save: ";
constexpr const char* kToggleFailed = "Failed to toggle fullscreen: ";
constexpr const char* kStackTrace = "Stack trace: ";

constexpr double kSideMin = 8, kSideMax = 25;
constexpr double kBoardMin = 40, kBoardMax = 80;
constexpr double kGameAreaMin = 60, kGameAreaMax = 85;
constexpr double kHandAreaMin = 15, kHandAreaMax = 40;
constexpr double kActionMin = 120, kActionMax = 300;
constexpr double kPercentThreshold = 0.1;
constexpr double kPixelThreshold = 1;
constexpr double kHorizontalSum = 85;
constexpr double kHorizontalTolerance = 1;

// Absent from the store, board width and height read 50 (unlike the creation default 62).
constexpr double kAbsentBoardSize = 50;

constexpr const char* kUnreadable = "Unreadable setting ";
constexpr const char* kUsingDefault = "; using the default ";

// One overload for each kind readOrDefault handles; reals go through realText so that the log
// shows a default as the store would write it.
std::string defaultText(double value) { return PreferencesStore::realText(value).toStdString(); }
std::string defaultText(bool value) { return value ? "true" : "false"; }
std::string defaultText(std::int64_t value) { return std::to_string(value); }

// One key on its own: a value that cannot be read is taken as absent and
// named in one line, so a damaged line costs that setting alone.
template <class T, class Read>
T readOrDefault(Read read, T absent) {
    try {
        // A missing key gives the default silently; an unreadable one is also logged.
        return read().value_or(absent);
    } catch (...) {
        Log::write(kComponent,
                   kUnreadable + describeError(std::current_exception()) + kUsingDefault + defaultText(absent));
        return absent;
    }
}

}  // namespace

UISettings::UISettings() : pacer_(&Pacer::global()) {}

UISettings& UISettings::instance() {
    static UISettings settings;
    return settings;
}

// Each load or save opens a store of its own and drops it at the end.
std::unique_ptr<PreferencesStore> UISettings::openStore() const {
    if (storeOpener_) return storeOpener_();
    return std::make_unique<PreferencesStore>();
}

void UISettings::load() {
    std::unique_ptr<PreferencesStore> store;
    try {
        store = openStore();
    } catch (...) {
        Log::write(kComponent, std::string(kLoadFailed) + describeError(std::current_exception()));
        // Without a store the fields keep the values they had, and changed is not emitted.
        return;
    }
    // A layout value is kept within its slider's range (the setters' range), so
    // a hand-edited file cannot push a panel off the screen.
    const auto real = [&store](const char* key, double absent, double lo, double hi) {
        // Clamping comes after the fallback, so it covers stored values and defaults alike: a
        // stored board of 95 becomes 80.
        return clampSafe(readOrDefault([&] { return store->readReal(key); }, absent), lo, hi);
    };
    const auto flag = [&store](const char* key, bool absent) {
        return readOrDefault([&] { return store->readBool(key); }, absent);
    };
    infoPanelPercent_ = real(kInfoPanelKey, 17.5, kSideMin, kSideMax);
    boardPercent_ = real(kBoardKey, 50, kBoardMin, kBoardMax);
    playerPanelPercent_ = real(kPlayerPanelKey, 17.5, kSideMin, kSideMax);
    actionPanelWidth_ = real(kActionPanelKey, 200, kActionMin, kActionMax);
    gameAreaPercent_ = real(kGameAreaKey, 84, kGameAreaMin, kGameAreaMax);
    handAreaPercent_ = real(kHandAreaKey, 16, kHandAreaMin, kHandAreaMax);
    lockAspectRatio_ = flag(kLockKey, true);
    boardWidthPercent_ = real(kBoardWidthKey, kAbsentBoardSize, kBoardMin, kBoardMax);
    boardHeightPercent_ = real(kBoardHeightKey, kAbsentBoardSize, kBoardMin, kBoardMax);
    // Keeps the cast below within the named presets: a stored 9 becomes 5 (custom), -1 becomes 0
    // (balanced).
    const std::int64_t index = clampSafe(readOrDefault([&] { return store->readInt(kPresetKey); }, std::int64_t{0}),
                                         std::int64_t{0}, std::int64_t{kUIPresetCount - 1});
    currentPreset_ = static_cast<UIPreset>(index);
    isFullscreen_ = flag(kFullscreenKey, false);
    try {
        // The window is told only when the stored flag is set; a load does not switch it out of
        // fullscreen.
        if (isFullscreen_ && windowSwitch_) windowSwitch_(true);
    } catch (...) {
        Log::write(kComponent, std::string(kLoadFailed) + describeError(std::current_exception()));
        return;
    }
    Q_EMIT changed();
}

bool UISettings::save() {
    try {
        auto store = openStore();
        store->writeReal(kInfoPanelKey, infoPanelPercent_);
        store->writeReal(kBoardKey, boardPercent_);
        store->writeReal(kPlayerPanelKey, playerPanelPercent_);
        store->writeReal(kActionPanelKey, actionPanelWidth_);
        store->writeReal(kGameAreaKey, gameAreaPercent_);
        store->writeReal(kHandAreaKey, handAreaPercent_);
        store->writeBool(kLockKey, lockAspectRatio_);
        store->writeReal(kBoardWidthKey, boardWidthPercent_);
        store->writeReal(kBoardHeightKey, boardHeightPercent_);
        store->writeInt(kPresetKey, static_cast<std::int64_t>(currentPreset_));
        store->writeBool(kFullscreenKey, isFullscreen_);
        // Kept inside the try because a write failure first shows here; without it save would
        // return true for values that never reached the disk.
        store->sync();
    } catch (...) {
        Log::write(kComponent, std::string(kSaveFailed) + describeError(std::current_exception()));
        return false;
    }
    return true;
}

void UISettings::applyPreset(UIPreset preset) {
    // presetValues gives the balanced sizes for custom, so going on would overwrite a layout made
    // by hand.
    if (preset == UIPreset::custom) return;
    const UIPresetValues v = presetValues(preset);
    // The fields are set directly because the setters would mark the layout custom and rescale it:
    // boardFocus adds up to 10 + 70 + 10 = 90, which normaliseHorizontal would shrink to 85.
    infoPanelPercent_ = v.infoPanelPercent;
    boardPercent_ = v.boardPercent;
    playerPanelPercent_ = v.playerPanelPercent;
    actionPanelWidth_ = v.actionPanelWidth;
    gameAreaPercent_ = v.gameAreaPercent;
    handAreaPercent_ = v.handAreaPercent;
    lockAspectRatio_ = true;
    boardWidthPercent_ = v.boardPercent;
    boardHeightPercent_ = v.boardPercent;
    currentPreset_ = preset;
    Q_EMIT changed();
}

// The layout setters call this last, since listeners of changed may read the fields at once and
// must find them adjusted.
void UISettings::markCustom() {
    currentPreset_ = UIPreset::custom;
    Q_EMIT changed();
}

// Scales the three widths by one factor so that they add up to 85 again. Clamping comes
// afterwards, so the sum can still miss: 8, 72, 8 adds up to 88, the sides scale to 7.7 and are
// held at 8, the board becomes 69.5, and the total is 85.5.
void UISettings::normaliseHorizontal() {
    const double total = infoPanelPercent_ + boardPercent_ + playerPanelPercent_;
    if (std::abs(total - kHorizontalSum) <= kHorizontalTolerance) return;
    const double factor = kHorizontalSum / total;
    infoPanelPercent_ = clampSafe(infoPanelPercent_ * factor, kSideMin, kSideMax);
    boardPercent_ = clampSafe(boardPercent_ * factor, kBoardMin, kBoardMax);
    playerPanelPercent_ = clampSafe(playerPanelPercent_ * factor, kSideMin, kSideMax);
}

// Sets one width and lets the other two absorb the change in proportion to their sizes. From 17.5,
// 50, 17.5, a board of 60 is a change of 10 against a neighbour sum of 35, so each side gives up
// 10 * 17.5 / 35 = 5 and ends at 12.5; the total stays 85.
void UISettings::setHorizontal(Horizontal which, double value) {
    struct Slot {
        double* field;
        double lo, hi;
    };
    const Slot info{&infoPanelPercent_, kSideMin, kSideMax};
    const Slot board{&boardPercent_, kBoardMin, kBoardMax};
    const Slot player{&playerPanelPercent_, kSideMin, kSideMax};
    // x is the value being set; a and b give up or take its change.
    const Slot x = which == Horizontal::info ? info : which == Horizontal::board ? board : player;
    // a and b are the two slots other than x: board and player for info, info and player for
    // board, info and board for player.
    const Slot a = which == Horizontal::info ? board : info;
    const Slot b = which == Horizontal::player ? board : player;

    const double v = clampSafe(value, x.lo, x.hi);
    const double d = v - *x.field;
    if (std::abs(d) < kPercentThreshold) return;
    const double oldA = *a.field, oldB = *b.field;
    const double s = oldA + oldB;
    // Guards the division by s below.
    if (s > 0) {
        *a.field = clampSafe(oldA - d * oldA / s, a.lo, a.hi);
        *b.field = clampSafe(oldB - d * oldB / s, b.lo, b.hi);
    }
    *x.field = v;
    if (which == Horizontal::board && lockAspectRatio_) {
        boardWidthPercent_ = v;
        boardHeightPercent_ = v;
    }
    // Needed when a neighbour hit its limit and could not absorb its share. This can pull back the
    // value just set: from 17.5, 50, 17.5, a board of 80 holds the sides at 8, the sum is 96, and
    // the board ends near 70.8.
    normaliseHorizontal();
    markCustom();
}

void UISettings::setInfoPanelPercent(double value) { setHorizontal(Horizontal::info, value); }
void UISettings::setBoardPercent(double value) { setHorizontal(Horizontal::board, value); }
void UISettings::setPlayerPanelPercent(double value) { setHorizontal(Horizontal::player, value); }

void UISettings::setVertical(bool gameArea, double value) {
    double& field = gameArea ? gameAreaPercent_ : handAreaPercent_;
    double& other = gameArea ? handAreaPercent_ : gameAreaPercent_;
    const double v = gameArea ? clampSafe(value, kGameAreaMin, kGameAreaMax)
                              : clampSafe(value, kHandAreaMin, kHandAreaMax);
    if (std::abs(v - field) < kPercentThreshold) return;
    field = v;
    // Needs no clamp because the two ranges mirror each other: game area 60 to 85 leaves 40 to 15
    // for the hand area.
    other = 100 - v;
    markCustom();
}

void UISettings::setGameAreaPercent(double value) { setVertical(true, value); }
void UISettings::setHandAreaPercent(double value) { setVertical(false, value); }

void UISettings::setActionPanelWidth(double value) {
    const double v = clampSafe(value, kActionMin, kActionMax);
    if (std::abs(v - actionPanelWidth_) < kPixelThreshold) return;
    actionPanelWidth_ = v;
    markCustom();
}

void UISettings::setLockAspectRatio(bool locked) {
    if (locked == lockAspectRatio_) return;
    lockAspectRatio_ = locked;
    // Locking brings width and height back to the shared board size; unlocking leaves them as they
    // are, free to be set apart.
    if (locked) {
        boardWidthPercent_ = boardPercent_;
        boardHeightPercent_ = boardPercent_;
    }
    markCustom();
}

void UISettings::setBoardWidthPercent(double value) {
    // While locked, width and height follow setBoardPercent, so a direct change is ignored.
    if (lockAspectRatio_) return;
    const double v = clampSafe(value, kBoardMin, kBoardMax);
    if (std::abs(v - boardWidthPercent_) < kPercentThreshold) return;
    boardWidthPercent_ = v;
    // The width also counts as the board's share of the row, so the row is rescaled next: 17.5,
    // 60, 17.5 adds up to 95, and the share becomes about 53.7.
    boardPercent_ = v;
    normaliseHorizontal();
    markCustom();
}

void UISettings::setBoardHeightPercent(double value) {
    if (lockAspectRatio_) return;
    const double v = clampSafe(value, kBoardMin, kBoardMax);
    if (std::abs(v - boardHeightPercent_) < kPercentThreshold) return;
    // Height takes no part in the horizontal sum, so nothing is rescaled.
    boardHeightPercent_ = v;
    markCustom();
}

QCoro::Task<> UISettings::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen_) co_return;
    std::exception_ptr failure;
    try {
        if (windowSwitch_) windowSwitch_(fullscreen);
        // Set after the switch has returned: if it throws, the old flag stays and nothing is
        // saved.
        isFullscreen_ = fullscreen;
        save();  // a failed save is already logged; the window has switched either way
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Log::write(kComponent, std::string(kToggleFailed) + describeError(failure));
        Log::write(kComponent, std::string(kStackTrace) + currentStackTrace());
        co_return;
    }
    // The flag is already new during this wait, but listeners hear of it afterwards. The object is
    // used again on resuming, so it must outlive the wait.
    co_await pacer_->sleep(kFullscreenSettleDelay);
    Q_EMIT changed();
}

int UISettings::infoPanelFlex() const { return static_cast<int>(roundHalfAway(infoPanelPercent_ * 10)); }
int UISettings::boardFlex() const { return static_cast<int>(roundHalfAway(boardPercent_ * 10)); }
int UISettings::playerPanelFlex() const { return static_cast<int>(roundHalfAway(playerPanelPercent_ * 10)); }
int UISettings::gameAreaFlex() const { return static_cast<int>(roundHalfAway(gameAreaPercent_ * 10)); }
int UISettings::handAreaFlex() const { return static_cast<int>(roundHalfAway(handAreaPercent_ * 10)); }

}  // namespace veyra
