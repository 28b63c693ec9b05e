/*
 * Turns the record's values into the text it keeps and exports, and checks a Set's job details
 * against what the workshop requires. Times, events, statuses and requirements each have one fixed
 * spelling. A single table pairs requirements with their codes, and the look-ups and lists of
 * requirements are built from it. The checks for missing and overlong details both read a job
 * through detailFor, so they share its mapping from requirement to field. Nothing here keeps state
 * between calls.
 */
#include "record/record_entry.h"

namespace pelora {

// Written digit by digit: an export writes two times a row, and Qt's formatting of dates
// costs more than the rest of the row.
QString utcText(const QDateTime& time) {
    if (!time.isValid()) {
        return {};
    }
    const QDateTime utc = time.toUTC();
    const QTime clock = utc.time();
    // The date's parts at once: each of year(), month() and day() works out all three.
    int year = 0;
    int month = 0;
    int day = 0;
    utc.date().getDate(&year, &month, &day);
    // Four places hold only the years 0 to 9999; put would drop the leading digit of 12026 and
    // write 2026, so Qt formats such years.
    if (year < 0 || year > 9999) {
        return utc.toString(Qt::ISODateWithMs);
    }
    // The text starts uninitialized, so the calls below must fill all 24 places: 17 digits and 7
    // signs. A change to the format has to change this length too.
    QString text(24, Qt::Uninitialized);
    QChar* out = text.data();
    // Fills the places from the last to the first, with zeros in front: put(7, 3) writes 007. The
    // cursor is captured by reference, so put and sign move the same one and their calls must stay
    // in the order of the text.
    const auto put = [&out](int value, int digits) {
        for (int place = digits - 1; place >= 0; --place) {
            out[place] = QLatin1Char(static_cast<char>('0' + value % 10));
            value /= 10;
        }
        out += digits;
    };
    const auto sign = [&out](char c) { *out++ = QLatin1Char(c); };
    put(year, 4);
    sign('-');
    put(month, 2);
    sign('-');
    put(day, 2);
    sign('T');
    put(clock.hour(), 2);
    sign(':');
    put(clock.minute(), 2);
    sign(':');
    put(clock.second(), 2);
    sign('.');
    put(clock.msec(), 3);
    sign('Z');
    return text;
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
        case RecordEntry::Status::NotWritten:
            return QStringLiteral("not written");
    }
    // Reached only by a value outside the enumeration; with no default case above, a compiler can
    // warn of a status that has no word.
    return {};
}

RecordEntry::Status completedStatus(SetOutcome outcome) {
    switch (outcome) {
        case SetOutcome::Confirmed:
            return RecordEntry::Status::Confirmed;
        case SetOutcome::NotConfirmed:
            return RecordEntry::Status::NotConfirmed;
        case SetOutcome::NotStarted:
            return RecordEntry::Status::NotStarted;
        case SetOutcome::NotWritten:
            return RecordEntry::Status::NotWritten;
        // Failed shares the final return, so an outcome not listed here also reads as failed, not
        // as confirmed.
        case SetOutcome::Failed:
            break;
    }
    return RecordEntry::Status::Failed;
}

namespace {

struct RequirementName {
    JobRequirement requirement;
    const char* code;
};

// The order here is the order of allJobRequirements, requirementCodes and overlongDetails. A
// requirement without a line here gets an empty code and is not checked for length. Changing a
// code makes requirementFromCode reject the old one.
constexpr RequirementName kRequirementNames[] = {
    {JobRequirement::Retype, "retype"},
    {JobRequirement::Vessel, "vessel"},
    {JobRequirement::CallSign, "call-sign"},
    {JobRequirement::Licence, "licence"},
    {JobRequirement::RadioModel, "radio-model"},
    {JobRequirement::RadioSerial, "radio-serial"},
    {JobRequirement::Technician, "technician"},
    {JobRequirement::Note, "note"},
    {JobRequirement::VerifiedServer, "verified-server"},
};

}  // namespace

JobDetails trimmedJob(JobDetails job) {
    // Works on the by-value copy, so the caller's job keeps its text. A new text field in
    // JobDetails must be added to this list to be trimmed.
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

// The match is exact, including case: "call-sign" is found, "Call-Sign" gives none.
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
        case JobRequirement::VerifiedServer:
            break;
    }
    return {};
}

QList<JobRequirement> missingDetails(const JobDetails& job, const QList<JobRequirement>& required) {
    QList<JobRequirement> missing;
    for (const JobRequirement requirement : required) {
        // The isJobDetail test is needed because detailFor returns an empty text for Retype and
        // VerifiedServer, which would otherwise always count as missing. A detail of spaces alone
        // counts as given, so the job should go through trimmedJob first.
        if (isJobDetail(requirement) && detailFor(job, requirement).isEmpty()) {
            missing.append(requirement);
        }
    }
    return missing;
}

QList<JobRequirement> overlongDetails(const JobDetails& job) {
    QList<JobRequirement> overlong;
    for (const JobRequirement requirement : allJobRequirements()) {
        // Requirements that ask for no detail have size 0 and drop out without a test of their
        // own. Exactly 100 passes, 101 is reported; QString counts UTF-16 units, so a character
        // outside the basic plane counts as two.
        if (detailFor(job, requirement).size() > kJobDetailMaxLength) {
            overlong.append(requirement);
        }
    }
    return overlong;
}

QString writerSeenByServer(const RecordEntry& entry) {
    // Without a login the result is empty even if an address is known, so no text begins with a
    // bare @.
    if (entry.login.isEmpty() || entry.clientAddress.isEmpty()) {
        return entry.login;
    }
    return entry.login + u'@' + entry.clientAddress;
}

// Names the exceptions, so a new requirement counts as a job detail unless it is added here;
// detailFor must then return its field, or missingDetails would report it for every job.
bool isJobDetail(JobRequirement requirement) {
    return requirement != JobRequirement::Retype && requirement != JobRequirement::VerifiedServer;
}

}  // namespace pelora
