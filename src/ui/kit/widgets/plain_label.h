#pragma once

#include <QLabel>
#include <QString>
#include <cstdint>

namespace veyra {

// A label that shows its text as typed: text from players or data never turns
// into markup, links or pictures.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The colour its text is drawn in (ARGB).
    void setTextColor(std::uint32_t argb);
};

// Qt takes a tooltip that looks like markup as rich text, and a plain one
// loses its line breaks. The widget is handed the text escaped with its breaks
// kept, and keeps the plain text too (plainToolTip), for tests and look values.
void setPlainToolTip(QWidget* widget, const QString& text);
QString plainToolTip(const QWidget* widget);

}  // namespace veyra
