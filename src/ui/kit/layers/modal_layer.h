#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <any>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/kit/paint/palette.h"

namespace veyra {

// The one in-window dialog: a child covering the top-level window with a scrim
// and a box that the caller fills. It blocks the input beneath, takes the
// focus, and is shown with open(), never a nested event loop.
//
// It answers once: answer(value) hands the value to the callback, and a
// dismissal (Escape, a tap on the scrim, dismiss()) hands it an empty answer.
// Either way it then closes, gives the focus back and deletes itself. Layers
// stack: the latest is on top, and Escape closes only the one that has the
// focus, the top one. When the widget that opened it is destroyed first, it
// closes without answering, since whoever asked is gone.
class ModalLayer : public QWidget {
    Q_OBJECT
public:
    // An answer; empty for a dismissal.
    using Callback = std::function<void(const std::any& answer)>;
    // Where the box goes within the layer, given the box's size hint.
    using Placement = std::function<QRect(const ModalLayer& layer, QSize boxHint)>;

    struct Options {
        std::uint32_t scrimColor = palette::black;
        double scrimOpacity = 0.54;
        bool closeOnScrimTap = true;
        // Off for a dialog whose only way out is its own button.
        bool closeOnEscape = true;
    };

    // The space kept free around a centred box.
    static constexpr int kMargin = 24;

    ModalLayer(QWidget* opener, Options options);
    explicit ModalLayer(QWidget* opener) : ModalLayer(opener, Options{}) {}
    ~ModalLayer() override;

    // The box (reparented to the layer) and where it goes: centred by default.
    void setBox(QWidget* box, Placement placement = {});
    QWidget* box() const { return box_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A callback that receives the answer as a T, or nullopt for a dismissal
    // (or an answer of another type).
    template <class T>
    static Callback answerAs(std::function<void(std::optional<T>)> callback) {
        return [callback = std::move(callback)](const std::any& answer) {
            const T* value = std::any_cast<T>(&answer);
            callback(value ? std::optional<T>(*value) : std::nullopt);
        };
    }

    const Options& options() const { return options_; }

    // Shows the layer over everything else in the window and takes the focus.
    void open();
    void answer(std::any value);
    void dismiss() { answer(std::any()); }
    bool isAnswered() const { return closed_; }

    // A box of its size hint centred on the layer, kept kMargin inside it.
    static QRect centred(const ModalLayer& layer, QSize boxHint);

    // A yes-or-no question over the window of `parent`: the title, the text,
    // and two buttons, "cancelButton" with `cancelText` answering no and
    // "okButton" with `okText` answering yes (red when `okIsDanger`). A
    // dismissal answers no.
    static ModalLayer* confirm(QWidget* parent, const QString& title, const QString& text, const QString& cancelText,
                               const QString& okText, bool okIsDanger, std::function<void(bool)> callback);

protected:
    // Places the box again (its placement may move it over time).
    void placeBox();
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onScrim(QPointF position) const;
    // Hides, gives the focus back and deletes itself later.
    void closeLayer();

    Options options_;
    QWidget* box_ = nullptr;
    Placement placement_;
    Callback callback_;
    QPointer<QWidget> previousFocus_;
    bool scrimPressed_ = false;
    bool closed_ = false;
};

// The painted box of a dialog: a rounded dark surface over which the dialog lays out its children.
class ModalBox : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 12;

    explicit ModalBox(QWidget* parent = nullptr, std::uint32_t fill = palette::darkGrey);
    // Only the top corners rounded: a box standing on the bottom edge.
    void setTopCornersOnly(bool topOnly);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t fill_;
    bool topOnly_ = false;
};

}  // namespace veyra
