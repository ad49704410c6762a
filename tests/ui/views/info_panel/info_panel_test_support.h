#pragma once

#include <QString>
#include <QWidget>
#include <ostream>
#include <variant>
#include <vector>

#include "ui/views/info_panel/info_panel_model.h"

// Test failures show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Reading the detail panel's content model and widgets in tests.
namespace veyra::infopaneltest {

// The model's sections of one kind, in order.
template <class T>
std::vector<T> sectionsOf(const InfoPanelModel& model) {
    std::vector<T> found;
    for (const auto& section : model.sections) {
        if (const T* typed = std::get_if<T>(&section)) found.push_back(*typed);
    }
    return found;
}

template <class T>
bool hasSection(const InfoPanelModel& model) {
    return !sectionsOf<T>(model).empty();
}

// The kinds of the model's sections other than gaps, by variant index.
inline std::vector<std::size_t> sectionKinds(const InfoPanelModel& model) {
    std::vector<std::size_t> kinds;
    for (const auto& section : model.sections) {
        if (!std::holds_alternative<PanelGap>(section)) kinds.push_back(section.index());
    }
    return kinds;
}

template <class T>
std::size_t kindOf() {
    return InfoPanelSection(T{}).index();
}

}  // namespace veyra::infopaneltest
