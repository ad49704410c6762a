#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"

class QStackedWidget;

namespace veyra {

class AppBar;
class DeckBuilderController;
class DeckPanel;
class IconBox;
class ModalLayer;
class PaintedButton;
class PlainLabel;
class ScreenLifetime;

// The tab strip of the narrow layout: "Browse" (first) and "Deck".
class MobileTabbedLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    enum Tab { browse = 0, deck = 1 };

    explicit MobileTabbedLayout(QWidget* parent = nullptr);
    int currentTab() const { return current_; }
    void setCurrentTab(int tab);
    QSize sizeHint() const override { return {320, kHeight}; }

Q_SIGNALS:
    void currentChanged(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLooks();

    PaintedButton* browse_;
    PaintedButton* deck_;
    int current_ = browse;
};

// The body under the app bar: the browser and the deck panel side by side
// (3:2 from 1000 wide, the panel at 300 from 700), or as two tabs below 700.
class DeckBuilderBody : public QWidget {
    Q_OBJECT
public:
    enum class Layout { wide, medium, tabs };
    static constexpr int kWideFrom = 1000;
    static constexpr int kMediumFrom = 700;
    static constexpr int kMediumPanelWidth = 300;

    DeckBuilderBody(QWidget* browser, DeckPanel* panel, QWidget* parent = nullptr);
    static Layout layoutFor(int width);
    Layout currentLayout() const { return layout_; }
    MobileTabbedLayout* tabs() const { return tabs_; }
    QWidget* browser() const { return browser_; }
    DeckPanel* panel() const { return panel_; }
    QRect dividerRect() const { return divider_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();

    QWidget* browser_;
    DeckPanel* panel_;
    MobileTabbedLayout* tabs_;
    Layout layout_ = Layout::wide;
    QRect divider_;
};

// The deck builder: an app bar with the deck's name, size and validity and
// NEW, LOAD and SAVE; under it the loading view, the error view with "Retry",
// or the browser and the deck panel with the card preview on top.
//
// It owns its controller; the views only read it and call its operations.
// Every answer of a dialog is checked against the screen's lifetime, so a
// screen that has been closed shows no notice and navigates nowhere.
class DeckBuilderScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kLoadingText = "Loading cards...";

    // `controller` null: a controller over the process-wide database.
    explicit DeckBuilderScreen(const ScreenServices& services, QWidget* parent = nullptr);
    DeckBuilderScreen(const ScreenServices& services, std::unique_ptr<DeckBuilderController> controller,
                      QWidget* parent = nullptr);
    ~DeckBuilderScreen() override;

    const ScreenServices& services() const { return services_; }
    DeckBuilderController& controller() const { return *controller_; }
    AppBar* appBar() const { return appBar_; }
    DeckBuilderBody* body() const { return body_; }
    QWidget* previewOverlay() const { return overlay_; }

    // The pill's look values.
    QString pillName() const;
    QString pillCountText() const;
    std::uint32_t pillCountColor() const { return pillCountColor_; }
    bool pillShowsValid() const { return pillValid_; }

    void refresh();
    void confirmExit();
    void confirmNewDeck();
    void showSaveDialog();
    void showLoadDialog();

private:
    void buildAppBar();
    void showNotice(QWidget* page, const QString& text, std::uint32_t fill);
    void refreshOverlay();
    bool isShown() const;

    ScreenServices services_;
    std::unique_ptr<DeckBuilderController> controller_;
    ScreenLifetime* lifetime_;
    AppBar* appBar_ = nullptr;
    PlainLabel* pillName_ = nullptr;
    PlainLabel* pillCount_ = nullptr;
    IconBox* pillIcon_ = nullptr;
    PaintedButton* newButton_ = nullptr;
    PaintedButton* loadButton_ = nullptr;
    PaintedButton* saveButton_ = nullptr;
    std::uint32_t pillCountColor_ = 0;
    bool pillValid_ = false;
    QStackedWidget* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    PlainLabel* errorText_ = nullptr;
    DeckBuilderBody* body_ = nullptr;
    QPointer<QWidget> overlay_;
};

}  // namespace veyra
