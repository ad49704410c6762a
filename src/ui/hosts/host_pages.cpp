#include "ui/hosts/host_pages.h"

#include <QHBoxLayout>

#include "ui/kit/fonts.h"
#include "ui/kit/go_back.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/painted_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/plain_label.h"

namespace veyra::hostpage {

PlainLabel* label(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                  const char* name) {
    auto* made = new PlainLabel(text, parent);
    if (name) made->setObjectName(name);
    made->setFont(kitFont(KitFamily::sans, size, weight));
    made->setTextColor(color);
    made->setAlignment(Qt::AlignCenter);
    return made;
}

PaintedBox* titleBar(const QString& title, std::uint32_t fill, QWidget* page, PlainLabel** titleLabel) {
    auto* bar = new PaintedBox(fill, 0, 0, 0, page);
    bar->setObjectName("titleBar");
    bar->setFixedHeight(kTitleBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    auto* text = label(title, 20, fontWeight::bold, palette::white, bar, "pageTitle");
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(text);
    if (titleLabel) *titleLabel = text;
    return bar;
}

PaintedButton* button(const QString& text, std::optional<IconId> icon, std::uint32_t fill, const char* name,
                      QWidget* parent) {
    ButtonLook look;
    look.fill = fill;
    look.icon = icon;
    look.padding = QMargins(20, 10, 20, 10);
    auto* made = new PaintedButton(text, look, parent);
    made->setObjectName(name);
    return made;
}

PaintedButton* backButton(const QString& text, QWidget* parent) {
    ButtonLook look;
    look.fill = palette::transparent;
    look.textColor = palette::lightGreyText;
    look.borderColor = palette::grey;
    look.borderWidth = 1;
    look.padding = QMargins(20, 10, 20, 10);
    auto* made = new PaintedButton(text, look, parent);
    made->setObjectName(kBackButtonName);
    return made;
}

}  // namespace veyra::hostpage
