#pragma once

#include <QComboBox>

namespace pelora {

/// A drop-down list that says when it is about to open, so it can be rebuilt first.
class PortComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override {
        emit aboutToShowPopup();
        QComboBox::showPopup();
    }

signals:
    void aboutToShowPopup();
};

}  // namespace pelora
