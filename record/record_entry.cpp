#include "record_entry.h"

namespace pelora {

QString utcText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QString eventCode(RecordEntry::Event event) {
    return event == RecordEntry::Event::Connect ? QStringLiteral("connect") : QStringLiteral("set");
}

QString statusCode(RecordEntry::Status status) {
    switch (status) {
        case RecordEntry::Status::Connected:
            return QStringLiteral("connected");
        case RecordEntry::Status::InProgress:
            return QStringLiteral("in progress");
        case RecordEntry::Status::Interrupted:
            return QStringLiteral("interrupted");
        case RecordEntry::Status::Confirmed:
            return QStringLiteral("confirmed");
        case RecordEntry::Status::NotConfirmed:
            return QStringLiteral("not confirmed");
        case RecordEntry::Status::Failed:
            return QStringLiteral("failed");
        case RecordEntry::Status::NotStarted:
            return QStringLiteral("not started");
    }
    return {};
}

namespace {

struct RequirementName {
    JobRequirement requirement;
    const char* code;
};

constexpr RequirementName kRequirementNames[] = {
    {JobRequirement::Retype, "retype"},
    {JobRequirement::Vessel, "vessel"},
    {JobRequirement::CallSign, "call-sign"},
    {JobRequirement::Licence, "licence"},
    {JobRequirement::RadioModel, "radio-model"},
    {JobRequirement::RadioSerial, "radio-serial"},
    {JobRequirement::Technician, "technician"},
    {JobRequirement::Note, "note"},
};

}  // namespace

JobDetails trimmedJob(JobDetails job) {
    for (QString* detail : {&job.vessel, &job.callSign, &job.licence, &job.radioModel,
                            &job.radioSerial, &job.technician, &job.note}) {
        *detail = detail->trimmed();
    }
    return job;
}

QString requirementCode(JobRequirement requirement) {
    for (const auto& name : kRequirementNames) {
        if (name.requirement == requirement) {
            return QString::fromLatin1(name.code);
        }
    }
    return {};
}

std::optional<JobRequirement> requirementFromCode(const QString& code) {
    for (const auto& name : kRequirementNames) {
        if (code == QLatin1String(name.code)) {
            return name.requirement;
        }
    }
    return std::nullopt;
}

QList<JobRequirement> allJobRequirements() {
    QList<JobRequirement> all;
    for (const auto& name : kRequirementNames) {
        all.append(name.requirement);
    }
    return all;
}

QStringList requirementCodes() {
    QStringList codes;
    for (const auto& name : kRequirementNames) {
        codes.append(QString::fromLatin1(name.code));
    }
    return codes;
}

QString detailFor(const JobDetails& job, JobRequirement requirement) {
    switch (requirement) {
        case JobRequirement::Vessel:
            return job.vessel;
        case JobRequirement::CallSign:
            return job.callSign;
        case JobRequirement::Licence:
            return job.licence;
        case JobRequirement::RadioModel:
            return job.radioModel;
        case JobRequirement::RadioSerial:
            return job.radioSerial;
        case JobRequirement::Technician:
            return job.technician;
        case JobRequirement::Note:
            return job.note;
        case JobRequirement::Retype:
            break;
    }
    return {};
}

}  // namespace pelora
