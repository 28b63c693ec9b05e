#pragma once

#include <QAbstractItemView>
#include <QComboBox>

namespace pelora {

/// A drop-down list that says when it is about to open, so it can be rebuilt first, and
/// that can open with one entry highlighted, though none is chosen until the operator picks.
class PortComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    /// The entry to highlight when the list opens; -1 for none.
    void setSuggestedIndex(int index) { m_suggestedIndex = index; }

    void showPopup() override {
        emit aboutToShowPopup();
        QComboBox::showPopup();
        if (m_suggestedIndex >= 0 && m_suggestedIndex < count()) {
            view()->setCurrentIndex(model()->index(m_suggestedIndex, modelColumn()));
        }
    }

signals:
    void aboutToShowPopup();

private:
    int m_suggestedIndex = -1;
};

}  // namespace pelora
