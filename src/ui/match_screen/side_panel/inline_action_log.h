#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "async/pacer.h"
#include "base/clock.h"
#include "feedback/game_action_log.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/motion/timeline.h"

class QListView;

namespace veyra {

class MatchSelection;
class PlainLabel;

namespace detail {
class ActionLogModel;
class ActionLogListView;
}  // namespace detail

// The icon of a log line, by the index of its category; the ones past the
// trophy (info, and any later addition) show the information sign.
IconId actionCategoryIcon(ActionCategory category);

// What one line of the log shows, decided from the action alone.
struct ActionLogEntryLook {
    // The side's bar at the left edge: player 1 blue, player 2 red.
    std::uint32_t barColor = 0;
    // The category colour at 20 % behind the icon, and the icon in it.
    std::uint32_t tileColor = 0;
    std::uint32_t iconColor = 0;
    IconId icon = IconId::info;
    QString text;
    std::optional<QString> details;
    bool hasThumbnail = false;

    bool operator==(const ActionLogEntryLook&) const = default;
};
ActionLogEntryLook actionLogEntryLook(const GameAction& action);

// The letter a thumbnail without a picture shows: the name's first
// character, or "?" for an empty name.
QString thumbnailFallbackText(const CardModel& card);

// Where the parts of one line lie inside its row. `textLines` is 1 or 2.
struct ActionLogEntryGeometry {
    QRectF background;
    QRectF bar;
    QRectF tile;
    QRectF text;
    QRectF details;    // empty without details
    QRectF thumbnail;  // empty without a card
};
ActionLogEntryGeometry actionLogEntryGeometry(const QRectF& row, const ActionLogEntryLook& look, int textLines);
// The height of a row holding `textLines` lines of text (1 or 2).
double actionLogEntryHeight(const ActionLogEntryLook& look, int textLines);

// The compact list of the match's actions for the hosts' side panels: one
// line per logged action, oldest at the top, kept scrolled to the newest.
// The list is a QListView over a copy of the log with a delegate that paints
// the lines, so a long log costs no more to show than a short one.
//
// The log and the selection state are the controller's, and a new match
// (initialize) replaces both: the host hands the new ones to setSources. A
// log that is destroyed before that is simply let go, and with it the state
// it belongs to.
class InlineActionLogWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kListName = "actionLogList";
    static constexpr const char* kEmptyText = "No actions yet";
    static constexpr const char* kHeaderText = "Action Log";
    static constexpr Timeline::Duration kScrollDuration{200};
    static constexpr Pacer::Duration kToolTipDelay{400};

    // A tapped thumbnail asks for its card to be shown, titled by the acting
    // side's name.
    using ViewCard = std::function<void(CardPtr, std::optional<std::string>)>;

    // The clock and pacer drive the scroll and the tooltip's delay; they
    // must outlive the widget.
    InlineActionLogWidget(const GameActionLog& actionLog, const MatchSelection& state, ViewCard onViewCard,
                          const Clock& clock, const Pacer& pacer, QWidget* parent = nullptr);
    ~InlineActionLogWidget() override;

    // A rebuild with the log and state to show: a different log takes over
    // the listener and is read at once. The count of actions seen stays, so
    // a new log scrolls only once it holds more lines than ever shown.
    void setSources(const GameActionLog& actionLog, const MatchSelection& state);

    // The most actions seen at one change so far.
    std::size_t lastActionCount() const { return lastActionCount_; }
    // The lines the list holds now.
    std::size_t shownCount() const;
    QListView* list() const;
    // The thumbnail of a row in the list's viewport coordinates; empty for a
    // row without a card.
    QRect thumbnailRect(int row) const;
    // The card name whose tooltip stands shown, or empty.
    QString shownToolTip() const { return shownToolTip_; }
    // Scroll requests that ran their animation (tests count them).
    int scrollRuns() const { return scrollRuns_; }

    // Whether the list keeps its newest line in view: true until the person
    // scrolls up, and again once they scroll back to the end.
    bool followsNewest() const { return followEnd_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onActionLogChanged();
    void scrollToBottom();
    void runScroll();
    void scrollFrame();
    // Sets the list's offset as the widget's own move, not the person's.
    void setOffset(int value);
    // Back to the end at once while the list follows its newest line.
    void keepNewestInView();
    void layoutChildren();
    void thumbnailHovered(int row);
    void thumbnailTapped(int row);

    QPointer<const GameActionLog> actionLog_;
    const MatchSelection* state_ = nullptr;
    ViewCard onViewCard_;
    const Clock& clock_;
    const Pacer& pacer_;
    std::size_t lastActionCount_ = 0;

    detail::ActionLogModel* model_ = nullptr;
    detail::ActionLogListView* list_ = nullptr;
    QWidget* emptyView_ = nullptr;
    QWidget* header_ = nullptr;
    PlainLabel* countLabel_ = nullptr;

    bool scrollPending_ = false;
    bool followEnd_ = true;
    bool movingOffset_ = false;
    int scrollRuns_ = 0;
    int scrollFrom_ = 0;
    int scrollTo_ = 0;
    Timeline scroll_;
    PacerTimer scrollFrame_;

    int hoveredThumbnailRow_ = -1;
    PacerTimer toolTipTimer_;
    QString shownToolTip_;
};

}  // namespace veyra
