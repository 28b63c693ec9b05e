#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

#include "record/machine_setting.h"
#include "record/record_file_checks.h"

namespace pelora {

/// Why the record could not be read or written. It names where the record is and carries the
/// database's own text, so that the front end can tell the operator both in one message.
class RecordError : public std::exception {
public:
    enum class Kind {
        DiskFull,            // no space left where the record is
        Unwritable,          // read-only file, folder or database, or no right to write it
        ServerUnreachable,   // no database server answers at the address
        LoginRefused,        // the server answered but refused the login or the database
        NewerSchema,         // a newer version of the program made the record
        DriverMissing,       // Qt's driver for this kind of database is not installed
        PasswordInLocation,  // a server address that carries a password
        InvalidLocation,     // neither a file nor a server address that can be used
        NoRecord,            // no record file at the path, and the program only reads
        UnsafeFile,          // a file that others could change or that is shared: fileRisk()
        RequiredByMachine,   // --no-record or another record, where this machine's setting
                             // names the record: machineSetting()
        NotEncrypted,        // the server takes no TLS, and plain text was not asked for
        ServerNotVerified,   // the workshop requires a verified server; this connection is not
        Other,
    };

    RecordError(Kind kind, QString where, QString detail);
    /// An UnsafeFile error.
    RecordError(QString where, FileRisk risk);
    /// A RequiredByMachine error; @p where is the record the machine requires.
    RecordError(QString where, MachineSetting setting);

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// The record's place as the operator knows it: a file path or a server address.
    [[nodiscard]] const QString& where() const { return m_where; }
    /// The database's own text, or what was wrong with the address.
    [[nodiscard]] const QString& detail() const { return m_detail; }
    /// For UnsafeFile: what is wrong with which file.
    [[nodiscard]] const std::optional<FileRisk>& fileRisk() const { return m_fileRisk; }
    /// For RequiredByMachine: the setting that requires the record.
    [[nodiscard]] const std::optional<MachineSetting>& machineSetting() const {
        return m_machineSetting;
    }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_where;
    QString m_detail;
    std::optional<FileRisk> m_fileRisk;
    std::optional<MachineSetting> m_machineSetting;
    QByteArray m_what;
};

}  // namespace pelora
