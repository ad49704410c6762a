#include "ui/kit/widgets/plain_label.h"

#include <QTextDocument>
#include <QVariant>

namespace veyra {
namespace {

constexpr const char* kPlainToolTipProperty = "plainToolTip";

}  // namespace

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

void PlainLabel::setTextColor(std::uint32_t argb) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(argb));
    setPalette(colours);
}

void setPlainToolTip(QWidget* widget, const QString& text) {
    if (!widget) return;
    widget->setProperty(kPlainToolTipProperty, text);
    widget->setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpacePre));
}

QString plainToolTip(const QWidget* widget) {
    return widget ? widget->property(kPlainToolTipProperty).toString() : QString();
}

}  // namespace veyra
