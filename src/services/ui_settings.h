#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>
#include <qcoro/qcorotask.h>

#include "async/pacer.h"
#include "services/preferences_store.h"
#include "services/ui_preset.h"

namespace veyra {

// The player's layout of the match screen and the fullscreen flag, kept in the
// preferences store between runs. Every change emits changed() once; nothing but
// save() and setFullscreen() writes to the store.
//
// Horizontally the screen is info panel | board | player panel (percent of the
// width, kept near a sum of 85 by the setters); vertically a game area above a
// hand area (percent of the height, sum 100).
class UISettings : public QObject {
    Q_OBJECT
public:
    using StoreOpener = std::function<std::unique_ptr<PreferencesStore>()>;
    // Asks the window to enter (true) or leave (false) fullscreen; may throw.
    using WindowSwitch = std::function<void(bool fullscreen)>;

    // Preference keys.
    static constexpr const char* kInfoPanelKey = "ui_info_panel_percent";
    static constexpr const char* kBoardKey = "ui_board_percent";
    static constexpr const char* kPlayerPanelKey = "ui_player_panel_percent";
    static constexpr const char* kActionPanelKey = "ui_action_panel_width";
    static constexpr const char* kGameAreaKey = "ui_game_area_percent";
    static constexpr const char* kHandAreaKey = "ui_hand_area_percent";
    static constexpr const char* kLockKey = "ui_lock_aspect_ratio";
    static constexpr const char* kBoardWidthKey = "ui_board_width_percent";
    static constexpr const char* kBoardHeightKey = "ui_board_height_percent";
    static constexpr const char* kPresetKey = "ui_preset";
    static constexpr const char* kFullscreenKey = "ui_fullscreen";

    static constexpr std::chrono::milliseconds kFullscreenSettleDelay{200};

    UISettings();

    // The process-wide instance, created with the creation defaults at first use.
    static UISettings& instance();

    // Where the settings are stored (default: the platform's store), how the
    // window is switched (default: nothing to switch) and what paces the wait of
    // setFullscreen (default: the game's pacer).
    void setStoreOpener(StoreOpener opener) { storeOpener_ = std::move(opener); }
    void setWindowSwitch(WindowSwitch windowSwitch) { windowSwitch_ = std::move(windowSwitch); }
    void setPacer(const Pacer& pacer) { pacer_ = &pacer; }

    // Reads every key on its own; writes nothing. A value that cannot be read
    // keeps the value of an absent key and prints a line naming it; a layout
    // value is brought into its slider's range. A store that cannot be opened
    // (or a window that cannot switch to a stored fullscreen) prints a line and
    // notifies nobody; load never throws.
    void load();
    // Writes every key and answers whether it did; a failure prints a line,
    // so callers tell the player only of a save that happened. Never throws.
    bool save();

    void applyPreset(UIPreset preset);
    void reset() { applyPreset(UIPreset::balanced); }

    void setInfoPanelPercent(double value);
    void setBoardPercent(double value);
    void setPlayerPanelPercent(double value);
    void setGameAreaPercent(double value);
    void setHandAreaPercent(double value);
    void setActionPanelWidth(double value);
    void setLockAspectRatio(bool locked);
    void setBoardWidthPercent(double value);
    void setBoardHeightPercent(double value);

    // Switches the window, saves, waits 200 ms and notifies. Never throws.
    QCoro::Task<> setFullscreen(bool fullscreen);
    QCoro::Task<> toggleFullscreen() { return setFullscreen(!isFullscreen_); }

    double infoPanelPercent() const { return infoPanelPercent_; }
    double boardPercent() const { return boardPercent_; }
    double playerPanelPercent() const { return playerPanelPercent_; }
    double actionPanelWidth() const { return actionPanelWidth_; }
    double gameAreaPercent() const { return gameAreaPercent_; }
    double handAreaPercent() const { return handAreaPercent_; }
    bool lockAspectRatio() const { return lockAspectRatio_; }
    double boardWidthPercent() const { return boardWidthPercent_; }
    double boardHeightPercent() const { return boardHeightPercent_; }
    UIPreset currentPreset() const { return currentPreset_; }
    bool isFullscreen() const { return isFullscreen_; }

    // Percent x 10, rounded with halves away from zero (17.5 -> 175).
    int infoPanelFlex() const;
    int boardFlex() const;
    int playerPanelFlex() const;
    int gameAreaFlex() const;
    int handAreaFlex() const;

Q_SIGNALS:
    void changed();

private:
    enum class Horizontal { info, board, player };
    void setHorizontal(Horizontal which, double value);
    void setVertical(bool gameArea, double value);
    void normaliseHorizontal();
    void markCustom();
    std::unique_ptr<PreferencesStore> openStore() const;

    double infoPanelPercent_ = 17.5;
    double boardPercent_ = 50;
    double playerPanelPercent_ = 17.5;
    double actionPanelWidth_ = 200;
    double gameAreaPercent_ = 84;
    double handAreaPercent_ = 16;
    bool lockAspectRatio_ = true;
    double boardWidthPercent_ = 62;
    double boardHeightPercent_ = 62;
    UIPreset currentPreset_ = UIPreset::balanced;
    bool isFullscreen_ = false;

    StoreOpener storeOpener_;
    WindowSwitch windowSwitch_;
    const Pacer* pacer_;
};

}  // namespace veyra
