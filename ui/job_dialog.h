#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>

#include "session/set_questions.h"

namespace pelora {

/// "Details of this MMSI": the MMSI typed a second time from the licence, and the vessel and
/// radio it goes to. OK is taken only when the second entry equals the first digit for digit
/// and every detail the record requires is there; the second entry takes the entry box's
/// keys, and nothing pasted or dropped.
class JobDialog : public QDialog {
    Q_OBJECT

public:
    /// For a Set of @p digits, with the details of @p start filled in and those of @p request
    /// marked as required.
    JobDialog(const QString& digits, const JobRequest& request, const JobDetails& start,
              QWidget* parent = nullptr);

    /// What was entered; meaningful once accepted.
    [[nodiscard]] JobAnswer answer() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addDetail(const char* objectName, const QString& label, JobRequirement requirement,
                         const QString& text);
    void updateOk();

    QString m_digits;
    JobRequest m_request;
    QLineEdit* m_mmsiAgain = nullptr;
    QLabel* m_retypeProblem = nullptr;
    QList<QLineEdit*> m_requiredEdits;
    QLineEdit* m_vessel = nullptr;
    QLineEdit* m_callSign = nullptr;
    QLineEdit* m_licence = nullptr;
    QLineEdit* m_radioModel = nullptr;
    QLineEdit* m_radioSerial = nullptr;
    QLineEdit* m_technician = nullptr;
    QLineEdit* m_note = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QFormLayout* m_form = nullptr;
};

}  // namespace pelora
