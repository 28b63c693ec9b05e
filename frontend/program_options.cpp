/*
 * Defines the shared command-line options and reads them back from a parser. The help texts are
 * fetched in the constructor, so the language in force at that moment fixes them. Call addTo()
 * before the parser runs and the query methods only afterwards.
 */
#include "frontend/program_options.h"

#include "frontend/language.h"
#include "frontend/messages.h"

namespace pelora {

SharedOptions::SharedOptions()
    : port(QStringLiteral("port"), messages::portOptionHelp(), QStringLiteral("DEVICE")),
      simulate(QStringLiteral("simulate"), messages::simulateOptionHelp()),
      simulateMmsi(QStringLiteral("simulate-mmsi"), messages::simulateMmsiOptionHelp(),
                   QStringLiteral("DIGITS")),
      record(QStringLiteral("record"), messages::recordOptionHelp(), QStringLiteral("WHERE")),
      noRecord(QStringLiteral("no-record"), messages::noRecordOptionHelp()),
      language(QStringLiteral("language"), messages::languageOptionHelp(),
               QStringLiteral("LANGUAGE")) {}

void SharedOptions::addTo(QCommandLineParser& parser, bool radio, bool recording) const {
    if (radio) {
        parser.addOptions({port, simulate, simulateMmsi});
    }
    if (recording) {
        parser.addOptions({record, noRecord});
    }
    parser.addOption(language);
}

// Either option is enough: --simulate-mmsi implies the simulated radio without --simulate.
bool SharedOptions::simulated(const QCommandLineParser& parser) const {
    return parser.isSet(simulate) || parser.isSet(simulateMmsi);
}

// Needs a parser that addTo() filled with recording set; otherwise Qt does not know these options.
// An absent --record is passed on as an empty string.
RecordLocation SharedOptions::recordLocation(const QCommandLineParser& parser) const {
    return RecordLocation::choose(parser.isSet(noRecord), parser.value(record));
}

QString SharedOptions::languageProblem(const QCommandLineParser& parser) const {
    // isSet() comes first because an absent option reads as an empty string, which is no usage
    // error.
    if (parser.isSet(language) && !languageFromCode(parser.value(language))) {
        return messages::unknownLanguage(parser.value(language));
    }
    return {};
}

}  // namespace pelora
