#pragma once

#include <functional>

#include <QString>
#include <QWidget>
#include <vector>

#include "scenarios/scenario_filter.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace veyra {

class AppBar;
class Chip;
class ModalLayer;
class PaintedButton;
class PlainLabel;

// The page of the scenario test mode: the built-in scenarios by category,
// narrowed by a search, one category and any tags, with a help dialog. A
// card starts its scenario on a page pushed above the browser, which stays
// beneath with its filters.
class ScenarioTestScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Scenario Test Mode";
    static constexpr const char* kClearFilters = "Clear Filters";
    static constexpr const char* kAboutScenarios = "About Scenarios";
    static constexpr const char* kSearchHint = "Search scenarios...";
    static constexpr const char* kAll = "All";
    static constexpr const char* kCountOf = " of ";
    static constexpr const char* kCountSuffix = " scenarios";
    static constexpr const char* kClear = "Clear";
    static constexpr const char* kNoMatches = "No matching scenarios";
    static constexpr const char* kTryAdjusting = "Try adjusting your search or filters";
    static constexpr const char* kHelpIntro = "Scenarios are pre-configured game states for testing specific mechanics.";
    static constexpr const char* kHelpSearchHead = "Search & Filter:";
    static constexpr const char* kHelpSearchBar = "• Use the search bar to find scenarios by name or description";
    static constexpr const char* kHelpCategory = "• Filter by category (exclusive) or tags (multiple)";
    static constexpr const char* kHelpTagLogic = "• Tag filters use AND logic (must match all)";
    static constexpr const char* kHelpTagsHead = "Tags:";
    static constexpr const char* kHelpAddingHead = "Adding Scenarios:";
    static constexpr const char* kHelpAdding = "Edit files in scenarios/definitions/ to add new test scenarios.";
    static constexpr const char* kGotIt = "Got it";
    static constexpr const char* kPageNamePrefix = "scenario:";

    // Makes the page that plays one scenario. The browser does not know the
    // hosts' pages: whoever builds it (the route table) hands it the maker.
    using ScenarioPageMaker = std::function<QWidget*(const ScenarioPtr& scenario, const ScreenServices& services)>;

    explicit ScenarioTestScreen(const ScreenServices& services, ScenarioPageMaker makeScenarioPage = {},
                                QWidget* parent = nullptr);
    ~ScenarioTestScreen() override;

    const ScreenServices& services() const { return services_; }
    const ScenarioFilter& filter() const { return filter_; }
    // The scenarios that pass, in library order.
    const std::vector<ScenarioPtr>& passing() const { return passing_; }
    // Times the list's content was built.
    int listBuilds() const { return listBuilds_; }

    void refresh();
    void clearFilters();
    void selectCategory(const std::optional<std::string>& category);
    void toggleTag(ScenarioTag tag);
    ModalLayer* showHelpDialog();
    // Pushes the scenario's page above this one; nothing without a page maker.
    void launchScenario(const ScenarioPtr& scenario);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildFilterPanel(QVBoxLayout* column);
    void buildList();
    void setSearch(const QString& text);

    ScreenServices services_;
    ScenarioPageMaker makeScenarioPage_;
    ScenarioFilter filter_;
    std::vector<ScenarioPtr> passing_;
    bool listBuilt_ = false;
    int listBuilds_ = 0;

    AppBar* appBar_ = nullptr;
    PaintedButton* clearFiltersButton_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    PaintedButton* searchClear_ = nullptr;
    std::vector<std::pair<std::optional<std::string>, Chip*>> categoryChips_;
    std::vector<std::pair<ScenarioTag, Chip*>> tagChips_;
    PlainLabel* countLine_ = nullptr;
    PaintedButton* countClear_ = nullptr;
    QStackedWidget* results_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* emptyView_ = nullptr;
};

}  // namespace veyra
