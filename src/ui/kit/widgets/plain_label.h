#pragma once

#include <QFont>
#include <QImage>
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

    // Pictures of the label made so far (tests count them).
    int picturesMade() const { return picturesMade_; }

protected:
    // Laying out and drawing text costs more than copying its picture, and a
    // screen repaints its labels on every frame: the text is drawn once into
    // a picture per text, font, colours, size and alignment, and copied after
    // that. A label Qt must paint itself (a picture or movie, rich text,
    // selectable text, a frame or margin, a style sheet) paints as usual.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Whether the label's look is all drawn by paintContent.
    virtual bool drawsOwnContent() const;
    // Draws the label onto a painter set up as the label's own would be.
    virtual void paintContent(QPainter& painter) const;
    // The kept picture no longer shows the label (a look the key does not
    // hold changed).
    void forgetPicture() { ++lookRevision_; }

private:
    struct PictureKey {
        QString text;
        QFont font;
        qint64 palette = 0;
        int state = 0;
        QSize size;
        qreal dpr = 0;
        int alignment = 0;
        bool wordWrap = false;
        int direction = 0;
        const void* style = nullptr;
        QRect contents;
        int revision = 0;
        bool operator==(const PictureKey&) const = default;
    };

    QImage picture_;
    PictureKey pictureKey_;
    int lookRevision_ = 0;
    int picturesMade_ = 0;
};

// Qt takes a tooltip that looks like markup as rich text, and a plain one
// loses its line breaks. The widget is handed the text escaped with its breaks
// kept, and keeps the plain text too (plainToolTip), for tests and look values.
void setPlainToolTip(QWidget* widget, const QString& text);
QString plainToolTip(const QWidget* widget);

}  // namespace veyra
