#pragma once

#include <QWidget>

namespace veyra {

// A circular progress indicator: a still arc, since nothing measures progress
// here and a still picture is what a grab shows.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace veyra
