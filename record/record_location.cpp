/*
 * Turns what the operator, the environment or the machine's setting gives into one RecordLocation,
 * or throws a RecordError that says why it cannot. choose() settles which source counts and hands
 * its text to parse(), which sends addresses to server(), refuses other forms that name a
 * database, and takes the rest as a file path through file(). Both ends store a normalised form,
 * which lets choose() compare two locations with the defaulted operator==. Nothing is opened or
 * created here, so a location may name a record that does not exist.
 */
#include "record/record_location.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "record/machine_setting.h"
#include "record/record_error.h"

namespace pelora {

namespace {

// Named after the window's program, so that both programs share one record whatever their
// own names are.
const QString kDataFolder = QStringLiteral("PELORA_MMSI");
const QString kFileName = QStringLiteral("record.sqlite");
const QStringList kServerSchemes = {QStringLiteral("postgresql"), QStringLiteral("postgres")};

bool looksLikeAddress(const QString& text) {
    return text.contains(QLatin1String("://"));
}

// libpq's other form, "host=db dbname=pelora": read as a file path it would become a file of
// that name.
bool looksLikeSettings(const QString& text) {
    // Anchored at the start, so that a path with an equals sign further on stays a path: "host=db"
    // matches, "./a=b" does not, as a dot and a slash cannot be part of a keyword.
    static const QRegularExpression keyword(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return keyword.match(text).hasMatch();
}

// "mysql:...", "file:...": a scheme of two letters or more, so that a Windows drive ("C:")
// stays a path.
QString schemeOf(const QString& text) {
    // Empty when nothing matches: "mysql:db" gives "mysql", while "C:\data" has one letter before
    // the colon and gives nothing.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    return scheme.match(text).captured(1);
}

// A quoted value is matched up to its closing quote, spaces and backslash escapes included; any
// other value runs to the next space. withoutPasswords() keeps group 1, so "password='a b' host=x"
// becomes "password=… host=x".
const QRegularExpression& passwordSetting() {
    static const QRegularExpression setting(
        QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|\\S*)"),
        QRegularExpression::CaseInsensitiveOption);
    return setting;
}

// The text as it may be shown, every password's value dropped.
QString withoutPasswords(QString text) {
    return text.replace(passwordSetting(), QStringLiteral("\\1…"));
}

// The address as it may be shown: user information and settings dropped, as they may hold
// a secret.
QString shownAddress(const QString& text) {
    return QUrl(text).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

}  // namespace

RecordLocation RecordLocation::off() {
    return {};
}

RecordLocation RecordLocation::file(const QString& path) {
    RecordLocation location;
    location.m_kind = Kind::File;
    // Absolute and without . or .. parts, so that two spellings of one path compare equal in
    // choose() and a later change of the working folder does not move the record.
    location.m_filePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return location;
}

RecordLocation RecordLocation::defaultFile() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return file(dataHome + u'/' + kDataFolder + u'/' + kFileName);
}

RecordLocation RecordLocation::parse(const QString& text) {
    if (text.trimmed().isEmpty()) {
        throw RecordError(RecordError::Kind::InvalidLocation, text, QStringLiteral("empty"));
    }
    if (looksLikeAddress(text)) {
        return server(text);
    }
    // This comes before the check for settings, whose error shows the text in full; here the
    // password values are masked first.
    if (passwordSetting().match(text).hasMatch()) {
        throw RecordError(RecordError::Kind::PasswordInLocation, withoutPasswords(text),
                          QStringLiteral("a password in the setting"));
    }
    if (looksLikeSettings(text)) {
        throw RecordError(RecordError::Kind::InvalidLocation, text,
                          QStringLiteral("libpq's key=value settings; give the server as "
                                         "postgresql://USER@HOST:PORT/DB, and other settings in "
                                         "libpq's environment (PGSSLMODE and the like)"));
    }
    if (const QString scheme = schemeOf(text); !scheme.isEmpty()) {
        // What follows the scheme may hold a secret in that scheme's own form.
        throw RecordError(RecordError::Kind::InvalidLocation, scheme + QStringLiteral(":…"),
                          QStringLiteral("neither a file path nor a "
                                         "postgresql://USER@HOST:PORT/DB address"));
    }
    return file(text);
}

RecordLocation RecordLocation::choose(bool noRecord, const QString& recordOption) {
    if (const auto required = requiredRecordSetting()) {
        const RecordLocation location = parse(required->record);
        const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
        // Naming the required record again is no conflict, as the parsed forms are compared and
        // not the texts. Unless noRecord already settles it, a text that parse() refuses throws
        // its own error here.
        const bool another = noRecord ||
                             (!recordOption.isEmpty() && parse(recordOption) != location) ||
                             (!fromEnvironment.isEmpty() && parse(fromEnvironment) != location);
        if (another) {
            throw RecordError(location.description(), *required);
        }
        return location;
    }
    if (noRecord) {
        return off();
    }
    if (!recordOption.isEmpty()) {
        return parse(recordOption);
    }
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
    return fromEnvironment.isEmpty() ? defaultFile() : parse(fromEnvironment);
}

RecordLocation RecordLocation::server(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const auto invalid = [&](const QString& why) {
        return RecordError(RecordError::Kind::InvalidLocation, shownAddress(text), why);
    };
    if (!url.isValid() || !kServerSchemes.contains(url.scheme())) {
        throw invalid(QStringLiteral("not a postgresql://USER@HOST:PORT/DB address"));
    }
    // Fully encoded, a colon within the user name reads %3A, so a bare colon can only be the one
    // before a password.
    if (url.userInfo(QUrl::FullyEncoded).contains(u':')) {
        throw RecordError(RecordError::Kind::PasswordInLocation, shownAddress(text),
                          QStringLiteral("a password in the address"));
    }
    if (url.hasQuery() || url.hasFragment()) {
        throw invalid(
            QStringLiteral("settings in the address; libpq takes them from its "
                           "environment (PGSSLMODE and the like)"));
    }
    const QString database = url.path().mid(1);
    if (database.contains(u'/')) {
        throw invalid(QStringLiteral("more than one database name"));
    }

    RecordLocation location;
    location.m_kind = Kind::Server;
    // Built anew from the checked parts, so that the schemes postgres and postgresql give equal
    // locations. An address without a port yields -1, which leaves the port unset.
    location.m_serverUrl.setScheme(kServerSchemes.first());
    location.m_serverUrl.setUserName(url.userName());
    location.m_serverUrl.setHost(url.host());
    location.m_serverUrl.setPort(url.port());
    location.m_serverUrl.setPath(u'/' + database);
    return location;
}

QString RecordLocation::description() const {
    switch (m_kind) {
        case Kind::Off:
            return {};
        case Kind::File:
            return QDir::toNativeSeparators(m_filePath);
        case Kind::Server:
            return m_serverUrl.toDisplayString();
    }
    return {};
}

}  // namespace pelora
