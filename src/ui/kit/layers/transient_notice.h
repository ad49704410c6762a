#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>

#include "async/pacer.h"

namespace veyra {

// The one transient notice: a message at the foot of a page, in plain text, in
// the caller's fill and text colours. It stays for its duration (4 s unless
// told), counted on the screen's pacer; a new message replaces the one on show
// and starts the count again. Each page has one, made on first use.
class TransientNotice : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{4000};
    static constexpr int kMargin = 16;
    static constexpr int kMaxWidth = 560;
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 14;
    static constexpr double kFontPixelSize = 14;
    static constexpr double kRadius = 4;

    // The notice of `page` (a child named "transientNotice"), made on first use.
    static TransientNotice& of(QWidget* page, const Pacer& pacer);

    void showMessage(const QString& text, std::uint32_t fill, std::uint32_t textColor,
                     std::chrono::milliseconds duration = kDefaultDuration);

    QString text() const { return text_; }
    std::uint32_t fill() const { return fill_; }
    std::uint32_t textColor() const { return textColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TransientNotice(QWidget* page, const Pacer& pacer);
    // Its rectangle at the foot of the page, centred, as tall as its text.
    void place();

    const Pacer& pacer_;
    PacerTimer timer_;
    QString text_;
    std::uint32_t fill_ = 0;
    std::uint32_t textColor_ = 0;
};

}  // namespace veyra
